#pragma once

#include "core/record/flashdatamap.h"
#include "sensor/model/sensorcodes.h"

#include <QButtonGroup>

class QWidget;

// What both layouts of the report-rate panel do with their seven rate buttons (125..8000 Hz, in
// rising order), whatever the buttons look like.
namespace RateChoice {

// The buttons' object names, "Button125HZ" .. "Button8000HZ".
extern const char *const ButtonNames[];

// The user's click on rate `index` (0..6) of `panel` that left its button `checked`: written
// while writes are enabled, then the hub learns whether the rate lies above 1000 Hz
// (SigHideModel), which fixes or frees the page's sensor mode. A rate the mouse did not take moves
// nothing, and the panel shows again the rate it holds. A click on the checked button writes its
// rate again: the exclusive group keeps it checked.
void Clicked(QWidget *panel, int index, bool checked);

// The button of the rate `record` holds, as the page shows it on the selected device's
// connection; -1 for a rate no button has.
int HeldButton(const FlashDataMap &record);

// Checks the button of the rate `record` holds, or none for a rate no button has.
template <typename Button>
void ShowHeld(QButtonGroup *group, Button *const (&buttons)[SensorCodes::RateButtons],
              const FlashDataMap &record)
{
    const int index = HeldButton(record);
    if (index >= 0) {
        buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked.
    group->setExclusive(false);
    for (Button *button : buttons)
        button->setChecked(false);
    group->setExclusive(true);
}

// Shows the rates above 1000 Hz that connection level 0..3 offers; other levels change nothing.
// Hiding a button leaves it checked.
template <typename Button>
void ShowHighRates(Button *const (&buttons)[SensorCodes::RateButtons], int level)
{
    if (level < 0 || level > 3)
        return;
    for (int i = SensorCodes::FirstHighRate; i < SensorCodes::RateButtons; ++i)
        buttons[i]->setVisible(SensorCodes::HighRateShown(level, i));
}

} // namespace RateChoice
