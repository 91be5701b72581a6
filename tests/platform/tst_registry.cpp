/*
 * Tests Registry, which stores Windows-style registry values as '/' groups of one INI file under
 * XDG_CONFIG_HOME, and stores values under the Run key as autostart desktop entries instead. init
 * deletes both before each test and each data row, so every case starts with no values. Most
 * checks write through Registry and then read the file back with a separate QSettings or as raw
 * bytes, so they test what reaches the disk and not only Registry's own view. Support helpers
 * build oversized files, capture standard error and simulate failed saves.
 */
#include "platform/registry.h"
#include "platform/wholefile.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <memory>
#include <vector>

namespace {
const QString appKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\ZR35 Mouse Software\\ZR35 Mouse Software");
const QString testKey = appKey + QStringLiteral("\\Mouse Drive Test");
// Values under this key go to autostart entries, not to the INI file, as
// startupValueIsAnAutostartEntry shows.
const QString runKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString appName = QStringLiteral("ZR35 Mouse Software");

// Read at each call, so followsTheDefaultConfigFolder can unset the variable and the expected
// paths still follow it.
QString configHome()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

// A file that cannot be opened reads as empty, so a missing entry fails content checks instead of
// crashing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and before every data row. The "not contained"
    // checks at the start of tests depend on it.
    void init()
    {
        QFile::remove(Registry::filePath());
        QDir(configHome() + QStringLiteral("/autostart")).removeRecursively();
    }

