/*
 * Checks the start-up steps against the user folder and the environment. PrepareUserFolder must
 * create the log, device, exception and settings folders plus an empty Macro.ini, and must keep an
 * existing Macro.ini. DeleteOldFiles removes files by modification age measured from a given time,
 * and CleanOldDiagnostics removes old files directly in Log and Exception while sparing subfolders
 * and their contents. PrepareScaling sets QT_SCALE_FACTOR from a desktop width.
 */
#include "core/startup.h"
#include "platform/appdir.h"
#include "tests/support/helperchecks.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>

namespace {
constexpr qint64 Day = 86400;
constexpr qint64 Hour = 3600;

// Returns the path even when the file could not be opened, so the checks that follow report the
// failure; the default content keeps the file from being empty.
QString writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

[[nodiscard]] bool setChanged(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ZR35_VERIFY(f.open(QIODevice::ReadWrite));
    ZR35_VERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    return true;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so each one starts with no user folder and nothing carries
    // over from the test before.
    void init() { QDir(UserDir::path()).removeRecursively(); }

    void userFolderIsLaidOut()
    {
        PrepareUserFolder();
        for (const char *folder : {"Log", "Device_Info", "Exception", "usersetting/MainPage",
                                   "usersetting/MacroPage", "usersetting/SensorPage"})
            QVERIFY2(QFileInfo(UserDir::filePath(QLatin1String(folder))).isDir(), folder);
        const QFileInfo settings(UserDir::filePath(QStringLiteral("Macro.ini")));
        QVERIFY(settings.isFile());
        // The settings file is only created here, never given content.
        QCOMPARE(settings.size(), qint64(0));
    }

    void existingSettingsAreKept()
    {
        QDir().mkpath(UserDir::path());
        const QByteArray stored = "[Language]\nLanguage=1\n";
        writeFile(UserDir::filePath(QStringLiteral("Macro.ini")), stored);
        PrepareUserFolder();
        QFile f(UserDir::filePath(QStringLiteral("Macro.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), stored);
    }

    void oldFilesAreRemoved_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("removed");
        QTest::newRow("fresh") << qint64(0) << false;
        // The limit is eight days: 691199 seconds (8 days less one) keeps the file and 691200
        // removes it.
        QTest::newRow("7 days 23 hours") << 7 * Day + 23 * Hour << false;
        QTest::newRow("8 days less a second") << 8 * Day - 1 << false;
        QTest::newRow("8 days") << 8 * Day << true;
        QTest::newRow("a year") << 365 * Day << true;
        // A modification time in the future counts as old and is removed.
        QTest::newRow("an hour in the future") << -Hour << true;
    }
    void oldFilesAreRemoved()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, removed);
        PrepareUserFolder();
        // The same instant dates the file and is passed to DeleteOldFiles, so the clock moving
        // between the two steps cannot shift a row across the limit.
        const QDateTime now = QDateTime::currentDateTime();
        const QString file = writeFile(UserDir::filePath(QStringLiteral("Log/2026-01-01.txt")));
        QVERIFY(setChanged(file, now.addSecs(-ageSeconds)));
        DeleteOldFiles(UserDir::filePath(QStringLiteral("Log")), now);
        QCOMPARE(!QFile::exists(file), removed);
    }

    void cleanupRemovesEveryOldFileAndNoFolder()
    {
        PrepareUserFolder();
        // Thirty days is well past the eight-day limit.
        const QDateTime old = QDateTime::currentDateTime().addDays(-30);
        QStringList logs;
        for (int i = 0; i < 5; ++i) {
            logs << writeFile(UserDir::filePath(QStringLiteral("Log/%1.txt").arg(i)));
            QVERIFY(setChanged(logs.last(), old));
        }
        const QString oldFolder = UserDir::filePath(QStringLiteral("Exception/kept"));
        QDir().mkpath(oldFolder);
        const QString inside = writeFile(oldFolder + QStringLiteral("/inside.dmp"));
        QVERIFY(setChanged(inside, old));
        const QString dump = writeFile(UserDir::filePath(QStringLiteral("Exception/a.dmp")));
        QVERIFY(setChanged(dump, old));
        // Left with the current time, so it must survive.
        const QString recent = writeFile(UserDir::filePath(QStringLiteral("Exception/b.dmp")));

        CleanOldDiagnostics();

        for (const QString &log : logs)
            QVERIFY2(!QFile::exists(log), qPrintable(log));
        QVERIFY(!QFile::exists(dump));
        QVERIFY(QFile::exists(recent));
        // The subfolder and the file inside it stay although that file is as old as the ones
        // removed.
        QVERIFY(QFileInfo(oldFolder).isDir());
        QVERIFY(QFile::exists(inside));
    }

    void scaleFactorFollowsDesktopWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("factor");
        // At 1920 and below the variable stays unset; above that the expected factor is the width
        // divided by 1920 and rounded down, so 3839 gives 1 and 3840 gives 2.
        QTest::newRow("1920") << 1920 << QByteArray();
        QTest::newRow("1280") << 1280 << QByteArray();
        QTest::newRow("1921") << 1921 << QByteArray("1");
        QTest::newRow("2560") << 2560 << QByteArray("1");
        QTest::newRow("3839") << 3839 << QByteArray("1");
        QTest::newRow("3840") << 3840 << QByteArray("2");
        QTest::newRow("5760") << 5760 << QByteArray("3");
    }
    void scaleFactorFollowsDesktopWidth()
    {
        QFETCH(int, width);
        QFETCH(QByteArray, factor);
        // Cleared before and after so that a value from the environment or from an earlier row
        // cannot pass for the one PrepareScaling sets.
        qunsetenv("QT_SCALE_FACTOR");
        PrepareScaling(width);
        // Presence is checked on its own because qgetenv gives an empty array both for an unset
        // variable and for an empty value.
        QCOMPARE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"), !factor.isEmpty());
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), factor);
        qunsetenv("QT_SCALE_FACTOR");
    }
};

ZR35_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
