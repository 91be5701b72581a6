#include "platform/wholefile.h"

#include "platform/toldonce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WholeFile::Found;
using WholeFile::Told;

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "something other than a file";
}

// What stands at a path, opened when it is a regular file.
struct Opened
{
    Found found = Found::Missing;
    int fd = -1;     // open only while found is File
    qint64 size = 0; // of the file
    mode_t mode = 0; // of what is no file
    int error = 0;   // why it could not be read
};

Opened notAFile(mode_t mode)
{
    Opened opened;
    opened.found = Found::NotAFile;
    opened.mode = mode;
    return opened;
}

// Why a reading leaves what it found as it is, in the words its line on standard error says it;
// empty for a file it read and for nothing there.
QString refusal(const Opened &opened, qint64 limit)
{
    switch (opened.found) {
    case Found::NotAFile:
        return QString::fromLatin1(kindOf(opened.mode)) + QStringLiteral(", not a file");
    case Found::TooLarge:
        return QStringLiteral("larger than %1 bytes, far more than such a file holds").arg(limit);
    case Found::Unreadable:
        return QStringLiteral("cannot be read (%1)").arg(qt_error_string(opened.error));
    case Found::File:
    case Found::Missing:
        break;
    }
    return QString();
}

// The one line on standard error that names what a reading, a look or a writer left as it is:
// once per path and kind of thing in a run, as a store reads its file again at every access. It
// says the thing is left as it is, then `then` (what may still replace it when the user asks for
// that, what it costs); not for something other than a file, which no writer replaces.
void tell(const QString &path, const Opened &opened, qint64 limit, const QString &then)
{
    QString once;
    const char *verdict = "skipped and";
    QString left = QStringLiteral("left as it is");
    switch (opened.found) {
    case Found::NotAFile:
        once = QStringLiteral("not a file\n") + path + QLatin1Char('\n') +
               QLatin1String(kindOf(opened.mode));
        break;
    case Found::TooLarge:
        once = QStringLiteral("too large\n") + path;
        verdict = "not read, and";
        break;
    case Found::Unreadable:
        once = QStringLiteral("cannot be read\n") + path;
        break;
    case Found::File:
    case Found::Missing:
        return;
    }
    if (!ToldOnce::First(once))
        return;
    if (opened.found != Found::NotAFile && !then.isEmpty())
        left += QStringLiteral("; ") + then;
    std::fprintf(
        stderr, "%s: %s: %s %s\n", QDir::toNativeSeparators(path).toLocal8Bit().constData(),
        refusal(opened, limit).toLocal8Bit().constData(), verdict, left.toLocal8Bit().constData());
}

// What stands at `path`, looked at without opening it: stat() follows a link and never waits for
// a pipe's writer.
Found look(const QString &path, Told told)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Found::Missing : Found::Unreadable;
    if (S_ISREG(info.st_mode))
        return Found::File;
    if (told == Told::Here)
        tell(path, notAFile(info.st_mode), -1, QString());
    return Found::NotAFile;
}

// The regular file at `path` opened for reading, without blocking and only once stat() found a
// regular file there: a pipe's writer is never waited for, and no device is opened. A file of more
// than `limit` bytes (when `limit` is not negative) is not kept open.
Opened openRegular(const QString &path, qint64 limit)
{
    Opened opened;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        opened.error = errno;
        opened.found = errno == ENOENT || errno == ENOTDIR ? Found::Missing : Found::Unreadable;
        return opened;
    }
    if (!S_ISREG(info.st_mode)) {
        opened.found = Found::NotAFile;
        opened.mode = info.st_mode;
        return opened;
    }
    opened.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened.fd < 0) {
        opened.error = errno;
        opened.found = errno == ENOENT ? Found::Missing : Found::Unreadable;
        return opened;
    }
    // What was opened counts: the name may have been given to something else since the look.
    if (::fstat(opened.fd, &info) != 0) {
        opened.error = errno;
        opened.found = Found::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        opened.found = Found::NotAFile;
        opened.mode = info.st_mode;
    } else if (limit >= 0 && info.st_size > limit) {
        opened.found = Found::TooLarge;
    } else {
        opened.found = Found::File;
        opened.size = info.st_size;
    }
    if (opened.found != Found::File) {
        ::close(opened.fd);
        opened.fd = -1;
    }
    return opened;
}

// Only a regular file is replaced, and a path where nothing is gets one; what cannot be looked at
// is left to the write to find out.
bool replaceable(const QString &path, QString *error)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    const Opened there = notAFile(info.st_mode);
    tell(path, there, -1, QString());
    if (error)
        *error = refusal(there, -1);
    return false;
}

// The descriptor's file to its end, or its first limit + 1 bytes: false on a read error.
bool readAll(int fd, qint64 expected, qint64 limit, QByteArray *bytes)
{
    bytes->reserve(int(qBound<qint64>(0, expected, limit < 0 ? expected : limit)));
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes->append(chunk, int(got));
        if (limit >= 0 && bytes->size() > limit)
            return true;
    }
}

