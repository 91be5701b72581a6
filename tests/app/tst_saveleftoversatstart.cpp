#include "core/devicecache.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/registry.h"
#include "platform/saveleftovers.h"
#include "tests/support/appprocess.h"
#include "tests/support/helperchecks.h"
#include "tests/support/namedpipe.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace {

// What stands in a folder of the user's before the start.
enum class Kind
{
    // The temporary of a save of the file: named by the toolkit itself, as QSaveFile names it,
    // and left as a kill between its link and its rename leaves it.
    SaveTemporary,
    File,   // a file of the user's, under the name given
    Folder, // a folder, with a file of the user's in it
    Link,   // a link to a file of the user's
    Pipe,   // a named pipe
};

struct Case
{
    QString what;   // said when it goes wrong
    QString folder; // where it stands
    QString name;   // the saved file's name for a temporary, else the name itself
    Kind kind;
    bool removed; // by the start
};

QString userFolder(const QString &relative)
{
    return UserDir::filePath(relative);
}

QString configFolder()
{
    return QFileInfo(Registry::filePath()).absolutePath();
}

// The autostart folder and the file the program's start-up value keeps there.
QString autostartEntry()
{
    return Registry::autostartFilePath(QFileInfo(AppProcess::programPath()).completeBaseName());
}

const QByteArray Content = "the bytes of a whole save\n";

} // namespace

// A run killed while it saved one of its files leaves the temporary of that save beside the file.
// The next start removes such temporaries of the program's own files from the folders it keeps
// them in, and nothing else: no file of the user's that only resembles one, nothing that is not a
// file, nothing in another folder.
class TestSaveLeftoversAtStart : public QObject
{
    Q_OBJECT

    // Puts `c` in place; the path of what stands there, empty when it could not be made.
    [[nodiscard]] static QString make(const Case &c)
    {
        if (!QDir().mkpath(c.folder))
            return QString();
        const QString path = QDir(c.folder).filePath(c.name);
        switch (c.kind) {
        case Kind::SaveTemporary: {
            // Named as the toolkit names a save's temporary; one whose letters happen to read as
            // a word (3 in 64) is kept as a user's copy would be, so another is drawn.
            for (;;) {
                QTemporaryFile temporary(path);
                if (!temporary.open() || temporary.write(Content) != Content.size())
                    return QString();
                if (!SaveLeftovers::SavedFileOf(QFileInfo(temporary.fileName()).fileName()))
                    continue;
                temporary.setAutoRemove(false);
                return temporary.fileName();
            }
        }
        case Kind::File:
            return writeFile(path) ? path : QString();
        case Kind::Folder:
            return QDir().mkpath(path) && writeFile(path + QStringLiteral("/inside")) ? path
                                                                                      : QString();
        case Kind::Link: {
            const QString target = c.folder + QStringLiteral("/the user's file");
            return writeFile(target) && QFile::link(target, path) ? path : QString();
        }
        case Kind::Pipe:
            return makeNamedPipe(path) ? path : QString();
        }
        return QString();
    }

    [[nodiscard]] static bool writeFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
    }

    // Something stands at `path` (a link counts, wherever it leads), and a file or link there
    // still holds what the test put in it; a named pipe is not opened, as that would wait.
    static bool kept(const QString &path, Kind kind)
    {
        if (kind == Kind::Pipe) {
            struct stat info;
            return ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
                   S_ISFIFO(info.st_mode);
        }
        const QFileInfo info(path);
        if (info.isDir())
            return QFileInfo::exists(path + QStringLiteral("/inside"));
        QFile file(path);
        return (info.exists() || info.isSymLink()) && file.open(QIODevice::ReadOnly) &&
               file.readAll() == Content;
    }

