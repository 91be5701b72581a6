/*
 * Reads an INI file that describes simulated receivers, mice and screens into a DeviceSet,
 * checking every section and key and stopping at the first problem with a message naming the
 * section and key. DeviceSetFile::read does the checking through SectionReader and the per-type
 * readers. builtIn, fromEnvironment and fileToFollow choose between the built-in resource file and
 * a file named by the environment variable. fileToFollow copies the built-in file to disk when no
 * variable is set, so that copy can be edited while the program runs.
 */
#include "platform/devicelib/deviceset.h"

#include "platform/devicelib/devicestore.h"
#include "platform/inifile.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>

// The resource of a static library is registered by hand, from the global namespace.
static void registerBuiltInSet()
{
    Q_INIT_RESOURCE(devicelib);
}

namespace {

// A Qt resource path, readable only once the library's resource is registered, so builtIn and
// builtInText call ensureBuiltInRegistered before opening it.
const char BuiltInFile[] = ":/devicelib/builtin-devices.ini";

// A device's name is a file name too (its state file): letters, digits, '-' and '_'. Checked by
// hand: a compiled regular expression for a check this simple stayed in memory for the rest of
// the run.
bool IsDeviceName(const QString &name)
{
    // An empty section name can never become a file name, so it is refused before any character is
    // looked at.
    if (name.isEmpty())
        return false;
    // Only ASCII ranges are compared, so "mouse_1" and "Rx-2" pass while "my mouse" (space) or any
    // non-ASCII letter fails.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '-' || u == '_';
    });
}

// Reads one section; the first problem ends the reading with a message that names the section and
// the key, so a typo in a hand-written file is found at once.
class SectionReader
{
public:
    // Every reader of one read shares the same error string, and read stops after the first
    // section that sets it. The reader keeps a reference to the IniFile and must not outlive it.
    SectionReader(const IniFile &file, const QString &section, QString *error)
        : m_file(file), m_section(section), m_error(error)
    {}

    bool ok() const { return m_error->isEmpty(); }

    // Surrounding blanks are dropped, so a value of only spaces counts as missing. An absent
    // optional key gives an empty array.
    QByteArray text(const char *key, bool required)
    {
        const QString value = raw(key).toString().trimmed();
        if (value.isEmpty() && required)
            fail(key, QStringLiteral("is missing"));
        return value.toLatin1();
    }

    // An absent key returns the default without any check. Base 0 follows C conventions: "0x0200"
    // gives 512 and "010" gives 8. An out-of-range or non-numeric value records an error and also
    // returns the default.
    uint number(const char *key, uint defaultValue, uint max)
    {
        const QVariant value = raw(key);
        if (!value.isValid())
            return defaultValue;
        bool ok = false;
        const uint n = value.toString().trimmed().toUInt(&ok, 0);
        if (!ok || n > max) {
            fail(key, QStringLiteral("must be a number from 0 to %1").arg(max));
            return defaultValue;
        }
        return n;
    }

    // A number that may be left out: -1 then.
    int optionalNumber(const char *key, uint max)
    {
        // A present key goes through number with a default of 0, which is used only when that key
        // fails the range check.
        if (!raw(key).isValid())
            return -1;
        return int(number(key, 0, max));
    }

    bool flag(const char *key, bool defaultValue)
    {
        const QVariant value = raw(key);
        if (!value.isValid())
            return defaultValue;
        // The comparison ignores case, so "TRUE", "False", "1" and "0" are all accepted.
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        fail(key, QStringLiteral("must be true or false"));
        return defaultValue;
    }

