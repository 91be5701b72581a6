#include "core/devicestate.h"
#include "core/pairevent.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/match.h"
#include "shell/dialogmain.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/shell/pairingleavesthepage.h"
#include "tests/support/pairingscript.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QTest>

using namespace PairingLook;

namespace {

// How the user opens the pairing dialog.
enum class WayIn
{
    SettingsPairButton, // the device page's settings tab, Pair
    SpaceOnDevicePage,
    ReceiverTile, // the home page's tile of a receiver without its mouse
    SpaceOnHomePage
};

bool onDevicePage(WayIn way)
{
    return way == WayIn::SettingsPairButton || way == WayIn::SpaceOnDevicePage;
}

int calls(const char *operation)
{
    return LinkFixture::calls(QLatin1String(operation));
}

// The pairing under way, and the receiver asked `requests` times in all.
bool pairing(Match *dialog, int requests)
{
    return State().PairActive.load() == 1 && State().PairResult.load() == PairEvent::Pairing &&
           buttonEnabled(dialog) && calls("UsbServer_EnterDonglePairOnlyCid") == requests;
}

// The pairing ended as failed, shown on the button, which can start another.
bool failed(Match *dialog, int requests)
{
    return State().PairActive.load() == 0 && State().PairResult.load() == PairEvent::Failed &&
           buttonShows(dialog, "PairFail.png") && buttonEnabled(dialog) &&
           calls("UsbServer_EnterDonglePairOnlyCid") == requests;
}

void open(DialogMain &window, WayIn way)
{
    switch (way) {
    case WayIn::SettingsPairButton:
        PairingLeavesThePage::openPairing(window, PairingLeavesThePage::WayIn::PairButton);
        return;
    case WayIn::SpaceOnDevicePage:
    case WayIn::SpaceOnHomePage:
        QTest::keyClick(&window, Qt::Key_Space);
        return;
    case WayIn::ReceiverTile:
        clickTile(window);
        return;
    }
}

} // namespace

Q_DECLARE_METATYPE(WayIn)

// The pairing dialog says "press the Space bar" to start; the bar starts a pairing whenever the
// button would, however the dialog was opened, for as long as it is open: after a pairing failed,
// and while one runs (where the button starts it again).
class TestSpaceStartsEveryPairing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void spaceStartsEveryPairing_data()
    {
        QTest::addColumn<WayIn>("way");
        QTest::newRow("settings tab, Pair") << WayIn::SettingsPairButton;
        QTest::newRow("space on the device page") << WayIn::SpaceOnDevicePage;
        QTest::newRow("tile of a receiver without its mouse") << WayIn::ReceiverTile;
        QTest::newRow("space on the home page") << WayIn::SpaceOnHomePage;
    }
    void spaceStartsEveryPairing()
    {
        QFETCH(WayIn, way);
        HomeBench bench(onDevicePage(way) ? OneReceiverSet : LoneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        if (onDevicePage(way)) {
            QVERIFY2(openDevicePageSettled(window), "the device page did not open and settle");
        } else {
            window.show();
            QVERIFY2(waitForTiles(window.homePage(), 1), "the receiver got no tile");
        }
        // No mouse pairs: each pairing runs until the receiver is told to fail it.
        SimulationControl::setPairingStaysOpen(true);
        SimulationControl::failPairingAtNextRead();
        SimulationControl::clearLog();

        const auto space = [](Match *dialog) { pressKey(dialog, Qt::Key_Space); };
        PairingScript script;
        script
            .then(
                "ready, the keyboard the dialog's",
                [](Match *d) { return buttonEnabled(d) && d->isActiveWindow(); }, clickStart)
            .then(
                "the first pairing failed", [](Match *d) { return failed(d, 1); }, space)
            .then(
                "the space bar started a pairing again", [](Match *d) { return pairing(d, 2); },
                space)
            .then(
                "the space bar started the pairing under way again",
                [](Match *d) { return pairing(d, 3); },
                [](Match *) { SimulationControl::failPairingAtNextRead(); })
            .then(
                "that pairing failed", [](Match *d) { return failed(d, 3); },
                [](Match *) { SimulationControl::clearLog(); })
            .close("closable", [](Match *) { return true; });
        open(window, way);
        QVERIFY2(script.finished(), qPrintable(script.failure()));

        // The dialog's end hands the watch of the plugs back once, to the page that shows, and
        // the device page its device server.
        ZR35_VERIFY_CALLS("StartUsbChanged", 1, "one hot-plug registration after the close");
        const QString starts = LinkFixture::callsTold(QStringLiteral("UsbServerC_Start"));
        if (onDevicePage(way)) {
            QVERIFY2(calls("UsbServerC_Start") == 1 &&
                         starts.contains(QString::fromLatin1(
                             SimulationControl::receiverPath(QStringLiteral("R")))),
                     qPrintable(QStringLiteral("the device page's server, started once on the "
                                               "receiver; started: %1")
                                    .arg(starts)));
            QVERIFY2(followUpReadsHandled(), "the page did not read its device again");
        } else {
            ZR35_VERIFY_CALLS("UsbServerC_Start", 0, "no server on the home page");
        }
        QCOMPARE(State().PairActive.load(), quint8(0));
        QCOMPARE(State().PairPageRestore.load(), quint8(0));
    }
};

ZR35_TEST_MAIN(TestSpaceStartsEveryPairing)
#include "tst_spacestartseverypairing.moc"
