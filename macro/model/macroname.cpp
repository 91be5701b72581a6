/*
 * Encodes macro names as UTF-8 and decides which names may exist. It also maps between a name and
 * its .ini file in the macro folder. IsMacroNameAllowed is the one gate: MacroNameOfFile applies
 * it when listing files and MacroFilePath applies it before building a path. Because both use it,
 * any name that can be written is listed again.
 */
#include "macro/model/macroname.h"

#include "platform/appdir.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFileInfo>

QByteArray MacroNameBytes(const QString &name)
{
    return name.toUtf8();
}

QString MacroNameFromBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QString CutToBytes(const QString &text, int maxBytes)
{
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        const QChar c = text.at(end);
        // A surrogate pair is one character of four bytes; a lone surrogate is written as the
        // three bytes of a replacement character.
        const bool pair =
            c.isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const uint code = pair ? QChar::surrogateToUcs4(c, text.at(end + 1)) : c.unicode();
        // This is the UTF-8 length of the code point: "é" (U+00E9) takes 2 bytes, so cutting "aé"
        // to 2 bytes gives "a".
        const int size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        // Stops at the first character that does not fit, so the result is always a prefix; a
        // maxBytes of 0 or less gives an empty string.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += units;
    }
    return text.left(end);
}

bool IsMacroNameAllowed(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Other_Control takes in tab and line feed, so no allowed name holds a tab or a line end.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
        // A valid pair is stepped over as one character; any other surrogate is broken UTF-16 and
        // refused.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return false;
    }
    // The limit counts bytes, not characters: ten three-byte characters make 30 and pass, eleven
    // do not.
    return MacroNameBytes(name).size() <= MacroNameMaxBytes;
}

namespace {
const QString MacroFileSuffix = QStringLiteral(".ini");
} // namespace

std::optional<QString> MacroNameOfFile(const QString &fileName)
{
    if (!fileName.endsWith(MacroFileSuffix))
        return std::nullopt;
    // Only the suffix is removed: "..ini" leaves ".", which the check refuses.
    const QString name = fileName.chopped(MacroFileSuffix.size());
    if (!IsMacroNameAllowed(name))
        return std::nullopt;
    return name;
}

QStringList MacroNamesInFolder(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const std::optional<QString> name = MacroNameOfFile(entry.fileName());
        if (!name)
            continue;
        // A folder or a named pipe under a macro's name is no macro: it stays as it is, and the
        // user is told once what stands there.
        if (!entry.isFile()) {
            WholeFile::keeps(entry.filePath());
            continue;
        }
        names.append(*name);
    }
    return names;
}

QString MacroFolder()
{
    return UserDir::filePath(QStringLiteral("usersetting/MacroPage"));
}

std::optional<QString> MacroFilePath(const QString &name)
{
    return MacroFilePath(MacroFolder(), name);
}

std::optional<QString> MacroFilePath(const QString &folder, const QString &name)
{
    if (!IsMacroNameAllowed(name))
        return std::nullopt;
    return folder + QLatin1Char('/') + name + MacroFileSuffix;
}
