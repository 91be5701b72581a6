#include "settings/repairrun.h"

#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/locked.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "platform/devicelib/devicelib.h"
#include "settings/devicefirmware.h"
#include "settings/upgradetransfer.h"
#include "settings/upgradewatchdog.h"

namespace {

constexpr int ReceiverStage = 0;
constexpr int MouseStage = 1;
// The transfer time-out the device library is given.
constexpr int UpgradeTimeoutMs = 10000;

constexpr auto Owner = UpgradeTransfer::Owner::Repair;

// Fed and checked under the transfer's lock (UpgradeTransfer).
UpgradeWatchdog watchdog;

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

QString failureRecord(const RepairRun::State &s)
{
    const int target = s.RepairStage == ReceiverStage ? FirmwareImages::ReceiverTarget
                                                      : FirmwareImages::MouseTarget;
    return UpdateFailInfoText(target, s.RepairReceiverCode, s.RepairCid, s.RepairMid);
}

// The stage of the repair's open transfer as it began: what its messages show and what its end
// settles and tells. Only a stage's start writes it, while no transfer is open: a repair check
// after a give-up, which rewrites the repair's state, leaves the stage awaited alone.
struct Stage
{
    int Number = ReceiverStage;
    int Count = 1;
    int FailedStage = ReceiverStage;
    // The stage's failure record, and what it replaced as it began.
    QString Record;
    QString ReplacedRecord;
    bool EndsRepair = true;
};

// Never destroyed: the library's upgrade thread may still report while the process exits.
Locked<Stage> &openStage()
{
    static auto *stage = new Locked<Stage>;
    return *stage;
}

// The flags go back before the dialogs hear of the end: a dialog that shows the end must find
// itself closable.
void endRun()
{
    RepairRun::Shared().with([](RepairRun::State &s) { s.RepairBusy = false; });
    ::State().AutoRepairRunning = 0;
    ::State().UpdateIdle = 1;
}

// A record of the other device, still waiting in boot mode, keeps Repair offered.
void showDone()
{
    endRun();
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigAutoRepair(RepairRun::Repaired);
    emit hub->SigUpDateButton(!HasUpdateFailRecord());
    emit hub->SigProgress(0, 2);
}

// The home page offers Repair as long as a failure record remains.
void showFailure()
{
    endRun();
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigAutoRepair(RepairRun::Failed);
    emit hub->SigUpDateButton(!HasUpdateFailRecord());
    emit hub->SigProgress(0, 6);
}

// An end that is neither a success nor a failed transfer: the dialog shows it from the result
// alone.
void showEnd(RepairRun::Result result)
{
    endRun();
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigAutoRepair(result);
    emit hub->SigUpDateButton(!HasUpdateFailRecord());
}

void progress(const Stage &stage, int percent)
{
    int value = percent;
    if (stage.Count == 2)
        value = percent / 2 + (stage.Number == MouseStage ? 50 : 0);
    emit PostMsg::GetInstance()->SigAutoRepairProgress(value);
}

enum class StageStart
{
    Started,
    PreviousNotEnded,
    RecordNotWritten,
    Refused,
};

// The stage Shared() names: its record is written before the library is asked, and what it
// replaced is kept for the stage's end. Not while another transfer is open; without its record
// the stage does not start; refused by the library, the replaced record comes back. GUI thread.
StageStart startStage(const QByteArray &image)
{
    if (!UpgradeTransfer::MayBegin())
        return StageStart::PreviousNotEnded;
    const RepairRun::State s = RepairRun::Shared().get();
    Stage stage;
    stage.Number = s.RepairStage;
    stage.Count = s.RepairStageCount;
    stage.FailedStage = s.FailedStage;
    stage.Record = failureRecord(s);
    stage.EndsRepair = s.StageEndsRepair();
    if (!ArmUpdateFailInfo(stage.Record, &stage.ReplacedRecord))
        return StageStart::RecordNotWritten;
    // A record of a device that is already current would offer a repair of nothing once the
    // stage ended well.
    stage.ReplacedRecord = DeviceFirmware::RecordToRestore(stage.ReplacedRecord);
    openStage().set(stage);
    UpgradeTransfer::Begin(Owner, watchdog, watchdog.now(), stage.Record, image);
    if (UsbUpgrade_Start(bytesOf(image), image.size(), &RepairCallback, UpgradeTimeoutMs))
        return StageStart::Started;
    UpgradeTransfer::NotTaken(Owner);
    RestoreUpdateFailInfo(stage.ReplacedRecord);
    return StageStart::Refused;
}

// Starts the stage, or tells why it did not start. True when it started.
bool beginStage(const QByteArray &image)
{
    switch (startStage(image)) {
    case StageStart::Started:
        return true;
    case StageStart::PreviousNotEnded:
        showEnd(RepairRun::PreviousNotEnded);
        return false;
    case StageStart::RecordNotWritten:
        showEnd(RepairRun::NotStarted);
        return false;
    case StageStart::Refused:
        break;
    }
    showFailure();
    return false;
}

// Runs on the upgrade thread.
void stageDone(const Stage &stage)
{
    // Settled before anyone is told and before the transfer closes: the home page reads the
    // record when the repaired device comes back, and the mouse's stage writes its own. A record
    // of the other device, which this stage replaced, comes back.
    UpgradeSucceeded(stage.Record, stage.ReplacedRecord);
    UpgradeTransfer::Settled(Owner);
    if (stage.EndsRepair) {
        showDone();
        return;
    }
    // The repair stays busy; the dialog's Poll looks for the mouse. The end's claim fed the
    // watchdog: the wait is limited from here.
    RepairRun::Shared().with([](RepairRun::State &shared) {
        shared.RepairStage = MouseStage;
        shared.AwaitingMouse = true;
    });
}

// Runs on the upgrade thread. Written before the failure is shown: whoever shows it may look for
// the record at once.
void stageFailed(const Stage &stage)
{
    RegistryValues::SetUpdateFailInfo(stage.Record);
    UpgradeTransfer::Settled(Owner);
    showFailure();
}

// Runs on the upgrade thread. The end of the stage the repair gave up on: it settles that stage,
// as no other transfer began meanwhile. One that went through wrote its device after all: its
// record goes as at any good end (a record of the other device that it replaced comes back), and
// the failure shown gives way to the repair's success when the stage's success ends the repair.
// The repair ended with that stage, so no mouse stage follows it: a mouse that was to be written
// was not, which the end now says, unless the record names the mouse, which still waits in boot
// mode (the failure stands). A failed end leaves the record the stage began with, and the
// failure already shown. The transfer closes only then: nothing begun after it is touched.
void lateStageEnded(const Stage &stage, bool written)
{
    if (written) {
        UpgradeSucceeded(stage.Record, stage.ReplacedRecord);
        PostMsg *hub = PostMsg::GetInstance();
        if (stage.EndsRepair) {
            emit hub->SigAutoRepair(RepairRun::Repaired);
            emit hub->SigUpDateButton(!HasUpdateFailRecord());
            emit hub->SigProgress(0, 2);
        } else if (stage.FailedStage == ReceiverStage) {
            emit hub->SigAutoRepair(RepairRun::MouseNotWritten);
            emit hub->SigUpDateButton(!HasUpdateFailRecord());
        }
    }
    UpgradeTransfer::Settled(Owner);
}

// After the receiver's stage. True while the repair still runs. GUI thread.
bool followWithMouse(const RepairRun::State &s)
{
    using DeviceFirmware::MouseAnswer;
    QByteArray image;
    const bool found = FirmwareImages::TakeFirmwareImage(
        FirmwareImages::MouseTarget, QString(), s.MouseImageName, s.RepairCid, s.RepairMid, &image);
    // Asked of the mouse itself: the home page's list may not have been rebuilt yet when the
    // receiver comes back, and a list being rebuilt holds nothing for a moment. Without its image
    // there is nothing to wait for.
    const MouseAnswer answer = found
                                   ? DeviceFirmware::AskMouse(image, s.RepairMid, FindHomeDevices())
                                   : MouseAnswer::Current;
    // Its image is written on its cable only; one that does not answer at all may be plugged in.
    const bool awaited = answer == MouseAnswer::DiffersOffItsCable || answer == MouseAnswer::Silent;
    if (awaited && !watchdog.expired())
        return true;
    RepairRun::Shared().with([](RepairRun::State &shared) {
        shared.AwaitingMouse = false;
        watchdog.feed();
    });
    if (!found && s.FailedStage == MouseStage) {
        // The mouse the record names has no image: it waits in boot mode as before, which is no
        // repair.
        showFailure();
        return false;
    }
    if (!found && !FirmwareImages::UnreadImageFiles().isEmpty()) {
        // Its image was found by the check and now cannot be read: the mouse was not written.
        showEnd(RepairRun::MouseImageUnread);
        return false;
    }
    if (awaited) {
        // How it answered last: a mouse that never answers cannot be told to plug in its cable.
        showEnd(answer == MouseAnswer::Silent ? RepairRun::MouseSilent
                                              : RepairRun::MouseNotWritten);
        return false;
    }
    if (!found) {
        showDone();
        return false;
    }
    if (answer == MouseAnswer::Current) {
        showEnd(RepairRun::MouseCurrent);
        return false;
    }
    return beginStage(image);
}

} // namespace

