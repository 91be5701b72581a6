#include "core/registryvalues.h"

#include "core/configini.h"
#include "platform/appinfo.h"
#include "platform/registry.h"

#include <QCoreApplication>

namespace RegistryValues {

namespace {
const QString LanguageIndexName = QStringLiteral("LanguageIndex");
const QString UpdateFailInfoName = QStringLiteral("UpdateFailInfo");

QString applicationRoot()
{
    const QString name = QString::fromUtf8(ApplicationName);
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + name + QLatin1Char('\\') + name;
}

// The start-up value's name, and so its autostart entry's: the executable's base name unless set.
QString startupValueName()
{
    return QCoreApplication::applicationName();
}
} // namespace

QString ApplicationKey()
{
    return applicationRoot() + QLatin1Char('\\') + QString::fromUtf8(ApplicationName);
}

QString UpdateKey()
{
    return applicationRoot() + QStringLiteral("\\Mouse Drive Test");
}

QString StartupKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

QString StartupEntryFile()
{
    return Registry::autostartFilePath(startupValueName());
}

bool SetStartWithSystem(bool on, SettingsStore *store)
{
    const bool before = AutoStartEnabled(store);
    if (!StoreAutoStartEnabled(on, store))
        return false;
    const QString name = startupValueName();
    const bool started =
        on ? Registry::setValue(StartupKey(), name, QCoreApplication::applicationFilePath())
           : Registry::remove(StartupKey(), name);
    // Macro.ini is what the settings page shows: it goes back to the choice that still holds.
    if (!started)
        StoreAutoStartEnabled(before, store);
    return started;
}

int MigrateLanguageIndex(SettingsStore *store)
{
    bool ok = false;
    const int index = Registry::value(ApplicationKey(), LanguageIndexName).toInt(&ok);
    if (!ok || index == 0) {
        Registry::remove(ApplicationKey(), LanguageIndexName);
        return StoredLanguage(store);
    }
    // Moved, never copied: a value left behind would at every later start undo the language the
    // user chose since. One that cannot be stored yet goes back for the next start.
    if (Registry::remove(ApplicationKey(), LanguageIndexName) && !StoreLanguage(index, store))
        Registry::setValue(ApplicationKey(), LanguageIndexName, index);
    return StoredLanguage(store);
}

QString UpdateFailInfo()
{
    return Registry::value(UpdateKey(), UpdateFailInfoName).toString();
}

bool SetUpdateFailInfo(const QString &text)
{
    return Registry::setValue(UpdateKey(), UpdateFailInfoName, text);
}

bool RemoveUpdateFailInfo()
{
    return Registry::remove(UpdateKey(), UpdateFailInfoName);
}

QString UpdateFailInfoFile()
{
    return Registry::filePath();
}

QString MouseVerName(const QString &cidText, const QString &midText)
{
    return QStringLiteral("MouseVer") + cidText + midText;
}

QString MouseVerNameOfModel(int driveIndex)
{
    return MouseVerNameOfGroup(QStringLiteral("Drive") + QString::number(driveIndex + 1));
}

QString MouseVerNameOfGroup(const QString &modelGroup)
{
    const ConfigIni *config = ConfigIni::instance();
    return MouseVerName(config->value(QStringLiteral("Option"), QStringLiteral("CID")),
                        config->value(modelGroup, QStringLiteral("MID")));
}

QString MouseVer(const QString &name)
{
    return Registry::value(UpdateKey(), name).toString();
}

void SetMouseVer(const QString &name, const QString &version)
{
    Registry::setValue(UpdateKey(), name, version);
}

} // namespace RegistryValues
