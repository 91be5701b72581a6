/*
 * Drives the device page's controls by object name. pickOn makes the user's pick for a Control,
 * controlWidget returns the widget that must be usable, and shown reads the control back in the
 * same integers as the table's pick and held columns. Pages finds the four sub-pages by type, and
 * editor() and light() reach the DPI editor and the light frame inside the sensor page.
 * RefusedPicks keeps only the rows of the part its Rows selects. Each row opens the page either
 * from a saved cache or after a read, puts the mouse offline and picks, then checks the offline
 * notice, the shown value, that nothing was sent and that the record is unchanged.
 */
#include "tests/shell/sleepingmouse.h"

#include "buttons/page/buttoninterface.h"
#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "macro/macro.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/sensor.h"
#include "sensor/sensordpi.h"
#include "settings/formsetting.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/records.h"
#include "tests/support/screens.h"
#include "tests/support/waitlimit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

namespace SleepingMouse {

const QString Mouse = QStringLiteral("M");
const QString CacheName = QStringLiteral("Device_CID0C_MID0A.bin");

// findChild returns the first child of that type or null; ok() reports whether all four were
// found. shell is the page itself.
Pages::Pages(Dialog *page) : shell(page)
{
    sensor = page->findChild<Sensor *>();
    buttons = page->findChild<Buttoninterface *>();
    settings = page->findChild<FormSetting *>();
    macros = page->findChild<Macro *>();
}

// Needs sensor to be set, since the DPI editor is looked up inside the sensor page.
SensorDPI *Pages::editor() const
{
    return child<SensorDPI>(sensor, QStringLiteral("frameDpi"));
}

QWidget *Pages::light() const
{
    return child(sensor, QStringLiteral("frameEffect"));
}

namespace {

// The table's value is the index: the Rate row picks 2, "Button500HZ", while the mouse holds 3,
// "Button1000HZ".
const char *const RateButtons[7] = {"Button125HZ",  "Button250HZ",  "Button500HZ", "Button1000HZ",
                                    "Button2000HZ", "Button4000HZ", "Button8000HZ"};
// The Level row picks 2, "RedButton", as the third level, while the mouse holds 0, "BlueButton".
const char *const LevelButtons[8] = {"BlueButton",      "BrightRedButton",  "RedButton",
                                     "YellowButton",    "GreenButton",      "PurpleButton",
                                     "LightBlueButton", "LightYellowButton"};

int sends()
{
    // Counts the logged ProtocolDataUpdate calls since the last clearLog().
    return SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).size();
}

// The tab that shows the control.
const char *tabOf(Control control)
{
    switch (control) {
    case Debounce:
        return "ButtonMain";
    case SleepTime:
        return "FormSetting";
    default:
        return "SensorButton";
    }
}

// The index of the first checked button, or -1 when none is checked; N comes from the array's
// size.
template <int N>
int checkedOf(const QWidget *parent, const char *const (&names)[N])
{
    for (int i = 0; i < N; ++i) {
        if (child<QAbstractButton>(parent, QLatin1String(names[i]))->isChecked())
            return i;
    }
    return -1;
}

// A press and release on the slider where `value` lies, as a user sets a level's value.
void clickSliderAt(QSlider *slider, int value)
{
    // The value's share of the slider's range, mapped to a pixel. With a range of 0 to 100, value
    // 25 and a width of 200, share is 0.25 and x is 50; ceil rounds a fractional x up.
    const double share =
        double(value - slider->minimum()) / (slider->maximum() - slider->minimum());
    const QPoint at(int(std::ceil(share * slider->width())), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
}

// A choice in a drop-down list, as the user makes it: the selection changes and the list reports
// the activation.
void choose(MyConmboBox *list, int index)
{
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user interaction, so
    // the emit is needed for the page's handler to run.
    emit list->activated(index);
}

// The user's pick `value` on the control.
void pickOn(const Pages &pages, Control control, int value)
{
    Sensor *sensor = pages.sensor;
    switch (control) {
    case Rate:
        child<QToolButton>(child(sensor, QStringLiteral("frameRate")),
                           QLatin1String(RateButtons[value]))
            ->click();
        return;
    case Level:
        child<QToolButton>(pages.editor(), QLatin1String(LevelButtons[value]))->click();
        return;
    case LevelCount:
        choose(child<MyConmboBox>(pages.editor(), QStringLiteral("ChooseEvent")), value);
        return;
    case DpiValue:
        clickSliderAt(child<QSlider>(pages.editor(), QStringLiteral("horizontalSliderC")), value);
        return;
    case DpiColour: {
        // A click on the current level's bar opens the colour dialog for it.
        child<QToolButton>(pages.editor(), QStringLiteral("BlueButtonA"))->click();
        auto *dialog = pages.editor()->findChild<QColorDialog *>();
        // On failure QVERIFY returns from pickOn, skipping the colour.
        QVERIFY(dialog && dialog->isVisible());
        // The value is 0xRRGGBB: 0x010203 gives red 1, green 2 and blue 3.
        dialog->setCurrentColor(QColor::fromRgb(QRgb(value)));
        dialog->accept();
        return;
    }
    case SensorMode:
        choose(child<MyConmboBox>(sensor, QStringLiteral("ModelChoose")), value);
        return;
    case LiftOff:
        choose(child<MyConmboBox>(sensor, QStringLiteral("LOD")), value);
        return;
    // A click toggles, so the value is ignored here; the row's pick is simply the opposite of what
    // the mouse holds. The same holds for Ripple and AngleSnapping.
    case Performance:
        child<QCheckBox>(sensor, QStringLiteral("Performance"))->click();
        return;
    case PerformanceTime:
        choose(child<MyConmboBox>(sensor, QStringLiteral("PerformanceOpen")), value);
        return;
    case Ripple:
        child<QToolButton>(sensor, QStringLiteral("RippeControl_2"))->click();
        return;
    case AngleSnapping:
        child<QToolButton>(sensor, QStringLiteral("StraightLine_2"))->click();
        return;
    case LightMode:
        choose(child<MyConmboBox>(pages.light(), QStringLiteral("Model")), value);
        return;
    case LightBrightness:
        // A click on the groove: one step, written at once.
        child<QSlider>(pages.light(), QStringLiteral("LightH"))
            ->triggerAction(value > child<QSlider>(pages.light(), QStringLiteral("LightH"))->value()
                                ? QAbstractSlider::SliderPageStepAdd
                                : QAbstractSlider::SliderPageStepSub);
        return;
    case Debounce:
        choose(child<MyConmboBox>(pages.buttons, QStringLiteral("Debunce")), value);
        return;
    case SleepTime:
        choose(child<MyConmboBox>(pages.settings, QStringLiteral("StopClose")), value);
        return;
    }
}

// The widget the user works, to check that it may be worked.
QWidget *controlWidget(const Pages &pages, Control control)
{
    switch (control) {
    case Rate:
        // Only the first rate button is checked for being usable.
        return child(child(pages.sensor, QStringLiteral("frameRate")), RateButtons[0]);
    case Level:
    case LevelCount:
    case DpiValue:
    case DpiColour:
        // For the DPI and light settings, the whole editor or frame is checked.
        return pages.editor();
    case SensorMode:
        return child(pages.sensor, QStringLiteral("ModelChoose"));
    case LiftOff:
        return child(pages.sensor, QStringLiteral("LOD"));
    case Performance:
        return child(pages.sensor, QStringLiteral("Performance"));
    case PerformanceTime:
        return child(pages.sensor, QStringLiteral("PerformanceOpen"));
    case Ripple:
        return child(pages.sensor, QStringLiteral("RippeControl_2"));
    case AngleSnapping:
        return child(pages.sensor, QStringLiteral("StraightLine_2"));
    case LightMode:
    case LightBrightness:
        return pages.light();
    case Debounce:
        return child(pages.buttons, QStringLiteral("Debunce"));
    case SleepTime:
        return child(pages.settings, QStringLiteral("StopClose"));
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

bool rateDpiOrLight(Control control)
{
    // Splits the table between the two Rows parts: true for RateDpiAndLight, false for
    // OtherSettings.
    switch (control) {
    case Rate:
    case Level:
    case LevelCount:
    case DpiValue:
    case DpiColour:
    case LightMode:
    case LightBrightness:
        return true;
    default:
        return false;
    }
}

} // namespace

FlashDataMap withPerformanceOn(FlashDataMap record)
{
    // The record is taken by value, so the caller's copy stays as it was.
    record.PerformanceMode = 1;
    return record;
}

// What the control shows, in the table's terms.
int shown(const Pages &pages, Control control)
{
    Sensor *sensor = pages.sensor;
    switch (control) {
    case Rate:
        return checkedOf(child(sensor, QStringLiteral("frameRate")), RateButtons);
    case Level:
        return checkedOf(pages.editor(), LevelButtons);
    case LevelCount:
        return child<MyConmboBox>(pages.editor(), QStringLiteral("ChooseEvent"))->currentIndex();
    case DpiValue:
        return child<QSpinBox>(pages.editor(), QStringLiteral("spinBoxA"))->value();
    case DpiColour: {
        // Packs the first level's "r,g,b" text as 0xRRGGBB: "255,0,0" gives 0xFF0000, the
        // DpiColour row's held value. Anything other than three parts gives -1.
        const QStringList rgb = pages.editor()->GetLevelColor(0).split(QLatin1Char(','));
        return rgb.size() == 3 ? (rgb[0].toInt() << 16) | (rgb[1].toInt() << 8) | rgb[2].toInt()
                               : -1;
    }
    case SensorMode:
        return child<MyConmboBox>(sensor, QStringLiteral("ModelChoose"))->currentIndex();
    case LiftOff:
        return child<MyConmboBox>(sensor, QStringLiteral("LOD"))->currentIndex();
    case Performance:
        // The bool converts to 1 or 0, matching the Performance row's held 1 and pick 0.
        return child<QCheckBox>(sensor, QStringLiteral("Performance"))->isChecked();
    case PerformanceTime:
        return child<MyConmboBox>(sensor, QStringLiteral("PerformanceOpen"))->currentIndex();
    case Ripple:
        return child<QToolButton>(sensor, QStringLiteral("RippeControl_2"))->isChecked();
    case AngleSnapping:
        return child<QToolButton>(sensor, QStringLiteral("StraightLine_2"))->isChecked();
    case LightMode:
        return child<MyConmboBox>(pages.light(), QStringLiteral("Model"))->currentIndex();
    case LightBrightness:
        return child<QSlider>(pages.light(), QStringLiteral("LightH"))->value();
    case Debounce:
        return child<MyConmboBox>(pages.buttons, QStringLiteral("Debunce"))->currentIndex();
    case SleepTime:
        return child<MyConmboBox>(pages.settings, QStringLiteral("StopClose"))->currentIndex();
    }
    return -1;
}

void RefusedPicks::initTestCase()
{
    // Language files come from the application's Language folder before the fixed delays are
    // shortened.
    ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
    shortenFixedDelays();
}

void RefusedPicks::refusedPickShowsWhatTheMouseHolds_data()
{
    QTest::addColumn<bool>("fromCache"); // opened asleep, shown from its cache; else read
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("held");
    // Each row's pick differs from its held value; the test asserts this before picking.
    const struct
    {
        const char *name;
        Control control;
        int pick;
        int held;
    } rows[] = {
        {"report rate: 500 Hz, holds 1000 Hz", Rate, 2, 3},
        {"current DPI level: 3, holds 1", Level, 2, 0},
        {"DPI levels: 4, holds 8", LevelCount, 3, 7},
        {"DPI value: 3200, holds 400", DpiValue, 3200, 400},
        {"DPI colour: 1,2,3, holds red", DpiColour, 0x010203, 0xFF0000},
        {"sensor mode: HP, holds LP", SensorMode, 1, 0},
        {"lift-off distance: 2 mm, holds 1 mm", LiftOff, 1, 0},
        {"performance mode: off, holds on", Performance, 0, 1},
        {"performance time: 5 min, holds 30 s", PerformanceTime, 3, 0},
        {"ripple control: on, holds off", Ripple, 1, 0},
        {"angle snapping: on, holds off", AngleSnapping, 1, 0},
        {"DPI light: breathing, holds steady", LightMode, 2, 1},
        {"DPI light brightness: step 6, holds 5", LightBrightness, 6, 5},
        {"debounce time: 10, holds 4", Debounce, 10, 4},
        {"sleep time: 5 min, holds 10 s", SleepTime, 3, 0},
    };
    const bool fromCache = m_opened == Opened::FromItsCache;
    for (const auto &row : rows) {
        // A row is kept only when its part matches m_rows: Debounce is not rate, DPI or light, so
        // only OtherSettings runs it.
        if (rateDpiOrLight(row.control) != (m_rows == Rows::RateDpiAndLight))
            continue;
        QTest::addRow("%s, %s", fromCache ? "from its cache" : "read", row.name)
            << fromCache << int(row.control) << row.pick << row.held;
    }
}

// The mouse sleeps: the user's pick raises the offline notice, and once it is closed the
// control shows again what the mouse holds; nothing was sent. Either the page read the mouse
// before it fell asleep, or it was opened while the mouse slept and shows its cache.
void RefusedPicks::refusedPickShowsWhatTheMouseHolds()
{
    QFETCH(bool, fromCache);
    QFETCH(int, control);
    QFETCH(int, pick);
    QFETCH(int, held);
    HomeBench bench(OneReceiverSet);
    QVERIFY(bench.ok());
    DialogMain window;
    Dialog *page = nullptr;
    if (fromCache) {
        // The cache is saved and the mouse put offline before the window shows, so the page can
        // only show the cache. The checked Performance box confirms that it does.
        QVERIFY(QDir().mkpath(DeviceCachePath(QString())));
        QVERIFY(SaveDeviceCache(CacheName, withPerformanceOn(mouseRecord(Mouse))));
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        clickTile(window);
        page = window.devicePage();
        QTRY_VERIFY_EXPECTED(child<QCheckBox>(page, QStringLiteral("Performance"))->isChecked());
    } else {
        page = openDevicePageSettled(window);
        QVERIFY(page);
        // The page read the mouse online, so the click really turns performance mode on. The wait
        // until the simulated record holds 1 makes both ways start from the same held settings
        // before the mouse goes offline.
        child<QCheckBox>(page, QStringLiteral("Performance"))->click();
        QTRY_COMPARE_EXPECTED(int(mouseRecord(Mouse).PerformanceMode), 1);
        QVERIFY(SimulationControl::setOnline(Mouse, false));
    }
    const Pages pages(page);
    QVERIFY(pages.ok());
    // The control's tab is opened so the control shows, and it must be visible and enabled for the
    // pick to reach it.
    child<QToolButton>(page, QLatin1String(tabOf(Control(control))))->click();
    QWidget *worked = controlWidget(pages, Control(control));
    QVERIFY(worked->isVisible() && worked->isEnabled());
    QCOMPARE(shown(pages, Control(control)), held);
    // With pick equal to held, a refused pick could not be told from one that was taken.
    QVERIFY(pick != held);

    // The snapshot and the cleared log make the later checks cover only what the pick caused.
    const FlashDataMap before = mouseRecord(Mouse);
    SimulationControl::clearLog();
    // A notice that comes again is closed, so that the row fails on it instead of waiting; and a
    // check that fails waits once, not twice: the control shows what the mouse holds as the
    // notice closes.
    const ModalSweeper again(ModalDriver::named(QStringLiteral("MouseOffLine")), 1);
    // Set up before the pick, because the notice can show while pickOn is still running.
    ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                       QStringLiteral("CloseButton"), WaitLimit::ExpectedMs);
    pickOn(pages, Control(control), pick);
    ZR35_WAIT_VERIFY2(notice.fired(), qPrintable(notice.failure()), WaitLimit::ExpectedMs);
    ZR35_WAIT_COMPARE(shown(pages, Control(control)), held, WaitLimit::ExpectedMs);
    // Zero ProtocolDataUpdate calls since clearLog(), and the simulated mouse record matches the
    // snapshot.
    QCOMPARE(sends(), 0);
    COMPARE_RECORDS(mouseRecord(Mouse), before);
    // Any further MouseOffLine notice was closed by the sweeper and fails the row here.
    QVERIFY2(again.swept().isEmpty(), qPrintable(again.sweptText()));
}

} // namespace SleepingMouse
