/*
 * Makes and inspects big test files without reading them whole. makeOversizedFile writes `head`,
 * then resize() extends the file with zero bytes to `size`.
 */
#include "tests/support/oversizedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool makeOversizedFile(const QString &path, qint64 size, const QByteArray &head)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) &&
           file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(head) == head.size() && file.resize(size);
}

QString sizeAndHead(const QString &path)
{
    constexpr qint64 Shown = 64;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot be read>");
    // Reads at most the first 64 bytes, percent-encoded so that binary bytes print as text. A file
    // that cannot be opened gives "<cannot be read>".
    return QStringLiteral("%1 bytes, %2")
        .arg(file.size())
        .arg(QString::fromLatin1(file.read(Shown).toPercentEncoding()));
}

QStringList linesNaming(const QByteArray &told, const QString &path)
{
    return QString::fromLocal8Bit(told)
        .split(QLatin1Char('\n'))
        .filter(QDir::toNativeSeparators(path));
}
