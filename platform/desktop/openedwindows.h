#pragma once

class QWidget;

// The windows the program's pages open (dialogs, notices, file dialogs, the colour dialog), each
// recorded as it opens with the widget it was opened from. A page that goes closes what was
// opened from it and only that: the main window's own notices, opened from outside the page, stay
// where they are whatever their modality. GUI thread only.
namespace OpenedWindows {

// `window` opens from `opener`: a widget of a page, or of a window opened from one. Recording a
// window again (a dialog the page keeps and shows once more) takes the newer opener.
void Record(QWidget *window, const QWidget *opener);

// Closes each recorded window still open that was opened from inside `page` or from a window that
// was, the last opened first, and with each the windows it opened over itself unrecorded (the
// toolkit's questions of a file dialog) before it: a dialog is rejected and a question answered
// as its Escape key does, so that whoever waits for the answer sees it cancelled; any other
// window is closed.
void CloseOpenedFrom(const QWidget *page);

} // namespace OpenedWindows
