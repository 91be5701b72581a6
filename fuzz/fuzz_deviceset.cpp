// A simulated device set file and the state a device stored, through the readers that take them
// from disk: DeviceSetFile::read and DeviceStore::load. An input is the set file, a NUL byte, the
// state of a mouse, a NUL byte and the state of a receiver; every device of the set is loaded from
// the state of its kind.
//
// Beyond the sanitizers it checks the readers' promises: a set that is refused leaves the caller's
// set as it was and says why; a device whose state is refused keeps what the set gave it; state
// that is taken stays within what a device can hold.
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "platform/appdir.h"
#include "platform/devicelib/configurationimage.h"
#include "platform/devicelib/deviceset.h"
#include "platform/devicelib/devicestore.h"

#include <QDir>

namespace {

QString folder()
{
    return UserDir::filePath(QStringLiteral("deviceset"));
}

QList<QByteArray> partsOf(const std::uint8_t *data, std::size_t size)
{
    QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\0');
    while (parts.size() < 3)
        parts.append(QByteArray());
    return parts;
}

void write(const QString &name, const QByteArray &bytes)
{
    Fuzz::writeInput(QDir(folder()).filePath(name),
                     reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                     std::size_t(bytes.size()));
}

bool sameUpgrade(const UpgradeState &a, const UpgradeState &b)
{
    return a.bootMode == b.bootMode && a.failsAt == b.failsAt && a.upgrades == b.upgrades;
}

bool sameMouse(const VirtualMouse &a, const VirtualMouse &b)
{
    return a.name == b.name && a.cid == b.cid && a.mid == b.mid && a.receiver == b.receiver &&
           a.version == b.version && a.profile == b.profile && a.record == b.record &&
           a.pairing == b.pairing && sameUpgrade(a.upgrade, b.upgrade);
}

bool sameReceiver(const VirtualReceiver &a, const VirtualReceiver &b)
{
    return a.name == b.name && a.kind == b.kind && a.version == b.version &&
           sameUpgrade(a.upgrade, b.upgrade) && a.longRange == b.longRange &&
           a.dongleRgb == b.dongleRgb &&
           QByteArray(reinterpret_cast<const char *>(a.id), 3) ==
               QByteArray(reinterpret_cast<const char *>(b.id), 3);
}

QString describe(const UpgradeState &upgrade)
{
    return QStringLiteral("boot mode %1, fails at %2, %3 upgrades")
        .arg(Fuzz::describe(upgrade.bootMode))
        .arg(upgrade.failsAt)
        .arg(upgrade.upgrades);
}

// What the checks compare of a mouse; the record by its size and checksum.
QString describe(const VirtualMouse &mouse)
{
    return QStringLiteral("mouse %1: CID %2, MID %3, receiver %4, version 0x%5, profile %6, "
                          "record of %7 bytes (checksum 0x%8), pairing %9, %10")
        .arg(Fuzz::describe(mouse.name))
        .arg(mouse.cid)
        .arg(mouse.mid)
        .arg(Fuzz::describe(mouse.receiver))
        .arg(mouse.version, 0, 16)
        .arg(mouse.profile)
        .arg(mouse.record.size())
        .arg(qChecksum(mouse.record.constData(), uint(mouse.record.size())), 0, 16)
        .arg(Fuzz::describe(mouse.pairing), describe(mouse.upgrade));
}

QString describe(const VirtualReceiver &receiver)
{
    return QStringLiteral("receiver %1: kind %2, id %3, version 0x%4, long range %5, LED record "
                          "%6, %7")
        .arg(Fuzz::describe(receiver.name))
        .arg(receiver.kind)
        .arg(
            QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(receiver.id), 3).toHex()))
        .arg(receiver.version, 0, 16)
        .arg(receiver.longRange)
        .arg(Fuzz::describe(receiver.dongleRgb), describe(receiver.upgrade));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    QDir().mkpath(folder());
    DeviceStore::setFolder(folder() + QStringLiteral("/state"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> parts = partsOf(data, size);
    write(QStringLiteral("set.ini"), parts.at(0));

    DeviceSet set;
    set.receivers.append(VirtualReceiver());
    set.receivers.first().name = QStringLiteral("untouched");
    QString error;
    if (!DeviceSetFile::read(QDir(folder()).filePath(QStringLiteral("set.ini")), &set, &error)) {
        FUZZ_EXPECT(!error.isEmpty(), QStringLiteral("a set refused without a reason"),
                    QStringLiteral("the reason"));
        FUZZ_EXPECT(set.receivers.size() == 1 && set.mice.isEmpty() && set.screens.isEmpty() &&
                        set.receivers.first().name == QLatin1String("untouched"),
                    QStringLiteral("%1 receivers (the first %2), %3 mice, %4 screens")
                        .arg(set.receivers.size())
                        .arg(set.receivers.isEmpty() ? QStringLiteral("none")
                                                     : Fuzz::describe(set.receivers.first().name))
                        .arg(set.mice.size())
                        .arg(set.screens.size()),
                    QStringLiteral("the caller's set: its receiver \"untouched\" alone"));
        return 0;
    }
    FUZZ_EXPECT_EQ(error, QString());
    FUZZ_EXPECT(!set.receivers.isEmpty() || !set.mice.isEmpty() || !set.screens.isEmpty(),
                QStringLiteral("a set of no device taken"), QStringLiteral("some device"));

    QDir().mkpath(DeviceStore::folder());
    // A screen takes its stored clock only when it is a moment that exists; the mouse's state
    // stands in for a screen's.
    for (VirtualScreen &screen : set.screens) {
        write(QStringLiteral("state/screen-%1.ini").arg(screen.name), parts.at(1));
        if (DeviceStore::load(screen) && screen.clockSet) {
            FUZZ_EXPECT(ScreenClock::IsReal(screen.clock),
                        QStringLiteral("the clock of screen %1 set to a moment that does not exist")
                            .arg(screen.name),
                        QStringLiteral("a real moment"));
        }
    }
    for (VirtualMouse &mouse : set.mice) {
        mouse.record = QByteArray(ConfigurationImage::RecordSize, '\x5A');
        write(QStringLiteral("state/mouse-%1.ini").arg(mouse.name), parts.at(1));
        const VirtualMouse before = mouse;
        if (!DeviceStore::load(mouse)) {
            FUZZ_EXPECT(sameMouse(before, mouse), describe(mouse), describe(before));
            continue;
        }
        // The failure percent belongs to the set; the store keeps only what the device did.
        FUZZ_EXPECT(
            mouse.record.size() == ConfigurationImage::RecordSize && mouse.cid == before.cid &&
                mouse.mid == before.mid && mouse.name == before.name &&
                mouse.upgrade.failsAt == before.upgrade.failsAt && mouse.upgrade.upgrades >= 0,
            describe(mouse),
            QStringLiteral("a record of %1 bytes, no upgrade count below 0, and as the set "
                           "gave it: ")
                    .arg(ConfigurationImage::RecordSize) +
                describe(before));
    }
    for (VirtualReceiver &receiver : set.receivers) {
        write(QStringLiteral("state/receiver-%1.ini").arg(receiver.name), parts.at(2));
        const VirtualReceiver before = receiver;
        if (!DeviceStore::load(receiver)) {
            FUZZ_EXPECT(sameReceiver(before, receiver), describe(receiver), describe(before));
            continue;
        }
        FUZZ_EXPECT(receiver.kind == before.kind && receiver.longRange <= 1 &&
                        receiver.dongleRgb.size() == before.dongleRgb.size() &&
                        receiver.upgrade.failsAt == before.upgrade.failsAt &&
                        receiver.upgrade.upgrades >= 0,
                    describe(receiver),
                    QStringLiteral("long range 0 or 1, no upgrade count below 0, and kind, LED "
                                   "record size and failure as the set gave them: ") +
                        describe(before));
    }
    return 0;
}
