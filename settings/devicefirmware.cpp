/*
 * Decides whether a device already runs a firmware image. It first asks the library whether a
 * device waits in boot mode for that image, then compares the image header's version text with the
 * version each listed device reports. recordImage finds a failure record's image through the
 * configuration's Drive groups. AskMouse and the receiver branch of AskRecordedDevice do the
 * comparing, and RecordedDeviceGone and RecordToRestore build on them.
 */
#include "settings/devicefirmware.h"

#include "core/configini.h"
#include "core/connectionkind.h"
#include "core/devicediscovery.h"
#include "core/firmwareimages.h"
#include "platform/devicelib/devicelib.h"

namespace {

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

bool waitsInBootMode(const QByteArray &image)
{
    int waiting = 0;
    // waiting starts at 0, so a count the library leaves unset reads as no device waiting.
    UsbUpgradeC_FindBootDevices(bytesOf(image), image.size(), &waiting);
    return waiting > 0;
}

QString imageVersion(const QByteArray &image)
{
    FirmwareHeader header;
    FirmwareImages::ReadFirmwareHeader(image, &header);
    return FirmwareImages::FirmwareVersionText(header.Version);
}

// The image the record's repair would write: of the first model with the record's model id, the
// mouse's, or the receiver's of the record's class.
bool recordImage(const UpdateFailRecord &record, QByteArray *image)
{
    const ConfigIni *config = ConfigIni::instance();
    // MM names the mouse image; any target other than mouse or receiver yields an empty key and no
    // image.
    const QString key = record.Target == FirmwareImages::MouseTarget ? QStringLiteral("MM")
                        : record.Target == FirmwareImages::ReceiverTarget
                            ? ReceiverImageKey(record.ReceiverCode)
                            : QString();
    if (key.isEmpty())
        return false;
    const int models = config->intValue(QStringLiteral("Option"), QStringLiteral("DeviceTotal"));
    // Groups run Drive1..DriveN. With DeviceTotal 3 and the record's MID in both Drive2 and
    // Drive3, Drive2's entry is taken. A DeviceTotal of 0 or less finds nothing.
    for (int i = 1; i <= models; ++i) {
        const QString group = QStringLiteral("Drive%1").arg(i);
        if (config->intValue(group, QStringLiteral("MID")) == record.Mid)
            return FirmwareImages::TakeFirmwareImage(
                record.Target, QString(), config->value(group, key), record.Cid, record.Mid, image);
    }
    return false;
}

// A receiver of the record's class and model.
bool isRecordedReceiver(const DeviceAllInfo &device, const UpdateFailRecord &record)
{
    return device.Wired == 0 && ReceiverClass(device.Kind) == record.ReceiverCode &&
           int(device.Mid) == record.Mid;
}

} // namespace

namespace DeviceFirmware {

MouseAnswer AskMouse(const QByteArray &image, int mid, const QList<DeviceAllInfo> &devices)
{
    if (waitsInBootMode(image))
        return MouseAnswer::InBootMode;
    const QString version = imageVersion(image);
    // A receiver answers for the mouse paired to it while the mouse is awake.
    for (const bool onCable : {true, false}) {
        for (const DeviceAllInfo &device : devices) {
            if ((device.Wired != 0) != onCable || int(device.Mid) != mid)
                continue;
            // 0 while the mouse does not answer.
            const int word = UsbFinderC_GetVersion(device.Path.toLatin1().constData());
            if (word == 0)
                continue;
            if (FirmwareImages::FirmwareVersionText(quint32(word)) == version)
                return MouseAnswer::Current;
            // The first device that answers decides the result; no later device is asked.
            return onCable ? MouseAnswer::Differs : MouseAnswer::DiffersOffItsCable;
        }
    }
    return MouseAnswer::Silent;
}

RecordedDevice AskRecordedDevice(const UpdateFailRecord &record)
{
    QByteArray image;
    if (!recordImage(record, &image))
        return RecordedDevice::Unknown;
    const QList<DeviceAllInfo> devices = FindHomeDevices();
    if (record.Target == FirmwareImages::MouseTarget) {
        // Boot mode and silence leave the mouse's state open, so only the record can tell.
        switch (AskMouse(image, record.Mid, devices)) {
        case MouseAnswer::Current:
            return RecordedDevice::Current;
        case MouseAnswer::Differs:
        case MouseAnswer::DiffersOffItsCable:
            return RecordedDevice::Unchanged;
        case MouseAnswer::InBootMode:
        case MouseAnswer::Silent:
            break;
        }
        return RecordedDevice::Unknown;
    }
    if (waitsInBootMode(image))
        return RecordedDevice::Unknown;
    const QString version = imageVersion(image);
    bool answered = false;
    for (const DeviceAllInfo &device : devices) {
        // An empty USB version counts as a receiver that did not answer.
        if (!isRecordedReceiver(device, record) || device.UsbVersion.isEmpty())
            continue;
        // One receiver with the image's version is enough, even after others reported a different
        // one.
        if (device.UsbVersion == version)
            return RecordedDevice::Current;
        answered = true;
    }
    return answered ? RecordedDevice::Unchanged : RecordedDevice::Unknown;
}

bool RecordedDeviceCurrent(const UpdateFailRecord &record)
{
    return AskRecordedDevice(record) == RecordedDevice::Current;
}

bool RecordedDeviceGone(const QString &record, const QByteArray &image)
{
    UpdateFailRecord recorded;
    // A record that does not parse, or a device waiting in boot mode, means the device has not
    // left.
    if (!ParseUpdateFailInfo(record, &recorded) || waitsInBootMode(image))
        return false;
    const bool mouse = recorded.Target == FirmwareImages::MouseTarget;
    for (const DeviceAllInfo &device : FindHomeDevices()) {
        // A mouse counts only on its cable, where its image is written; a mouse listed through a
        // receiver does not keep the record alive.
        if (mouse ? device.Wired != 0 && int(device.Mid) == recorded.Mid
                  : isRecordedReceiver(device, recorded))
            return false;
    }
    return true;
}

QString RecordToRestore(const QString &replaced)
{
    UpdateFailRecord record;
    if (!ParseUpdateFailInfo(replaced, &record))
        return replaced;
    // A record that does not parse comes back unchanged; an empty string means nothing is to be
    // restored.
    return RecordedDeviceCurrent(record) ? QString() : replaced;
}

} // namespace DeviceFirmware
