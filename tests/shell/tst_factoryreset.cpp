#include "core/devicediscovery.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/worker.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

constexpr auto &state = State;

// Two receivers, each with its mouse awake: "M1" of the first model (whose sixth button keeps its
// key record and macro through a factory reset) and "M2" of the third model (whose buttons keep
// nothing).
const QByteArray TwoReceiversSet =
    "[R1]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x11, 0x22, 0x33\n"
    "Version=0x0203\nLedMode=1\nLongRange=0\n"
    "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x44, 0x55, 0x66\n"
    "Version=0x0203\nLedMode=3\nLongRange=1\n"
    "[M1]\nType=Mouse\nCid=12\nMid=10\nReceiver=R1\nBattery=80\nVersion=0x0105\n"
    "[M2]\nType=Mouse\nCid=12\nMid=12\nReceiver=R2\nBattery=80\nVersion=0x0105\n";

const QString FirstMouse = QStringLiteral("M1");
const QString SecondMouse = QStringLiteral("M2");

// How the reset goes wrong.
const QString Asleep = QStringLiteral("asleep");
const QString ReplyLost = QStringLiteral("reply lost");
const QString ClearedRecordRefused = QStringLiteral("cleared record refused");

bool everySlotUsed(const FlashDataMap &record)
{
    for (int slot = 0; slot < int(FlashDataMap::ButtonSlots); ++slot) {
        if (slotIsEmpty(record, slot))
            return false;
    }
    return true;
}

// What a user's earlier sessions left on the mouse behind `receiver`: a key record and a macro
// in every slot. Written through the device link before the window exists; returns what the
// mouse holds.
FlashDataMap storeKeysAndMacros(const QString &receiver, const QString &mouse, int mid,
                                int driveIndex, std::uint8_t seed)
{
    const DeviceAllInfo device =
        LinkFixture::deviceInfo(LinkFixture::receiverPath(receiver), 1, mid, driveIndex);
    if (LinkFixture::selectDevice(device)) {
        DeviceLink::WriteRecord(
            [seed](FlashDataMap &record) { record = plausibleRecord(seed, 4); });
    }
    DeviceLink::StopServer();
    resetDeviceSide();
    return mouseRecord(mouse);
}

// Clicks the tile of the device behind `receiver` and waits until its record has been read and
// the parameter update of the page is over. `whileOpening`, when given, runs once the service
// pass that opens the device has ended, while the page still takes the device in.
bool openDevice(DialogMain &window, const QString &receiver,
                const std::function<void()> &whileOpening = nullptr)
{
    const QString path = QString::fromLatin1(LinkFixture::receiverPath(receiver));
    const QList<DeviceAllInfo> listed = DeviceLists::instance()->HomeDeviceList.get();
    int tile = -1;
    for (int i = 0; i < listed.size(); ++i) {
        if (listed.at(i).Path == path)
            tile = i;
    }
    if (tile < 0)
        return false;
    clickTile(window, tile);
    const auto noPassAsked = [] { return !state().ReadAllPending.pending(); };
    if (whileOpening) {
        if (!QTest::qWaitFor(noPassAsked, 5000))
            return false;
        whileOpening();
    }
    Dialog *page = window.devicePage();
    // A pass asked for meanwhile has made its read before the fence of the follow-up reads.
    return currentPage(window) == 1 &&
           QTest::qWaitFor([] { return DeviceLink::RecordIsRead(); }, 5000) &&
           QTest::qWaitFor(noPassAsked, 5000) && followUpReadsHandled() &&
           QTest::qWaitFor([page] { return !page->parameterDialog()->isVisible(); }, 10000);
}

// The paths the receiver settings were read from since the log was last cleared.
QStringList receiverReadPaths()
{
    QStringList paths;
    for (const QString &operation : {QStringLiteral("UsbFinderC_Get4KDongleRGBValue"),
                                     QStringLiteral("UsbFinderC_GetLongRangeMode")}) {
        for (const CallLog::Call &call : SimulationControl::calls(operation))
            paths << operation + QLatin1Char(' ') + call.arguments;
    }
    return paths;
}

} // namespace

