#include "tests/shell/repairtest.h"

#include "core/devicestate.h"
#include "core/postmsg.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/updaterepair.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QList>
#include <QToolButton>

using namespace Repair;

namespace {

constexpr auto &state = State;

int version(const char *device)
{
    return SimulationControl::firmwareVersion(QLatin1String(device));
}

} // namespace

// The update the device page offers on its own when the devices' firmware is older than the
// program's images, in the real main window: the dialog opens ready to write and writes both
// devices when started.
class TestUpdateOffer : public RepairTest
{
    Q_OBJECT
private slots:
    // The library may report the devices plugged in only after the page has read the device's
    // versions, as on a busy machine: the page lists its devices from that report. Until it came,
    // the dialog told that no device fits the firmware, and its OK closed the offer.
    void offerOpensReadyToWrite_data()
    {
        QTest::addColumn<bool>("reportedLate");
        QTest::newRow("devices reported at once") << false;
        QTest::newRow("devices reported after the versions were read") << true;
    }
    void offerOpensReadyToWrite()
    {
        QFETCH(bool, reportedLate);
        // Both one version older than the shipped images, the mouse also on its cable.
        HomeBench bench(Receiver + Mouse + "Cable=true\n");
        QVERIFY(bench.ok());
        bench.useShippedFirmware();
        SimulationControl::setUpgradeStepDelay(20);

        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        QList<bool> offers;
        connect(hub(), &PostMsg::SigUpdateFrame, this,
                [&offers](bool show) { offers.append(show); });
        SimulationControl::holdRegistrationReports(reportedLate);
        clickTile(window);
        QCOMPARE(currentPage(window), 1);
        UpDateRepair *dialog = state().UpdateDialog;
        QVERIFY(dialog);
        if (reportedLate) {
            QTRY_VERIFY2_EXPECTED(offers.contains(true),
                                  "the device page never offered the update: the versions it "
                                  "read were not found older than the images");
            QVERIFY2(!dialog->isVisible(),
                     qPrintable(QStringLiteral("the update dialog opened before the devices were "
                                               "listed, saying \"%1\"")
                                    .arg(message(dialog))));
            SimulationControl::holdRegistrationReports(false);
        }
        QTRY_VERIFY2_EXPECTED(dialog->isVisible(), "the update dialog never opened");
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->ReadyText);

        QToolButton *start = button(dialog, "NewHong_2");
        QCOMPARE(start->text(), dialog->RepairButtonText);
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY2_EXPECTED(
            message(dialog) == dialog->RepairDoneText,
            qPrintable(QStringLiteral("the update did not end well: the dialog says \"%1\", the "
                                      "receiver has version %2, the mouse %3")
                           .arg(message(dialog))
                           .arg(version("R"), 0, 16)
                           .arg(version("M"), 0, 16)));
        QCOMPARE(version("R"), 0x0102);
        QCOMPARE(version("M"), 0x0105);
        // Its OK closes the dialog that tells the update is done.
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }
};

ZR35_TEST_MAIN(TestUpdateOffer)
#include "tst_updateoffer.moc"
