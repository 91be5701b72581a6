#include "core/devicecache.h"
#include "core/record/recordcodes.h"
#include "macro/model/macroevents.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"
#include "tests/support/appprocess.h"
#include "tests/support/helperchecks.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QByteArray Mac1 = "1\n0x04 1 0\n";
const QByteArray Imported = "3\n0x05 1 0\n0x06 1 0\n";

QString waitingPath()
{
    return UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
}

QString macroPath(const QString &name)
{
    return MacroFolder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

// The mouse whose device cache, as its page was last left, binds the macro mac1.
QString mouse()
{
    return DeviceCacheFileName(0x1000, 1);
}

[[nodiscard]] bool cacheBindingMac1()
{
    FlashDataMap record{};
    record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 1};
    record.Macros[3] = BuildMacroRecord(QStringLiteral("mac1"), {MacroEvent::Key(0x04, 1, true)});
    ZR35_VERIFY(QDir().mkpath(QFileInfo(DeviceCachePath(mouse())).absolutePath()));
    ZR35_VERIFY(SaveDeviceCache(mouse(), record));
    return true;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The macro folder as "name=bytes" entries, in name order.
QString macroFolderNow()
{
    QStringList entries;
    for (const QString &name : QDir(MacroFolder()).entryList(QDir::Files, QDir::Name))
        entries << name + QLatin1Char('=') +
                       QString::fromUtf8(contentOf(MacroFolder() + QLatin1Char('/') + name));
    return entries.join(QStringLiteral(" | "));
}

// The lines of `errors` that name a macro file or the list of the macros waiting.
QStringList linesOnMacros(const QByteArray &errors)
{
    return QString::fromLocal8Bit(errors)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(QRegularExpression::escape(MacroFolder()) + '|' +
                                   QRegularExpression::escape(waitingPath())));
}

} // namespace

// The real program started over a user folder that the last run left in the middle of renaming
// mac1 to ren1 (the mark "renaming mac1 ren1" in MacroWaiting.txt), or with a damaged mark. The
// start never removes or replaces a file that the rename did not make, and names what it drops.
class TestRenameMarkAtStart : public QObject
{
    Q_OBJECT

    // Starts the program over the test's user folder, until its window shows; what it said on
    // standard error, or a failure.
    [[nodiscard]] bool start(QByteArray *errors)
    {
        AppProcess program;
        program.shareTestHome();
        ZR35_VERIFY2(program.start(), "the program did not start");
        const bool shown = program.waitForWindow();
        *errors = program.standardError();
        ZR35_VERIFY2(shown, errors->right(4000).constData());
        ZR35_VERIFY2(program.stop(), "the program did not end when asked");
        *errors = program.standardError();
        return true;
    }

private slots:
    void init()
    {
        QVERIFY(QDir(UserDir::path()).removeRecursively());
        QVERIFY(QDir().mkpath(MacroFolder()));
        QVERIFY(cacheBindingMac1());
    }

