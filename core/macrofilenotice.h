#pragma once

#include <QString>

// What the macro tab and the button chooser tell of a macro whose file they cannot use. The user
// meets the same macro in both places and reads the same words, from the button page's texts in
// `language` (the English words when the language file lacks them). GUI thread.
namespace MacroFileNotice {

// The macro is no longer in the macro folder: deleted or renamed outside the program.
QString gone(int language);
// Its file is far larger than any macro.
QString tooLarge(int language);
// Its file cannot be read.
QString unreadable(int language);

} // namespace MacroFileNotice
