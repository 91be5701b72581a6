#include "core/devicestate.h"
#include "core/pairevent.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/match.h"
#include "shell/dialogmain.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/support/heldkey.h"
#include "tests/support/pairingscript.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// Where the space bar is held down.
enum class HeldOn
{
    PairingWindow, // the pairing window, opened from the tile of a receiver without its mouse
    HomePage,      // the home page, one receiver listed: the bar opens the pairing window
    DevicePage     // the device page: the bar opens the pairing window for its device
};

// A repeat rate of 25 a second held for half a second.
constexpr int Repeats = 12;

// What the library was asked to do.
struct Starts
{
    int pairings = 0; // requests to pair
    int servers = 0;  // device server starts

    bool operator==(const Starts &other) const
    {
        return pairings == other.pairings && servers == other.servers;
    }
    QString told() const
    {
        return QStringLiteral("%1 pairings started, the device server started %2 times")
            .arg(pairings)
            .arg(servers);
    }
};

Starts startsSoFar()
{
    return {LinkFixture::calls(QStringLiteral("UsbServer_EnterDonglePairOnlyCid")),
            LinkFixture::calls(QStringLiteral("UsbServerC_Start"))};
}

bool pairingUnderWay()
{
    return State().PairActive.load() == 1 && State().PairResult.load() == PairEvent::Pairing;
}

bool pairingFailed()
{
    return State().PairActive.load() == 0 && State().PairResult.load() == PairEvent::Failed;
}

} // namespace

Q_DECLARE_METATYPE(HeldOn)

