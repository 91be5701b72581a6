#include "settings/updaterun.h"

#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/locked.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "platform/wholefile.h"
#include "settings/devicefirmware.h"
#include "settings/upgradetransfer.h"
#include "settings/upgradewatchdog.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr auto Owner = UpgradeTransfer::Owner::Update;

// The run of the engine's open transfer, or of the last one: Begin replaces it only while no
// transfer is open (UpgradeTransfer), so an end always finds its own run here.
// Never destroyed: the library's upgrade thread may still report while the process exits.
Locked<UpdateRun::Run> &current()
{
    static auto *shared = new Locked<UpdateRun::Run>;
    return *shared;
}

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

// The run's target was written: its version is kept and shown, and the dialogs hear of the
// success when it ends the run.
void wentThrough(const UpdateRun::Run &run)
{
    const bool mouse = run.Target == FirmwareImages::MouseTarget;
    if (mouse)
        RegistryValues::SetMouseVer(run.MouseVerName, run.VersionText);
    PostMsg *hub = PostMsg::GetInstance();
    if (run.SuccessIsTheEnd)
        emit hub->SigProgress(0, 2);
    emit hub->SigLabelText(mouse ? 1 : 0, run.VersionText);
}

// The end of the image being written, as the library reported it. Runs on the upgrade thread.
void ended(const UpdateRun::Run &run, bool written)
{
    // The record is settled before the transfer closes and before the target's state says the
    // stage ended: the engine's next stage, started once it does, writes its own. A record that
    // could not be removed keeps Repair offered; the next stage and the repair find its device
    // current and let it go. A failed end writes it again before the failure is shown: whoever
    // shows it may look for the record at once.
    if (written) {
        UpgradeSucceeded(run.FailRecord, run.ReplacedRecord);
    } else {
        UpdateRun::WriteLog();
        RegistryValues::SetUpdateFailInfo(run.FailRecord);
    }
    UpgradeTransfer::Settled(Owner);
    if (!written)
        failed();
    else if (endRunning(UpdateRun::TargetState(run.Target), 2))
        wentThrough(run);
}

// The end of the transfer the engine gave up on: it settles that transfer's own run, as no other
// transfer began meanwhile. One that went through wrote its device after all: its record goes as
// at any good end (a record of the other device that it replaced comes back), the target counts
// as updated and shows its version, and the failure shown gives way to the success when this
// stage's success ends the run. No stage follows it: the run ended with the failure. A failed end
// leaves the record the stage began with and the failure already shown; the library now tells
// why. The transfer closes only then: nothing begun after it is touched. Runs on the upgrade
// thread.
void lateEnded(const UpdateRun::Run &run, bool written)
{
    if (written) {
        UpgradeSucceeded(run.FailRecord, run.ReplacedRecord);
        int failedState = 3;
        UpdateRun::TargetState(run.Target).compare_exchange_strong(failedState, 2);
        wentThrough(run);
    } else {
        UpdateRun::WriteLog();
    }
    UpgradeTransfer::Settled(Owner);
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
    if (!UpgradeTransfer::MayBegin())
        return Began::PreviousNotEnded;
    Run begun = run;
    if (!ArmUpdateFailInfo(run.FailRecord, &begun.ReplacedRecord))
        return Began::RecordNotWritten;
    // A record of a device that is already current would offer a repair of nothing once the
    // upgrade ended well.
    begun.ReplacedRecord = DeviceFirmware::RecordToRestore(begun.ReplacedRecord);
    current().set(begun);
    UpgradeTransfer::Begin(Owner, watchdog, watchdog.now(), begun.FailRecord, image);
    return Began::Yes;
}

bool GaveUpOnSilence()
{
    // Read before the lock: a message that comes meanwhile has not been silent.
    if (!UpgradeTransfer::GiveUpIfSilent(Owner, watchdog, watchdog.now()))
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

void Refused()
{
    UpgradeTransfer::NotTaken(Owner);
    WriteLog();
    RestoreUpdateFailInfo(current().get().ReplacedRecord);
    failRunningTargets();
}

} // namespace UpdateRun

// Runs on the device library's upgrade thread.
int UpdateCallback(unsigned char *message)
{
    if (!message || message[0] != 7 || (message[1] != 1 && message[1] != 2))
        return 0;
    const bool written = message[2] == 1;
    switch (UpgradeTransfer::ClaimMessage(Owner, watchdog, message)) {
    case UpgradeTransfer::Claim::None:
        break;
    case UpgradeTransfer::Claim::Progress:
        progress(message[2]);
        break;
    case UpgradeTransfer::Claim::End:
        ended(current().get(), written);
        break;
    case UpgradeTransfer::Claim::LateEnd:
        lateEnded(current().get(), written);
        break;
    }
    return 0;
}
