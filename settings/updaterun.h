#pragma once

#include "settings/upgradewatchdog.h"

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
    // What the record replaced when the run began, unless its device was current then (Begin
    // fills it in).
    QString ReplacedRecord;
    // The mouse's success ends the run in the dialog (SigProgress(0, 2)); not when an earlier
    // stage left something that its end says instead.
    bool SuccessIsTheEnd = true;
    // The target being written (FirmwareImages::MouseTarget or ReceiverTarget).
    int Target = 0;
};

// The update state of `target` (FirmwareImages::MouseTarget or ReceiverTarget): MouseUpdateState
// or ReceiverUpdateState. Any thread.
std::atomic<qint32> &TargetState(int target);

// A target's update starts (the start routine, before its first step): the dialog shows this run
// from now on, so the end of a transfer the engine gave up on earlier no longer tells it. GUI
// thread.
void AnotherRunStarts();
// Just before UsbUpgrade_Start: writes the run's failure record, which only a success removes, as
// the device may be cut off in boot mode at any moment from now on. Also starts the silence clock.
// False when the record could not be written: the upgrade must not start then, as nothing could
// repair a device cut off in the middle of it. GUI thread: it asks the devices.
bool Begin(const Run &run);
// The library took the image Begin was for. GUI thread.
void Taken();
// The engine's look at the running upgrade: true when the library has said nothing for the
// silence limit (UpgradeWatchdog::LimitMs) since its last upgrade message, or since Begin. The
// upgrade then counts as failed as after a failed end (UpdateCallback), except that its failure
// record, there since Begin, is not written again. The library may yet end that transfer (a busy
// machine can hold it up that long): a failed end only puts the library's reasons in the update
// log, and one that went through removes the record, counts the target as updated (state 2, its
// version shown) and, when its success would have ended the run, tells the dialogs that the run
// went through after all, unless a run has started since. GUI thread.
bool GaveUpOnSilence();
// Tests only: the clock the silence is measured on (UpgradeWatchdog::setClockForTest), so that a
// test can stand at the limit instead of waiting it out; null for the monotonic clock. Set before
// the run begins. The engine reads it before it decides, outside the lock the callback decides
// under.
void SetSilenceClockForTests(UpgradeWatchdog::Clock clock);
// Tests only: a shorter silence limit, so that a test need not wait half a minute.
void SetSilenceLimitMsForTest(int milliseconds);

// The library refused the image: every running target fails (state 3, the failure shown, the
// library's reasons in the update log), and the record Begin replaced comes back, as the device
// holds what it held before. GUI thread.
void Refused();

// Writes the library's eight lines on the last failed upgrade to the update log, one line each
// (LF). Without a place to write them (no Exception folder) nothing is written and the library is
// not asked. Any thread.
bool WriteLog();

} // namespace UpdateRun

// The callback handed to UsbUpgrade_Start: {7, 1, percent} progress, {7, 2, 1} success,
// {7, 2, other} failure (the update log, both new-firmware flags cleared, every running target
// failed, the failure shown, and the failure record for the repair, as the device may be
// half-written); the end of a transfer the engine gave up on settles that transfer
// (GaveUpOnSilence). Anything else, or a message while no image is being written, is ignored. Runs
// on the device library's upgrade thread.
int UpdateCallback(unsigned char *message);
