/*
 * Runs a watchdog thread per watch. The thread waits on the semaphore for the time limit; if no
 * release comes, it logs the fault and calls letGo every 5 ms until callOff releases it.
 */
#include "tests/support/limitwatch.h"

#include <cstdio>

LimitWatch::LimitWatch(const char *fault, std::function<void()> letGo, int timeoutMs)
    : m_fault(fault), m_thread([this, letGo = std::move(letGo), timeoutMs] {
          // A release from callOff within the limit ends the thread quietly.
          if (m_calledOff.tryAcquire(1, timeoutMs))
              return;
          m_letGo = true;
          std::fprintf(stderr, "%s: still waiting %d ms after the call, which is let go now\n",
                       m_fault.constData(), timeoutMs);
          std::fflush(stderr);
          // What the call waits for may come again (a callback's next emission).
          do {
              letGo();
          } while (!m_calledOff.tryAcquire(1, 5));
      })
{}

LimitWatch::~LimitWatch()
{
    callOff();
}

bool LimitWatch::callOff()
{
    // Once joined, the thread is no longer joinable, so later calls, such as the destructor's,
    // only return the flag.
    if (m_thread.joinable()) {
        m_calledOff.release();
        m_thread.join();
    }
    return m_letGo.load();
}