// The factory reset of the button page when the mouse's record that should finish it never
// comes (the mouse falls asleep just before it, or the reply is lost) or the mouse does not take
// that record back with its keys and macros cleared. The real main window and pages, the simulated
// library at zero latency.
class TestFactoryReset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Made on the GUI thread, as at the program's start: the mice are written to before the
        // window exists, and their events would otherwise make it on a library thread.
        PostMsg::GetInstance();
    }
    void init()
    {
        DialogMain::TrayAvailable = [] { return false; };
        UpDataParam::SetDelayScaleForTests(0.1);
    }
    void cleanup() { UpDataParam::SetDelayScaleForTests(1.0); }

    void unfinishedResetLeavesTheNextDeviceAlone_data() { faults(); }
    void unfinishedResetLeavesTheNextDeviceAlone()
    {
        QFETCH(QString, fault);
        HomeBench bench(TwoReceiversSet);
        QVERIFY(bench.ok());
        const FlashDataMap second = storeKeysAndMacros(QStringLiteral("R2"), SecondMouse, 12, 2, 9);
        QVERIFY(everySlotUsed(second));
        DialogMain window;
        QVERIFY(resetFirstMouseWithoutItsRecord(window, fault));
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
    }

    void unfinishedResetFinishesWhenTheMouseAnswers_data() { faults(); }
    void unfinishedResetFinishesWhenTheMouseAnswers()
    {
        QFETCH(QString, fault);
        HomeBench bench(TwoReceiversSet);
        QVERIFY(bench.ok());
        const FlashDataMap first = storeKeysAndMacros(QStringLiteral("R1"), FirstMouse, 10, 0, 5);
        QVERIFY(everySlotUsed(first));
        DialogMain window;
        QVERIFY(resetFirstMouseWithoutItsRecord(window, fault));

        // The user stays on the page. Once the mouse answers (woken, or still awake) the online
        // check reads it again, and that record finishes the reset.
        SimulationControl::clearLog();
        if (fault == Asleep)
            QVERIFY(SimulationControl::setOnline(FirstMouse, true));
        // The first model keeps slot 5 (its key-sequence default, which the mouse has restored).
        QTRY_VERIFY_WITH_TIMEOUT(resetKeptOnly(mouseRecord(FirstMouse), 5), 15000);
        QVERIFY(followUpReadsHandled());
        Dialog *page = window.devicePage();
        QTRY_VERIFY_WITH_TIMEOUT(!page->parameterDialog()->isVisible(), 10000);
        COMPARE_RECORDS(state().CurrentFlashData.get(), mouseRecord(FirstMouse));
        // The receiver settings the reset has just set are not read back.
        QVERIFY(receiverReadPaths().isEmpty());
        QCOMPARE(state().ResetClearPending.load(), quint64(0));
        QCOMPARE(state().ResetSkipReceiverRead.load(), quint64(0));
        QCOMPARE(currentPage(window), 1);
        ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_reset_finished_") +
                                      QString::fromLatin1(QTest::currentDataTag())
                                          .replace(QLatin1Char(' '), QLatin1Char('_')));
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
            QStringLiteral("OK"), 15000);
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

private:
    static void faults()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("mouse falls asleep") << Asleep;
        QTest::newRow("reply lost") << ReplyLost;
        QTest::newRow("cleared record refused") << ClearedRecordRefused;
    }

    // The user opens the first mouse from the home page and resets it from the button page; the
    // mouse resets and reports it, but the whole record that should follow never comes, or the
    // mouse does not take the record with its keys and macros cleared. The reset's wait gives up
    // and says that the mouse is offline; the user closes that notice. False when it does not go
    // so.
    bool resetFirstMouseWithoutItsRecord(DialogMain &window, const QString &fault)
    {
        window.show();
        if (!waitForTiles(window.homePage(), 2) || !openDevice(window, QStringLiteral("R1")))
            return false;
        QMetaObject::Connection sleeps;
        if (fault == ReplyLost) {
            SimulationControl::setNoAnswer(QStringLiteral("UsbServer_ReadAllFlashData"), 1);
        } else {
            // The model's long-range default is set last before the read: the mouse falls asleep
            // there, or its next write (the cleared record) gets lost.
            const bool asleep = fault == Asleep;
            sleeps = connect(
                PostMsg::GetInstance(), &PostMsg::SigLongRangeMode, this,
                [asleep] {
                    if (asleep)
                        SimulationControl::setOnline(FirstMouse, false);
                    else
                        SimulationControl::setNoAnswer(QStringLiteral("ProtocolDataUpdate"), 1);
                },
                Qt::DirectConnection);
        }
        ModalDriver question(ModalDriver::named(QStringLiteral("ContainReset")),
                             QStringLiteral("OK"));
        ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                           QStringLiteral("CloseButton"), 10000);
        child<QToolButton>(window.devicePage(), "Reset")->click();
        disconnect(sleeps);
        if (!question.fired() || !notice.fired()) {
            qWarning("the reset went otherwise: %s%s", qPrintable(question.failure()),
                     qPrintable(notice.failure()));
            return false;
        }
        return !SimulationControl::calls(QStringLiteral("UsbServer_SetClearSetting")).isEmpty();
    }
};

ZR35_TEST_MAIN(TestFactoryReset)
#include "tst_factoryreset.moc"
