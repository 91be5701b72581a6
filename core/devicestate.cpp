#include "core/devicestate.h"

#include <new>

DeviceState *DeviceState::instance()
{
    // Allocated once and never freed: library callback threads may still read the state while
    // the process exits, after static objects would have been destroyed.
    static DeviceState *const state = new DeviceState;
    return state;
}

void DeviceState::ResetForTest()
{
    // Rebuilding in place keeps the address that callers hold, and the in-class initialisers
    // stay the one place where the initial values are written down.
    DeviceState *state = instance();
    state->~DeviceState();
    new (state) DeviceState;
}

DeviceSelection::Snapshot DeviceSelection::get() const
{
    const RankedLocker locker(&m_mutex, LockRank::Selection);
    return {m_info, m_path, m_generation.load()};
}

void DeviceSelection::select(const DeviceAllInfo &device)
{
    const RankedLocker locker(&m_mutex, LockRank::Selection);
    m_info = device;
    m_path = device.Path.toLatin1();
    advance(false);
}

void DeviceSelection::follow(const DeviceAllInfo &device)
{
    const RankedLocker locker(&m_mutex, LockRank::Selection);
    m_info = device;
    m_path = device.Path.toLatin1();
    advance(true);
}

void DeviceSelection::renew()
{
    const RankedLocker locker(&m_mutex, LockRank::Selection);
    advance(false);
}

bool DeviceSelection::continues(quint64 generation) const
{
    const RankedLocker locker(&m_mutex, LockRank::Selection);
    return generation != 0 && generation >= m_selectedAt && generation <= m_generation.load();
}

void DeviceSelection::advance(bool followed)
{
    const quint64 next = m_generation.fetch_add(1) + 1;
    if (!followed)
        m_selectedAt = next;
}

DeviceAllInfo DeviceSelection::InfoView::get() const
{
    const RankedLocker locker(&m_selection.m_mutex, LockRank::Selection);
    return m_selection.m_info;
}

void DeviceSelection::InfoView::set(DeviceAllInfo info)
{
    const RankedLocker locker(&m_selection.m_mutex, LockRank::Selection);
    const PathWatch watch(m_selection);
    m_selection.m_info = std::move(info);
}

QByteArray DeviceSelection::PathView::get() const
{
    const RankedLocker locker(&m_selection.m_mutex, LockRank::Selection);
    return m_selection.m_path;
}

void DeviceSelection::PathView::set(QByteArray path)
{
    const RankedLocker locker(&m_selection.m_mutex, LockRank::Selection);
    if (path != m_selection.m_path)
        m_selection.advance(false);
    m_selection.m_path = std::move(path);
}

void PassRequests::served(quint64 upTo)
{
    quint64 served = m_served.load();
    while (served < upTo && !m_served.compare_exchange_weak(served, upTo)) {
    }
}
