#include "core/devicecache.h"
#include "macro/macro.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/appinfo.h"
#include "platform/wholefile.h"
#include "tests/shell/programrun.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTimer>

// The whole start in this process: it runs once, as the single-instance lock then stays held.
class TestStoppedRenameAtStart : public QObject
{
    Q_OBJECT
private slots:
    // The last run ended in the middle of renaming the macro A to B, its wait for the mouse
    // recorded and its file not renamed yet: the start finishes the rename before the macro tab
    // lists the folder, so that the tab offers the macro under the name the mouse is to take.
    void stoppedRenameIsFinishedBeforeTheMacroTabLists()
    {
        QVERIFY2(QDir().mkpath(MacroFolder()), "the macro folder could not be made");
        const QByteArray macro = "1\n0x04 1 0\n";
        QVERIFY2(WholeFile::write(MacroFolder() + QStringLiteral("/A.ini"), macro),
                 "the macro file could not be written");
        const QByteArray device = DeviceCacheFileName(0x1000, 1).toUtf8();
        QVERIFY2(
            WholeFile::write(UserDir::filePath(QStringLiteral("MacroWaiting.txt")),
                             "renamed\tA\tB\nrenaming\tA\tB\nwaits\trenamed\t" + device + "\tA\n"),
            "the list of macros waiting could not be written");

        QStringList listed;
        bool shown = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w->windowTitle() != QLatin1String(ApplicationName))
                    continue;
                shown = true;
                if (const Macro *page = w->findChild<Macro *>()) {
                    const auto *list =
                        page->findChild<QListWidget *>(QStringLiteral("listWidgetHong"));
                    for (int row = 0; list && row < list->count(); ++row)
                        listed << list->item(row)->text();
                }
                w->close();
            }
        });
        closer.start(20);
        QCOMPARE(runProgram(), 0);
        QVERIFY2(shown, "the main window never showed");
        QVERIFY2(listed == QStringList{QStringLiteral("B")},
                 qPrintable(QStringLiteral("the macro tab listed \"%1\" as the program started, "
                                           "not the macro under its new name B alone")
                                .arg(listed.join(QStringLiteral(", ")))));
        const QStringList files = QDir(MacroFolder()).entryList(QDir::Files);
        QVERIFY2(files == QStringList{QStringLiteral("B.ini")},
                 qPrintable(QStringLiteral("the macro folder holds \"%1\" after the start, not "
                                           "B.ini alone")
                                .arg(files.join(QStringLiteral(", ")))));
        QFile renamed(MacroFolder() + QStringLiteral("/B.ini"));
        QVERIFY2(renamed.open(QIODevice::ReadOnly), "B.ini cannot be read");
        QCOMPARE(renamed.readAll(), macro);
    }
};

ZR35_TEST_MAIN(TestStoppedRenameAtStart)
#include "tst_stoppedrenameatstart.moc"
