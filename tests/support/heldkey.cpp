/*
 * Simulates a held key on a timer. press() sends the first press, and each tick then sends one
 * repeat, a release and press pair, until the counted repeats are used up and the final release
 * goes out. send() picks the target window and queues the event asynchronously through the window
 * system interface. released() is true only once that queue has drained after the release. A
 * holdUntil condition adds uncounted repeats before the counted ones.
 */
#include "tests/support/heldkey.h"

#include "tests/support/typedkey.h"
#include "tests/support/waitlimit.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

HeldKey::HeldKey(int key, int repeats, Marks marks, int intervalMs)
    : m_key(key), m_repeats(repeats), m_marks(marks)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &HeldKey::tick);
}

void HeldKey::press()
{
    // Each hold starts well after what came before, so that no press of it matches an earlier
    // release of its key.
    m_time = KeyboardClock::advance(1000);
    m_held.start();
    send(true, false);
    m_timer.start();
}

void HeldKey::pressIn(QWindow *window)
{
    m_fixed = true;
    m_window = window;
    press();
}

bool HeldKey::released() const
{
    return m_releaseSent && QWindowSystemInterface::windowSystemEventsQueued() == 0;
}

void HeldKey::send(bool press, bool marked)
{
    // A fixed window is used even while hidden. Otherwise the focus window is used, with the
    // pointer window as fallback.
    QWindow *keyboard = m_fixed ? m_window.data() : QGuiApplication::focusWindow();
    // A window that has gone has the keyboard no longer.
    if (!m_fixed && (!keyboard || !keyboard->isVisible()))
        keyboard = m_pointerWindow;
    // No target means the event is dropped and only counted.
    if (!keyboard) {
        ++m_lost;
        return;
    }
    // Only a change of window adds a name, so consecutive events to one window record it once.
    if (m_reached.isEmpty() || m_reached.last() != keyboard->objectName())
        m_reached << keyboard->objectName();
    // A printable key types its character.
    const QString text = m_key >= Qt::Key_Space && m_key <= Qt::Key_AsciiTilde
                             ? QString(QChar(m_key)).toLower()
                             : QString();
    // Asynchronous delivery only queues the event, which is why released() also waits for an empty
    // queue.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        keyboard, m_time, press ? QEvent::KeyPress : QEvent::KeyRelease, m_key, Qt::NoModifier,
        text, marked);
}

void HeldKey::tick()
{
    m_time += ulong(m_timer.interval());
    KeyboardClock::reach(m_time);
    if (m_until) {
        // While the condition is false and the wait limit has not passed, repeats go out without
        // counting toward m_repeats.
        if (!m_until() && m_held.elapsed() < WaitLimit::ExpectedMs) {
            repeat();
            return;
        }
        m_until = nullptr;
    }
    // With zero repeats, the first tick sends the release.
    if (m_sentRepeats == m_repeats) {
        m_timer.stop();
        send(false, false);
        m_releaseSent = true;
        return;
    }
    ++m_sentRepeats;
    repeat();
}

void HeldKey::repeat()
{
    // In EveryOther mode, m_allRepeats is read before the increment, so the first repeat is
    // unmarked, the second marked, and so on.
    const bool marked = m_marks == Marks::All || (m_marks == Marks::EveryOther && m_allRepeats % 2);
    ++m_allRepeats;
    send(false, marked);
    send(true, marked);
}

const QList<std::pair<const char *, HeldKey::Marks>> &HeldKeyRows::markings()
{
    static const QList<std::pair<const char *, HeldKey::Marks>> all{
        {"repeats marked", HeldKey::Marks::All},
        {"repeats unmarked", HeldKey::Marks::None},
        {"every other repeat marked", HeldKey::Marks::EveryOther}};
    return all;
}
