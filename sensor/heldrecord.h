#pragma once

#include "core/record/flashdatamap.h"

class QWidget;

// A widget that shows settings of the mouse's record and can show them again from a record: each
// sensor panel its own setting, the debounce-time and sleep-time panels theirs, the DPI editors
// their levels, and the sensor page its own controls (and with them the whole page).
class HeldRecordView
{
public:
    virtual ~HeldRecordView() = default;
    // Shows what `record` holds. Called with SensorFilling set; a view whose widgets would write
    // on other guards blocks their signals itself.
    virtual void ShowHeldRecord(const FlashDataMap &record) = 0;
};

// What the mouse holds, shown again where it did not take a change of the user's.
namespace HeldRecord {

// The record the selected mouse holds as far as the program knows: the one read from it, or,
// until it has answered, the one its cache file keeps (what the pages show of a mouse that
// sleeps). False when neither is known.
bool Known(FlashDataMap *record);

// The mouse did not take a change the user made on `control` (the write helper has told the user
// why): the user's press on it (or on a control inside it) ends, so that no repeat or drag of it
// goes on to a further change (ControlPress::End), and the nearest view around it (the control
// itself, its panel or its page) shows again what the mouse holds, with SensorFilling set, so that
// showing it writes nothing. Nothing while a page fills its widgets (a write of a fill is none of
// the user's); nothing is shown for a control in no view, or while nothing is known of what the
// mouse holds. GUI thread.
void ShowAgain(QWidget *control);

} // namespace HeldRecord
