/*
 * Reads which macro a device record binds in each row slot, going by the slot's button function
 * category and the name stored in that slot's macro.
 */
#include "macro/model/boundmacros.h"

#include "core/record/recordcodes.h"
#include "macro/model/macroevents.h"

std::optional<QString> BoundMacroName(const FlashDataMap &record, int slot)
{
    if (slot < 0 || slot >= MacroRowSlots ||
        record.ButtonFunctions[slot].Category != FunctionCategory::Macro)
        return std::nullopt;
    return MacroRecordName(record.Macros[slot]);
}

bool BindsMacro(const FlashDataMap &record, const QString &name)
{
    for (int slot = 0; slot < MacroRowSlots; ++slot) {
        // An empty optional never equals a QString, so a slot that binds no macro never matches,
        // not even an empty name.
        if (BoundMacroName(record, slot) == name)
            return true;
    }
    return false;
}
