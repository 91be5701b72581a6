#include "tests/shell/pairingleavesthepage.h"

#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/startup.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/match.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace PairingLeavesThePage {

const QString Receiver = QStringLiteral("R");
const QString Mouse = QStringLiteral("M");
const QString IdenticalReceiver = QStringLiteral("R2");
const QByteArray DeviceSet = OneReceiverSet +
                             "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                             "ReceiverId=0x44, 0x55, 0x66\nPlugged=false\n"
                             "[M2]\nType=Mouse\nCid=12\nMid=10\nReceiver=R2\n";

namespace {

QString name(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
           widget->objectName();
}

void clickStart(Match *dialog)
{
    child<QPushButton>(dialog, QStringLiteral("MatchButton"))->click();
}

} // namespace

PairingUnplug::PairingUnplug(const DialogMain &window, bool start, PlugBack plugBack)
    : m_window(window), m_start(start), m_plugBack(plugBack)
{
    m_home.invalidate();
    connect(&m_poll, &QTimer::timeout, this, &PairingUnplug::poll);
    m_poll.start(10);
    // Right after the main window has gone home, on the way of the unplug's report: before the
    // pairing dialog's own look at its page.
    connect(PostMsg::GetInstance(), &PostMsg::SigChangeMainDialog, this, [this](int page) {
        if (page == 0 && m_unplugged)
            pageLeft();
    });
    // The dialog not coming, no pairing, or the window not going home.
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            m_failure << QStringLiteral("still open on the device page: ") + name(modal);
            closeOverHome(modal);
        }
    });
    m_limit.start(WaitLimit::ExpectedMs);
}

void PairingUnplug::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!m_unplugged) {
        auto *pairing = qobject_cast<Match *>(modal);
        if (!pairing)
            return;
        if (m_start && !m_started) {
            if (!child<QPushButton>(pairing, QStringLiteral("MatchButton"))->isEnabled())
                return;
            m_started = true;
            clickStart(pairing);
            return;
        }
        if (m_start && DeviceState::instance()->PairActive.load() == 0)
            return;
        SimulationControl::clearLog();
        m_unplugged = SimulationControl::plugReceiver(Receiver, false);
        m_limit.start(WaitLimit::ExpectedMs);
        return;
    }
    if (currentPage(m_window) != 0)
        return;
    // The pairing dialog goes with the page; it may take until its next look at the page.
    m_limit.stop();
    if (!m_home.isValid())
        m_home.start();
    if (!modal)
        return;
    if (qobject_cast<Match *>(modal) && !m_home.hasExpired(WaitLimit::ExpectedMs))
        return;
    m_failure << QStringLiteral("open over the home page: ") + name(modal);
    closeOverHome(modal);
}

void PairingUnplug::pageLeft()
{
    // The user clicks the dialog's button, which reads "Pairing failed" or still pairs: a page
    // left has nothing to pair. A dialog that pairs nothing has gone with the page already, as
    // everything the page opened.
    if (auto *pairing = qobject_cast<Match *>(QApplication::activeModalWidget())) {
        if (!m_start)
            m_failure << QStringLiteral("the idle pairing dialog stayed as the page was left");
        if (child<QPushButton>(pairing, QStringLiteral("MatchButton"))->isEnabled())
            clickStart(pairing);
    }
    if (m_plugBack == PlugBack::AsThePageIsLeft && !SimulationControl::plugReceiver(Receiver, true))
        m_failure << QStringLiteral("the receiver could not be plugged back");
}

