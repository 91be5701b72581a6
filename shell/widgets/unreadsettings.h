#pragma once

class QWidget;

// A part of a page that shows settings of the mouse while the program has no record of the mouse
// to show (it sleeps and was never read, here or into its cache): the part shows the form's
// defaults, which are not the mouse's. It is then disabled and drawn faded, so that nothing is
// changed on those defaults and they are not taken for the mouse's settings. GUI thread.
namespace UnreadSettings {

// `unread` true: disabled and faded; false: enabled and drawn as it is.
void Show(QWidget *part, bool unread);

} // namespace UnreadSettings
