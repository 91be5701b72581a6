#include "tests/shell/repairtest.h"

#include "core/devicediscovery.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/repairrun.h"
#include "settings/updaterepair.h"
#include "shell/dialogmain.h"
#include "tests/support/child.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDeadlineTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QToolButton>

using namespace Repair;

// The firmware repair from the home page (repairtest.h) while its devices are unplugged and
// plugged in again: the mouse's cable before its stage, the receiver in the middle of its image.
class TestRepairUnplugged : public RepairTest
{
    Q_OBJECT
private slots:
    // After the receiver's stage, whether the mouse's is due is asked of the mouse itself, not of
    // the home page's list as the receiver's end finds it. The mouse's cable is pulled while the
    // receiver is written, and the home page sees it go. Plugged back in before the receiver's
    // end while the GUI thread is held (as under load, so that the list cannot show the cable
    // again before the end is handled), or only after the end: the mouse gets its image all the
    // same. Not plugged back within the limit: the mouse was not written, and the dialog says so
    // and that its update is to do, never that the firmware was written.
    void mouseStageAskedOfTheMouse_data()
    {
        QTest::addColumn<int>("cable");
        QTest::addColumn<bool>("written");
        QTest::newRow("back before the receiver's end, the list not rebuilt") << 0 << true;
        QTest::newRow("back after the receiver's end") << 1 << true;
        QTest::newRow("not back") << 2 << false;
    }
    void mouseStageAskedOfTheMouse()
    {
        QFETCH(int, cable);
        QFETCH(bool, written);
        // Steps slow enough for the home page to see the cable go while the receiver is written.
        RepairBench bench(ReceiverRecord, ReceiverFailed, 250);
        QVERIFY(bench.ok());
        RepairRun::SetSilenceLimitMsForTest(3000);
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);
        auto *bar = child<QProgressBar>(dialog, "progressBar_2");
        const auto listed = [](const QByteArray &path) {
            for (const DeviceAllInfo &entry : DeviceLists::instance()->HomeDeviceList.get()) {
                if (entry.Path == QLatin1String(path))
                    return true;
            }
            return false;
        };

        Ends ends;
        button(dialog, "NewHong_2")->click();
        QTRY_VERIFY_EXPECTED(bar->value() >= 10);
        QVERIFY(SimulationControl::plugCable(QStringLiteral("M"), false));
        QTRY_VERIFY_EXPECTED(!listed(SimulationControl::cablePath("M")));
        QVERIFY(bar->value() < 50);
        if (cable == 0) {
            QVERIFY(SimulationControl::plugCable(QStringLiteral("M"), true));
            // No event runs here until the library's thread has handled the receiver's end: the
            // mouse stage started, the repair ended, or it waits for the mouse.
            QDeadlineTimer deadline(WaitLimit::ExpectedMs);
            const auto handled = [] {
                const RepairRun::State run = RepairRun::Shared().get();
                return !run.RepairBusy || run.AwaitingMouse ||
                       SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size() > 1;
            };
            while (!handled() && !deadline.hasExpired())
                QThread::msleep(5);
            QVERIFY(handled());
            QVERIFY(!listed(SimulationControl::cablePath("M")));
        } else {
            // The receiver's end as the home page sees it: the receiver listed again, the repair
            // still running.
            QTRY_VERIFY_EXPECTED(listed(SimulationControl::receiverPath("R")));
            QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
            QVERIFY(RepairRun::Busy());
            QCOMPARE(message(dialog), dialog->RunningText);
            if (cable == 1)
                QVERIFY(SimulationControl::plugCable(QStringLiteral("M"), true));
        }

