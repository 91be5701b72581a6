/*
 * Tests ConfigIni, the process-wide settings store read from Config.ini, against a fixture written
 * once into a temporary folder. init points the store at the fixture through resetForTests before
 * every test, and cleanupTestCase leaves it on the default file. The data-driven tests check how
 * value, valueList, intValue and color decode or reject each kind of entry. Other tests load
 * missing, damaged and hostile files and check problem, damagedSections and the line written to
 * standard error. A last test reads from several threads while the store reloads.
 */
#include "core/configini.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The fixture file: identifiers coded as the shipped file codes them, plus the awkward cases.
const char fixture[] = "[Option]\n"
                       "DeviceTotal=2\n"
                       "CID=MTI=\n"
                       "VID=MHgzRDdB,,QQlC\n"
                       "vid=MHgzRDdB\n"
                       "USB_PID=MHgzRDdB\n"
                       "Sensor=T1BUNTEwMA==\n"
                       "LabelColor=10,20,30\n"
                       "ButtonColor=10,20\n"
                       "SliderColor=red,green,blue\n"
                       "ComboxTextColor=1,2,3,4\n"
                       "ComboxSelectColor=1,2,256\n"
                       "Transition=abc\n"
                       "Title=Zo\xC3\xAB\n"
                       "[Drive1]\n"
                       "MID=MTI=\n"
                       "Sensor=T1BUIDUxCjAw\n"
                       "MM=T1BU*NTEw!MA==\n"
                       "DM=zqk1MTAw\n"
                       "Adveanced=-1,-1\n"
                       "KeyNumber=12\n"
                       "[Drive2]\n"
                       "Sensor=QQlC\n";

// Writes the given bytes as Config.ini in a folder of its own. QTemporaryDir removes that folder
// with the object, so the path is good only while the FixtureFile lives.
class FixtureFile
{
public:
    explicit FixtureFile(const QByteArray &content)
    {
        QFile file(dir.filePath(QStringLiteral("Config.ini")));
        // An open failure is not reported; the path is still kept and then points at no file.
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        filePath = file.fileName();
    }
    QString path() const { return filePath; }

private:
    // Owns the folder. The file goes with it when the FixtureFile is destroyed.
    QTemporaryDir dir;
    QString filePath;
};

} // namespace

// The fixture member is built once with the test object and is shared by every test function.
class TestConfigIni : public QObject
{
    Q_OBJECT
    FixtureFile file{QByteArray(fixture)};

private slots:
    // Some tests point the store at other files, so each test starts by reloading the fixture.
    void init() { ConfigIni::resetForTests(file.path()); }
    // Leaves the process on the default file after the last test.
    void cleanupTestCase() { ConfigIni::resetForTests(QString()); }

    void readsTheAppFolderFileByDefault()
    {
        // An empty path selects the default file under the application folder.
        ConfigIni::resetForTests(QString());
        QCOMPARE(ConfigIni::instance()->path(),
                 AppDir::filePath(QStringLiteral("usersetting/Config.ini")));
        // Repeated calls return the same object.
        QCOMPARE(ConfigIni::instance(), ConfigIni::instance());
    }

