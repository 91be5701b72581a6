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

// The run the engine began last, and the transfer of its image.
struct Current
{
    UpdateRun::Run run;
    UpgradeTransfer transfer;
};

// Never destroyed: the library's upgrade thread may still report while the process exits.
Locked<Current> &current()
{
    static auto *shared = new Locked<Current>;
    return *shared;
}

// Fed and checked under current()'s lock (UpgradeTransfer).
UpgradeWatchdog watchdog;

// A target's state goes from 1 only: a run that already ended keeps its result.
bool endRunning(std::atomic<qint32> &target, int result)
{
    int running = 1;
    return target.compare_exchange_strong(running, result);
}

void failRunningTargets()
{
    endRunning(State().ReceiverUpdateState, 3);
    endRunning(State().MouseUpdateState, 3);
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

void succeeded(const UpdateRun::Run &run)
{
    DeviceState &s = State();
    PostMsg *hub = PostMsg::GetInstance();
    // Settled before the target's state says it ended: the engine's next stage, started once it
    // does, writes its own record. A record that could not be removed keeps Repair offered; the
    // next stage and the repair find its device current and let it go.
    UpgradeSucceeded(run.FailRecord, run.ReplacedRecord);
    if (endRunning(s.ReceiverUpdateState, 2)) {
        // With a mouse stage to follow, the dialog shows the end only after it.
        if (s.UpdateStageCount.load() == 1)
            emit hub->SigProgress(0, 2);
        emit hub->SigLabelText(0, run.VersionText);
    }
    if (endRunning(s.MouseUpdateState, 2)) {
        RegistryValues::SetMouseVer(run.MouseVerName, run.VersionText);
        if (run.SuccessIsTheEnd)
            emit hub->SigProgress(0, 2);
        emit hub->SigLabelText(1, run.VersionText);
    }
}

// A failed end, or the library's silence: `record` is written again only for an end the library
// reported, as the silence check could follow a late end that went through.
void failed(const QString &record)
{
    UpdateRun::WriteLog();
    State().MouseFirmwareNew = 0;
    State().ReceiverFirmwareNew = 0;
    failRunningTargets();
    // Written before the failure is shown: whoever shows it may look for the record at once.
    if (!record.isEmpty())
        RegistryValues::SetUpdateFailInfo(record);
    emit PostMsg::GetInstance()->SigProgress(0, 1);
}

// Runs on the upgrade thread. The transfer the engine gave up on wrote its device after all: its
// record goes as at any good end (a record of the other device that it replaced comes back), the
// target counts as updated and shows its version, and the failure shown gives way to the success
// when this stage's success would have ended the run and no run has started since. No stage
// follows it: the run ended with the failure. A stage starting meanwhile settles the record once
// the library answers it (UpgradeTransfer).
void lateSucceeded(const UpdateRun::Run &run, const UpgradeTransfer &transfer)
{
    if (!transfer.Starting)
        UpgradeSucceeded(transfer.LateRecord, transfer.LateReplacedRecord);
    // A run started since has set the state itself.
    int failedState = 3;
    UpdateRun::TargetState(run.Target).compare_exchange_strong(failedState, 2);
    const bool mouse = run.Target == FirmwareImages::MouseTarget;
    if (mouse)
        RegistryValues::SetMouseVer(run.MouseVerName, run.VersionText);
    PostMsg *hub = PostMsg::GetInstance();
    if (transfer.LateEndTells && State().AutoRepairRunning.load() == 0)
        emit hub->SigProgress(0, 2);
    emit hub->SigLabelText(mouse ? 1 : 0, run.VersionText);
}

} // namespace

namespace UpdateRun {

std::atomic<qint32> &TargetState(int target)
{
    return target == FirmwareImages::MouseTarget ? State().MouseUpdateState
                                                 : State().ReceiverUpdateState;
}

void AnotherRunStarts()
{
    current().with([](Current &c) { c.transfer.LateEndTells = false; });
}

bool Begin(const Run &run)
{
    current().with([](Current &c) { c.transfer.starting(); });
    Run begun = run;
    if (!ArmUpdateFailInfo(run.FailRecord, &begun.ReplacedRecord)) {
        current().with([](Current &c) { c.transfer.notTaken(QString()); });
        return false;
    }
    // A record of a device that is already current would offer a repair of nothing once the
    // upgrade ended well.
    begun.ReplacedRecord = DeviceFirmware::RecordToRestore(begun.ReplacedRecord);
    const qint64 now = watchdog.now();
    current().with([&begun, now](Current &c) {
        c.run = begun;
        c.transfer.begin(watchdog, now);
    });
    return true;
}

void Taken()
{
    current().with(
        [](Current &c) { c.run.ReplacedRecord = c.transfer.taken(c.run.ReplacedRecord); });
}

bool GaveUpOnSilence()
{
    // Read before the lock: a message that comes meanwhile has not been silent.
    const qint64 now = watchdog.now();
    const bool gaveUp = current().with([now](Current &c) {
        // Whether the stage's success would have ended the run in the dialog (succeeded()).
        const bool tells = c.run.Target == FirmwareImages::MouseTarget
                               ? c.run.SuccessIsTheEnd
                               : State().UpdateStageCount.load() == 1;
        return c.transfer.giveUpIfSilent(watchdog, now, c.run.FailRecord, c.run.ReplacedRecord,
                                         tells);
    });
    if (!gaveUp)
        return false;
    // The stage's record has been there since Begin, and stays.
    failed(QString());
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

bool WriteLog()
{
    const QString path = UserDir::filePath(QStringLiteral("Exception/UpDateLog.txt"));
    if (!QFileInfo(path).dir().exists())
        return false;
    const char *const *lines = UsbUpgradeC_GetLogs();
    QByteArray text;
    for (int i = 0; lines && i < UpgradeLogLines; ++i)
        text += QByteArray(lines[i] ? lines[i] : "") + '\n';
    return WholeFile::write(path, text);
}

void Refused()
{
    const QString replaced = current().with([](Current &c) {
        return c.run.ReplacedRecord = c.transfer.notTaken(c.run.ReplacedRecord);
    });
    WriteLog();
    RestoreUpdateFailInfo(replaced);
    failRunningTargets();
    emit PostMsg::GetInstance()->SigProgress(0, 1);
}

} // namespace UpdateRun

// Runs on the device library's upgrade thread.
int UpdateCallback(unsigned char *message)
{
    if (!message || message[0] != 7 || (message[1] != 1 && message[1] != 2))
        return 0;
    Current claimedFor;
    const UpgradeTransfer::Claim claimed = current().with([message, &claimedFor](Current &c) {
        const UpgradeTransfer::Claim claim = c.transfer.claim(watchdog, message);
        claimedFor = c;
        return claim;
    });
    const UpdateRun::Run &run = claimedFor.run;
    switch (claimed) {
    case UpgradeTransfer::Claim::None:
        break;
    case UpgradeTransfer::Claim::LateEnd:
        // A failed end leaves the record the stage began with, and the failure already shown;
        // the library now tells why.
        if (message[2] == 1)
            lateSucceeded(run, claimedFor.transfer);
        else
            UpdateRun::WriteLog();
        break;
    case UpgradeTransfer::Claim::Message:
        if (message[1] == 1)
            progress(message[2]);
        else if (message[2] == 1)
            succeeded(run);
        else
            failed(run.FailRecord);
        break;
    }
    return 0;
}
