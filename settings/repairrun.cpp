#include "settings/repairrun.h"

#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "platform/devicelib/devicelib.h"
#include "settings/devicefirmware.h"
#include "settings/upgradewatchdog.h"

namespace {

constexpr int ReceiverStage = 0;
constexpr int MouseStage = 1;
// The transfer time-out the device library is given.
constexpr int UpgradeTimeoutMs = 10000;

// Fed and checked under Shared()'s lock (UpgradeTransfer).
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

// Takes the message for the running stage, or an end for the stage the silence check gave up on.
// Decided under the lock the silence check takes, so that a message and that check never both end
// the same stage.
UpgradeTransfer::Claim claim(const unsigned char *message, RepairRun::State *s)
{
    return RepairRun::Shared().with([message, s](RepairRun::State &shared) {
        const UpgradeTransfer::Claim claimed = shared.Transfer.claim(watchdog, message);
        *s = shared;
        return claimed;
    });
}

void progress(const RepairRun::State &s, int percent)
{
    int value = percent;
    if (s.RepairStageCount == 2)
        value = percent / 2 + (s.RepairStage == MouseStage ? 50 : 0);
    emit PostMsg::GetInstance()->SigAutoRepairProgress(value);
}

enum class StageStart
{
    Started,
    RecordNotWritten,
    Refused,
};

// The stage Shared() names: its record is written before the library is asked, and what it
// replaced is kept for the stage's end. Without its record the stage does not start; refused by
// the library, the replaced record comes back. GUI thread.
StageStart startStage(const QByteArray &image)
{
    RepairRun::Shared().with([](RepairRun::State &s) { s.Transfer.starting(); });
    QString replaced;
    if (!ArmUpdateFailInfo(failureRecord(RepairRun::Shared().get()), &replaced)) {
        RepairRun::Shared().with([](RepairRun::State &s) { s.Transfer.notTaken(QString()); });
        return StageStart::RecordNotWritten;
    }
    // A record of a device that is already current would offer a repair of nothing once the
    // stage ended well.
    replaced = DeviceFirmware::RecordToRestore(replaced);
    const qint64 now = watchdog.now();
    RepairRun::Shared().with([&replaced, now](RepairRun::State &s) {
        s.ReplacedRecord = replaced;
        s.Transfer.begin(watchdog, now);
    });
    const bool taken =
        UsbUpgrade_Start(bytesOf(image), image.size(), &RepairCallback, UpgradeTimeoutMs);
    replaced = RepairRun::Shared().with([taken](RepairRun::State &s) {
        return s.ReplacedRecord = taken ? s.Transfer.taken(s.ReplacedRecord)
                                        : s.Transfer.notTaken(s.ReplacedRecord);
    });
    if (taken)
        return StageStart::Started;
    RestoreUpdateFailInfo(replaced);
    return StageStart::Refused;
}

// Starts the stage, or tells why it did not start. True when it started.
bool beginStage(const QByteArray &image)
{
    switch (startStage(image)) {
    case StageStart::Started:
        return true;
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
void stageDone(const RepairRun::State &s)
{
    // Settled before anyone is told: the home page reads the record when the repaired device
    // comes back. A record of the other device, which this stage replaced, comes back.
    UpgradeSucceeded(failureRecord(s), s.ReplacedRecord);
    // The mouse belongs to the repair when the check found its image too, or the record names it.
    if (s.RepairStage == ReceiverStage &&
        (s.RepairStageCount == 2 || s.FailedStage == MouseStage)) {
        // The repair stays busy; the dialog's Poll looks for the mouse. claim() fed the watchdog:
        // the wait is limited from here.
        RepairRun::Shared().with([](RepairRun::State &shared) {
            shared.RepairStage = MouseStage;
            shared.AwaitingMouse = true;
        });
        return;
    }
    showDone();
}

// Runs on the upgrade thread. Written before the failure is shown: whoever shows it may look for
// the record at once.
void stageFailed(const RepairRun::State &s)
{
    RegistryValues::SetUpdateFailInfo(failureRecord(s));
    showFailure();
}

// Runs on the upgrade thread. The stage the repair gave up on wrote its device after all: its
// record goes as at any good end (a record of the other device that it replaced comes back), and
// the failure shown gives way to the repair's success, unless the device the record named is the
// mouse, which still waits. The repair ended with that stage, so no mouse stage follows it. A run
// started since, a repair or an update, tells its own end.
void lateStageDone(const RepairRun::State &s)
{
    // A stage starting meanwhile settles the record once the library answers it.
    if (!s.Transfer.Starting)
        UpgradeSucceeded(s.Transfer.LateRecord, s.Transfer.LateReplacedRecord);
    if (!s.Transfer.LateEndTells || RepairRun::Busy() || ::State().UpdateChecking.load() != 0)
        return;
    PostMsg *hub = PostMsg::GetInstance();
    emit hub->SigAutoRepair(RepairRun::Repaired);
    emit hub->SigUpDateButton(!HasUpdateFailRecord());
    emit hub->SigProgress(0, 2);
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
        // This repair tells its own end.
        s.Transfer.LateEndTells = false;
    });
    ::State().AutoRepairRunning = 1;
    ::State().UpdateIdle = 0;
    return beginStage(image);
}

bool Poll()
{
    enum class Now
    {
        Ended,
        Writing,
        Silent,
        AwaitingMouse,
    };
    State s;
    // Read before the lock: a message that comes meanwhile has not been silent.
    const qint64 nowMs = watchdog.now();
    const Now now = Shared().with([&s, nowMs](State &shared) {
        if (!shared.RepairBusy)
            return Now::Ended;
        s = shared;
        if (shared.AwaitingMouse)
            return Now::AwaitingMouse;
        const bool repairs =
            shared.RepairStage == MouseStage || shared.FailedStage == ReceiverStage;
        if (!shared.Transfer.giveUpIfSilent(watchdog, nowMs, failureRecord(shared),
                                            shared.ReplacedRecord, repairs))
            return Now::Writing;
        shared.RepairBusy = false;
        return Now::Silent;
    });
    switch (now) {
    case Now::Ended:
        return false;
    case Now::Writing:
        return true;
    case Now::AwaitingMouse:
        return followWithMouse(s);
    case Now::Silent:
        break;
    }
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
    RepairRun::State s;
    const UpgradeTransfer::Claim claimed = claim(message, &s);
    if (claimed == UpgradeTransfer::Claim::None)
        return 0;
    if (claimed == UpgradeTransfer::Claim::LateEnd) {
        // A failed end leaves the record the stage began with, and the failure already shown.
        if (message[2] == 1)
            lateStageDone(s);
        return 0;
    }
    if (message[1] == 1)
        progress(s, message[2]);
    else if (message[2] == 1)
        stageDone(s);
    else
        stageFailed(s);
    return 0;
}
