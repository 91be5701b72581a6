#pragma once

class QWidget;

// What a user's press on a control may still have going once the control's handler has run: a
// slider's repeat of its step towards the pressed point or its dragged handle, a button held down
// with its auto-repeat. After a change the device did not take, none of it may go on: each further
// step would be a change of the control's own, and a second notice or a later write.
namespace ControlPress {

// Ends it for `control` and every control inside it, without a signal of theirs: a slider keeps the
// value it has, a button gives no click on its release. A slider starts its repeat only after the
// handler of its first step has returned, so the end is made again once the event loop runs.
// GUI thread.
void End(QWidget *control);

} // namespace ControlPress