    void markAtStart_data()
    {
        QTest::addColumn<QStringList>("files");  // "name=bytes" in the macro folder
        QTest::addColumn<QByteArray>("waiting"); // MacroWaiting.txt
        QTest::addColumn<QString>("after");      // the macro folder after the start
        QTest::addColumn<QByteArray>("waitingAfter");
        QTest::addColumn<QStringList>("told"); // the lines naming macro files or the list
        const QByteArray waits =
            "renamed\tmac1\tren1\nwaits\trenamed\t" + mouse().toUtf8() + "\tmac1\n";
        const QByteArray changed =
            "changed\tmac1\nwaits\tchanged\t" + mouse().toUtf8() + "\tmac1\n";
        const QString mac1 = QStringLiteral("mac1.ini=") + QString::fromUtf8(Mac1);
        const QString users = QStringLiteral("ren1.ini=") + QString::fromUtf8(Imported);
        // The dangerous direction: the user's file under the new name would be lost.
        QTest::newRow("a file of the user under the new name")
            << QStringList{mac1, users} << waits + "renaming\tmac1\tren1\n"
            << mac1 + " | " + users << QByteArray()
            << QStringList{macroPath(QStringLiteral("mac1")) + QStringLiteral(": not renamed to ") +
                           macroPath(QStringLiteral("ren1")) +
                           QStringLiteral(" as the last run began to, since that name is taken "
                                          "now: both are left as they are")};
        const auto damaged = [&](const QByteArray &mark) {
            QString shown = QString::fromUtf8(mark);
            shown.replace(QLatin1Char('\t'), QStringLiteral("\\x09"));
            return QStringList{waitingPath() + QStringLiteral(": a renaming line \"") + shown +
                               QStringLiteral("\" that does not name two different names a macro "
                                              "can have: dropped, and no macro file renamed for "
                                              "it")};
        };
        for (const QByteArray &mark :
             {QByteArray("renaming\tmac1\tmac1"), QByteArray("renaming\tmac1"),
              QByteArray("renaming\tmac1\tren1\tren2"), QByteArray("renaming\tmac1\t../ren1"),
              QByteArray("renaming\t../mac1\tren1")}) {
            QTest::addRow("a damaged mark: %s", QByteArray(mark).replace('\t', ' ').constData())
                << QStringList{mac1} << changed + mark + '\n'
                << mac1 << changed << damaged(mark);
        }
        // A run keeps one mark at a time: of two, neither can be told for the one, and each is
        // named. Nothing is renamed, not even where the second's file is there.
        const QList<QByteArray> twoMarks{"renaming\tmac1\tren1", "renaming\tren1\tren2"};
        const auto beside = [&] {
            QStringList told;
            for (const QByteArray &mark : twoMarks) {
                told << waitingPath() + QStringLiteral(": a renaming line \"") +
                            QString::fromUtf8(mark).replace(QLatin1Char('\t'),
                                                            QStringLiteral("\\x09")) +
                            QStringLiteral("\" beside another, where a run leaves one at most: "
                                           "dropped, and no macro file renamed for it");
            }
            return told;
        };
        const QString ren1 = QStringLiteral("ren1.ini=") + QString::fromUtf8(Imported);
        QTest::newRow("two marks") << QStringList{mac1} << changed + twoMarks.join('\n') + '\n'
                                   << mac1 << changed << beside();
        QTest::newRow("two marks, the second's file there")
            << QStringList{mac1, ren1} << changed + twoMarks.join('\n') + '\n'
            << mac1 + " | " + ren1 << changed << beside();
        // The mark alone, without the wait it was written with: the rename waits for the mouse
        // that binds mac1 as a whole mark's does, or that mouse would bring mac1 back.
        QTest::newRow("the mark alone")
            << QStringList{mac1} << QByteArray("renaming\tmac1\tren1\n")
            << QStringLiteral("ren1.ini=") + QString::fromUtf8(Mac1) << waits << QStringList();
    }
    void markAtStart()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, waiting);
        QFETCH(QString, after);
        QFETCH(QByteArray, waitingAfter);
        QFETCH(QStringList, told);
        for (const QString &file : qAsConst(files))
            QVERIFY(WholeFile::write(MacroFolder() + QLatin1Char('/') +
                                         file.section(QLatin1Char('='), 0, 0),
                                     file.section(QLatin1Char('='), 1).toUtf8()));
        QVERIFY(WholeFile::write(waitingPath(), waiting));

        QByteArray errors;
        QVERIFY(start(&errors));
        QCOMPARE(macroFolderNow(), after);
        // Nothing of a refused name outside the macro folder.
        QVERIFY2(!QFileInfo::exists(UserDir::filePath(QStringLiteral("usersetting/ren1.ini"))),
                 "a file was made outside the macro folder");
        QCOMPARE(contentOf(waitingPath()), waitingAfter);
        QCOMPARE(linesOnMacros(errors), told);

        // Dropped, so the next start says nothing of it and changes nothing.
        QVERIFY(start(&errors));
        QCOMPARE(linesOnMacros(errors), QStringList());
        QCOMPARE(macroFolderNow(), after);
        QCOMPARE(contentOf(waitingPath()), waitingAfter);
    }

    // The rename mac1 to ren1 ended after its mark; the next start could not write the macro
    // folder, so the mark stayed and mac1 was listed; then the user put another macro ren1 in the
    // folder. The start after keeps the user's ren1, leaves mac1 as it is, and drops the rename:
    // the mouse keeps its mac1, never the user's other macro in its place.
    void renameRefusedOnceThenANewMacroOfItsName()
    {
        QVERIFY(WholeFile::write(macroPath(QStringLiteral("mac1")), Mac1));
        const QByteArray waits =
            "renamed\tmac1\tren1\nwaits\trenamed\t" + mouse().toUtf8() + "\tmac1\n";
        QVERIFY(WholeFile::write(waitingPath(), waits + "renaming\tmac1\tren1\n"));
        QByteArray errors;
        {
            ReadOnlyFolder locked(MacroFolder());
            QVERIFY2(locked.failure().isEmpty(), qPrintable(locked.failure()));
            QVERIFY(start(&errors));
        }
        const QString mac1 = QStringLiteral("mac1.ini=") + QString::fromUtf8(Mac1);
        QCOMPARE(macroFolderNow(), mac1);
        QCOMPARE(contentOf(waitingPath()), waits + "renaming\tmac1\tren1\n");
        QVERIFY2(linesOnMacros(errors).size() == 1 && linesOnMacros(errors).first().contains(
                                                          QStringLiteral("cannot finish renaming")),
                 errors.constData());

        QVERIFY(WholeFile::write(macroPath(QStringLiteral("ren1")), Imported));
        QVERIFY(start(&errors));
        QCOMPARE(macroFolderNow(),
                 mac1 + QStringLiteral(" | ren1.ini=") + QString::fromUtf8(Imported));
        QCOMPARE(contentOf(waitingPath()), QByteArray());
        const QStringList told = linesOnMacros(errors);
        QVERIFY2(told.size() == 1 && told.first().contains(macroPath(QStringLiteral("mac1"))) &&
                     told.first().contains(macroPath(QStringLiteral("ren1"))),
                 errors.constData());
    }
};

ZR35_TEST_MAIN(TestRenameMarkAtStart)
#include "tst_renamemarkatstart.moc"