namespace RepairRun {

Locked<State> &Shared()
{
    // Never destroyed: the library's upgrade thread may still report while the process exits.
    static auto *state = new Locked<State>;
    return *state;
}

bool State::StageEndsRepair() const
{
    return RepairStage == MouseStage || !MouseFollows;
}

bool Busy()
{
    return Shared().get().RepairBusy;
}

int SilenceLimitMs()
{
    return int(watchdog.limitMs());
}

void SetSilenceLimitMsForTest(int milliseconds)
{
    watchdog.setLimitMsForTest(milliseconds);
}

bool Start(int stage, const QByteArray &image)
{
    Shared().with([stage](State &s) {
        s.RepairStage = stage;
        s.RepairBusy = true;
        s.AwaitingMouse = false;
        // The mouse belongs to the repair when the check found its image too, or the record
        // names it.
        s.MouseFollows =
            stage == ReceiverStage && (s.RepairStageCount == 2 || s.FailedStage == MouseStage);
    });
    ::State().AutoRepairRunning = 1;
    ::State().UpdateIdle = 0;
    return beginStage(image);
}

bool Poll()
{
    // Read before the transfer's lock: a message that comes meanwhile has not been silent.
    const qint64 nowMs = watchdog.now();
    const State s = Shared().get();
    if (!s.RepairBusy)
        return false;
    if (s.AwaitingMouse)
        return followWithMouse(s);
    if (!UpgradeTransfer::GiveUpIfSilent(Owner, watchdog, nowMs))
        return true;
    // The stage's record has been there since its start, and stays: written again here, it could
    // follow the removal by a late end that went through.
    showFailure();
    return false;
}

} // namespace RepairRun

// Runs on the device library's upgrade thread.
int RepairCallback(unsigned char *message)
{
    if (!message || message[0] != 7 || (message[1] != 1 && message[1] != 2))
        return 0;
    const bool written = message[2] == 1;
    switch (UpgradeTransfer::ClaimMessage(Owner, watchdog, message)) {
    case UpgradeTransfer::Claim::None:
        break;
    case UpgradeTransfer::Claim::Progress:
        progress(openStage().get(), message[2]);
        break;
    case UpgradeTransfer::Claim::End:
        if (written)
            stageDone(openStage().get());
        else
            stageFailed(openStage().get());
        break;
    case UpgradeTransfer::Claim::LateEnd:
        lateStageEnded(openStage().get(), written);
        break;
    }
    return 0;
}
