/*
 * Checks how a program start settles a rename that an earlier run marked but did not finish. The
 * test first writes mac1 and mac2, a mouse cache whose buttons bind both, and a waiting file
 * holding the unfinished rename. It then locks the macro folder and runs the whole program. A
 * polling timer inside the program's event loop records the start's state, unlocks the folder,
 * writes the user's own ren1, renames mac2 to mac3 on the macro tab, and closes the window. After
 * runProgram returns, the folder, the waiting file and standard error are compared with what a
 * dropped rename leaves.
 */
#include "core/devicecache.h"
#include "core/record/recordcodes.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/macroevents.h"
#include "macro/model/macroname.h"
#include "platform/appinfo.h"
#include "platform/wholefile.h"
#include "tests/shell/programrun.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

// Three distinct contents, so the checks at the end can tell each file's origin: Mac1 must stay in
// mac1, Mac2 must move to mac3, and Users is the user's ren1.
const QByteArray Mac1 = "1\n0x04 1 0\n";
const QByteArray Mac2 = "1\n0x05 1 0\n";
const QByteArray Users = "3\n0x06 1 0\n";

QString macroPath(const QString &name)
{
    // Gives an empty path when MacroFilePath has no value; QFile cannot open an empty name, so
    // contentOf reports such a path as "<missing>".
    return MacroFilePath(name).value_or(QString());
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The "<missing>" marker lets a failed QCOMPARE show an absent file apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The whole start in this process: it runs once, as the single-instance lock then stays held.
class TestLeftRenameAtStart : public QObject
{
    Q_OBJECT
private slots:
    // The last run ended after it marked the rename of mac1 to ren1, and this start cannot write
    // the macro folder: the mark stays and the folder keeps mac1. While the program runs, the
    // folder can be written again, the user puts another macro ren1 in it, and renames mac2 (which
    // the mouse binds too) on the macro tab. The rename left over is settled before mac2's marks
    // itself: it cannot be finished, so it is dropped with its wait, and standard error names it
    // once. Nothing is left that would make the mouse's mac1 button play the user's ren1.
    void aLeftRenameDoesNotOutliveTheNextRename()
    {
        QVERIFY2(QDir().mkpath(MacroFolder()), "the macro folder could not be made");
        QVERIFY(WholeFile::write(macroPath(QStringLiteral("mac1")), Mac1));
        QVERIFY(WholeFile::write(macroPath(QStringLiteral("mac2")), Mac2));
        const QString mouse = DeviceCacheFileName(0x1000, 1);
        FlashDataMap record{};
        // Buttons 3 and 4 both hold macros, so the mouse's cached record binds both mac1 and mac2.
        record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 1};
        record.Macros[3] =
            BuildMacroRecord(QStringLiteral("mac1"), {MacroEvent::Key(0x04, 1, true)});
        record.ButtonFunctions[4] = {FunctionCategory::Macro, 3, 1};
        record.Macros[4] =
            BuildMacroRecord(QStringLiteral("mac2"), {MacroEvent::Key(0x05, 1, true)});
        QVERIFY(QDir().mkpath(QFileInfo(DeviceCachePath(mouse)).absolutePath()));
        QVERIFY(SaveDeviceCache(mouse, record));
        const QByteArray waits =
            "renamed\tmac1\tren1\nwaits\trenamed\t" + mouse.toUtf8() + "\tmac1\n";
        QVERIFY(WholeFile::write(MacroSync::WaitingFilePath(), waits + "renaming\tmac1\tren1\n"));

        // Held in a unique_ptr so the lock can be released mid-run by the timer and again after
        // the run; a second reset on an empty pointer does nothing.
        auto locked = std::make_unique<ReadOnlyFolder>(MacroFolder());
        QVERIFY2(locked->failure().isEmpty(), qPrintable(locked->failure()));
        // With the folder locked, the start is expected to warn that it cannot finish the rename.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot finish renaming"));

        QStringList listedAtStart;
        QString markAtStart;
        // Starts as a failure so that a run whose main window never appears fails; the timer
        // clears it once it finds the window.
        QString failure = QStringLiteral("the main window never showed");
        bool renamed = false;
        QTimer user;
        // Polls every 20 ms from inside runProgram's event loop and acts on the first visible
        // window titled ApplicationName, stopping itself there.
        connect(&user, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w->windowTitle() != QLatin1String(ApplicationName))
                    continue;
                user.stop();
                failure.clear();
                Macro *page = w->findChild<Macro *>();
                auto *list = page ? page->findChild<QListWidget *>(QStringLiteral("listWidgetHong"))
                                  : nullptr;
                if (!list) {
                    failure = QStringLiteral("no macro tab");
                    w->close();
                    return;
                }
                for (int row = 0; row < list->count(); ++row)
                    listedAtStart << list->item(row)->text();
                markAtStart = QString::fromUtf8(contentOf(MacroSync::WaitingFilePath()));
                // The folder is unlocked only after the start's list and mark are recorded, so
                // those show what the locked start did.
                locked.reset();
                if (!WholeFile::write(macroPath(QStringLiteral("ren1")), Users))
                    failure = QStringLiteral("the user's ren1 could not be written");
                const QList<QListWidgetItem *> mac2 =
                    list->findItems(QStringLiteral("mac2"), Qt::MatchExactly);
                if (mac2.size() == 1) {
                    list->setCurrentItem(mac2.first());
                    // Answers the QuestionDialog by typing mac3. The invocation below is direct on
                    // this thread, so the dialog has run by the time fired() is read.
                    ModalDriver name(
                        [](QWidget *modal) {
                            if (!ModalDriver::named(QStringLiteral("QuestionDialog"))(modal))
                                return false;
                            child<QLineEdit>(modal, "lineEdit")->setText(QStringLiteral("mac3"));
                            return true;
                        },
                        QStringLiteral("NewHong"));
                    QMetaObject::invokeMethod(page, "RenameMacro");
                    renamed = name.fired();
                    if (!renamed)
                        failure = name.failure();
                }
                // Closing the main window ends runProgram, whether or not the rename happened.
                w->close();
            }
        });
        user.start(20);
        int ended = -1;
        // Captures what the program writes to standard error during the run, for the single
        // message checked at the end.
        const QByteArray said = standardError([&] { ended = runProgram(); });
        locked.reset();
        QCOMPARE(ended, 0);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(listedAtStart == (QStringList{"mac1", "mac2"}),
                 qPrintable(QStringLiteral("the macro tab listed \"%1\" as the program started")
                                .arg(listedAtStart.join(QStringLiteral(", ")))));
        QCOMPARE(markAtStart, QString::fromUtf8(waits + "renaming\tmac1\tren1\n"));
        QVERIFY2(renamed, "mac2 was not renamed");

        const QStringList files = QDir(MacroFolder()).entryList(QDir::Files, QDir::Name);
        // mac1 is still there because its left rename was dropped, ren1 is the user's file, and
        // mac2 now exists only as mac3.
        QCOMPARE(files.join(QStringLiteral(", ")), QStringLiteral("mac1.ini, mac3.ini, ren1.ini"));
        QCOMPARE(contentOf(macroPath(QStringLiteral("mac1"))), Mac1);
        QCOMPARE(contentOf(macroPath(QStringLiteral("mac3"))), Mac2);
        QCOMPARE(contentOf(macroPath(QStringLiteral("ren1"))), Users);
        // mac2's rename waits for the mouse; nothing of mac1's is left to take.
        QCOMPARE(contentOf(MacroSync::WaitingFilePath()),
                 "renamed\tmac2\tmac3\nwaits\trenamed\t" + mouse.toUtf8() + "\tmac2\n");
        // Only the standard error lines that name mac1 are kept, and exactly one is expected: the
        // drop is reported once.
        const QStringList told =
            QString::fromLocal8Bit(said).split(QLatin1Char('\n')).filter(QStringLiteral("mac1"));
        QVERIFY2(
            told ==
                QStringList{MacroSync::WaitingFilePath() +
                            QStringLiteral(": the rename of the macro \"mac1\" to \"ren1\" "
                                           "that an earlier run could not finish is dropped: ") +
                            macroPath(QStringLiteral("ren1")) +
                            QStringLiteral(" is taken, and both files are left as they are; "
                                           "the mice keep \"mac1\"")},
            qPrintable(QStringLiteral("standard error said:\n") + QString::fromLocal8Bit(said)));
    }
};

ZR35_TEST_MAIN(TestLeftRenameAtStart)
#include "tst_leftrenameatstart.moc"
