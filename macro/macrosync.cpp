#include "macro/macrosync.h"

#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The mice that hold what waits under one name.
using Mice = QSet<QString>;

struct Rename
{
    QString to;
    Mice done;

    bool operator==(const Rename &other) const { return to == other.to && done == other.done; }
};

struct Pending
{
    QHash<QString, Mice> changed;
    QHash<QString, Mice> removed;
    QHash<QString, Rename> renamed; // by the name on the mice

    bool operator==(const Pending &other) const
    {
        return changed == other.changed && removed == other.removed && renamed == other.renamed;
    }
};

// One line each, UTF-8, the parts separated by a tab (which neither a macro name nor a device
// cache's name holds):
//   changed <name>   removed <name>   renamed <name on the mice> <name now>
//   taken <changed|removed|renamed> <device> <name>: that mouse holds what waits under the name
// A file without taken lines (as written before mice were told apart) waits for every mouse, and
// so does a program that does not know the taken lines: it skips them.
const QString WaitingFile = QStringLiteral("MacroWaiting.txt");
const QByteArray ChangedTag = "changed";
const QByteArray RemovedTag = "removed";
const QByteArray RenamedTag = "renamed";
const QByteArray TakenTag = "taken";

QString waitingPath()
{
    return UserDir::filePath(WaitingFile);
}

void addTakenLines(QList<QByteArray> &lines, const QByteArray &tag, const QString &name,
                   const Mice &done)
{
    for (const QString &device : done)
        lines << TakenTag + '\t' + tag + '\t' + device.toUtf8() + '\t' + name.toUtf8();
}

QByteArray format(const Pending &p)
{
    QList<QByteArray> lines;
    for (auto it = p.changed.cbegin(); it != p.changed.cend(); ++it) {
        lines << ChangedTag + '\t' + it.key().toUtf8();
        addTakenLines(lines, ChangedTag, it.key(), it.value());
    }
    for (auto it = p.removed.cbegin(); it != p.removed.cend(); ++it) {
        lines << RemovedTag + '\t' + it.key().toUtf8();
        addTakenLines(lines, RemovedTag, it.key(), it.value());
    }
    for (auto it = p.renamed.cbegin(); it != p.renamed.cend(); ++it) {
        lines << RenamedTag + '\t' + it.key().toUtf8() + '\t' + it.value().to.toUtf8();
        addTakenLines(lines, RenamedTag, it.key(), it.value().done);
    }
    // In a fixed order, so that the same names always give the same file.
    std::sort(lines.begin(), lines.end());
    QByteArray bytes;
    for (const QByteArray &line : qAsConst(lines))
        bytes += line + '\n';
    return bytes;
}

// The mice of the entry `tag` of `name`; nothing when there is no such entry.
Mice *doneOf(Pending &p, const QByteArray &tag, const QString &name)
{
    if (tag == ChangedTag && p.changed.contains(name))
        return &p.changed[name];
    if (tag == RemovedTag && p.removed.contains(name))
        return &p.removed[name];
    if (tag == RenamedTag && p.renamed.contains(name))
        return &p.renamed[name].done;
    return nullptr;
}

// A line of another shape, or naming what no macro can be called, is left out; so is a taken
// line of no entry.
Pending parse(const QByteArray &bytes)
{
    Pending p;
    QList<QList<QByteArray>> taken;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.first() == TakenTag) {
            if (parts.size() == 4 && !parts.at(2).isEmpty())
                taken << parts;
            continue;
        }
        QStringList names;
        for (int i = 1; i < parts.size(); ++i)
            names << QString::fromUtf8(parts.at(i));
        const bool allowed = std::all_of(names.cbegin(), names.cend(), [](const QString &name) {
            return IsMacroNameAllowed(name);
        });
        if (!allowed)
            continue;
        if (parts.first() == ChangedTag && names.size() == 1)
            p.changed.insert(names.first(), {});
        else if (parts.first() == RemovedTag && names.size() == 1)
            p.removed.insert(names.first(), {});
        else if (parts.first() == RenamedTag && names.size() == 2)
            p.renamed.insert(names.first(), {names.last(), {}});
    }
    for (const QList<QByteArray> &parts : qAsConst(taken)) {
        if (Mice *done = doneOf(p, parts.at(1), QString::fromUtf8(parts.at(3))))
            done->insert(QString::fromUtf8(parts.at(2)));
    }
    return p;
}

struct Held
{
    bool read = false;
    Pending pending;
    // The file holds less than the run: a later change writes it all again.
    bool unwritten = false;
};

Held &held()
{
    static Held h;
    return h;
}

