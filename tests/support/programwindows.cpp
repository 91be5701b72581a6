/*
 * Classifies a test desktop's windows by title and geometry alone, and the classes overlap.
 */
#include "tests/support/programwindows.h"

#include "platform/appinfo.h"
#include "tests/support/windowpoints.h"

bool isMainWindow(const TrayDesktop::Window &window)
{
    return window.name == QLatin1String(ApplicationName);
}

bool isTrayIcon(const TrayDesktop::Window &window)
{
    return !isMainWindow(window) && window.geometry.width() <= 64 && window.geometry.height() <= 64;
}

bool isTrayMenu(const TrayDesktop::Window &window)
{
    // Excludes only the main window and icons: a 300 x 140 notice also passes, while a one-line
    // tool tip under 40 high does not.
    return !isMainWindow(window) && !isTrayIcon(window) && window.geometry.height() >= 40;
}

bool isNotice(const TrayDesktop::Window &window)
{
    return !isMainWindow(window) && window.geometry.width() >= 200 &&
           window.geometry.height() >= 100;
}

bool isUpdateDialog(const TrayDesktop::Window &window)
{
    // An exact size match, with no check of the title.
    return window.geometry.size() == WindowPoints::UpdateDialogSize;
}

bool isDialog(const TrayDesktop::Window &window)
{
    return !isMainWindow(window) && window.geometry.height() >= 100;
}
