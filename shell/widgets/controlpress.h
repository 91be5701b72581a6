#pragma once

class QWidget;

// What a user's press on a control may still have going once the control's handler has run: a
// slider's repeat of its step towards the pressed point or its dragged handle, a button held down
// with its auto-repeat, a drag a widget follows itself. After a change the device did not take,
// none of it may go on: each further step would be a change of the control's own, and a second
// notice or a later write. Nor may any of it go on once the page it was begun on has gone.
namespace ControlPress {

// A widget that keeps a press of its own beyond what the toolkit's controls keep (a marker it
// drags itself, a value it holds back until the release): End tells it to let go.
class Holder
{
public:
    virtual ~Holder() = default;
    // Lets go of the press as if it had never moved anything: nothing changes, nothing is written.
    virtual void EndPress() = 0;
};

// Ends it for `control` and every control inside it, without a signal of theirs: a slider keeps the
// value it has, a button gives no click on its release, a holder lets go. A slider starts its
// repeat only after the handler of its first step has returned, so the end is made again once the
// event loop runs. GUI thread.
void End(QWidget *control);

} // namespace ControlPress
