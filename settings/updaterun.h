#pragma once

#include "settings/upgradetransfer.h"
#include "settings/upgradewatchdog.h"

#include <QByteArray>
#include <QString>

#include <atomic>

// One firmware upgrade as the update engine (FormSetting) starts it and the device library's
// upgrade callback reports on it. The engine begins a run with a copy of what the callback needs,
// so that a later image search on the GUI thread, which replaces the image held for the engine,
// cannot change what a running upgrade reports. Nothing here touches a widget: the callback and
// the failures write the update states, the new-firmware flags, the registry and the update log,
// and tell the pages through the hub.
namespace UpdateRun {

struct Run
{
    // The image's version as the version labels show it.
    QString VersionText;
    // The registry value that keeps the model's mouse version ("MouseVer" + CID + MID).
    QString MouseVerName;
    // UpdateFailInfo for this run: target, receiver class, customer and model id.
    QString FailRecord;
    // This stage's success ends the run in the dialog (SigProgress(0, 2)): decided once, as the
    // engine builds the stage, and asked nowhere else. Not when a stage is to follow, nor when a
    // device of the run was not written and the run's end says so instead.
    bool SuccessIsTheEnd = true;
    // The target being written (FirmwareImages::MouseTarget or ReceiverTarget).
    int Target = 0;
    // The mouse's stage follows the receiver's, written in the same run: an end that does not
    // write the mouse says that the receiver was written.
    bool ReceiverWritten = false;
};

// The update state of `target` (FirmwareImages::MouseTarget or ReceiverTarget): MouseUpdateState
// or ReceiverUpdateState. Any thread.
std::atomic<qint32> &TargetState(int target);

using Began = UpgradeTransfer::Began;
// Just before the image is handed over: writes the run's failure record, which only a success
// removes, as the device may be cut off in boot mode at any moment from now on, and opens the
// transfer (its messages count, the silence clock starts). GUI thread: it asks the devices.
Began Begin(const Run &run, const QByteArray &image);
// Hands the image of the run begun last to the library. False when the library refused it: every
// running target then fails (state 3, the failure shown, the library's reasons in the update log),
// and the record Begin replaced comes back, as the device holds what it held before. When the
// receiver of the run was written and the mouse's image is refused, the end says so. GUI thread.
bool HandOver(const QByteArray &image);
// The engine's look at the running upgrade: true when the library has said nothing for the
// silence limit (UpgradeWatchdog::LimitMs) since its last upgrade message, or since Begin. The
// upgrade then counts as failed as after a failed end (UpdateCallback), except that its failure
// record, there since Begin, is not written again. The library may yet end that transfer (a busy
// machine can hold it up that long), and no other transfer begins until it does or its device
// has left: a failed end only puts the library's reasons in the update log, and one that went
// through settles this run after all (its record removed, the target updated and its version
// shown, and the dialogs told: that the update went through when its success ends the run, else
// that the receiver was written and the mouse was not). GUI thread.
bool GaveUpOnSilence();
// Tests only: the clock the silence is measured on (UpgradeWatchdog::setClockForTest), so that a
// test can stand at the limit instead of waiting it out; null for the monotonic clock. Set before
// the run begins. The engine reads it before it decides, outside the lock the callback decides
// under.
void SetSilenceClockForTests(UpgradeWatchdog::Clock clock);
// Tests only: a shorter silence limit, so that a test need not wait half a minute.
void SetSilenceLimitMsForTest(int milliseconds);

// <user folder>/Exception/UpDateLog.txt, the update log.
QString LogPath();

// Writes the library's eight lines on the last failed upgrade to the update log, one line each
// (LF). Nothing is written, and false returned, without a place to write them (no Exception
// folder; the library is not asked then) or when the library says nothing at all: the last log
// stays. Any thread.
bool WriteLog();

} // namespace UpdateRun

// What the library says of the engine's transfer `run`: {7, 1, percent} progress, {7, 2, 1}
// success, {7, 2, other} failure (the update log, both new-firmware flags cleared, every running
// target failed, the failure shown; the record was written again before, as the device may be
// half-written). The end of a transfer the engine gave up on settles that transfer
// (GaveUpOnSilence); one left behind by a device that left keeps the mouse's version it wrote and
// tells no one. Runs on the device library's upgrade thread.
void UpdateCallback(const UpdateRun::Run &run, UpgradeTransfer::Message message, int value);
