#include "core/lockorder.h"

#ifndef QT_NO_DEBUG

#include <QtGlobal>

namespace {

const char *lockName(LockRank rank)
{
    switch (rank) {
    case LockRank::Link:
        return "the device link's book";
    case LockRank::Selection:
        return "the selection";
    case LockRank::Record:
        return "the device record";
    case LockRank::Value:
        break;
    }
    return "a shared value";
}

// The ranks of the locks this thread holds, in the order taken: each later than the one before,
// so there are never more than the ranks.
struct HeldLocks
{
    LockRank ranks[4];
    int count = 0;
};

thread_local HeldLocks held;

} // namespace

void LockOrder::taking(LockRank rank)
{
    if (held.count > 0 && held.ranks[held.count - 1] >= rank) {
        qFatal("Lock order: %s taken while %s is held", lockName(rank),
               lockName(held.ranks[held.count - 1]));
    }
    held.ranks[held.count++] = rank;
}

void LockOrder::released()
{
    --held.count;
}

#endif