private slots:
    void onlyTheTemporariesOfItsOwnSavesAreRemoved()
    {
        const QString user = UserDir::path();
        const QString macros = MacroFolder();
        const QString caches =
            QFileInfo(DeviceCachePath(DeviceCacheFileName(0x0A, 3))).absolutePath();
        const QString marks = userFolder(QStringLiteral("MacroImport"));
        const QString exception = userFolder(QStringLiteral("Exception"));
        const QString autostart = QFileInfo(autostartEntry()).absolutePath();
        const QString cache = DeviceCacheFileName(0x0A, 3);
        const QString entry = QFileInfo(autostartEntry()).fileName();
        const QList<Case> cases{
            {"the list of the macros waiting", user, "MacroWaiting.txt", Kind::SaveTemporary, true},
            {"the settings", user, "Macro.ini", Kind::SaveTemporary, true},
            {"a macro's file", macros, "mac1.ini", Kind::SaveTemporary, true},
            {"a macro whose first save was cut", macros, "mac2.ini", Kind::SaveTemporary, true},
            {"a device cache", caches, cache, Kind::SaveTemporary, true},
            {"an import's mark", marks, cache, Kind::SaveTemporary, true},
            {"the update log", exception, "UpDateLog.txt", Kind::SaveTemporary, true},
            {"the registry file", configFolder(), "registry.ini", Kind::SaveTemporary, true},
            {"the autostart entry", autostart, entry, Kind::SaveTemporary, true},
            // The files that were being replaced keep their bytes.
            {"the macro saved", macros, "mac1.ini", Kind::File, false},
            {"the list saved", user, "MacroWaiting.txt", Kind::File, false},
            // The user's, however much they resemble a temporary.
            {"a backup", user, "MacroWaiting.txt.bak", Kind::File, false},
            {"a copy named in six small letters", user, "Macro.ini.backup", Kind::File, false},
            {"a copy named with a capital", user, "Macro.ini.Before", Kind::File, false},
            {"a copy named in capitals", user, "MacroWaiting.txt.BACKUP", Kind::File, false},
            {"five letters", user, "MacroWaiting.txt.WnXRx", Kind::File, false},
            {"seven letters", user, "MacroWaiting.txt.WnXRxVz", Kind::File, false},
            {"a digit", user, "MacroWaiting.txt.WnXRx1", Kind::File, false},
            {"another letter case", user, "macrowaiting.txt.WnXRxV", Kind::File, false},
            {"a file not the program's", user, "Notes.txt.WnXRxV", Kind::File, false},
            {"the list's name in the macro folder", macros, "MacroWaiting.txt.WnXRxV", Kind::File,
             false},
            {"the list's name among the caches", caches, "MacroWaiting.txt.WnXRxV", Kind::File,
             false},
            {"the registry's name in the user folder", user, "registry.ini.WnXRxV", Kind::File,
             false},
            {"no macro's file", macros, "mac1.txt.WnXRxV", Kind::File, false},
            {"a name no macro can have", macros, "..ini.WnXRxV", Kind::File, false},
            {"no cache's name", caches, "Device_CID0a_MID03.bin.WnXRxV", Kind::File, false},
            {"another program's entry", autostart, "other.desktop.WnXRxV", Kind::File, false},
            {"a folder", user, "Macro.ini.WnXRxV", Kind::Folder, false},
            {"a link", user, "MacroWaiting.txt.WnXRxV", Kind::Link, false},
            {"a named pipe", user, "Macro.ini.QfTzKp", Kind::Pipe, false},
        };
        QStringList paths;
        for (const Case &c : cases) {
            const QString path = make(c);
            QVERIFY2(
                !path.isEmpty(),
                qPrintable(QStringLiteral("%1 could not be made in %2").arg(c.what, c.folder)));
            paths << path;
        }

        AppProcess program;
        program.shareTestHome();
        QVERIFY2(program.start(), "the program did not start");
        const bool shown = program.waitForWindow();
        QVERIFY2(shown, program.standardError().right(4000).constData());
        QVERIFY2(program.stop(), "the program did not end when asked");

        QStringList wrong;
        for (int i = 0; i < cases.size(); ++i) {
            const Case &c = cases.at(i);
            if (kept(paths.at(i), c.kind) == !c.removed)
                continue;
            wrong << QStringLiteral("%1 (%2) was %3")
                         .arg(c.what, QDir::toNativeSeparators(paths.at(i)),
                              c.removed ? QStringLiteral("left") : QStringLiteral("touched"));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after the start: ") +
                                             wrong.join(QStringLiteral("; "))));
        QVERIFY2(kept(QDir(user).filePath(QStringLiteral("the user's file")), Kind::File),
                 "the file the link leads to was touched");
    }
};

ZR35_TEST_MAIN(TestSaveLeftoversAtStart)
#include "tst_saveleftoversatstart.moc"
