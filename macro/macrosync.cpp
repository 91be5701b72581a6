#include "macro/macrosync.h"

#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "macro/model/boundmacros.h"
#include "macro/model/macroname.h"
#include "macro/model/macrowaitingfile.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace {

using MacroWaitingFile::Entry;
using MacroWaitingFile::FileRename;
using MacroWaitingFile::Mice;
using MacroWaitingFile::Pending;

QString waitingPath()
{
    return MacroSync::WaitingFilePath();
}

// What the folder knows each mouse to hold: its device cache, and for the open mouse the record
// its page has from it.
QHash<QString, FlashDataMap> knownRecords(const std::optional<MacroSync::OpenMouse> &open)
{
    QHash<QString, FlashDataMap> records;
    for (const QString &device : DeviceCacheNames()) {
        FlashDataMap record;
        if ((!open || device != open->device) && LoadDeviceCache(device, &record))
            records.insert(device, record);
    }
    if (open)
        records.insert(open->device, open->record);
    return records;
}

Mice bindersOf(const QHash<QString, FlashDataMap> &records, const QString &name)
{
    Mice mice;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (BindsMacro(it.value(), name))
            mice.insert(it.key());
    }
    return mice;
}

// The mice that hold a macro under `name` when the user acts: those whose record binds it, and
// those that took a rename to it (their cache may be older than the rename).
Mice holdersOf(const Pending &p, const QString &name,
               const std::optional<MacroSync::OpenMouse> &open)
{
    Mice mice = bindersOf(knownRecords(open), name);
    for (auto it = p.renamed.cbegin(); it != p.renamed.cend(); ++it) {
        if (it.value().to == name)
            mice.unite(it.value().mice.taken);
    }
    return mice;
}

// An older file's entries wait for the mice whose cache binds the name now, but those that took
// them; true when there was such an entry.
bool settleOlderEntries(Pending &p)
{
    bool any = false;
    QHash<QString, FlashDataMap> records;
    const auto settle = [&](Entry &entry, const QString &name) {
        if (!entry.unsettled)
            return false;
        if (!any)
            records = knownRecords(std::nullopt);
        any = true;
        entry.unsettled = false;
        entry.waiting = bindersOf(records, name).subtract(entry.taken);
        return entry.waiting.isEmpty();
    };
    for (QHash<QString, Entry> *entries : {&p.changed, &p.removed}) {
        for (auto it = entries->begin(); it != entries->end();)
            it = settle(it.value(), it.key()) ? entries->erase(it) : std::next(it);
    }
    for (auto it = p.renamed.begin(); it != p.renamed.end();)
        it = settle(it.value().mice, it.key()) ? p.renamed.erase(it) : std::next(it);
    return any;
}

struct Held
{
    bool read = false;
    Pending pending;
    // The file holds less than the run: a later change writes it all again.
    bool unwritten = false;
    // The file could not be read (far larger than any list of waits, or unreadable): replacing it
    // with what the run holds would drop whatever it keeps for the mice, so it is left as it is.
    bool kept = false;
};

Held &held()
{
    static Held h;
    return h;
}

