/*
 * Tests reading of device set files into a DeviceSet, with field values, defaults and the exact
 * first problem of a wrong file. They also cover choosing the file through an environment
 * variable, falling back to the built-in set with one message, reading damaged values as their
 * defaults in sets and in the model configuration, and checking the built-in and example sets
 * against the shipped identifiers and factory records. Most tests first build a SimulatedBench
 * from oneMouseSet(), whose mouse M sits on receiver R, so the simulated bus has devices before
 * the code under test runs.
 */
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/deviceset.h"
#include "platform/devicelib/factorysettings.h"
#include "platform/devicelib/modelconfig.h"
#include "platform/devicelib/simulationcontrol.h"
#include "platform/wholefile.h"
#include "tests/platform/devicelib/simfixture.h"
#include "tests/support/namedpipe.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QDir>

// Qt Test class: each private slot runs as one test, and a slot ending in _data fills the rows
// that the slot of the same name fetches with QFETCH.
class TestDeviceSet : public QObject
{
    Q_OBJECT
private slots:
    // Reads oneMouseSet() plus a cabled mouse that sets every mouse key, then checks each field of
    // the receiver and both mice, including the defaults that the plain mouse M keeps.
    void readsEveryField()
    {
        SimulatedBench bench(oneMouseSet());
        DeviceSet set;
        QString error;
        // The added [Cabled] section has no Receiver key, so the mouse is reached only through its
        // cable; CableVID and CablePID are given because Cable=true requires them, as the "cable
        // without identifiers" row shows.
        const QByteArray text = oneMouseSet() + "[Cabled]\n"
                                                "Type=Mouse\n"
                                                "Cid=12\n"
                                                "Mid=11\n"
                                                "Online=false\n"
                                                "Charging=true\n"
                                                "Battery=5\n"
                                                "Profile=3\n"
                                                "Cable=true\n"
                                                "CableKind=3\n"
                                                "CableVID=0x3D7A\n"
                                                "CablePID=0x1201\n"
                                                "Pairing=true\n"
                                                "BootMode=true\n"
                                                "UpgradeFailsAt=40\n";
        // qPrintable(error) puts the reader's message into the failure report, so a refused file
        // shows why.
        QVERIFY2(DeviceSetFile::read(bench.writeFile("set.ini", text), &set, &error),
                 qPrintable(error));
        QCOMPARE(set.receivers.size(), 1);
        const VirtualReceiver &r = set.receivers.first();
        QCOMPARE(r.name, QStringLiteral("R"));
        QCOMPARE(int(r.kind), 1);
        QCOMPARE(r.vid, QByteArray("0x3D7A"));
        QCOMPARE(r.pid, QByteArray("0x1240"));
        // id is a raw byte array; only its first three bytes are compared, as the bytes 11 22 33.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.id), 3),
                 QByteArray::fromHex("112233"));
        QCOMPARE(int(r.version), 0x0203);
        QCOMPARE(int(r.dongleRgb.at(0)), 2);
        QVERIFY(r.plugged);

