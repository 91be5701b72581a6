/*
 * Tests how the simulated devices keep what the program writes to them: records, profile, receiver
 * LED bytes and long-range mode. Each device has one state file (mouse-M.ini, receiver-R.ini) in
 * SimulationControl::stateFolder(), and the values return after restartBus. useTheMouse makes one
 * set of changes, held collects everything the program can read back into one byte string, and the
 * send functions each make one further write. The tests check that state of another model or a
 * damaged image is not used, that damaged values read as defaults, that writes the disk cannot
 * hold are refused, that rewriting the held state stores nothing, that a read-only folder is told
 * once, and where the default folder is.
 */
#include "platform/devicelib/configurationimage.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "tests/platform/devicelib/simfixture.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QVector>

#include <memory>
#include <optional>

namespace {

// Path of receiver R, which the server and finder calls take to reach the devices.
QByteArray r()
{
    return SimulationControl::receiverPath(QStringLiteral("R"));
}

// Views the bytes as a FlashDataMap for ProtocolDataUpdate; a must stay alive, and hold a whole
// record, while the pointer is used.
const FlashDataMap *record(const QByteArray &a)
{
    return reinterpret_cast<const FlashDataMap *>(a.constData());
}

// Gives an empty result when the file cannot be opened, for example after it was removed.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a user does in one run: a changed record, a receiver LED mode, long range, a profile.
QByteArray useTheMouse()
{
    // A server on R is started first, so the protocol calls that follow reach mouse M.
    UsbServerC_Start(r().constData(), r().constData(), &EventRecorder::callback);
    QByteArray changed = SimulationControl::storedRecord(QStringLiteral("M"));
    // Changes byte 0, and replaces 7 bytes at 0x3BC + 592 * 5 = 3916 with a 0x05 byte followed by
    // the 6 characters of "Reload".
    changed[0x00] = 2;
    changed.replace(0x3BC + 592 * 5, 7, QByteArray::fromHex("05") + "Reload");
    ProtocolDataUpdate(record(changed));
    // Only the first byte is 3; the other bytes are zero.
    unsigned char rgb[DongleRgbSize] = {3};
    UsbFinderC_Set4KDongleRGB(r().constData(), rgb);
    UsbFinderC_SetLongRangeMode(r().constData(), 1);
    UsbServer_SetCurrentConfig(2);
    // Returns the record as sent, so callers can compare it with what the mouse stores.
    return changed;
}

// What the devices hold, as the program can ask it.
QByteArray held()
{
    // The buffers are preset, to zeros and 's', so that a read which fails leaves known values
    // instead of garbage.
    unsigned char rgb[DongleRgbSize] = {};
    unsigned char mode = 's';
    UsbFinderC_Get4KDongleRGBValue(r().constData(), rgb);
    UsbFinderC_GetLongRangeMode(r().constData(), &mode);
    // Joins record, profile number, LED bytes and mode, so that one comparison covers every kind
    // of stored state.
    return SimulationControl::storedRecord(QStringLiteral("M")) +
           QByteArray::number(SimulationControl::profile(QStringLiteral("M"))) +
           QByteArray(reinterpret_cast<const char *>(rgb), DongleRgbSize) + char(mode);
}

// One write the program sends, of each kind the devices store.
using Send = bool (*)();

bool sendRecord()
{
    QByteArray changed = SimulationControl::storedRecord(QStringLiteral("M"));
    // Adds one to byte 0, so the record sent always differs from the one stored.
    changed[0x00] = char(changed.at(0x00) + 1);
    return ProtocolDataUpdate(record(changed));
}

bool sendProfile()
{
    // Profile 1 differs from the 2 that useTheMouse sets, so the write is a real change.
    return UsbServer_SetCurrentConfig(1);
}

bool sendFactoryReset()
{
    return UsbServer_SetClearSetting();
}

bool sendLedMode()
{
    // First LED byte 1 differs from the 3 that useTheMouse sets.
    unsigned char rgb[DongleRgbSize] = {1};
    return UsbFinderC_Set4KDongleRGB(r().constData(), rgb);
}

bool sendLongRange()
{
    // Mode 0 differs from the 1 that useTheMouse sets.
    return UsbFinderC_SetLongRangeMode(r().constData(), 0);
}

} // namespace

