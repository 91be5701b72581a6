#include "tests/shell/factoryreset.h"

#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/worker.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QSignalSpy>
#include <QToolButton>

#include <memory>

using namespace FactoryReset;

namespace {

constexpr auto &state = State;

} // namespace

// The factory reset of the button page (factoryreset.h): a reset the mouse does not finish leaves
// the next device opened alone, and the device changes its way in while the reset is asked for.
class TestFactoryReset : public ResetTest
{
    Q_OBJECT

private slots:
    void unfinishedResetLeavesTheNextDeviceAlone_data() { faults(); }
    void unfinishedResetLeavesTheNextDeviceAlone()
    {
        QFETCH(QString, fault);
        HomeBench bench(TwoReceiversSet);
        QVERIFY(bench.ok());
        const FlashDataMap second = storeKeysAndMacros(QStringLiteral("R2"), SecondMouse, 12, 2, 9);
        QVERIFY(everySlotUsed(second));
        DialogMain window;
        const ModalSweeper again(ModalDriver::named(QStringLiteral("MouseOffLine")), 1);
        const QString wentOtherwise = resetFirstMouseWithoutItsRecord(window, fault);
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
        QVERIFY2(wentOtherwise.isEmpty(), qPrintable(wentOtherwise));
        // The online check ticks just once from here, while the other device opens: as it does
        // whenever the way there takes longer than its interval.
        Worker *service = state().WorkerThread.load();
        QVERIFY(service && state().OnlineCheckTimer.load());
        state().OnlineCheckTimer.load()->stop();

        // The user gives up on it and opens the other device.
        child<QToolButton>(window.devicePage(), "UpArrow")->click();
        QCOMPARE(currentPage(window), 0);
        QVERIFY(waitForTiles(window.homePage(), 2));
        SimulationControl::clearLog();
        QVERIFY(
            openDevice(window, QStringLiteral("R2"), [service] { service->SlotCheckOnline(); }));

        // Its keys and macros are what it stored, on the mouse and on the pages, and its
        // receiver's LED and long-range mode were read, once: what the first mouse's offline
        // notice asked of the online check was not done for it.
        COMPARE_RECORDS(mouseRecord(SecondMouse), second);
        COMPARE_RECORDS(state().CurrentFlashData.get(), second);
        const QString r2 = QString::fromLatin1(LinkFixture::receiverPath(QStringLiteral("R2")));
        QCOMPARE(receiverReadPaths(), QStringList({"UsbFinderC_Get4KDongleRGBValue " + r2,
                                                   "UsbFinderC_GetLongRangeMode " + r2}));
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
    }

