/*
 * Reads a macro's file for the button page in four ways: the device record a binding writes, the
 * repeat text, the number of key events, and the fault that keeps the file from being used. Each
 * function first turns the name into a path with MacroFilePath. A name that gives no path counts
 * as missing, or as Gone for the fault.
 */
#include "buttons/model/macrorepeat.h"

#include "core/devicestate.h"
#include "macro/model/macroevents.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "platform/wholefile.h"

#include <QStringList>

bool LoadMacroRecord(const QString &name, MacroRecord *record)
{
    *record = MacroRecord{};
    // The record is cleared first, so every false return leaves it all zero. The write guard is
    // checked before any file is read.
    if (DeviceState::instance()->WriteEnabled.load() == 0)
        return false;
    const std::optional<QString> path = MacroFilePath(name);
    MacroFileContent content;
    if (!path || !ReadMacroFile(*path, &content))
        return false;
    *record = BuildMacroRecord(name, content.events);
    return true;
}

QString ReadMacroRepeat(const QString &name)
{
    const std::optional<QString> path = MacroFilePath(name);
    MacroFileContent content;
    // A missing or unreadable file, or one without a repeat line, gives "0". A repeat line of
    // blanks only splits into nothing and gives an empty string, which a decimal read also turns
    // into 0.
    if (!path || !ReadMacroFile(*path, &content) || !content.hasRepeat)
        return QStringLiteral("0");
    const QStringList parts = content.repeat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

int MacroFileKeyEvents(const QString &name)
{
    const std::optional<QString> path = MacroFilePath(name);
    MacroFileContent content;
    if (!path || !ReadMacroFile(*path, &content))
        return 0;
    return KeyEventCount(content.events);
}

MacroFileFault MacroFileFaultOf(const QString &name)
{
    const std::optional<QString> path = MacroFilePath(name);
    if (!path)
        return MacroFileFault::Gone;
    // A missing file reads as Gone, the same as a name with no path. NotAFile and Unreadable both
    // leave the switch and end as Unreadable.
    switch (ProbeMacroFile(*path)) {
    case WholeFile::Found::File:
        return MacroFileFault::None;
    case WholeFile::Found::Missing:
        return MacroFileFault::Gone;
    case WholeFile::Found::TooLarge:
        return MacroFileFault::TooLarge;
    case WholeFile::Found::NotAFile:
    case WholeFile::Found::Unreadable:
        break;
    }
    return MacroFileFault::Unreadable;
}