    // Whether value decodes goes by the key name, matched case-sensitively. CID, MM, DM and Sensor
    // in any section are decoded. MID and lower-case vid come back as stored, even though their
    // text has the same coded form.
    void value_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("identifier decoded") << "Option"
                                            << "CID"
                                            << "12";
        QTest::newRow("line feed and space removed") << "Drive1"
                                                     << "Sensor"
                                                     << "OPT5100";
        QTest::newRow("other characters remain") << "Drive2"
                                                 << "Sensor"
                                                 << "A\tB";
        QTest::newRow("Sensor decoded in Option too") << "Option"
                                                      << "Sensor"
                                                      << "OPT5100";
        // The '*' and '!' in the stored text are skipped, so the result matches the other Sensor
        // rows.
        QTest::newRow("characters outside Base64 skipped") << "Drive1"
                                                           << "MM"
                                                           << "OPT5100";
        QTest::newRow("UTF-8 identifier") << "Drive1"
                                          << "DM" << QString::fromUtf8("Ω5100");
        QTest::newRow("MID as stored") << "Drive1"
                                       << "MID"
                                       << "MTI=";
        QTest::newRow("lower-case vid as stored") << "Option"
                                                  << "vid"
                                                  << "MHgzRDdB";
        QTest::newRow("UTF-8 plain text") << "Option"
                                          << "Title" << QString::fromUtf8("Zoë");
        // value reads any key holding a comma list as empty, whether the list is plain or coded;
        // valueList is the call for such keys.
        QTest::newRow("comma list reads empty") << "Drive1"
                                                << "Adveanced"
                                                << "";
        QTest::newRow("identifier list reads empty") << "Option"
                                                     << "VID"
                                                     << "";
        // A missing key and a missing section both give an empty text, not an error.
        QTest::newRow("missing key") << "Drive1"
                                     << "XIn1"
                                     << "";
        QTest::newRow("missing section") << "Drive9"
                                         << "MID"
                                         << "";
    }

    void value()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(ConfigIni::instance()->value(group, key), expected);
    }

    // valueList splits on commas and decodes each element of an identifier key. A key without a
    // comma gives one element. A missing key gives an empty list, not a list of one empty element.
    void valueList_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // The empty field between VID's two commas is kept, so the list has three entries.
        QTest::newRow("identifier list, empty element kept")
            << "Option"
            << "VID" << QStringList{"0x3D7A", "", "A\tB"};
        QTest::newRow("single coded text gives one element") << "Option"
                                                             << "USB_PID" << QStringList{"0x3D7A"};
        QTest::newRow("plain list") << "Drive1"
                                    << "Adveanced" << QStringList{"-1", "-1"};
        QTest::newRow("plain single text") << "Drive1"
                                           << "KeyNumber" << QStringList{"12"};
        QTest::newRow("missing key") << "Drive1"
                                     << "DPIRange" << QStringList();
    }

    void valueList()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        QCOMPARE(ConfigIni::instance()->valueList(group, key), expected);
    }

    // intValue turns the key's text into a number. A decoded identifier counts, but text that is
    // not a number, a list and a missing key all give 0, so 0 cannot tell a stored zero from an
    // unusable entry.
    void intValue_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << "Option"
                                << "DeviceTotal" << 2;
        QTest::newRow("decoded identifier") << "Option"
                                            << "CID" << 12;
        QTest::newRow("not a number") << "Option"
                                      << "Transition" << 0;
        QTest::newRow("list") << "Drive1"
                              << "Adveanced" << 0;
        QTest::newRow("missing") << "Option"
                                 << "ShowBatteryValue" << 0;
    }

    void intValue()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(int, expected);
        QCOMPARE(ConfigIni::instance()->intValue(group, key), expected);
    }

    // color gives the first three numbers of the key's comma list when each is 0 to 255. With
    // fewer than three numbers, non-numeric parts, a value out of range or no key, it gives a
    // default the test does not fix.
    void colorNeverReadsPastTheList_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("usesDefault");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three numbers") << "LabelColor" << false << "10,20,30";
        // A fourth number is ignored rather than making the list invalid.
        QTest::newRow("first three of four") << "ComboxTextColor" << false << "1,2,3";
        QTest::newRow("two numbers") << "ButtonColor" << true << "";
        QTest::newRow("not numbers") << "SliderColor" << true << "";
        // 256 is one past the highest value a component may take.
        QTest::newRow("out of range") << "ComboxSelectColor" << true << "";
        QTest::newRow("missing") << "LinEditColor" << true << "";
    }

    void colorNeverReadsPastTheList()
    {
        QFETCH(QString, key);
        QFETCH(bool, usesDefault);
        QFETCH(QString, expected);
        const QString rgb = ConfigIni::instance()->color(key);
        if (!usesDefault) {
            QCOMPARE(rgb, expected);
            return;
        }
        // The default is not pinned, so only its form is checked: three comma-separated integers,
        // each from 0 to 255.
        const QStringList parts = rgb.split(QLatin1Char(','));
        QCOMPARE(parts.size(), 3);
        for (const QString &part : parts) {
            bool ok = false;
            const int component = part.toInt(&ok);
            QVERIFY(ok && component >= 0 && component <= 255);
        }
    }

    // A file in a folder that does not exist reads as empty everywhere. There is no model count,
    // and no identifiers to match a device by.
    void missingFileKnowsNoModel()
    {
        ConfigIni::resetForTests(
            QDir::temp().filePath(QStringLiteral("no-such-folder/Config.ini")));
        ConfigIni *store = ConfigIni::instance();
        QCOMPARE(store->intValue(QStringLiteral("Option"), QStringLiteral("DeviceTotal")), 0);
        QVERIFY(store->valueList(QStringLiteral("Option"), QStringLiteral("VID")).isEmpty());
        QVERIFY(store->valueList(QStringLiteral("Option"), QStringLiteral("USB_PID")).isEmpty());
        QVERIFY(store->value(QStringLiteral("Option"), QStringLiteral("CID")).isEmpty());
    }

    // A value QSettings would decode as a serialized object (here a point list claiming 2^31 - 1
    // points: the decoder's allocation fails and ends the program) is left out; the rest of the
    // file, and an '@' inside a text, still read.
    void serializedValuesAreLeftOut_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("expected");
        // The doubled backslashes put the escape sequences themselves into the file, and QSettings
        // turns them into bytes as it parses.
        const QByteArray object = "@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)";
        QTest::newRow("object") << "Title=" + object << QStringList();
        QTest::newRow("object in a list") << "Title=a, " + object << QStringList();
        QTest::newRow("quoted object") << "Title=\"" + object + "\"" << QStringList();
        // "\x40" is an escape for '@', so the marker only appears once escapes are resolved, and
        // it must still be caught.
        QTest::newRow("'@' made by an escape") << "Title=\\x40" + object.mid(1) << QStringList();
        // An '@' that does not start the text is plain text: it is read as is, and nothing reaches
        // standard error.
        QTest::newRow("'@' inside a text") << QByteArray("Title=Ctrl+@") << QStringList{"Ctrl+@"};
    }

    void serializedValuesAreLeftOut()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, expected);
        // Each row's line sits between a decoded identifier and a colour, which must both still
        // read after the bad value is dropped.
        const FixtureFile hostile("[Option]\nDeviceTotal=1\nCID=MTI=\n" + line +
                                  "\nLabelColor=10,20,30\n[Drive1]\nMID=10\n");
        // The reload runs inside standardError, and the bytes it returns are what the checks below
        // treat as the message.
        const QByteArray message = standardError([&] { ConfigIni::resetForTests(hostile.path()); });
        // One line names the file and the key of a value left out.
        QCOMPARE(message.isEmpty(), !expected.isEmpty());
        // The line begins with the file's path, then ": Option/Title " naming the group and key
        // dropped.
        if (expected.isEmpty())
            QVERIFY2(message.startsWith(hostile.path().toLocal8Bit() + ": Option/Title "),
                     message.constData());
        ConfigIni *store = ConfigIni::instance();
        // A list holding an object is dropped whole, not only its object element.
        QCOMPARE(store->valueList(QStringLiteral("Option"), QStringLiteral("Title")), expected);
        QCOMPARE(store->value(QStringLiteral("Option"), QStringLiteral("CID")),
                 QStringLiteral("12"));
        QCOMPARE(store->color(QStringLiteral("LabelColor")), QStringLiteral("10,20,30"));
    }

    // Without a usable file the home page can only ask for a device; one line on standard error
    // says why, naming the file, and the store keeps the reason for the home page to show. A file
    // whose damage leaves some models recognised names the damaged sections instead.
    void unusableFileSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file; "/": a folder in its place
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<int>("models");   // Option/DeviceTotal as read
        QTest::addColumn<QString>("told"); // the line on standard error, after the path
        // none and some build the two endings of the standard-error line: no model usable, or some
        // models still usable.
        const auto none = [](const QString &problem) {
            return problem + QStringLiteral(": no device can be recognised");
        };
        const auto some = [](const QString &problem) {
            return problem + QStringLiteral(": some mice may not be recognised or set up");
        };
        // A null QByteArray means no file is written at all, unlike the empty row's zero-length
        // file.
        QTest::newRow("missing") << QByteArray() << "missing" << QString() << 0 << none("missing");
        // "/" stands for a folder named Config.ini in place of the file.
        QTest::newRow("a folder") << QByteArray("/") << "cannot be read" << QString() << 0
                                  << none("cannot be read");
        QTest::newRow("empty") << QByteArray("") << "empty" << QString() << 0 << none("empty");
        // A file of only comments and blank lines counts as empty, like one with no bytes.
        QTest::newRow("comments only")
            << QByteArray("; nothing\n\n") << "empty" << QString() << 0 << none("empty");
        const QString noModels = QStringLiteral("holds no models (Option/DeviceTotal)");
        // A missing DeviceTotal and DeviceTotal=0 give the same problem.
        QTest::newRow("no model count")
            << QByteArray("[Option]\nCID=MTI=\n") << noModels << QString() << 0 << none(noModels);
        QTest::newRow("no models") << QByteArray("[Option]\nDeviceTotal=0\n") << noModels
                                   << QString() << 0 << none(noModels);
        // A file cut short loses its model sections first: devices are still found by the
        // identifiers of Option, and none of them is recognised.
        const QString firstMissing = QStringLiteral("model section Drive1 missing or incomplete");
        // models is DeviceTotal as stored, here 1, even though no model is usable.
        QTest::newRow("cut before its models")
            << QByteArray("[Option]\nDeviceTotal=1\nVID=MTIzNA==\n") << firstMissing << QString()
            << 1 << none(firstMissing);
        // A Drive section without MID counts as missing or incomplete.
        QTest::newRow("cut inside a model before its MID")
            << QByteArray("[Option]\nDeviceTotal=1\n[Drive1]\nSensor=UE1XMzM5NQ==\n")
            << firstMissing << QString() << 1 << none(firstMissing);
        // With no model whole, every damaged section goes into problem, comma-separated, and
        // damagedSections stays null.
        QTest::newRow("no model with its MID")
            << QByteArray("[Option]\nDeviceTotal=2\n[Drive1]\nSensor=UE1XMzM5NQ==\n")
            << "model sections Drive1, Drive2 missing or incomplete" << QString() << 2
            << none(QStringLiteral("model sections Drive1, Drive2 missing or incomplete"));
        // The first model's mice are recognised: only the sections that are not whole are named.
        const QString secondMissing = QStringLiteral("model section Drive2 missing or incomplete");
        // Once one model is whole, problem stays null and damagedSections names the rest, so the
        // store stays usable. The standard-error line then says some mice may not be recognised.
        QTest::newRow("one model of two")
            << QByteArray("[Option]\nDeviceTotal=2\n[Drive1]\nMID=10\n") << QString() << "Drive2"
            << 2 << some(secondMissing);
        // The text stops mid-key, so Drive2 declares six buttons but has one KeyParam row and is
        // incomplete, as is the absent Drive3.
        QTest::newRow("cut inside the second of three models")
            << QByteArray("[Option]\nDeviceTotal=3\n[Drive1]\nMID=10\n[Drive2]\nMID=11\n"
                          "KeyNumber=6\nKeyParam1=0x01,0x01,0x00\nKeyPa")
            << QString() << "Drive2, Drive3" << 3
            << some(QStringLiteral("model sections Drive2, Drive3 missing or incomplete"));
        // The missing sections are named here as a first-to-last range rather than one by one.
        // DeviceTotal still reads as the stored count.
        QTest::newRow("a count far beyond its sections")
            << QByteArray("[Option]\nDeviceTotal=2000000000\n[Drive1]\nMID=10\n") << QString()
            << "Drive2 to Drive2000000000" << 2000000000
            << some(QStringLiteral(
                   "model sections Drive2 to Drive2000000000 missing or incomplete"));
        // A model without a default function for every button it has.
        QTest::newRow("fewer KeyParam rows than KeyNumber")
            << QByteArray("[Option]\nDeviceTotal=1\n[Drive1]\nMID=10\nKeyNumber=3\n"
                          "KeyParam1=0x01,0x01,0x00\nKeyParam3=0x01,0x04,0x00\n")
            << QString() << "Drive1" << 1
            << some(QStringLiteral("model section Drive1 missing or incomplete"));
        // A section needs KeyParam1 up to KeyParamN for KeyNumber=N, so a count this large leaves
        // it incomplete however few rows exist.
        QTest::newRow("a KeyNumber far beyond its rows")
            << QByteArray("[Option]\nDeviceTotal=1\n[Drive1]\nMID=10\nKeyNumber=2000000000\n"
                          "KeyParam1=0x01,0x01,0x00\n")
            << QString() << "Drive1" << 1
            << some(QStringLiteral("model section Drive1 missing or incomplete"));
        // A section with a MID and no KeyNumber is whole. Nothing reaches standard error, and
        // problem and damagedSections are both null.
        QTest::newRow("usable") << QByteArray("[Option]\nDeviceTotal=1\n[Drive1]\nMID=10\n")
                                << QString() << QString() << 1 << QString();
        // Each number from 1 to KeyNumber needs its row; the earlier row with KeyParam2 absent
        // failed for that gap alone.
        QTest::newRow("usable, a row for every button")
            << QByteArray("[Option]\nDeviceTotal=1\n[Drive1]\nMID=10\nKeyNumber=2\n"
                          "KeyParam1=0x01,0x01,0x00\nKeyParam2=0x01,0x02,0x00\n")
            << QString() << QString() << 1 << QString();
    }
    void unusableFileSaysWhy()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        // A folder in the file's place makes the path exist but unreadable as a file.
        if (content == "/") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config.ini")));
        } else if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QString message =
            QString::fromLocal8Bit(standardError([&] { ConfigIni::resetForTests(path); }));
        // QTEST compares against the column of the same name in the current data row.
        QTEST(ConfigIni::instance()->problem(), "problem");
        QTEST(ConfigIni::instance()->damagedSections(), "damaged");
        QTEST(ConfigIni::instance()->intValue(QStringLiteral("Option"),
                                              QStringLiteral("DeviceTotal")),
              "models");
        // A null told means nothing may be written. Otherwise exactly one line is written: path,
        // ": ", reason and a line feed.
        QCOMPARE(message, told.isNull() ? QString() : path + QStringLiteral(": ") + told + '\n');
    }

    // Library threads read the store while the GUI thread does; a reload (tests only) swaps the
    // map under them. Every read must see a whole, consistent value.
    void concurrentReads()
    {
        ConfigIni *store = ConfigIni::instance();
        // Mismatches are only counted inside the threads and checked once, after all have joined.
        std::atomic<int> wrong{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t) {
            readers.emplace_back([&] {
                for (int i = 0; i < 2000; ++i) {
                    // Each pass reads a decoded single value, a decoded list and a colour, so all
                    // three read paths meet a reload.
                    if (store->value(QStringLiteral("Drive1"), QStringLiteral("Sensor")) !=
                            QLatin1String("OPT5100") ||
                        store->valueList(QStringLiteral("Option"), QStringLiteral("VID")).size() !=
                            3 ||
                        store->color(QStringLiteral("LabelColor")) != QLatin1String("10,20,30"))
                        ++wrong;
                }
            });
        }
        // Reloads the same fixture without pause, so reads overlap the swap. Any read that sees a
        // half-built map shows as a mismatch.
        std::thread reloader([&] {
            while (!stop)
                ConfigIni::resetForTests(file.path());
        });
        for (std::thread &reader : readers)
            reader.join();
        // Set only after every reader has joined, so reloads run for the whole of the reading.
        stop = true;
        reloader.join();
        QCOMPARE(wrong.load(), 0);
    }
};

ZR35_TEST_MAIN(TestConfigIni)
#include "tst_configini.moc"