    // The integer row is stored as 2 and read back as the text "2". The last two rows hold
    // characters that INI syntax would otherwise treat as separators or trim.
    void valuesKeepTheirText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("asText");
        QTest::newRow("update note")
            << testKey << "UpdateFailInfo" << QVariant("210,3,0,1") << "210,3,0,1";
        QTest::newRow("version") << testKey << "MouseVer1210" << QVariant("v1.0A") << "v1.0A";
        QTest::newRow("integer") << appKey + "\\ZR35 Mouse Software"
                                 << "LanguageIndex" << QVariant(2) << "2";
        QTest::newRow("non-ASCII text") << testKey << "Note" << QVariant("Grüße ✓") << "Grüße ✓";
        QTest::newRow("spaces and equals")
            << testKey << "Spaced Name" << QVariant(" a = b ; c ") << " a = b ; c ";
    }
    void valuesKeepTheirText()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, asText);
        QVERIFY(!Registry::contains(key, name));
        Registry::setValue(key, name, value);
        QVERIFY(Registry::contains(key, name));
        QCOMPARE(Registry::value(key, name).toString(), asText);
    }

    // Stored where the desktop keeps configuration, one '/' group per key level, written through
    // at once so that another settings object (or process) sees it.
    void keyLevelsBecomeGroupsOfOneFile()
    {
        QCOMPARE(Registry::filePath(),
                 configHome() + QStringLiteral("/ZR35 Mouse Software/registry.ini"));
        Registry::setValue(testKey, QStringLiteral("MouseVer1210"), QStringLiteral("v2.01"));

        // This object is opened only after setValue returns, so it sees the value only if the
        // write has already reached the file.
        QSettings other(Registry::filePath(), QSettings::IniFormat);
        QCOMPARE(other
                     .value(QStringLiteral("HKEY_CURRENT_USER/Software/ZR35 Mouse Software/"
                                           "ZR35 Mouse Software/Mouse Drive Test/MouseVer1210"))
                     .toString(),
                 QStringLiteral("v2.01"));
        // Only one top-level group exists, which shows the backslashes became group levels and
        // were not kept as escaped characters inside a single key.
        QCOMPARE(other.childGroups(), QStringList{QStringLiteral("HKEY_CURRENT_USER")});
        // A doubled or trailing separator names the same key.
        QCOMPARE(Registry::value(testKey + QStringLiteral("\\"), QStringLiteral("MouseVer1210"))
                     .toString(),
                 QStringLiteral("v2.01"));
        // Turns "\Mouse Drive Test" into "\\Mouse Drive Test", which leaves an empty level between
        // the separators. That empty level is dropped, so the call still reads the same value.
        QCOMPARE(Registry::value(QString(testKey).replace(QStringLiteral("\\Mouse"),
                                                          QStringLiteral("\\\\Mouse")),
                                 QStringLiteral("MouseVer1210"))
                     .toString(),
                 QStringLiteral("v2.01"));
    }

    void seesValuesWrittenElsewhere()
    {
        Registry::setValue(testKey, QStringLiteral("UpdateFailInfo"), QStringLiteral("211,1,1,1"));
        {
            QSettings other(Registry::filePath(), QSettings::IniFormat);
            other.setValue(QStringLiteral("HKEY_CURRENT_USER/Software/ZR35 Mouse Software/"
                                          "ZR35 Mouse Software/Mouse Drive Test/UpdateFailInfo"),
                           QStringLiteral("210,2,2,2"));
        }
        QCOMPARE(Registry::value(testKey, QStringLiteral("UpdateFailInfo")).toString(),
                 QStringLiteral("210,2,2,2"));
    }

    // Before any write, a missing value is an invalid QVariant: toString gives an empty string,
    // toInt gives 0, and an explicit default comes back unchanged. Removing a name that does not
    // exist is harmless.
    void missingAndRemovedValues()
    {
        QCOMPARE(Registry::value(testKey, QStringLiteral("UpdateFailInfo")).toString(), QString());
        QCOMPARE(Registry::value(appKey, QStringLiteral("LanguageIndex")).toInt(), 0);
        QCOMPARE(Registry::value(testKey, QStringLiteral("X"), QStringLiteral("dflt")).toString(),
                 QStringLiteral("dflt"));
        Registry::remove(testKey, QStringLiteral("Missing"));

        Registry::setValue(testKey, QStringLiteral("UpdateFailInfo"), QStringLiteral("210,1,1,1"));
        Registry::setValue(testKey, QStringLiteral("MouseVer1210"), QStringLiteral("v1.00"));
        Registry::remove(testKey, QStringLiteral("UpdateFailInfo"));
        QVERIFY(!Registry::contains(testKey, QStringLiteral("UpdateFailInfo")));
        QCOMPARE(Registry::value(testKey, QStringLiteral("MouseVer1210")).toString(),
                 QStringLiteral("v1.00"));
        // Checks the file itself, not only Registry's view, to confirm the removed name is gone.
        QVERIFY(!QSettings(Registry::filePath(), QSettings::IniFormat)
                     .allKeys()
                     .join(QLatin1Char(' '))
                     .contains(QStringLiteral("UpdateFailInfo")));
    }

    // A value QSettings would decode as a serialized object (it stopped the program at every
    // start) reads as missing; the other values stay, and the next write leaves it out.
    void damagedValueReadsAsMissing()
    {
        // A valid value is written first, so the file exists and holds a good entry next to the
        // damaged one.
        Registry::setValue(testKey, QStringLiteral("MouseVer1210"), QStringLiteral("v1.05"));
        QFile file(Registry::filePath());
        QVERIFY(file.open(QIODevice::Append));
        // Appends, in QSettings' escaped INI form, a LanguageIndex entry whose value QSettings
        // would decode as a serialized object. The bytes are used as they stand.
        file.write(
            "Software\\ZR35%20Mouse%20Software\\ZR35%20Mouse%20Software\\"
            "ZR35%20Mouse%20Software\\LanguageIndex=@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)\n");
        file.close();
        const QString languageKey = appKey + QStringLiteral("\\ZR35 Mouse Software");

        // The default -1 comes back, so the damaged entry is treated as absent and not as whatever
        // it would decode to.
        QCOMPARE(Registry::value(languageKey, QStringLiteral("LanguageIndex"), -1).toInt(), -1);
        QVERIFY(!Registry::contains(languageKey, QStringLiteral("LanguageIndex")));
        QCOMPARE(Registry::value(testKey, QStringLiteral("MouseVer1210")).toString(),
                 QStringLiteral("v1.05"));

        // This write rewrites the file. The damaged entry must be gone afterwards while
        // MouseVer1210 survives.
        Registry::setValue(testKey, QStringLiteral("UpdateFailInfo"), QStringLiteral("211,1,1,1"));
        const QByteArray written = readFile(Registry::filePath());
        QVERIFY(!written.contains("LanguageIndex"));
        QVERIFY(written.contains("MouseVer1210=v1.05"));
        QCOMPARE(Registry::value(testKey, QStringLiteral("UpdateFailInfo")).toString(),
                 QStringLiteral("211,1,1,1"));
    }

    void followsTheDefaultConfigFolder()
    {
        // The variable is restored before the comparisons, so a failure cannot leave it unset for
        // the tests that follow. While it is unset, the path falls back to ~/.config.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        const QString path = Registry::filePath();
        Registry::setValue(testKey, QStringLiteral("MouseVer1210"), QStringLiteral("v3"));
        const bool written = QFile::exists(path);
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(path,
                 QDir::homePath() + QStringLiteral("/.config/ZR35 Mouse Software/registry.ini"));
        QVERIFY(written);
    }

    // The firmware version arrives on a device-library thread while other values are written
    // elsewhere; no write may be lost.
    void writesFromManyThreadsAreAllKept()
    {
        // With 6 threads writing 25 names each, the file must end with exactly 150 keys. A write
        // lost to a race between reading and rewriting the file would leave fewer.
        constexpr int threadCount = 6;
        constexpr int valuesPerThread = 25;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < threadCount; ++t) {
            // t is captured by value, so each thread writes its own names, such as MouseVer3_7 =
            // v3.7. Every key and value can then be checked one by one.
            threads.emplace_back(QThread::create([t] {
                for (int i = 0; i < valuesPerThread; ++i)
                    Registry::setValue(testKey, QStringLiteral("MouseVer%1_%2").arg(t).arg(i),
                                       QStringLiteral("v%1.%2").arg(t).arg(i));
            }));
            threads.back()->start();
        }
        // Each thread gets the time limit. A thread that has not finished by then fails the test.
        for (auto &thread : threads)
            QVERIFY(thread->wait(WaitLimit::ExpectedMs));

        QSettings other(Registry::filePath(), QSettings::IniFormat);
        other.beginGroup(QStringLiteral(
            "HKEY_CURRENT_USER/Software/ZR35 Mouse Software/ZR35 Mouse Software/Mouse Drive Test"));
        QCOMPARE(other.childKeys().size(), threadCount * valuesPerThread);
        for (int t = 0; t < threadCount; ++t)
            for (int i = 0; i < valuesPerThread; ++i)
                QCOMPARE(other.value(QStringLiteral("MouseVer%1_%2").arg(t).arg(i)).toString(),
                         QStringLiteral("v%1.%2").arg(t).arg(i));
    }

    // Expected Exec lines follow desktop-entry quoting. '%' becomes "%%". Each $, " and ` gets a
    // backslash, and that backslash is doubled again when written, giving two in the file. A
    // single backslash in the path ends up as four in the file.
    void startupValueIsAnAutostartEntry_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("execLine");
        QTest::newRow("spaces") << "/opt/ZR35 Mouse Software/zr35"
                                << "Exec=\"/opt/ZR35 Mouse Software/zr35\"";
        QTest::newRow("percent") << "/opt/50%/zr35"
                                 << "Exec=\"/opt/50%%/zr35\"";
        QTest::newRow("shell characters") << "/opt/$HOME/a\"b`c"
                                          << "Exec=\"/opt/\\\\$HOME/a\\\\\"b\\\\`c\"";
        QTest::newRow("backslash") << "/opt/a\\b/zr35"
                                   << "Exec=\"/opt/a\\\\\\\\b/zr35\"";
    }
    void startupValueIsAnAutostartEntry()
    {
        QFETCH(QString, program);
        QFETCH(QString, execLine);
        const QString entry =
            configHome() + QStringLiteral("/autostart/ZR35 Mouse Software.desktop");
        // The entry file is named after the value name inside the autostart folder of the config
        // home.
        QCOMPARE(Registry::autostartFilePath(appName), entry);
        QVERIFY(!Registry::contains(runKey, appName));

        Registry::setValue(runKey, appName, program);
        const QByteArray content = readFile(entry);
        QVERIFY(content.startsWith("[Desktop Entry]\n"));
        QVERIFY(content.contains("\nType=Application\n"));
        QVERIFY(content.contains("\nName=ZR35 Mouse Software\n"));
        // Splitting into lines makes the Exec line match whole, not as a substring of some other
        // line.
        QVERIFY2(content.split('\n').contains(execLine.toUtf8()), content.constData());
        QVERIFY(Registry::contains(runKey, appName));
        // Reading back undoes the quoting and returns the program path exactly as given.
        QCOMPARE(Registry::value(runKey, appName).toString(), program);
        // Not a registry value of the INI file.
        QVERIFY(QSettings(Registry::filePath(), QSettings::IniFormat).allKeys().isEmpty());

        // Removing the start-up value deletes the entry file. The value then reads as an invalid
        // QVariant, not as an empty string.
        Registry::remove(runKey, appName);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!Registry::contains(runKey, appName));
        QVERIFY(!Registry::value(runKey, appName).isValid());
    }

    void startupKeyNameIgnoresCase()
    {
        // The key is matched without regard to case, so a lowercased Run key still creates the
        // autostart entry.
        Registry::setValue(runKey.toLower(), appName, QStringLiteral("/opt/zr35"));
        QCOMPARE(Registry::value(runKey, appName).toString(), QStringLiteral("/opt/zr35"));
        QVERIFY(QFile::exists(Registry::autostartFilePath(appName)));
    }

    // A file far larger than the values take, though it starts with the value asked for, is
    // none the program wrote: the value reads as missing, standard error names the file once
    // however often it is asked, and the file stays as it is; the INI file also refuses a new
    // value, which would drop every value it holds.
    void oversizedFileReadsAsMissing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("registry file") << testKey;
        QTest::newRow("autostart entry") << runKey;
    }
    void oversizedFileReadsAsMissing()
    {
        QFETCH(QString, key);
        QVERIFY(Registry::setValue(key, appName, QStringLiteral("/opt/zr35")));
        const QString path =
            key == runKey ? Registry::autostartFilePath(appName) : Registry::filePath();
        // The oversized file starts with the file's current content, so the value asked for is
        // still at its head. The file is one byte over WholeFile::LargestOwnFile.
        QVERIFY(makeOversizedFile(path, WholeFile::LargestOwnFile + 1, readFile(path)));
        // This snapshot is compared at the end to show that neither reading nor the refused write
        // touched the file.
        const QString before = sizeAndHead(path);
        QVariant value;
        bool contained = true;
        bool written = true;
        const QByteArray told = standardError([&] {
            value = Registry::value(key, appName);
            contained = Registry::contains(key, appName);
            // A write is only tried on the INI file. It must fail, because rewriting from a file
            // that was refused on reading would drop every value it holds.
            if (key == testKey)
                written = Registry::setValue(key, QStringLiteral("Other"), 1);
        });
        QVERIFY(!value.isValid());
        QVERIFY(!contained);
        if (key == testKey)
            QVERIFY(!written);
        QCOMPARE(linesNaming(told, path).size(), 1);
        QCOMPARE(sizeAndHead(path), before);
    }

    // A value that cannot be written is reported, and the file keeps what it held: the INI file
    // of every other value, the autostart entry as the start-up value.
    void aFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("registry value") << testKey << "UpdateFailInfo";
        QTest::newRow("start-up value") << runKey << appName;
    }
    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QVERIFY(Registry::setValue(key, name, QStringLiteral("/opt/zr35")));
        const QString path =
            key == runKey ? Registry::autostartFilePath(name) : Registry::filePath();
        // The new value is 305 characters long, more than the 100 passed to
        // FailedSaveKeepsTheFile. An empty string returned from it means it found nothing to
        // report.
        const QString longer = QStringLiteral("/opt/") + QString(300, QLatin1Char('z'));
        const QString failure = FailedSaveKeepsTheFile(
            path, 100, [&] { return Registry::setValue(key, name, longer); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // After the failed save, the old value still reads back.
        QCOMPARE(Registry::value(key, name).toString(), QStringLiteral("/opt/zr35"));
    }

    void startupNamesStayInTheAutostartFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../evil";
        QTest::newRow("dot-dot") << "..";
        QTest::newRow("empty") << "";
    }
    // Each name would place the entry outside the autostart folder or give it no name. setValue
    // must write nothing, and autostartFilePath must return an empty path.
    void startupNamesStayInTheAutostartFolder()
    {
        QFETCH(QString, name);
        Registry::setValue(runKey, name, QStringLiteral("/opt/zr35"));
        QVERIFY(!Registry::contains(runKey, name));
        // These are where "../evil" and ".." would have landed if they had been joined to the
        // folder unchecked.
        QVERIFY(!QFile::exists(configHome() + QStringLiteral("/evil.desktop")));
        QVERIFY(!QFile::exists(configHome() + QStringLiteral("/autostart/..desktop")));
        QVERIFY(Registry::autostartFilePath(name).isEmpty());
    }
};

ZR35_TEST_MAIN(TestRegistry)
#include "tst_registry.moc"
