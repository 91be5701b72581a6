/*
 * Scales the one-second look interval by a test factor, rounded, never below 1 ms.
 */
#include "settings/updatepace.h"

#include <QtGlobal>

namespace {

constexpr int LookIntervalMs = 1000;

double Scale = 1.0;

} // namespace

int UpdatePace::LookIntervalMs()
{
    // A scale of 0.0004 rounds to 0 ms, and qMax raises it to 1.
    return qMax(1, qRound(::LookIntervalMs * Scale));
}

void UpdatePace::SetScaleForTests(double scale)
{
    Scale = scale;
}
