/*
 * Tests the settings export format: SettingsFile::Write lays out a record as three QDataStream
 * length-prefixed blocks (a 12-byte tag, a 12-byte sensor name and the raw FlashDataMap bytes),
 * and SettingsFile::Read checks a file against a model's sensor name, stage limit and button count
 * before copying its record out. The helpers in the anonymous namespace build such files by hand,
 * so each row can break one rule at a time. The data rows compare Read's result as an integer: 0
 * for an accepted file, 1 for a malformed file or one whose values cannot be set, 2 for a
 * well-formed file made for another model. Every refusal must leave the caller's record untouched.
 */
#include "core/settingsfile.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace {

// Model name the reader is asked to match; every file built here carries it unless a row names
// another.
const QString Sensor = QStringLiteral("PAW3395");
// Stage limit passed to Read: goodFile(MaxGrade) gives 0 and goodFile(MaxGrade + 1) gives 2, while
// a record of nine stages gives 1 whatever the model.
constexpr int MaxGrade = 6;
// Button count passed to Read: slots 0 to 11 are judged as the model's buttons, and later slots
// are judged only by their counts.
constexpr int KeyNumber = 12;

// A record the pages can show, its free bytes differing from their neighbours; the event counts
// of slot 15 as given (the largest a record holds by default).
FlashDataMap sampleRecord(int stages = 4, int keyCount = 6, int eventCount = 70)
{
    FlashDataMap record = plausibleRecord(7, stages);
    // Slot 15 lies beyond KeyNumber's twelve buttons, so only its counts are judged. The rows
    // accept 6 key events and 70 macro events there and refuse 7 and 71.
    record.KeyRecords[15].Count = std::uint8_t(keyCount);
    record.Macros[15].EventCount = std::uint8_t(eventCount);
    return record;
}

// The sample record with one change.
FlashDataMap changed(const std::function<void(FlashDataMap &)> &change)
{
    FlashDataMap record = sampleRecord();
    change(record);
    return record;
}

// A file built block by block the way the stream frames it: 32-bit big-endian length, bytes.
QByteArray block(const QByteArray &bytes)
{
    QByteArray framed;
    QDataStream out(&framed, QIODevice::WriteOnly);
    // For a 12-byte text this gives 16 bytes, 00 00 00 0C and then the text. The writer uses the
    // same framing before the 10428-byte record (length 0x28BC).
    out.writeBytes(bytes.constData(), uint(bytes.size()));
    return framed;
}

// A 32-bit big-endian length with no bytes behind it, used to claim a block the file does not
// hold.
QByteArray lengthOnly(quint32 length)
{
    QByteArray framed;
    QDataStream out(&framed, QIODevice::WriteOnly);
    out << length;
    return framed;
}

QByteArray text12(const QByteArray &text)
{
    // Pads with zeros to 12 bytes; callers pass at most 12, so "Tavik" gains seven zeros.
    return text + QByteArray(12 - text.size(), '\0');
}

