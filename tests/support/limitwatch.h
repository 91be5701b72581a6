#pragma once

#include "tests/support/waitlimit.h"

#include <QByteArray>
#include <QSemaphore>

#include <atomic>
#include <functional>
#include <thread>

// For a test that calls, on its own thread, what must return at once and would otherwise wait for
// ever for something that only the test can free (a callback that waits for this very thread):
// once the time limit has passed with the watch not called off, the watch says `fault` on the
// standard error, then runs `letGo` on its own thread, and again every few milliseconds until it
// is called off, so that the call returns and the test fails saying so. Should the call still not
// return, the log has said why the test hangs. Made just before the call.
class LimitWatch
{
public:
    LimitWatch(const char *fault, std::function<void()> letGo,
               int timeoutMs = WaitLimit::ExpectedMs);
    ~LimitWatch();
    LimitWatch(const LimitWatch &) = delete;
    LimitWatch &operator=(const LimitWatch &) = delete;

    // The call has returned: the watch ends. True when it had to let the call go.
    bool callOff();

private:
    const QByteArray m_fault;
    QSemaphore m_calledOff;
    std::atomic<bool> m_letGo{false};
    std::thread m_thread;
};
