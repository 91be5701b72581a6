#include "platform/wholefile.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/namedpipe.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Before any thread of the program starts: a file without read permission is unreadable to this
// program as to a user's, also under root.
const bool PermissionsBind = PermissionsBindThisProcess();

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// The two writers: one that returns with the file on the disk, and one that returns with it in
// place and puts it on the disk at a later sync().
using Writer = bool (*)(const QString &, const QByteArray &, QString *);

bool synced(const QString &path, const QByteArray &bytes, QString *error)
{
    return WholeFile::write(path, bytes, error);
}

bool syncedLater(const QString &path, const QByteArray &bytes, QString *error)
{
    return WholeFile::writeUnsynced(path, bytes, error);
}

void addWriters()
{
    QTest::addColumn<void *>("writer");
    QTest::newRow("synced") << reinterpret_cast<void *>(&synced);
    QTest::newRow("synced later") << reinterpret_cast<void *>(&syncedLater);
}

int openFiles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

// What a test puts at the path it hands the program, in a folder of its own.
enum class Thing
{
    Nothing,
    File,
    Folder,
    NamedPipe,
    Socket,
    LinkToAFile,
    LinkToAFolder,
    LinkToANamedPipe,
    LinkToNothing,
};

// A socket file at `path`, as a program that listens there leaves it.
[[nodiscard]] bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

// `thing` at <dir>/thing; a link's target is <dir>/target, and a folder holds a file of its own.
[[nodiscard]] bool make(const QTemporaryDir &dir, Thing thing)
{
    const QString path = dir.filePath(QStringLiteral("thing"));
    const QString target = dir.filePath(QStringLiteral("target"));
    const auto file = [](const QString &at) {
        QFile out(at);
        return out.open(QIODevice::WriteOnly) && out.write("content") == 7;
    };
    const auto folder = [&file](const QString &at) {
        return QDir().mkdir(at) && file(at + QStringLiteral("/inside"));
    };
    switch (thing) {
    case Thing::Nothing:
        return true;
    case Thing::File:
        return file(path);
    case Thing::Folder:
        return folder(path);
    case Thing::NamedPipe:
        return makeNamedPipe(path);
    case Thing::Socket:
        return makeSocket(path);
    case Thing::LinkToAFile:
        return file(target) && QFile::link(target, path);
    case Thing::LinkToAFolder:
        return folder(target) && QFile::link(target, path);
    case Thing::LinkToANamedPipe:
        return makeNamedPipe(target) && QFile::link(target, path);
    case Thing::LinkToNothing:
        return QFile::link(target, path);
    }
    return false;
}

// Whether <dir>/thing (and a link's target) is still what make() put there.
[[nodiscard]] bool standsAsMade(const QTemporaryDir &dir, Thing thing)
{
    const QString path = dir.filePath(QStringLiteral("thing"));
    const QString target = dir.filePath(QStringLiteral("target"));
    const auto is = [](const QString &at, mode_t type) {
        struct stat info;
        return ::lstat(QFile::encodeName(at).constData(), &info) == 0 &&
               (info.st_mode & S_IFMT) == type;
    };
    switch (thing) {
    case Thing::Nothing:
        return !is(path, S_IFREG);
    case Thing::File:
        return readFile(path) == "content";
    case Thing::Folder:
        return readFile(path + QStringLiteral("/inside")) == "content";
    case Thing::NamedPipe:
        return is(path, S_IFIFO);
    case Thing::Socket:
        return is(path, S_IFSOCK);
    case Thing::LinkToAFile:
        return is(path, S_IFLNK) && readFile(target) == "content";
    case Thing::LinkToAFolder:
        return is(path, S_IFLNK) && readFile(target + QStringLiteral("/inside")) == "content";
    case Thing::LinkToANamedPipe:
        return is(path, S_IFLNK) && is(target, S_IFIFO);
    case Thing::LinkToNothing:
        return is(path, S_IFLNK);
    }
    return false;
}

// The things that are no file, and what standard error calls each.
void addThingsThatAreNoFile()
{
    QTest::addColumn<Thing>("thing");
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("folder") << Thing::Folder << QByteArray("a folder");
    QTest::newRow("named pipe") << Thing::NamedPipe << QByteArray("a named pipe");
    QTest::newRow("socket") << Thing::Socket << QByteArray("a socket");
    QTest::newRow("link to a folder") << Thing::LinkToAFolder << QByteArray("a folder");
    QTest::newRow("link to a named pipe") << Thing::LinkToANamedPipe << QByteArray("a named pipe");
}

