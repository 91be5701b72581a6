#include "tests/shell/repairtest.h"

#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/repairrun.h"
#include "settings/updaterepair.h"
#include "settings/updaterun.h"
#include "settings/upgradetransfer.h"
#include "settings/upgradewatchdog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

using namespace Repair;

namespace {

constexpr auto &state = State;

// The receiver "R" (class 4) of the first model, one version older than the program's image, with
// its mouse "M", current, its cable not plugged in; and the receiver "R2" of the same class with
// its mouse "S" of the second model, likewise, not plugged in yet.
const QByteArray OlderReceiver = "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                 "ReceiverId=0x11, 0x22, 0x33\nVersion=0x0101\n"
                                 "[M]\nType=Mouse\nCid=12\nMid=10\nReceiver=R\nBattery=80\n"
                                 "Version=0x0105\nCableVID=0x3D7A\nCablePID=0x1201\n";
const QByteArray OtherReceiverUnplugged =
    "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
    "ReceiverId=0x44, 0x55, 0x66\nVersion=0x0101\nPlugged=false\n"
    "[S]\nType=Mouse\nCid=12\nMid=11\nReceiver=R2\nBattery=80\n"
    "Version=0x0105\nCableVID=0x3D7A\nCablePID=0x1201\n";
const QString FirstRecord = QStringLiteral("211,4,12,10");
const QString SecondRecord = QStringLiteral("211,4,12,11");

// The home page decides what a receiver's tile or Space leads to by the mouse's version the
// program keeps: that of both mice, current.
void keepMouseVersions()
{
    HomeBench::storeMouseVersion(QStringLiteral("v1.05"));
    RegistryValues::SetMouseVer(
        RegistryValues::MouseVerName(QStringLiteral("12"), QStringLiteral("11")),
        QStringLiteral("v1.05"));
}

int handedOver()
{
    return SimulationControl::calls(QStringLiteral("UsbUpgrade_Start")).size();
}

// Who writes a receiver's image: the device page's update, opened from the receiver's tile, or
// the repair the main window runs when Space is pressed on the home page over a receiver whose
// firmware differs from the program's image.
enum class Owner
{
    Update,
    Repair,
};

// The update from the device page of the home page's one tile, a receiver with its mouse on its
// cable, its dialog started: the dialog, or null when it did not open ready.
UpDateRepair *startUpdate(DialogMain &window)
{
    if (!waitForTiles(window.homePage(), 1))
        return nullptr;
    clickTile(window, 0);
    UpDateRepair *dialog = state().UpdateDialog;
    if (!QTest::qWaitFor(
            [dialog] { return dialog->isVisible() && message(dialog) == dialog->ReadyText; },
            WaitLimit::ExpectedMs))
        return nullptr;
    button(dialog, "NewHong_2")->click();
    return dialog;
}

// The device page's update writes a receiver through its mouse's cable; the main window's repair
// a receiver listed alone.
[[nodiscard]] bool plugForThe(Owner owner, const char *mouse)
{
    return SimulationControl::plugCable(QLatin1String(mouse), owner == Owner::Update);
}

} // namespace

Q_DECLARE_METATYPE(Owner)

