#pragma once

#include <QMutex>

// The order in which the shared device state's locks nest, outermost first. A thread that holds
// one of them takes only locks of a later rank:
//   Link       the device link's book (DeviceState::Link)
//   Selection  the selected device (DeviceState::Selection and its two views)
//   Record     the device record (DeviceState::CurrentFlashData)
//   Value      any other shared value of its own (every other Locked value), inside which no
//              further lock is taken
// Threads that all keep this order never wait for each other in a circle. Debug builds check
// every taking and end the program, naming both locks, at the first one out of order (the same
// lock taken twice included); release builds check nothing.
enum class LockRank
{
    Link = 1,
    Selection = 2,
    Record = 3,
    Value = 4,
};

namespace LockOrder {
#ifdef QT_NO_DEBUG
inline void taking(LockRank) {}
inline void released() {}
#else
// qFatal when this thread already holds a lock of `rank` or of a later one.
void taking(LockRank rank);
// The lock taken last by this thread is released.
void released();
#endif
} // namespace LockOrder

// QMutexLocker for a lock of the order above.
class RankedLocker
{
public:
    RankedLocker(QMutex *mutex, LockRank rank) : m_mutex(mutex)
    {
        LockOrder::taking(rank);
        m_mutex->lock();
    }
    ~RankedLocker()
    {
        m_mutex->unlock();
        LockOrder::released();
    }
    RankedLocker(const RankedLocker &) = delete;
    RankedLocker &operator=(const RankedLocker &) = delete;

private:
    QMutex *const m_mutex;
};