    // The receiver is unplugged while "Restore the default settings?" is open: the window goes
    // home, which shows that the device has gone, and the question goes with the device page;
    // nothing is reset and nothing more told.
    void unpluggedUnderTheQuestionResetsNothing()
    {
        HomeBench bench(TwoReceiversSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 2));
        QVERIFY(openDevice(window, QStringLiteral("R1")));
        SimulationControl::clearLog();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // Should the question stay open over the home page, it is answered OK, and should that
        // still tell something, its notice is answered too, so that the test fails instead of
        // waiting in it.
        std::unique_ptr<ModalDriver> notice;
        bool unplugged = false;
        ModalDriver question(
            [&](QWidget *modal) {
                if (!modal->inherits("ContainReset"))
                    return false;
                if (!unplugged)
                    unplugged = SimulationControl::plugReceiver(QStringLiteral("R1"), false);
                if (currentPage(window) != 0)
                    return false;
                notice = std::make_unique<ModalDriver>(
                    ModalDriver::named(QStringLiteral("MouseOffLine")), QStringLiteral("NewHong"));
                return true;
            },
            QStringLiteral("OK"));
        child<QToolButton>(window.devicePage(), "Reset")->click();
        QVERIFY(unplugged);
        QCOMPARE(currentPage(window), 0);
        QVERIFY2(!question.fired(), "the question stayed open over the home page");
        QCOMPARE(offline.size(), 0);
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbServer_SetClearSetting")).isEmpty());
        QCOMPARE(state().ImportBusy.load(), quint8(0));
        QVERIFY(waitForTiles(window.homePage(), 1));
    }

    // The mouse sleeps when the user asks for a reset: "The mouse is offline" is shown. The user
    // plugs its cable in: the page reads the mouse there, and the notice goes by itself.
    void offlineNoticeGoesWhenTheMouseComesOnItsCable()
    {
        HomeBench bench(MouseWithCableSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        QVERIFY(openDevice(window, QStringLiteral("R1")));
        Dialog *page = window.devicePage();
        QVERIFY(SimulationControl::setOnline(FirstMouse, false));
        QTRY_COMPARE_EXPECTED(batteryText(page), QString());
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        bool plugged = false;
        const std::unique_ptr<ModalDriver> notice = waitForTheNoticeToGo(
            [] { return SimulationControl::plugCable(FirstMouse, true); }, &plugged);
        child<QToolButton>(page, "Reset")->click();
        QVERIFY(plugged);
        QVERIFY2(!notice->fired(), "the offline notice stayed with the mouse read on its cable");
        QCOMPARE(state().CurrentDeviceInfo.get().Path,
                 QString::fromLatin1(LinkFixture::cablePath(FirstMouse)));
        QTRY_COMPARE_EXPECTED(batteryText(page), QStringLiteral("80%"));
        QTRY_VERIFY_EXPECTED(!page->parameterDialog()->isVisible());
        QCOMPARE(offline.size(), 1);
        QCOMPARE(currentPage(window), 1);
    }

    // "Restore the default settings?" is open when the user plugs the mouse's cable in; the page
    // reads the mouse there, and the OK resets the mouse on its cable.
    void questionAnsweredOnTheCableResets()
    {
        HomeBench bench(MouseWithCableSet);
        QVERIFY(bench.ok());
        const FlashDataMap first = storeKeysAndMacros(QStringLiteral("R1"), FirstMouse, 10, 0, 5);
        QVERIFY(everySlotUsed(first));
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        QVERIFY(openDevice(window, QStringLiteral("R1")));
        Dialog *page = window.devicePage();
        const QString cable = QString::fromLatin1(LinkFixture::cablePath(FirstMouse));
        SimulationControl::clearLog();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // The pages refill themselves from the mouse on its cable, and again once it has reset:
        // each in the time the machine takes. A wait shortened with the other delays would give
        // up first on a busy machine and tell the mouse offline.
        UpDataParam::SetPagesWaitForTests(WaitLimit::ExpectedMs);
        bool plugged = false;
        // The user answers once the page shows the mouse read on its cable.
        ModalDriver question(
            [&](QWidget *modal) {
                if (!modal->inherits("ContainReset"))
                    return false;
                if (!plugged)
                    plugged = SimulationControl::plugCable(FirstMouse, true);
                return state().CurrentDeviceInfo.get().Path == cable &&
                       DeviceLink::RecordIsRead() && batteryText(page) == "80%" &&
                       !page->parameterDialog()->isVisible();
            },
            QStringLiteral("OK"));
        child<QToolButton>(page, "Reset")->click();
        QVERIFY2(question.fired(), qPrintable(question.failure()));
        QVERIFY2(!SimulationControl::calls(QStringLiteral("UsbServer_SetClearSetting")).isEmpty(),
                 "the OK did not reset the mouse");
        // The first model keeps slot 5 (its key-sequence default, which the mouse has restored).
        QTRY_VERIFY_EXPECTED(resetKeptOnly(mouseRecord(FirstMouse), 5));
        QVERIFY(followUpReadsHandled());
        QTRY_VERIFY_EXPECTED(!page->parameterDialog()->isVisible());
        COMPARE_RECORDS(state().CurrentFlashData.get(), mouseRecord(FirstMouse));
        QCOMPARE(state().CurrentDeviceInfo.get().Path, cable);
        QCOMPARE(offline.size(), 0);
        QCOMPARE(currentPage(window), 1);
    }
};

ZR35_TEST_MAIN(TestFactoryReset)
#include "tst_factoryreset.moc"
