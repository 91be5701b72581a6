/*
 * Clears the temporaries that interrupted saves left behind, one folder at a time. Each single
 * file of the program is matched by its own name. In the macro, device cache and import mark
 * folders, a temporary is matched when the name it was saving to is one of the program's names
 * there. SaveLeftovers::Remove gets the folder and a test of that name.
 */
#include "shell/ownfiles.h"

#include "core/devicecache.h"
#include "core/registryvalues.h"
#include "core/settingsstore.h"
#include "macro/macroimportmark.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "platform/registry.h"
#include "platform/saveleftovers.h"
#include "settings/updaterun.h"

#include <QFileInfo>

#include <functional>

namespace {

using IsOwnFile = std::function<bool(const QString &)>;

// Only that file's temporaries: its folder may hold other files, the program's or the user's.
void removeForFile(const QString &path)
{
    // A file with no path yet has nothing to clean.
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    const QString name = file.fileName();
    // The test compares the whole file name only, so a same-named file's temporaries in that
    // folder are the only ones taken.
    SaveLeftovers::Remove(file.absolutePath(), [&](const QString &saved) { return saved == name; });
}

} // namespace

void RemoveSaveLeftovers()
{
    removeForFile(SettingsStore::instance()->path());
    removeForFile(MacroSync::WaitingFilePath());
    removeForFile(UpdateRun::LogPath());
    removeForFile(Registry::filePath());
    removeForFile(RegistryValues::StartupEntryFile());
    SaveLeftovers::Remove(MacroFolder(),
                          [](const QString &saved) { return MacroNameOfFile(saved).has_value(); });
    // The import marks carry device cache file names, so one test serves both folders.
    const IsOwnFile deviceFile = [](const QString &saved) { return IsDeviceCacheFileName(saved); };
    SaveLeftovers::Remove(DeviceCacheFolder(), deviceFile);
    SaveLeftovers::Remove(MacroImportMark::Folder(), deviceFile);
}
