#include "macro/model/macrowaitingfile.h"

#include "core/devicecache.h"
#include "macro/model/macroname.h"
#include "macro/model/textlines.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace MacroWaitingFile {

namespace {

const QByteArray ChangedTag = "changed";
const QByteArray RemovedTag = "removed";
const QByteArray RenamedTag = "renamed";
const QByteArray WaitsTag = "waits";
const QByteArray TakenTag = "taken";
const QByteArray RenamingTag = "renaming";

// The entry `tag` of `name`; nothing when there is no such entry.
Entry *entryOf(Pending &p, const QByteArray &tag, const QString &name)
{
    QHash<QString, Entry> *entries = tag == ChangedTag   ? &p.changed
                                     : tag == RemovedTag ? &p.removed
                                                         : nullptr;
    if (entries) {
        const auto it = entries->find(name);
        return it == entries->end() ? nullptr : &it.value();
    }
    if (tag == RenamedTag) {
        const auto it = p.renamed.find(name);
        return it == p.renamed.end() ? nullptr : &it.value().mice;
    }
    return nullptr;
}

// A line part as text, all of it: a NUL byte would end QString::fromUtf8 of a byte array early.
QString text(const QByteArray &part)
{
    return QString::fromUtf8(part.constData(), part.size());
}

// Waits and taken lines, once every entry line is read; then every entry knows whom it waits
// for, but those of an older file.
struct MiceLine
{
    bool waits;
    QByteArray tag;
    QString device;
    QString name;
};

// A waits or taken line of an entry and a mouse.
std::optional<MiceLine> miceLine(const QList<QByteArray> &parts)
{
    const bool waits = parts.first() == WaitsTag;
    if ((!waits && parts.first() != TakenTag) || parts.size() != 4)
        return std::nullopt;
    return MiceLine{waits, parts.at(1), text(parts.at(2)), text(parts.at(3))};
}

// An entry line, when its names are names a macro can have; false for a damaged renaming line.
// A renaming line is added to *marks, not to the pending state: whether it stands alone is known
// only at the file's end.
bool readEntry(Pending &p, const QList<QByteArray> &parts, QList<FileRename> *marks)
{
    QStringList names;
    for (int i = 1; i < parts.size(); ++i)
        names << text(parts.at(i));
    const bool allowed = std::all_of(names.cbegin(), names.cend(),
                                     [](const QString &name) { return IsMacroNameAllowed(name); });
    if (parts.first() == RenamingTag) {
        // A rename to the name it starts from would take the macro's file for another's.
        if (!allowed || names.size() != 2 || names.first() == names.last())
            return false;
        marks->append(FileRename{names.first(), names.last()});
        return true;
    }
    if (!allowed)
        return true;
    if (parts.first() == ChangedTag && names.size() == 1)
        p.changed.insert(names.first(), {});
    else if (parts.first() == RemovedTag && names.size() == 1)
        p.removed.insert(names.first(), {});
    else if (parts.first() == RenamedTag && names.size() == 2)
        p.renamed.insert(names.first(), {names.last(), {}});
    return true;
}

// Each entry's waiting mice are those of its waits lines but the ones that took it; without waits
// lines it is an older file's. A settled entry whose mice all took it has ended.
template <typename Entries, typename MiceOf>
void settle(Entries &entries, const QByteArray &tag, const QSet<QString> &withWaits, MiceOf miceOf)
{
    for (auto it = entries.begin(); it != entries.end();) {
        Entry &entry = miceOf(it.value());
        entry.waiting.subtract(entry.taken);
        entry.unsettled =
            !withWaits.contains(QString::fromUtf8(tag) + QLatin1Char('\t') + it.key());
        if (!entry.unsettled && entry.waiting.isEmpty())
            it = entries.erase(it);
        else
            ++it;
    }
}

void addMiceLines(QList<QByteArray> &lines, const QByteArray &tag, const QString &name,
                  const Entry &entry)
{
    if (!entry.unsettled) {
        for (const QString &device : entry.waiting)
            lines << WaitsTag + '\t' + tag + '\t' + device.toUtf8() + '\t' + name.toUtf8();
    }
    for (const QString &device : entry.taken)
        lines << TakenTag + '\t' + tag + '\t' + device.toUtf8() + '\t' + name.toUtf8();
}

bool ended(const Entry &entry)
{
    return !entry.unsettled && entry.waiting.isEmpty();
}

} // namespace

