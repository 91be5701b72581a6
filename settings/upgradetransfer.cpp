#include "settings/upgradetransfer.h"

namespace {

// The upgrade callback's end message, {7, 2, result}, and the result of one that went through.
constexpr unsigned char EndMessage = 2;
constexpr unsigned char WentThrough = 1;

} // namespace

void UpgradeTransfer::starting()
{
    Starting = true;
    LateEndWroteDevice = false;
}

void UpgradeTransfer::begin(UpgradeWatchdog &watchdog, qint64 nowMs)
{
    Writing = true;
    watchdog.feedAt(nowMs);
}

QString UpgradeTransfer::taken(const QString &replaced)
{
    LateEndAwaited = false;
    return settled(replaced);
}

QString UpgradeTransfer::notTaken(const QString &replaced)
{
    Writing = false;
    return settled(replaced);
}

QString UpgradeTransfer::settled(const QString &replaced)
{
    Starting = false;
    return LateEndWroteDevice && replaced == LateRecord ? LateReplacedRecord : replaced;
}

UpgradeTransfer::Claim UpgradeTransfer::claim(UpgradeWatchdog &watchdog,
                                              const unsigned char *message)
{
    const bool end = message[1] == EndMessage;
    if (Writing) {
        watchdog.feed();
        Writing = !end;
        return Claim::Message;
    }
    if (!LateEndAwaited || !end)
        return Claim::None;
    LateEndAwaited = false;
    LateEndWroteDevice = Starting && message[2] == WentThrough;
    return Claim::LateEnd;
}

bool UpgradeTransfer::giveUpIfSilent(const UpgradeWatchdog &watchdog, qint64 nowMs,
                                     const QString &record, const QString &replaced, bool tells)
{
    if (!Writing || !watchdog.expiredAt(nowMs))
        return false;
    Writing = false;
    LateEndAwaited = true;
    LateRecord = record;
    LateReplacedRecord = replaced;
    LateEndTells = tells;
    return true;
}
