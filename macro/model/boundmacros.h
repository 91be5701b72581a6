#pragma once

#include "core/record/flashdatamap.h"

#include <QString>

#include <optional>

// Which macros a device record binds, as the program keeps them in step with the macro folder:
// only in the slots of the button page's twelve rows (slots 0 to 11), whose macro files it writes
// and whose rows it keeps in step with the macro page. A macro bound in a slot beyond them (12 to
// 15) has no row and no file; the mouse keeps it as it is. No widgets; any thread.

inline constexpr int MacroRowSlots = 12;

// The name of the macro `record` binds in `slot`: a slot of a row whose function is the macro
// category; nothing otherwise. The name is the stored one (macro/model/macroevents.h,
// MacroRecordName), whether or not a file may have it.
std::optional<QString> BoundMacroName(const FlashDataMap &record, int slot);

// Whether `record` binds the macro `name` in a slot of a row.
bool BindsMacro(const FlashDataMap &record, const QString &name);