// Firmware ends that come after the program gave up on their transfer, in the real main window.
class TestLateEnds : public RepairTest
{
    Q_OBJECT
private slots:
    // The library, too busy, holds back the end of the receiver "R" it wrote; the program gives
    // up on it. R is unplugged, so its end is no longer waited for, and the other receiver is
    // written, by either owner, and fails at 60 %. Then the library sends the ends. R's end
    // settles R's transfer only: nobody is told a success, the failure shown is the other
    // receiver's, and its record stays for the repair.
    void endOfATransferLeftBehind_data()
    {
        QTest::addColumn<Owner>("first");
        QTest::addColumn<Owner>("next");
        QTest::newRow("update, then update") << Owner::Update << Owner::Update;
        QTest::newRow("update, then repair") << Owner::Update << Owner::Repair;
        QTest::newRow("repair, then repair") << Owner::Repair << Owner::Repair;
        QTest::newRow("repair, then update") << Owner::Repair << Owner::Update;
    }
    void endOfATransferLeftBehind()
    {
        QFETCH(Owner, first);
        QFETCH(Owner, next);
        HomeBench bench(OlderReceiver + OtherReceiverUnplugged);
        QVERIFY(bench.ok());
        bench.useShippedFirmware();
        keepMouseVersions();
        SimulationControl::setUpgradeStepDelay(20);
        UpdateRun::SetSilenceLimitMsForTest(500);
        RepairRun::SetSilenceLimitMsForTest(500);
        const auto limitsAgain = qScopeGuard([] {
            UpdateRun::SetSilenceLimitMsForTest(int(UpgradeWatchdog::LimitMs));
            SimulationControl::holdUpgradeEnds(false);
            waitForUpgradeEnds();
        });
        SimulationControl::holdUpgradeEnds(true);
        QVERIFY(plugForThe(first, "M"));
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));

        if (first == Owner::Update) {
            UpDateRepair *dialog = startUpdate(window);
            QVERIFY2(dialog, "the update of R did not open ready to write");
            QTRY_COMPARE_EXPECTED(message(dialog), dialog->RepairFailText);
            button(dialog, "NewHong_2")->click();
            QVERIFY(waitForHome(window));
        } else {
            ModalDriver question(ModalDriver::named(QStringLiteral("ContainReset")),
                                 QStringLiteral("OK"));
            ModalDriver givenUp(
                [](QWidget *modal) {
                    auto *dialog = qobject_cast<UpDateRepair *>(modal);
                    return dialog && message(dialog) == dialog->RepairFailText;
                },
                QStringLiteral("CloseButton"));
            QTest::keyClick(&window, Qt::Key_Space);
            QVERIFY2(question.fired(), qPrintable(question.failure()));
            QVERIFY2(givenUp.fired(), qPrintable(givenUp.failure()));
        }
        QVERIFY2(SimulationControl::heldUpgradeEnds() == 1, "R's end is not held back");
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R")), 0x0102);
        QCOMPARE(RegistryValues::UpdateFailInfo(), FirstRecord);

        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R"), false));
        QVERIFY(SimulationControl::plugCable(QStringLiteral("M"), false));
        QVERIFY(SimulationControl::plugReceiver(QStringLiteral("R2"), true));
        QVERIFY(plugForThe(next, "S"));
        const auto r2Alone = [] {
            const QList<DeviceAllInfo> home = DeviceLists::instance()->HomeDeviceList.get();
            return home.size() == 1 && home.first().Mid == 11;
        };
        QTRY_VERIFY2_EXPECTED(r2Alone(), "the home page does not show R2 alone");
        SimulationControl::failNextUpgradeAt(60);
        // The record as each transfer closes, its end settled: R's end, whenever it comes, leaves
        // R2's record alone, as R2's transfer may still be writing.
        static QMutex seenLock;
        static QStringList seen;
        seen.clear();
        UpgradeTransfer::SetOnCloseForTests([](int) {
            QMutexLocker lock(&seenLock);
            seen << RegistryValues::UpdateFailInfo();
        });
        const auto unhook = qScopeGuard([] { UpgradeTransfer::SetOnCloseForTests(nullptr); });
        // Once R2's image is handed over, the library sends the ends it holds.
        QTimer letGo;
        connect(&letGo, &QTimer::timeout, &letGo, [&letGo] {
            if (handedOver() == 2) {
                SimulationControl::holdUpgradeEnds(false);
                letGo.stop();
            }
        });
        letGo.start(20);
        Ends ends;

        if (next == Owner::Update) {
            UpDateRepair *dialog = startUpdate(window);
            QVERIFY2(dialog, qPrintable(QStringLiteral("the update of R2 did not open ready to "
                                                       "write; %1 images handed over")
                                            .arg(handedOver())));
            QVERIFY2(
                QTest::qWaitFor([dialog] { return button(dialog, "CloseButton")->isEnabled(); },
                                WaitLimit::ExpectedMs),
                qPrintable(QStringLiteral("R2's update never ended; the dialog says \"%1\"")
                               .arg(message(dialog))));
            QVERIFY2(message(dialog) == dialog->RepairFailText,
                     qPrintable(QStringLiteral("the update of R2, failed at 60 %, ends with \"%1\"")
                                    .arg(message(dialog))));
            button(dialog, "NewHong_2")->click();
        } else {
            ModalDriver question(ModalDriver::named(QStringLiteral("ContainReset")),
                                 QStringLiteral("OK"));
            QString shown;
            ModalDriver ended(
                [&shown](QWidget *modal) {
                    auto *dialog = qobject_cast<UpDateRepair *>(modal);
                    if (!dialog || !button(dialog, "CloseButton")->isEnabled())
                        return false;
                    shown = message(dialog);
                    return true;
                },
                QStringLiteral("CloseButton"));
            QTest::keyClick(&window, Qt::Key_Space);
            QVERIFY2(question.fired(), qPrintable(question.failure()));
            QVERIFY2(ended.fired(), qPrintable(ended.failure()));
            QVERIFY2(shown == state().UpdateDialog->RepairFailText,
                     qPrintable(QStringLiteral("the repair of R2, failed at 60 %, ends with \"%1\"")
                                    .arg(shown)));
        }
        QVERIFY2(waitForUpgradeEnds(), "the library did not send every end");
        QVERIFY2(handedOver() == 2,
                 qPrintable(QStringLiteral("%1 images were handed over").arg(handedOver())));
        QVERIFY2(!ends.done(), "a success was told for R2, which waits in boot mode");
        QVERIFY2(!ends.repaired().contains(RepairRun::Repaired),
                 "a repair was told to have gone through");
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R2")), 1);
        QCOMPARE(SimulationControl::firmwareVersion(QStringLiteral("R2")), 0x0101);
        {
            QMutexLocker lock(&seenLock);
            QVERIFY2(seen == QStringList({SecondRecord, SecondRecord}),
                     qPrintable(QStringLiteral("as the two transfers closed the records were "
                                               "\"%1\": R's end took R2's record away")
                                    .arg(seen.join(QStringLiteral("\", \"")))));
        }
        QVERIFY2(RegistryValues::UpdateFailInfo() == SecondRecord,
                 qPrintable(QStringLiteral("the record is \"%1\" with R2 waiting in boot mode")
                                .arg(RegistryValues::UpdateFailInfo())));
        QVERIFY(waitForHome(window));
        QTRY_VERIFY2_EXPECTED(repairButton(window)->isVisible(),
                              "the home page offers no Repair for R2");
    }

    // The device page's update, its transfer held back by a busy library and given up on; the user
    // goes back to the home page with the failure's OK. Then the transfer goes on and fails: the
    // device waits in boot mode with its record, and the home page offers Repair, without any
    // device plugged or unplugged and before the library has reported the devices to it.
    void lateFailedEndOffersRepair()
    {
        HomeBench bench(OlderReceiver);
        QVERIFY(bench.ok());
        bench.useShippedFirmware();
        keepMouseVersions();
        QVERIFY(plugForThe(Owner::Update, "M"));
        SimulationControl::setUpgradeStepDelay(20);
        UpdateRun::SetSilenceLimitMsForTest(500);
        const auto limitAgain = qScopeGuard([] {
            UpdateRun::SetSilenceLimitMsForTest(int(UpgradeWatchdog::LimitMs));
            SimulationControl::holdUpgradeEnds(false);
            waitForUpgradeEnds();
        });
        SimulationControl::holdUpgradeEnds(true);
        SimulationControl::failNextUpgradeAt(60);
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        // The user answers the failure at once, before the update's next look has ended it, and
        // the library is slow to report the devices to the home page: the page is built while
        // the update still counts as under way, and no plug change follows.
        bool answered = false;
        const QObject answering;
        connect(
            hub(), &PostMsg::SigProgress, &answering,
            [&answered](int, int type) {
                if (type != 1 || answered)
                    return;
                answered = true;
                SimulationControl::holdRegistrationReports(true);
                button(state().UpdateDialog, "NewHong_2")->click();
            },
            Qt::QueuedConnection);
        const auto reportsAgain =
            qScopeGuard([] { SimulationControl::holdRegistrationReports(false); });
        UpDateRepair *dialog = startUpdate(window);
        QVERIFY2(dialog, "the update did not open ready to write");
        QVERIFY(waitForHome(window));
        QVERIFY2(answered, "the failure was answered without the update's failure shown");
        QCOMPARE(RegistryValues::UpdateFailInfo(), FirstRecord);

        SimulationControl::holdUpgradeEnds(false);
        QVERIFY2(waitForUpgradeEnds(), "the held end never came");
        QCOMPARE(SimulationControl::bootMode(QStringLiteral("R")), 1);
        QCOMPARE(RegistryValues::UpdateFailInfo(), FirstRecord);
        QVERIFY2(QTest::qWaitFor([&window] { return repairButton(window)->isVisible(); },
                                 WaitLimit::ExpectedMs),
                 "the home page offers no Repair for the receiver in boot mode");
    }
};

ZR35_TEST_MAIN(TestLateEnds)
#include "tst_lateends.moc"
