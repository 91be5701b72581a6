/*
 * Picks the label of a button row from the function its slot stores. The result is one of four
 * things: an option named by text, the text of a key combination, a macro's name with whether the
 * name passes the macro-name check, or the DPI-lock option carrying its code. An empty LabelChoice
 * comes back for a slot without a row, a category not listed, or a code or multimedia key that no
 * option matches.
 */
#include "buttons/model/buttonlabel.h"

#include "buttons/model/buttonmodel.h"
#include "buttons/model/functionoptions.h"
#include "buttons/model/keyrecords.h"
#include "macro/model/macroevents.h"
#include "macro/model/macroname.h"

#include <QByteArray>

namespace {

LabelChoice option(const char *name)
{
    return {LabelChoice::OptionText, name, {}, false, 0};
}

// The option that writes (category, code): the option writers' own table. A code none writes
// keeps the row's text.
LabelChoice optionByCode(int category, int code)
{
    const FunctionOption *stored = OptionOfStoredCode(category, code);
    return stored ? option(stored->Option) : LabelChoice{};
}

LabelChoice keySequence(const KeyRecord &keys)
{
    // Only the first event decides. A consumer event is looked up by the low byte of its code; any
    // other kind shows the combination text built from the whole key record.
    const KeyEvent &first = keys.Events[0];
    if (first.Kind == KeyEventKind::Consumer) {
        const MultimediaKey *key = FindMultimediaKey(first.code() & 0xFF);
        return key ? option(key->Option) : LabelChoice{};
    }
    return {LabelChoice::Combination, nullptr, CombinationText(keys), false, 0};
}

} // namespace

QString MacroNameOfSlot(const FlashDataMap &record, int slot)
{
    // Slots outside 0 to ButtonSlots - 1 give an empty name instead of reading past the record's
    // Macros array.
    if (slot < 0 || slot >= int(FlashDataMap::ButtonSlots))
        return QString();
    return MacroRecordName(record.Macros[slot]);
}

LabelChoice ChooseButtonLabel(int slot, int category, int code, const FlashDataMap &record)
{
    // RowOfSlot gives -1 for slots without a row, so these get an empty choice before the category
    // is read.
    if (RowOfSlot(slot) < 0)
        return {};
    using namespace FunctionCategory;
    switch (category) {
    case Disabled:
        return option("DPI_5");
    case MouseButton:
    case DpiControl:
    case HorizontalWheel:
    case Lighting:
    case VerticalWheel:
        return optionByCode(category, code);
    case FireKey:
        return option("DPI_6");
    case KeySequence:
        return keySequence(record.KeyRecords[slot]);
    case Macro: {
        const QString name = MacroNameOfSlot(record, slot);
        return {LabelChoice::Macro, nullptr, name, IsMacroNameAllowed(name), 0};
    }
    case ReportRateSwitch:
        return option("DPI_2");
    case ProfileSwitch:
        return option("DPI_3");
    case DpiLock:
        // The stored code travels in the choice's last field so the label can show it.
        return {LabelChoice::DpiLock, "DPI_4", {}, false, code};
    default:
        return {};
    }
}
