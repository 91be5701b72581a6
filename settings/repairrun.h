#pragma once

#include "core/locked.h"
#include "core/updatefailinfo.h"

#include <QByteArray>
#include <QString>

// The firmware repair as it runs: what the repair check found, which stage is being written, and
// whether an image is being written at all. One for the whole process, because the device
// library's upgrade callback has no dialog to refer to. The GUI thread writes it while no repair
// runs (the check, a start); from a start until the last stage ends only the callback does, and
// then only under the value's lock, which it never holds across a library call or an emission.
namespace RepairRun {

// How a repair ended, as SigAutoRepair tells the dialogs.
enum Result
{
    Repaired = 0,
    Failed = 1,
    // The receiver was written; the mouse, whose stage was due, was not, and a record of it keeps
    // Repair offered: it answered through its receiver only and did not come back on its cable
    // within the silence limit, or the receiver's transfer ended only after the repair had given
    // up on it.
    MouseNotWritten = 2,
    // A stage did not start, as its failure record could not be written; its device is untouched.
    NotStarted = 3,
    // The receiver was written; the mouse, asked on its cable or through the receiver, already
    // has its image's version.
    MouseCurrent = 4,
    // The receiver was written; the mouse, whose stage was due, did not answer at all within the
    // silence limit (asleep, or gone from its cable and its receiver), so it was not written.
    MouseSilent = 5,
    // A firmware transfer has not ended yet (UpgradeTransfer): nothing was written.
    PreviousNotEnded = 6,
    // The receiver was written; the mouse's image can no longer be read, so the mouse was not.
    MouseImageUnread = 7,
    // The update engine's receiver was written and the mouse, whose stage was to follow, was not:
    // the library refused its image, or the receiver's transfer ended only after the engine had
    // given up on it.
    ReceiverWrittenMouseNot = 8,
    // As MouseNotWritten, but no record of the mouse remains, so Repair is not offered: the mouse
    // keeps its earlier firmware, and its update writes it.
    MouseNeedsUpdate = 9,
};

struct State
{
    // The failure record the last check read.
    UpdateFailRecord FailInfo;
    // The receiver class (1, 2, 4 or 8) the receiver image is named by; 0 when none.
    int RepairReceiverCode = 0;
    int RepairCid = 0;
    int RepairMid = 0;
    // The model name of the mouse image (Drive<N>/MM).
    QString MouseImageName;
    // The registry value that keeps the model's mouse version ("MouseVer" + CID + MID).
    QString MouseVerName;
    // 0 while the receiver image is written, 1 for the mouse image.
    int RepairStage = 0;
    // The stage of the target the record names: 0 the receiver, 1 the mouse.
    int FailedStage = 0;
    // 2 when the last check found images for both targets: the progress is then split in halves.
    int RepairStageCount = 1;
    // The mouse's stage follows the receiver's: decided once, as the repair starts, and asked
    // nowhere else. When it does, the receiver's success does not end the repair.
    bool MouseFollows = false;
    // From a start until the last stage ends: an image is being written, and the dialog cannot be
    // closed.
    bool RepairBusy = false;
    // The receiver's stage ended well and the mouse's may follow: no image is being written, and
    // Poll looks at the mouse itself.
    bool AwaitingMouse = false;

    // The running stage's success ends the repair.
    bool StageEndsRepair() const;
};

Locked<State> &Shared();

bool Busy();

// A library that takes an image and then never reports again would hold the dialog open for good:
// after this long without a message the repair counts as failed. Tests shorten it.
int SilenceLimitMs();
void SetSilenceLimitMsForTest(int milliseconds);

// Writes `image` for `stage`: the repair runs (AutoRepairRunning, UpdateIdle 0, RepairBusy) before
// the library is asked, as the whole stage may end before UsbUpgrade_Start returns, and the
// stage's failure record is written, as the device may be cut off in boot mode from then on; a
// stage that ends well removes only its own target's record. False when the stage did not start:
// a transfer has not ended yet, its record could not be written, or the library refused the
// image. The end is then told, the flags and the record are as before, and the device is
// untouched. GUI thread.
bool Start(int stage, const QByteArray &image);

// What the dialog that started the repair does once a second while it runs. A repair that has
// heard nothing from the library for longer than the limit fails, with the failure record, as the
// device may be half-written. The library may yet end that transfer (a busy machine can hold it
// up that long), and no other transfer begins until it does or its device has left: a failed end
// changes nothing, and one that went through removes the stage's record and tells the dialogs
// that the repair went through after all, or, when the mouse's stage was to follow, what the mouse
// says: that it is current, or silent, or was not written (and whether Repair will write it). After
// the receiver's stage the mouse's follows when the mouse itself needs its image: it waits in boot
// mode for it, or answers on its cable with another version. A mouse that answers with the image's
// version, on its cable or through its receiver, ends the repair at once. One that does not answer,
// or answers with another version only through its receiver, is waited for until the same limit has
// passed since the receiver's end; not written by then, it was not written. False once the
// repair has ended (or none ran). GUI thread.
bool Poll();

} // namespace RepairRun
