#include "settings/repairrun.h"

#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/locked.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "settings/devicefirmware.h"
#include "settings/upgradetransfer.h"
#include "settings/upgradewatchdog.h"

#include <QMetaObject>

#include <optional>

namespace {

constexpr int ReceiverStage = 0;
constexpr int MouseStage = 1;

// Fed and checked under the transfer's lock (UpgradeTransfer).
UpgradeWatchdog watchdog;

QString failureRecord(const RepairRun::State &s)
{
    const int target = s.RepairStage == ReceiverStage ? FirmwareImages::ReceiverTarget
                                                      : FirmwareImages::MouseTarget;
    return UpdateFailInfoText(target, s.RepairReceiverCode, s.RepairCid, s.RepairMid);
}

// The stage as it began: what its messages show and what its end settles and tells. A repair
// check after a give-up, which rewrites the repair's state, leaves a stage still awaited alone.
struct Stage
{
    int Number = ReceiverStage;
    int Count = 1;
    int FailedStage = ReceiverStage;
    bool EndsRepair = true;
    // The mouse's image and where its version is kept, for the mouse's stage and for the one
    // that was to follow the receiver's.
    QString MouseImageName;
    int Cid = 0;
    int Mid = 0;
    QString MouseVerName;
    // The version text of the image being written.
    QString VersionText;
};

void RepairCallback(const Stage &stage, UpgradeTransfer::Message message, int value);

// The transfer the repair began last. GUI thread only.
int repairTransfer = -1;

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
    const RepairRun::State s = RepairRun::Shared().get();
    Stage stage;
    stage.Number = s.RepairStage;
    stage.Count = s.RepairStageCount;
    stage.FailedStage = s.FailedStage;
    stage.EndsRepair = s.StageEndsRepair();
    stage.MouseImageName = s.MouseImageName;
    stage.Cid = s.RepairCid;
    stage.Mid = s.RepairMid;
    stage.MouseVerName = s.MouseVerName;
    FirmwareHeader header;
    FirmwareImages::ReadFirmwareHeader(image, &header);
    stage.VersionText = FirmwareImages::FirmwareVersionText(header.Version);
    switch (UpgradeTransfer::Begin(
        watchdog, watchdog.now(), failureRecord(s), image,
        [stage](UpgradeTransfer::Message message, int value) {
            RepairCallback(stage, message, value);
        },
        &repairTransfer)) {
    case UpgradeTransfer::Began::Yes:
        break;
    case UpgradeTransfer::Began::PreviousNotEnded:
        return StageStart::PreviousNotEnded;
    case UpgradeTransfer::Began::RecordNotWritten:
        return StageStart::RecordNotWritten;
    }
    return UpgradeTransfer::HandOver(repairTransfer, image) ? StageStart::Started
                                                            : StageStart::Refused;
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

// A mouse written keeps its version, as after the update engine's: the home page asks it before
// it offers the mouse's update.
void keepMouseVersion(const Stage &stage)
{
    if (stage.Number == MouseStage && !stage.MouseVerName.isEmpty())
        RegistryValues::SetMouseVer(stage.MouseVerName, stage.VersionText);
}

// The mouse whose stage was due was not written: the record of it that remains keeps Repair
// offered, which writes it once its cable is connected; without one, its update does.
RepairRun::Result mouseNotWritten()
{
    UpdateFailRecord record;
    return ReadUpdateFailRecord(&record) && record.Target == FirmwareImages::MouseTarget
               ? RepairRun::MouseNotWritten
               : RepairRun::MouseNeedsUpdate;
}

// Runs on the upgrade thread; the stage's record is settled.
void stageDone(const Stage &stage)
{
    keepMouseVersion(stage);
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

// The mouse whose stage follows the receiver's: whether its image (as the repair's check found it)
// can be taken now, and how the mouse answers for it.
struct MouseLook
{
    bool found = false;
    QByteArray image;
    DeviceFirmware::MouseAnswer answer = DeviceFirmware::MouseAnswer::Current;
};

// Asked of the mouse itself: the home page's list may not have been rebuilt yet when the receiver
// comes back, and a list being rebuilt holds nothing for a moment. Without its image there is
// nothing to ask, and nothing to wait for. GUI thread.
MouseLook lookAtMouse(const QString &imageName, int cid, int mid)
{
    MouseLook look;
    look.found = FirmwareImages::TakeFirmwareImage(FirmwareImages::MouseTarget, QString(),
                                                   imageName, cid, mid, &look.image);
    if (look.found)
        look.answer = DeviceFirmware::AskMouse(look.image, mid, FindHomeDevices());
    return look;
}

// The mouse needs its image: it waits in boot mode for it, or answers on its cable with another
// version, where its image is written.
bool mouseToWrite(const MouseLook &look)
{
    using DeviceFirmware::MouseAnswer;
    return look.found &&
           (look.answer == MouseAnswer::InBootMode || look.answer == MouseAnswer::Differs);
}

// How a repair whose mouse stage was due ends without writing the mouse, by what the mouse said
// last. Nothing when the failure stands: the mouse the record names has no image, and waits in
// boot mode as before, which is no repair.
std::optional<RepairRun::Result> endWithoutMouse(const MouseLook &look, int failedStage)
{
    using DeviceFirmware::MouseAnswer;
    if (!look.found && failedStage == MouseStage)
        return std::nullopt;
    // Its image was found by the check and now cannot be read: the mouse was not written. With no
    // image of it at all, there was nothing to write.
    if (!look.found)
        return FirmwareImages::UnreadImageFiles().isEmpty() ? RepairRun::Repaired
                                                            : RepairRun::MouseImageUnread;
    switch (look.answer) {
    case MouseAnswer::Current:
        return RepairRun::MouseCurrent;
    case MouseAnswer::Silent:
        // A mouse that never answers cannot be told to plug in its cable.
        return RepairRun::MouseSilent;
    case MouseAnswer::InBootMode:
    case MouseAnswer::Differs:
    case MouseAnswer::DiffersOffItsCable:
        break;
    }
    return mouseNotWritten();
}

// After a receiver's stage that ended well too late for the repair, which has ended: what the
// mouse whose stage was to follow says now, as the repair's own look at it would have told, except
// that no stage follows. GUI thread.
void tellMouseAfterLateReceiver(const Stage &stage)
{
    // A run begun since shows its own ends.
    if (FirmwareRunUnderWay())
        return;
    const std::optional<RepairRun::Result> result =
        endWithoutMouse(lookAtMouse(stage.MouseImageName, stage.Cid, stage.Mid), stage.FailedStage);
    if (!result)
        return;
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigAutoRepair(*result);
    if (*result == RepairRun::Repaired)
        emit hub->SigProgress(0, 2);
    emit hub->SigUpDateButton(!HasUpdateFailRecord());
}

// Runs on the upgrade thread. The end of the stage the repair gave up on, no other transfer begun
// since. One that went through wrote its device after all: its record went as at any good end,
// and the failure shown gives way to the repair's success when the stage's success ends the
// repair, or to what the mouse whose stage was to follow says. A failed end leaves the record the
// stage began with, and the failure already shown.
void lateStageEnded(const Stage &stage, bool written)
{
    if (!written)
        return;
    keepMouseVersion(stage);
    if (!stage.EndsRepair) {
        // The mouse is asked on the GUI thread, as the repair asks it.
        QMetaObject::invokeMethod(
            PostMsg::GetInstance(), [stage] { tellMouseAfterLateReceiver(stage); },
            Qt::QueuedConnection);
        return;
    }
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigAutoRepair(RepairRun::Repaired);
    emit hub->SigUpDateButton(!HasUpdateFailRecord());
    emit hub->SigProgress(0, 2);
}

// Runs on the device library's upgrade thread, with the stage the transfer began with.
void RepairCallback(const Stage &stage, UpgradeTransfer::Message message, int value)
{
    const bool written = value == 1;
    switch (message) {
    case UpgradeTransfer::Message::Progress:
        progress(stage, value);
        break;
    case UpgradeTransfer::Message::End:
        if (written)
            stageDone(stage);
        else
            showFailure();
        break;
    case UpgradeTransfer::Message::LateEnd:
        lateStageEnded(stage, written);
        break;
    case UpgradeTransfer::Message::LeftBehindEnd:
        // The dialogs show another run by now; the mouse's version is its own.
        if (written)
            keepMouseVersion(stage);
        break;
    }
}

// After the receiver's stage. True while the repair still runs. GUI thread.
bool followWithMouse(const RepairRun::State &s)
{
    using DeviceFirmware::MouseAnswer;
    const MouseLook look = lookAtMouse(s.MouseImageName, s.RepairCid, s.RepairMid);
    // Its image is written on its cable only; one that does not answer at all may be plugged in.
    const bool awaited =
        look.answer == MouseAnswer::DiffersOffItsCable || look.answer == MouseAnswer::Silent;
    if (awaited && !watchdog.expired())
        return true;
    RepairRun::Shared().with([](RepairRun::State &shared) {
        shared.AwaitingMouse = false;
        watchdog.feed();
    });
    if (mouseToWrite(look))
        return beginStage(look.image);
    const std::optional<RepairRun::Result> result = endWithoutMouse(look, s.FailedStage);
    if (!result)
        showFailure();
    else if (*result == RepairRun::Repaired)
        showDone();
    else
        showEnd(*result);
    return false;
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
    if (!UpgradeTransfer::GiveUpIfSilent(repairTransfer, watchdog, nowMs))
        return true;
    // The stage's record has been there since its start, and stays: written again here, it could
    // follow the removal by a late end that went through.
    showFailure();
    return false;
}

} // namespace RepairRun
