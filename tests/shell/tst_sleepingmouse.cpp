#include "buttons/page/buttoninterface.h"
#include "core/devicecache.h"
#include "core/languageloader.h"
#include "macro/macro.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/sensor.h"
#include "settings/formsetting.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/shell/homebench.h"
#include "tests/shell/sleepingmouse.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QFile>
#include <QToolButton>

using namespace SleepingMouse;

// What the device page shows of a mouse that sleeps (sleepingmouse.h): a mouse the program has no
// record of shows no settings as its own.
class TestSleepingMouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        shortenFixedDelays();
    }

    // A mouse asleep that the program has no record of, here or in its cache: once the offline
    // notice is closed, the settings of the mouse (the sensor and buttons tabs, the sleep time)
    // are disabled, while the tabs, the window's buttons, the macros and the program's own
    // settings stay usable. The mouse wakes: its first record shows on enabled pages.
    void mouseWithoutRecordShowsNoSettings()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const FlashDataMap held = mouseRecord(Mouse);
        // Nothing of the mouse on record: no cache of an earlier test either.
        QFile::remove(DeviceCachePath(CacheName));
        QVERIFY(!QFile::exists(DeviceCachePath(CacheName)));
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        const ModalSweeper again(ModalDriver::named(QStringLiteral("MouseOffLine")), 1);
        {
            ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                               QStringLiteral("CloseButton"));
            clickTile(window);
            QTRY_VERIFY2_EXPECTED(notice.fired(), qPrintable(notice.failure()));
        }
        QCOMPARE(currentPage(window), 1);
        const Pages pages(window.devicePage());
        QVERIFY(pages.ok());
        auto *sleepTime = child<MyConmboBox>(pages.settings, QStringLiteral("StopClose"));
        QVERIFY(!pages.sensor->isEnabled());
        QVERIFY(!pages.buttons->isEnabled());
        QVERIFY(!sleepTime->isEnabled());
        for (const char *name : {"ButtonMain", "SensorButton", "MacroButton", "FormSetting",
                                 "UpArrow", "MinButton", "CloseButton"})
            QVERIFY2(child(pages.shell, QLatin1String(name))->isEnabled(), name);
        QVERIFY(pages.macros->isEnabled());
        QVERIFY(child(pages.settings, QStringLiteral("comboBox"))->isEnabled());
        QVERIFY(child(pages.settings, QStringLiteral("checkBox"))->isEnabled());
        child<QToolButton>(pages.shell, QStringLiteral("SensorButton"))->click();
        ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_mouse_never_read"));
        child<QToolButton>(pages.shell, QStringLiteral("ButtonMain"))->click();
        ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_mouse_never_read_buttons"));
        child<QToolButton>(pages.shell, QStringLiteral("FormSetting"))->click();
        ZR35_SAVE_SCREEN(&window, QStringLiteral("device_page_mouse_never_read_settings"));

        // The online check finds it awake and the page reads it.
        QVERIFY(SimulationControl::setOnline(Mouse, true));
        QTRY_VERIFY_EXPECTED(pages.sensor->isEnabled());
        QTRY_VERIFY_EXPECTED(pages.buttons->isEnabled() && sleepTime->isEnabled());
        QCOMPARE(shown(pages, LevelCount), held.DpiStageCount - 1);
        QCOMPARE(shown(pages, Level), int(held.CurrentDpiStage));
        QCOMPARE(shown(pages, Rate), 3);
        QCOMPARE(shown(pages, Debounce), int(held.DebounceTime));
        QCOMPARE(shown(pages, SleepTime), 0);
        QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
    }
};

ZR35_TEST_MAIN(TestSleepingMouse)
#include "tst_sleepingmouse.moc"
