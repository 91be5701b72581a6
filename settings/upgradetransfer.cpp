#include "settings/upgradetransfer.h"

#include "core/locked.h"
#include "settings/devicefirmware.h"

namespace {

// The upgrade callback's end message, {7, 2, result}.
constexpr unsigned char EndMessage = 2;

// Never destroyed: the library's upgrade thread may still report while the process exits.
Locked<UpgradeTransfer> &shared()
{
    static auto *transfer = new Locked<UpgradeTransfer>;
    return *transfer;
}

} // namespace

bool UpgradeTransfer::MayBegin()
{
    const UpgradeTransfer open = shared().get();
    if (open.m_state == State::Idle)
        return true;
    // Asked outside the lock: the library is asked. Only this thread begins transfers, so the one
    // given up on can meanwhile only have ended.
    if (open.m_state != State::GivenUp ||
        !DeviceFirmware::RecordedDeviceGone(open.m_record, open.m_image))
        return false;
    return shared().with([](UpgradeTransfer &t) {
        if (t.m_state == State::GivenUp)
            t.m_state = State::Idle;
        return t.m_state == State::Idle;
    });
}

void UpgradeTransfer::Begin(Owner owner, UpgradeWatchdog &watchdog, qint64 nowMs,
                            const QString &record, const QByteArray &image)
{
    shared().with([&](UpgradeTransfer &t) {
        Q_ASSERT(t.m_state == State::Idle);
        t.m_state = State::Writing;
        t.m_owner = owner;
        t.m_record = record;
        t.m_image = image;
        watchdog.feedAt(nowMs);
    });
}

void UpgradeTransfer::NotTaken(Owner owner)
{
    shared().with([owner](UpgradeTransfer &t) {
        if (t.m_state == State::Writing && t.m_owner == owner)
            t.m_state = State::Idle;
    });
}

UpgradeTransfer::Claim UpgradeTransfer::ClaimMessage(Owner owner, UpgradeWatchdog &watchdog,
                                                     const unsigned char *message)
{
    const bool end = message[1] == EndMessage;
    return shared().with([owner, end, &watchdog](UpgradeTransfer &t) {
        if (t.m_owner != owner)
            return Claim::None;
        if (t.m_state == State::Writing) {
            watchdog.feed();
            if (!end)
                return Claim::Progress;
            t.m_state = State::Ending;
            return Claim::End;
        }
        if (t.m_state == State::GivenUp && end) {
            t.m_state = State::Ending;
            return Claim::LateEnd;
        }
        return Claim::None;
    });
}

void UpgradeTransfer::Settled(Owner owner)
{
    shared().with([owner](UpgradeTransfer &t) {
        if (t.m_state == State::Ending && t.m_owner == owner)
            t.m_state = State::Idle;
    });
}

bool UpgradeTransfer::GiveUpIfSilent(Owner owner, const UpgradeWatchdog &watchdog, qint64 nowMs)
{
    return shared().with([owner, &watchdog, nowMs](UpgradeTransfer &t) {
        if (t.m_state != State::Writing || t.m_owner != owner || !watchdog.expiredAt(nowMs))
            return false;
        t.m_state = State::GivenUp;
        return true;
    });
}

UpgradeTransfer::State UpgradeTransfer::Now()
{
    return shared().get().m_state;
}

void UpgradeTransfer::ForgetForTests()
{
    shared().set(UpgradeTransfer());
}
