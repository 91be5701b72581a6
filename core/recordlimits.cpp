#include "core/recordlimits.h"

#include <algorithm>

namespace {

template <typename Codes>
bool oneOf(const Codes &codes, int value)
{
    return std::find(std::begin(codes), std::end(codes), value) != std::end(codes);
}

bool isSwitch(std::uint8_t value)
{
    return value <= 1;
}

// The sensor page's settings. Motion sync is not among them: the page never shows it.
bool globalsFit(const FlashDataMap &r)
{
    const int rates[] = {ReportRateCode::Hz125,  ReportRateCode::Hz250,  ReportRateCode::Hz500,
                         ReportRateCode::Hz1000, ReportRateCode::Hz2000, ReportRateCode::Hz4000,
                         ReportRateCode::Hz8000};
    // The sensor modes the page writes: LP and HP (its third, "Corded", is never written).
    constexpr int SensorModes = 2;
    return oneOf(rates, r.ReportRate) && r.DpiStageCount >= 1 &&
           r.DpiStageCount <= FlashDataMap::DpiStageSlots && r.CurrentDpiStage < r.DpiStageCount &&
           r.Lod >= LodCode::Mm1 && r.Lod <= LodCode::Mm0_7 && r.DebounceTime <= MaxDebounceTime &&
           oneOf(SleepTimeCodes, r.SleepTime) && isSwitch(r.StraightLine) &&
           isSwitch(r.RippleControl) && isSwitch(r.PerformanceMode) &&
           oneOf(PerformanceTimeCodes, r.PerformanceTime) && r.SensorMode < SensorModes;
}

// The sensor page's DPI light. The light bar and lights off while moving belong to the lighting
// page, which no tab opens: they go back to the mouse as it holds them.
bool dpiLightFits(const FlashDataMap &r)
{
    return (r.DpiLightMode == DpiLightModeCode::Steady ||
            r.DpiLightMode == DpiLightModeCode::Breathing) &&
           oneOf(DpiLightBrightnessCodes, r.DpiLightBrightness) &&
           r.DpiLightSpeed >= MinDpiLightSpeed && r.DpiLightSpeed <= MaxDpiLightSpeed &&
           isSwitch(r.DpiLightOn);
}

bool functionFits(const ButtonFunction &f)
{
    switch (f.Category) {
    case FunctionCategory::MouseButton: {
        const int buttons[] = {MouseButtonCode::Left, MouseButtonCode::Right,
                               MouseButtonCode::Middle, MouseButtonCode::Back,
                               MouseButtonCode::Forward};
        return oneOf(buttons, f.Code);
    }
    case FunctionCategory::DpiControl:
        return f.Code >= DpiControlCode::Cycle && f.Code <= DpiControlCode::Down;
    case FunctionCategory::HorizontalWheel:
    case FunctionCategory::VerticalWheel:
        return f.Code == 1 || f.Code == 2;
    case FunctionCategory::FireKey:
        return f.Code >= 10 && f.Param <= 3;
    case FunctionCategory::Lighting: {
        const int toggles[] = {LightingToggleCode::AllLights, LightingToggleCode::DpiIndicator,
                               LightingToggleCode::LightStrip, LightingToggleCode::NextStripEffect};
        return oneOf(toggles, f.Code);
    }
    default:
        return f.Category <= FunctionCategory::Last;
    }
}

bool eventFits(const KeyEvent &event)
{
    const int kinds[] = {KeyEventKind::Modifier, KeyEventKind::Keyboard, KeyEventKind::Consumer,
                         KeyEventKind::MouseButton};
    return event.Action <= KeyEventAction::Release && oneOf(kinds, event.Kind);
}

// Counts that would take a reader of the events past the record, in any slot.
bool countsFit(const KeyRecord &keys, const MacroRecord &macro)
{
    return keys.Count <= KeyRecord::MaxEvents && macro.NameLength <= MacroRecord::NameCapacity &&
           macro.EventCount <= MacroRecord::MaxEvents;
}

bool shownSlotFits(const FlashDataMap &r, int slot)
{
    const KeyRecord &keys = r.KeyRecords[slot];
    const MacroRecord &macro = r.Macros[slot];
    return functionFits(r.ButtonFunctions[slot]) &&
           std::all_of(keys.Events, keys.Events + keys.Count, eventFits) &&
           std::all_of(macro.Events, macro.Events + macro.EventCount, eventFits);
}

bool buttonsFit(const FlashDataMap &r, int keyNumber)
{
    for (std::size_t slot = 0; slot < FlashDataMap::ButtonSlots; ++slot) {
        if (!countsFit(r.KeyRecords[slot], r.Macros[slot]))
            return false;
    }
    // A model file's KeyNumber may say anything; the record has sixteen button slots.
    const int shown = std::clamp(keyNumber, 0, int(FlashDataMap::ButtonSlots));
    for (int slot = 0; slot < shown; ++slot) {
        if (!shownSlotFits(r, slot))
            return false;
    }
    // The button rows never let the last left click go: without one the mouse cannot click. A
    // left click on a slot the model has no button for clicks nothing; a model file that names
    // no buttons leaves every slot to count.
    const int searched = shown > 0 ? shown : int(FlashDataMap::ButtonSlots);
    return std::any_of(
        r.ButtonFunctions, r.ButtonFunctions + searched, [](const ButtonFunction &f) {
            return f.Category == FunctionCategory::MouseButton && f.Code == MouseButtonCode::Left;
        });
}

} // namespace

bool RecordLimits::WithinPages(const FlashDataMap &record, int keyNumber)
{
    return globalsFit(record) && dpiLightFits(record) && buttonsFit(record, keyNumber);
}
