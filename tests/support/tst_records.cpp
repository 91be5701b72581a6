/*
 * Checks the helpers that compare and print flash records: recordField names the field at a byte
 * offset, recordDifference and sameRecord compare records given as structs or as byte arrays, and
 * describeRecords summarises records a mouse received. Each test builds its records from pattern()
 * or a zeroed FlashDataMap and matches parts of the helpers' text, so a change to the layout or
 * the wording shows up here.
 */
#include "tests/support/records.h"
#include "tests/support/testmain.h"

#include <cstring>

class TestRecords : public QObject
{
    Q_OBJECT

private:
    // Gives each byte a value from its index, i * 5 + 1 cut to eight bits: byte 0 holds 1, byte 2
    // holds 11, and byte 51 wraps to 0. Neighbouring bytes therefore differ.
    static FlashDataMap pattern()
    {
        FlashDataMap record;
        for (std::size_t i = 0; i < FlashDataMap::Size; ++i)
            record.bytes()[i] = std::uint8_t(i * 5 + 1);
        return record;
    }

private slots:
    // Most offsets are built from offsetof and sizeof, so the rows follow the layout. The expected
    // names say where inner fields lie: the key event row adds 4 to reach DelayBytes, and the
    // macro row adds 1 to reach Name. The last two rows check both ends: Size - 1 is the final
    // byte, and Size itself lies beyond the record.
    void namesTheFieldOfAnOffset_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("field");
        QTest::newRow("first byte") << 0 << "ReportRate";
        QTest::newRow("scalar") << int(offsetof(FlashDataMap, DebounceTime)) << "DebounceTime";
        QTest::newRow("stage member")
            << int(offsetof(FlashDataMap, DpiStages) + 2 * sizeof(DpiStage) + 5)
            << "DpiStages[2].Blue";
        QTest::newRow("button member")
            << int(offsetof(FlashDataMap, ButtonFunctions) + 15 * sizeof(ButtonFunction) + 2)
            << "ButtonFunctions[15].Param";
        QTest::newRow("reserved byte") << 0x7B << "Reserved7A[1]";
        QTest::newRow("key event delay")
            << int(offsetof(FlashDataMap, KeyRecords) + 4 * sizeof(KeyRecord) +
                   offsetof(KeyRecord, Events) + 5 * sizeof(KeyEvent) + 4 + 3)
            << "KeyRecords[4].Events[5].DelayBytes[3]";
        QTest::newRow("macro name")
            << int(offsetof(FlashDataMap, Macros) + 3 * sizeof(MacroRecord) + 1 + 29)
            << "Macros[3].Name[29]";
        QTest::newRow("last byte")
            << int(FlashDataMap::Size - 1) << "Macros[15].Events[69].DelayBytes[3]";
        QTest::newRow("past the end") << int(FlashDataMap::Size) << "beyond the record";
    }

    void namesTheFieldOfAnOffset()
    {
        QFETCH(int, offset);
        QFETCH(QString, field);
        QCOMPARE(recordField(std::size_t(offset)), field);
    }

    void sameRecordsHaveNoDifference()
    {
        const FlashDataMap record = pattern();
        QCOMPARE(recordDifference(record, record), QString());
        QCOMPARE(recordDifference(recordBytes(record), recordBytes(record)), QString());
        QVERIFY(sameRecord(record, record));
    }

    // Changes two bytes, one inside Macros[7] and the record's last byte. The message must count
    // both but name only the first, with its offset in decimal and hex, its field and its actual
    // value. The byte-array form must give the same words.
    void aDifferenceNamesItsFirstOffsetAndField()
    {
        const FlashDataMap expected = pattern();
        FlashDataMap actual = expected;
        const std::size_t first = offsetof(FlashDataMap, Macros) + 7 * sizeof(MacroRecord) +
                                  offsetof(MacroRecord, Events) + 3 * sizeof(KeyEvent) + 5;
        actual.bytes()[first] = 0x12;
        actual.bytes()[FlashDataMap::Size - 1] ^= 0xFF;
        const QString message = recordDifference(actual, expected);
        QVERIFY2(message.contains(QStringLiteral("2 byte(s)")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("offset %1 (0x%2)").arg(first).arg(first, 0, 16)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Macros[7].Events[3].DelayBytes[1]")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("actual 0x12")), qPrintable(message));
        QCOMPARE(recordDifference(recordBytes(actual), recordBytes(expected)), message);
        QVERIFY(!sameRecord(actual, expected));
    }

    // Records a mouse received, as a failing comparison prints them: a record's bound macros and
    // a checksum tell two apart, and bytes of another size say their size.
    void receivedRecordsAreDescribed()
    {
        // Zero-initialised, so only the bound slot and its macro stand out. The second entry,
        // three bytes, is not a record and is described by its size.
        FlashDataMap record{};
        record.ButtonFunctions[3] = {FunctionCategory::Macro, 3, 255};
        record.Macros[3].setName("Greeting", 8);
        record.Macros[3].EventCount = 2;
        const QString text = describeRecords({recordBytes(record), QByteArray("abc")});
        QVERIFY2(text.startsWith(QStringLiteral("2 record(s): {10428 bytes, checksum 0x")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(", slot 3 macro \"Greeting\" 2 events repeat 255} "
                                              "{3 bytes, checksum 0x")),
                 qPrintable(text));
        FlashDataMap other = record;
        other.Macros[3].EventCount = 3;
        QVERIFY(describeRecords({recordBytes(other)}) != describeRecords({recordBytes(record)}));
        QCOMPARE(describeRecords({}), QStringLiteral("0 record(s):"));
    }

    // A record cut to its first 4096 bytes has another size than the one expected, and the message
    // must say the size it got.
    void bytesNotOfARecordAreNamedSo()
    {
        const QByteArray record = recordBytes(pattern());
        const QString message = recordDifference(record.left(4096), record);
        QVERIFY2(message.contains(QStringLiteral("actual 4096 bytes")), qPrintable(message));
    }
};

ZR35_TEST_MAIN(TestRecords)
#include "tst_records.moc"
