#include "tests/shell/pairingleavesthepage.h"

#include "core/devicestate.h"
#include "core/pairevent.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/match.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace PairingLeavesThePage;
namespace {

// A mouse of the receiver's model held in its pairing state, not paired to any receiver; its
// battery tells it from the mouse "M".
const QByteArray PairingMouse = "[P]\nType=Mouse\nCid=12\nMid=10\nPairing=true\nBattery=55\n";

// Pairs as a user does in the pairing dialog once it shows: start, and once paired, the close
// button. While the pairing runs, whether it holds the device page is noted. A dialog still open
// after the wait limit is closed, so that the test fails instead of waiting in it.
class PairsAndCloses : public QObject
{
public:
    PairsAndCloses()
    {
        m_shown.invalidate();
        connect(&m_poll, &QTimer::timeout, this, &PairsAndCloses::poll);
        m_poll.start(10);
    }
    bool closed() const { return m_closed; }
    // Every look while the pairing ran found the device page shown and held.
    bool pageHeld() const { return m_pairingSeen && m_pageHeld; }

private:
    void poll()
    {
        auto *pairing = qobject_cast<Match *>(QApplication::activeModalWidget());
        if (!pairing || m_closed)
            return;
        if (!m_shown.isValid())
            m_shown.start();
        const DeviceState &s = State();
        auto *start = child<QPushButton>(pairing, QStringLiteral("MatchButton"));
        if (!m_started && start->isEnabled()) {
            m_started = true;
            start->click();
        } else if (m_started && s.PairActive.load() != 0) {
            m_pairingSeen = true;
            m_pageHeld = m_pageHeld && s.PairPageRestore.load() == 1 &&
                         s.OnDevicePage.load() == 1 && !s.DevicePageTakesWork();
        } else if (m_started && s.PairResult.load() == PairEvent::Paired) {
            m_closed = true;
            SimulationControl::clearLog();
            child<QToolButton>(pairing, QStringLiteral("CloseButton"))->click();
        } else if (m_shown.hasExpired(WaitLimit::ExpectedMs)) {
            State().PairActive = 0;
            pairing->WindowClosedSet();
        }
    }

    QTimer m_poll;
    QElapsedTimer m_shown;
    bool m_started = false;
    bool m_pairingSeen = false;
    bool m_pageHeld = true;
    bool m_closed = false;
};

} // namespace

// The settings tab's pairing dialog goes with the device page, and the pairings that stay where
// they were opened go on as before (pairingleavesthepage.h).
class TestPairingLeavesThePage : public PairingTest
{
    Q_OBJECT

private slots:
    // The receiver pulled out while the dialog pairs it.
    void dialogGoesWithThePage_data()
    {
        addColumns();
        QTest::newRow("plugged back as the page is left")
            << WayIn::PairButton << true << PlugBack::AsThePageIsLeft;
        QTest::newRow("plugged back after the dialog went")
            << WayIn::PairButton << true << PlugBack::AfterTheDialogWent;
    }
    void dialogGoesWithThePage() { unplugUnderThePairing(); }