// A new file beside `target` that this call alone made (a name no one else uses), open for
// writing; -1 (errno set) when none can be made.
int createBeside(const QByteArray &target, QByteArray *temporary)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        *temporary =
            target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd =
            ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that stops short without an error would loop for ever; a full disk answers the
        // next write with its error.
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// The files writeUnsynced() replaced, each held open until the next sync() of its path. A file's
// blocks are freed when its last descriptor closes, after the writes of them still under way have
// ended, and the file system starts writing a file out as soon as it replaces another by renaming:
// a file replaced again at once (a slider dragged across its range) made the rename that freed it
// wait for the disk. Never destroyed: a library thread may write while the process exits.
struct Replaced
{
    QMutex mutex;
    QMultiHash<QString, int> files;
};

Replaced &replaced()
{
    static Replaced *instance = new Replaced;
    return *instance;
}

bool syncOpened(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

} // namespace

bool WholeFile::write(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!replaceable(path, error))
        return false;
    QSaveFile file(path);
    // The flush comes before commit(): only then does a failed write of the buffer show, and the
    // new file must be dropped before commit() could rename it into place.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (written && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    if (!written)
        file.cancelWriting();
    return false;
}

bool WholeFile::writeUnsynced(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile cannot be told to leave out its sync, hence the system's own calls. The new file
    // gets the permissions QSaveFile gives a new file (0666 less the umask).
    if (!replaceable(path, error))
        return false;
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    bool written = writeAll(fd, bytes);
    int failure = written ? 0 : errno;
    // Where the system holds back a write's error, close() is where it shows.
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    // Without blocking: a pipe put in the file's place meanwhile must not hold the writer.
    const int old = written ? ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (written && ::rename(temporary.constData(), target.constData()) != 0) {
        written = false;
        failure = errno;
    }
    if (old >= 0 && written) {
        QMutexLocker lock(&replaced().mutex);
        replaced().files.insert(path, old);
    } else if (old >= 0) {
        ::close(old);
    }
    if (!written) {
        ::unlink(temporary.constData());
        if (error)
            *error = qt_error_string(failure);
    }
    return written;
}

bool WholeFile::sync(const QString &path, QString *error)
{
    // The folder too: the rename that put the file in place is an entry of the folder.
    const bool synced =
        syncOpened(QFile::encodeName(path), O_RDONLY) &&
        syncOpened(QFile::encodeName(QFileInfo(path).absolutePath()), O_RDONLY | O_DIRECTORY);
    if (!synced && error)
        *error = qt_error_string(errno);
    QList<int> files;
    {
        QMutexLocker lock(&replaced().mutex);
        files = replaced().files.values(path);
        replaced().files.remove(path);
    }
    for (const int file : qAsConst(files))
        ::close(file);
    return synced;
}

WholeFile::Found WholeFile::read(const QString &path, QByteArray *bytes, qint64 limit, Told told,
                                 const QString &then)
{
    bytes->clear();
    if (path.startsWith(QLatin1Char(':'))) {
        // Built into the program: no pipe or folder can stand there.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            return resource.exists() ? Found::Unreadable : Found::Missing;
        if (limit >= 0 && resource.size() > limit)
            return Found::TooLarge;
        *bytes = resource.readAll();
        return Found::File;
    }
    Opened opened = openRegular(path, limit);
    if (opened.found == Found::File) {
        if (!readAll(opened.fd, opened.size, limit, bytes)) {
            opened.found = Found::Unreadable;
            opened.error = errno;
        } else if (limit >= 0 && bytes->size() > limit) {
            // It grew while it was read.
            opened.found = Found::TooLarge;
        }
        ::close(opened.fd);
    }
    if (opened.found != Found::File)
        bytes->clear();
    if (told == Told::Here)
        tell(path, opened, limit, then);
    return opened.found;
}

WholeFile::Found WholeFile::probe(const QString &path, qint64 limit, Told told, const QString &then)
{
    const Opened opened = openRegular(path, limit);
    if (opened.fd >= 0)
        ::close(opened.fd);
    if (told == Told::Here)
        tell(path, opened, limit, then);
    return opened.found;
}

bool WholeFile::keeps(const QString &path, qint64 limit, const QString &then, QString *why)
{
    const Opened opened = openRegular(path, limit);
    if (opened.fd >= 0)
        ::close(opened.fd);
    tell(path, opened, limit, then);
    if (why)
        *why = refusal(opened, limit);
    return opened.found != Found::File && opened.found != Found::Missing;
}

bool WholeFile::isFile(const QString &path)
{
    return look(path, Told::Here) == Found::File;
}

QString WholeFile::kindAt(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return QString();
    return QString::fromLatin1(kindOf(info.st_mode));
}

bool WholeFile::remove(const QString &path)
{
    switch (look(path, Told::Here)) {
    case Found::Missing:
        return true;
    case Found::File:
        // A link goes, never the file it leads to.
        return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
    default:
        return false;
    }
}
