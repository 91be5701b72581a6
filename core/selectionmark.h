#pragma once

#include "core/devicestate.h"

#include <QtGlobal>

#include <atomic>

// A mark that belongs to one selection of a device: it holds the generation of the selection that
// set it (DeviceSelection), 0 while none is set. What one device asked for is not done for the
// device the user has moved on to, nor for the same device opened again. Any thread.
namespace SelectionMark {

inline bool isFor(const std::atomic<quint64> &mark, quint64 selection)
{
    return mark.load() == selection;
}

// Clears the mark while it is still `selection`'s; one set meanwhile by another selection stays.
// True when it was `selection`'s.
inline bool take(std::atomic<quint64> &mark, quint64 selection)
{
    return selection != 0 && mark.compare_exchange_strong(selection, 0);
}

// Clears a mark another selection left; `selection`'s own stays.
inline void dropOther(std::atomic<quint64> &mark, quint64 selection)
{
    quint64 set = mark.load();
    if (set != selection)
        mark.compare_exchange_strong(set, 0);
}

// The same three for a mark made for the device rather than for one connection of it: given the
// selection itself, a mark of an earlier generation that the selection continues (the mouse
// followed from its receiver to its cable, DeviceSelection::continues) counts as its own.
inline bool isFor(const std::atomic<quint64> &mark, const DeviceSelection &selection)
{
    return selection.continues(mark.load());
}

inline bool take(std::atomic<quint64> &mark, const DeviceSelection &selection)
{
    quint64 set = mark.load();
    return selection.continues(set) && mark.compare_exchange_strong(set, 0);
}

inline void dropOther(std::atomic<quint64> &mark, const DeviceSelection &selection)
{
    quint64 set = mark.load();
    if (set != 0 && !selection.continues(set))
        mark.compare_exchange_strong(set, 0);
}

} // namespace SelectionMark
