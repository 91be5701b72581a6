/*
 * Helpers for the factory-reset tests, run against the simulated device library. They seed mice
 * with records through the device link, open a device page from its home tile and watch for the
 * offline notice. They also read the simulation's call log and the page's rows.
 * resetFirstMouseWithoutItsRecord ties them together: it shows the window, opens R1's page, arms
 * one fault in the simulation, clicks Reset and answers its question. It then handles the offline
 * notice as the caller chooses and returns an empty string on success or a text naming the first
 * step that failed.
 */
#include "tests/shell/factoryreset.h"

#include "core/devicediscovery.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/pagepause.h"
#include "core/postmsg.h"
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
#include "tests/support/records.h"
#include "tests/support/waitlimit.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <memory>

namespace FactoryReset {

namespace {

// Short name for the State accessor used throughout the helpers below.
constexpr auto &state = State;

// The button page's text that starts the label of a row bound to a macro.
constexpr int MacroPrefixText = 48;

// Holds the thread that shows the first of the receiver's defaults, once that default has shown,
// until the device link has let the server that runs now go: the clear-done event of that server
// goes on only after the page has started another one to read the mouse again. While `context`
// lives.
void holdFirstDefaultWhileThisServerRuns(QObject *context)
{
    // The generation read here identifies the server running when the hold is set up; the hold
    // waits until the link reports a different one.
    const quint64 server = state().Link.get().ServerGeneration;
    auto done = std::make_shared<std::atomic<bool>>(false);
    const auto hold = [done, server] {
        // Only the first of the two receiver-default signals holds, whichever comes first; any
        // later one returns at once.
        if (done->exchange(true))
            return;
        // The deadline bounds the hold to ExpectedMs, so a server that is never let go delays the
        // thread by that long and no more.
        QDeadlineTimer deadline(WaitLimit::ExpectedMs);
        while (state().Link.get().ServerGeneration == server && !deadline.hasExpired())
            QThread::msleep(5);
    };
    // A direct connection runs the hold on the thread that emits the signal, so that thread is the
    // one held, not the GUI thread.
    QObject::connect(PostMsg::GetInstance(), &PostMsg::SigRGBValue, context, hold,
                     Qt::DirectConnection);
    QObject::connect(PostMsg::GetInstance(), &PostMsg::SigLongRangeMode, context, hold,
                     Qt::DirectConnection);
}

} // namespace

const QByteArray TwoReceiversSet =
    "[R1]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x11, 0x22, 0x33\n"
    "Version=0x0203\nLedMode=1\nLongRange=0\n"
    "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x44, 0x55, 0x66\n"
    "Version=0x0203\nLedMode=3\nLongRange=1\n"
    "[M1]\nType=Mouse\nCid=12\nMid=10\nReceiver=R1\nBattery=80\nVersion=0x0105\n"
    "[M2]\nType=Mouse\nCid=12\nMid=12\nReceiver=R2\nBattery=80\nVersion=0x0105\n";

const QByteArray MouseWithCableSet =
    "[R1]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x11, 0x22, 0x33\n"
    "Version=0x0203\nLedMode=1\nLongRange=0\n"
    "[M1]\nType=Mouse\nCid=12\nMid=10\nReceiver=R1\nBattery=80\nVersion=0x0105\n"
    "CableVID=0x3D7A\nCablePID=0x1201\n";

const QString FirstMouse = QStringLiteral("M1");
const QString SecondMouse = QStringLiteral("M2");

const QString Asleep = QStringLiteral("asleep");
const QString ReplyLost = QStringLiteral("reply lost");
const QString ClearedRecordRefused = QStringLiteral("cleared record refused");
const QString AsleepAfterTheClear = QStringLiteral("asleep after the clear");
const QString AsleepBeforeTheWriteBack = QStringLiteral("asleep before the write-back");
const QString ReadAgainAsTheDefaultsShow = QStringLiteral("read again as the defaults show");

// False at the first empty button slot; true only when no slot of the record is empty.
bool everySlotUsed(const FlashDataMap &record)
{
    for (int slot = 0; slot < int(FlashDataMap::ButtonSlots); ++slot) {
        if (slotIsEmpty(record, slot))
            return false;
    }
    return true;
}

// Writes a plausible record built from the seed, with four stages, and returns what the simulated
// mouse then stores. If the device cannot be selected, nothing is written, but the server is still
// stopped and the device side reset, so the caller compares against whatever the mouse holds.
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

bool openDevice(DialogMain &window, const QString &receiver,
                const std::function<void()> &whileOpening)
{
    const QString path = QString::fromLatin1(LinkFixture::receiverPath(receiver));
    // The tile's index is the receiver's position in the home list. With several matches the last
    // one wins. An unlisted receiver returns false without any click.
    const QList<DeviceAllInfo> listed = DeviceLists::instance()->HomeDeviceList.get();
    int tile = -1;
    for (int i = 0; i < listed.size(); ++i) {
        if (listed.at(i).Path == path)
            tile = i;
    }
    if (tile < 0)
        return false;
    clickTile(window, tile);
    // The whileOpening step runs only once no read-all pass is pending, and before the page's
    // record read is awaited.
    const auto noPassAsked = [] { return !state().ReadAllPending.pending(); };
    if (whileOpening) {
        if (!QTest::qWaitFor(noPassAsked, WaitLimit::ExpectedMs))
            return false;
        whileOpening();
    }
    // The conditions are checked in order and stop at the first failure. The window must be on
    // page 1, the record read, no pass pending, the follow-up reads handled and the parameter
    // dialog hidden again.
    Dialog *page = window.devicePage();
    // A pass asked for meanwhile has made its read before the fence of the follow-up reads.
    return currentPage(window) == 1 &&
           QTest::qWaitFor([] { return DeviceLink::RecordIsRead(); }, WaitLimit::ExpectedMs) &&
           QTest::qWaitFor(noPassAsked, WaitLimit::ExpectedMs) && followUpReadsHandled() &&
           QTest::qWaitFor([page] { return !page->parameterDialog()->isVisible(); },
                           WaitLimit::ExpectedMs);
}

// The predicate ignores every modal but MouseOffLine. On first sight of the notice it starts a
// timer and runs whenShown once, storing its result in acted. It then reports the notice as one to
// close only after it has stayed longer than ExpectedMs; the driver's own limit is twice that. The
// timer is shared so each copy of the lambda sees the same start, and acted must outlive the
// driver.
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
            return shownFor->elapsed() > WaitLimit::ExpectedMs;
        },
        QStringLiteral("CloseButton"), 2 * WaitLimit::ExpectedMs);
}

