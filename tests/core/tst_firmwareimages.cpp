/*
 * Tests the firmware image search in an app folder's bin/ directory, which keeps the last matching
 * image for target, model name, customer and model ids. It also covers version text conversion,
 * files that cannot be read, header reading and writing, and the check against the configured
 * model. init gives each test a fresh temporary app folder through AppDir, so bin/ and
 * usersetting/ start empty. writeImages builds files whose payload is their own name, so the image
 * held in FirmwareImageList shows which file was taken. HasNewFirmware only answers, while
 * FindFirmwareFile leaves that list holding the chosen image, or empty when none matches.
 */
#include "core/configini.h"
#include "core/firmwareimages.h"
#include "core/record/firmwareheader.h"
#include "tests/support/helperchecks.h"
#include "tests/support/namedpipe.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <limits>

using namespace FirmwareImages;

namespace {

// Before any thread of the program starts: a file without read permission is unreadable to this
// program as to a user's, also under root.
const bool PermissionsBind = PermissionsBindThisProcess();

// The customer and model ids each search asks for; writeImages writes them into images unless the
// model text asks for another.
constexpr int Cid = 12;
constexpr int Mid = 10;

// One image file: the header fields the search reads, and a payload that names the file so that a
// test can tell which image was taken.
QByteArray imageBytes(const QString &name, quint32 version, int target, int cid, int mid,
                      const QByteArray &model)
{
    // Starts from a zeroed header, so unset fields read as 0 and a short model name is followed by
    // NUL bytes.
    QByteArray data(HeaderSize, '\0');
    // Stores the version in little-endian at offset 0x10; 0x0106 becomes bytes 06 01 00 00.
    qToLittleEndian<quint32>(version, reinterpret_cast<uchar *>(data.data()) + 0x10);
    data[0x14] = char(target);
    data[0x15] = char(cid);
    // The ids take one byte each, so any value above 255 keeps only its low byte.
    data[0x16] = char(mid);
    data.replace(0x57, model.size(), model);
    // The name after the header is the payload, which lets a test tell which file was taken.
    return data + name.toLatin1();
}

// "name version target model", e.g. "a.bin 0106 210 MM10"; the customer and model ids are the
// test's unless the model text is "other-cid" or "other-mid".
[[nodiscard]] bool writeImages(const QString &folder, const QStringList &images)
{
    QDir().mkpath(folder);
    for (const QString &line : images) {
        const QStringList f = line.split(QLatin1Char(' '));
        const QString name = f.at(0);
        if (f.at(1) == QLatin1String("dangling")) {
            // A link to a file that is never created, so the name exists while nothing stands
            // behind it.
            ZR35_VERIFY(
                QFile::link(folder + QStringLiteral("/missing-target"), folder + '/' + name));
            continue;
        }
        QFile file(folder + '/' + name);
        ZR35_VERIFY(file.open(QIODevice::WriteOnly));
        if (f.at(1) == QLatin1String("short")) {
            // One byte shorter than a header, so no header can be read from it.
            file.write(QByteArray(HeaderSize - 1, '\0'));
            continue;
        }
        // A matching header with nothing after it, or followed by more than a device's flash
        // holds: no firmware to install either way.
        if (f.at(1) == QLatin1String("header-only")) {
            // An empty name gives a file that is exactly one header long.
            file.write(imageBytes(QString(), 0x0106, MouseTarget, Cid, Mid, "MM10"));
            continue;
        }
        if (f.at(1) == QLatin1String("oversized")) {
            QByteArray data = imageBytes(name, 0x0106, MouseTarget, Cid, Mid, "MM10");
            // Pads the file to MaxImageSize + 1 bytes in all, exactly one byte over the limit.
            data.append(QByteArray(int(FirmwareHeader::MaxImageSize) + 1 - data.size(), 'x'));
            file.write(data);
            continue;
        }
        // The version is read as hex, so "0106" becomes 0x0106.
        const quint32 version = f.at(1).toUInt(nullptr, 16);
        const int target = f.at(2).toInt();
        const QByteArray model = f.at(3).toLatin1();
        // "other-cid" writes Cid + 1 = 13, and "other-mid" writes Mid + 1 = 11.
        const int cid = model == "other-cid" ? Cid + 1 : Cid;
        const int mid = model == "other-mid" ? Mid + 1 : Mid;
        // The other-* rows keep the model name MM10, so only the id differs from what is searched
        // for.
        file.write(imageBytes(name, version, target, cid, mid,
                              model.startsWith("other") ? QByteArray("MM10") : model));
    }
    return true;
}

} // namespace

