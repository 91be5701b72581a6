#include "buttons/page/buttoninterface.h"
#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/sensor.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "tests/shell/homebench.h"
#include "tests/shell/sleepingmouse.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

using namespace SleepingMouse;

namespace {

const QString Receiver = QStringLiteral("R");

// The user clicks the home page's only tile, through the window system: the user's own input,
// after which a notice the program has shown before may show again.
void clickTileAsUser(DialogMain &window)
{
    const QWidget *tile = tileButton(window.homePage(), 0);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      tile->mapTo(&window, tile->rect().center()));
}

} // namespace

// The page of a mouse that sleeps (sleepingmouse.h), left and opened again before the mouse wakes.
class TestSleepingMouseWakes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        shortenFixedDelays();
    }

    void pageOpenedAgainFollowsTheWake_data()
    {
        QTest::addColumn<bool>("cached");    // the mouse was read in an earlier session
        QTest::addColumn<bool>("unplugged"); // the page was left by pulling the receiver out
        for (bool cached : {false, true}) {
            for (bool unplugged : {false, true})
                QTest::addRow("%s, %s", cached ? "with a cache" : "never read",
                              unplugged ? "receiver unplugged and back" : "back arrow")
                    << cached << unplugged;
        }
    }
    // The page of a mouse asleep is left and opened again while the mouse still sleeps: it shows
    // the mouse as the first opening did, from its cache, or with the offline notice over the
    // settings disabled. Once the mouse wakes the page reads it, and the user's change goes to it
    // without a notice.
    void pageOpenedAgainFollowsTheWake()
    {
        QFETCH(bool, cached);
        QFETCH(bool, unplugged);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const FlashDataMap held = mouseRecord(Mouse);
        QCOMPARE(int(held.PerformanceMode), 0);
        QFile::remove(DeviceCachePath(CacheName));
        if (cached) {
            QVERIFY(QDir().mkpath(DeviceCachePath(QString())));
            QVERIFY(SaveDeviceCache(CacheName, withPerformanceOn(held)));
        }
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        DialogMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, WaitLimit::ExpectedMs));
        QVERIFY(waitForTiles(window.homePage(), 1));
        const Pages pages(window.devicePage());
        QVERIFY(pages.ok());
        auto *performance = child<QCheckBox>(pages.sensor, QStringLiteral("Performance"));
        // The notices past the one of each opening of a mouse never read.
        const ModalSweeper again(ModalDriver::named(QStringLiteral("MouseOffLine")),
                                 cached ? 0 : 2);
        for (const bool second : {false, true}) {
            if (cached) {
                clickTileAsUser(window);
                ZR35_WAIT_VERIFY2(performance->isChecked(),
                                  second ? "opened again: no cache shown" : "first: no cache shown",
                                  WaitLimit::ExpectedMs);
            } else {
                ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                                   QStringLiteral("CloseButton"), WaitLimit::ExpectedMs);
                clickTileAsUser(window);
                ZR35_WAIT_VERIFY2(notice.fired(),
                                  qPrintable(QLatin1String(second ? "opened again: " : "first: ") +
                                             notice.failure()),
                                  WaitLimit::ExpectedMs);
                QVERIFY(!pages.sensor->isEnabled());
            }
            QCOMPARE(currentPage(window), 1);
            // The user looks at the page, shown whole, before going on.
            ZR35_WAIT_VERIFY2(!DeviceState::instance()->ReadAllPending.pending(),
                              "the opening's pass did not end", WaitLimit::ExpectedMs);
            if (second)
                break;
            if (unplugged) {
                QVERIFY(SimulationControl::plugReceiver(Receiver, false));
                QVERIFY(waitForHome(window));
                QVERIFY(waitForTiles(window.homePage(), 0));
                QVERIFY(SimulationControl::plugReceiver(Receiver, true));
            } else {
                child<QToolButton>(pages.shell, QStringLiteral("UpArrow"))->click();
                QCOMPARE(currentPage(window), 0);
            }
            QVERIFY(waitForTiles(window.homePage(), 1));
        }
        if (!cached)
            ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_mouse_never_read_opened_again"));

        QVERIFY(SimulationControl::setOnline(Mouse, true));
        auto *battery = child<QLabel>(pages.shell, QStringLiteral("label_2"));
        ZR35_WAIT_VERIFY2(pages.sensor->isEnabled() && pages.buttons->isEnabled() &&
                              battery->text() == QLatin1String("80%") &&
                              !performance->isChecked() &&
                              !pages.shell->parameterDialog()->isVisible(),
                          "the page did not read the mouse once it woke", WaitLimit::ExpectedMs);
        QTest::mouseClick(performance, Qt::LeftButton);
        ZR35_WAIT_COMPARE(int(mouseRecord(Mouse).PerformanceMode), 1, WaitLimit::ExpectedMs);
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
    }
};

ZR35_TEST_MAIN(TestSleepingMouseWakes)
#include "tst_sleepingmousewakes.moc"
