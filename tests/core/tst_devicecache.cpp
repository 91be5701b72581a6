/*
 * Tests the device cache. Each file is named from a CID and a MID and holds a four-byte big-endian
 * length followed by the record's bytes. init creates the Device_Info folder under the user folder
 * before each test, and cleanup removes it, so each test starts with no cache files. A load of an
 * empty, short, mislengthed or oversized file must fail and leave the destination untouched. A
 * save must replace a file whole or leave it as it was.
 */
#include "core/devicecache.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/records.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

// Byte values vary by position and by seed, so shifted, cut or mixed records compare unequal. For
// seed 0, byte 1 is 131 and byte 2 is 262 & 0xFF = 6.
FlashDataMap patternRecord(int seed)
{
    FlashDataMap record;
    for (std::size_t i = 0; i < FlashDataMap::Size; ++i)
        record.bytes()[i] = std::uint8_t((i * 131 + i / 256 + std::size_t(seed)) & 0xFF);
    return record;
}

// Four bytes, most significant first, as a cache file starts: lengthPrefix(10428) gives 00 00 28
// BC.
QByteArray lengthPrefix(quint32 length)
{
    QByteArray prefix(4, '\0');
    qToBigEndian(length, prefix.data());
    return prefix;
}

// Writes the content unchanged under the cache's name, bypassing SaveDeviceCache, to plant
// malformed files. It is true only when every byte was written.
bool writeRaw(const QString &name, const QByteArray &content)
{
    QFile file(DeviceCachePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestDeviceCache : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(QDir().mkpath(UserDir::filePath(QStringLiteral("Device_Info")))); }
    void cleanup() { QDir(UserDir::filePath(QStringLiteral("Device_Info"))).removeRecursively(); }

    // Both numbers come out as two upper-case hex digits, zero-padded: 12 and 10 give 0C and 0A.
    void fileName_data()
    {
        QTest::addColumn<int>("cid");
        QTest::addColumn<int>("mid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero-padded") << 0x0A << 3 << "Device_CID0A_MID03.bin";
        QTest::newRow("upper-case digits") << 0x1F << 0x02 << "Device_CID1F_MID02.bin";
        QTest::newRow("both letters") << 0xAB << 0xCD << "Device_CIDAB_MIDCD.bin";
        QTest::newRow("decimal 12 and 10") << 12 << 10 << "Device_CID0C_MID0A.bin";
    }

    void fileName()
    {
        QFETCH(int, cid);
        QFETCH(int, mid);
        QFETCH(QString, expected);
        QCOMPARE(DeviceCacheFileName(cid, mid), expected);
        QCOMPARE(DeviceCachePath(expected),
                 UserDir::path() + QStringLiteral("/Device_Info/") + expected);
    }

    void saveThenLoadGivesTheSameBytes()
    {
        const QString name = DeviceCacheFileName(0x1F, 0x02);
        const FlashDataMap saved = patternRecord(1);
        QVERIFY(SaveDeviceCache(name, saved));

        QFile file(DeviceCachePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // 10432 is the four-byte prefix plus the 10428 record bytes that the prefix declares.
        QCOMPARE(content.size(), 10432);
        QCOMPARE(content.left(4), QByteArray("\x00\x00\x28\xBC", 4));
        COMPARE_RECORDS(content.mid(4), recordBytes(saved));

        // The destination starts from a different pattern, so a load that changed nothing fails
        // the comparison.
        FlashDataMap loaded = patternRecord(2);
        QVERIFY(LoadDeviceCache(name, &loaded));
        COMPARE_RECORDS(loaded, saved);
    }

    void saveReplacesALongerFile()
    {
        const QString name = DeviceCacheFileName(1, 2);
        QVERIFY(writeRaw(name, QByteArray(20000, 'x')));
        QVERIFY(SaveDeviceCache(name, patternRecord(3)));
        // The old file was 20000 bytes, so the save must truncate it rather than overwrite its
        // first part.
        QCOMPARE(QFileInfo(DeviceCachePath(name)).size(), qint64(10432));
    }

    void fullDiskKeepsTheEarlierFile()
    {
        const QString name = DeviceCacheFileName(1, 2);
        QVERIFY(SaveDeviceCache(name, patternRecord(3)));
        const QString failure = FailedSaveKeepsTheFile(
            DeviceCachePath(name), 4096, [&] { return SaveDeviceCache(name, patternRecord(4)); });
        // An empty result is the pass; any text names what went wrong.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void saveWithoutTheFolderFails()
    {
        // cleanup removes the folder, and the save must not create it.
        cleanup();
        const QString name = DeviceCacheFileName(1, 2);
        QVERIFY(!SaveDeviceCache(name, patternRecord(3)));
        QVERIFY(!QFile::exists(DeviceCachePath(name)));
    }

    // The longer-block row still fails: its 10428 + 10 bytes fall short of the 10500 its prefix
    // declares. The row in longerBlockGivesItsFirstRecord does supply them.
    void malformedFileCountsAsNoCache_data()
    {
        const QByteArray record = recordBytes(patternRecord(4));
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("prefix cut short") << QByteArray("\x00\x00\x28", 3);
        QTest::newRow("empty block") << lengthPrefix(0);
        QTest::newRow("null block") << lengthPrefix(0xFFFFFFFFu) + record;
        QTest::newRow("short block") << lengthPrefix(10427) + record.left(10427);
        // A prefix below the record size fails even though the file holds the whole record.
        QTest::newRow("prefix smaller than the bytes") << lengthPrefix(100) + record;
        QTest::newRow("truncated block") << lengthPrefix(10428) + record.left(5000);
        QTest::newRow("one byte missing") << lengthPrefix(10428) + record.left(10427);
        QTest::newRow("absurd length") << lengthPrefix(0x7FFFFFFFu) + record;
        QTest::newRow("longer block truncated")
            << lengthPrefix(10500) + record + QByteArray(10, 'z');
    }

    void malformedFileCountsAsNoCache()
    {
        QFETCH(QByteArray, content);
        const QString name = DeviceCacheFileName(0x0C, 0x0A);
        QVERIFY(writeRaw(name, content));
        const FlashDataMap before = patternRecord(5);
        FlashDataMap destination = before;
        QVERIFY(!LoadDeviceCache(name, &destination));
        // A failed load leaves every byte of the destination as it was.
        COMPARE_RECORDS(destination, before);
    }

    void missingFileCountsAsNoCache()
    {
        FlashDataMap destination = patternRecord(6);
        QVERIFY(!LoadDeviceCache(DeviceCacheFileName(0x33, 0x44), &destination));
        COMPARE_RECORDS(destination, patternRecord(6));
    }

    // A file far larger than any cache, though it starts with a whole one, is none the program
    // wrote: it is not read, standard error names it once however often it is asked for, and it
    // stays as it is, also when a record is saved for its device.
    void oversizedFileIsNamedAndLeft()
    {
        const QString name = DeviceCacheFileName(0x0C, 0x0C);
        const QByteArray cache = lengthPrefix(10428) + recordBytes(patternRecord(8));
        // 1,048,577 bytes, about a hundred times a cache. The file starts with a whole, valid
        // cache, so only its size can turn it away.
        QVERIFY(makeOversizedFile(DeviceCachePath(name), (1 << 20) + 1, cache));
        const QString before = sizeAndHead(DeviceCachePath(name));
        FlashDataMap destination = patternRecord(9);
        bool loaded = true;
        bool saved = true;
        const QByteArray told = standardError([&] {
            // Two loads, so the check below can show the file is named once, not once per request.
            // The second load runs only when the first fails.
            loaded = LoadDeviceCache(name, &destination) || LoadDeviceCache(name, &destination);
            saved = SaveDeviceCache(name, patternRecord(10));
        });
        QVERIFY2(!loaded, "a record was loaded from a file far larger than any cache");
        QVERIFY2(!saved, qPrintable(QStringLiteral("a record was saved over the cache far larger "
                                                   "than any; it is now %1, was %2")
                                        .arg(sizeAndHead(DeviceCachePath(name)), before)));
        COMPARE_RECORDS(destination, patternRecord(9));
        QCOMPARE(linesNaming(told, DeviceCachePath(name)).size(), 1);
        QCOMPARE(sizeAndHead(DeviceCachePath(name)), before);
    }

    // A prefix larger than the record is accepted when the file really holds that many bytes. Only
    // the first 10428 of the 10500 declared bytes become the record, and the 72 'z' bytes are
    // ignored.
    void longerBlockGivesItsFirstRecord()
    {
        const QByteArray record = recordBytes(patternRecord(7));
        const QString name = DeviceCacheFileName(0x0C, 0x0B);
        QVERIFY(writeRaw(name, lengthPrefix(10500) + record + QByteArray(72, 'z')));
        FlashDataMap destination{};
        QVERIFY(LoadDeviceCache(name, &destination));
        COMPARE_RECORDS(recordBytes(destination), record);
    }
};

ZR35_TEST_MAIN(TestDeviceCache)
#include "tst_devicecache.moc"
