#include "settings/upgradewatchdog.h"

#include "core/throttleclock.h"

qint64 UpgradeWatchdog::nowMs() const
{
    const Clock testClock = m_testClock.load();
    return testClock ? testClock() : MonotonicMs();
}

void UpgradeWatchdog::feed()
{
    m_lastMessageMs.store(nowMs());
}

qint64 UpgradeWatchdog::silentFor() const
{
    return nowMs() - m_lastMessageMs.load();
}

bool UpgradeWatchdog::expired() const
{
    return silentFor() >= m_limitMs.load();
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