    // The value is read as an INI comma list, so "1, 2, 0x30" gives the bytes 1, 2 and 48. An
    // absent key returns false without an error and leaves out untouched. A bad element may leave
    // earlier bytes already written.
    bool bytes(const char *key, unsigned char *out, int count)
    {
        const QVariant value = raw(key);
        if (!value.isValid())
            return false;
        const QStringList parts = value.toStringList();
        if (parts.size() != count) {
            fail(key, QStringLiteral("must hold %1 numbers").arg(count));
            return false;
        }
        for (int i = 0; i < count; ++i) {
            bool ok = false;
            const uint n = parts.at(i).trimmed().toUInt(&ok, 0);
            if (!ok || n > 0xFF) {
                fail(key, QStringLiteral("must hold numbers from 0 to 255"));
                return false;
            }
            out[i] = n;
        }
        return true;
    }

    void fail(const char *key, const QString &problem)
    {
        // Only the first problem is kept, so later checks on a failed section cannot replace the
        // message that explains it.
        if (!m_error->isEmpty())
            return;
        *m_error = *key ? QStringLiteral("[%1] %2 %3").arg(m_section, QLatin1String(key), problem)
                        : QStringLiteral("[%1] %2").arg(m_section, problem);
    }

    // Keys this reader has not been asked for: a misspelt key must not pass unnoticed.
    void rejectUnknownKeys()
    {
        // Must run after every key the section's type reads, because m_known is filled only by the
        // calls to raw.
        const QStringList keys = m_file.childKeys(m_section);
        for (const QString &key : keys) {
            if (!m_known.contains(key)) {
                fail(qPrintable(key), QStringLiteral("is not a known key"));
                return;
            }
        }
    }

private:
    QVariant raw(const char *key)
    {
        // The key is recorded as known even when it is absent, so an optional key left out is
        // never reported by rejectUnknownKeys.
        m_known.insert(QLatin1String(key));
        return m_file.value(m_section + QLatin1Char('/') + QLatin1String(key));
    }

    const IniFile &m_file;
    QString m_section;
    QString *m_error;
    QSet<QString> m_known;
};

UpgradeState readUpgrade(SectionReader &r)
{
    UpgradeState upgrade;
    // Both upgrade keys are optional. A left-out UpgradeFailsAt gives -1, and 0 to 100 are the
    // only values accepted.
    upgrade.bootMode = r.flag("BootMode", false);
    upgrade.failsAt = r.optionalNumber("UpgradeFailsAt", 100);
    return upgrade;
}

VirtualReceiver readReceiver(SectionReader &r, const QString &name)
{
    VirtualReceiver receiver;
    receiver.name = name;
    // The range check admits 0 to 5, and the membership check then refuses 2 and 3. For example,
    // Kind=2 passes number but fails here.
    receiver.kind = r.number("Kind", 1, 5);
    if (r.ok() && receiver.kind != 0 && receiver.kind != 1 && receiver.kind != 4 &&
        receiver.kind != 5)
        r.fail("Kind", QStringLiteral("must be 0, 4, 1 or 5"));
    receiver.vid = r.text("VID", true);
    receiver.pid = r.text("PID", true);
    // ReceiverId is optional, and without it the id keeps whatever VirtualReceiver starts with.
    r.bytes("ReceiverId", receiver.id, 3);
    receiver.version = r.number("Version", 0x0100, 0xFFFF);
    // The LED reply is ten bytes; only the first byte is set here, and only when hasLed is true.
    receiver.dongleRgb = QByteArray(10, '\0');
    const uint led = r.number("LedMode", 1, 3);
    if (r.ok() && led == 0)
        r.fail("LedMode", QStringLiteral("must be 1, 2 or 3"));
    if (receiver.hasLed())
        receiver.dongleRgb[0] = char(led);
    // LongRange accepts only 0 or 1, the two values the receiver reports.
    receiver.longRange = r.number("LongRange", 0, 1);
    receiver.plugged = r.flag("Plugged", true);
    receiver.upgrade = readUpgrade(r);
    return receiver;
}

