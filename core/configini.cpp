#include "core/configini.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

QMutex ConfigIniMutex;
ConfigIni *store = nullptr;

// The shipped theme's colours, used when Config.ini lacks a usable one. They match
// assets/usersetting/Config.ini and the pictures' palette: light grey text, raised grey combo
// boxes, one accent colour.
struct ThemeDefault
{
    const char *key;
    const char *rgb;
};
const ThemeDefault themeDefaults[] = {
    {"LabelColor", "233,236,239"},         {"ButtonColor", "233,236,239"},
    {"ComboxTextColor", "233,236,239"},    {"ComboxSelectColor", "35,179,232"},
    {"ComboxBackGroundColor", "42,46,53"}, {"LinEditColor", "233,236,239"},
    {"LinEditColorSecond", "233,236,239"}, {"SliderColor", "35,179,232"},
};
const char *const fallbackColor = "233,236,239";

QString defaultColor(const QString &key)
{
    for (const ThemeDefault &entry : themeDefaults) {
        if (key == QLatin1String(entry.key))
            return QString::fromLatin1(entry.rgb);
    }
    return QString::fromLatin1(fallbackColor);
}

// What makes the file unusable: empty when devices can be recognised with it. A model section
// counts when it names its model (MID); a file cut short loses them first, as they come last.
QString unusable(const ConfigIniFile &config)
{
    const IniFile &file = config.file();
    if (!QFileInfo::exists(file.path()))
        return QStringLiteral("missing");
    if (!file.isReadable())
        return QStringLiteral("cannot be read");
    if (file.values().isEmpty())
        return QStringLiteral("empty");
    const int models = config.intValue(QStringLiteral("Option"), QStringLiteral("DeviceTotal"));
    if (models < 1)
        return QStringLiteral("holds no models (Option/DeviceTotal)");
    // A section beyond the file's own groups is missing anyway: the count is never walked further.
    const int known = qMin(models, file.childGroups().size());
    for (int n = 1; n <= models; ++n) {
        const QString section = QStringLiteral("Drive%1").arg(n);
        if (n > known || !file.contains(section + QStringLiteral("/MID")))
            return QStringLiteral("model section %1 missing or incomplete").arg(section);
    }
    return QString();
}

// Without a usable file the home page asks for a device while one is plugged in; this line tells
// a user or a packager why (the home page names the file too).
void reportUnusable(const ConfigIniFile &config, const QString &problem)
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "%s: %s: no device can be recognised\n",
                     qPrintable(QDir::toNativeSeparators(config.file().path())),
                     qPrintable(problem));
}

} // namespace

ConfigIni::ConfigIni(const QString &path) : file(path), fault(unusable(file))
{
    reportUnusable(file, fault);
}

ConfigIni *ConfigIni::instance()
{
    QMutexLocker locker(&ConfigIniMutex);
    if (!store)
        store = new ConfigIni(ConfigIniFile::defaultPath());
    return store;
}

void ConfigIni::load(const QString &path)
{
    const ConfigIniFile loaded(path);
    const QString problem = unusable(loaded);
    reportUnusable(loaded, problem);
    QWriteLocker locker(&lock);
    file = loaded;
    fault = problem;
}

void ConfigIni::resetForTests(const QString &path)
{
    instance()->load(path.isEmpty() ? ConfigIniFile::defaultPath() : path);
}

QString ConfigIni::path() const
{
    QReadLocker locker(&lock);
    return file.file().path();
}

QString ConfigIni::problem() const
{
    QReadLocker locker(&lock);
    return fault;
}

bool ConfigIni::isIdentifierKey(const QString &key)
{
    return ConfigIniFile::isIdentifierKey(key);
}

QString ConfigIni::decodeIdentifier(const QString &coded)
{
    return ConfigIniFile::decodeIdentifier(coded);
}

QString ConfigIni::value(const QString &group, const QString &key) const
{
    QReadLocker locker(&lock);
    return file.value(group, key);
}

QStringList ConfigIni::valueList(const QString &group, const QString &key) const
{
    QReadLocker locker(&lock);
    return file.valueList(group, key);
}

int ConfigIni::intValue(const QString &group, const QString &key) const
{
    QReadLocker locker(&lock);
    return file.intValue(group, key);
}

QString ConfigIni::color(const QString &key) const
{
    const QStringList parts = valueList(QStringLiteral("Option"), key);
    if (parts.size() < 3)
        return defaultColor(key);
    QStringList rgb;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int component = parts.at(i).trimmed().toInt(&ok, 10);
        if (!ok || component < 0 || component > 255)
            return defaultColor(key);
        rgb << QString::number(component);
    }
    return rgb.join(QLatin1Char(','));
}