class TestDeviceStore : public QObject
{
    Q_OBJECT
private slots:
    void stateSurvivesARestart()
    {
        SimulatedBench bench(oneMouseSet());
        const QByteArray factory = SimulationControl::storedRecord(QStringLiteral("M"));
        const QByteArray changed = useTheMouse();
        QVERIFY(changed != factory);

        // restartBus drops what the bus holds in memory, so the values checked next must come from
        // the state files.
        SimulationControl::restartBus();
        QCOMPARE(SimulationControl::storedRecord(QStringLiteral("M")), changed);
        QCOMPARE(SimulationControl::profile(QStringLiteral("M")), 2);
        unsigned char rgb[DongleRgbSize] = {};
        QVERIFY(UsbFinderC_Get4KDongleRGBValue(r().constData(), rgb));
        QCOMPARE(rgb[0], 3);
        unsigned char mode = 's';
        QVERIFY(UsbFinderC_GetLongRangeMode(r().constData(), &mode));
        QCOMPARE(mode, 1);
        // The restart ended the server, as a new start of the program would.
        QVERIFY(!UsbServer_ReadAllFlashData());

        const QStringList files = QDir(SimulationControl::stateFolder()).entryList(QDir::Files);
        // Exactly two files, one per device, each named by the device's type and section name.
        QCOMPARE(files, (QStringList{"mouse-M.ini", "receiver-R.ini"}));
    }

    void stateOfAnotherModelIsNotUsed()
    {
        SimulatedBench bench(oneMouseSet());
        const QByteArray factory = SimulationControl::storedRecord(QStringLiteral("M"));
        useTheMouse();
        QByteArray otherModel = oneMouseSet();
        // Only Mid changes, from model 10 to 11, so the stored state of mouse M belongs to another
        // model.
        otherModel.replace("Mid=10", "Mid=11");
        QVERIFY(SimulationControl::loadDeviceSet(bench.writeFile("other.ini", otherModel)));
        const QByteArray fresh = SimulationControl::storedRecord(QStringLiteral("M"));
        // Size, byte 0 and everything from 0x3BC on match the factory record, so the changes at
        // offsets 0 and 3916 are gone.
        QCOMPARE(fresh.size(), factory.size());
        QCOMPARE(fresh.at(0x00), factory.at(0x00));
        QCOMPARE(fresh.mid(0x3BC), factory.mid(0x3BC));
    }

