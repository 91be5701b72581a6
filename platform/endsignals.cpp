#include "platform/endsignals.h"

#include <QDebug>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int SignalCount = int(sizeof Signals / sizeof Signals[0]);

// What each signal did before; restored when the watch ends. A signal the process was started
// ignoring (SIGHUP under nohup, SIGINT in the background of a shell without job control) stays
// ignored.
struct sigaction previous[SignalCount];
bool taken[SignalCount] = {};

// The pipe's ends: the handler writes, the event loop reads. Set before any handler is installed.
int pipeEnds[2] = {-1, -1};

// Only async-signal-safe calls: write, and errno kept for the code the signal interrupted. A pipe
// that is full already holds a signal the loop has still to read.
void handler(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &number, 1);
    errno = saved;
}

// Back to what the signals did before: nothing reads the pipe any more.
void uninstall()
{
    for (int i = 0; i < SignalCount; ++i) {
        if (taken[i])
            sigaction(Signals[i], &previous[i], nullptr);
        taken[i] = false;
    }
    for (int &end : pipeEnds) {
        if (end != -1)
            close(end);
        end = -1;
    }
}

} // namespace

bool EndSignals::install(QObject *context, std::function<void(int signal)> ending)
{
    if (pipeEnds[0] != -1)
        return false;
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "cannot watch for the signals that end the program:" << strerror(errno);
        pipeEnds[0] = pipeEnds[1] = -1;
        return false;
    }
    auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, context);
    QObject::connect(context, &QObject::destroyed, [] { uninstall(); });
    QObject::connect(notifier, &QSocketNotifier::activated, context, [ending] {
        unsigned char numbers[16];
        ssize_t count;
        while ((count = read(pipeEnds[0], numbers, sizeof numbers)) > 0) {
            for (ssize_t i = 0; i < count; ++i)
                ending(numbers[i]);
        }
    });
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts go on: the program's own code does not expect EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < SignalCount; ++i) {
        if (sigaction(Signals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler == SIG_IGN)
            continue;
        if (sigaction(Signals[i], &action, &previous[i]) != 0) {
            qWarning() << "cannot watch for the signals that end the program:" << strerror(errno);
            delete notifier;
            uninstall();
            return false;
        }
        taken[i] = true;
    }
    return true;
}
