/*
 * Tests the settings store on Macro.ini and the registry values kept beside it. Each case opens a
 * SettingsStore on Macro.ini in a temporary folder and writes through setValue or the Store*
 * helpers. It then reads back through the matching readers and also through QSettings, QFile or
 * IniFile, so the bytes on disk are checked as well as the API. init removes Macro.ini before
 * every case. Damaged values, folders that refuse writes and a full disk are staged by hand, to
 * check that a bad read or a failed write neither stops the program nor loses the other keys.
 */
#include "core/configini.h"
#include "core/registryvalues.h"
#include "core/settingsstore.h"

#include "platform/appdir.h"
#include "platform/inifile.h"
#include "platform/registry.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The value that stopped the program at every start: QSettings decodes it as a serialized point
// list of 2^31 - 1 points.
const QByteArray CrashValue = "@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)";

// The key paths as installations name them; written out here so that a changed path fails.
const QString ApplicationKey = QStringLiteral(
    "HKEY_CURRENT_USER\\Software\\ZR35 Mouse Software\\ZR35 Mouse Software\\ZR35 Mouse Software");
// Holds the firmware versions per model and UpdateFailInfo; the mouseVerName and updateFailInfo
// cases read them back under this exact path.
const QString UpdateKey = QStringLiteral(
    "HKEY_CURRENT_USER\\Software\\ZR35 Mouse Software\\ZR35 Mouse Software\\Mouse Drive Test");
} // namespace

