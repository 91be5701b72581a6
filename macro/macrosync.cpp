#include "macro/macrosync.h"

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

struct Pending
{
    QSet<QString> changed;
    QSet<QString> removed;
    QHash<QString, QString> renamed; // the name on the mouse, the name now

    bool operator==(const Pending &other) const
    {
        return changed == other.changed && removed == other.removed && renamed == other.renamed;
    }
};

// One line each, UTF-8, the parts separated by a tab (which no macro name holds):
//   changed <name>   removed <name>   renamed <name on the mouse> <name now>
const QString WaitingFile = QStringLiteral("MacroWaiting.txt");
const QByteArray ChangedTag = "changed";
const QByteArray RemovedTag = "removed";
const QByteArray RenamedTag = "renamed";

QString waitingPath()
{
    return UserDir::filePath(WaitingFile);
}

QByteArray format(const Pending &p)
{
    QList<QByteArray> lines;
    for (const QString &name : p.changed)
        lines << ChangedTag + '\t' + name.toUtf8();
    for (const QString &name : p.removed)
        lines << RemovedTag + '\t' + name.toUtf8();
    for (auto it = p.renamed.cbegin(); it != p.renamed.cend(); ++it)
        lines << RenamedTag + '\t' + it.key().toUtf8() + '\t' + it.value().toUtf8();
    // In a fixed order, so that the same names always give the same file.
    std::sort(lines.begin(), lines.end());
    QByteArray bytes;
    for (const QByteArray &line : qAsConst(lines))
        bytes += line + '\n';
    return bytes;
}

// A line of another shape, or naming what no macro can be called, is left out.
Pending parse(const QByteArray &bytes)
{
    Pending p;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        QStringList names;
        for (int i = 1; i < parts.size(); ++i)
            names << QString::fromUtf8(parts.at(i));
        const bool allowed = std::all_of(names.cbegin(), names.cend(), [](const QString &name) {
            return IsMacroNameAllowed(name);
        });
        if (!allowed)
            continue;
        if (parts.first() == ChangedTag && names.size() == 1)
            p.changed.insert(names.first());
        else if (parts.first() == RemovedTag && names.size() == 1)
            p.removed.insert(names.first());
        else if (parts.first() == RenamedTag && names.size() == 2)
            p.renamed.insert(names.first(), names.last());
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

} // namespace

namespace MacroSync {

bool Changed(const QString &name)
{
    Pending &p = pending();
    const Pending before = p;
    p.changed.insert(name);
    p.removed.remove(name);
    return keep(before);
}

bool Renamed(const QString &from, const QString &to)
{
    Pending &p = pending();
    const Pending before = p;
    // A macro renamed twice is renamed once on the mouse, from its name there to the last one.
    bool chained = false;
    for (auto it = p.renamed.begin(); it != p.renamed.end(); ++it) {
        if (it.value() == from) {
            it.value() = to;
            chained = true;
        }
    }
    if (!chained)
        p.renamed.insert(from, to);
    if (p.changed.remove(from))
        p.changed.insert(to);
    p.removed.remove(to);
    return keep(before);
}

bool Removed(const QString &name)
{
    Pending &p = pending();
    const Pending before = p;
    p.changed.remove(name);
    // A macro renamed and then deleted is deleted under its name on the mouse.
    for (auto it = p.renamed.begin(); it != p.renamed.end();) {
        if (it.value() == name) {
            p.removed.insert(it.key());
            it = p.renamed.erase(it);
        } else {
            ++it;
        }
    }
    // The mouse's macro of this name is renamed, not deleted: the deleted one was a newer macro.
    if (!p.renamed.contains(name))
        p.removed.insert(name);
    return keep(before);
}

bool IsChanged(const QString &name)
{
    return pending().changed.contains(name);
}

bool IsRemoved(const QString &name)
{
    return pending().removed.contains(name);
}

std::optional<QString> RenamedTo(const QString &name)
{
    const auto it = pending().renamed.constFind(name);
    if (it == pending().renamed.constEnd())
        return std::nullopt;
    return it.value();
}

QStringList Names()
{
    const Pending &p = pending();
    QSet<QString> names = p.changed + p.removed;
    for (auto it = p.renamed.cbegin(); it != p.renamed.cend(); ++it)
        names.insert(it.key());
    return names.values();
}

bool Taken(const QString &name)
{
    Pending &p = pending();
    const Pending before = p;
    p.changed.remove(name);
    p.removed.remove(name);
    p.renamed.remove(name);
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
