#include "core/configini.h"

#include "platform/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QVector>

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

// A model section that does not describe its model whole: no model identifier to recognise its
// mice by, or fewer KeyParam rows than its KeyNumber buttons.
bool sectionDamaged(const ConfigIniFile &config, const QString &section)
{
    const IniFile &file = config.file();
    if (!file.contains(section + QStringLiteral("/MID")))
        return true;
    const int buttons = config.intValue(section, QStringLiteral("KeyNumber"));
    // More buttons than the section has keys lack rows anyway: the count is never walked further.
    if (buttons > file.childKeys(section).size())
        return true;
    for (int button = 1; button <= buttons; ++button) {
        if (!file.contains(section + QStringLiteral("/KeyParam%1").arg(button)))
            return true;
    }
    return false;
}

// Runs of model sections, each from Drive<first> to Drive<last>.
using SectionRuns = QVector<QPair<int, int>>;

// The runs as one text: "Drive2", "Drive2, Drive3", "Drive3 to Drive9".
QString sectionNames(const SectionRuns &runs)
{
    QStringList names;
    for (const QPair<int, int> &run : runs) {
        if (run.second - run.first > 1) {
            names << QStringLiteral("Drive%1 to Drive%2").arg(run.first).arg(run.second);
            continue;
        }
        for (int n = run.first; n <= run.second; ++n)
            names << QStringLiteral("Drive%1").arg(n);
    }
    return names.join(QStringLiteral(", "));
}

// "model section Drive2 missing or incomplete", "model sections Drive2, Drive3 ...".
QString sectionsMissing(const SectionRuns &runs)
{
    const bool several = runs.size() > 1 || runs.first().first != runs.first().second;
    return QStringLiteral("model section%1 %2 missing or incomplete")
        .arg(several ? QStringLiteral("s") : QString(), sectionNames(runs));
}

// How the file serves the models: why no device can be recognised with it (empty when some can),
// and the model sections that are missing or incomplete.
struct Judgement
{
    QString problem;
    SectionRuns damaged;
};

Judgement judge(const ConfigIniFile &config)
{
    const IniFile &file = config.file();
    if (!QFileInfo::exists(file.path()))
        return {QStringLiteral("missing"), SectionRuns()};
    if (file.found() == WholeFile::Found::TooLarge) {
        return {QStringLiteral("larger than %1 bytes, far more than a model file holds: not read")
                    .arg(WholeFile::LargestOwnFile),
                SectionRuns()};
    }
    if (!file.isReadable())
        return {QStringLiteral("cannot be read"), SectionRuns()};
    if (file.values().isEmpty())
        return {QStringLiteral("empty"), SectionRuns()};
    const int models = config.intValue(QStringLiteral("Option"), QStringLiteral("DeviceTotal"));
    if (models < 1)
        return {QStringLiteral("holds no models (Option/DeviceTotal)"), SectionRuns()};
    // A section beyond the file's own groups is missing anyway: the count is never walked further.
    const int known = qMin(models, file.childGroups().size());
    SectionRuns damaged;
    const auto add = [&damaged](int first, int last) {
        if (!damaged.isEmpty() && damaged.last().second == first - 1)
            damaged.last().second = last;
        else
            damaged.append({first, last});
    };
    bool recognises = false;
    for (int n = 1; n <= known; ++n) {
        const QString section = QStringLiteral("Drive%1").arg(n);
        if (sectionDamaged(config, section))
            add(n, n);
        recognises = recognises || file.contains(section + QStringLiteral("/MID"));
    }
    if (known < models)
        add(known + 1, models);
    // A file cut short loses its model sections first, as they come last: with no model
    // identifier left, no device is recognised.
    if (!recognises)
        return {sectionsMissing(damaged), SectionRuns()};
    return {QString(), damaged};
}

// Without a usable file the home page asks for a device while one is plugged in, and a damaged
// model section leaves its mice unrecognised or without their defaults; this line tells a user or
// a packager why (the home page names the file too).
void reportDamage(const ConfigIniFile &config, const Judgement &judgement)
{
    const QByteArray path = QDir::toNativeSeparators(config.file().path()).toLocal8Bit();
    if (!judgement.problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s: no device can be recognised\n", path.constData(),
                     qPrintable(judgement.problem));
    } else if (!judgement.damaged.isEmpty()) {
        std::fprintf(stderr, "%s: %s: some mice may not be recognised or set up\n",
                     path.constData(), qPrintable(sectionsMissing(judgement.damaged)));
    }
}

} // namespace

ConfigIni::ConfigIni(const QString &path) : file(path)
{
    const Judgement judgement = judge(file);
    fault = judgement.problem;
    damaged = sectionNames(judgement.damaged);
    reportDamage(file, judgement);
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
    const Judgement judgement = judge(loaded);
    reportDamage(loaded, judgement);
    QWriteLocker locker(&lock);
    file = loaded;
    fault = judgement.problem;
    damaged = sectionNames(judgement.damaged);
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

WholeFile::Found ConfigIni::found() const
{
    QReadLocker locker(&lock);
    return file.file().found();
}

QString ConfigIni::problem() const
{
    QReadLocker locker(&lock);
    return fault;
}

QString ConfigIni::damagedSections() const
{
    QReadLocker locker(&lock);
    return damaged;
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