    // The program ends on a signal while the pairing dialog is open on the device page, idle or
    // pairing: the dialog goes with the page, and nothing starts the device's server again or
    // tells the device that the program is back once the device has been let go.
    void endingWithTheDialogOpenLetsTheDeviceGo_data()
    {
        QTest::addColumn<bool>("start");
        QTest::newRow("idle") << false;
        QTest::newRow("pairing") << true;
    }
    void endingWithTheDialogOpenLetsTheDeviceGo()
    {
        QFETCH(bool, start);
        HomeBench bench(DeviceSet);
        QVERIFY(bench.ok());
        SimulationControl::setPairingStaysOpen(true);
        DialogMain window;
        QVERIFY(openDevicePageSettled(window));
        bool ended = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *pairing = qobject_cast<Match *>(QApplication::activeModalWidget());
            if (!pairing || ended)
                return;
            auto *button = child<QPushButton>(pairing, QStringLiteral("MatchButton"));
            if (start && State().PairActive.load() == 0) {
                if (button->isEnabled() && State().PairResult.load() == PairEvent::Idle)
                    button->click();
                return;
            }
            ended = true;
            SimulationControl::clearLog();
            window.closeOnSignal();
        });
        poll.start(10);
        // Ending ends every event loop: the program's own runs it, as the program does.
        QCOMPARE(runEventLoop([&] { openPairing(window, WayIn::PairButton); }), 0);
        poll.stop();
        QVERIFY2(ended, "the pairing dialog never showed, or its pairing never started");
        QVERIFY2(!window.isVisible(), "the window is still shown after the program ended");
        QVERIFY2(!QApplication::activeModalWidget(),
                 qPrintable(QStringLiteral("still open: %1")
                                .arg(QApplication::activeModalWidget()
                                         ? QApplication::activeModalWidget()->objectName()
                                         : QString())));
        QCOMPARE(State().PairActive.load(), quint8(0));
        QVERIFY2(!SimulationControl::calls(QStringLiteral("UsbServer_SetPCDriverStatus")).isEmpty(),
                 "the device was never told that the program is gone");
        QCOMPARE(SimulationControl::driverStatus(), 0);
        ZR35_VERIFY_CALLS("UsbServerC_Start", 0, "no server once the device was let go");
        ZR35_VERIFY_CALLS("UsbServer_ReadAllFlashData", 0, "no read once the device was let go");
        ZR35_VERIFY_CALLS("StartUsbChanged", 0, "no hot-plug registration as the program ends");
    }

    // A pairing that succeeds on the device page holds the page while it runs; afterwards the
    // page takes work again: it reads the mouse the receiver now answers for, and follows the
    // plugs (the receiver pulled out takes the window home).
    void pairingThatSucceedsKeepsThePage()
    {
        HomeBench bench(OneReceiverSet + PairingMouse);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        PairsAndCloses pairing;
        openPairing(window, WayIn::PairButton);
        QVERIFY2(pairing.closed(), "the pairing never succeeded, so the dialog was not closed");
        QVERIFY2(pairing.pageHeld(), "the pairing did not hold the device page while it ran");
        QCOMPARE(currentPage(window), 1);
        QCOMPARE(State().PairPageRestore.load(), quint8(0));
        QVERIFY2(State().DevicePageTakesWork(), "the device page takes no work after the pairing");
        // The page took its hot-plug callback and its device server back, once.
        ZR35_VERIFY_CALLS("StartUsbChanged", 1, "one hot-plug registration after the close");
        ZR35_VERIFY_CALLS("UsbServerC_Start", 1, "the page's server started once after the close");
        QTRY_COMPARE_EXPECTED(child<QLabel>(page, QStringLiteral("label_2"))->text(),
                              QStringLiteral("55%"));
        QVERIFY(SimulationControl::plugReceiver(Receiver, false));
        QTRY_COMPARE_EXPECTED(currentPage(window), 0);
    }

    // The pairing dialog opened on the home page for its one receiver, idle or pairing, and the
    // receiver pulled out: the dialog goes with it, as the device page's goes with the page, and
    // a pairing under way ends with it; the home page then asks for a device.
    void homePageDialogGoesWithItsReceiver_data()
    {
        QTest::addColumn<bool>("space"); // opened by the space bar, else by the receiver's tile
        QTest::addColumn<bool>("start");
        QTest::newRow("tile, idle") << false << false;
        QTest::newRow("tile, pairing") << false << true;
        QTest::newRow("space bar, idle") << true << false;
        QTest::newRow("space bar, pairing") << true << true;
    }
    void homePageDialogGoesWithItsReceiver()
    {
        QFETCH(bool, space);
        QFETCH(bool, start);
        HomeBench bench(LoneReceiverSet);
        QVERIFY(bench.ok());
        SimulationControl::setPairingStaysOpen(true);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1, WaitLimit::ExpectedMs));
        bool unplugged = false;
        bool leftOpen = false;
        QElapsedTimer sinceUnplug;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *pairing = qobject_cast<Match *>(QApplication::activeModalWidget());
            if (!pairing)
                return;
            auto *button = child<QPushButton>(pairing, QStringLiteral("MatchButton"));
            if (!unplugged) {
                if (start && State().PairActive.load() == 0) {
                    if (button->isEnabled() && State().PairResult.load() == PairEvent::Idle)
                        button->click();
                    return;
                }
                SimulationControl::clearLog();
                unplugged = SimulationControl::plugReceiver(QStringLiteral("R"), false);
                sinceUnplug.start();
            } else if (sinceUnplug.hasExpired(WaitLimit::ExpectedMs)) {
                // Closed, so that the test fails instead of waiting in it.
                leftOpen = true;
                State().PairActive = 0;
                pairing->WindowClosedSet();
            }
        });
        poll.start(10);
        if (space)
            QTest::keyClick(&window, Qt::Key_Space);
        else
            clickTile(window);
        poll.stop();
        QVERIFY2(unplugged, "the pairing dialog never showed, or the receiver stayed plugged in");
        QVERIFY2(!leftOpen, "the pairing dialog stayed open over the home page after its "
                            "receiver was pulled out");
        QCOMPARE(State().PairActive.load(), quint8(0));
        ZR35_VERIFY_CALLS("UsbServer_EnterDonglePairOnlyCid", 0,
                          "nothing asked of the receiver once it was pulled out");
        QVERIFY2(waitForTiles(window.homePage(), 0, WaitLimit::ExpectedMs),
                 "the home page still shows a tile with its receiver gone");
        QCOMPARE(currentPage(window), 0);
    }

    // From the home page's tile of a receiver without its mouse: the mouse is paired, and the
    // tile shows it once the dialog has closed; no device server runs on the home page.
    void pairingFromTheReceiversTile()
    {
        HomeBench bench("[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n" + PairingMouse);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1, WaitLimit::ExpectedMs));
        QVERIFY(tileButton(window.homePage(), 0)->styleSheet().contains("Unknow.png"));
        PairsAndCloses pairing;
        clickTile(window);
        QVERIFY2(pairing.closed(), "the pairing never succeeded, so the dialog was not closed");
        QCOMPARE(currentPage(window), 0);
        QTRY_VERIFY2_EXPECTED(
            window.homePage()->TileButtons.size() == 1 &&
                tileButton(window.homePage(), 0)->styleSheet().contains("OnLine0.png"),
            "the receiver's tile does not show the mouse paired to it");
        ZR35_VERIFY_CALLS("UsbServerC_Start", 0, "no server on the home page");
    }
};

ZR35_TEST_MAIN(TestPairingLeavesThePage)
#include "tst_pairingleavesthepage.moc"
