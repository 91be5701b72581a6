#include "settings/upgradetransfer.h"

#include "core/hotplug.h"
#include "core/locked.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "settings/devicefirmware.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <utility>

namespace {

using State = UpgradeTransfer::State;
using Message = UpgradeTransfer::Message;

// The upgrade callback's messages: {7, 1, percent} and {7, 2, result}, result 1 success.
constexpr unsigned char UpgradeMessage = 7;
constexpr unsigned char ProgressMessage = 1;
constexpr unsigned char EndMessage = 2;
// The transfer time-out the device library is given.
constexpr int UpgradeTimeoutMs = 10000;

struct Transfer
{
    State state = State::Free;
    // Which device it writes, to know when it has left, and what its end settles.
    QString record;
    QString replaced;
    QByteArray image;
    UpgradeWatchdog *watchdog = nullptr;
    UpgradeTransfer::Receiver receiver;
    // Counted up by every Begin: the transfer begun last has the highest.
    quint64 begun = 0;
};

struct Transfers
{
    std::array<Transfer, UpgradeTransfer::Count> at;
    quint64 lastBegun = 0;
};

// Never destroyed: the library's upgrade thread may still report while the process exits.
Locked<Transfers> &shared()
{
    static auto *transfers = new Locked<Transfers>;
    return *transfers;
}

bool valid(int transfer)
{
    return transfer >= 0 && transfer < UpgradeTransfer::Count;
}

// What an end found, taken under the lock.
struct Claimed
{
    bool claimed = false;
    Message message = Message::Progress;
    QString record;
    QString replaced;
    UpgradeTransfer::Receiver receiver;
};

Claimed claim(int number, bool end)
{
    return shared().with([number, end](Transfers &t) {
        Transfer &transfer = t.at[std::size_t(number)];
        Claimed c;
        if (transfer.state == State::Writing) {
            // An end feeds it too: the repair limits its wait for the mouse from there.
            transfer.watchdog->feed();
            c.message = end ? Message::End : Message::Progress;
        } else if (transfer.state == State::GivenUp && end) {
            c.message = transfer.begun == t.lastBegun ? Message::LateEnd : Message::LeftBehindEnd;
        } else {
            return c;
        }
        if (end)
            transfer.state = State::Ending;
        c.claimed = true;
        c.record = transfer.record;
        c.replaced = transfer.replaced;
        c.receiver = transfer.receiver;
        return c;
    });
}

// The record of the transfer that ended. A failure in time writes it again before anyone hears
// of it: whoever shows the failure may look for the record at once. A transfer given up on has
// kept its record since it began, and others may have written theirs since: its end removes the
// record only while it is still exactly its own, and a failed one leaves it.
void settleRecord(const Claimed &c, bool written)
{
    if (c.message == Message::End) {
        if (written)
            UpgradeSucceeded(c.record, c.replaced);
        else
            RegistryValues::SetUpdateFailInfo(c.record);
    } else if (written) {
        UpgradeSucceededIfStillItsOwn(c.record, c.replaced);
    }
}

std::atomic<void (*)(int)> onCloseForTests{nullptr};

// The entry point is free again. A device written is no longer one whose record another transfer
// would bring back.
void close(int number, const QString &record, bool written)
{
    if (void (*onClose)(int) = onCloseForTests.load())
        onClose(number);
    shared().with([number, &record, written](Transfers &t) {
        t.at[std::size_t(number)] = Transfer();
        if (!written)
            return;
        for (Transfer &other : t.at) {
            if (other.state != State::Free && other.replaced == record)
                other.replaced.clear();
        }
    });
}

// Runs on the library's upgrade thread.
void deliver(int number, const unsigned char *message)
{
    if (!message || message[0] != UpgradeMessage ||
        (message[1] != ProgressMessage && message[1] != EndMessage))
        return;
    const bool end = message[1] == EndMessage;
    const int value = message[2];
    const Claimed c = claim(number, end);
    if (!c.claimed)
        return;
    if (!end) {
        c.receiver(c.message, value);
        return;
    }
    const bool written = value == 1;
    // Settled before the entry point is free and before the owner hears of the end: the next
    // stage, which the owner may begin at once, writes its own record.
    settleRecord(c, written);
    close(number, c.record, written);
    c.receiver(c.message, value);
    // The home page offers Repair by the record and the runs under way, which the end changed.
    ShowRepairOfferAgain();
}

template <int Number>
int entryPoint(unsigned char *message)
{
    deliver(Number, message);
    return 0;
}

template <std::size_t... Numbers>
constexpr std::array<UsbUpgradeCallback, sizeof...(Numbers)>
entryPoints(std::index_sequence<Numbers...>)
{
    return {&entryPoint<int(Numbers)>...};
}

constexpr auto EntryPoints = entryPoints(std::make_index_sequence<UpgradeTransfer::Count>());

const char *stateName(State state)
{
    switch (state) {
    case State::Free:
        return "free";
    case State::Writing:
        return "writing";
    case State::GivenUp:
        return "given up on";
    case State::Ending:
        return "ending";
    }
    return "?";
}

} // namespace

