#pragma once

#include <QMetaType>

#include <functional>

class DialogMain;

// The ways off the device page, for the programs that check what each leaves. The devices are
// those of OneReceiverSet (homebench.h): the receiver "R" and the mouse "M".
enum class WayOff
{
    BackArrow,
    // The receiver pulled out.
    ReceiverPulled,
    // The mouse, opened on its cable alone, unplugged.
    CablePulled,
    // The window sent home with the device still there, as a firmware update that closed
    // unfinished sends it: the page goes at once.
    SentHome,
    // The device page's close button.
    CloseButton,
    // The notification area's Exit.
    TrayExit,
    // The window closed by the desktop, as the end of the desktop session closes it.
    WindowClosedByTheDesktop,
    // SIGTERM, SIGHUP or SIGINT: the program closes as the desktop closes it.
    Signal
};

// Whether `way` ends the program, rather than sending the window home.
bool endsTheProgram(WayOff way);

// The way `way` as the user takes it. What comes before it is done at once (the notification
// area's Exit needs the window hidden there); the act itself is returned, for the caller to run
// where the test needs it: for a way that ends the program, as the first event of the program's
// loop (runEventLoop). The act is false when the device could not be unplugged.
[[nodiscard]] std::function<bool()> wayOff(DialogMain &window, WayOff way);

// Leaves the page the way `way` says and waits for the end of it: the home page shown, or the
// program's event loop, run with the way as its first event, ended by it.
[[nodiscard]] bool leave(DialogMain &window, WayOff way);

Q_DECLARE_METATYPE(WayOff)
