#include "platform/saveleftovers.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The toolkit's temporary names end in a dot and as many letters as its name template has X's.
constexpr int SuffixLength = 6;

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Six letters all in one case, or a capital and then small ones, as a user names a copy
// ("Macro.ini.backup", ".Backup", ".BACKUP"): the user's file, never removed. The toolkit draws
// each letter of its suffix from both cases, so this leaves 3 in 64 of its temporaries, which cost
// a few bytes, where a user's copy must not be lost.
bool shapedAsAWord(const QString &suffix)
{
    const auto lower = [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); };
    bool restLower = true;
    bool allUpper = true;
    for (int i = 0; i < suffix.size(); ++i) {
        if (i > 0)
            restLower = restLower && lower(suffix.at(i));
        allUpper = allUpper && !lower(suffix.at(i));
    }
    return restLower || allUpper;
}

// A regular file itself, not a link to one: the toolkit links its temporary as a file.
bool isPlainFile(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

namespace SaveLeftovers {

std::optional<QString> SavedFileOf(const QString &fileName)
{
    const int dot = fileName.size() - SuffixLength - 1;
    if (dot < 1 || fileName.at(dot) != QLatin1Char('.'))
        return std::nullopt;
    for (int i = dot + 1; i < fileName.size(); ++i) {
        if (!isAsciiLetter(fileName.at(i)))
            return std::nullopt;
    }
    if (shapedAsAWord(fileName.mid(dot + 1)))
        return std::nullopt;
    return fileName.left(dot);
}

void Remove(const QString &folder, const std::function<bool(const QString &)> &isOwnFile)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const std::optional<QString> saved = SavedFileOf(name);
        if (!saved || !isOwnFile(*saved))
            continue;
        const QString path = dir.filePath(name);
        if (isPlainFile(path))
            ::unlink(QFile::encodeName(path).constData());
    }
}

} // namespace SaveLeftovers
