#pragma once

#include <QtGlobal>

#include <atomic>

// The silence limit of a firmware upgrade. A library that takes an image and then never reports
// again would leave the upgrade, and the dialog that shows it, running for good; after LimitMs
// without a message the upgrade counts as failed, as the device may be half-written. The update
// engine and the repair each keep one, fed by their upgrade callback. Any thread.
class UpgradeWatchdog
{
public:
    static constexpr qint64 LimitMs = 30000;

    // Starts the silence over: when the upgrade starts and at each message of the library; at
    // `nowMs`, a reading of now() taken a moment before.
    void feed();
    void feedAt(qint64 nowMs);
    // Milliseconds since the last feed.
    qint64 silentFor() const;
    // Silent for the limit or longer.
    bool expired() const;
    // The clock the silence is measured on, and whether the silence had reached the limit at
    // `nowMs`, a reading of it: the reading can be taken before the lock its owner decides under,
    // and a message that came after the reading has not been silent at all.
    qint64 now() const;
    bool expiredAt(qint64 nowMs) const;

    qint64 limitMs() const;
    // Tests only: a shorter limit, so that a test need not wait half a minute.
    void setLimitMsForTest(qint64 milliseconds);
    // Tests only: the clock the silence is measured on, in milliseconds, instead of the monotonic
    // one, so that a test can stand at the limit exactly. Set before the first feed.
    using Clock = qint64 (*)();
    void setClockForTest(Clock clock);

private:
    std::atomic<qint64> m_lastMessageMs{0};
    std::atomic<qint64> m_limitMs{LimitMs};
    std::atomic<Clock> m_testClock{nullptr};
};
