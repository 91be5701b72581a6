#pragma once

class QWidget;

// The user's input aimed at a device page that has been left. The toolkit sends a press's moves
// and its release to the widget that took the press, hidden or not, and while a close or the back
// arrow waits for the device the page still shows and takes clicks and keys: each would start the
// page's work again (a question, a file dialog, a write).
namespace LeftPageInput {

// The page goes while the user may still hold a press begun on one of its controls: the press ends
// (ControlPress::End), and what remains of it, the moves and the release, reaches none of the
// page's widgets, which would otherwise still get them wherever the pointer is. Nor does any other
// input of the user's (a click, a key, the wheel) until the page shows again. The windows above
// the page (dialogs) still get theirs. GUI thread.
void DropUntilShown(QWidget *page);

} // namespace LeftPageInput
