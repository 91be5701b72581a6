#pragma once

#include <Qt>

class QWindow;

// Keys typed on a window as the X server delivers a keyboard's keys: each event through the window
// system to the window, with the server's time stamp.
//
// The stamps are what KeyRepeat reads: the server repeats a held key as a release and a press with
// one time stamp, while a key let go and pressed again takes a person some milliseconds. QTest
// stamps its key events with the whole milliseconds since the start, so that a release and the
// next press of one key, sent back to back, often share a stamp and look like a repeat, the more
// often the faster the machine. Here every event but a repeat's press comes later than the one
// before, as a person's typing does.
namespace TypedKey {

void press(QWindow *window, Qt::Key key);
void release(QWindow *window, Qt::Key key);
// A press and its release.
void click(QWindow *window, Qt::Key key);
// The keyboard repeating a held key: a release and a press with one time stamp, both marked as
// repeats.
void repeat(QWindow *window, Qt::Key key);

} // namespace TypedKey

// The X server's clock, in milliseconds, that every key a test sends through the window system
// takes its time stamp from (HeldKey too), so that no event of one key matches another's by chance.
namespace KeyboardClock {

// Moves the clock on by `ms` and returns the new time.
unsigned long advance(unsigned long ms);
// Moves the clock on to `time`, unless it has passed it already.
void reach(unsigned long time);

} // namespace KeyboardClock
