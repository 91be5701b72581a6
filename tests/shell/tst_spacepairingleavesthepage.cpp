#include "tests/shell/pairingleavesthepage.h"

#include "tests/support/testmain.h"

using namespace PairingLeavesThePage;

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
};

ZR35_TEST_MAIN(TestSpacePairingLeavesThePage)
#include "tst_spacepairingleavesthepage.moc"