// Receiver reads logged before the first ProtocolDataUpdate call, in log order, each as its
// operation and arguments. With no such call, the whole log is searched.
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

// Rows whose label starts with the language-0 macro prefix. An empty prefix lists no row.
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

QString batteryText(const Dialog *page)
{
    return child<QLabel>(page, "label_2")->text();
}

// The receiver's long-range mode as the library reads it, or -1 when the read fails.
int receiverLongRange(const QString &receiver)
{
    unsigned char mode = 0;
    if (!UsbFinderC_GetLongRangeMode(LinkFixture::receiverPath(receiver).constData(), &mode))
        return -1;
    return mode;
}

// Grouped by operation: all RGB reads come first, then all long-range reads. Unlike
// receiverReadsBeforeTheWriteBack, this does not keep log order across the two.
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

void ResetTest::initTestCase()
{
    // Made on the GUI thread, as at the program's start: the mice are written to before the
    // window exists, and their events would otherwise make it on a library thread.
    PostMsg::GetInstance();
}

void ResetTest::init()
{
    // Every reset test runs with no notification area.
    DialogMain::TrayAvailable = [] { return false; };
    shortenFixedDelays();
}

void ResetTest::cleanup()
{
    // Undoes any delay scale or pages wait a test function has set, so the next function starts
    // with the program's own timing.
    UpDataParam::SetDelayScaleForTests(1.0);
    UpDataParam::SetPagesWaitForTests(0);
    PagePause::SetDelayScaleForTests(1.0);
}

// Three faults are always listed. The four rows where the mouse wakes under the offline notice are
// added only when asked for.
void ResetTest::faults(bool wakingUnderTheNotice)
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
    QTest::newRow("asleep after the clear, wakes under the notice") << AsleepAfterTheClear << true;
    QTest::newRow("asleep before the write-back, wakes under the notice")
        << AsleepBeforeTheWriteBack << true;
    QTest::newRow("asleep after the clear, read again as the receiver defaults show")
        << ReadAgainAsTheDefaultsShow << true;
}

// Returns an empty string when every step held, or a text naming the first that did not.
QString ResetTest::resetFirstMouseWithoutItsRecord(DialogMain &window, const QString &fault,
                                                   AtTheNotice atTheNotice)
{
    window.show();
    if (!waitForTiles(window.homePage(), 2))
        return QStringLiteral("the home page did not show the two receivers");
    if (!openDevice(window, QStringLiteral("R1")))
        return QStringLiteral("the first mouse's page did not open with its record read");
    // The held object scopes the first-default hold to this call. The sleeps connection is made
    // only for the asleep and refused-record faults, and is dropped right after the click so the
    // fault acts only during the reset.
    QMetaObject::Connection sleeps;
    QObject held;
    if (fault == ReplyLost) {
        // The next whole-record read gets no answer.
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
    // The drivers are set up before the click, since handling the click opens the question and the
    // notice.
    ModalDriver question(ModalDriver::named(QStringLiteral("ContainReset")), QStringLiteral("OK"));
    bool woken = false;
    bool askedToReset = false;
    // The reset was asked when the clear-setting call is in the log.
    const auto resetAsked = [] {
        return !SimulationControl::calls(QStringLiteral("UsbServer_SetClearSetting")).isEmpty();
    };
    const std::unique_ptr<ModalDriver> notice =
        atTheNotice == AtTheNotice::UserClosesIt
            ? std::make_unique<ModalDriver>(ModalDriver::named(QStringLiteral("MouseOffLine")),
                                            QStringLiteral("CloseButton"), WaitLimit::ExpectedMs)
            : waitForTheNoticeToGo(
                  [&] {
                      // Checked here, before the log is cleared below; in the user-closes mode it
                      // is checked after the click instead.
                      askedToReset = resetAsked();
                      // What the mouse is asked from its waking on: the reset may finish
                      // before the notice's caller returns.
                      SimulationControl::clearLog();
                      // Whether the mouse came back online becomes the value stored in woken.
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
    // In the waking mode, success needs the notice to have shown and the mouse to have woken under
    // it.
    if (atTheNotice == AtTheNotice::MouseWakes && !woken)
        return QStringLiteral("no offline notice showed, or the mouse did not wake under it");
    // The notice must then close by itself before the driver's time limit; a fired driver means it
    // stayed.
    if (atTheNotice == AtTheNotice::MouseWakes && notice->fired())
        return QStringLiteral("the offline notice stayed with the mouse awake");
    return QString();
}

} // namespace FactoryReset
