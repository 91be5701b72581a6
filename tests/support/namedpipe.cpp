#include "tests/support/namedpipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool makeNamedPipe(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) &&
           ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QStringList PickedNotAFile::things()
{
    return {QStringLiteral("named pipe"), QStringLiteral("folder"), QStringLiteral("device")};
}

PickedNotAFile::PickedNotAFile(const QString &thing, const QString &path) : m_path(path)
{
    if (thing == QLatin1String("device")) {
        m_path = QStringLiteral("/dev/zero");
        m_made = true;
    } else if (thing == QLatin1String("named pipe")) {
        m_made = m_remove = makeNamedPipe(path);
    } else if (thing == QLatin1String("folder")) {
        m_made = m_remove = QDir().mkpath(path);
    }
}

PickedNotAFile::~PickedNotAFile()
{
    if (m_remove && !QFile::remove(m_path))
        QDir(m_path).removeRecursively();
}

PipeWatch::PipeWatch(const QStringList &pipes, int limitMs)
    : m_pipes(pipes), m_thread([this, limitMs] { watch(limitMs); })
{}

PipeWatch::~PipeWatch()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

void PipeWatch::watch(int limitMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_stopping; }))
        return;
    // A reader may come to a pipe later, or to another one: watched until the end.
    do {
        for (const QString &pipe : m_pipes) {
            const int fd =
                ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            // A regular file in a pipe's place (the rows that watch no pipe at all) opens for
            // writing whether or not anyone reads it: only a pipe's opening tells of a reader.
            struct stat opened = {};
            if (::fstat(fd, &opened) == 0 && S_ISFIFO(opened.st_mode))
                m_released = true;
            ::close(fd);
        }
    } while (!m_stop.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping; }));
}