Pending &pending()
{
    Held &h = held();
    if (!h.read) {
        h.read = true;
        QFile file(waitingPath());
        if (file.open(QIODevice::ReadOnly))
            h.pending = parse(file.readAll());
    }
    return h.pending;
}

// Writes the file when `before` differs from what is pending now; false when it could not.
bool keep(const Pending &before)
{
    Held &h = held();
    if (h.pending == before && !h.unwritten)
        return true;
    const QString path = waitingPath();
    // The user folder is made at start-up; one removed since is made again.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    h.unwritten = !WholeFile::write(path, format(h.pending), &error);
    if (h.unwritten)
        qWarning() << "cannot keep the macros waiting for the mouse in" << path << error;
    return !h.unwritten;
}

bool waits(const QHash<QString, Mice> &entries, const QString &name, const QString &device)
{
    const auto it = entries.constFind(name);
    return it != entries.constEnd() && !it.value().contains(device);
}

} // namespace

namespace MacroSync {

std::optional<OpenMouse> CurrentOpenMouse()
{
    if (State().OnDevicePage.load() != 1 || !DeviceLink::RecordIsRead())
        return std::nullopt;
    return OpenMouse{SelectedDeviceCacheName(), State().CurrentFlashData.get()};
}

bool Changed(const QString &name, const std::optional<OpenMouse> &open)
{
    Q_UNUSED(open);
    Pending &p = pending();
    const Pending before = p;
    // A new version: no mouse holds it yet.
    p.changed.insert(name, {});
    p.removed.remove(name);
    return keep(before);
}

bool Renamed(const QString &from, const QString &to, const std::optional<OpenMouse> &open)
{
    Q_UNUSED(open);
    Pending &p = pending();
    const Pending before = p;
    // A macro renamed twice is renamed once on a mouse, from its name there to the last one; a
    // mouse that took the first rename holds `from` and is renamed from there.
    bool chained = false;
    bool chainTaken = false;
    for (auto it = p.renamed.begin(); it != p.renamed.end(); ++it) {
        if (it.value().to == from) {
            it.value().to = to;
            chained = true;
            chainTaken = chainTaken || !it.value().done.isEmpty();
        }
    }
    if (!chained || chainTaken)
        p.renamed.insert(from, {to, {}});
    if (p.changed.contains(from))
        p.changed.insert(to, p.changed.take(from));
    p.removed.remove(to);
    return keep(before);
}

bool Removed(const QString &name, const std::optional<OpenMouse> &open)
{
    Q_UNUSED(open);
    Pending &p = pending();
    const Pending before = p;
    p.changed.remove(name);
    // A macro renamed and then deleted is deleted under its name on a mouse; a mouse that took
    // the rename holds it under `name` and is done with the old one.
    for (auto it = p.renamed.begin(); it != p.renamed.end();) {
        if (it.value().to == name) {
            p.removed.insert(it.key(), it.value().done);
            it = p.renamed.erase(it);
        } else {
            ++it;
        }
    }
    // The mice's macro of this name is renamed, not deleted: the deleted one was a newer macro.
    if (!p.renamed.contains(name))
        p.removed.insert(name, {});
    return keep(before);
}

bool IsChanged(const QString &name, const QString &device)
{
    return waits(pending().changed, name, device);
}

bool IsRemoved(const QString &name, const QString &device)
{
    return waits(pending().removed, name, device);
}

std::optional<QString> RenamedTo(const QString &name, const QString &device)
{
    const auto it = pending().renamed.constFind(name);
    if (it == pending().renamed.constEnd() || it.value().done.contains(device))
        return std::nullopt;
    return it.value().to;
}

QStringList Names(const QString &device)
{
    const Pending &p = pending();
    QSet<QString> names;
    for (const QHash<QString, Mice> *entries : {&p.changed, &p.removed}) {
        for (auto it = entries->cbegin(); it != entries->cend(); ++it) {
            if (!it.value().contains(device))
                names.insert(it.key());
        }
    }
    for (auto it = p.renamed.cbegin(); it != p.renamed.cend(); ++it) {
        if (!it.value().done.contains(device))
            names.insert(it.key());
    }
    return names.values();
}

bool Taken(const QString &name, const QString &device)
{
    Pending &p = pending();
    const Pending before = p;
    for (const QByteArray &tag : {ChangedTag, RemovedTag, RenamedTag}) {
        if (Mice *done = doneOf(p, tag, name))
            done->insert(device);
    }
    return keep(before);
}

void Clear()
{
    held() = Held{true, Pending(), false};
    QFile::remove(waitingPath());
}

void Reload()
{
    held() = Held();
}

} // namespace MacroSync
