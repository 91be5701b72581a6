/*
 * Turns each way off the device page into an act a test can run, and runs it. wayOff builds the
 * act and does any preparation at once. endsTheProgram splits the ways into those that end the
 * program and those that send the window home. leave uses that split to choose how to wait: a
 * program-ending act runs inside runEventLoop, which must return 0, while any other act runs
 * directly and the test then waits for the home page.
 */
#include "tests/shell/wayoff.h"

#include "core/postmsg.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWindow>

bool endsTheProgram(WayOff way)
{
    switch (way) {
    case WayOff::CloseButton:
    case WayOff::TrayExit:
    case WayOff::WindowClosedByTheDesktop:
    case WayOff::Signal:
        return true;
    case WayOff::BackArrow:
    case WayOff::ReceiverPulled:
    case WayOff::CablePulled:
    case WayOff::SentHome:
        break;
    }
    // The four ways that break out of the switch above send the window home instead of ending the
    // program.
    return false;
}

std::function<bool()> wayOff(DialogMain &window, WayOff way)
{
    // Builds an act that clicks the named tool button on the device page; the window is captured
    // by reference, so it must outlive the returned function.
    const auto click = [&window](const char *name) {
        return [&window, name] {
            child<QToolButton>(window.devicePage(), QLatin1String(name))->click();
            return true;
        };
    };
    switch (way) {
    case WayOff::BackArrow:
        return click("UpArrow");
    case WayOff::ReceiverPulled:
        return [] { return SimulationControl::plugReceiver(QStringLiteral("R"), false); };
    case WayOff::CablePulled:
        return [] { return SimulationControl::plugCable(QStringLiteral("M"), false); };
    case WayOff::SentHome:
        return [] {
            emit PostMsg::GetInstance()->SigChangeMainDialog(0);
            return true;
        };
    case WayOff::CloseButton:
        return click("CloseButton");
    case WayOff::TrayExit:
        // Emitted now rather than inside the act, so this step has already been taken by the time
        // the caller runs the act in the event loop.
        emit PostMsg::GetInstance()->SigChangeSize(0);
        return [&window] {
            // Takes the tray menu's last action as Exit; an item added after it would change what
            // this triggers.
            window.trayMenu()->actions().last()->trigger();
            return true;
        };
    case WayOff::WindowClosedByTheDesktop:
        return [&window] {
            window.windowHandle()->close();
            return true;
        };
    case WayOff::Signal:
        break;
    }
    // WayOff::Signal arrives here: closeOnSignal is called directly, without sending the process a
    // real signal.
    return [&window] {
        window.closeOnSignal();
        return true;
    };
}

bool leave(DialogMain &window, WayOff way)
{
    const std::function<bool()> act = wayOff(window, way);
    if (endsTheProgram(way)) {
        bool taken = false;
        // The act runs as the loop's first event; the loop must end with 0, and the act must have
        // reported success.
        ZR35_COMPARE(runEventLoop([&] { taken = act(); }), 0);
        ZR35_VERIFY(taken);
        return true;
    }
    ZR35_VERIFY(act());
    // Unplugging and sending home leave the program running, so success means the home page
    // appears.
    ZR35_VERIFY(waitForHome(window));
    return true;
}
