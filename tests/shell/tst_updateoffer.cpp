#include "tests/shell/repairtest.h"

#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/postmsg.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/updaterepair.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/pairingleavesthepage.h"
#include "tests/shell/wayoff.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/pairingscript.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/workerthread.h"

#include <QList>
#include <QToolButton>

using namespace Repair;

namespace {

constexpr auto &state = State;

int version(const char *device)
{
    return SimulationControl::firmwareVersion(QLatin1String(device));
}

// A second receiver, with a mouse of the second model: no image of the program is theirs.
const QByteArray OtherDevices = "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                "ReceiverId=0x44, 0x55, 0x66\nVersion=0x0102\n"
                                "[S]\nType=Mouse\nCid=12\nMid=11\nReceiver=R2\nBattery=80\n"
                                "Version=0x0105\n";

// The program's images of the first model, for the receiver "R" (of class 4) and its mouse.
void writeImages(HomeBench &bench, quint32 receiverVersion, quint32 mouseVersion)
{
    bench.writeImage(QStringLiteral("receiver.bin"), FirmwareImages::ReceiverTarget,
                     receiverVersion, "ZR35_RX4K");
    bench.writeImage(QStringLiteral("mouse.bin"), FirmwareImages::MouseTarget, mouseVersion,
                     "ZR35_M10");
}

// The device page's hot-plug report has listed the devices of `receiver`.
bool listed(const char *receiver)
{
    const QByteArray path = SimulationControl::receiverPath(QLatin1String(receiver));
    for (const DeviceAllInfo &entry : DeviceLists::instance()->DevicePageList.get()) {
        if (entry.Path.toLatin1() == path)
            return true;
    }
    return false;
}

QString shown(const UpDateRepair *dialog)
{
    return dialog->isVisible()
               ? QStringLiteral("the update dialog shows \"%1\"").arg(message(dialog))
               : QStringLiteral("the update dialog is closed");
}

// A mouse of the first model held in its pairing state, paired to no receiver, one version older
// than "M": a pairing window of the receiver takes it once its start is pressed.
const QByteArray OtherMouseToPair = "[N]\nType=Mouse\nCid=12\nMid=10\nReceiver=\nPairing=true\n"
                                    "Version=0x0103\n";

// Opens the pairing window from the settings tab of the device page and runs `script` in it.
bool pairingWindow(DialogMain &window, PairingScript &script)
{
    PairingLeavesThePage::openPairing(window, PairingLeavesThePage::WayIn::PairButton);
    return script.finished();
}

// What takes the ground from under an offer kept for the device list.
enum class Drop
{
    // The page reads the versions again, and they need no update.
    Withdrawn,
    // The user goes home and opens another device's page, whose devices are listed before its
    // versions are read.
    AnotherDevice,
    // The receiver is pulled out: the report that lists the devices takes the page away.
    PageLeft
};

} // namespace