        QCOMPARE(set.mice.size(), 2);
        // Cabled is written after M in the text but comes first, so the order follows the section
        // names and not their position in the file.
        const VirtualMouse &cabled = set.mice.at(0); // sections come in name order
        QCOMPARE(cabled.name, QStringLiteral("Cabled"));
        QCOMPARE(int(cabled.mid), 11);
        // Online=false is kept in the awake field, so false there means the mouse is asleep.
        QVERIFY(!cabled.awake);
        QVERIFY(cabled.charging);
        QCOMPARE(cabled.battery, 5);
        QCOMPARE(cabled.profile, 3);
        QVERIFY(cabled.cablePlugged);
        QCOMPARE(int(cabled.cableKind), 3);
        // Without a Receiver key the mouse's receiver name stays empty, which marks it as
        // cable-only.
        QVERIFY(cabled.receiver.isEmpty());
        QVERIFY(cabled.pairing);
        QVERIFY(cabled.upgrade.bootMode);
        QCOMPARE(cabled.upgrade.failsAt, 40);
        // The upgrade counter starts at 0 whatever the upgrade keys say.
        QCOMPARE(cabled.upgrade.upgrades, 0);
        QVERIFY(!r.upgrade.bootMode);
        QCOMPARE(r.upgrade.failsAt, -1); // upgrades complete unless the set says otherwise
        const VirtualMouse &m = set.mice.at(1);
        QCOMPARE(m.receiver, QStringLiteral("R"));
        QCOMPARE(int(m.cid), 12);
        QCOMPARE(m.battery, 80);
        QVERIFY(m.awake);
        QVERIFY(!m.cablePlugged);
        QVERIFY(!m.pairing);
    }

    // Each row pairs a file text with the exact message the reader must give for its first
    // problem, in the form "[section] problem".
    void refusesAWrongFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        // An empty file has no section at all, so the problem is the whole file and no section is
        // named.
        QTest::newRow("empty") << QByteArray() << "no device in the file";
        QTest::newRow("no type") << QByteArray("[A]\nKind=1\n") << "[A] Type is missing";
        QTest::newRow("odd type") << QByteArray("[A]\nType=Keyboard\n")
                                  << "[A] Type must be Receiver, Mouse or Screen";
        // VID and PID are given, so Kind=3 is the only fault; 3 is not among the accepted receiver
        // kinds.
        QTest::newRow("receiver kind") << QByteArray("[A]\nType=Receiver\nKind=3\nVID=a\nPID=b\n")
                                       << "[A] Kind must be 0, 4, 1 or 5";
        // PID is present and VID is absent, so the message names the missing key itself.
        QTest::newRow("no vendor")
            << QByteArray("[A]\nType=Receiver\nPID=b\n") << "[A] VID is missing";
        // An unknown key is refused, not ignored, so a misspelt key cannot silently leave its
        // value at the default.
        QTest::newRow("misspelt key")
            << QByteArray("[M]\nType=Mouse\nBatery=50\n") << "[M] Batery is not a known key";
        QTest::newRow("battery") << QByteArray("[M]\nType=Mouse\nBattery=120\n")
                                 << "[M] Battery must be a number from 0 to 100";
        QTest::newRow("online") << QByteArray("[M]\nType=Mouse\nOnline=maybe\n")
                                << "[M] Online must be true or false";
        QTest::newRow("pairing") << QByteArray("[M]\nType=Mouse\nPairing=held\n")
                                 << "[M] Pairing must be true or false";
        // Receiver must name a Receiver section of the same file; a name with no such section is
        // an error.
        QTest::newRow("unknown receiver") << QByteArray("[M]\nType=Mouse\nReceiver=Nope\n")
                                          << "[M] Receiver names no receiver of the file";
        // 4 is one of the four receiver kinds, and a cable may not use any of them.
        QTest::newRow("cable kind of a receiver")
            << QByteArray("[M]\nType=Mouse\nCableKind=4\n")
            << "[M] CableKind must not be a receiver kind (0, 1, 4, 5)";
        // Cable=true with no identifiers: CableVID is the key reported, before CablePID.
        QTest::newRow("cable without identifiers")
            << QByteArray("[M]\nType=Mouse\nCable=true\n") << "[M] CableVID is missing";
        // Two numbers given where three are needed are refused, even though each number is valid.
        QTest::newRow("receiver identifier")
            << QByteArray("[A]\nType=Receiver\nVID=a\nPID=b\nReceiverId=1, 2\n")
            << "[A] ReceiverId must hold 3 numbers";
        QTest::newRow("boot mode") << QByteArray("[M]\nType=Mouse\nBootMode=waiting\n")
                                   << "[M] BootMode must be true or false";
        // 101 is one past the top of the 0 to 100 range, and the key is checked on a receiver too.
        QTest::newRow("upgrade failure percent")
            << QByteArray("[A]\nType=Receiver\nVID=a\nPID=b\nUpgradeFailsAt=101\n")
            << "[A] UpgradeFailsAt must be a number from 0 to 100";
        // The message shows the section name decoded, with a space, and a space is outside the
        // allowed letters, digits, - and _.
        QTest::newRow("device name")
            << QByteArray("[My%20Mouse]\nType=Mouse\n")
            << "[My Mouse] is no valid device name (letters, digits, - and _)";
    }

    // Each wrong file must be refused by the reader with exactly the row's message, and loading it
    // onto the bus must fail too.
    void refusesAWrongFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        SimulatedBench bench(oneMouseSet());
        DeviceSet set;
        QString error;
        QVERIFY(!DeviceSetFile::read(bench.writeFile("set.ini", text), &set, &error));
        QCOMPARE(error, problem);
        // The same text is tried through loadDeviceSet; afterwards receiver R must still answer
        // with Mid 10, from the bench's set.
        QVERIFY(!SimulationControl::loadDeviceSet(bench.writeFile("set.ini", text)));
        // The bus keeps the devices it had.
        QCOMPARE(UsbFinderC_GetDeviceInfo(SimulationControl::receiverPath("R").constData()).Mid,
                 10);
    }

    // With the environment variable set to a valid file, fromEnvironment reads that file and
    // writes nothing to standard error.
    void environmentNamesTheSet()
    {
        SimulatedBench bench(oneMouseSet());
        // A single cable-only mouse, so the result differs clearly from the built-in set's Mouse1.
        const QString file = bench.writeFile("mine.ini", "[Solo]\nType=Mouse\nCid=12\nMid=12\n"
                                                         "Cable=true\nCableVID=v\nCablePID=p\n");
        qputenv(DeviceSetFile::EnvironmentVariable, file.toLocal8Bit());
        DeviceSet set;
        QCOMPARE(standardError([&] { set = DeviceSetFile::fromEnvironment(); }), QByteArray());
        QCOMPARE(set.mice.size(), 1);
        QCOMPARE(set.mice.first().name, QStringLiteral("Solo"));
        // The variable is reset so that later tests do not read this file.
        qputenv(DeviceSetFile::EnvironmentVariable, QByteArray());
    }

    // One line names the file; a file far larger than any set, though it starts with a good one,
    // is not read, and a named pipe or a folder is named for what it is, at once.
    void aWrongFileGetsAMessageAndTheBuiltInSet_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("size"); // 0: as long as the text
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("thing"); // what stands there instead of a file, if anything
        // An empty text means that nothing is written, so the path names a file that does not
        // exist.
        QTest::newRow("missing") << QByteArray() << qint64(0) << "no such file" << QString();
        // 300 is above the 0 to 255 range of Mid.
        QTest::newRow("bad value") << QByteArray("[M]\nType=Mouse\nMid=300\n") << qint64(0)
                                   << "[M] Mid must be a number from 0 to 255" << QString();
        // The file starts with a valid oneMouseSet() but is padded to LargestOwnFile + 1 bytes, so
        // only its size can make the reader refuse it.
        QTest::newRow("far too large")
            << oneMouseSet() << WholeFile::LargestOwnFile + 1
            << QStringLiteral("larger than %1 bytes").arg(WholeFile::LargestOwnFile) << QString();
        // Empty text again, but the path is then made a named pipe; the folder row below makes it
        // a directory instead.
        QTest::newRow("named pipe") << QByteArray() << qint64(0) << "a named pipe, not a file"
                                    << "named pipe";
        QTest::newRow("folder") << QByteArray() << qint64(0) << "a folder, not a file"
                                << "folder";
    }

    // For each wrong file, fromEnvironment must print one message that starts with "path: problem"
    // and names the environment variable and the built-in set, and it must return the built-in
    // set.
    void aWrongFileGetsAMessageAndTheBuiltInSet()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, size);
        QFETCH(QString, problem);
        QFETCH(QString, thing);
        SimulatedBench bench(oneMouseSet());
        // Rows with no text use a path in the bench folder that nothing has created, so the later
        // steps can make it a pipe or a folder.
        const QString file = text.isEmpty() ? bench.folder() + QStringLiteral("/absent.ini")
                                            : bench.writeFile("wrong.ini", text);
        // Each of these three lines acts only for its own kind of row; the short-circuit skips the
        // step otherwise, for example when size is 0.
        QVERIFY(size == 0 || makeOversizedFile(file, size, text));
        QVERIFY(thing != QLatin1String("named pipe") || makeNamedPipe(file));
        QVERIFY(thing != QLatin1String("folder") || QDir().mkpath(file));
        // released() later tells whether the reader blocked waiting for a writer on the pipe; the
        // last check requires that it did not.
        const PipeWatch watch({file});
        qputenv(DeviceSetFile::EnvironmentVariable, file.toLocal8Bit());
        DeviceSet set;
        const QString message =
            QString::fromLocal8Bit(standardError([&] { set = DeviceSetFile::fromEnvironment(); }));
        qputenv(DeviceSetFile::EnvironmentVariable, QByteArray());
        // The message must begin with the file's path, a colon, a space and the row's problem
        // text.
        QVERIFY2(message.startsWith(file + QStringLiteral(": ") + problem), qPrintable(message));
        // The path may appear on one line only, so the problem is told once and not repeated in
        // the fallback note.
        QCOMPARE(linesNaming(message.toLocal8Bit(), file).size(), 1);
        QVERIFY2(message.contains(QStringLiteral("ZR35_DEVICES")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("built-in set")), qPrintable(message));
        // Mouse1 is the name of the built-in set's mouse, which proves that the fallback set was
        // returned.
        QCOMPARE(set.mice.size(), DeviceSetFile::builtIn().mice.size());
        QCOMPARE(set.mice.first().name, QStringLiteral("Mouse1"));
        QVERIFY2(!watch.released(), "the set's reader waited for the pipe's writer");
    }

    // A value QSettings would decode as a serialized object reads as missing, so the device gets
    // its default; the rest of the file is read as written.
    void damagedValueReadsAsItsDefault()
    {
        SimulatedBench bench(oneMouseSet());
        // The Battery value is given in QSettings' @Variant form; Profile comes after it to show
        // that reading goes on past the damaged key.
        const QString file =
            bench.writeFile("damaged.ini", "[Solo]\nType=Mouse\nCid=12\nMid=10\n"
                                           "Battery=@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)\n"
                                           "Profile=2\n");
        DeviceSet set;
        QString error;
        bool read = false;
        // standardError captures what the reader prints while it runs, so the warning can be
        // checked.
        const QByteArray message =
            standardError([&] { read = DeviceSetFile::read(file, &set, &error); });
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(set.mice.size(), 1);
        // Battery takes the default of 100, while Mid and Profile keep the values written.
        QCOMPARE(set.mice.first().battery, 100);
        QCOMPARE(set.mice.first().mid, 10);
        QCOMPARE(set.mice.first().profile, 2);
        // The warning names the file and then the key as group/key, here "Solo/Battery".
        QVERIFY2(message.startsWith(file.toLocal8Bit() + ": Solo/Battery "), message.constData());
    }

    // The device library reads the shipped model configuration itself, through the same reader.
    void damagedModelConfigurationReadsAsItsDefaults()
    {
        SimulatedBench bench(oneMouseSet());
        const QByteArray damaged = "@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)";
        // useConfigIni replaces the model configuration with this text; the warnings printed while
        // it is read are captured.
        const QByteArray message = standardError([&] {
            // The damaged form is put in Option/VID and Drive1/KeyParam1 only, so the other keys
            // act as a control that must still read.
            bench.useConfigIni("[Option]\nDeviceTotal=1\nCID=MTI=\nVID=" + damaged +
                               "\nUSB_PID=MHgxMjAx\n[Drive1]\nMID=10\nDPIMaxGrade=5\n"
                               "KeyParam1=" +
                               damaged + "\nKeyParam2=0x01,0x02\n");
        });
        // Each damaged key is reported as group/key.
        QVERIFY2(message.contains("Option/VID"), message.constData());
        QVERIFY2(message.contains("Drive1/KeyParam1"), message.constData());
        const ModelConfig::Identifiers ids = ModelConfig::identifiers();
        QCOMPARE(ids.cid, 12);
        // The damaged VID reads as missing, so the list is empty and no error is raised.
        QVERIFY(ids.vids.isEmpty());
        QCOMPARE(ids.usbPids, QStringList{QStringLiteral("0x1201")});
        const ModelConfig::Model model = ModelConfig::model(10);
        QCOMPARE(model.dpiMaxGrade, 5);
        // KeyParam1 is index 0 and comes out empty; KeyParam2 is split at the commas into two
        // entries.
        QVERIFY(model.keyParams.at(0).isEmpty());
        QCOMPARE(model.keyParams.at(1), (QStringList{"0x01", "0x02"}));
    }

    // The built-in set has one receiver of kind 1 and one awake mouse on it with battery 80.
    void builtInSetIsOneWirelessMouseOnItsReceiver()
    {
        const DeviceSet set = DeviceSetFile::builtIn();
        QCOMPARE(set.receivers.size(), 1);
        QCOMPARE(set.mice.size(), 1);
        QCOMPARE(int(set.receivers.first().kind), 1);
        QCOMPARE(set.mice.first().receiver, set.receivers.first().name);
        QVERIFY(set.mice.first().awake);
        QCOMPARE(set.mice.first().battery, 80);
    }

    // The built-in devices must be found and recognised with the shipped Config.ini.
    void builtInSetIsAmongTheShippedIdentifiers()
    {
        const ModelConfig::Identifiers ids = ModelConfig::identifiers();
        const QVector<int> models = ModelConfig::modelIds();
        QVERIFY(!models.isEmpty());
        const DeviceSet set = DeviceSetFile::builtIn();
        for (const VirtualReceiver &r : set.receivers) {
            QVERIFY(ids.vids.contains(QString::fromLatin1(r.vid)));
            // Maps a receiver kind to its wirelessPids index: 0 gives 0, 4 gives 1, 1 gives 2, and
            // any other kind gives 3; the built-in kind 1, for example, is looked up in
            // wirelessPids[2].
            const int receiverClass = r.kind == 0 ? 0 : r.kind == 4 ? 1 : r.kind == 1 ? 2 : 3;
            QVERIFY2(ids.wirelessPids[receiverClass].contains(QString::fromLatin1(r.pid)),
                     r.pid.constData());
        }
        for (const VirtualMouse &m : set.mice) {
            // Each mouse must carry the shipped CID and a shipped model id, and its cable VID and
            // PID must be among the shipped USB identifiers.
            QCOMPARE(int(m.cid), ids.cid);
            QVERIFY(models.contains(m.mid));
            QVERIFY(ids.vids.contains(QString::fromLatin1(m.cableVid)));
            QVERIFY(ids.usbPids.contains(QString::fromLatin1(m.cablePid)));
        }
    }

    // The example sets shipped beside the library are read, loaded and found with the shipped
    // Config.ini, so that a user who names one gets the devices it describes.
    void exampleSetsAreUsable_data()
    {
        QTest::addColumn<QString>("file");
        // The folder path is built at compile time, by joining the ZR35_TEST_SOURCE_DIR string
        // with the path that follows it.
        const QDir examples(
            QStringLiteral(ZR35_TEST_SOURCE_DIR "/../../../platform/devicelib/examples"));
        const QStringList files = examples.entryList({QStringLiteral("*.ini")}, QDir::Files);
        // With no example file, the test fails instead of running with zero rows.
        QVERIFY(!files.isEmpty());
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << examples.filePath(name);
    }
    void exampleSetsAreUsable()
    {
        QFETCH(QString, file);
        SimulatedBench bench(oneMouseSet());
        DeviceSet set;
        QString error;
        QVERIFY2(DeviceSetFile::read(file, &set, &error), qPrintable(error));
        // loadDeviceSet replaces the bench's one-mouse set on the simulated bus with the example's
        // devices.
        QVERIFY2(SimulationControl::loadDeviceSet(file, &error), qPrintable(error));
        const ModelConfig::Identifiers ids = ModelConfig::identifiers();
        const QVector<int> models = ModelConfig::modelIds();
        // Searches with every shipped VID against every PID of every receiver class, summing the
        // devices found; the total must equal the number of receivers in the file.
        int found = 0;
        for (const QString &vid : ids.vids) {
            for (const QStringList &pids : ids.wirelessPids) {
                for (const QString &pid : pids) {
                    int count = 0;
                    UsbFinderC_FindHidDevicesByDefaultDeviceId(vid.toLatin1().constData(),
                                                               pid.toLatin1().constData(), &count);
                    found += count;
                }
            }
        }
        QCOMPARE(found, set.receivers.size());
        for (const VirtualMouse &m : set.mice) {
            QCOMPARE(int(m.cid), ids.cid);
            QVERIFY(models.contains(m.mid));
        }
    }

    // Every model of the shipped file gives a factory record without a value the firmware could
    // not read; the first model's play/pause button gets its key record.
    void shippedModelsHaveReadableFactorySettings()
    {
        // For every shipped model, restore fills a record and collects notes on values it could
        // not use; any note fails the test and is printed.
        for (int mid : ModelConfig::modelIds()) {
            QStringList notes;
            QByteArray record;
            FactorySettings::restore(record, ModelConfig::model(mid), &notes);
            QVERIFY2(notes.isEmpty(), qPrintable(notes.join(QLatin1Char('\n'))));
        }
        // Model 10's factory record is checked at computed offsets: 0x4A + 3 * 5 = 0x59, 0x7C + 52
        // * 5 = 0x180 and 0x4A + 3 * 10 = 0x68.
        const QByteArray first = FactorySettings::record(ModelConfig::model(10));
        QCOMPARE(first.mid(0x4A + 3 * 5, 3), QByteArray::fromHex("050000"));
        QCOMPARE(first.mid(0x7C + 52 * 5, 20),
                 QByteArray::fromHex("020000000002cd000a0000000102cd000a000000"));
        QCOMPARE(first.mid(0x4A + 3 * 10, 3), QByteArray::fromHex("040a03"));
        QCOMPARE(int(first.at(0x01)), 8);
    }
};

// ZR35_TEST_MAIN provides main for this class; the .moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
ZR35_TEST_MAIN(TestDeviceSet)
#include "tst_deviceset.moc"
