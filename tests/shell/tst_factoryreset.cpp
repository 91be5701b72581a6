#include "core/devicediscovery.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/pagepause.h"
#include "core/postmsg.h"
#include "core/worker.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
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

// The first receiver and its mouse, which can also be plugged in by cable.
const QByteArray MouseWithCableSet =
    "[R1]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x11, 0x22, 0x33\n"
    "Version=0x0203\nLedMode=1\nLongRange=0\n"
    "[M1]\nType=Mouse\nCid=12\nMid=10\nReceiver=R1\nBattery=80\nVersion=0x0105\n"
    "CableVID=0x3D7A\nCablePID=0x1201\n";

const QString FirstMouse = QStringLiteral("M1");
const QString SecondMouse = QStringLiteral("M2");

// How the reset goes wrong.
const QString Asleep = QStringLiteral("asleep");
const QString ReplyLost = QStringLiteral("reply lost");
const QString ClearedRecordRefused = QStringLiteral("cleared record refused");
// The mouse falls asleep once it has reset itself and reported it; or once it has sent the record
// whose keys and macros the program clears, before it gets that record back.
const QString AsleepAfterTheClear = QStringLiteral("asleep after the clear");
const QString AsleepBeforeTheWriteBack = QStringLiteral("asleep before the write-back");
// Asleep after the clear as above, the mouse is woken by the user under the offline notice that the
// receiver's first default raises as it shows, and the page has read it again, with a server of
// its own, before the reset's event goes on past that default.
const QString ReadAgainAsTheDefaultsShow = QStringLiteral("read again as the defaults show");

// The button page's text that starts the label of a row bound to a macro.
constexpr int MacroPrefixText = 48;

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

// How long a user waits for an offline notice to go by itself once the mouse is back: the online
// check looks every 1.3 s.
constexpr int NoticeGoesWithinMs = 10000;

// Drives the offline notice as a user who waits for it to go: `whenShown` runs once, as it shows
// (*acted: whether it did what it should); should the notice still be open NoticeGoesWithinMs
// later, the user closes it, and the driver has fired.
std::unique_ptr<ModalDriver> waitForTheNoticeToGo(const std::function<bool()> &whenShown,
                                                  bool *acted)
{
    auto shownFor = std::make_shared<QElapsedTimer>();
    return std::make_unique<ModalDriver>(
        [=](QWidget *modal) {
            if (!modal->inherits("MouseOffLine"))
                return false;
            if (!shownFor->isValid()) {
                shownFor->start();
                *acted = whenShown();
            }
            return shownFor->elapsed() > NoticeGoesWithinMs;
        },
        QStringLiteral("CloseButton"), 2 * NoticeGoesWithinMs);
}

// The receiver reads since the log was last cleared that came before the first record sent to the
// mouse: those of the whole record a reset's write-back answers.
QStringList receiverReadsBeforeTheWriteBack()
{
    QStringList paths;
    for (const CallLog::Call &call : SimulationControl::calls()) {
        if (call.operation == QLatin1String("ProtocolDataUpdate"))
            break;
        if (call.operation == QLatin1String("UsbFinderC_Get4KDongleRGBValue") ||
            call.operation == QLatin1String("UsbFinderC_GetLongRangeMode"))
            paths << call.operation + QLatin1Char(' ') + call.arguments;
    }
    return paths;
}

// The long-range mode the receiver holds; -1 when it does not answer.
int receiverLongRange(const QString &receiver)
{
    unsigned char mode = 0;
    if (!UsbFinderC_GetLongRangeMode(LinkFixture::receiverPath(receiver).constData(), &mode))
        return -1;
    return mode;
}

// Holds the thread that shows the first of the receiver's defaults, once that default has shown,
// until the device link has let the server that runs now go: the clear-done event of that server
// goes on only after the page has started another one to read the mouse again. While `context`
// lives.
void holdFirstDefaultWhileThisServerRuns(QObject *context)
{
    const quint64 server = state().Link.get().ServerGeneration;
    auto done = std::make_shared<std::atomic<bool>>(false);
    const auto hold = [done, server] {
        if (done->exchange(true))
            return;
        QDeadlineTimer deadline(NoticeGoesWithinMs);
        while (state().Link.get().ServerGeneration == server && !deadline.hasExpired())
            QThread::msleep(5);
    };
    QObject::connect(PostMsg::GetInstance(), &PostMsg::SigRGBValue, context, hold,
                     Qt::DirectConnection);
    QObject::connect(PostMsg::GetInstance(), &PostMsg::SigLongRangeMode, context, hold,
                     Qt::DirectConnection);
}

// The button page's rows that read a macro binding, with their labels.
QStringList rowsReadingAMacro(const Dialog *page)
{
    const QString prefix = ButtoninterfaceTexts.text(0, MacroPrefixText, QString());
    QStringList rows;
    for (const char *row : {"FireKey", "RightKey", "BackKey", "StartPause", "TopMusic"}) {
        const QString label = child<QToolButton>(page, row)->text();
        if (!prefix.isEmpty() && label.startsWith(prefix))
            rows << QString::fromLatin1(row) + QStringLiteral(": ") + label;
    }
    return rows;
}

