#pragma once

#include "core/deviceallinfo.h"
#include "core/updatefailinfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Whether a device still needs its firmware image, asked of the devices themselves: the library
// counts those waiting in boot mode for the image, and each listed device reports its version.
// The update and the repair ask it before they keep or offer a failure record, so that a record
// outlives neither its device's repair nor a removal the registry refused. GUI thread: it calls
// the device library.
namespace DeviceFirmware {

// What the mouse of a model says of its image.
enum class MouseAnswer
{
    InBootMode,
    // On its cable, with another version: the image can be written there.
    Differs,
    // Through its receiver only, with another version: the image needs its cable.
    DiffersOffItsCable,
    Current,
    // No mouse of the model answers: none is listed, or it sleeps.
    Silent,
};

// The mouse of model `mid` among `devices`, asked on its cable first, else through its receiver.
MouseAnswer AskMouse(const QByteArray &image, int mid, const QList<DeviceAllInfo> &devices);

// What the device a failure record names says of the image its repair would write. The devices
// are found anew: the home page's list leaves out a receiver whose mouse is also listed on its
// cable.
enum class RecordedDevice
{
    // A device waits in boot mode for the image, none answers, or no image for it is found: only
    // the record can repair it.
    Unknown,
    // It answers with the image's version: nothing is left to repair.
    Current,
    // It answers with another version and nothing waits in boot mode: its transfer never began
    // (the program was cut off between the record and the image), and the device is as it was.
    Unchanged,
};
RecordedDevice AskRecordedDevice(const UpdateFailRecord &record);
bool RecordedDeviceCurrent(const UpdateFailRecord &record);

// The device a transfer was writing (its `record` and `image`) has left: nothing waits in boot
// mode for the image, and no device of the record is plugged in where the image is written (a
// receiver of its class and model, a mouse of its model on its cable).
bool RecordedDeviceGone(const QString &record, const QByteArray &image);

// The record a stage replaced as it is to come back when the stage ends well: none when its
// device is already current.
QString RecordToRestore(const QString &replaced);

} // namespace DeviceFirmware
