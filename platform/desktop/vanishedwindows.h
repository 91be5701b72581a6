#pragma once

class QCoreApplication;

// When a modal dialog closes, the toolkit asks the X server which window lies under the pointer,
// walking down from the root one window per request. A window manager that frames its windows
// destroys the closed dialog's frame at the same moment, so the walk can name a window that is
// gone by its next request. The server's refusal (BadWindow to TranslateCoords) is harmless, the
// walk simply ends, but the toolkit prints it on standard error, where the user can do nothing
// with it. Installed, this drops that refusal before the toolkit sees it; every other X error
// still reaches the toolkit.
namespace VanishedWindows {
void quietenPointerQueries(QCoreApplication &app);
} // namespace VanishedWindows
