#include "macro/macroimportmark.h"

#include "macro/model/macroevents.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

// The layout of a mark, in the data stream of Qt 5.15: this version, the record as one byte
// block, then the number of macro files and for each its name, whether it was there and its
// bytes.
constexpr quint32 MarkVersion = 1;

QString markPath(const QString &device)
{
    return UserDir::filePath(QStringLiteral("MacroImport/") + device);
}

std::optional<QByteArray> fileBytes(const QString &name)
{
    const std::optional<QString> path = MacroFilePath(name);
    if (!path)
        return std::nullopt;
    QByteArray bytes;
    if (WholeFile::read(*path, &bytes) != WholeFile::Found::File)
        return std::nullopt;
    return bytes;
}

QByteArray format(const MacroImportMark::Mark &mark)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << MarkVersion;
    out.writeBytes(reinterpret_cast<const char *>(mark.record.bytes()), uint(FlashDataMap::Size));
    out << qint32(mark.filesBefore.size());
    for (auto it = mark.filesBefore.cbegin(); it != mark.filesBefore.cend(); ++it)
        out << it.key() << it.value().has_value() << it.value().value_or(QByteArray());
    return bytes;
}

std::optional<MacroImportMark::Mark> parse(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 version = 0;
    in >> version;
    char *record = nullptr;
    uint length = 0;
    in.readBytes(record, length);
    const std::unique_ptr<char[]> owned(record);
    if (version != MarkVersion || length != FlashDataMap::Size)
        return std::nullopt;
    MacroImportMark::Mark mark;
    std::memcpy(mark.record.bytes(), record, FlashDataMap::Size);
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        bool present = false;
        QByteArray file;
        in >> name >> present >> file;
        mark.filesBefore.insert(name, present ? std::optional<QByteArray>(file) : std::nullopt);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return mark;
}

} // namespace

namespace MacroImportMark {

bool Keep(const QString &device, const FlashDataMap &record, const QVector<int> &bound)
{
    if (bound.isEmpty()) {
        Drop(device);
        return true;
    }
    Mark mark{record, {}};
    for (int slot : bound) {
        if (const std::optional<TakenOverMacro> macro = MacroFromRecord(record.Macros[slot]))
            mark.filesBefore.insert(macro->name, fileBytes(macro->name));
    }
    const QString path = markPath(device);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (WholeFile::write(path, format(mark), &error))
        return true;
    qWarning() << "cannot mark the import for its macro files in" << path << error;
    return false;
}

std::optional<Mark> Read(const QString &device)
{
    const QString path = markPath(device);
    QByteArray bytes;
    if (WholeFile::read(path, &bytes) != WholeFile::Found::File)
        return std::nullopt;
    const std::optional<Mark> mark = parse(bytes);
    if (!mark) {
        qWarning() << "the import mark" << path << "is damaged; it is dropped";
        Drop(device);
    }
    return mark;
}

bool Waits(const QString &device)
{
    return WholeFile::isFile(markPath(device));
}

void Drop(const QString &device)
{
    WholeFile::remove(markPath(device));
}

bool FileAsMarked(const Mark &mark, const QString &name)
{
    const auto it = mark.filesBefore.constFind(name);
    return it != mark.filesBefore.constEnd() && fileBytes(name) == it.value();
}

} // namespace MacroImportMark