VirtualMouse readMouse(SectionReader &r, const QString &name)
{
    VirtualMouse mouse;
    mouse.name = name;
    mouse.cid = r.number("Cid", 0, 0xFF);
    mouse.mid = r.number("Mid", 0, 0xFF);
    mouse.receiver = QString::fromLatin1(r.text("Receiver", false));
    mouse.awake = r.flag("Online", true);
    mouse.battery = r.number("Battery", 100, 100);
    mouse.charging = r.flag("Charging", false);
    mouse.version = r.number("Version", 0x0100, 0xFFFF);
    mouse.profile = r.number("Profile", 0, 0xFF);
    mouse.cablePlugged = r.flag("Cable", false);
    mouse.cableKind = r.number("CableKind", 2, 0xFF);
    // A mask of 0xFA leaves only bits 0 and 2, so 0, 1, 4 and 5 give zero and are refused. For
    // example, 2 & 0xFA = 2 is accepted, and 5 & 0xFA = 0 is refused.
    if (r.ok() && (mouse.cableKind & 0xFA) == 0)
        r.fail("CableKind", QStringLiteral("must not be a receiver kind (0, 1, 4, 5)"));
    // The cable's IDs are required only when the cable starts plugged in. An unplugged mouse
    // without CableVID cannot be plugged later (see plugCable).
    mouse.cableVid = r.text("CableVID", mouse.cablePlugged);
    mouse.cablePid = r.text("CablePID", mouse.cablePlugged);
    mouse.pairing = r.flag("Pairing", false);
    mouse.upgrade = readUpgrade(r);
    return mouse;
}

VirtualScreen readScreen(SectionReader &r, const QString &name)
{
    VirtualScreen screen;
    screen.name = name;
    screen.pid = r.text("PID", true);
    screen.plugged = r.flag("Plugged", true);
    return screen;
}

void complain(const QString &file, const QString &problem)
{
    // The whole message goes to stderr so the user sees why the named file was replaced by the
    // built-in set.
    std::fprintf(stderr,
                 "%s: %s. %s names a device set that cannot be used: using the built-in "
                 "set of simulated devices.\n",
                 qPrintable(QDir::toNativeSeparators(file)), qPrintable(problem),
                 DeviceSetFile::EnvironmentVariable);
}

} // namespace

// All or nothing: set is assigned only after every section and cross-check has passed, so on false
// it keeps what it held before.
bool DeviceSetFile::read(const QString &file, DeviceSet *set, QString *error, NoDevice noDevice)
{
    QString problem;
    const IniFile ini(file, WholeFile::Told::ByCaller);
    // Each way the file can fail to be found gets its own message, and only Found::File goes on to
    // parse.
    switch (ini.found()) {
    case WholeFile::Found::Missing:
        *error = QStringLiteral("no such file");
        return false;
    case WholeFile::Found::NotAFile: {
        const QString kind = WholeFile::kindAt(file);
        *error =
            kind.isEmpty() ? QStringLiteral("not a file") : kind + QStringLiteral(", not a file");
        return false;
    }
    case WholeFile::Found::TooLarge:
        *error = QStringLiteral("larger than %1 bytes, far more than a device set holds")
                     .arg(WholeFile::LargestOwnFile);
        return false;
    case WholeFile::Found::Unreadable:
        *error = QStringLiteral("cannot be read");
        return false;
    case WholeFile::Found::File:
        break;
    }
    // A file that exists but is not valid INI is refused here, before any section is looked at.
    if (!ini.isReadable() || ini.status() != QSettings::NoError) {
        *error = QStringLiteral("not a readable INI file");
        return false;
    }
    DeviceSet read;
    const QStringList sections = ini.childGroups();
    for (const QString &section : sections) {
        SectionReader r(ini, section, &problem);
        // The empty key makes fail leave out the key part, giving "[name] is no valid device name
        // …".
        if (!IsDeviceName(section))
            r.fail("", QStringLiteral("is no valid device name (letters, digits, - and _)"));
        // Type is read even after a bad name, so Type is known and not reported again by
        // rejectUnknownKeys. Its own error is ignored in favour of the earlier one.
        const QByteArray type = r.text("Type", true);
        if (type == "Receiver")
            read.receivers << readReceiver(r, section);
        else if (type == "Mouse")
            read.mice << readMouse(r, section);
        else if (type == "Screen")
            read.screens << readScreen(r, section);
        else if (r.ok())
            r.fail("Type", QStringLiteral("must be Receiver, Mouse or Screen"));
        // Keys read by another type's reader count as unknown here, so a Screen section holding
        // Cid is refused.
        r.rejectUnknownKeys();
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
    }
    // Receiver names are checked only after every section is read, so a mouse may name a receiver
    // that appears later in the file. An empty Receiver means unpaired.
    for (const VirtualMouse &mouse : qAsConst(read.mice)) {
        const bool known =
            std::any_of(read.receivers.cbegin(), read.receivers.cend(),
                        [&](const VirtualReceiver &r) { return r.name == mouse.receiver; });
        if (!mouse.receiver.isEmpty() && !known) {
            *error = QStringLiteral("[%1] Receiver names no receiver of the file").arg(mouse.name);
            return false;
        }
    }
    // With NoDevice::Allowed an empty file is a valid, empty set.
    if (noDevice == NoDevice::Refused && read.receivers.isEmpty() && read.mice.isEmpty() &&
        read.screens.isEmpty()) {
        *error = QStringLiteral("no device in the file");
        return false;
    }
    *set = read;
    return true;
}