// What `what` wrote to standard error, run on <dir>/thing under a watch on its pipes, and whether
// it waited for a pipe's writer.
struct WatchedRun
{
    QByteArray told;
    bool waited = false;
};

WatchedRun runWatched(const QTemporaryDir &dir, const std::function<void()> &what)
{
    const PipeWatch watch(
        {dir.filePath(QStringLiteral("thing")), dir.filePath(QStringLiteral("target"))});
    WatchedRun run;
    run.told = standardError(what);
    run.waited = watch.released();
    return run;
}

// The line standard error gives `kind` at `path`.
QByteArray namedLine(const QString &path, const QByteArray &kind)
{
    return QFile::encodeName(path) + ": " + kind + ", not a file: skipped and left as it is\n";
}

} // namespace

Q_DECLARE_METATYPE(Thing)

class TestWholeFile : public QObject
{
    Q_OBJECT
private slots:
    // A regular file is read whole, through a link too; where there is none, nothing is named.
    void readsARegularFile_data()
    {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<int>("found");
        QTest::newRow("file") << Thing::File << int(WholeFile::Found::File);
        QTest::newRow("link to a file") << Thing::LinkToAFile << int(WholeFile::Found::File);
        QTest::newRow("nothing") << Thing::Nothing << int(WholeFile::Found::Missing);
        QTest::newRow("link to nothing") << Thing::LinkToNothing << int(WholeFile::Found::Missing);
    }
    void readsARegularFile()
    {
        QFETCH(Thing, thing);
        QFETCH(int, found);
        QTemporaryDir dir;
        QVERIFY(make(dir, thing));
        const QString path = dir.filePath(QStringLiteral("thing"));
        QByteArray bytes = "stale";
        WholeFile::Found read = WholeFile::Found::Unreadable;
        const QByteArray told = standardError([&] { read = WholeFile::read(path, &bytes); });
        QCOMPARE(int(read), found);
        QCOMPARE(bytes, read == WholeFile::Found::File ? QByteArray("content") : QByteArray());
        QCOMPARE(WholeFile::isFile(path), read == WholeFile::Found::File);
        QCOMPARE(told, QByteArray());
        QVERIFY(standsAsMade(dir, thing));
    }

    // Anything else is read as nothing, at once (a pipe that no one writes into included), and
    // stays as it is; one line on standard error names it, however often it is looked at.
    void anythingElseIsNamedAndLeft_data() { addThingsThatAreNoFile(); }
    void anythingElseIsNamedAndLeft()
    {
        QFETCH(Thing, thing);
        QFETCH(QByteArray, kind);
        QTemporaryDir dir;
        QVERIFY(make(dir, thing));
        const QString path = dir.filePath(QStringLiteral("thing"));
        QByteArray bytes = "stale";
        QList<WholeFile::Found> found;
        bool isFile = true;
        const WatchedRun run = runWatched(dir, [&] {
            for (int i = 0; i < 3; ++i)
                found << WholeFile::read(path, &bytes);
            isFile = WholeFile::isFile(path);
        });
        QVERIFY(!run.waited);
        QCOMPARE(found,
                 (QList<WholeFile::Found>{WholeFile::Found::NotAFile, WholeFile::Found::NotAFile,
                                          WholeFile::Found::NotAFile}));
        QCOMPARE(bytes, QByteArray());
        QVERIFY(!isFile);
        QCOMPARE(run.told, namedLine(path, kind));
        QVERIFY(standsAsMade(dir, thing));
    }

