/*
 * Reads and writes the macro file text, and moves a macro out of a device record into its file.
 * ParseMacroFile splits the bytes with TextLines. It keeps the first line as the repeat text and
 * reads every later line as a key or a pause. FormatMacroFile and FormatMacroEvents write events
 * back out as lines. All three readers go through WholeFile with the same size limit and the same
 * message, so they judge a file alike. Writers first make the folder again. The record helpers get
 * a macro from MacroFromRecord and a path from MacroFilePath, then either keep an existing file or
 * replace it.
 */
#include "macro/model/macrofile.h"

#include "core/record/recordcodes.h"
#include "macro/model/keyvocabulary.h"
#include "macro/model/macroname.h"
#include "macro/model/textlines.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

bool isUpperHexDigit(char c)
{
    // Only upper-case letters count, so "0x0a" is refused while "0x0A" reads.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isDecimal(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "0x04 1 0": a code the vocabulary writes, a kind of a macro file and a direction.
std::optional<MacroEvent> keyLine(const QList<QByteArray> &parts)
{
    const QByteArray &code = parts.at(0);
    // The code must be exactly "0x" and two digits, so it lies between 0 and 255; "0x4" and
    // "0x004" are refused.
    if (code.size() != 4 || !code.startsWith("0x") || !isUpperHexDigit(code.at(2)) ||
        !isUpperHexDigit(code.at(3)))
        return std::nullopt;
    const QByteArray &kind = parts.at(1);
    if (kind != "0" && kind != "1" && kind != "4")
        return std::nullopt;
    const QByteArray &direction = parts.at(2);
    if (direction != "0" && direction != "1")
        return std::nullopt;
    // For "0x04 1 0" this gives code 4 and kind 1, and direction "0" passes true.
    return MacroEvent::Key(code.mid(2).toInt(nullptr, 16), kind.toInt(), direction == "0");
}

// "10ms": whole milliseconds that fit a device event's delay.
std::optional<MacroEvent> pauseLine(const QByteArray &part)
{
    if (!part.endsWith("ms"))
        return std::nullopt;
    const QByteArray digits = part.chopped(2);
    // "ms" alone leaves no digits and is refused; at most ten digits keeps toULongLong from
    // overflowing, and "4294967296ms" still has ten digits, so the check below catches it.
    if (!isDecimal(digits) || digits.size() > 10)
        return std::nullopt;
    const qulonglong value = digits.toULongLong();
    if (value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return MacroEvent::Pause(std::uint32_t(value));
}

QList<QByteArray> parts(const QByteArray &line)
{
    QList<QByteArray> result;
    // Runs of spaces give empty parts, which are dropped, so "0x04  1 0" still has three parts;
    // only spaces separate.
    for (const QByteArray &part : line.split(' ')) {
        if (!part.isEmpty())
            result.append(part);
    }
    return result;
}

} // namespace

MacroFileContent ParseMacroFile(const QByteArray &bytes)
{
    MacroFileContent content;
    const QList<QByteArray> all = TextLines(bytes);
    // An empty file gives hasRepeat false and no events.
    if (all.isEmpty())
        return content;
    // The first line is the repeat line whatever it holds, blank or not a number; it is stored as
    // written and not checked here.
    content.hasRepeat = true;
    content.repeat = QString::fromUtf8(all.first());
    for (int i = 1; i < all.size(); ++i) {
        const QList<QByteArray> p = parts(all.at(i));
        std::optional<MacroEvent> event;
        if (p.isEmpty())
            continue;
        // A line of two parts or of more than three leaves event empty and is counted as
        // unreadable, as is a line of the right size that fails its check.
        if (p.size() == 3)
            event = keyLine(p);
        else if (p.size() == 1)
            event = pauseLine(p.first());
        if (event)
            content.events.append(*event);
        else
            ++content.unreadableLines;
    }
    return content;
}

QByteArray FormatMacroEvents(const MacroEvents &events)
{
    QByteArray bytes;
    for (const MacroEvent &event : events) {
        if (event.type == MacroEvent::Delay) {
            // A pause is its number and "ms": a delay of 10 gives "10ms".
            bytes += QByteArray::number(event.delay) + "ms\n";
            continue;
        }
        // The last part is "1" only for a release and "0" for any other key event.
        bytes += CodeText(event.code).toLatin1() + ' ' + QByteArray::number(event.kind) + ' ' +
                 (event.type == MacroEvent::Release ? "1" : "0") + '\n';
    }
    return bytes;
}

QByteArray FormatMacroFile(const QString &repeat, const MacroEvents &events)
{
    // The repeat line is written and ended even when repeat is empty, so the events always begin
    // on the second line.
    return repeat.toUtf8() + '\n' + FormatMacroEvents(events);
}

int RepeatValueOf(const QString &repeatLine)
{
    // Only the first space-separated part counts: "255 extra" gives 255, while "" or "x" gives 0,
    // and so does a value too large for an int, which fails toInt.
    const QStringList p = repeatLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.isEmpty())
        return 0;
    bool ok = false;
    const int value = p.first().toInt(&ok, 10);
    return ok ? value : 0;
}