// A Qt Test class: *_data slots feed rows to the slot of the same name, and init runs before each
// test.
class TestFirmwareImages : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the pointer destroys the previous test's folder together with its files.
        m_app.reset(new QTemporaryDir);
        QVERIFY(m_app->isValid());
        AppDir::setOverride(m_app->path());
    }
    // Clears both overrides once, after all tests; only checkForTheCurrentModel points ConfigIni
    // at a file of its own.
    void cleanupTestCase()
    {
        AppDir::setOverride(QString());
        ConfigIni::resetForTests(QString());
    }

    void versionText_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.03") << quint32(0x0103) << "v1.03";
        // The minor part is the low byte in two hex digits, so 0x021A gives "v2.1A"; the major
        // part is the high byte in decimal, so 0x0A00 gives "v10.00".
        QTest::newRow("hex minor") << quint32(0x021A) << "v2.1A";
        QTest::newRow("zero") << quint32(0) << "v0.00";
        QTest::newRow("two-digit major") << quint32(0x0A00) << "v10.00";
    }
    void versionText()
    {
        QFETCH(quint32, version);
        QFETCH(QString, text);
        QCOMPARE(FirmwareVersionText(version), text);
        // Starts at a value no row expects, so a parse that writes nothing fails the comparison.
        quint32 parsed = 0xFFFF;
        QVERIFY(ParseFirmwareVersion(text, &parsed));
        QCOMPARE(parsed, version);
    }

    void search_data()
    {
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<QString>("taken"); // empty: nothing taken
        QTest::addColumn<bool>("offered");  // HasNewFirmware

        // The target and model name that mouse images in these rows share.
        const QString mouse = QStringLiteral(" 210 MM10");
        QTest::newRow("same version") << QStringList{"a.bin 0105" + mouse} << "v1.05"
                                      << "" << false;
        QTest::newRow("newer") << QStringList{"a.bin 0106" + mouse} << "v1.05"
                               << "a.bin" << true;
        // Any version other than the device's is offered, older ones included: 0x0150 against
        // v2.00.
        QTest::newRow("older is offered too") << QStringList{"a.bin 0150" + mouse} << "v2.00"
                                              << "a.bin" << true;
        QTest::newRow("hex minors differ") << QStringList{"a.bin 010B" + mouse} << "v1.0A"
                                           << "a.bin" << true;
        QTest::newRow("hex minor equal") << QStringList{"a.bin 010A" + mouse} << "v1.0A"
                                         << "" << false;
        // Minor 0x0A differs from 0x00, so the image is offered.
        QTest::newRow("0x0A is not 0x00") << QStringList{"a.bin 010A" + mouse} << "v1.00"
                                          << "a.bin" << true;
        QTest::newRow("last match wins")
            << QStringList{"a.bin 0106" + mouse, "b.bin 0107" + mouse} << "v1.05"
            << "b.bin" << true;
        // Names are sorted without regard to case, so a.bin comes before B.bin and B.bin, being
        // last, is taken.
        QTest::newRow("name order ignores case")
            << QStringList{"B.bin 0107" + mouse, "a.bin 0106" + mouse} << "v1.05"
            << "B.bin" << true;
        // An image equal to the device's version is passed over, and the later different one is
        // taken.
        QTest::newRow("equal image skipped, later one taken")
            << QStringList{"a.bin 0105" + mouse, "b.bin 0107" + mouse} << "v1.05"
            << "b.bin" << true;
        // With no device version the last match is taken, but nothing is reported as new.
        QTest::newRow("no device version takes the last")
            << QStringList{"a.bin 0105" + mouse, "b.bin 0105" + mouse} << ""
            << "b.bin" << false;
        QTest::newRow("receiver image never matches a mouse search")
            << QStringList{"a.bin 0106 211 MM10"} << "v1.05"
            << "" << false;
        QTest::newRow("other model name") << QStringList{"a.bin 0106 210 MM11"} << "v1.05"
                                          << "" << false;
        QTest::newRow("model name is case-sensitive")
            << QStringList{"a.bin 0106 210 mm10"} << "v1.05"
            << "" << false;
        QTest::newRow("other customer") << QStringList{"a.bin 0106 210 other-cid"} << "v1.05"
                                        << "" << false;
        QTest::newRow("other model id") << QStringList{"a.bin 0106 210 other-mid"} << "v1.05"
                                        << "" << false;
        QTest::newRow("shorter than a header")
            << QStringList{"a.bin short", "b.bin 0106" + mouse} << "v1.05"
            << "b.bin" << true;
        // b.bin matches but carries no firmware, so a.bin stays the image taken.
        QTest::newRow("header without firmware")
            << QStringList{"a.bin 0106" + mouse, "b.bin header-only"} << "v1.05"
            << "a.bin" << true;
        QTest::newRow("only a header") << QStringList{"a.bin header-only"} << "v1.05"
                                       << "" << false;
        QTest::newRow("larger than a device's flash")
            << QStringList{"a.bin 0106" + mouse, "b.bin oversized"} << "v1.05"
            << "a.bin" << true;
        QTest::newRow("unreadable file among good ones")
            << QStringList{"a.bin 0106" + mouse, "b.bin dangling", "c.bin 0107" + mouse} << "v1.05"
            << "c.bin" << true;
        QTest::newRow("only *.bin files") << QStringList{"a.img 0106" + mouse} << "v1.05"
                                          << "" << false;
    }
    void search()
    {
        QFETCH(QStringList, images);
        QFETCH(QString, deviceVersion);
        QFETCH(QString, taken);
        QFETCH(bool, offered);
        QVERIFY(writeImages(m_app->path() + QStringLiteral("/bin"), images));

        const QList<QByteArray> before = FirmwareImageList();
        QCOMPARE(HasNewFirmware(MouseTarget, deviceVersion, "MM10", Cid, Mid), offered);
        // Checking must leave the held image list as it was.
        QCOMPARE(FirmwareImageList(), before); // the check neither keeps nor drops an image

        QCOMPARE(FindFirmwareFile(MouseTarget, deviceVersion, "MM10", Cid, Mid), !taken.isEmpty());
        const QList<QByteArray> list = FirmwareImageList();
        if (taken.isEmpty()) {
            QVERIFY(list.isEmpty());
        } else {
            QCOMPARE(list.size(), 1);
            // The held image is the whole file; what follows the header names the file it came
            // from.
            QVERIFY(list.first().size() > HeaderSize);
            QCOMPARE(QString::fromLatin1(list.first().mid(HeaderSize)), taken);
        }
    }

    // What stands under an image's name and cannot be read is skipped without holding the search
    // (a pipe nobody writes into included), named once on standard error however often it is
    // searched, with why, and left as it is; the image after it is taken. Those are what the
    // searches could not read, unlike a link to nothing, which is no image at all.
    void whatCannotBeReadIsNamed_data()
    {
        QTest::addColumn<QString>("thing");
        // An empty why means the file is not reported and not recorded as unread.
        QTest::addColumn<QString>("why"); // empty: not named, and not unread
        QTest::newRow("folder") << "folder"
                                << "a folder, not a file";
        QTest::newRow("named pipe") << "pipe"
                                    << "a named pipe, not a file";
        QTest::newRow("link to a device") << "device"
                                          << "a device, not a file";
        QTest::newRow("over its limit")
            << "oversized"
            << QStringLiteral("larger than %1 bytes").arg(FirmwareHeader::MaxImageSize);
        QTest::newRow("without read permission") << "unreadable"
                                                 << "cannot be read";
        QTest::newRow("link to nothing") << "dangling"
                                         << "";
    }
    void whatCannotBeReadIsNamed()
    {
        QFETCH(QString, thing);
        QFETCH(QString, why);
        // Without this the unreadable row would be readable under root and could not show
        // anything.
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        const QString folder = m_app->path() + QStringLiteral("/bin");
        const QString path = folder + QStringLiteral("/b.bin");
        const QString mouse = QStringLiteral(" 0106 210 MM10");
        // a.bin and c.bin are good images around the name b.bin, so b.bin lies between them in the
        // search.
        QVERIFY(writeImages(folder, {"a.bin" + mouse, "c.bin 0107 210 MM10"}));
        if (thing == QLatin1String("folder")) {
            // A folder named b.bin, with a folder named inside.bin under it.
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside.bin")));
        } else if (thing == QLatin1String("pipe")) {
            QVERIFY(makeNamedPipe(path));
        } else if (thing == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (thing == QLatin1String("unreadable")) {
            QVERIFY(writeImages(folder, {"b.bin" + mouse}));
            // A good image whose read permission is then removed.
            QVERIFY(makeUnreadable(path));
        } else {
            // The oversized and dangling rows are written by writeImages.
            QVERIFY(writeImages(folder, {"b.bin " + thing}));
        }

        bool offered = false;
        bool taken = false;
        const PipeWatch watch({path});
        // Captures whatever the two searches write to standard error.
        const QByteArray told = standardError([&] {
            offered = HasNewFirmware(MouseTarget, "v1.05", "MM10", Cid, Mid);
            taken = FindFirmwareFile(MouseTarget, "v1.05", "MM10", Cid, Mid);
        });
        // Fails if the search sat waiting for someone to write into the pipe.
        QVERIFY2(!watch.released(), "the search waited for the pipe's writer");
        QVERIFY(offered && taken);
        // c.bin is last by name and newer than v1.05, so it is taken past b.bin.
        QCOMPARE(QString::fromLatin1(FirmwareImageList().value(0).mid(HeaderSize)),
                 QStringLiteral("c.bin"));
        const QStringList naming = linesNaming(told, path);
        // Both searches ran, yet at most one line may name the file.
        QVERIFY2(naming.size() == (why.isEmpty() ? 0 : 1),
                 qPrintable(QStringLiteral("%1 lines name it:\n%2")
                                .arg(naming.size())
                                .arg(QString::fromLocal8Bit(told))));
        if (!why.isEmpty()) {
            QVERIFY2(naming.first().contains(why), qPrintable(naming.first()));
            QVERIFY2(naming.first().contains(QStringLiteral("left as it is")),
                     qPrintable(naming.first()));
        }
        // The unread file is listed by its path relative to the app folder.
        QCOMPARE(UnreadImageFiles(),
                 why.isEmpty() ? QStringList() : QStringList{QStringLiteral("bin/b.bin")});
        // A symlink is accepted as present even when it points nowhere.
        QVERIFY2(QFileInfo(path).isSymLink() || QFileInfo::exists(path), "it was removed");
    }

    void noFolderDropsTheHeldImage()
    {
        QVERIFY(writeImages(m_app->path() + QStringLiteral("/bin"), {"a.bin 0106 210 MM10"}));
        QVERIFY(FindFirmwareFile(MouseTarget, "v1.05", "MM10", Cid, Mid));
        // Removing the folder must also make the next search drop the image it held.
        QVERIFY(QDir(m_app->path() + QStringLiteral("/bin")).removeRecursively());
        QVERIFY(!FindFirmwareFile(MouseTarget, "v1.05", "MM10", Cid, Mid));
        QVERIFY(FirmwareImageList().isEmpty());
    }

    void headerFields()
    {
        FirmwareHeader header;
        // Mid 300 is written to a single byte and reads back as 300 & 0xFF = 44.
        QByteArray image = imageBytes("x", 0x0203, ReceiverTarget, 7, 300, "D4M-name");
        QVERIFY(ReadFirmwareHeader(image, &header));
        QCOMPARE(header.Version, quint32(0x0203));
        QCOMPARE(header.Target, quint8(ReceiverTarget));
        QCOMPARE(header.Cid, quint8(7));
        QCOMPARE(header.Mid, quint8(300 & 0xFF));
        QCOMPARE(ModelNameText(header), QStringLiteral("D4M-name"));
        // 64 bytes with no NUL fill the model name field, and the whole field is returned.
        image.replace(0x57, 64, QByteArray(64, 'N')); // a name with no NUL fills the field
        QVERIFY(ReadFirmwareHeader(image, &header));
        QCOMPARE(ModelNameText(header), QString(64, QLatin1Char('N')));
        // Data one byte shorter than a header is not read.
        QVERIFY(!ReadFirmwareHeader(image.left(HeaderSize - 1), &header));
    }

    // The length field holds 32 bits: a payload it cannot describe gives no image, where the
    // header's size plus the payload's once wrapped round to a buffer shorter than the header.
    void writtenImages()
    {
        FirmwareHeader header;
        header.Target = MouseTarget;
        const std::uint8_t payload[3] = {1, 2, 3};
        // Write returns the header followed by the payload, Size + 3 bytes here.
        const std::vector<std::uint8_t> image = header.Write(payload, sizeof payload);
        QCOMPARE(image.size(), FirmwareHeader::Size + sizeof payload);
        QCOMPARE(FirmwareHeader::Verify(image.data(), image.size()), FirmwareHeader::Check::Ok);
        // 2^32 bytes is one more than the 32-bit length field can state, so nothing is written.
        const std::size_t tooLong = std::size_t(std::numeric_limits<std::uint32_t>::max()) + 1;
        QVERIFY(header.Write(payload, tooLong).empty());
        // SIZE_MAX plus the header size would wrap round, so this gives no image either.
        QVERIFY(header.Write(payload, std::numeric_limits<std::size_t>::max()).empty());
    }

    void checkForTheCurrentModel_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("receiverCode");
        QTest::addColumn<bool>("offered");
        QTest::newRow("mouse") << MouseTarget << "v1.05" << 0 << true;
        QTest::newRow("mouse up to date") << MouseTarget << "v1.06" << 0 << false;
        // Class 4 uses the D4M name D4M10, and r.bin at 0x0201 differs from v2.00, so it is
        // offered.
        QTest::newRow("receiver class 4") << ReceiverTarget << "v2.00" << 4 << true;
        // The class-8 name is D8M10, while s.bin is named D8M11, so no image matches.
        QTest::newRow("receiver class 8 has no image") << ReceiverTarget << "v2.00" << 8 << false;
        QTest::newRow("receiver class 3 is no class") << ReceiverTarget << "v2.00" << 3 << false;
        QTest::newRow("receiver class 0") << ReceiverTarget << "v2.00" << 0 << false;
        QTest::newRow("no device version") << MouseTarget << "" << 0 << false;
    }
    void checkForTheCurrentModel()
    {
        QFETCH(int, target);
        QFETCH(QString, version);
        QFETCH(int, receiverCode);
        QFETCH(bool, offered);
        const auto b64 = [](const char *text) { return QByteArray(text).toBase64(); };
        QDir().mkpath(m_app->path() + QStringLiteral("/usersetting"));
        QFile ini(m_app->path() + QStringLiteral("/usersetting/Config.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Two models: Drive1 with MID 11 and Drive2 with MID 10, which alone has D4M and D8M
        // receiver names; every value is stored in Base64.
        ini.write("[Option]\nDeviceTotal=2\nCID=" + b64("12") + "\n[Drive1]\nMID=11\nMM=" +
                  b64("MM11") + "\n[Drive2]\nMID=10\nMM=" + b64("MM10") + "\nD4M=" + b64("D4M10") +
                  "\nD8M=" + b64("D8M10") + "\n");
        ini.close();
        ConfigIni::resetForTests(ini.fileName());
        // m.bin matches the MM10 mouse at 0x0106, r.bin the D4M10 receiver, and s.bin no
        // configured name.
        QVERIFY(
            writeImages(m_app->path() + QStringLiteral("/bin"),
                        {"m.bin 0106 210 MM10", "r.bin 0201 211 D4M10", "s.bin 0201 211 D8M11"}));

        QCOMPARE(CheckNewFirmware(target, version, receiverCode, 1), offered);
        // The configured CID decodes from Base64 "12" to the test's Cid.
        QCOMPARE(ConfigCid(), Cid);
    }

private:
    // The temporary app folder that init replaces before each test.
    QScopedPointer<QTemporaryDir> m_app;
};

// Supplies main(), which runs every test slot of TestFirmwareImages.
ZR35_TEST_MAIN(TestFirmwareImages)
#include "tst_firmwareimages.moc"
