#pragma once

class QKeyEvent;

// A key held down is one press. The X server repeats a held key as a release and a press with the
// same time stamp. The toolkit marks the pair as a repeat only when the press has already arrived
// as it reads the release; on a busy machine, or when a window opens between the two, the pair
// comes unmarked and the press looks new. So the releases are noted, and a press with the time
// stamp of its key's last release is a repeat too.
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
