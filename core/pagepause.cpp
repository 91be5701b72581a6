/*
 * Multiplies each page pause by one shared factor, rounded; only tests change it.
 */
#include "core/pagepause.h"

#include <QtGlobal>

namespace {

double DelayScale = 1.0;

} // namespace

int PagePause::Scaled(int ms)
{
    return qRound(ms * DelayScale);
}

void PagePause::SetDelayScaleForTests(double scale)
{
    DelayScale = scale;
}
