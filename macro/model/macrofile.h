#pragma once

#include "macro/model/macroevents.h"
#include "platform/wholefile.h"

#include <QByteArray>
#include <QString>

// The macro file <name>.ini of the macro folder: UTF-8 text, one line each, ended by a line feed
// (a carriage return before it is accepted too).
//   line 1       the repeat value in decimal: 254 while held, 255 until pressed again, 253 until
//                another button, anything else a repeat count
//   then, in order, one line per event:
//     a key      code, kind and direction: "0x04 1 0" presses A, "0x04 1 1" releases it (code:
//                "0x" and two upper-case hexadecimal digits; kind 0, 1 or 4; direction 0 or 1)
//     a pause    its milliseconds followed by "ms": "10ms"
// A new macro's file is empty. The button page reads the same files. No widgets; any thread.

struct MacroFileContent
{
    bool hasRepeat = false;  // the file has a first line (a new macro's file has none)
    QString repeat;          // line 1 as written, without its line end
    MacroEvents events;      // the event lines that read
    int unreadableLines = 0; // event lines of neither shape, skipped (blank lines do not count)
};

MacroFileContent ParseMacroFile(const QByteArray &bytes);
// The event lines of `events`, each ended by a line feed.
QByteArray FormatMacroEvents(const MacroEvents &events);
QByteArray FormatMacroFile(const QString &repeat, const MacroEvents &events);

// The repeat value of a repeat line: its first blank-separated part in decimal, 0 when it is not
// a number (an empty file included).
int RepeatValueOf(const QString &repeatLine);

// Reads the file at `path`; false (and `content` left empty) when it is missing, cannot be read,
// is no regular file or is far larger than any macro (WholeFile::read), *found (when given)
// saying which. Such a file is named once on standard error and left as it is, until the user
// saves the macro or imports settings that hold it: those replace a file that could not be read.
bool ReadMacroFile(const QString &path, MacroFileContent *content,
                   WholeFile::Found *found = nullptr);
// The bytes of the file at `path` as ReadMacroFile reads them, *bytes empty unless it found a file.
WholeFile::Found ReadMacroFileBytes(const QString &path, QByteArray *bytes);
// What ReadMacroFileBytes would find at `path`, looked at without reading the file, and named as
// it names it.
WholeFile::Found ProbeMacroFile(const QString &path);
// Writes the whole file at once: readers see the old file or the new, never a part of it. The
// macro folder is made again when it has gone, as at start-up.
bool WriteMacroFile(const QString &path, const QString &repeat, const MacroEvents &events);
// A new macro's empty file, only when there is none: false, touching nothing, when a file is there
// (or it cannot be made). The macro folder is made again when it has gone.
bool CreateEmptyMacroFile(const QString &path);
// Writes the file at `path` only when there is none: false, touching nothing, when a file is
// there (or it cannot be written).
bool WriteNewMacroFile(const QString &path, const QString &repeat, const MacroEvents &events);

// A macro of a device record taken over into the macro folder with the repeat value `repeat` (the
// button's stored one), when the folder has no file of that name: a file there is the user's and
// newer than the mouse's copy, and is never replaced. `written` tells whether a file was written.
// Nothing, and nothing touched, for a name the folder cannot hold.
std::optional<TakenOverMacro> TakeOverMacroRecord(const MacroRecord &record, int repeat,
                                                  bool *written);
// The same for a record the user chose to give the mouse (an import it took): its macro is the
// user's newest word and replaces a file of that name.
std::optional<TakenOverMacro> ReplaceMacroFromRecord(const MacroRecord &record, int repeat,
                                                     bool *written);