namespace {
void ensureBuiltInRegistered()
{
    // A function-local static is initialised once, even with concurrent callers, so the resource
    // is registered only on the first call.
    static const bool registered = (registerBuiltInSet(), true);
    Q_UNUSED(registered);
}
} // namespace

// The read's error is dropped. If the built-in file could not be read, the set returned is empty.
DeviceSet DeviceSetFile::builtIn()
{
    ensureBuiltInRegistered();
    DeviceSet set;
    QString error;
    // The built-in file is part of the library and is checked by its tests.
    read(QLatin1String(BuiltInFile), &set, &error);
    return set;
}

// An unset or empty variable means the built-in set. An unusable named file is reported on stderr
// and also falls back to the built-in set.
DeviceSet DeviceSetFile::fromEnvironment()
{
    const QString file = qEnvironmentVariable(EnvironmentVariable);
    if (file.isEmpty())
        return builtIn();
    DeviceSet set;
    QString error;
    if (!read(file, &set, &error)) {
        complain(file, error);
        return builtIn();
    }
    return set;
}

// An empty array when the resource cannot be opened, which WholeFile::write in fileToFollow then
// writes as it is.
QByteArray DeviceSetFile::builtInText()
{
    ensureBuiltInRegistered();
    QFile file{QLatin1String(BuiltInFile)};
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the file to watch for changes: the named one, else a fresh copy of the built-in set. An
// empty string means nothing can be followed.
QString DeviceSetFile::fileToFollow()
{
    const QString named = qEnvironmentVariable(EnvironmentVariable);
    if (!named.isEmpty())
        return named;
    // Written anew at every start: the built-in set is what a start without the variable gets,
    // whatever was made of this file in an earlier run.
    const QString folder = DeviceStore::folder();
    // The copy sits in the device store's folder, beside the state files DeviceStore writes.
    const QString file = QDir(folder).filePath(QStringLiteral("devices.ini"));
    QString error;
    if (!QDir().mkpath(folder))
        error = QStringLiteral("cannot make the folder");
    else if (WholeFile::write(file, builtInText(), &error))
        return file;
    std::fprintf(stderr,
                 "%s: the built-in set of simulated devices cannot be written (%s): its devices "
                 "cannot be changed while the program runs.\n",
                 qPrintable(QDir::toNativeSeparators(file)), qPrintable(error));
    return QString();
}