// The space bar held down is one press, however the X server's repeats of it come: marked as
// repeats by the toolkit, or as releases and presses of their own with the same time stamps.
// Held in the pairing window it starts one pairing; held where it opens the window, it opens the
// window and starts none there. Pressed anew afterwards, it starts a pairing.
class TestHeldSpace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void heldSpaceIsOnePress_data()
    {
        HeldKeyRows::add<HeldOn>("on", {{"in the pairing window", HeldOn::PairingWindow},
                                        {"on the home page", HeldOn::HomePage},
                                        {"on the device page", HeldOn::DevicePage}});
    }
    void heldSpaceIsOnePress()
    {
        QFETCH(HeldOn, on);
        QFETCH(HeldKey::Marks, marks);
        HomeBench bench(on == HeldOn::DevicePage ? OneReceiverSet : LoneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        if (on == HeldOn::DevicePage) {
            QVERIFY2(openDevicePageSettled(window), "the device page did not open and settle");
        } else {
            window.show();
            QVERIFY2(waitForTiles(window.homePage(), 1), "the receiver got no tile");
        }
        window.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&window, WaitLimit::ExpectedMs),
                 "the main window did not get the keyboard");
        // No mouse pairs: a pairing runs until the receiver is told to fail it.
        SimulationControl::setPairingStaysOpen(true);
        SimulationControl::clearLog();

        HeldKey held(Qt::Key_Space, Repeats, marks);
        HeldKey again(Qt::Key_Space, 0, marks);
        Starts whileHeld;
        PairingScript script;
        if (on == HeldOn::PairingWindow) {
            script.then(
                "ready, the keyboard the dialog's",
                [](Match *d) { return PairingLook::buttonEnabled(d) && d->isActiveWindow(); },
                [&](Match *) { held.press(); });
        }
        script
            .then(
                "the held bar released", [&](Match *) { return held.released(); },
                [&](Match *) {
                    whileHeld = startsSoFar();
                    again.press();
                })
            .then(
                "pressed anew, a pairing under way",
                [&](Match *) { return again.released() && pairingUnderWay(); },
                [](Match *) { SimulationControl::failPairingAtNextRead(); })
            .close("the pairing failed", [](Match *) { return pairingFailed(); });
        if (on == HeldOn::PairingWindow) {
            clickTile(window);
        } else {
            held.press();
            // The script's failure says what did not come.
            static_cast<void>(
                QTest::qWaitFor([&] { return script.finished() || !script.failure().isEmpty(); },
                                WaitLimit::ExpectedMs));
        }
        QVERIFY2(script.finished(),
                 qPrintable(script.failure().isEmpty() ? QStringLiteral("no pairing window opened")
                                                       : script.failure()));
        QVERIFY2(held.lost() == 0 && held.reached().contains(QStringLiteral("MatchWindow")),
                 qPrintable(QStringLiteral("the held bar reached %1, and %2 of its events no "
                                           "window; the pairing window was to get its repeats")
                                .arg(held.reached().join(QStringLiteral(", ")))
                                .arg(held.lost())));

        // Held in the window, one pairing on a server of its own; held where it opens the window,
        // nothing yet.
        const Starts expected = on == HeldOn::PairingWindow ? Starts{1, 1} : Starts{0, 0};
        QVERIFY2(whileHeld == expected,
                 qPrintable(QStringLiteral("held for %1 repeats: %2; expected %3")
                                .arg(Repeats)
                                .arg(whileHeld.told(), expected.told())));
        const int pairings = LinkFixture::calls(QStringLiteral("UsbServer_EnterDonglePairOnlyCid"));
        QVERIFY2(pairings == expected.pairings + 1,
                 qPrintable(QStringLiteral("pressed anew, the bar started %1 pairings, not one")
                                .arg(pairings - expected.pairings)));
    }

    // Held on the home page, the bar opens the pairing window once: closed while the bar is
    // still held, the window does not open again for the repeats that then reach the main
    // window.
    void heldSpaceOpensTheWindowOnce_data()
    {
        QTest::addColumn<HeldKey::Marks>("marks");
        QTest::newRow("repeats marked") << HeldKey::Marks::All;
        QTest::newRow("repeats unmarked") << HeldKey::Marks::None;
        QTest::newRow("every other repeat marked") << HeldKey::Marks::EveryOther;
    }
    void heldSpaceOpensTheWindowOnce()
    {
        QFETCH(HeldKey::Marks, marks);
        HomeBench bench(LoneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY2(waitForTiles(window.homePage(), 1), "the receiver got no tile");
        window.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&window, WaitLimit::ExpectedMs),
                 "the main window did not get the keyboard");
        SimulationControl::clearLog();

        // Twice as long a hold: the repeats go on once the window has gone.
        HeldKey held(Qt::Key_Space, 2 * Repeats, marks);
        bool closed = false;
        bool refused = false;
        int reopened = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *pairing = qobject_cast<Match *>(QApplication::activeModalWidget());
            if (!pairing)
                return;
            if (closed) {
                // Opened again: noted and closed, a pairing it started ended first.
                ++reopened;
                State().PairActive = 0;
                pairing->WindowClosedSet();
                return;
            }
            // Once it has had repeats; at the latest once the bar is released, so that the test
            // fails instead of waiting in the window.
            if (!held.reached().contains(QStringLiteral("MatchWindow")) && !held.released())
                return;
            closed = true;
            PairingLook::clickClose(pairing);
            if (pairing->isVisible()) {
                // A pairing runs, and the window refuses the close: ended, and noted.
                refused = true;
                State().PairActive = 0;
                pairing->WindowClosedSet();
            }
            // As the window manager does, the main window gets the keyboard back.
            window.activateWindow();
        });
        poll.start(10);
        held.press();
        QVERIFY2(
            QTest::qWaitFor([&] { return held.released() && !QApplication::activeModalWidget(); },
                            WaitLimit::ExpectedMs),
            "the held bar was not released with no window open");
        poll.stop();
        QVERIFY2(closed, "the pairing window never opened");
        const QStringList reached = held.reached();
        QVERIFY2(reached.size() >= 3 && reached.at(1) == QStringLiteral("MatchWindow") &&
                     reached.at(2) == QStringLiteral("DialogMainWindow"),
                 qPrintable(QStringLiteral("the held bar reached %1, and %2 of its events no "
                                           "window; the main window was to get repeats once "
                                           "the pairing window had gone")
                                .arg(reached.join(QStringLiteral(", ")))
                                .arg(held.lost())));
        QVERIFY2(!refused, "the held bar started a pairing in the window it opened, which then "
                           "refused its close button");
        QVERIFY2(reopened == 0,
                 qPrintable(QStringLiteral("the pairing window opened again %1 times for the "
                                           "held bar")
                                .arg(reopened)));
        ZR35_VERIFY_CALLS("UsbServer_EnterDonglePairOnlyCid", 0, "no pairing");
    }
};

ZR35_TEST_MAIN(TestHeldSpace)
#include "tst_heldspace.moc"