    void aDamagedImageIsNotUsed()
    {
        SimulatedBench bench(oneMouseSet());
        const QByteArray factory = SimulationControl::storedRecord(QStringLiteral("M"));
        useTheMouse();
        const QString path = QDir(SimulationControl::stateFolder()).filePath("mouse-M.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // Adding 6 skips "Image=" to the value; the character 10 places in is swapped between A
        // and B, so the value always changes by exactly one character.
        const int image = text.indexOf("Image=") + 6;
        text[image + 10] = text.at(image + 10) == 'A' ? 'B' : 'A';
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        SimulationControl::restartBus();
        // After that one-character change the whole image is rejected and the mouse returns to its
        // factory record.
        QCOMPARE(SimulationControl::storedRecord(QStringLiteral("M")), factory);
    }

    // A stored value QSettings would decode as a serialized object reads as missing: the device
    // keeps that value's default and takes everything else it stored.
    void damagedValueReadsAsItsDefault()
    {
        SimulatedBench bench(oneMouseSet());
        const QByteArray changed = useTheMouse();
        const QString path = QDir(SimulationControl::stateFolder()).filePath("mouse-M.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        QVERIFY(text.contains("Profile=2\n"));
        text.replace("Profile=2\n", "Profile=@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)\n");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        SimulationControl::restartBus();
        QCOMPARE(SimulationControl::storedRecord(QStringLiteral("M")), changed);
        // Only Profile falls back, to 0; the record still holds the changes.
        QCOMPARE(SimulationControl::profile(QStringLiteral("M")), 0);
    }

    // A device whose flash cannot take a write refuses it: the operation fails, the device keeps
    // what it held, and its state file stays as it was.
    void aWriteTheStoreCannotHoldIsRefused_data()
    {
        // Each row holds a Send function as void *; the test casts it back to Send before calling
        // it.
        QTest::addColumn<void *>("send");
        QTest::addColumn<QString>("file");
        QTest::newRow("record") << reinterpret_cast<void *>(&sendRecord) << "mouse-M.ini";
        QTest::newRow("profile") << reinterpret_cast<void *>(&sendProfile) << "mouse-M.ini";
        QTest::newRow("factory reset")
            << reinterpret_cast<void *>(&sendFactoryReset) << "mouse-M.ini";
        QTest::newRow("receiver LED") << reinterpret_cast<void *>(&sendLedMode) << "receiver-R.ini";
        QTest::newRow("long range") << reinterpret_cast<void *>(&sendLongRange) << "receiver-R.ini";
    }
    void aWriteTheStoreCannotHoldIsRefused()
    {
        QFETCH(void *, send);
        QFETCH(QString, file);
        SimulatedBench bench(oneMouseSet());
        useTheMouse();
        const QString path = QDir(SimulationControl::stateFolder()).filePath(file);
        const QByteArray before = held();
        // FailedSaveKeepsTheFile gives an empty string when the write fails and the file stays as
        // it was, and a description of what went wrong otherwise.
        const QString failure = FailedSaveKeepsTheFile(path, 64, reinterpret_cast<Send>(send));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(held(), before);
        // Taken again once the store can hold it.
        QVERIFY(reinterpret_cast<Send>(send)());
        // The successful write must change what held() reports, which proves that the earlier
        // refusal was due to the store.
        QVERIFY(held() != before);
    }

    // A write of the state the device holds stores nothing (the device page sends back every
    // record it reads), so a full disk does not refuse it; a state file that someone else changed
    // or removed meanwhile is written again.
    void aWriteOfTheHeldStateStoresNothing_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("the disk filled") << "full";
        QTest::newRow("the file changed") << "changed";
        QTest::newRow("the file removed") << "removed";
    }
    void aWriteOfTheHeldStateStoresNothing()
    {
        QFETCH(QString, meanwhile);
        SimulatedBench bench(oneMouseSet());
        const QByteArray changed = useTheMouse();
        const QString path = QDir(SimulationControl::stateFolder()).filePath("mouse-M.ini");
        // The content before the meanwhile step is what the file must hold in the end, in all
        // three cases.
        const QByteArray text = contentOf(path);
        QVERIFY(text.contains("Profile=2\n"));
        std::unique_ptr<FileSizeLimit> full;
        if (meanwhile == "full") {
            // The limit stays in force until full.reset(), which comes after the two writes and
            // before the file is read back.
            full = std::make_unique<FileSizeLimit>(64);
            QVERIFY(full->ok());
        } else if (meanwhile == "changed") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(text).replace("Profile=2\n", "Profile=3\n"));
        } else {
            QVERIFY(QFile::remove(path));
        }
        // Sends the record and profile 2 that the mouse already holds, so nothing new is stored.
        QVERIFY(ProtocolDataUpdate(record(changed)));
        QVERIFY(UsbServer_SetCurrentConfig(2));
        full.reset();
        // A full disk did not block these writes, and a changed or removed file was written back
        // to the saved text.
        QCOMPARE(contentOf(path), text);
    }

    // A state folder the user cannot write: one line names the file, however often the device is
    // sent a write, and the device keeps its state across a restart.
    void aReadOnlyStateFolderIsToldOnce()
    {
        SimulatedBench bench(oneMouseSet());
        const QByteArray before = useTheMouse();
        const QString folder = SimulationControl::stateFolder();
        // optional lets readOnly.reset() make the folder writable again before the message checks
        // and the restart.
        std::optional<ReadOnlyFolder> readOnly;
        readOnly.emplace(folder);
        QVERIFY2(readOnly->failure().isEmpty(), qPrintable(readOnly->failure()));
        QVector<bool> taken;
        const QByteArray message = standardError([&] {
            // All three writes are refused, and only one line is printed for them.
            taken = {sendRecord(), sendRecord(), sendProfile()};
        });
        readOnly.reset();
        QCOMPARE(taken, (QVector<bool>{false, false, false}));
        QCOMPARE(message.count('\n'), 1);
        const QString path = QDir(folder).filePath(QStringLiteral("mouse-M.ini"));
        // The line starts with the mouse state file's native path and ": ".
        QVERIFY2(message.startsWith(QDir::toNativeSeparators(path).toLocal8Bit() + ": "),
                 message.constData());
        SimulationControl::restartBus();
        QCOMPARE(SimulationControl::storedRecord(QStringLiteral("M")), before);
        QCOMPARE(SimulationControl::profile(QStringLiteral("M")), 2);
    }

    void defaultFolderIsInTheUsersStateFolder()
    {
        SimulationControl::setStateFolder(QString());
        // The default is a fixed subfolder of XDG_STATE_HOME.
        QCOMPARE(SimulationControl::stateFolder(),
                 qEnvironmentVariable("XDG_STATE_HOME") +
                     QStringLiteral("/ZR35 Mouse Software/simulation"));
    }
};

ZR35_TEST_MAIN(TestDeviceStore)
#include "tst_devicestore.moc"