        // The end layout, whose last step gives the close button back.
        QTRY_VERIFY_EXPECTED(button(dialog, "CloseButton")->isEnabled());
        QVERIFY(flagsRestored());
        // No record is left that Repair could write the mouse by: its update does.
        QCOMPARE(message(dialog), written ? dialog->RepairDoneText : dialog->MouseNeedsUpdateText);
        // The dialog shows the end as soon as its first signal comes; the library's thread may
        // still be sending the rest.
        QVERIFY2(waitForUpgradeEnds(), "the library's thread never finished the repair's end");
        QCOMPARE(ends.done(), written);
        QCOMPARE(ends.repaired(),
                 QList<int>{written ? RepairRun::Repaired : RepairRun::MouseNeedsUpdate});
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")),
                 written ? 0x0105 : 0x0104);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 0);
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
        QVERIFY(button(dialog, "CloseButton")->isEnabled());
        QCOMPARE(button(dialog, "NewHong_2")->text(), dialog->OkText);
        button(dialog, "NewHong_2")->click();
        QVERIFY(!dialog->isVisible());
    }

    // The mouse's cable is pulled while the receiver is written, and the mouse already has its
    // image's version: asked through its receiver, it ends the repair at once, long before the
    // wait for its cable would have, saying the receiver was repaired. Nothing is written to the
    // mouse. Asleep, it cannot be asked: once the wait is over the dialog says that the receiver
    // was repaired and that the mouse did not answer.
    void mouseOffItsCableAskedThroughItsReceiver_data()
    {
        QTest::addColumn<bool>("awake");
        QTest::newRow("awake") << true;
        QTest::newRow("asleep") << false;
    }
    void mouseOffItsCableAskedThroughItsReceiver()
    {
        QFETCH(bool, awake);
        RepairBench bench(ReceiverRecord,
                          Receiver + "BootMode=true\n" + CurrentMouse + "Cable=true\n" +
                              (awake ? "" : "Online=false\n"),
                          250);
        QVERIFY(bench.ok());
        // Waiting for the cable this long would outlast the wait below.
        RepairRun::SetSilenceLimitMsForTest(awake ? 60000 : 2000);
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);

        Ends ends;
        button(dialog, "NewHong_2")->click();
        QTRY_VERIFY_EXPECTED(child<QProgressBar>(dialog, "progressBar_2")->value() >= 10);
        QVERIFY(SimulationControl::plugCable(QStringLiteral("M"), false));
        QTRY_VERIFY_EXPECTED(RepairRun::Shared().get().AwaitingMouse || !RepairRun::Busy());
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);

        QTRY_VERIFY_EXPECTED(button(dialog, "CloseButton")->isEnabled());
        QVERIFY(flagsRestored());
        QCOMPARE(message(dialog), awake ? dialog->MouseCurrentText : dialog->MouseSilentText);
        QCOMPARE(ends.repaired(),
                 QList<int>{awake ? RepairRun::MouseCurrent : RepairRun::MouseSilent});
        QCOMPARE(SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size(), 1);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("M")), 0x0105);
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 0);
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
        QTRY_VERIFY_EXPECTED(!repairButton(bench.window())->isVisible());
        QVERIFY(closesWithOk(dialog));
    }

    // The receiver is pulled out in the middle of its image: the repair fails, never reports
    // success, writes the record again and the home page offers Repair. Plugged back in, it waits
    // in boot mode: the failure stays until the dialog is closed, and Repair opened again finds
    // the receiver and completes.
    void unplugDuringTheRepair()
    {
        RepairBench bench(ReceiverRecord, ReceiverFailed, 100);
        QVERIFY(bench.ok());
        UpDateRepair *dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);
        RegistryValues::RemoveUpdateFailInfo(); // written again by the failure
        auto *bar = child<QProgressBar>(dialog, QStringLiteral("progressBar_2"));

        Ends ends;
        button(dialog, "NewHong_2")->click();
        QTRY_VERIFY_EXPECTED(bar->value() >= 10);
        // The transfer notices the unplug only at its next step. The steps slow down first, so
        // that the home page has seen the receiver go while the repair still runs. Two steps
        // later the one pending was posted with the long delay.
        SimulationControl::setUpgradeStepDelay(2000);
        for (int step = 0; step < 2; ++step) {
            const int before = bar->value();
            QTRY_VERIFY_EXPECTED(bar->value() > before);
        }
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), false));
        QVERIFY(waitForLibraryCallbacks());
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->RepairFailText);
        SimulationControl::setUpgradeStepDelay(100);
        QVERIFY2(!ends.done(), "a repair whose receiver was unplugged was told as one that went "
                               "through");
        QCOMPARE(ends.repaired().count(), 1);
        QCOMPARE(ends.repaired().first(), 1);
        QCOMPARE(RegistryValues::UpdateFailInfo(), ReceiverRecord);
        QTRY_VERIFY_EXPECTED(repairButton(bench.window())->isVisible());
        QVERIFY(flagsRestored());
        QVERIFY(!button(dialog, "NewHong_2")->isVisible()); // only cancel and close
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 1);

        QSignalSpy checks(hub(), &PostMsg::SigRepairCheckUpdate);
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), true));
        QTRY_VERIFY_EXPECTED(!checks.isEmpty());
        QCOMPARE(message(dialog), dialog->RepairFailText);
        button(dialog, "CloseButton")->click();
        QVERIFY(!dialog->isVisible());
        dialog = bench.open();
        QVERIFY(dialog);
        QCOMPARE(message(dialog), dialog->ReadyText);
        button(dialog, "NewHong_2")->click();
        QTRY_COMPARE_EXPECTED(message(dialog), dialog->RepairDoneText);
        QVERIFY(RegistryValues::UpdateFailInfo().isEmpty());
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 0);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QTRY_VERIFY_EXPECTED(!repairButton(bench.window())->isVisible());
    }
};

ZR35_TEST_MAIN(TestRepairUnplugged)
#include "tst_repairunplugged.moc"