    // A file larger than the reader's limit is not read.
    void aFileOverTheLimitIsNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.bin"));
        QVERIFY(WholeFile::write(path, pattern(1000)));
        QByteArray bytes;
        QCOMPARE(WholeFile::read(path, &bytes, 999), WholeFile::Found::TooLarge);
        QCOMPARE(bytes, QByteArray());
        QCOMPARE(WholeFile::read(path, &bytes, 1000), WholeFile::Found::File);
        QCOMPARE(bytes, pattern(1000));
    }

    // A file without read permission is read as nothing, named once however often it is read,
    // with what its reader adds, and kept (keeps()).
    void aFileThatCannotBeReadIsNamedOnceAndKept()
    {
        QVERIFY2(PermissionsBind, "this program could not be bound to file permissions");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        QVERIFY(WholeFile::write(path, "content"));
        QVERIFY(makeUnreadable(path));
        QByteArray bytes = "stale";
        WholeFile::Found read = WholeFile::Found::File;
        WholeFile::Found readAgain = WholeFile::Found::File;
        bool kept = false;
        const QByteArray told = standardError([&] {
            read = WholeFile::read(path, &bytes, -1, WholeFile::Told::Here, "a save replaces it");
            readAgain = WholeFile::read(path, &bytes);
            kept = WholeFile::keeps(path);
        });
        QCOMPARE(read, WholeFile::Found::Unreadable);
        QCOMPARE(readAgain, WholeFile::Found::Unreadable);
        QCOMPARE(bytes, QByteArray());
        QVERIFY2(kept, qPrintable(QStringLiteral("keeps() would let a writer replace the file it "
                                                 "could not read (%1)")
                                      .arg(fileIdentity(path))));
        QCOMPARE(WholeFile::probe(path), WholeFile::Found::Unreadable);
        // The system's reason is in the language of the user's locale.
        QVERIFY2(told.startsWith(QFile::encodeName(path) + ": cannot be read ("), told.constData());
        QVERIFY2(told.endsWith("): skipped and left as it is; a save replaces it\n"),
                 told.constData());
        QCOMPARE(told.count('\n'), 1);
    }

    // What keeps() keeps, and names once as a reading does: what could not be read. A file it can
    // read, and nothing at all, are the writer's.
    void keepsWhatCouldNotBeRead_data()
    {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("found");
        QTest::addColumn<QByteArray>("told"); // after the path
        QTest::newRow("file") << Thing::File << qint64(7) << int(WholeFile::Found::File)
                              << QByteArray();
        QTest::newRow("nothing") << Thing::Nothing << qint64(7) << int(WholeFile::Found::Missing)
                                 << QByteArray();
        QTest::newRow("file over the limit")
            << Thing::File << qint64(6) << int(WholeFile::Found::TooLarge)
            << QByteArray(": larger than 6 bytes, far more than such a file holds: not read, and "
                          "left as it is; then this\n");
        QTest::newRow("folder") << Thing::Folder << qint64(7) << int(WholeFile::Found::NotAFile)
                                << QByteArray(
                                       ": a folder, not a file: skipped and left as it is\n");
        QTest::newRow("named pipe")
            << Thing::NamedPipe << qint64(7) << int(WholeFile::Found::NotAFile)
            << QByteArray(": a named pipe, not a file: skipped and left as it is\n");
    }
    void keepsWhatCouldNotBeRead()
    {
        QFETCH(Thing, thing);
        QFETCH(qint64, limit);
        QFETCH(int, found);
        QFETCH(QByteArray, told);
        QTemporaryDir dir;
        QVERIFY(make(dir, thing));
        const QString path = dir.filePath(QStringLiteral("thing"));
        QCOMPARE(int(WholeFile::probe(path, limit, WholeFile::Told::ByCaller)), found);
        bool kept = false;
        const WatchedRun run = runWatched(dir, [&] {
            kept = WholeFile::keeps(path, limit, "then this") &&
                   WholeFile::keeps(path, limit, "then this");
        });
        QVERIFY(!run.waited);
        QCOMPARE(kept, !told.isEmpty());
        QCOMPARE(run.told, told.isEmpty() ? QByteArray() : QFile::encodeName(path) + told);
        QVERIFY(standsAsMade(dir, thing));
    }

    // Whichever of the readings, the look and keeps() comes to what they refuse first names it,
    // in the one line every other would have written: why, and that it is left as it is, then
    // what its reader adds (but for what is no file, which nothing replaces). Only a look for a
    // caller that says it in its own words names nothing.
    void everyReaderNamesItAlike_data()
    {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("told"); // after the path
        const struct
        {
            const char *name;
            Thing thing;
            QByteArray told;
        } refused[] = {
            {"file over the limit", Thing::File,
             ": larger than 6 bytes, far more than such a file holds: not read, and left as it is; "
             "then this\n"},
            {"folder", Thing::Folder, ": a folder, not a file: skipped and left as it is\n"},
            {"named pipe", Thing::NamedPipe,
             ": a named pipe, not a file: skipped and left as it is\n"},
        };
        for (const auto &r : refused) {
            for (const char *reader : {"read", "probe", "keeps"})
                QTest::addRow("%s, %s", r.name, reader) << r.thing << reader << r.told;
            // A reading and a look that leave who names it to their defaults name it alike.
            for (const char *reader : {"read by default", "probe by default"})
                QTest::addRow("%s, %s", r.name, reader)
                    << r.thing << reader << QByteArray(r.told).replace("; then this", "");
            QTest::addRow("%s, probe for its caller", r.name)
                << r.thing << "probe for its caller" << QByteArray();
        }
    }
    void everyReaderNamesItAlike()
    {
        QFETCH(Thing, thing);
        QFETCH(QString, reader);
        QFETCH(QByteArray, told);
        QTemporaryDir dir;
        QVERIFY(make(dir, thing));
        const QString path = dir.filePath(QStringLiteral("thing"));
        constexpr qint64 limit = 6;
        const QString then = QStringLiteral("then this");
        WholeFile::Found found = WholeFile::Found::File;
        QString why;
        const WatchedRun run = runWatched(dir, [&] {
            QByteArray bytes;
            for (int i = 0; i < 2; ++i) {
                if (reader == QLatin1String("read"))
                    found = WholeFile::read(path, &bytes, limit, WholeFile::Told::Here, then);
                else if (reader == QLatin1String("read by default"))
                    found = WholeFile::read(path, &bytes, limit);
                else if (reader == QLatin1String("probe"))
                    found = WholeFile::probe(path, limit, WholeFile::Told::Here, then);
                else if (reader == QLatin1String("probe by default"))
                    found = WholeFile::probe(path, limit);
                else if (reader == QLatin1String("keeps"))
                    found = WholeFile::keeps(path, limit, then, &why)
                                ? WholeFile::probe(path, limit, WholeFile::Told::ByCaller)
                                : WholeFile::Found::File;
                else
                    found = WholeFile::probe(path, limit, WholeFile::Told::ByCaller);
            }
        });
        QVERIFY(!run.waited);
        QVERIFY2(found == (thing == Thing::File ? WholeFile::Found::TooLarge
                                                : WholeFile::Found::NotAFile),
                 qPrintable(QStringLiteral("%1 found %2").arg(reader).arg(int(found))));
        QCOMPARE(run.told, told.isEmpty() ? QByteArray() : QFile::encodeName(path) + told);
        // keeps() gives its reason in the words of the line.
        if (reader == QLatin1String("keeps"))
            QVERIFY2(told.contains(": " + why.toLocal8Bit() + ": "),
                     qPrintable(QStringLiteral("the reason \"%1\" is not the line's").arg(why)));
        QVERIFY(standsAsMade(dir, thing));
    }

    // Neither writer replaces what is no file, nor does a removal take it (a folder keeps what
    // it holds); standard error names it once.
    void anythingElseIsNeitherReplacedNorRemoved_data() { addThingsThatAreNoFile(); }
    void anythingElseIsNeitherReplacedNorRemoved()
    {
        QFETCH(Thing, thing);
        QFETCH(QByteArray, kind);
        QTemporaryDir dir;
        QVERIFY(make(dir, thing));
        const QString path = dir.filePath(QStringLiteral("thing"));
        QString writeError;
        QString laterError;
        bool written = true;
        bool writtenLater = true;
        bool removed = true;
        const WatchedRun run = runWatched(dir, [&] {
            written = WholeFile::write(path, "new", &writeError);
            writtenLater = WholeFile::writeUnsynced(path, "new", &laterError);
            removed = WholeFile::remove(path);
        });
        QVERIFY(!run.waited);
        QVERIFY(!written);
        QCOMPARE(writeError, QString::fromLatin1(kind + ", not a file"));
        QVERIFY(!writtenLater);
        QCOMPARE(laterError, writeError);
        QVERIFY(!removed);
        QCOMPARE(run.told, namedLine(path, kind));
        QVERIFY(standsAsMade(dir, thing));
    }

    // A regular file is removed; of a link, only the link goes.
    void aFileIsRemoved_data()
    {
        QTest::addColumn<Thing>("thing");
        QTest::newRow("file") << Thing::File;
        QTest::newRow("link to a file") << Thing::LinkToAFile;
        QTest::newRow("nothing") << Thing::Nothing;
    }
    void aFileIsRemoved()
    {
        QFETCH(Thing, thing);
        QTemporaryDir dir;
        QVERIFY(make(dir, thing));
        const QString path = dir.filePath(QStringLiteral("thing"));
        QVERIFY(WholeFile::remove(path));
        QVERIFY(!QFileInfo(path).isSymLink() && !QFileInfo::exists(path));
        if (thing == Thing::LinkToAFile)
            QCOMPARE(readFile(dir.filePath(QStringLiteral("target"))), QByteArray("content"));
    }

    void replacesTheFileWhole_data() { addWriters(); }
    void replacesTheFileWhole()
    {
        QFETCH(void *, writer);
        const auto write = reinterpret_cast<Writer>(writer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.bin"));
        QVERIFY(write(path, pattern(10464), nullptr));
        QCOMPARE(readFile(path), pattern(10464));
        QVERIFY(write(path, "short", nullptr));
        QCOMPARE(readFile(path), QByteArray("short"));
        QVERIFY(write(path, QByteArray(), nullptr));
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        QVERIFY(WholeFile::sync(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"file.bin"});
    }

    // The disk fills while the new bytes are written: in the write buffer (the save of the
    // settings export that came out 4096 of 10464 bytes long) or past it.
    void aFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<void *>("writer");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        const struct
        {
            const char *name;
            Writer writer;
        } writers[] = {{"synced", &synced}, {"synced later", &syncedLater}};
        for (const auto &w : writers) {
            void *one = reinterpret_cast<void *>(w.writer);
            QTest::addRow("%s, held in the write buffer", w.name) << one << 10464 << 4096;
            QTest::addRow("%s, larger than the buffer", w.name) << one << 200000 << 65536;
            QTest::addRow("%s, no byte fits", w.name) << one << 10 << 0;
        }
    }
    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(void *, writer);
        const auto write = reinterpret_cast<Writer>(writer);
        QFETCH(int, size);
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.bin"));
        QVERIFY(write(path, "the old file", nullptr));
        QString error;
        const QString failure = FailedSaveKeepsTheFile(
            path, rlim_t(limit), [&] { return write(path, pattern(size), &error); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!error.isEmpty());
        QVERIFY(WholeFile::sync(path));
    }

    void aFullDiskWritesNoNewFile_data() { addWriters(); }
    void aFullDiskWritesNoNewFile()
    {
        QFETCH(void *, writer);
        const auto write = reinterpret_cast<Writer>(writer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.bin"));
        const QString failure =
            FailedSaveKeepsTheFile(path, 100, [&] { return write(path, pattern(1000), nullptr); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!QFileInfo::exists(path));
    }

    void aMissingFolderIsReported_data() { addWriters(); }
    void aMissingFolderIsReported()
    {
        QFETCH(void *, writer);
        const auto write = reinterpret_cast<Writer>(writer);
        QTemporaryDir dir;
        QString error;
        QVERIFY(!write(dir.filePath(QStringLiteral("none/file.bin")), "x", &error));
        QVERIFY(!error.isEmpty());
    }

    // A file written without its sync is held open once replaced, until the sync of its path
    // lets it go: none is left open for good.
    void aSyncLetsGoOfTheReplacedFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.bin"));
        const QString other = dir.filePath(QStringLiteral("other.bin"));
        const int before = openFiles();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(WholeFile::writeUnsynced(path, pattern(100 + i)));
            QVERIFY(WholeFile::writeUnsynced(other, pattern(200 + i)));
        }
        QCOMPARE(openFiles(), before + 6);
        QVERIFY(WholeFile::sync(path));
        QCOMPARE(openFiles(), before + 3);
        QCOMPARE(readFile(path), pattern(103));
        QVERIFY(WholeFile::sync(other));
        QCOMPARE(openFiles(), before);
        QCOMPARE(readFile(other), pattern(203));
        QVERIFY(!WholeFile::sync(dir.filePath(QStringLiteral("none.bin"))));
    }
};

ZR35_TEST_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
