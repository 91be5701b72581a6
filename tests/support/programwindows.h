#pragma once

#include "tests/support/traydesktop.h"

// Which of the program's windows on a test desktop (traydesktop.h) is which, told by what the X
// server knows of it: its name and its size.

// The main window, titled with the program's name.
bool isMainWindow(const TrayDesktop::Window &window);
// The icon in the notification area: the tray host gives an icon a slot of at most its own
// height (32).
bool isTrayIcon(const TrayDesktop::Window &window);
// The icon's menu: two entries and a separator. A tool tip, one line high, is not it.
bool isTrayMenu(const TrayDesktop::Window &window);
// A notice, the shared 300 x 140 frame (the parameter-update and offline notices, the macro name
// dialog).
bool isNotice(const TrayDesktop::Window &window);
// The update and repair dialog.
bool isUpdateDialog(const TrayDesktop::Window &window);
// A notice or the update dialog; a tool tip is not one.
bool isDialog(const TrayDesktop::Window &window);
