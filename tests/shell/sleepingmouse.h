#pragma once

#include "core/record/flashdatamap.h"

#include <QObject>
#include <QString>

class Buttoninterface;
class Dialog;
class FormSetting;
class Macro;
class QWidget;
class Sensor;
class SensorDPI;

// What the device page shows of a mouse that sleeps: a setting it did not take goes back to what
// it holds. The mouse "M" of OneReceiverSet (homebench.h), its page opened after a read, or while
// it slept from its cache, with this one table, each way in two test programs with a part of the
// table each: tst_sleepingmousedpi and tst_sleepingmousesettings, tst_sleepingmousecachedpi and
// tst_sleepingmousecachesettings. tst_sleepingmouse opens the page of a mouse never read, and
// tst_sleepingmousewakes opens the page again before the mouse wakes.
namespace SleepingMouse {

extern const QString Mouse;
extern const QString CacheName;

// The settings of the mouse the table picks, each by its control.
enum Control
{
    Rate,
    Level,
    LevelCount,
    DpiValue,
    DpiColour,
    SensorMode,
    LiftOff,
    Performance,
    PerformanceTime,
    Ripple,
    AngleSnapping,
    LightMode,
    LightBrightness,
    Debounce,
    SleepTime
};

// The device page's pages.
struct Pages
{
    Dialog *shell = nullptr;
    Sensor *sensor = nullptr;
    Buttoninterface *buttons = nullptr;
    FormSetting *settings = nullptr;
    Macro *macros = nullptr;

    explicit Pages(Dialog *page);
    bool ok() const { return sensor && buttons && settings && macros; }
    SensorDPI *editor() const;
    QWidget *light() const;
};

// The mouse of the tests holds its factory settings with the performance mode on (so that its
// duration may be chosen).
FlashDataMap withPerformanceOn(FlashDataMap record);

// What the control shows, in the table's terms.
int shown(const Pages &pages, Control control);

// The table of the settings, picked while the mouse sleeps, for a page opened as `opened` says.
class RefusedPicks : public QObject
{
    Q_OBJECT
public:
    enum class Opened
    {
        AfterARead,
        FromItsCache,
    };
    // The part of the table a test program runs.
    enum class Rows
    {
        // The report rate, the DPI levels and the DPI light.
        RateDpiAndLight,
        // The sensor's other settings, the debounce time and the sleep time.
        OtherSettings,
    };
    RefusedPicks(Opened opened, Rows rows) : m_opened(opened), m_rows(rows) {}

private slots:
    void initTestCase();

    void refusedPickShowsWhatTheMouseHolds_data();
    // The mouse sleeps: the user's pick raises the offline notice, and once it is closed the
    // control shows again what the mouse holds; nothing was sent. Either the page read the mouse
    // before it fell asleep, or it was opened while the mouse slept and shows its cache.
    void refusedPickShowsWhatTheMouseHolds();

private:
    Opened m_opened;
    Rows m_rows;
};

} // namespace SleepingMouse
