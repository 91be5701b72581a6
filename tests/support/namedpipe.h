#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A named pipe at `path` (its folder made first); false when it cannot be made.
[[nodiscard]] bool makeNamedPipe(const QString &path);

// Something other than a regular file whose name a user may type in a file dialog, as a test's
// rows name it: "named pipe" (one nobody writes into), "folder" or "device". Made at `path` (a
// device stands at its own path, whatever `path` says) and removed again as the object goes.
class PickedNotAFile
{
public:
    // The rows' names of what can be made.
    static QStringList things();

    PickedNotAFile(const QString &thing, const QString &path);
    ~PickedNotAFile();
    PickedNotAFile(const PickedNotAFile &) = delete;
    PickedNotAFile &operator=(const PickedNotAFile &) = delete;

    // Where it stands; empty when it could not be made.
    QString path() const { return m_made ? m_path : QString(); }

private:
    QString m_path;
    bool m_made = false;
    bool m_remove = false;
};

// Watches named pipes that nothing under test may wait on. A reader that opens one for reading
// waits for a writer for good (and one that opened it without blocking may still wait in a read):
// once `limitMs` have passed, the watch plays that writer, opening each pipe for writing and
// closing it again, which lets such a reader go on to the end of an empty pipe. The stall thus
// ends and its test fails on released(), instead of hanging until its time limit. The opening
// for writing succeeds only while a reader holds the pipe open, so a program that never opens the
// pipe never has it released.
class PipeWatch
{
public:
    explicit PipeWatch(const QStringList &pipes, int limitMs = 5000);
    ~PipeWatch();
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    // A reader held one of the pipes open after the limit.
    bool released() const { return m_released.load(); }

private:
    void watch(int limitMs);

    const QStringList m_pipes;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
