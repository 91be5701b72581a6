#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A file far larger than its reader takes, where the program reads one: `head` first, then
// nothing up to `size` bytes. Sparse: it takes no room on the disk, whatever its size. False when
// it cannot be made.
[[nodiscard]] bool makeOversizedFile(const QString &path, qint64 size,
                                     const QByteArray &head = QByteArray());

// The file's size and its first bytes, as a test compares them before and after the program had
// it: never read whole.
QString sizeAndHead(const QString &path);

// The lines of `told` (what went to standard error) that name `path`.
QStringList linesNaming(const QByteArray &told, const QString &path);
