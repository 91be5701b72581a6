#include "settings/updaterun.h"

#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/hotplug.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "platform/wholefile.h"
#include "settings/repairrun.h"
#include "settings/upgradetransfer.h"
#include "settings/upgradewatchdog.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The transfer the engine began last, and its run: what its refusal and its give-up settle. GUI
// thread only; the library's thread reports on each transfer with a copy of its own run.
int engineTransfer = -1;
UpdateRun::Run begunLast;

// Fed and checked under the transfer's lock (UpgradeTransfer).
UpgradeWatchdog watchdog;

// A target's state goes from 1 only: a run that already ended keeps its result.
bool endRunning(std::atomic<qint32> &target, int result)
{
    int running = 1;
    return target.compare_exchange_strong(running, result);
}

// Progress is split between the stages of a two-target update: the receiver fills the first half,
// the mouse the second.
void progress(int percent)
{
    DeviceState &s = State();
    const bool oneStage = s.UpdateStageCount.load() == 1;
    PostMsg *hub = PostMsg::GetInstance();
    if (s.ReceiverUpdateState.load() == 1)
        emit hub->SigProgress(oneStage ? percent : percent / 2, 0);
    if (s.MouseUpdateState.load() == 1)
        emit hub->SigProgress(oneStage ? percent : percent / 2 + 50, 0);
}

// Every running target fails, and the failure is shown.
void failRunningTargets()
{
    endRunning(State().ReceiverUpdateState, 3);
    endRunning(State().MouseUpdateState, 3);
    emit PostMsg::GetInstance()->SigProgress(0, 1);
}

// A transfer that failed or fell silent ends the run: no stage follows it (SlotContinue reads the
// flags).
void failed()
{
    State().MouseFirmwareNew = 0;
    State().ReceiverFirmwareNew = 0;
    failRunningTargets();
}

// The mouse holds the image's version now, whoever shows it.
void keepVersion(const UpdateRun::Run &run)
{
    if (run.Target == FirmwareImages::MouseTarget)
        RegistryValues::SetMouseVer(run.MouseVerName, run.VersionText);
}

// The run's target was written: its version is kept and shown, and the dialogs hear of the
// success when it ends the run.
void wentThrough(const UpdateRun::Run &run)
{
    keepVersion(run);
    PostMsg *hub = PostMsg::GetInstance();
    if (run.SuccessIsTheEnd)
        emit hub->SigProgress(0, 2);
    emit hub->SigLabelText(run.Target == FirmwareImages::MouseTarget ? 1 : 0, run.VersionText);
}

// The end of the image being written, as the library reported it; its record is settled, and
// the engine's next stage may begin once the target's state says the stage ended. Runs on the
// upgrade thread.
void ended(const UpdateRun::Run &run, bool written)
{
    if (!written) {
        UpdateRun::WriteLog();
        failed();
    } else if (endRunning(UpdateRun::TargetState(run.Target), 2)) {
        wentThrough(run);
    }
}

// The end of the transfer the engine gave up on, no other begun since: it settles that transfer's
// own run. One that went through wrote its device after all: the target counts as updated and
// shows its version, and the failure shown gives way to the success when this stage's success
// ends the run; a receiver whose mouse was to follow was written, and the mouse was not. No stage
// follows it: the run ended with the failure. A failed end leaves the failure already shown; the
// library now tells why. Runs on the upgrade thread.
void lateEnded(const UpdateRun::Run &run, bool written)
{
    if (!written) {
        UpdateRun::WriteLog();
        return;
    }
    int failedState = 3;
    UpdateRun::TargetState(run.Target).compare_exchange_strong(failedState, 2);
    wentThrough(run);
    if (!run.SuccessIsTheEnd && run.Target == FirmwareImages::ReceiverTarget) {
        emit PostMsg::GetInstance()->SigAutoRepair(RepairRun::ReceiverWrittenMouseNot);
        // The dialog turns to what the devices need now, the mouse's update, as after the
        // receiver's return; saying that the receiver was written.
        CheckUpdateAgain();
    }
}

} // namespace

namespace UpdateRun {

std::atomic<qint32> &TargetState(int target)
{
    return target == FirmwareImages::MouseTarget ? State().MouseUpdateState
                                                 : State().ReceiverUpdateState;
}

Began Begin(const Run &run, const QByteArray &image)
{
    begunLast = run;
    return UpgradeTransfer::Begin(
        watchdog, watchdog.now(), run.FailRecord, image,
        [run](UpgradeTransfer::Message message, int value) { UpdateCallback(run, message, value); },
        &engineTransfer);
}

bool HandOver(const QByteArray &image)
{
    // Refused, its record goes back to what it replaced before anyone hears of the failure.
    if (UpgradeTransfer::HandOver(engineTransfer, image))
        return true;
    WriteLog();
    if (!begunLast.ReceiverWritten) {
        failRunningTargets();
        return false;
    }
    // The mouse that was to follow the receiver written keeps its firmware; the end says both.
    endRunning(State().MouseUpdateState, 3);
    emit PostMsg::GetInstance()->SigAutoRepair(RepairRun::ReceiverWrittenMouseNot);
    return false;
}

bool GaveUpOnSilence()
{
    // Read before the lock: a message that comes meanwhile has not been silent.
    if (!UpgradeTransfer::GiveUpIfSilent(engineTransfer, watchdog, watchdog.now()))
        return false;
    // The stage's record has been there since Begin, and stays.
    WriteLog();
    failed();
    return true;
}

void SetSilenceClockForTests(UpgradeWatchdog::Clock clock)
{
    watchdog.setClockForTest(clock);
}

void SetSilenceLimitMsForTest(int milliseconds)
{
    watchdog.setLimitMsForTest(milliseconds);
}

QString LogPath()
{
    return UserDir::filePath(QStringLiteral("Exception/UpDateLog.txt"));
}

bool WriteLog()
{
    const QString path = LogPath();
    if (!QFileInfo(path).dir().exists())
        return false;
    const char *const *lines = UsbUpgradeC_GetLogs();
    QByteArray text;
    bool said = false;
    for (int i = 0; lines && i < UpgradeLogLines; ++i) {
        const QByteArray line(lines[i] ? lines[i] : "");
        said = said || !line.isEmpty();
        text += line + '\n';
    }
    return said && WholeFile::write(path, text);
}

} // namespace UpdateRun

// Runs on the device library's upgrade thread.
void UpdateCallback(const UpdateRun::Run &run, UpgradeTransfer::Message message, int value)
{
    const bool written = value == 1;
    switch (message) {
    case UpgradeTransfer::Message::Progress:
        progress(value);
        break;
    case UpgradeTransfer::Message::End:
        ended(run, written);
        break;
    case UpgradeTransfer::Message::LateEnd:
        lateEnded(run, written);
        break;
    case UpgradeTransfer::Message::LeftBehindEnd:
        // The dialogs and the labels show another run by now; the mouse's version is its own.
        if (written)
            keepVersion(run);
        else
            UpdateRun::WriteLog();
        break;
    }
}
