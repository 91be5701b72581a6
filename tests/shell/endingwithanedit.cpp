/*
 * Shared pieces of the two ending test programs. editStaysUnwritten checks the window, the macro
 * page, the macro's file and the sync state together. addEndingRows gives the data rows, runEnding
 * runs one way out inside the event loop, and EndingTest's per-test setup writes the kept macro
 * and clears the sync state before each function.
 */
#include "tests/shell/endingwithanedit.h"

#include "core/startup.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/helperchecks.h"
#include "tests/support/macroprinting.h"

#include <QTimer>

#include <functional>

namespace EndingWithAnEdit {

[[nodiscard]] bool editStaysUnwritten(const DialogMain &window, const QString &mouse)
{
    ZR35_VERIFY(window.isVisible());
    ZR35_VERIFY(!window.trayIcon()->isVisible());
    ZR35_COMPARE(macroPage(window)->ShownEvents(), KeptEditEvents);
    ZR35_VERIFY(macroPage(window)->HasUnsavedChange());
    ZR35_COMPARE(keptMacroFile(), KeptMacro);
    ZR35_VERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
    return true;
}

void addEndingRows()
{
    QTest::addColumn<WayOff>("way");
    QTest::newRow("close button") << WayOff::CloseButton;
    QTest::newRow("Exit of the notification area") << WayOff::TrayExit;
    QTest::newRow("the window closed by the desktop") << WayOff::WindowClosedByTheDesktop;
}

// The way out runs as the loop's first event, and the single-shot timer is started only after it.
// A way that ended the loop returns before the 1 ms timeout can fire. A way that left the loop
// running is stopped by the timer with 7, so no case hangs.
int runEnding(const std::function<void()> &way)
{
    QTimer ranOn;
    ranOn.setSingleShot(true);
    QObject::connect(&ranOn, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    return runEventLoop([&] {
        way();
        ranOn.start(1);
    });
}

void EndingTest::initTestCase()
{
    shortenFixedDelays();
}

void EndingTest::init()
{
    // Every case runs with the notification area reported as available, so the tray's Exit row has
    // a tray to act through.
    DialogMain::TrayAvailable = [] { return true; };
    PrepareUserFolder();
    QVERIFY(writeKeptMacro());
    MacroSync::Clear();
}

} // namespace EndingWithAnEdit
