#include "tests/shell/pairingleavesthepage.h"

#include "core/devicestate.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/wayoff.h"
#include "tests/support/heldkey.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/testmain.h"

#include <QKeyEvent>

using namespace PairingLeavesThePage;

namespace {

// Notes whether the space bar reached the main window while the device page showed and its
// leave had begun.
class SpaceAsThePageGoes : public QObject
{
public:
    explicit SpaceAsThePageGoes(DialogMain &window) : m_window(window)
    {
        window.installEventFilter(this);
    }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
            m_seen = m_seen || (currentPage(m_window) == 1 && State().DevicePageLeft.load());
        return false;
    }

private:
    DialogMain &m_window;
    bool m_seen = false;
};

} // namespace

// The space bar's pairing dialog on the device page goes with the page (pairingleavesthepage.h).
class TestSpacePairingLeavesThePage : public PairingTest
{
    Q_OBJECT

private slots:
    // The receiver pulled out while the dialog pairs it, or before anything was started.
    void dialogGoesWithThePage_data()
    {
        addColumns();
        QTest::newRow("pairing, plugged back as the page is left")
            << WayIn::Space << true << PlugBack::AsThePageIsLeft;
        QTest::newRow("pairing, plugged back after the dialog went")
            << WayIn::Space << true << PlugBack::AfterTheDialogWent;
        QTest::newRow("nothing started") << WayIn::Space << false << PlugBack::AfterTheDialogWent;
    }
    void dialogGoesWithThePage() { unplugUnderThePairing(); }

    // The space bar pressed on the device page as the back arrow or the close button leaves it:
    // the key reaches the window while the leave waits for the device, the page still showing,
    // and opens no pairing dialog over the page being left.
    void spaceAsThePageIsLeftOpensNothing_data()
    {
        QTest::addColumn<WayOff>("way");
        QTest::newRow("back arrow") << WayOff::BackArrow;
        QTest::newRow("close button") << WayOff::CloseButton;
    }
    void spaceAsThePageIsLeftOpensNothing()
    {
        QFETCH(WayOff, way);
        HomeBench bench(DeviceSet);
        QVERIFY(bench.ok());
        DialogMain window;
        QVERIFY2(openDevicePageSettled(window), "the device page did not open and settle");
        window.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&window, WaitLimit::ExpectedMs),
                 "the main window did not get the keyboard");
        ModalSweeper sweeper(ModalDriver::named(QStringLiteral("Match")), 0, 0);
        SpaceAsThePageGoes watch(window);
        HeldKey space(Qt::Key_Space, 0, HeldKey::Marks::None);
        const std::function<bool()> off = wayOff(window, way);
        // In the window system's queue as the way off is taken: the key reaches the window once
        // the leave waits, events running.
        const auto leave = [&] {
            space.press();
            return off();
        };
        if (endsTheProgram(way)) {
            bool taken = false;
            QCOMPARE(runEventLoop([&] { taken = leave(); }), 0);
            QVERIFY(taken);
        } else {
            QVERIFY(leave());
            QVERIFY(waitForHome(window));
        }
        QVERIFY2(watch.seen(), "the space bar did not reach the window while the page's leave "
                               "waited");
        QVERIFY2(sweeper.swept().isEmpty(),
                 qPrintable("the space bar opened the pairing dialog over the page being left: " +
                            sweeper.sweptText()));
    }
};

ZR35_TEST_MAIN(TestSpacePairingLeavesThePage)
#include "tst_spacepairingleavesthepage.moc"
