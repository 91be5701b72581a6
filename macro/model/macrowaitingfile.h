#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// MacroWaiting.txt of the user folder: what the user did to saved macros that mice have still to
// take (macro/macrosync.h). UTF-8, one line each, the parts separated by a tab, which neither a
// macro name nor a device cache's name holds; a carriage return before the line feed is accepted,
// as in the macro files:
//   changed <name>                                   the file of <name> was saved
//   removed <name>                                   the macro <name> was deleted
//   renamed <name on the mice> <name now>            the macro was renamed
//   waits <changed|removed|renamed> <device> <name>  the mouse <device> is to take it
//   taken <changed|removed|renamed> <device> <name>  the mouse <device> took it
//   renaming <name> <new name>                       the macro's file is being renamed
// A mouse is named by its device cache's name (DeviceCacheFileName). An entry ends, and leaves the
// file, once every mouse it waits for took it. Versions before the waits lines waited for every
// mouse: an entry without waits lines is theirs, and whom it waits for is settled as it is read
// (macro/macrosync.cpp). Those versions skip the waits lines. A line of another shape, or naming
// what no macro can be called, is left out; so is a waits or taken line of no entry. A waits or
// taken line whose mouse no device cache can be named after is dropped: no mouse could ever take
// it, so an entry that waits only for such mice ends. A renaming line is there only while a rename
// runs (macro/macrosync.h); versions without it leave it out. One that does not name two different
// names a macro can have is damaged: it is left out too, but told apart from the lines left out
// silently, as it stands for a rename that the run which wrote it may not have finished. A run
// renames one file at a time and keeps one such line: where a file has more, none of them can be
// told for the one, and each is damaged.
// No widgets; any thread.
namespace MacroWaitingFile {

// The file holds a line of a few tens of bytes for each macro and each mouse that is to take it;
// one of a megabyte is no list this program wrote, and is neither read nor replaced.
constexpr qint64 LargestFile = 1 << 20;

// Mice by their device cache's name.
using Mice = QSet<QString>;

struct Entry
{
    Mice waiting;           // still to take it; never empty in a settled entry
    Mice taken;             // took it (none of them is waiting)
    bool unsettled = false; // read without waits lines: waiting is not known yet

    bool operator==(const Entry &other) const
    {
        return waiting == other.waiting && taken == other.taken && unsettled == other.unsettled;
    }
};

struct Rename
{
    QString to;
    Entry mice;

    bool operator==(const Rename &other) const { return to == other.to && mice == other.mice; }
};

// A macro's file being renamed from `from` to `to`.
struct FileRename
{
    QString from;
    QString to;

    bool operator==(const FileRename &other) const { return from == other.from && to == other.to; }
};

struct Pending
{
    QHash<QString, Entry> changed;
    QHash<QString, Entry> removed;
    QHash<QString, Rename> renamed; // by the name on the mice
    std::optional<FileRename> renaming;

    bool operator==(const Pending &other) const
    {
        return changed == other.changed && removed == other.removed && renamed == other.renamed &&
               renaming == other.renaming;
    }
};

// A renaming line left out as damaged, as the file has it.
struct DamagedMark
{
    QByteArray line;
    // Its names are not two different names a macro can have; otherwise it is one of several.
    bool namesRefused = true;
};

// What the file's bytes say; a settled entry whose every mouse took it is left out. The mice of
// the waits lines dropped for their names are added to *strangeMice (when given), a line each;
// the damaged renaming lines to *damagedMarks (when given), in the file's order.
Pending Parse(const QByteArray &bytes, QStringList *strangeMice = nullptr,
              QList<DamagedMark> *damagedMarks = nullptr);
// The file of `pending`, its lines in a fixed order so that the same state always gives the same
// bytes; a settled entry that waits for no mouse is left out. Parse gives back what it was given.
QByteArray Format(const Pending &pending);

} // namespace MacroWaitingFile