// What the battery indicator of the device page says.
QString batteryText(const Dialog *page)
{
    return child<QLabel>(page, "label_2")->text();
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
        shortenFixedDelays();
    }
    void cleanup()
    {
        UpDataParam::SetDelayScaleForTests(1.0);
        PagePause::SetDelayScaleForTests(1.0);
    }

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

    // The user closes the offline notice and stays on the page; or, the mouse asleep, it wakes
    // while the notice shows, which then goes by itself.
    void unfinishedResetFinishesWhenTheMouseAnswers_data() { faults(WakingUnderTheNotice); }
    void unfinishedResetFinishesWhenTheMouseAnswers()
    {
        QFETCH(QString, fault);
        QFETCH(bool, wakesUnderTheNotice);
        HomeBench bench(TwoReceiversSet);
        QVERIFY(bench.ok());
        const FlashDataMap first = storeKeysAndMacros(QStringLiteral("R1"), FirstMouse, 10, 0, 5);
        QVERIFY(everySlotUsed(first));
        DialogMain window;
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // A notice past the reset's one is closed, so that the row fails on it instead of
        // waiting in it.
        const ModalSweeper again(ModalDriver::named(QStringLiteral("MouseOffLine")), 1);
        const QString wentOtherwise = resetFirstMouseWithoutItsRecord(
            window, fault,
            wakesUnderTheNotice ? AtTheNotice::MouseWakes : AtTheNotice::UserClosesIt);
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
        QVERIFY2(wentOtherwise.isEmpty(), qPrintable(wentOtherwise));

        // The user stays on the page. Once the mouse answers (woken, or still awake) the online
        // check reads it again, and that record finishes the reset.
        if (!wakesUnderTheNotice)
            SimulationControl::clearLog();
        if (fault == Asleep && !wakesUnderTheNotice)
            QVERIFY(SimulationControl::setOnline(FirstMouse, true));
        // The first model keeps slot 5 (its key-sequence default, which the mouse has restored).
        QTRY_VERIFY_WITH_TIMEOUT(resetKeptOnly(mouseRecord(FirstMouse), 5), 15000);
        QVERIFY(followUpReadsHandled());
        Dialog *page = window.devicePage();
        QTRY_VERIFY_WITH_TIMEOUT(!page->parameterDialog()->isVisible(), 10000);
        COMPARE_RECORDS(state().CurrentFlashData.get(), mouseRecord(FirstMouse));
        // The receiver settings the reset has just set are not read back. Asleep just after the
        // clear, the mouse has a notice over the reset's wait, which asks for a read of its own
        // once the mouse answers: coming second, that one reads the receiver as any read does.
        if (fault == AsleepAfterTheClear || fault == ReadAgainAsTheDefaultsShow)
            QCOMPARE(receiverReadsBeforeTheWriteBack(), QStringList());
        else
            QCOMPARE(receiverReadPaths(), QStringList());
        QCOMPARE(state().ResetClearPending.load(), quint64(0));
        QCOMPARE(state().ResetSkipReceiverRead.load(), quint64(0));
        QCOMPARE(currentPage(window), 1);
        QTRY_COMPARE_WITH_TIMEOUT(batteryText(page), QStringLiteral("80%"), 5000);
        // The rows show the factory functions the mouse holds now, none of its macros.
        QCOMPARE(rowsReadingAMacro(page), QStringList());
        // One notice in all: the refill that finishes the reset has nothing to tell.
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
        QCOMPARE(offline.size(), 1);
        ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_reset_finished_") +
                                      QString::fromLatin1(QTest::currentDataTag())
                                          .replace(QLatin1Char(' '), QLatin1Char('_')));
        // The receiver keeps the model's long-range default that the reset gave it.
        QCOMPARE(receiverLongRange(QStringLiteral("R1")), 1);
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
        QTRY_COMPARE_WITH_TIMEOUT(batteryText(page), QString(), 5000);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        bool plugged = false;
        const std::unique_ptr<ModalDriver> notice = waitForTheNoticeToGo(
            [] { return SimulationControl::plugCable(FirstMouse, true); }, &plugged);
        child<QToolButton>(page, "Reset")->click();
        QVERIFY(plugged);
        QVERIFY2(!notice->fired(), "the offline notice stayed with the mouse read on its cable");
        QCOMPARE(state().CurrentDeviceInfo.get().Path,
                 QString::fromLatin1(LinkFixture::cablePath(FirstMouse)));
        QTRY_COMPARE_WITH_TIMEOUT(batteryText(page), QStringLiteral("80%"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->parameterDialog()->isVisible(), 10000);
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
            QStringLiteral("OK"), 15000);
        child<QToolButton>(page, "Reset")->click();
        QVERIFY2(question.fired(), qPrintable(question.failure()));
        QVERIFY2(!SimulationControl::calls(QStringLiteral("UsbServer_SetClearSetting")).isEmpty(),
                 "the OK did not reset the mouse");
        // The first model keeps slot 5 (its key-sequence default, which the mouse has restored).
        QTRY_VERIFY_WITH_TIMEOUT(resetKeptOnly(mouseRecord(FirstMouse), 5), 15000);
        QVERIFY(followUpReadsHandled());
        QTRY_VERIFY_WITH_TIMEOUT(!page->parameterDialog()->isVisible(), 10000);
        COMPARE_RECORDS(state().CurrentFlashData.get(), mouseRecord(FirstMouse));
        QCOMPARE(state().CurrentDeviceInfo.get().Path, cable);
        QCOMPARE(offline.size(), 0);
        QCOMPARE(currentPage(window), 1);
    }