QByteArray goodFile(int stages = 4)
{
    // A file Read accepts for Sensor: 16 + 16 + 4 + 10428 = 10464 bytes, with the given stage
    // count in its record.
    return block(text12("Tavik")) + block(text12(Sensor.toUtf8())) +
           block(recordBytes(sampleRecord(stages)));
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;

    // Each call overwrites the same settings.bin in the temporary folder, which lives as long as
    // the test object, so each row reads only its own bytes.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("settings.bin"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

private slots:
    void writtenFileHasTheFixedLayout()
    {
        const QString path = dir.filePath(QStringLiteral("export.bin"));
        const FlashDataMap record = sampleRecord();
        QVERIFY(SettingsFile::Write(path, record, QStringLiteral("OPT51")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 10464 is two 16-byte text blocks, a 4-byte length and the 10428-byte record.
        QCOMPARE(bytes.size(), 10464);
        QCOMPARE(bytes.left(16), QByteArray("\0\0\0\x0CTavik\0\0\0\0\0\0\0", 16));
        QCOMPARE(bytes.mid(16, 16), QByteArray("\0\0\0\x0COPT51\0\0\0\0\0\0\0", 16));
        QCOMPARE(bytes.mid(32, 4), QByteArray("\0\0\x28\xBC", 4));
        COMPARE_RECORDS(bytes.mid(36), recordBytes(record));
    }

    void writtenFileReadsBack_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::newRow("short name") << Sensor;
        // Longer than the block: stored cut, without its zero byte, and still matches its model.
        QTest::newRow("name of 15 bytes") << QStringLiteral("SENSOR-NAME-015");
    }
    void writtenFileReadsBack()
    {
        QFETCH(QString, sensor);
        const QString path = dir.filePath(QStringLiteral("roundtrip.bin"));
        // MaxGrade stages, the most this model takes, so the round trip also covers the limit.
        const FlashDataMap record = sampleRecord(MaxGrade);
        QVERIFY(SettingsFile::Write(path, record, sensor));
        FlashDataMap read{};
        QCOMPARE(SettingsFile::Read(path, sensor, MaxGrade, KeyNumber, &read),
                 SettingsFile::Accepted);
        COMPARE_RECORDS(read, record);
    }

    void failedWriteKeepsTheEarlierFile()
    {
        // The folder does not exist, so the file cannot be opened; Write reports false and no file
        // appears.
        const QString path = dir.filePath(QStringLiteral("missing-folder/export.bin"));
        QVERIFY(!SettingsFile::Write(path, sampleRecord(), Sensor));
        QVERIFY(!QFile::exists(path));
    }

    // The disk fills while the 10464 bytes are written: the earlier export stays as it was.
    void fullDiskKeepsTheEarlierFile()
    {
        const QString path = dir.filePath(QStringLiteral("full.bin"));
        const FlashDataMap earlier = sampleRecord();
        QVERIFY(SettingsFile::Write(path, earlier, Sensor));
        FlashDataMap other = earlier;
        // One byte differs, so a write that got through in part would show in the file.
        other.DebounceTime = std::uint8_t(earlier.DebounceTime + 1);
        // The helper runs the write with 4096 passed to it, fewer bytes than the 10464 needed. It
        // returns an empty string when the earlier file survives, and otherwise a description for
        // QVERIFY2.
        const QString failure = FailedSaveKeepsTheFile(
            path, 4096, [&] { return SettingsFile::Write(path, other, Sensor); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void readerJudgesTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        const QByteArray tag = block(text12("Tavik"));
        const QByteArray sensor = block(text12(Sensor.toUtf8()));
        const QByteArray record = block(recordBytes(sampleRecord()));

        QTest::newRow("as written") << goodFile() << 0;
        // Only the bytes before the first zero are compared, so anything after it in the 12-byte
        // block is accepted.
        QTest::newRow("undefined bytes after the tag's zero")
            << block(QByteArray("Tavik\0xyz\x01\x02\x03", 12)) + sensor + record << 0;
        QTest::newRow("undefined bytes after the sensor's zero")
            << tag + block(QByteArray("PAW3395\0\x7F\x7F\x7F\x7F", 12)) + record << 0;
        QTest::newRow("stages equal to the model's") << goodFile(MaxGrade) << 0;

        QTest::newRow("empty file") << QByteArray() << 1;
        QTest::newRow("tag in other case") << block(text12("tavik")) + sensor + record << 1;
        QTest::newRow("tag with more letters") << block(text12("Taviks")) + sensor + record << 1;
        // The tag block must be exactly 12 bytes; 13 is refused even though the extra byte is
        // zero.
        QTest::newRow("tag block of 13 bytes")
            << block("Tavik" + QByteArray(8, '\0')) + sensor + record << 1;
        // 10427 bytes, one short of FlashDataMap::Size; the record block must match the size
        // exactly.
        QTest::newRow("record block one byte short")
            << tag + sensor + block(recordBytes(sampleRecord()).left(10427)) << 1;
        QTest::newRow("record block one byte long")
            << tag + sensor + block(recordBytes(sampleRecord()) + 'x') << 1;
        // The first 5000 bytes keep both text blocks (32 bytes) and the length 10428, but only
        // 4964 record bytes follow it.
        QTest::newRow("record cut off by the end of the file") << goodFile().left(5000) << 1;
        // These lengths have no bytes, or far too few, behind them; each file must be refused.
        QTest::newRow("record block empty") << tag + sensor + lengthOnly(0xFFFFFFFFu) << 1;
        QTest::newRow("absurd record length") << tag + sensor + lengthOnly(0xFFFFFFF0u) << 1;
        QTest::newRow("absurd tag length") << lengthOnly(0x7FFFFFFFu) + goodFile() << 1;
        // Counts past their records: a reader of the events would run beyond them.
        QTest::newRow("key record of 7 events")
            << tag + sensor + block(recordBytes(sampleRecord(4, 7, 70))) << 1;
        QTest::newRow("macro of 71 events")
            << tag + sensor + block(recordBytes(sampleRecord(4, 6, 71))) << 1;
        // Counts are judged before the sensor name, so this file for another model gets 1, not 2.
        QTest::newRow("macro of 255 events, other sensor")
            << tag + block(text12("PAW3950")) + block(recordBytes(sampleRecord(4, 6, 255))) << 1;

        // Blocks shorter than the program writes them.
        QTest::newRow("tag block of 5 bytes") << block("Tavik") + sensor + record << 1;
        QTest::newRow("sensor block of 7 bytes") << tag + block("PAW3395") + record << 1;
        // Values no page can set: sent whole, the mouse would hold what the pages cannot show.
        const auto damaged = [&](const char *name, const std::function<void(FlashDataMap &)> &f) {
            QTest::newRow(name) << tag + sensor + block(recordBytes(changed(f))) << 1;
        };
        damaged("no stage at all",
                [](FlashDataMap &r) { r.DpiStageCount = r.CurrentDpiStage = 0; });
        damaged("nine stages", [](FlashDataMap &r) { r.DpiStageCount = 9; });
        damaged("current stage 200", [](FlashDataMap &r) { r.CurrentDpiStage = 200; });
        // The current stage is an index from zero, so with 4 stages the highest one allowed is 3.
        damaged("current stage beyond the count", [](FlashDataMap &r) { r.CurrentDpiStage = 4; });
        damaged("report rate code 0xEE", [](FlashDataMap &r) { r.ReportRate = 0xEE; });
        damaged("debounce 16 ms", [](FlashDataMap &r) { r.DebounceTime = 16; });
        damaged("lift-off code 0", [](FlashDataMap &r) { r.Lod = 0; });
        damaged("sleep time the list lacks", [](FlashDataMap &r) { r.SleepTime = 2; });
        damaged("switch set to 2", [](FlashDataMap &r) { r.RippleControl = 2; });
        damaged("DPI light speed 6", [](FlashDataMap &r) { r.DpiLightSpeed = 6; });
        damaged("no left click", [](FlashDataMap &r) { r.ButtonFunctions[0].Code = 2; });
        damaged("unknown function category", [](FlashDataMap &r) {
            r.ButtonFunctions[4] = {12, 0, 0};
        });
        damaged("macro name of 31 bytes", [](FlashDataMap &r) { r.Macros[3].NameLength = 31; });
        damaged("event of an unknown kind", [](FlashDataMap &r) {
            r.Macros[2].EventCount = 1;
            r.Macros[2].Events[0].Kind = 3;
        });
        // Counts stay at 2 and the stage count at four, so the refusal comes only from the 0xFF
        // values in the other fields.
        damaged("all 0xFF but the counts", [](FlashDataMap &r) {
            std::memset(r.bytes(), 0xFF, FlashDataMap::Size);
            for (std::size_t slot = 0; slot < FlashDataMap::ButtonSlots; ++slot) {
                r.KeyRecords[slot].Count = 2;
                r.Macros[slot].EventCount = 2;
            }
            r.DpiStageCount = 4;
        });

        QTest::newRow("other sensor") << tag + block(text12("PAW3950")) + record << 2;
        // The name is matched whole: "PAW339" is not taken as a prefix of the model's name.
        QTest::newRow("sensor name cut short") << tag + block(text12("PAW339")) + record << 2;
        // Seven stages fit the record format (nine get 1) but exceed this model's limit of 6, so
        // the file counts as another model's.
        QTest::newRow("more stages than the model") << goodFile(MaxGrade + 1) << 2;
    }
    void readerJudgesTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        FlashDataMap read;
        // The 0xEE fill shows whether Read wrote anything into the record it refused.
        std::memset(read.bytes(), 0xEE, FlashDataMap::Size);
        QCOMPARE(int(SettingsFile::Read(write(file), Sensor, MaxGrade, KeyNumber, &read)), result);
        if (result == 0) // an accepted file ends with its record block
            COMPARE_RECORDS(recordBytes(read), file.right(int(FlashDataMap::Size)));
        else
            COMPARE_RECORDS(recordBytes(read), QByteArray(int(FlashDataMap::Size), char(0xEE)));
    }

    // Only what the model's pages show is held to their values: the slots beyond its buttons, the
    // lighting page's fields and motion sync go back to the mouse as it holds them, so that a
    // mouse's own export imports back. Counts past their records are refused wherever they stand.
    void onlyShownFieldsAreJudged_data()
    {
        QTest::addColumn<int>("keyNumber");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("result");
        const auto row = [](const char *name, int keyNumber, int result,
                            const std::function<void(FlashDataMap &)> &f) {
            QTest::newRow(name) << keyNumber << recordBytes(changed(f)) << result;
        };
        // Index 12 is the thirteenth slot: with keyNumber 12 it lies beyond the buttons, and with
        // 13 it is judged.
        const auto unknownFunction = [](FlashDataMap &r) { r.ButtonFunctions[12] = {0xEE, 1, 2}; };
        row("unknown function beyond the buttons", 12, 0, unknownFunction);
        row("the same on the model's thirteenth button", 13, 1, unknownFunction);
        row("events of unknown kinds beyond the buttons", 12, 0, [](FlashDataMap &r) {
            r.KeyRecords[14].Count = 2;
            r.KeyRecords[14].Events[1].Kind = 0x7F;
            r.Macros[15].EventCount = 3;
            r.Macros[15].Events[2].Action = 7;
        });
        // Slot 11 is the last of twelve buttons, so its events are held to known kinds.
        row("the same on the model's last button", 12, 1,
            [](FlashDataMap &r) { r.Macros[11].Events[0].Kind = 0x7F; });
        row("key record of 7 events beyond the buttons", 12, 1,
            [](FlashDataMap &r) { r.KeyRecords[13].Count = 7; });
        row("macro name of 31 bytes beyond the buttons", 12, 1,
            [](FlashDataMap &r) { r.Macros[14].NameLength = 31; });
        row("light effect 6", 12, 0, [](FlashDataMap &r) { r.LightMode = 6; });
        row("the whole light bar and lights off while moving", 12, 0, [](FlashDataMap &r) {
            r.LightMode = 0xEE;
            r.LightSpeed = 200;
            r.LightBrightness = 99;
            r.LightOn = 7;
            r.LightOffWhileMoving = 5;
        });
        row("motion sync 9", 12, 0, [](FlashDataMap &r) { r.MotionSync = 9; });
        // The sensor page shows the DPI light.
        row("DPI light mode 9", 12, 1, [](FlashDataMap &r) { r.DpiLightMode = 9; });
        const auto leftClickBeyond = [](FlashDataMap &r) {
            r.ButtonFunctions[0] = {FunctionCategory::MouseButton, MouseButtonCode::Right, 0};
            r.ButtonFunctions[13] = {FunctionCategory::MouseButton, MouseButtonCode::Left, 0};
        };
        // With 12 buttons a left click in slot 13 does not count, but with keyNumber 0 a left
        // click in any slot does.
        row("left click only beyond the buttons", 12, 1, leftClickBeyond);
        row("left click anywhere for a model naming no buttons", 0, 0, leftClickBeyond);
    }
    void onlyShownFieldsAreJudged()
    {
        QFETCH(int, keyNumber);
        QFETCH(QByteArray, record);
        QFETCH(int, result);
        const QString path =
            write(block(text12("Tavik")) + block(text12(Sensor.toUtf8())) + block(record));
        FlashDataMap read;
        std::memset(read.bytes(), 0xEE, FlashDataMap::Size);
        // A refusal leaves the 0xEE fill, and acceptance copies the record block whole, unjudged
        // fields included.
        QCOMPARE(int(SettingsFile::Read(path, Sensor, MaxGrade, keyNumber, &read)), result);
        COMPARE_RECORDS(recordBytes(read),
                        result == 0 ? record : QByteArray(int(FlashDataMap::Size), char(0xEE)));
    }

    void missingFileIsUnreadable()
    {
        FlashDataMap read{};
        // A path with no file behind it gives Unreadable.
        QCOMPARE(SettingsFile::Read(dir.filePath(QStringLiteral("nothing.bin")), Sensor, MaxGrade,
                                    KeyNumber, &read),
                 SettingsFile::Unreadable);
    }
};

ZR35_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