void PairingUnplug::closeOverHome(QWidget *modal)
{
    if (auto *pairing = qobject_cast<Match *>(modal)) {
        // A pairing still under way would refuse the close.
        DeviceState::instance()->PairActive = 0;
        pairing->WindowClosedSet();
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

void openPairing(DialogMain &window, WayIn way)
{
    if (way == WayIn::Space) {
        QTest::keyClick(&window, Qt::Key_Space);
        return;
    }
    Dialog *page = window.devicePage();
    QTest::mouseClick(child<QAbstractButton>(page, QStringLiteral("FormSetting")), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>(page, QStringLiteral("pushButton_2")), Qt::LeftButton);
}

bool homePageFollowsTheDevices(const DialogMain &window)
{
    const DialogChange *home = window.homePage();
    ZR35_VERIFY2(waitForTiles(home, 1, WaitLimit::ExpectedMs),
                 qPrintable(QStringLiteral("the home page shows %1 tiles, not the receiver's one")
                                .arg(home->TileButtons.size())));
    // The reports of the hot-plug registrations made on the way home have all been handled: each
    // would tell of the second receiver too, and bring a notice of its own.
    ZR35_VERIFY2(waitForLibraryCallbacks(WaitLimit::ExpectedMs),
                 "the library's callbacks did not end");
    QCoreApplication::sendPostedEvents();
    {
        // One plug, one notice: a second is closed and named.
        ModalSweeper again(ModalDriver::named(QStringLiteral("QuestiondialogB")), 1);
        ModalDriver notice(ModalDriver::named(QStringLiteral("QuestiondialogB")),
                           QStringLiteral("CloseButton"), WaitLimit::ExpectedMs);
        ZR35_VERIFY(SimulationControl::plugReceiver(IdenticalReceiver, true));
        static_cast<void>(QTest::qWaitFor([&] { return notice.fired(); }, WaitLimit::ExpectedMs));
        ZR35_VERIFY2(notice.fired(),
                     qPrintable("no notice of identical devices: " + notice.failure()));
        ZR35_VERIFY2(waitForLibraryCallbacks(WaitLimit::ExpectedMs),
                     "the library's callbacks did not end");
        QCoreApplication::sendPostedEvents();
        ZR35_VERIFY2(
            again.swept().isEmpty(),
            qPrintable("the notice of identical devices came again: " + again.sweptText()));
    }
    ZR35_VERIFY(SimulationControl::plugReceiver(IdenticalReceiver, false));
    ZR35_VERIFY2(waitForTiles(home, 1, WaitLimit::ExpectedMs),
                 qPrintable(QStringLiteral("the identical receiver gone, %1 tiles show, not one")
                                .arg(home->TileButtons.size())));
    ZR35_VERIFY2(!offlineIcon(home, 0)->isVisible(), "the awake mouse's tile shows it offline");
    ZR35_VERIFY(SimulationControl::setOnline(Mouse, false));
    ZR35_VERIFY2(
        QTest::qWaitFor(
            [&] { return home->OfflineLabels.size() == 1 && offlineIcon(home, 0)->isVisible(); },
            WaitLimit::ExpectedMs),
        "the mouse fell asleep, and its tile does not show it offline");
    return true;
}

void PairingTest::addColumns()
{
    QTest::addColumn<WayIn>("way");
    QTest::addColumn<bool>("start");
    QTest::addColumn<PlugBack>("plugBack");
}

void PairingTest::unplugUnderThePairing()
{
    QFETCH(WayIn, way);
    QFETCH(bool, start);
    QFETCH(PlugBack, plugBack);
    HomeBench bench(DeviceSet);
    QVERIFY(bench.ok());
    // The receiver pairs until it goes.
    SimulationControl::setPairingStaysOpen(true);
    DialogMain window;
    Dialog *page = openDevicePageSettled(window);
    QVERIFY(page);
    QVERIFY(changeLiftOff(page, Mouse));
    const FlashDataMap held = State().CurrentFlashData.get();

    {
        // Over once the dialog's run is: the windows the home page opens later are the test's.
        PairingUnplug watch(window, start, plugBack);
        openPairing(window, way);
        QVERIFY2(watch.unplugged(), "the receiver was never pulled out: the dialog did not come, "
                                    "or its pairing did not start");
        QVERIFY2(watch.failure().isEmpty(), qPrintable(watch.failure().join(QLatin1String("; "))));
    }
    QCOMPARE(currentPage(window), 0);
    QVERIFY2(
        !QApplication::activeModalWidget(),
        qPrintable("still open over the home page: " + name(QApplication::activeModalWidget())));
    // Neither the pairing nor the device page's server is started again for the receiver.
    ZR35_VERIFY_CALLS("UsbServer_EnterDonglePairOnlyCid", 0,
                      "the receiver gone is asked to pair no more");
    ZR35_VERIFY_CALLS("UsbServerC_Start", 0, "no server is started for the receiver gone");
    // The home page took the watch of the plugs over as the page was left, and nothing else
    // registered: each registration brings a report of the devices of its own.
    ZR35_VERIFY_CALLS("StartUsbChanged", 1, "one hot-plug registration on the way home");
    QCOMPARE(State().PairActive.load(), quint8(0));
    QCOMPARE(State().PairPageRestore.load(), quint8(0));
    QCOMPARE(State().OnDevicePage.load(), 0);
    // The page was left as any unplug leaves it: the mouse's cache holds what the page last had.
    FlashDataMap cached{};
    QVERIFY2(LoadDeviceCache(DeviceCacheFileName(12, 10), &cached),
             "the page left the mouse no cache");
    COMPARE_RECORDS(cached, held);

    if (plugBack == PlugBack::AfterTheDialogWent)
        QVERIFY(SimulationControl::plugReceiver(Receiver, true));
    QVERIFY2(homePageFollowsTheDevices(window),
             "the home page did not follow the devices after the pairing went (see above)");
    ZR35_SAVE_SCREEN(&window, QStringLiteral("home-after-the-pairing-went-%1-%2")
                                  .arg(way == WayIn::Space ? "space" : "pair-button",
                                       QString::fromLatin1(QTest::currentDataTag())
                                           .replace(QLatin1Char(' '), QLatin1Char('-'))
                                           .remove(QLatin1Char(','))));
}

void PairingTest::initTestCase()
{
    shortenFixedDelays();
}

void PairingTest::init()
{
    PrepareUserFolder();
    QFile::remove(DeviceCachePath(DeviceCacheFileName(12, 10)));
}

} // namespace PairingLeavesThePage