namespace {
// Whichever reader or look comes to a macro file first names it: all of them say what may
// replace it.
QString replacedBy()
{
    return QStringLiteral("saving this macro or importing settings that hold it replaces it");
}
} // namespace

WholeFile::Found ReadMacroFileBytes(const QString &path, QByteArray *bytes)
{
    // ProbeMacroFile passes the same limit, telling mode and message, so a probe and a read judge
    // a file alike.
    return WholeFile::read(path, bytes, WholeFile::LargestOwnFile, WholeFile::Told::Here,
                           replacedBy());
}

WholeFile::Found ProbeMacroFile(const QString &path)
{
    return WholeFile::probe(path, WholeFile::LargestOwnFile, WholeFile::Told::Here, replacedBy());
}

bool ReadMacroFile(const QString &path, MacroFileContent *content, WholeFile::Found *found)
{
    *content = MacroFileContent();
    QByteArray bytes;
    const WholeFile::Found read = ReadMacroFileBytes(path, &bytes);
    // found is set whatever the outcome, so a caller can tell a missing file from one that could
    // not be read.
    if (found)
        *found = read;
    // On failure content stays the empty value set above.
    if (read != WholeFile::Found::File)
        return false;
    *content = ParseMacroFile(bytes);
    return true;
}

namespace {
// The folder is made at start-up; one removed since is made again rather than the macro lost.
void makeFolderOf(const QString &path)
{
    // mkpath also succeeds when the folder is already there; its result is not checked here.
    QDir().mkpath(QFileInfo(path).absolutePath());
}

enum class ExistingFile
{
    Kept,
    Replaced
};

// written is cleared first, so it is false on every early return. A record that gives no macro
// returns nothing, but a name that MacroFilePath refuses still returns the macro, with nothing
// written.
std::optional<TakenOverMacro> writeFromRecord(const MacroRecord &record, int repeat,
                                              ExistingFile existing, bool *written)
{
    *written = false;
    const std::optional<TakenOverMacro> macro = MacroFromRecord(record);
    if (!macro)
        return std::nullopt;
    const std::optional<QString> path = MacroFilePath(macro->name);
    if (!path)
        return macro;
    // The repeat is stored as decimal text: 255 becomes "255".
    const QString repeatText = QString::number(repeat);
    *written = existing == ExistingFile::Kept ? WriteNewMacroFile(*path, repeatText, macro->events)
                                              : WriteMacroFile(*path, repeatText, macro->events);
    return macro;
}
} // namespace

bool WriteMacroFile(const QString &path, const QString &repeat, const MacroEvents &events)
{
    makeFolderOf(path);
    return WholeFile::write(path, FormatMacroFile(repeat, events));
}

bool CreateEmptyMacroFile(const QString &path)
{
    makeFolderOf(path);
    QFile file(path);
    // With NewOnly the open fails when the file exists, so an existing file is never truncated,
    // and the check and the creation are one step.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    return true;
}

bool WriteNewMacroFile(const QString &path, const QString &repeat, const MacroEvents &events)
{
    if (QFileInfo::exists(path))
        return false;
    return WriteMacroFile(path, repeat, events);
}

std::optional<TakenOverMacro> TakeOverMacroRecord(const MacroRecord &record, int repeat,
                                                  bool *written)
{
    return writeFromRecord(record, repeat, ExistingFile::Kept, written);
}

std::optional<TakenOverMacro> ReplaceMacroFromRecord(const MacroRecord &record, int repeat,
                                                     bool *written)
{
    return writeFromRecord(record, repeat, ExistingFile::Replaced, written);
}
