#pragma once

#include "core/record/flashdatamap.h"

// What the program's pages can set and show in a configuration record. A record from outside
// (a settings file) that holds anything else in a field a page shows is damaged: sent to the
// mouse, it would leave the mouse with values the pages cannot show, and the pages showing
// something it does not hold. Fields no page shows are carried as the mouse holds them: a mouse
// may keep other bytes there, and its own export must import back. Reserved bytes, light colours
// and DPI register codes take any value.
namespace RecordLimits {

// Every field the pages show holds one of their values: report rate, the current DPI stage
// within the stages in use (1..8 of them), lift-off distance, debounce and sleep time, the
// sensor page's switches and DPI light, and the function, key record and macro of each of the
// model's `keyNumber` buttons (its Config.ini KeyNumber), with at least one of them left as the
// left click. The slots beyond them, the lighting page's fields (the light bar and lights off
// while moving) and motion sync, which no page shows, may hold anything but event counts or a
// macro name longer than their records: a reader of the events would run past them.
bool WithinPages(const FlashDataMap &record, int keyNumber);

} // namespace RecordLimits
