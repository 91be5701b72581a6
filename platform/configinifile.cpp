/*
 * Reads the program's Config.ini through a WholeFile, looking each value up as "group/key". Values
 * under the identifier keys are stored base64-coded and decoded on read, without line feeds or
 * spaces. value gives an empty text for anything not stored as a single string, valueList takes
 * any stored value, and intValue parses value in decimal.
 */
#include "platform/configinifile.h"

#include "platform/appdir.h"

#include <QVariant>

namespace {

// Compared exactly and case-sensitively with the key part only, whatever the group.
const char *const IdentifierKeys[] = {
    "MM",  "DM",      "D2M",          "D4M",           "D8M",           "Sensor",       "CID",
    "VID", "USB_PID", "Wireless_PID", "Wireless2_PID", "Wireless4_PID", "Wireless8_PID"};

} // namespace

QString ConfigIniFile::defaultPath()
{
    return AppDir::filePath(QStringLiteral("usersetting/Config.ini"));
}

// The program's configuration store names a file it cannot use itself, with what that means for
// the devices (core/configini.h).
ConfigIniFile::ConfigIniFile(const QString &path) : m_file(path, WholeFile::Told::ByCaller) {}

bool ConfigIniFile::isIdentifierKey(const QString &key)
{
    for (const char *name : IdentifierKeys) {
        if (key == QLatin1String(name))
            return true;
    }
    return false;
}

QString ConfigIniFile::decodeIdentifier(const QString &coded)
{
    // The default (non-strict) decoder skips characters outside the alphabet and stops at
    // malformed input instead of failing.
    QString text = QString::fromUtf8(QByteArray::fromBase64(coded.toUtf8()));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char(' '));
    return text;
}

QString ConfigIniFile::value(const QString &group, const QString &key) const
{
    const QVariant stored = m_file.value(group + QLatin1Char('/') + key);
    // A key stored as a list, or absent, gives an empty text here; valueList reads lists.
    if (stored.userType() != QMetaType::QString)
        return QString();
    const QString text = stored.toString();
    return isIdentifierKey(key) ? decodeIdentifier(text) : text;
}

QStringList ConfigIniFile::valueList(const QString &group, const QString &key) const
{
    const QVariant stored = m_file.value(group + QLatin1Char('/') + key);
    if (!stored.isValid())
        return QStringList();
    QStringList list = stored.toStringList();
    if (isIdentifierKey(key)) {
        for (QString &element : list)
            element = decodeIdentifier(element);
    }
    return list;
}

int ConfigIniFile::intValue(const QString &group, const QString &key) const
{
    // Base 10 only: "0x10", an empty or an absent value all give 0.
    return value(group, key).toInt(nullptr, 10);
}
