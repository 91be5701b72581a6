#pragma once

#include "core/record/flashdatamap.h"
#include "macro/model/boundmacros.h"
#include "macro/model/macroevents.h"
#include "macro/model/macroimportmarkfile.h"
#include "platform/wholefile.h"

#include <QString>
#include <QVector>

#include <optional>

// An import that a mouse may have taken before the macro files it binds were written. The mark is
// kept from before the mouse is sent the import until those files are written, so that a run
// stopped in between, or files that could not be written then (a read-only or full macro folder),
// are finished once that mouse answers again: the files are written when the mouse holds the
// import, and the mark is dropped once they are, or when the mouse holds something else. One mark
// per mouse, told apart as macro/macrosync.h tells them apart, in
// <user folder>/MacroImport/<the mouse's device cache name> (macro/model/macroimportmarkfile.h). A
// mark that cannot be written is kept for the run. GUI thread only.
namespace MacroImportMark {

using Mark = MacroImportMarkFile::Mark;

// <user folder>/MacroImport, where each mark is the file of its mouse's device cache name.
QString Folder();

// Marks the import `record` for `device`, with the macros bound in the slots `bound`; without any,
// drops the mark instead. False when the mark could not be written (the run keeps it).
bool Keep(const QString &device, const FlashDataMap &record, const QVector<int> &bound);
// Far above what a mark takes: the record and every macro file it may stand for. A mark over it
// is none the program wrote.
constexpr qint64 LargestFile = (MacroRowSlots + 1) * WholeFile::LargestOwnFile;

// The mark waiting for `device`. A damaged mark is dropped, with a warning; one over LargestFile
// or one that cannot be read is not read, and is named on standard error and left as it is: Keep
// and Drop neither replace nor remove it.
std::optional<Mark> Read(const QString &device);
bool Waits(const QString &device);
void Drop(const QString &device);

// Whether the macro file of `name` is still as `mark` found it.
bool FileAsMarked(const Mark &mark, const QString &name);

// Whether `held` (a mouse's record) holds slot `slot` as `mark` imported it: function and macro.
bool HoldsAsImported(const Mark &mark, const FlashDataMap &held, int slot);

// A macro a mouse took with a marked import whose file is not written yet: until it is, the
// mouse's copy is the newer one.
struct UnwrittenMacro
{
    QString name;
    int repeat = 0; // the button's stored repeat value
    MacroEvents events;
};
// The macros `mark` binds that `held` holds as imported while their files are still as the mark
// found them, in slot order.
QVector<UnwrittenMacro> UnwrittenMacros(const Mark &mark, const FlashDataMap &held);
// The same for the macro `name` on the selected mouse, as the folder knows what it holds: the
// record its page has read, else its device cache.
std::optional<UnwrittenMacro> UnwrittenOnSelectedMouse(const QString &name);

} // namespace MacroImportMark
