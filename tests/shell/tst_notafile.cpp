/*
 * Checks what the program does when one of its own files, in the user's folders or beside the
 * program, turns out to be a named pipe or a folder. The helpers build that obstacle with make(),
 * say what stands at a path with whatStands(), remove it with clear(), and pick out the standard
 * error lines that name it with linesNaming(). Each data row pairs a file with the way the program
 * comes to it. leftAsItIs builds the obstacle under a fresh HomeBench, drives the program that way
 * while capturing standard error, then checks the pipe, the path and the error lines.
 */
#include "core/devicecache.h"
#include "core/registryvalues.h"
#include "macro/macrosync.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/registry.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/helperchecks.h"
#include "tests/support/keptfiles.h"
#include "tests/support/namedpipe.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>

namespace {

// The macro the mouse's buttons would run.
const QString BoundMacro = QStringLiteral("Bound");

QString autostartEntry()
{
    return Registry::autostartFilePath(QCoreApplication::applicationName());
}

// What is at `path`, in the words of what make() puts there.
QString whatStands(const QString &path)
{
    struct stat info;
    // lstat rather than stat, so a link at the path is described as itself and not as its target;
    // a failing call means nothing stands there.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISREG(info.st_mode))
        return QStringLiteral("a file of %1 bytes").arg(info.st_size);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("something else (mode %1)").arg(info.st_mode, 0, 8);
    // A folder must still hold the file make() put in it, so a folder that was emptied or rebuilt
    // is told apart from one left alone.
    return QFileInfo(path + QStringLiteral("/inside")).isFile()
               ? QStringLiteral("a folder with its file")
               : QStringLiteral("a folder without its file");
}

[[nodiscard]] bool make(const QString &path, bool pipe)
{
    // Clears a plain file left at the path so the pipe or folder can take its place.
    QFile::remove(path);
    if (pipe)
        return makeNamedPipe(path);
    QFile inside(path + QStringLiteral("/inside"));
    // mkpath runs first because && stops at a failure, and opening for writing creates the empty
    // inside file.
    return QDir().mkpath(path) && inside.open(QIODevice::WriteOnly);
}

void clear(const QString &path)
{
    // A folder holds its inside file, so it needs removeRecursively; a pipe or file goes with
    // QFile::remove.
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// The lines of standard error that name `path`.
QList<QByteArray> linesNaming(const QByteArray &errors, const QString &path)
{
    QList<QByteArray> named;
    // Matched on native separators in the local 8-bit encoding, as the program would print the
    // path; a path printed any other way is not counted.
    const QByteArray name = QFile::encodeName(QDir::toNativeSeparators(path));
    for (const QByteArray &line : errors.split('\n')) {
        // A line that names the path twice is still counted once.
        if (line.contains(name))
            named << line;
    }
    return named;
}

} // namespace

// The program's own files in the user's folders, each found as a named pipe or a folder: the
// program goes on at once (a pipe that no one writes into holds a reader for good), leaves the
// thing as it is and names it on standard error, once.
class TestNotAFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { shortenFixedDelays(); }
    void init() { MacroSync::Reload(); }

