/*
 * Tests DialogMain, the window that switches between the home page and the device page. The cases
 * cover its key handling, left-button dragging, hiding to the notification area or minimising,
 * restoring, and exit. Each case builds a HomeBench from the one-receiver set. driverStatuses
 * reads the driver states logged by the simulated library, so a case clears the log right before
 * the step it checks. init resets the tray check, the language and the stored update failure
 * before every case.
 */
#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/startup.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <algorithm>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// state() reads the same shared State the program uses.
constexpr auto &state = State;

// The driver states the program sent since the log was last cleared, in order.
QStringList driverStatuses()
{
    // Each logged UsbServer_SetPCDriverStatus call contributes its argument text, for example "0"
    // when the device page hides and "1" when it returns.
    QStringList sent;
    for (const CallLog::Call &call :
         SimulationControl::calls(QStringLiteral("UsbServer_SetPCDriverStatus")))
        sent << call.arguments;
    return sent;
}

void sendMouse(QWidget *window, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The local position is derived from the global one, so both agree for the window, and the
    // event is delivered synchronously.
    QMouseEvent event(type, window->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

} // namespace

class TestDialogMain : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before all cases, so fixed waits in the program take less time.
    void initTestCase() { shortenFixedDelays(); }
    void init()
    {
        // Reset for every case, since the no-notification-area case replaces it.
        DialogMain::TrayAvailable = [] { return true; };
        StoreLanguage(0);
        RegistryValues::RemoveUpdateFailInfo();
    }

    void escapeAndF12AreSwallowed_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("F12") << int(Qt::Key_F12);
    }
    // Building the window, showing it and painting it leave the hidden device page unpolished
    // (its own stack shows its first page as it is built): the device page is polished when it
    // first shows.
    void devicePagePolishedWhenItFirstShows()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        // True only when every descendant of the device page carries the polished attribute.
        auto polished = [&] {
            const QList<QWidget *> all = window.devicePage()->findChildren<QWidget *>();
            return std::all_of(all.begin(), all.end(), [](const QWidget *w) {
                return w->testAttribute(Qt::WA_WState_Polished);
            });
        };
        // The stack of the device page showed its first page as it was built: not polished yet.
        const QWidget *firstPage =
            child<QStackedWidget>(window.devicePage(), QStringLiteral("stackedWidgetDialog"))
                ->currentWidget();
        QVERIFY(firstPage);
        QVERIFY(!firstPage->testAttribute(Qt::WA_WState_Polished));
        window.show();
        QVERIFY(!window.devicePage()->testAttribute(Qt::WA_WState_Polished));
        // Events are processed, posted events sent, and events processed again, so any deferred
        // polish would have run before the checks that follow.
        QVERIFY(QTest::qWaitForWindowExposed(&window, WaitLimit::ExpectedMs));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!window.devicePage()->testAttribute(Qt::WA_WState_Polished));
        QVERIFY(!firstPage->testAttribute(Qt::WA_WState_Polished));
        QVERIFY(window.homePage()->testAttribute(Qt::WA_WState_Polished));
        QVERIFY(waitForTiles(window.homePage(), 1));
        // Clicking the tile opens the device page, which shows for the first time here.
        clickTile(window);
        QTRY_COMPARE_EXPECTED(currentPage(window), 1);
        QVERIFY(polished());
    }

    void escapeAndF12AreSwallowed()
    {
        QFETCH(int, key);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QSignalSpy enter(PostMsg::GetInstance(), SIGNAL(SigEnterKey()));
        QTest::keyClick(&window, Qt::Key(key));
        QVERIFY(window.isVisible());
        QCOMPARE(enter.count(), 0);
    }

    void returnAndEnterAreAnnouncedUnlessRecording()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QSignalSpy enter(PostMsg::GetInstance(), SIGNAL(SigEnterKey()));
        QTest::keyClick(&window, Qt::Key_Return);
        // Enter on the keypad is sent with KeypadModifier, as a real keypad press would be.
        QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(enter.count(), 2);
        // While a macro is being recorded, Return is not announced. The flag is cleared again so
        // later checks start from the normal state.
        state().MacroRecording = 1;
        QTest::keyClick(&window, Qt::Key_Return);
        state().MacroRecording = 0;
        QCOMPARE(enter.count(), 2);
    }

    void dragsOnlyWithTheLeftButton()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        const QPoint start = window.pos();
        // The grip point is (500, 100) in window coordinates.
        const QPoint grip = window.mapToGlobal(QPoint(500, 100));
        sendMouse(&window, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
        sendMouse(&window, QEvent::MouseMove, grip + QPoint(30, 40), Qt::NoButton, Qt::RightButton);
        QCOMPARE(window.pos(), start);
        sendMouse(&window, QEvent::MouseButtonRelease, grip, Qt::RightButton, Qt::NoButton);
        // No left press came first, so a move that only reports the left button held arms nothing.
        sendMouse(&window, QEvent::MouseMove, grip + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window.pos(), start); // released: no drag armed

        sendMouse(&window, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, grip + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
        // The window follows the pointer by the same (30, 40) delta.
        QCOMPARE(window.pos(), start + QPoint(30, 40));
    }

    void homePageHidesToTheNotificationAreaSilently()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        SimulationControl::clearLog();
        // Minimising from the home page hides the window to the tray and sends no driver state.
        child<QToolButton>(window.homePage(), QStringLiteral("MinButton"))->click();
        QVERIFY(!window.isVisible());
        QVERIFY(window.trayIcon()->isVisible());
        const QList<QAction *> actions = window.trayMenu()->actions();
        QCOMPARE(actions.size(), 3);
        // The menu texts come from DialogMainTexts in language 0, with "?" as the fallback text.
        QCOMPARE(actions.at(0)->text(), DialogMainTexts.text(0, 0, QStringLiteral("?")));
        QVERIFY(actions.at(1)->isSeparator());
        QCOMPARE(actions.at(2)->text(), DialogMainTexts.text(0, 1, QStringLiteral("?")));

        // A right click: the toolkit opens the menu itself; the slot neither runs it again nor
        // shows the window.
        window.on_activatedSysTrayIcon(QSystemTrayIcon::Context);
        QVERIFY(!window.isVisible());
        QVERIFY(window.trayIcon()->isVisible());

        // A left click restores the window only after the handler has returned, hence the retrying
        // check below.
        window.on_activatedSysTrayIcon(QSystemTrayIcon::Trigger);
        // The icon's click handler is still running: nothing of the icon goes away inside it.
        QVERIFY(window.trayIcon()->isVisible());
        QTRY_VERIFY_EXPECTED(window.isVisible());
        QVERIFY(!window.trayIcon()->isVisible());
        QCOMPARE(driverStatuses(), QStringList());
    }

    // The menu's first action does what a left click does, once the menu's handler returned.
    void showWindowActionRestoresTheWindow()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(openDevicePage(window));
        // Asks the window to hide while the device page is open.
        emit PostMsg::GetInstance()->SigChangeSize(0);
        QVERIFY(!window.isVisible());
        SimulationControl::clearLog();

        QCOMPARE(window.trayMenu()->actions().size(), 3);
        window.trayMenu()->actions().at(0)->trigger();
        QVERIFY(window.trayIcon()->isVisible());
        QTRY_VERIFY_EXPECTED(window.isVisible());
        QVERIFY(!window.trayIcon()->isVisible());
        // Restoring onto the device page sends the state "1" once.
        QCOMPARE(driverStatuses(), QStringList({"1"}));
    }

    void devicePageTellsTheDeviceWhenHiddenAndBack()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(openDevicePage(window));
        SimulationControl::clearLog();

        // Each request sends "0", even when the window is already hidden.
        emit PostMsg::GetInstance()->SigChangeSize(0);
        emit PostMsg::GetInstance()->SigChangeSize(0);
        QVERIFY(!window.isVisible());
        QCOMPARE(driverStatuses(), QStringList({"0", "0"}));

        // A double click reports a click first: both together restore the window once.
        window.on_activatedSysTrayIcon(QSystemTrayIcon::Trigger);
        window.on_activatedSysTrayIcon(QSystemTrayIcon::DoubleClick);
        QTRY_VERIFY_EXPECTED(window.isVisible());
        QVERIFY(!window.trayIcon()->isVisible());
        // Both clicks were queued before the window came back: the second has run by now.
        QCoreApplication::processEvents();
        QCOMPARE(driverStatuses(), QStringList({"0", "0", "1"}));
        QCOMPARE(SimulationControl::driverStatus(), 1);
    }

    void withoutNotificationAreaMinimiseAndRestore()
    {
        // Overrides init, so the window cannot hide to the tray and minimises instead.
        DialogMain::TrayAvailable = [] { return false; };
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(openDevicePage(window));
        SimulationControl::clearLog();

        emit PostMsg::GetInstance()->SigChangeSize(0);
        QVERIFY(window.isVisible());
        QVERIFY(window.isMinimized());
        QVERIFY(!window.trayIcon()->isVisible());
        QCOMPARE(driverStatuses(), QStringList({"0"}));

        // The "1" is sent once the window is no longer minimised, which can come after showNormal
        // returns.
        window.showNormal();
        QTRY_VERIFY_EXPECTED(!window.isMinimized());
        QCOMPARE(driverStatuses(), QStringList({"0", "1"}));
    }

    void exitClosesFromTheCurrentPageFirst_data()
    {
        QTest::addColumn<bool>("onDevicePage");
        QTest::addColumn<QStringList>("statuses");
        // Exiting from the home page sends no driver state; exiting from the device page sends
        // "0".
        QTest::newRow("home page") << false << QStringList();
        QTest::newRow("device page") << true << QStringList({"0"});
    }
    void exitClosesFromTheCurrentPageFirst()
    {
        QFETCH(bool, onDevicePage);
        QFETCH(QStringList, statuses);
        // Prepares the user folder so that the device cache can be written there on exit.
        PrepareUserFolder();
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        if (onDevicePage)
            QVERIFY(openDevicePage(window));
        // The cache file is removed first, so a successful load afterwards shows that the exit
        // wrote it again.
        const QString cacheName = state().OnlineCacheName.get();
        if (onDevicePage)
            QFile::remove(DeviceCachePath(cacheName));
        SimulationControl::clearLog();

        // The exit runs in the program's own event loop and must end it with 0.
        QCOMPARE(runEventLoop([&] { window.slotActionExitApp(); }), 0);

        QVERIFY(!window.isVisible());
        QCOMPARE(driverStatuses(), statuses);
        QVERIFY(!SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());
        if (onDevicePage) {
            FlashDataMap cached;
            QVERIFY(LoadDeviceCache(cacheName, &cached));
        }
    }

    void closeButtonOfTheHomePageEndsTheProgram()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        SimulationControl::clearLog();
        auto *close = child<QToolButton>(window.homePage(), QStringLiteral("CloseButton"));
        // Closing from the home page sends no driver state and exactly one UsbServer_Exit.
        QCOMPARE(runEventLoop([&] { close->click(); }), 0);
        QVERIFY(!window.isVisible());
        QCOMPARE(driverStatuses(), QStringList());
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbServer_Exit")).size(), 1);
    }
};

ZR35_TEST_MAIN(TestDialogMain)
#include "tst_dialogmain.moc"
