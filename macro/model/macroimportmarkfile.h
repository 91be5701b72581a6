#pragma once

#include "core/record/flashdatamap.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The import mark's file, <user folder>/MacroImport/<device> (macro/macroimportmark.h): a data
// stream of Qt 5.15 holding the layout version (1), the imported record as one byte block, then
// the number of macro files and for each its name, whether it was there and its bytes. No
// widgets; any thread.
namespace MacroImportMarkFile {

struct Mark
{
    FlashDataMap record; // the imported record
    // The file of each macro the record binds as it was when the mark was kept; nothing where
    // there was none. A file that differs later was written since: it is newer than the import.
    QHash<QString, std::optional<QByteArray>> filesBefore;
};

QByteArray Format(const Mark &mark);
// Nothing for bytes of another layout, a record of another size, or anything after the files.
std::optional<Mark> Parse(const QByteArray &bytes);

} // namespace MacroImportMarkFile
