/*
 * Turns an import mark into bytes and back with QDataStream. Format writes the layout version, the
 * record as one length-prefixed block, then a count and one name, present and bytes triple per
 * macro file. Parse reads the same order and gives nothing when anything does not match.
 */
#include "macro/model/macroimportmarkfile.h"

#include <QDataStream>

#include <cstring>
#include <memory>

namespace MacroImportMarkFile {

namespace {
constexpr quint32 MarkVersion = 1;
} // namespace

QByteArray Format(const Mark &mark)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Both sides fix the stream version, so the encoding of strings and bools does not follow the
    // Qt version in use.
    out.setVersion(QDataStream::Qt_5_15);
    out << MarkVersion;
    out.writeBytes(reinterpret_cast<const char *>(mark.record.bytes()), uint(FlashDataMap::Size));
    out << qint32(mark.filesBefore.size());
    for (auto it = mark.filesBefore.cbegin(); it != mark.filesBefore.cend(); ++it)
        out << it.key() << it.value().has_value() << it.value().value_or(QByteArray());
    return bytes;
}

std::optional<Mark> Parse(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 version = 0;
    in >> version;
    char *record = nullptr;
    uint length = 0;
    in.readBytes(record, length);
    // readBytes allocates the block; owning it here frees it on every return, and it may be null
    // when the read failed.
    const std::unique_ptr<char[]> owned(record);
    if (version != MarkVersion || length != FlashDataMap::Size)
        return std::nullopt;
    Mark mark;
    std::memcpy(mark.record.bytes(), record, FlashDataMap::Size);
    qint32 count = 0;
    in >> count;
    // A stream that has failed ends the loop early, so a corrupt count cannot run it long; the
    // status check below then refuses the mark.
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

} // namespace MacroImportMarkFile
