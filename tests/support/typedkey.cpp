#include "tests/support/typedkey.h"

#include <QCoreApplication>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Far from the toolkit's own stamps, which count from the start.
unsigned long serverTime = 100000;

// The time between two key events of a fast typist.
constexpr unsigned long TypingGapMs = 20;

void send(QWindow *window, unsigned long time, bool press, Qt::Key key, bool repeat)
{
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QLatin1Char(ascii)) : QString();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, time, press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text,
        repeat);
    // As QTest does after each key: what the key set off runs before the next one.
    QCoreApplication::processEvents();
}

} // namespace

unsigned long KeyboardClock::advance(unsigned long ms)
{
    serverTime += ms;
    return serverTime;
}

void KeyboardClock::reach(unsigned long time)
{
    serverTime = qMax(serverTime, time);
}

void TypedKey::press(QWindow *window, Qt::Key key)
{
    send(window, KeyboardClock::advance(TypingGapMs), true, key, false);
}

void TypedKey::release(QWindow *window, Qt::Key key)
{
    send(window, KeyboardClock::advance(TypingGapMs), false, key, false);
}

void TypedKey::click(QWindow *window, Qt::Key key)
{
    press(window, key);
    release(window, key);
}

void TypedKey::repeat(QWindow *window, Qt::Key key)
{
    const unsigned long time = KeyboardClock::advance(TypingGapMs);
    send(window, time, false, key, true);
    send(window, time, true, key, true);
}
