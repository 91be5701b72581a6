#pragma once

class QKeyEvent;

// A key held down is one press. The X server repeats a held key as a release and a press with the
// same time stamp. The toolkit marks the pair as a repeat only when the press has already arrived
// as it reads the release; on a busy machine, or when a window opens between the two, the pair
// comes unmarked and the press looks new. So the releases are noted, and a press with the time
// stamp of its key's last release is a repeat too.
//
// That takes the time stamps for a keyboard's: a person who lets a key go and presses it again
// takes some milliseconds, so only the server's repeats put a press in the millisecond of its
// key's release. Keys that another program sends (an on-screen keyboard, a remote desktop, a tool
// that types) with no time between a release and the next press of the same key are taken for the
// key held down: such a press of Return, Enter, Escape or Space answers nothing, and a macro
// recording takes the release back and counts the key held on to its next release. A press
// stamped 0 was made without a time and is never taken for a repeat.
//
// The keys the windows answer (Return, Enter, Escape and Space) act on a press, never on its
// repeats: one application-wide event filter takes their repeated presses away before any widget
// sees them, so that neither the window a press opened nor the next one, once it has gone, takes
// them for presses of its own. A field that takes typed text still types a held Space over and
// over. The window's own copy of each key event passes as it is (the key hook reads it). GUI
// thread.
namespace KeyRepeat {

// Starts watching the keyboard, if it has not started yet. The main window and the dialogs that
// answer keys call it as they are made, before a key reaches them.
void Watch();

// Whether `press` repeats a key held down rather than pressing it anew, however the toolkit marked
// it. Asks what Watch() has noted.
bool IsRepeat(const QKeyEvent &press);

} // namespace KeyRepeat