Q_DECLARE_METATYPE(Drop)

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
        const QObject offersTaken;
        connect(hub(), &PostMsg::SigUpdateFrame, &offersTaken,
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

    // The offer made before the library listed the page's devices waits for that report, and goes
    // with what it was made for: withdrawn meanwhile, made for another page's devices, or made for
    // a page the report takes away, it opens no dialog. The mouse is on its receiver only, where
    // an offer opens the dialog with a word about the cable.
    void keptOfferGoesWithItsCause_data()
    {
        QTest::addColumn<Drop>("drop");
        QTest::newRow("withdrawn: the versions read again need no update") << Drop::Withdrawn;
        QTest::newRow("another device's page opened") << Drop::AnotherDevice;
        QTest::newRow("the page left: the receiver pulled out") << Drop::PageLeft;
    }
    void keptOfferGoesWithItsCause()
    {
        QFETCH(Drop, drop);
        HomeBench bench(Receiver + Mouse + OtherDevices);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        writeImages(bench, 0x0102, 0x0105);
        DialogMain window;
        window.show();
        QVERIFY2(waitForTiles(window.homePage(), 2), "the home page does not show both receivers");
        QList<bool> offers;
        const QObject offersTaken;
        connect(hub(), &PostMsg::SigUpdateFrame, &offersTaken,
                [&offers](bool show) { offers.append(show); });
        SimulationControl::holdRegistrationReports(true);
        clickTile(window, tileOf(QStringLiteral("R")));
        QCOMPARE(currentPage(window), 1);
        UpDateRepair *dialog = state().UpdateDialog;
        QVERIFY2(dialog, "the settings page keeps no update dialog");
        QTRY_VERIFY2_EXPECTED(offers.contains(true),
                              "the device page never offered the update: the versions it read "
                              "were not found older than the images");
        QVERIFY2(!dialog->isVisible(),
                 qPrintable(shown(dialog) + " before the devices were listed"));

        switch (drop) {
        case Drop::Withdrawn:
            // The images the program has now are those of the devices' versions.
            writeImages(bench, 0x0101, 0x0104);
            offers.clear();
            QVERIFY2(UsbServer_ReadVersion(), "the device page's server took no version read");
            QTRY_VERIFY2_EXPECTED(!offers.isEmpty(), "the versions read again reached no check");
            QCOMPARE(offers, QList<bool>{false});
            SimulationControl::holdRegistrationReports(false);
            QTRY_VERIFY2_EXPECTED(listed("R"), "the library never listed the page's devices");
            break;
        case Drop::AnotherDevice:
            QVERIFY2(leave(window, WayOff::BackArrow), "the back arrow did not go home");
            SimulationControl::holdRegistrationReports(false);
            QVERIFY2(waitForTiles(window.homePage(), 2),
                     "the home page does not show both receivers again");
            // As on a busy machine, the mouse's version comes after its devices are listed.
            SimulationControl::setNoAnswer(QStringLiteral("UsbServer_ReadVersion"), 1);
            QVERIFY2(openTileSettled(window, tileOf(QStringLiteral("R2"))),
                     "the other device's page did not open");
            QTRY_VERIFY2_EXPECTED(listed("R2"),
                                  "the library never listed the other page's devices");
            break;
        case Drop::PageLeft:
            QVERIFY2(runOnWorkerThread(
                         [] { SimulationControl::plugReceiver(QStringLiteral("R"), false); }),
                     "pulling the receiver out did not end");
            SimulationControl::holdRegistrationReports(false);
            QVERIFY2(waitForHome(window), "the window did not go home as the receiver went");
            break;
        }
        QVERIFY2(!dialog->isVisible(), qPrintable(shown(dialog)));
    }

    // The page reads the versions again whenever the pairing window closes from its settings tab.
    // The offer the user cancelled shows once per opening of the page: not again for the same
    // versions after each window, but again on the next opening of the page, and, the page on the
    // receiver, again once the versions change (another mouse paired in the window). With the
    // mouse on its cable, the page is the cable's, which pairs nothing.
    void cancelledOfferStaysCancelled_data()
    {
        QTest::addColumn<bool>("cable");
        QTest::newRow("the mouse on its cable: the offer ready to write") << true;
        QTest::newRow("the mouse on its receiver: the offer asks for the cable") << false;
    }
    void cancelledOfferStaysCancelled()
    {
        QFETCH(bool, cable);
        HomeBench bench(Receiver + Mouse + (cable ? "Cable=true\n" : "") + OtherMouseToPair);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        bench.useShippedFirmware();
        DialogMain window;
        window.show();
        QVERIFY2(waitForTiles(window.homePage(), 1), "the receiver shows no tile");
        QList<bool> offers;
        const QObject offersTaken;
        connect(hub(), &PostMsg::SigUpdateFrame, &offersTaken,
                [&offers](bool show) { offers.append(show); });
        // The device page's hot-plug reports, each of which may make an offer kept for it.
        int reports = 0;
        connect(hub(), &PostMsg::SigSetver, &offersTaken, [&reports](int what) {
            if (what == 4)
                ++reports;
        });
        UpDateRepair *dialog = state().UpdateDialog;
        QVERIFY2(dialog, "the settings page keeps no update dialog");
        const auto offeredAndCancelled = [&](const char *when) {
            QTRY_VERIFY2_EXPECTED(
                dialog->isVisible(),
                qPrintable(QStringLiteral("no update offered %1").arg(QLatin1String(when))));
            if (cable)
                QCOMPARE(message(dialog), dialog->ReadyText);
            QTest::mouseClick(button(dialog, "NewHong"), Qt::LeftButton);
            QVERIFY2(!dialog->isVisible(), "the offer's Cancel did not close it");
        };

        clickTile(window);
        QCOMPARE(currentPage(window), 1);
        offeredAndCancelled("as the page opened");
        for (int closedWindows = 1; closedWindows <= 3; ++closedWindows) {
            const int offersBefore = offers.size();
            const int reportsBefore = reports;
            PairingScript closed;
            closed.close(QStringLiteral("the window shows"), [](Match *) { return true; });
            QVERIFY2(pairingWindow(window, closed), qPrintable(closed.failure()));
            QTRY_VERIFY2_EXPECTED(offers.size() > offersBefore && reports > reportsBefore,
                                  "the page did not read the versions again, or its devices were "
                                  "not listed again, after the pairing window closed");
            QVERIFY2(waitForLibraryCallbacks(), "the library's callbacks did not end");
            QCoreApplication::sendPostedEvents();
            QVERIFY2(!dialog->isVisible(), qPrintable(QStringLiteral("after pairing window %1, %2")
                                                          .arg(closedWindows)
                                                          .arg(shown(dialog))));
        }

        QVERIFY2(leave(window, WayOff::BackArrow), "the back arrow did not go home");
        QVERIFY2(waitForTiles(window.homePage(), 1), "the receiver shows no tile again");
        clickTile(window);
        QCOMPARE(currentPage(window), 1);
        offeredAndCancelled("as the page opened again");
        if (cable)
            return;

        PairingScript paired;
        paired
            .then(QStringLiteral("the start"), PairingLook::buttonEnabled, PairingLook::clickStart)
            .close(QStringLiteral("paired"), [](Match *dialog) {
                return PairingLook::buttonShows(dialog, "PairSuccess.png");
            });
        QVERIFY2(pairingWindow(window, paired), qPrintable(paired.failure()));
        offeredAndCancelled("for the other mouse's version");
    }
};

ZR35_TEST_MAIN(TestUpdateOffer)
#include "tst_updateoffer.moc"
