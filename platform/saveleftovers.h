#pragma once

#include <QString>

#include <functional>
#include <optional>

// What a save through QSaveFile (WholeFile::write) leaves when the program is killed in its last
// moments. The toolkit writes the new bytes into a file without a name, links it beside the file
// it replaces under that file's name, a dot and six random ASCII letters
// ("MacroWaiting.txt.WnXRxV"), and then renames it into place: a kill between the link and the
// rename leaves the temporary, a whole copy of what was being saved, for good. The file it was to
// replace keeps its old bytes.
namespace SaveLeftovers {

// The name of the file whose save `fileName` is the temporary of: `fileName` less its dot and six
// ASCII letters; nothing for a name of any other shape, or whose letters read as a word a user
// gives a copy (all in one case, or a capital and small ones).
std::optional<QString> SavedFileOf(const QString &fileName);

// Removes from `folder` every regular file that is the temporary of a save of a file named as
// `isOwnFile` accepts: the program's own files of that folder. Nothing else is touched: a link, a
// folder or anything else under such a name, a name that only resembles one, and the sub-folders.
// For the one running instance at start, before anything is saved: a temporary is removed only
// while no save of this program can be under way.
void Remove(const QString &folder, const std::function<bool(const QString &)> &isOwnFile);

} // namespace SaveLeftovers
