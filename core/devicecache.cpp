#include "core/devicecache.h"

#include "core/devicestate.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"

#include <QDataStream>
#include <QDir>
#include <QRegularExpression>
#include <QtEndian>

#include <cstring>

namespace {
constexpr qint64 LengthPrefixSize = 4;
// A cache is 10432 bytes; one far larger is none this program wrote, and is not read into memory.
constexpr qint64 LargestCacheFile = 1 << 20;
// The length a data stream writes for a null byte array.
constexpr quint32 NullBlockLength = 0xFFFFFFFFu;

// Formatted like printf's "%02X": stored cache names depend on it.
QString upperHex(int value)
{
    return QString::number(static_cast<uint>(value), 16)
        .toUpper()
        .rightJustified(2, QLatin1Char('0'));
}
} // namespace

QString DeviceCacheFolder()
{
    return UserDir::filePath(QStringLiteral("Device_Info"));
}

QString DeviceCacheFileName(int cid, int mid)
{
    return QStringLiteral("Device_CID") + upperHex(cid) + QStringLiteral("_MID") + upperHex(mid) +
           QStringLiteral(".bin");
}

bool IsDeviceCacheFileName(const QString &name)
{
    static const QRegularExpression shape(
        QStringLiteral("^Device_CID([0-9A-F]{2,8})_MID([0-9A-F]{2,8})\\.bin$"));
    const QRegularExpressionMatch match = shape.match(name);
    if (!match.hasMatch())
        return false;
    // Only the digits the name is made with: no leading zero beyond the two places.
    const int cid = int(match.captured(1).toUInt(nullptr, 16));
    const int mid = int(match.captured(2).toUInt(nullptr, 16));
    return DeviceCacheFileName(cid, mid) == name;
}

QString SelectedDeviceCacheName()
{
    const DeviceAllInfo device = State().CurrentDeviceInfo.get();
    return DeviceCacheFileName(device.Cid, device.Mid);
}

QString DeviceCachePath(const QString &name)
{
    return QDir(DeviceCacheFolder()).filePath(name);
}

QStringList DeviceCacheNames()
{
    // Plain files only: a link or anything that is not a file is no cache the program wrote.
    return QDir(DeviceCacheFolder())
        .entryList({QStringLiteral("Device_CID*_MID*.bin")}, QDir::Files | QDir::NoSymLinks,
                   QDir::Name);
}

bool SaveDeviceCache(const QString &name, FlashDataMap record)
{
    // No device is selected: it has no file, and the folder itself is none. A cache that could
    // not be read, or one far larger than any cache, was named as it was found and stays as it
    // is: it is none this program wrote.
    if (name.isEmpty() || WholeFile::keeps(DeviceCachePath(name), LargestCacheFile))
        return false;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.writeBytes(reinterpret_cast<const char *>(record.bytes()), uint(FlashDataMap::Size));
    return stream.status() == QDataStream::Ok && WholeFile::write(DeviceCachePath(name), bytes);
}

bool LoadDeviceCache(const QString &name, FlashDataMap *destination)
{
    QByteArray bytes;
    if (name.isEmpty() ||
        WholeFile::read(DeviceCachePath(name), &bytes, LargestCacheFile) !=
            WholeFile::Found::File ||
        bytes.size() < LengthPrefixSize)
        return false;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    // The prefix is only trusted as far as the file backs it: a block must be whole and at least
    // one record long.
    if (length == NullBlockLength || length < FlashDataMap::Size ||
        bytes.size() - LengthPrefixSize < qint64(length))
        return false;

    FlashDataMap record;
    std::memcpy(record.bytes(), bytes.constData() + LengthPrefixSize, FlashDataMap::Size);
    *destination = record;
    return true;
}