Pending Parse(const QByteArray &bytes, QStringList *strangeMice, QList<DamagedMark> *damagedMarks)
{
    Pending p;
    QList<MiceLine> mice;
    QList<FileRename> marks;
    // Every renaming line, in the file's order; those whose names stand are damaged only when
    // there are several.
    QList<DamagedMark> markLines;
    for (const QByteArray &line : TextLines(bytes)) {
        const QList<QByteArray> parts = line.split('\t');
        const int marked = marks.size();
        if (const std::optional<MiceLine> read = miceLine(parts))
            mice << *read;
        else if (!readEntry(p, parts, &marks))
            markLines << DamagedMark{line, true};
        else if (marks.size() > marked)
            markLines << DamagedMark{line, false};
    }
    if (marks.size() == 1)
        p.renaming = marks.first();
    for (const DamagedMark &mark : qAsConst(markLines)) {
        if (damagedMarks && (mark.namesRefused || marks.size() > 1))
            damagedMarks->append(mark);
    }
    QSet<QString> withWaits;
    for (const MiceLine &line : qAsConst(mice)) {
        Entry *entry = entryOf(p, line.tag, line.name);
        if (!entry)
            continue;
        // Even a waits line dropped for its mouse makes its entry one of this version's, which
        // waits for the mice its lines name, never one of an older file's.
        if (line.waits)
            withWaits.insert(QString::fromUtf8(line.tag) + QLatin1Char('\t') + line.name);
        if (!IsDeviceCacheFileName(line.device)) {
            if (line.waits && strangeMice)
                strangeMice->append(line.device);
            continue;
        }
        if (line.waits) {
            entry->waiting.insert(line.device);
        } else {
            entry->taken.insert(line.device);
        }
    }
    settle(p.changed, ChangedTag, withWaits, [](Entry &entry) -> Entry & { return entry; });
    settle(p.removed, RemovedTag, withWaits, [](Entry &entry) -> Entry & { return entry; });
    settle(p.renamed, RenamedTag, withWaits, [](Rename &rename) -> Entry & { return rename.mice; });
    return p;
}

QByteArray Format(const Pending &p)
{
    QList<QByteArray> lines;
    for (auto it = p.changed.cbegin(); it != p.changed.cend(); ++it) {
        if (ended(it.value()))
            continue;
        lines << ChangedTag + '\t' + it.key().toUtf8();
        addMiceLines(lines, ChangedTag, it.key(), it.value());
    }
    for (auto it = p.removed.cbegin(); it != p.removed.cend(); ++it) {
        if (ended(it.value()))
            continue;
        lines << RemovedTag + '\t' + it.key().toUtf8();
        addMiceLines(lines, RemovedTag, it.key(), it.value());
    }
    for (auto it = p.renamed.cbegin(); it != p.renamed.cend(); ++it) {
        if (ended(it.value().mice))
            continue;
        lines << RenamedTag + '\t' + it.key().toUtf8() + '\t' + it.value().to.toUtf8();
        addMiceLines(lines, RenamedTag, it.key(), it.value().mice);
    }
    if (p.renaming)
        lines << RenamingTag + '\t' + p.renaming->from.toUtf8() + '\t' + p.renaming->to.toUtf8();
    std::sort(lines.begin(), lines.end());
    QByteArray bytes;
    for (const QByteArray &line : qAsConst(lines))
        bytes += line + '\n';
    return bytes;
}

} // namespace MacroWaitingFile
