#include "macro/macroimportmark.h"

#include "core/devicecache.h"
#include "macro/macrosync.h"
#include "macro/model/boundmacros.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace {

QString markPath(const QString &device)
{
    return QDir(MacroImportMark::Folder()).filePath(device);
}

// The macro file of `name`: its bytes, nothing where none can be read. A file too large to be a
// macro is not what the import may replace: *tooLarge (when given) says so.
std::optional<QByteArray> fileBytes(const QString &name, bool *tooLarge = nullptr)
{
    const std::optional<QString> path = MacroFilePath(name);
    if (!path)
        return std::nullopt;
    QByteArray bytes;
    const WholeFile::Found found = ReadMacroFileBytes(*path, &bytes);
    if (tooLarge)
        *tooLarge = found == WholeFile::Found::TooLarge;
    if (found != WholeFile::Found::File)
        return std::nullopt;
    return bytes;
}

// The marks of this run that could not be written (a full or read-only user folder): they stand
// in for their files until dropped, even for an older file of the same mouse left behind.
QHash<QString, MacroImportMark::Mark> &unwrittenMarks()
{
    static QHash<QString, MacroImportMark::Mark> marks;
    return marks;
}

} // namespace

namespace MacroImportMark {

QString Folder()
{
    return UserDir::filePath(QStringLiteral("MacroImport"));
}

bool Keep(const QString &device, const FlashDataMap &record, const QVector<int> &bound)
{
    if (bound.isEmpty()) {
        Drop(device);
        return true;
    }
    Mark mark{record, {}};
    for (int slot : bound) {
        const std::optional<TakenOverMacro> macro = MacroFromRecord(record.Macros[slot]);
        if (!macro)
            continue;
        bool tooLarge = false;
        const std::optional<QByteArray> before = fileBytes(macro->name, &tooLarge);
        // Left out, it is never as marked: the import does not write over it.
        if (!tooLarge)
            mark.filesBefore.insert(macro->name, before);
    }
    const QString path = markPath(device);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    // A mark that could not be read may still owe the mouse its files: it stays, named as found.
    const bool kept = WholeFile::keeps(path, LargestFile, QString(), &error);
    if (!kept && WholeFile::write(path, MacroImportMarkFile::Format(mark), &error)) {
        unwrittenMarks().remove(device);
        return true;
    }
    if (kept)
        error += QStringLiteral("; the mark there may still owe the mouse its files");
    qWarning().noquote() << "cannot mark the import for its macro files in"
                         << QDir::toNativeSeparators(path) + QLatin1Char(':') << error;
    unwrittenMarks().insert(device, mark);
    return false;
}

std::optional<Mark> Read(const QString &device)
{
    const auto unwritten = unwrittenMarks().constFind(device);
    if (unwritten != unwrittenMarks().constEnd())
        return unwritten.value();
    const QString path = markPath(device);
    QByteArray bytes;
    if (WholeFile::read(path, &bytes, LargestFile) != WholeFile::Found::File)
        return std::nullopt;
    const std::optional<Mark> mark = MacroImportMarkFile::Parse(bytes);
    if (!mark) {
        qWarning() << "the import mark" << path << "is damaged; it is dropped";
        Drop(device);
    }
    return mark;
}

bool Waits(const QString &device)
{
    return unwrittenMarks().contains(device) || WholeFile::isFile(markPath(device));
}

void Drop(const QString &device)
{
    unwrittenMarks().remove(device);
    if (!WholeFile::keeps(markPath(device), LargestFile))
        WholeFile::remove(markPath(device));
}

bool FileAsMarked(const Mark &mark, const QString &name)
{
    const auto it = mark.filesBefore.constFind(name);
    bool tooLarge = false;
    return it != mark.filesBefore.constEnd() && fileBytes(name, &tooLarge) == it.value() &&
           !tooLarge;
}

bool HoldsAsImported(const Mark &mark, const FlashDataMap &held, int slot)
{
    return std::memcmp(&held.ButtonFunctions[slot], &mark.record.ButtonFunctions[slot],
                       sizeof(ButtonFunction)) == 0 &&
           std::memcmp(&held.Macros[slot], &mark.record.Macros[slot], sizeof(MacroRecord)) == 0;
}

QVector<UnwrittenMacro> UnwrittenMacros(const Mark &mark, const FlashDataMap &held)
{
    QVector<UnwrittenMacro> unwritten;
    for (int slot = 0; slot < MacroRowSlots; ++slot) {
        if (!BoundMacroName(mark.record, slot) || !HoldsAsImported(mark, held, slot))
            continue;
        const std::optional<TakenOverMacro> macro = MacroFromRecord(mark.record.Macros[slot]);
        if (macro && FileAsMarked(mark, macro->name))
            unwritten.append({macro->name, mark.record.ButtonFunctions[slot].Param, macro->events});
    }
    return unwritten;
}

std::optional<UnwrittenMacro> UnwrittenOnSelectedMouse(const QString &name)
{
    const QString device = SelectedDeviceCacheName();
    if (!Waits(device))
        return std::nullopt;
    const std::optional<Mark> mark = Read(device);
    if (!mark)
        return std::nullopt;
    FlashDataMap held;
    if (const std::optional<MacroSync::OpenMouse> open = MacroSync::CurrentOpenMouse())
        held = open->record;
    else if (!LoadDeviceCache(device, &held))
        return std::nullopt;
    for (const UnwrittenMacro &macro : UnwrittenMacros(*mark, held)) {
        if (macro.name == name)
            return macro;
    }
    return std::nullopt;
}

} // namespace MacroImportMark