private:
    static constexpr bool WakingUnderTheNotice = true;

    static void faults(bool wakingUnderTheNotice = false)
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("wakesUnderTheNotice");
        QTest::newRow("mouse falls asleep") << Asleep << false;
        QTest::newRow("reply lost") << ReplyLost << false;
        QTest::newRow("cleared record refused") << ClearedRecordRefused << false;
        if (!wakingUnderTheNotice)
            return;
        QTest::newRow("mouse wakes under the notice") << Asleep << true;
        // The notice may come while the reset still waits, over its please-wait.
        QTest::newRow("asleep after the clear, wakes under the notice")
            << AsleepAfterTheClear << true;
        QTest::newRow("asleep before the write-back, wakes under the notice")
            << AsleepBeforeTheWriteBack << true;
        QTest::newRow("asleep after the clear, read again as the receiver defaults show")
            << ReadAgainAsTheDefaultsShow << true;
    }

    // What happens at the offline notice that ends a reset cut short.
    enum class AtTheNotice
    {
        UserClosesIt,
        // The mouse wakes as it shows; the user waits for it to go.
        MouseWakes,
    };

    // The user opens the first mouse from the home page and resets it from the button page; the
    // mouse resets and reports it, but the whole record that should follow never comes, or the
    // mouse does not take the record with its keys and macros cleared. The offline notice says
    // so, once the reset's wait gives up or, when the pages find the mouse asleep, over the
    // wait; the user closes that notice, or it goes by itself once the mouse has woken. Empty
    // when it goes so; otherwise what went otherwise.
    QString resetFirstMouseWithoutItsRecord(DialogMain &window, const QString &fault,
                                            AtTheNotice atTheNotice = AtTheNotice::UserClosesIt)
    {
        window.show();
        if (!waitForTiles(window.homePage(), 2))
            return QStringLiteral("the home page did not show the two receivers");
        if (!openDevice(window, QStringLiteral("R1")))
            return QStringLiteral("the first mouse's page did not open with its record read");
        QMetaObject::Connection sleeps;
        QObject held;
        if (fault == ReplyLost) {
            SimulationControl::setNoAnswer(QStringLiteral("UsbServer_ReadAllFlashData"), 1);
        } else if (fault == AsleepAfterTheClear || fault == ReadAgainAsTheDefaultsShow) {
            SimulationControl::sleepAfter(QStringLiteral("UsbServer_SetClearSetting"));
            if (fault == ReadAgainAsTheDefaultsShow)
                holdFirstDefaultWhileThisServerRuns(&held);
        } else if (fault == AsleepBeforeTheWriteBack) {
            // The page's record has been read: the next whole record is the reset's.
            SimulationControl::sleepAfter(QStringLiteral("UsbServer_ReadAllFlashData"));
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
        bool woken = false;
        bool askedToReset = false;
        const auto resetAsked = [] {
            return !SimulationControl::calls(QStringLiteral("UsbServer_SetClearSetting")).isEmpty();
        };
        const std::unique_ptr<ModalDriver> notice =
            atTheNotice == AtTheNotice::UserClosesIt
                ? std::make_unique<ModalDriver>(ModalDriver::named(QStringLiteral("MouseOffLine")),
                                                QStringLiteral("CloseButton"), 10000)
                : waitForTheNoticeToGo(
                      [&] {
                          askedToReset = resetAsked();
                          // What the mouse is asked from its waking on: the reset may finish
                          // before the notice's caller returns.
                          SimulationControl::clearLog();
                          return SimulationControl::setOnline(FirstMouse, true);
                      },
                      &woken);
        child<QToolButton>(window.devicePage(), "Reset")->click();
        disconnect(sleeps);
        if (!question.fired())
            return QStringLiteral("the reset's question: ") + question.failure();
        if (atTheNotice == AtTheNotice::UserClosesIt)
            askedToReset = resetAsked();
        if (!askedToReset)
            return QStringLiteral("the mouse was not asked to reset");
        if (atTheNotice == AtTheNotice::UserClosesIt && !notice->fired())
            return QStringLiteral("the offline notice: ") + notice->failure();
        if (atTheNotice == AtTheNotice::MouseWakes && !woken)
            return QStringLiteral("no offline notice showed, or the mouse did not wake under it");
        if (atTheNotice == AtTheNotice::MouseWakes && notice->fired())
            return QStringLiteral("the offline notice stayed with the mouse awake");
        return QString();
    }
};

ZR35_TEST_MAIN(TestFactoryReset)
#include "tst_factoryreset.moc"