bool UpgradeTransfer::MayBegin()
{
    const Transfers open = shared().get();
    bool free = false;
    for (const Transfer &transfer : open.at) {
        if (transfer.state == State::Writing || transfer.state == State::Ending)
            return false;
        free = free || transfer.state == State::Free;
    }
    if (!free)
        return false;
    // Asked outside the lock, as the library is asked. Only this thread begins transfers, so one
    // given up on can meanwhile only have ended.
    for (const Transfer &transfer : open.at) {
        if (transfer.state == State::GivenUp &&
            !DeviceFirmware::RecordedDeviceGone(transfer.record, transfer.image))
            return false;
    }
    return true;
}

UpgradeTransfer::Began UpgradeTransfer::Begin(UpgradeWatchdog &watchdog, qint64 nowMs,
                                              const QString &record, const QByteArray &image,
                                              Receiver receiver, int *transfer)
{
    if (!MayBegin())
        return Began::PreviousNotEnded;
    // Open before its record is written: the end of a transfer left behind that comes meanwhile
    // finds that it no longer holds the record.
    const int number = shared().with([&](Transfers &t) {
        for (int i = 0; i < Count; ++i) {
            Transfer &free = t.at[std::size_t(i)];
            if (free.state != State::Free)
                continue;
            free.state = State::Writing;
            free.record = record;
            free.image = image;
            free.watchdog = &watchdog;
            free.receiver = std::move(receiver);
            free.begun = ++t.lastBegun;
            watchdog.feedAt(nowMs);
            return i;
        }
        return -1;
    });
    Q_ASSERT(number >= 0);
    QString replaced;
    if (!ArmUpdateFailInfo(record, &replaced)) {
        shared().with([number](Transfers &t) { t.at[std::size_t(number)] = Transfer(); });
        return Began::RecordNotWritten;
    }
    // A record of a device that is already current would offer a repair of nothing once the
    // transfer ended well.
    replaced = DeviceFirmware::RecordToRestore(replaced);
    shared().with(
        [number, &replaced](Transfers &t) { t.at[std::size_t(number)].replaced = replaced; });
    *transfer = number;
    return Began::Yes;
}

UsbUpgradeCallback UpgradeTransfer::EntryPoint(int transfer)
{
    return valid(transfer) ? EntryPoints[std::size_t(transfer)] : nullptr;
}

bool UpgradeTransfer::HandOver(int transfer, const QByteArray &image)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(image.constData());
    if (UsbUpgrade_Start(bytes, image.size(), EntryPoint(transfer), UpgradeTimeoutMs))
        return true;
    NotTaken(transfer);
    return false;
}

void UpgradeTransfer::NotTaken(int transfer)
{
    if (!valid(transfer))
        return;
    const Transfer refused = shared().get().at[std::size_t(transfer)];
    if (refused.state != State::Writing)
        return;
    RestoreUpdateFailInfo(refused.replaced);
    shared().with([transfer](Transfers &t) { t.at[std::size_t(transfer)] = Transfer(); });
}

bool UpgradeTransfer::GiveUpIfSilent(int transfer, const UpgradeWatchdog &watchdog, qint64 nowMs)
{
    if (!valid(transfer))
        return false;
    return shared().with([transfer, &watchdog, nowMs](Transfers &t) {
        Transfer &silent = t.at[std::size_t(transfer)];
        if (silent.state != State::Writing || !watchdog.expiredAt(nowMs))
            return false;
        silent.state = State::GivenUp;
        return true;
    });
}

UpgradeTransfer::State UpgradeTransfer::Now(int transfer)
{
    return valid(transfer) ? shared().get().at[std::size_t(transfer)].state : State::Free;
}

QString UpgradeTransfer::OpenTransfers()
{
    const Transfers open = shared().get();
    QStringList said;
    for (const Transfer &transfer : open.at) {
        if (transfer.state != State::Free)
            said << QStringLiteral("%1 (record %2)")
                        .arg(QLatin1String(stateName(transfer.state)), transfer.record);
    }
    return said.join(QStringLiteral(", "));
}

void UpgradeTransfer::SetOnCloseForTests(void (*onClose)(int transfer))
{
    onCloseForTests = onClose;
}

void UpgradeTransfer::ForgetForTests()
{
    shared().set(Transfers());
}
