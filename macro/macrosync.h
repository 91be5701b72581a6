#pragma once

#include "core/record/flashdatamap.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the user did to saved macros that the mice may not have taken yet: a macro saved (or
// imported over a binding), renamed or deleted while a mouse slept, or in the moments before the
// button page sent it. The macro files are the user's newest word; a mouse's copy of a macro named
// here is older, so a record read from that mouse never brings such a macro's file back, and the
// button page brings the mouse in step the next time it answers.
//
// What the user did waits only for the mice that bound the name then: a mouse configured
// elsewhere is this folder's business only with the macros it was given here. The folder knows
// the mice from their device caches (each cache's record, as that mouse's page was last left),
// and the mouse whose page was open from the record the page had from it (which takes the place
// of its own cache). A mouse taking what waits ends the wait for that mouse; the entry ends once
// every mouse it waits for took it. A mouse is told apart by its device cache's name
// (DeviceCacheFileName), as the program tells devices apart everywhere else, so two mice of one
// model count as one.
//
// Kept across runs in MacroWaiting.txt of the user folder, beside Macro.ini
// (macro/model/macrowaitingfile.h): a mouse may sleep until after the program was closed. The
// file is read on first use and written whole after every change; the run keeps what it holds even
// when the file cannot be written, and the changes that report false are then lost only to a later
// run. A file far larger than any list of waits (MacroWaitingFile::LargestFile) counts as one that
// cannot be written: it is neither read nor replaced, and standard error names it once. An entry of
// an older version's file, which waited for every mouse, waits for the mice whose cache binds the
// name as it is read (but those that took it), and the file is written so at once. GUI thread only.
namespace MacroSync {

// MacroWaiting.txt of the user folder.
QString WaitingFilePath();

// The mouse whose device page was open when the user acted: its device cache name
// (DeviceCacheFileName) and the record the page last had from it.
struct OpenMouse
{
    QString device;
    FlashDataMap record;
};
// The selected device with its current record while the device page shows a record read from it;
// nothing otherwise.
std::optional<OpenMouse> CurrentOpenMouse();

// The file of `name` was written by the user: the mice that bind the name should get its version.
bool Changed(const QString &name, const std::optional<OpenMouse> &open = CurrentOpenMouse());
// The macro `from` is now `to`: rows bound to `from` should be renamed.
bool Renamed(const QString &from, const QString &to,
             const std::optional<OpenMouse> &open = CurrentOpenMouse());

struct RenameOutcome
{
    bool renamed = false; // the file has its new name
    bool kept = false;    // as Renamed returns it
    // The rename an earlier run left marked was finished first: another macro's file has its new
    // name too.
    bool earlierFinished = false;
};
// The user renames the macro `from` to `to`, a name no macro has: its file in the macro folder is
// renamed, and the rename waits for the mice as Renamed records it. Recorded first, marked as under
// way until the file has its new name: a run that ends at any point between leaves the next start
// a wait that a mouse holding `from` takes under the name the folder holds, never a file of each
// name (a mouse that still holds `from` would bring its file back). A file that cannot be renamed
// leaves what waits as it was. A rename still marked from an earlier run (its start could not
// rename the file) is settled first, as the file keeps one mark: finished when its file can have
// its new name now and this rename takes neither of its names; otherwise dropped together with
// its wait, and named on standard error.
RenameOutcome RenameFile(const QString &from, const QString &to,
                         const std::optional<OpenMouse> &open = CurrentOpenMouse());
// Finishes a rename that the last run ended in the middle of, as its mark in the file says: the
// file gets the name its wait was recorded for (a mark whose wait is lost gets the wait a rename
// records). A file under the new name is another macro, made since: both files stay as they are,
// the rename and its wait are dropped, and standard error names both. The mark stays only while
// the file cannot be renamed; a damaged mark is dropped as the file is read. The start calls it
// once, before any page lists the macro folder; nothing else renames a file for a mark.
void FinishStoppedRename();
// The macro `name` was deleted: rows bound to it should go back to their factory function.
bool Removed(const QString &name, const std::optional<OpenMouse> &open = CurrentOpenMouse());

// What waits for `name` on the mouse `device`.
bool IsChanged(const QString &name, const QString &device);
bool IsRemoved(const QString &name, const QString &device);
// The name a macro bound as `name` on `device` has now, when it was renamed.
std::optional<QString> RenamedTo(const QString &name, const QString &device);
// Whether the macro `name` was deleted or renamed and some mouse has still to take it: a record
// read from any mouse then writes no file of that name.
bool IsWithdrawn(const QString &name);

// Every name something waits for on `device` (changed, removed, or renamed from).
QStringList Names(const QString &device);

// The mouse `device` holds what the user did to `name` (or nothing of it is left to do there);
// the other mice still wait for it.
bool Taken(const QString &name, const QString &device);

// Tests: the points of RenameFile at which a run can end, in their order.
enum class RenameStep
{
    WaitRecorded, // the wait and the mark written, the file not renamed yet
    FileRenamed,  // the file renamed, the mark still there
    MarkDropped,  // the rename done
};
// Tests: `hook` is called at each of those points (nothing when empty).
void SetRenameStepHookForTests(std::function<void(RenameStep)> hook);

// Tests: nothing pending, in the run and in the file.
void Clear();
// Tests: as a new run, what is pending is read from the file again.
void Reload();

} // namespace MacroSync