// Each private slot is one QtTest case and init runs before each; a slot ending in _data supplies
// the rows for the slot of the same name.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // Temporary folder for this run's Macro.ini and Config.ini; it is removed together with the
    // test object.
    QTemporaryDir folder;

    QString macroIni() const { return folder.filePath(QStringLiteral("Macro.ini")); }

    // Gives empty content when the file cannot be opened, so a comparison with the expected bytes
    // fails instead of crashing.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // False when the open fails or fewer bytes than the content were written, so callers can wrap
    // it in QVERIFY.
    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private slots:
    // Runs before every case, so each one starts without a Macro.ini; QFile::remove deletes files
    // only, which is why the case that makes a folder of that name removes it itself.
    void init() { QFile::remove(macroIni()); }

    void storeLivesInUserFolder()
    {
        // Unlike the other cases this one uses the shared instance, whose path must be Macro.ini
        // in UserDir, and it checks the stored language through a separate QSettings reader.
        SettingsStore *store = SettingsStore::instance();
        QCOMPARE(store->path(), UserDir::filePath(QStringLiteral("Macro.ini")));
        QVERIFY(StoreLanguage(1, store));
        QSettings file(UserDir::filePath(QStringLiteral("Macro.ini")), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Language/Language")).toString(), QStringLiteral("1"));
    }

    // Only the text 1 enables autostart; 0, 2, a missing key and text that is not a number all
    // read as off.
    void autoStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("2 is off") << QStringLiteral("2") << false;
        QTest::newRow("not a number") << QStringLiteral("on") << false;
    }

    void autoStart()
    {
        QFETCH(QString, stored);
        QFETCH(bool, enabled);
        SettingsStore store(macroIni());
        // A null row means the key is never written, which differs from writing an empty value.
        if (!stored.isNull())
            QVERIFY(store.setValue(QStringLiteral("AutoStart"), QStringLiteral("Enable"), stored));
        QCOMPARE(AutoStartEnabled(&store), enabled);
    }

    // The flag is stored as the texts 1 and 0, the same forms that autoStart reads back as on and
    // off.
    void autoStartWrittenAsOneOrZero()
    {
        SettingsStore store(macroIni());
        QVERIFY(StoreAutoStartEnabled(true, &store));
        QCOMPARE(store.value(QStringLiteral("AutoStart"), QStringLiteral("Enable")),
                 QStringLiteral("1"));
        QVERIFY(AutoStartEnabled(&store));
        QVERIFY(StoreAutoStartEnabled(false, &store));
        QCOMPARE(store.value(QStringLiteral("AutoStart"), QStringLiteral("Enable")),
                 QStringLiteral("0"));
    }

    void storedLanguage_data()
    {
        QTest::addColumn<QString>("stored"); // null: no key in Macro.ini
        QTest::addColumn<int>("language");
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("English") << QStringLiteral("0") << 0;
        QTest::newRow("Ukrainian") << QStringLiteral("1") << 1;
        // Languages the program does not have count as English, as a missing one does.
        QTest::newRow("-1") << QStringLiteral("-1") << 0;
        QTest::newRow("2") << QStringLiteral("2") << 0;
        QTest::newRow("5") << QStringLiteral("5") << 0;
        QTest::newRow("abc") << QStringLiteral("abc") << 0;
    }
    // StoredLanguage falls back to 0 instead of failing, so the caller always gets a usable index.
    void storedLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(int, language);
        SettingsStore store(macroIni());
        if (!stored.isNull())
            QVERIFY(store.setValue(QStringLiteral("Language"), QStringLiteral("Language"), stored));
        QCOMPARE(StoredLanguage(&store), language);
    }

    // The line that stopped the program at every start reads as missing, the other keys as
    // written; the file is left as it is until the store writes it, and then it is whole again.
    void damagedValueReadsAsMissingUntilTheNextWrite()
    {
        // The damaged line sits between two intact groups, so the test shows that keys both before
        // and after it still read.
        const QByteArray damaged =
            "[AutoStart]\nEnable=1\n[Language]\nLanguage=" + CrashValue + "\n[FindNew]\nIsShow=0\n";
        QVERIFY(writeFile(macroIni(), damaged));
        SettingsStore store(macroIni());
        int language = -1;
        // The warning captured while the lambda runs must begin with the file path and then the
        // key Language/Language.
        const QByteArray message = standardError([&] { language = StoredLanguage(&store); });
        QCOMPARE(language, 0);
        QVERIFY2(message.startsWith(macroIni().toLocal8Bit() + ": Language/Language "),
                 message.constData());
        QVERIFY(AutoStartEnabled(&store));
        QCOMPARE(store.value(QStringLiteral("FindNew"), QStringLiteral("IsShow")),
                 QStringLiteral("0"));
        // Reading alone must not rewrite anything: the file keeps the exact bytes written above.
        QCOMPARE(readFile(macroIni()), damaged);

        // The first write rewrites the whole file: the damaged line is dropped, AutoStart is
        // carried over and IsShow takes the new value.
        QVERIFY(StoreFindNewShown(true, &store));
        QVERIFY(!readFile(macroIni()).contains("Variant"));
        const IniFile written(macroIni());
        // IniFile must report nothing left out, and values must hold exactly the two keys, so
        // Language is gone rather than rewritten.
        QVERIFY(written.leftOut().isEmpty());
        QCOMPARE(written.values(),
                 (QVariantMap{{"AutoStart/Enable", "1"}, {"FindNew/IsShow", "1"}}));
    }

    // A file that cannot be read is not replaced by one holding only the new value.
    void unreadableFileIsNotOverwritten()
    {
        // A folder named Macro.ini makes the path exist while it cannot be read as a file, so the
        // store cannot load the old content.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Macro.ini")));
        SettingsStore store(macroIni());
        // The write must fail rather than create a file holding only Language, and the folder must
        // still be there afterwards.
        QVERIFY(!StoreLanguage(1, &store));
        QVERIFY(QFileInfo(macroIni()).isDir());
        // Removed here because init deletes files only and would leave this folder in the way of
        // later cases.
        QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("Macro.ini")));
    }

    // The old registry value at start-up, damaged the same way, reads as missing and is removed
    // with the rest of the registry kept.
    void damagedRegistryLanguageIndexIsRemoved()
    {
        // Writing one value first makes the registry file exist, so the damaged line can be
        // appended to it.
        Registry::setValue(UpdateKey, QStringLiteral("MouseVer1210"), QStringLiteral("v1.05"));
        QByteArray registry = readFile(Registry::filePath());
        // The line is added in the file's own form: spaces as %20 and the key path written without
        // the root.
        registry += "Software\\ZR35%20Mouse%20Software\\ZR35%20Mouse%20Software\\"
                    "ZR35%20Mouse%20Software\\LanguageIndex=" +
                    CrashValue + "\n";
        QVERIFY(writeFile(Registry::filePath(), registry));
        SettingsStore store(macroIni());
        // Macro.ini already holds 1, so when the registry value cannot be read the migration must
        // return that stored 1.
        QVERIFY(store.setValue(QStringLiteral("Language"), QStringLiteral("Language"), "1"));

        QCOMPARE(RegistryValues::MigrateLanguageIndex(&store), 1);
        // The damaged value is gone from the file while the firmware version under UpdateKey
        // survives.
        QVERIFY(!readFile(Registry::filePath()).contains("LanguageIndex"));
        QCOMPARE(Registry::value(UpdateKey, QStringLiteral("MouseVer1210")).toString(),
                 QStringLiteral("v1.05"));
    }

    // Each row gives the registry index before migration, Macro.ini's language before and after,
    // and the result MigrateLanguageIndex must return.
    void languageMigration_data()
    {
        QTest::addColumn<QVariant>("registryIndex"); // invalid: no value in the registry
        QTest::addColumn<QString>("storedBefore");   // null: no key in Macro.ini
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<int>("language");
        QTest::newRow("1 migrates") << QVariant(1) << QString() << QStringLiteral("1") << 1;
        QTest::newRow("1 replaces English")
            << QVariant(1) << QStringLiteral("0") << QStringLiteral("1") << 1;
        // An index of 0 is never written to Macro.ini: a stored choice stays and a missing key
        // stays missing; only a nonzero index replaces what is stored.
        QTest::newRow("0 leaves Macro.ini alone") << QVariant(0) << QString() << QString() << 0;
        QTest::newRow("0 keeps the stored choice")
            << QVariant(0) << QStringLiteral("1") << QStringLiteral("1") << 1;
        QTest::newRow("no old value")
            << QVariant() << QStringLiteral("1") << QStringLiteral("1") << 1;
        QTest::newRow("empty Macro.ini is English") << QVariant() << QString() << QString() << 0;
    }

    void languageMigration()
    {
        QFETCH(QVariant, registryIndex);
        QFETCH(QString, storedBefore);
        QFETCH(QString, storedAfter);
        QFETCH(int, language);
        SettingsStore store(macroIni());
        if (!storedBefore.isNull())
            QVERIFY(store.setValue(QStringLiteral("Language"), QStringLiteral("Language"),
                                   storedBefore));
        // An invalid QVariant row leaves the registry without LanguageIndex.
        if (registryIndex.isValid())
            Registry::setValue(ApplicationKey, QStringLiteral("LanguageIndex"), registryIndex);

        QCOMPARE(RegistryValues::MigrateLanguageIndex(&store), language);

        // Whatever the row, the old value must be gone from the registry once migration has run.
        QVERIFY(!Registry::contains(ApplicationKey, QStringLiteral("LanguageIndex")));
        QSettings file(macroIni(), QSettings::IniFormat);
        // contains tells a missing key from an empty one, since value().toString() gives an empty
        // string for both.
        QCOMPARE(file.contains(QStringLiteral("Language/Language")), !storedAfter.isNull());
        QCOMPARE(file.value(QStringLiteral("Language/Language")).toString(), storedAfter);
    }

    // An old language index is moved only as a whole: one that Macro.ini cannot take yet, or that
    // cannot leave the registry (it would undo at every later start the language chosen since),
    // stays in the registry and moves at the next start; meanwhile the program starts in the
    // language Macro.ini holds.
    void languageIndexWaitsForAStoreThatTakesIt_data()
    {
        QTest::addColumn<QString>("readOnly"); // "Macro.ini", "registry" or empty: a full disk
        QTest::newRow("full disk") << QString();
        QTest::newRow("read-only folder of Macro.ini") << "Macro.ini";
        QTest::newRow("read-only folder of the registry") << "registry";
    }
    // Each row first stores English in Macro.ini and 1 in the registry, then refuses writes while
    // migrating; the call must return 0 and move nothing.
    void languageIndexWaitsForAStoreThatTakesIt()
    {
        QFETCH(QString, readOnly);
        SettingsStore store(macroIni());
        QVERIFY(StoreLanguage(0, &store));
        QVERIFY(Registry::setValue(ApplicationKey, QStringLiteral("LanguageIndex"), 1));
        // As the column's note says, an empty path stands for a full disk, where every write is
        // refused.
        QString refusing; // stays empty for a full disk
        if (readOnly == QLatin1String("Macro.ini"))
            refusing = folder.path();
        else if (readOnly == QLatin1String("registry"))
            refusing = QFileInfo(Registry::filePath()).path();
        {
            // Lives only inside this block, so writes are allowed again for the checks that follow
            // it.
            RefusedWrites refused(refusing);
            // An empty failure means the refusal could be set up; otherwise its text is shown as
            // the reason.
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            QCOMPARE(RegistryValues::MigrateLanguageIndex(&store), 0);
        }
        // The index is still in the registry and Macro.ini still says English, so nothing was
        // moved halfway.
        QCOMPARE(Registry::value(ApplicationKey, QStringLiteral("LanguageIndex")).toInt(), 1);
        QCOMPARE(StoredLanguage(&store), 0);

        // With writes allowed, the same call now moves the index: it returns 1 and removes the
        // registry value.
        QCOMPARE(RegistryValues::MigrateLanguageIndex(&store), 1);
        QVERIFY(!Registry::contains(ApplicationKey, QStringLiteral("LanguageIndex")));
    }

    void mouseVerName_data()
    {
        QTest::addColumn<QString>("cidCoded");
        QTest::addColumn<QString>("mid");
        QTest::addColumn<QString>("name");
        // cidCoded is Config.ini's CID in its stored coded form, with the number in the row name;
        // the name is MouseVer, then CID, then MID as written, so MID 03 gives MouseVer1203 and
        // not MouseVer123.
        QTest::newRow("CID 12, MID 3")
            << QStringLiteral("MTI=") << QStringLiteral("3") << QStringLiteral("MouseVer123");
        QTest::newRow("MID keeps its leading zero")
            << QStringLiteral("MTI=") << QStringLiteral("03") << QStringLiteral("MouseVer1203");
    }

    // The name is built from Config.ini's texts and the version is found under it in the
    // firmware key.
    void mouseVerName()
    {
        QFETCH(QString, cidCoded);
        QFETCH(QString, mid);
        QFETCH(QString, name);
        // Config.ini is written into the temporary folder and ConfigIni is pointed at it, so the
        // name comes from these two keys alone.
        const QString config = folder.filePath(QStringLiteral("Config.ini"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            QStringLiteral("[Option]\nCID=%1\n[Drive1]\nMID=%2\n").arg(cidCoded, mid).toUtf8());
        file.close();
        ConfigIni::resetForTests(config);

        // Index 0 must pick up the Drive1 group, the only model written above.
        QCOMPARE(RegistryValues::MouseVerNameOfModel(0), name);
        RegistryValues::SetMouseVer(name, QStringLiteral("v1.0A"));
        QCOMPARE(Registry::value(UpdateKey, name).toString(), QStringLiteral("v1.0A"));
        QCOMPARE(RegistryValues::MouseVer(name), QStringLiteral("v1.0A"));
        // Resetting with an empty path keeps later cases from reading this folder's Config.ini.
        ConfigIni::resetForTests(QString());
    }

    void updateFailInfoIsKeptUntilRemoved()
    {
        // Expects no UpdateFailInfo in the registry at the start of this case; after removal the
        // key must be gone and the reader empty again.
        QCOMPARE(RegistryValues::UpdateFailInfo(), QString());
        RegistryValues::SetUpdateFailInfo(QStringLiteral("211,3,1,0"));
        QCOMPARE(Registry::value(UpdateKey, QStringLiteral("UpdateFailInfo")).toString(),
                 QStringLiteral("211,3,1,0"));
        QCOMPARE(RegistryValues::UpdateFailInfo(), QStringLiteral("211,3,1,0"));
        RegistryValues::RemoveUpdateFailInfo();
        QVERIFY(!Registry::contains(UpdateKey, QStringLiteral("UpdateFailInfo")));
        QCOMPARE(RegistryValues::UpdateFailInfo(), QString());
    }
};

// The moc include below is needed because this Q_OBJECT class is declared in the .cpp file.
ZR35_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
