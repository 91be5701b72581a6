/*
 * Measures the silence of a firmware upgrade: each feed stores a clock reading, and the checks
 * compare a reading against it and the limit. Atomics let any thread feed or check, and a set test
 * clock replaces the monotonic one.
 */
#include "settings/upgradewatchdog.h"

#include "core/throttleclock.h"

qint64 UpgradeWatchdog::now() const
{
    // Loaded once, so the null check and the call use the same clock even if a test sets another
    // meanwhile.
    const Clock testClock = m_testClock.load();
    return testClock ? testClock() : MonotonicMs();
}

void UpgradeWatchdog::feed()
{
    feedAt(now());
}

void UpgradeWatchdog::feedAt(qint64 nowMs)
{
    m_lastMessageMs.store(nowMs);
}

qint64 UpgradeWatchdog::silentFor() const
{
    return now() - m_lastMessageMs.load();
}

bool UpgradeWatchdog::expired() const
{
    return expiredAt(now());
}

bool UpgradeWatchdog::expiredAt(qint64 nowMs) const
{
    // Fed at 1000 with the 30000 limit, a reading of 31000 is expired (equal counts). A feed
    // stored after the reading makes the difference negative, so it is never expired.
    return nowMs - m_lastMessageMs.load() >= m_limitMs.load();
}

qint64 UpgradeWatchdog::limitMs() const
{
    return m_limitMs.load();
}

void UpgradeWatchdog::setLimitMsForTest(qint64 milliseconds)
{
    m_limitMs.store(milliseconds);
}

void UpgradeWatchdog::setClockForTest(Clock clock)
{
    m_testClock.store(clock);
}
