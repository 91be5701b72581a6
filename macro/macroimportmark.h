#pragma once

#include "core/record/flashdatamap.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

// An import that a mouse may have taken before the macro files it binds were written. The mark is
// kept from before the mouse is sent the import until those files are written, so that a run
// stopped in between is finished once that mouse answers again: the files are written when the
// mouse holds the import, and the mark is dropped either way. One mark per mouse, told apart as
// macro/macrosync.h tells them apart, in <user folder>/MacroImport/<the mouse's device cache name>.
// GUI thread only.
namespace MacroImportMark {

struct Mark
{
    FlashDataMap record; // the imported record
    // The file of each macro the record binds as it was when the mark was kept; nothing where
    // there was none. A file that differs later was written by the user since: it is newer than
    // the import and stays.
    QHash<QString, std::optional<QByteArray>> filesBefore;
};

// Marks the import `record` for `device`, with the macros bound in the slots `bound`; without any,
// drops the mark instead. False when the mark could not be written.
bool Keep(const QString &device, const FlashDataMap &record, const QVector<int> &bound);
// The mark waiting for `device`. A damaged mark is dropped, with a warning.
std::optional<Mark> Read(const QString &device);
bool Waits(const QString &device);
void Drop(const QString &device);

// Whether the macro file of `name` is still as `mark` found it.
bool FileAsMarked(const Mark &mark, const QString &name);

} // namespace MacroImportMark
