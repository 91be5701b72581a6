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

// How the program comes to the file: by opening the device page of the one mouse, as a user
// does, or through its one reader.
enum class Reached
{
    DevicePage,
    MacroFile,
    AutostartEntry,
};

// The macro the mouse's buttons would run.
const QString BoundMacro = QStringLiteral("Bound");

QString mouseCacheName()
{
    return DeviceCacheFileName(12, 10);
}

QString autostartEntry()
{
    return Registry::autostartFilePath(QCoreApplication::applicationName());
}

// Whether a folder or a named pipe is at `path`: a folder with the file inside it it was made
// with.
[[nodiscard]] bool stands(const QString &path, bool pipe)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (pipe)
        return S_ISFIFO(info.st_mode);
    return S_ISDIR(info.st_mode) && QFileInfo(path + QStringLiteral("/inside")).isFile();
}

[[nodiscard]] bool make(const QString &path, bool pipe)
{
    QFile::remove(path);
    if (pipe)
        return makeNamedPipe(path);
    QFile inside(path + QStringLiteral("/inside"));
    return QDir().mkpath(path) && inside.open(QIODevice::WriteOnly);
}

void clear(const QString &path)
{
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// The lines of standard error that name `path`.
QList<QByteArray> linesNaming(const QByteArray &errors, const QString &path)
{
    QList<QByteArray> named;
    const QByteArray name = QFile::encodeName(QDir::toNativeSeparators(path));
    for (const QByteArray &line : errors.split('\n')) {
        if (line.contains(name))
            named << line;
    }
    return named;
}

} // namespace

Q_DECLARE_METATYPE(Reached)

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
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<Reached>("reached");
        const struct
        {
            const char *name;
            QString path;
            Reached reached;
        } files[] = {
            {"Macro.ini", UserDir::filePath(QStringLiteral("Macro.ini")), Reached::DevicePage},
            {"registry", Registry::filePath(), Reached::DevicePage},
            {"waiting macros", UserDir::filePath(QStringLiteral("MacroWaiting.txt")),
             Reached::DevicePage},
            {"import mark", UserDir::filePath(QStringLiteral("MacroImport/") + mouseCacheName()),
             Reached::DevicePage},
            {"device cache", DeviceCachePath(mouseCacheName()), Reached::DevicePage},
            {"DPI levels", UserDir::filePath(QStringLiteral("usersetting/SensorPage/Level.ini")),
             Reached::DevicePage},
            {"macro file", *MacroFilePath(BoundMacro), Reached::MacroFile},
            {"autostart entry", autostartEntry(), Reached::AutostartEntry},
        };
        for (const auto &file : files) {
            for (const bool pipe : {true, false}) {
                QTest::addRow("%s, %s", file.name, pipe ? "named pipe" : "folder")
                    << file.path << pipe << file.reached;
            }
        }
    }
    void leftAsItIs()
    {
        QFETCH(QString, path);
        QFETCH(bool, pipe);
        QFETCH(Reached, reached);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const auto cleanup = qScopeGuard([&path] { clear(path); });
        QVERIFY(make(path, pipe));

        const PipeWatch watch({path});
        bool reachedIt = false;
        const QByteArray errors = standardError([&] {
            switch (reached) {
            case Reached::DevicePage: {
                DialogMain window;
                reachedIt = openDevicePageSettled(window) != nullptr;
                break;
            }
            case Reached::MacroFile: {
                MacroFileContent content;
                reachedIt = !ReadMacroFile(path, &content);
                break;
            }
            case Reached::AutostartEntry:
                reachedIt = !Registry::value(RegistryValues::StartupKey(),
                                             QCoreApplication::applicationName())
                                 .isValid() &&
                            !RegistryValues::SetStartWithSystem(false);
                break;
            }
        });
        QVERIFY2(!watch.released(), "the program waited for the pipe's writer");
        QVERIFY(reachedIt);
        QVERIFY2(stands(path, pipe), "the program took it away");
        const QList<QByteArray> named = linesNaming(errors, path);
        QVERIFY2(named.size() == 1, errors.constData());
        QVERIFY2(named.first().contains(pipe ? "a named pipe" : "a folder"), errors.constData());
    }
};

ZR35_TEST_MAIN(TestNotAFile)
#include "tst_notafile.moc"
