#pragma once

class QKeyEvent;

// The keyboard repeating a held key, told apart from a key pressed anew. The X server repeats a
// held key as a release and a press with the same time stamp. The toolkit marks the pair as a
// repeat only when the press has already arrived as it reads the release; on a busy machine, or
// when a window opens between the two, the pair comes unmarked and the press looks new. So the
// releases are noted, and a press with the time stamp of its key's last release is a repeat too.
// One application-wide event filter notes them; it consumes nothing. GUI thread.
namespace KeyRepeat {

// Starts noting the releases, if it has not started yet. The windows that ask call it as they
// are made, before a key reaches them.
void Watch();

// Whether `press` repeats a key held down rather than pressing it anew.
bool IsRepeat(const QKeyEvent &press);

} // namespace KeyRepeat