// Writes the file whole from what is pending; false when it could not.
bool writeFile()
{
    Held &h = held();
    // Standard error named it as it was found.
    if (h.kept) {
        h.unwritten = true;
        return false;
    }
    const QString path = waitingPath();
    // The user folder is made at start-up; one removed since is made again.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray list = MacroWaitingFile::Format(h.pending);
    QString error;
    // Never a list that its reader refuses at the next start: the run keeps what it holds.
    if (list.size() > MacroWaitingFile::LargestFile)
        error = QStringLiteral("the list would be larger than %1 bytes, more than is read back")
                    .arg(MacroWaitingFile::LargestFile);
    h.unwritten = !error.isEmpty() || !WholeFile::write(path, list, &error);
    if (h.unwritten)
        qWarning() << "cannot keep the macros waiting for the mouse in" << path << error;
    return !h.unwritten;
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

// Text of the file as the line has it, with its control characters shown as codes.
QString shown(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void tellStrangeMouse(const QString &path, const QString &device)
{
    std::fprintf(stderr,
                 "%s: a waits line for the mouse \"%s\", a name no device cache has: dropped\n",
                 nativePath(path).constData(), shown(device).toLocal8Bit().constData());
}

void tellDamagedMark(const QString &path, const MacroWaitingFile::DamagedMark &mark)
{
    const char *why = mark.namesRefused ? "that does not name two different names a macro can have"
                                        : "beside another, where a run leaves one at most";
    std::fprintf(stderr,
                 "%s: a renaming line \"%s\" %s: dropped, and no macro file renamed for it\n",
                 nativePath(path).constData(),
                 shown(QString::fromUtf8(mark.line)).toLocal8Bit().constData(), why);
}

// How a rename that the last run ended in the middle of ends at this start.
enum class RenameEnd
{
    Renamed, // the file has the new name
    Gone,    // no file of either name: the macro was removed since
    Refused, // another file has the new name: neither is touched
    Retry,   // the file cannot be renamed now: the mark stays for the next start
};

// Anything at all under `path`, a link that leads nowhere included.
bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The file gets the name its wait was recorded for. The rename is one rename(2) that replaces
// nothing, so while the old file is there it did not happen, and whatever has the new name then
// came since (a macro the user imported or saved under it): it is the user's, and is neither
// replaced nor removed.
RenameEnd finishRename(const FileRename &rename)
{
    // The reading lets no name through that cannot be a macro file.
    const QString from = MacroFilePath(rename.from).value_or(QString());
    const QString to = MacroFilePath(rename.to).value_or(QString());
    if (from.isEmpty() || to.isEmpty())
        return RenameEnd::Gone;
    if (!WholeFile::isFile(from))
        return WholeFile::isFile(to) ? RenameEnd::Renamed : RenameEnd::Gone;
    if (somethingAt(to))
        return RenameEnd::Refused;
    return QFile::rename(from, to) ? RenameEnd::Renamed : RenameEnd::Retry;
}

QByteArray macroPath(const QString &name)
{
    return nativePath(MacroFilePath(name).value_or(name));
}

// A rename that was never done leaves nothing for the mice to take: a mouse that took it would
// bind the other file under the new name in place of the macro it holds.
void dropRename(Pending &p, const FileRename &rename)
{
    for (auto it = p.renamed.begin(); it != p.renamed.end();) {
        if (it.value().to != rename.to) {
            ++it;
        } else if (it.key() == rename.from) {
            it = p.renamed.erase(it);
        } else {
            // A macro renamed before, and then again to the new name: its older name's mice
            // rename it to the name its file has.
            it.value().to = rename.from;
            ++it;
        }
    }
}

Pending &pending()
{
    Held &h = held();
    if (!h.read) {
        h.read = true;
        const QString path = waitingPath();
        QByteArray bytes;
        QStringList strangeMice;
        QList<MacroWaitingFile::DamagedMark> damagedMarks;
        // Named by the reading, as every reader names what it leaves as it is.
        switch (WholeFile::read(path, &bytes, MacroWaitingFile::LargestFile, WholeFile::Told::Here,
                                QStringLiteral("the mice may not get what is done to macros after "
                                               "a restart"))) {
        case WholeFile::Found::File:
            h.pending = MacroWaitingFile::Parse(bytes, &strangeMice, &damagedMarks);
            break;
        case WholeFile::Found::TooLarge:
        case WholeFile::Found::Unreadable:
            h.kept = true;
            h.unwritten = true;
            break;
        case WholeFile::Found::Missing:
        case WholeFile::Found::NotAFile:
            break;
        }
        for (const QString &device : qAsConst(strangeMice))
            tellStrangeMouse(path, device);
        for (const MacroWaitingFile::DamagedMark &mark : qAsConst(damagedMarks))
            tellDamagedMark(path, mark);
        // Settled once, with the caches as they are now: a mouse first seen later was not meant.
        // The lines dropped leave the file.
        if (settleOlderEntries(h.pending) || !strangeMice.isEmpty() || !damagedMarks.isEmpty())
            writeFile();
    }
    return h.pending;
}

// Writes the file when `before` differs from what is pending now; false when it could not.
bool keep(const Pending &before)
{
    Held &h = held();
    if (h.pending == before && !h.unwritten)
        return true;
    return writeFile();
}

// Sets the entry of `name`, or ends it when it waits for no mouse.
void put(QHash<QString, Entry> &entries, const QString &name, const Entry &entry)
{
    if (entry.waiting.isEmpty())
        entries.remove(name);
    else
        entries.insert(name, entry);
}

Mice waitingOf(const QHash<QString, Entry> &entries, const QString &name)
{
    return entries.value(name).waiting;
}

void recordRename(Pending &p, const QString &from, const QString &to,
                  const std::optional<MacroSync::OpenMouse> &open)
{
    // The mice that hold `from` now, before the renames that end in it move on.
    Entry entry;
    entry.waiting = holdersOf(p, from, open);
    // A macro renamed twice is renamed once on a mouse still waiting, from its name there to the
    // last one.
    for (auto it = p.renamed.begin(); it != p.renamed.end(); ++it) {
        if (it.value().to == from)
            it.value().to = to;
    }
    if (const auto it = p.renamed.constFind(from); it != p.renamed.constEnd())
        entry.waiting.unite(it.value().mice.waiting);
    if (!entry.waiting.isEmpty())
        p.renamed.insert(from, {to, entry});
    if (p.changed.contains(from))
        p.changed.insert(to, p.changed.take(from));
    p.removed.remove(to);
}

std::function<void(MacroSync::RenameStep)> &renameStepHook()
{
    static std::function<void(MacroSync::RenameStep)> hook;
    return hook;
}

void reached(MacroSync::RenameStep step)
{
    if (renameStepHook())
        renameStepHook()(step);
}

// A rename marked by an earlier run whose start could not rename its file (the macro folder
// could not be written then), settled before the rename of `from` to `to` marks itself: its wait
// must not outlive it, or a mouse that binds its old name would later take whatever macro comes
// under its new name. Finished when its file can have its new name now and the user's rename
// takes neither name; otherwise dropped with its wait, and named. True when it was finished: the
// folder changed beside the user's rename.
bool settleLeftRename(Pending &p, const QString &from, const QString &to,
                      const std::optional<MacroSync::OpenMouse> &open)
{
    if (!p.renaming)
        return false;
    const FileRename left = *p.renaming;
    p.renaming.reset();
    QString why;
    if (left.from == from) {
        why = QStringLiteral("the macro is renamed to \"%1\" now").arg(to);
    } else if (left.to == to) {
        why = QStringLiteral("\"%1\" is the new name of \"%2\" now, and the mice keep \"%3\"")
                  .arg(to, from, left.from);
    } else {
        switch (finishRename(left)) {
        case RenameEnd::Renamed:
            if (!p.renamed.contains(left.from))
                recordRename(p, left.from, left.to, open);
            return true;
        case RenameEnd::Refused:
            why = QStringLiteral("%1 is taken, and both files are left as they are; the mice keep "
                                 "\"%2\"")
                      .arg(QString::fromLocal8Bit(macroPath(left.to)), left.from);
            break;
        case RenameEnd::Gone:
            why = QStringLiteral("no macro file has either name now");
            break;
        case RenameEnd::Retry:
            why = QStringLiteral("%1 still cannot be renamed, and the mice keep \"%2\"")
                      .arg(QString::fromLocal8Bit(macroPath(left.from)), left.from);
            break;
        }
    }
    dropRename(p, left);
    std::fprintf(stderr,
                 "%s: the rename of the macro \"%s\" to \"%s\" that an earlier run could not "
                 "finish is dropped: %s\n",
                 nativePath(waitingPath()).constData(), shown(left.from).toLocal8Bit().constData(),
                 shown(left.to).toLocal8Bit().constData(), why.toLocal8Bit().constData());
    return false;
}

} // namespace

namespace MacroSync {

QString WaitingFilePath()
{
    return UserDir::filePath(QStringLiteral("MacroWaiting.txt"));
}

std::optional<OpenMouse> CurrentOpenMouse()
{
    if (!DeviceLink::RecordIsRead())
        return std::nullopt;
    return OpenMouse{SelectedDeviceCacheName(), State().CurrentFlashData.get()};
}

bool Changed(const QString &name, const std::optional<OpenMouse> &open)
{
    Pending &p = pending();
    const Pending before = p;
    // A new version: no mouse holds it yet. A mouse still waiting for an earlier version, or for
    // the macro's deletion, holds the name and gets this one instead.
    Entry entry;
    entry.waiting = holdersOf(p, name, open)
                        .unite(waitingOf(p.changed, name))
                        .unite(waitingOf(p.removed, name));
    put(p.changed, name, entry);
    p.removed.remove(name);
    return keep(before);
}

bool Renamed(const QString &from, const QString &to, const std::optional<OpenMouse> &open)
{
    Pending &p = pending();
    const Pending before = p;
    recordRename(p, from, to, open);
    return keep(before);
}

RenameOutcome RenameFile(const QString &from, const QString &to,
                         const std::optional<OpenMouse> &open)
{
    const std::optional<QString> fromPath = MacroFilePath(from);
    const std::optional<QString> toPath = MacroFilePath(to);
    if (!fromPath || !toPath)
        return {};
    Pending &p = pending();
    const Pending read = p;
    RenameOutcome outcome;
    outcome.earlierFinished = settleLeftRename(p, from, to, open);
    const Pending before = p;
    recordRename(p, from, to, open);
    // Only a rename that something waits for can leave the mice and the folder out of step.
    if (!(p == before))
        p.renaming = FileRename{from, to};
    outcome.kept = keep(read);
    reached(RenameStep::WaitRecorded);
    if (!QFile::rename(*fromPath, *toPath)) {
        const Pending recorded = p;
        p = before;
        keep(recorded);
        return {};
    }
    outcome.renamed = true;
    reached(RenameStep::FileRenamed);
    if (p.renaming) {
        const Pending marked = p;
        p.renaming.reset();
        keep(marked);
    }
    reached(RenameStep::MarkDropped);
    return outcome;
}

void FinishStoppedRename()
{
    Pending &p = pending();
    if (!p.renaming)
        return;
    const Pending before = p;
    const FileRename rename = *p.renaming;
    switch (finishRename(rename)) {
    case RenameEnd::Retry:
        qWarning() << "cannot finish renaming the macro file"
                   << MacroFilePath(rename.from).value_or(QString()) << "to"
                   << MacroFilePath(rename.to).value_or(QString())
                   << "as the program ended in the middle of it";
        return;
    case RenameEnd::Renamed:
        // A mark without the wait written with it: the mice that hold the macro under its old
        // name would bring its file back under that name.
        if (!p.renamed.contains(rename.from))
            recordRename(p, rename.from, rename.to, std::nullopt);
        break;
    case RenameEnd::Refused:
        std::fprintf(stderr,
                     "%s: not renamed to %s as the last run began to, since that name is taken "
                     "now: both are left as they are\n",
                     macroPath(rename.from).constData(), macroPath(rename.to).constData());
        dropRename(p, rename);
        break;
    case RenameEnd::Gone:
        break;
    }
    p.renaming.reset();
    keep(before);
}

void SetRenameStepHookForTests(std::function<void(RenameStep)> hook)
{
    renameStepHook() = std::move(hook);
}

bool Removed(const QString &name, const std::optional<OpenMouse> &open)
{
    Pending &p = pending();
    const Pending before = p;
    Entry entry;
    entry.waiting = holdersOf(p, name, open).unite(waitingOf(p.removed, name));
    p.changed.remove(name);
    // A macro renamed and then deleted is deleted under its name on a mouse still waiting for the
    // rename; a mouse that took the rename holds it under `name` (holdersOf).
    for (auto it = p.renamed.begin(); it != p.renamed.end();) {
        if (it.value().to != name) {
            ++it;
            continue;
        }
        Entry removed;
        removed.waiting = it.value().mice.waiting.unite(waitingOf(p.removed, it.key()));
        put(p.removed, it.key(), removed);
        it = p.renamed.erase(it);
    }
    // A mouse still to rename its macro `name` holds an older macro of that name, not this one.
    entry.waiting.subtract(p.renamed.value(name).mice.waiting);
    put(p.removed, name, entry);
    return keep(before);
}

bool IsChanged(const QString &name, const QString &device)
{
    return waitingOf(pending().changed, name).contains(device);
}

bool IsRemoved(const QString &name, const QString &device)
{
    return waitingOf(pending().removed, name).contains(device);
}

std::optional<QString> RenamedTo(const QString &name, const QString &device)
{
    const auto it = pending().renamed.constFind(name);
    if (it == pending().renamed.constEnd() || !it.value().mice.waiting.contains(device))
        return std::nullopt;
    return it.value().to;
}

bool IsWithdrawn(const QString &name)
{
    return pending().removed.contains(name) || pending().renamed.contains(name);
}

QStringList Names(const QString &device)
{
    const Pending &p = pending();
    QSet<QString> names;
    for (const QHash<QString, Entry> *entries : {&p.changed, &p.removed}) {
        for (auto it = entries->cbegin(); it != entries->cend(); ++it) {
            if (it.value().waiting.contains(device))
                names.insert(it.key());
        }
    }
    for (auto it = p.renamed.cbegin(); it != p.renamed.cend(); ++it) {
        if (it.value().mice.waiting.contains(device))
            names.insert(it.key());
    }
    return names.values();
}

bool Taken(const QString &name, const QString &device)
{
    Pending &p = pending();
    const Pending before = p;
    // Ends the entry once its last mouse took it.
    const auto take = [&](Entry &entry) {
        if (entry.waiting.remove(device))
            entry.taken.insert(device);
        return entry.waiting.isEmpty();
    };
    for (QHash<QString, Entry> *entries : {&p.changed, &p.removed}) {
        const auto it = entries->find(name);
        if (it != entries->end() && take(it.value()))
            entries->erase(it);
    }
    const auto it = p.renamed.find(name);
    if (it != p.renamed.end() && take(it.value().mice))
        p.renamed.erase(it);
    return keep(before);
}

void Clear()
{
    held() = Held{true, Pending(), false};
    WholeFile::remove(waitingPath());
}

void Reload()
{
    held() = Held();
}

} // namespace MacroSync