    void leftAsItIs_data()
    {
        QTest::addColumn<QString>("file"); // in its place
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<Reached>("reached");
        const struct
        {
            const char *name;
            QString file;
            Place place;
            Reached reached;
        } files[] = {
            {"Macro.ini", UserDir::filePath(QStringLiteral("Macro.ini")), Place::UserFolder,
             Reached::DevicePage},
            {"registry", Registry::filePath(), Place::UserFolder, Reached::DevicePage},
            {"waiting macros", UserDir::filePath(QStringLiteral("MacroWaiting.txt")),
             Place::UserFolder, Reached::DevicePage},
            {"import mark", UserDir::filePath(QStringLiteral("MacroImport/") + mouseCacheName()),
             Place::UserFolder, Reached::DevicePage},
            {"device cache", DeviceCachePath(mouseCacheName()), Place::UserFolder,
             Reached::DevicePage},
            {"DPI levels", UserDir::filePath(QStringLiteral("usersetting/SensorPage/Level.ini")),
             Place::UserFolder, Reached::DevicePage},
            {"macro file", *MacroFilePath(BoundMacro), Place::UserFolder, Reached::MacroFile},
            // Where the macro page and the button chooser list the macro folder.
            {"macro of the list", *MacroFilePath(QStringLiteral("Listed")), Place::UserFolder,
             Reached::DevicePage},
            {"autostart entry", autostartEntry(), Place::UserFolder, Reached::AutostartEntry},
            // Looked for as the device page asks whether new firmware waits for the mouse.
            {"firmware image", QStringLiteral("bin/Image.bin"), Place::AppFolder,
             Reached::DevicePage},
        };
        for (const auto &file : files) {
            // Each file gives two rows, such as "Macro.ini, named pipe" and "Macro.ini, folder",
            // so the ten files give twenty rows.
            for (const bool pipe : {true, false}) {
                QTest::addRow("%s, %s", file.name, pipe ? "named pipe" : "folder")
                    << file.file << file.place << pipe << file.reached;
            }
        }
    }
    void leftAsItIs()
    {
        QFETCH(QString, file);
        QFETCH(Place, place);
        QFETCH(bool, pipe);
        QFETCH(Reached, reached);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const QString path =
            place == Place::AppFolder ? QDir(bench.appFolder()).filePath(file) : file;
        // The guard removes the obstacle on every way out, including a failed QVERIFY that returns
        // early.
        const auto cleanup = qScopeGuard([&path] { clear(path); });
        QVERIFY(make(path, pipe));

        const PipeWatch watch({path});
        // Empty once the program came to the file as it should.
        QString notReached;
        // Everything the program does runs inside the capture, so every line it writes reaches
        // linesNaming.
        const QByteArray errors = standardError([&] {
            switch (reached) {
            case Reached::DevicePage: {
                // Scoped to the case, so the window is destroyed, with whatever it does on
                // closing, before the capture ends.
                DialogMain window;
                if (!openDevicePageSettled(window))
                    notReached = QStringLiteral("the device page did not open");
                break;
            }
            case Reached::MacroFile: {
                MacroFileContent content;
                if (ReadMacroFile(path, &content))
                    notReached = QStringLiteral("it was read as a macro file");
                break;
            }
            case Reached::AutostartEntry:
                // A valid value means the obstacle was read as the entry. Otherwise, a call to
                // SetStartWithSystem(false) that reports success would mean the obstacle was
                // removed.
                if (Registry::value(RegistryValues::StartupKey(),
                                    QCoreApplication::applicationName())
                        .isValid())
                    notReached = QStringLiteral("it was read as the start-up entry");
                else if (RegistryValues::SetStartWithSystem(false))
                    notReached = QStringLiteral("the start-up entry was removed");
                break;
            default:
                notReached = QStringLiteral("no row of this test comes to a file that way");
                break;
            }
        });
        QVERIFY2(!watch.released(), "the program waited for the pipe's writer");
        QVERIFY2(notReached.isEmpty(), qPrintable(notReached));
        // A pipe must still be a pipe, and a folder must still hold its inside file.
        QCOMPARE(whatStands(path),
                 pipe ? QStringLiteral("a named pipe") : QStringLiteral("a folder with its file"));
        const QList<QByteArray> named = linesNaming(errors, path);
        // Exactly one line: none would mean the obstacle went unnamed, and several would mean it
        // was named at each read.
        QVERIFY2(named.size() == 1,
                 qPrintable(QStringLiteral("%1 lines of standard error name it, expected 1:\n%2")
                                .arg(named.size())
                                .arg(QString::fromLocal8Bit(errors))));
        // The line must also say what kind of thing was found in the file's place.
        QVERIFY2(named.first().contains(pipe ? "a named pipe" : "a folder"), errors.constData());
    }
};

ZR35_TEST_MAIN(TestNotAFile)
#include "tst_notafile.moc"
