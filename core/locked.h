#pragma once

#include "core/lockorder.h"

#include <QMutex>

#include <utility>

// A value shared by the GUI thread, the device service pass and the device library's callback
// threads, behind its own mutex. get() hands out a copy, so nobody keeps a reference into the
// shared value once the lock is gone.
//
// Inside with() the lock is held: never emit a blocking hub signal there and never call a device
// library function that may call back (it could wait for the GUI thread, which may be waiting for
// this lock). Pure record-coding calls of the library are fine. Each value has its own mutex and
// its rank in the order of core/lockorder.h: a value of its own (the default rank) takes no other
// lock inside with(), and the device state's link and record take only the later ranks.
template <typename T>
class Locked
{
public:
    explicit Locked(LockRank rank = LockRank::Value) : m_rank(rank), m_value() {}
    explicit Locked(T initial) : m_value(std::move(initial)) {}
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

    T get() const
    {
        const RankedLocker locker(&m_mutex, m_rank);
        return m_value;
    }

    void set(T value)
    {
        const RankedLocker locker(&m_mutex, m_rank);
        m_value = std::move(value);
    }

    // Runs f(value) under the lock and returns what f returns, by value: no reference into the
    // shared value leaves the lock.
    template <typename F>
    auto with(F &&f)
    {
        const RankedLocker locker(&m_mutex, m_rank);
        return std::forward<F>(f)(m_value);
    }

    template <typename F>
    auto with(F &&f) const
    {
        const RankedLocker locker(&m_mutex, m_rank);
        return std::forward<F>(f)(static_cast<const T &>(m_value));
    }

private:
    mutable QMutex m_mutex;
    const LockRank m_rank = LockRank::Value;
    T m_value;
};
