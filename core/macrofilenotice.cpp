/*
 * Gives the three notices shown for a macro file that cannot be used. Each one looks up its own
 * entry of the button page's text table in `language`, and the English sentence passed with it is
 * the text used when the language file lacks that entry. The functions share no state, and their
 * order of calls does not matter.
 */
#include "core/macrofilenotice.h"

#include "core/languagetables.h"

namespace {
// Entries of ButtoninterfaceTexts.
constexpr int GoneText = 52;
constexpr int TooLargeText = 53;
constexpr int UnreadableText = 54;
} // namespace

namespace MacroFileNotice {

QString gone(int language)
{
    // The English text stays true only while the list is refreshed from the folder, as its last
    // sentence says.
    return ButtoninterfaceTexts.text(
        language, GoneText,
        QStringLiteral("This macro is no longer in the macro folder: it was deleted or renamed "
                       "outside the program. The list now shows the macros the folder holds."));
}

QString tooLarge(int language)
{
    // The same ending as the unreadable notice, so the user reads one outcome for both causes.
    return ButtoninterfaceTexts.text(
        language, TooLargeText,
        QStringLiteral("This macro's file is far larger than any macro, so the program cannot use "
                       "the macro: its events are not shown, and no button gets it."));
}

QString unreadable(int language)
{
    return ButtoninterfaceTexts.text(
        language, UnreadableText,
        QStringLiteral("This macro's file cannot be read (check that you may read it), so the "
                       "program cannot use the macro: its events are not shown, and no button "
                       "gets it."));
}

} // namespace MacroFileNotice
