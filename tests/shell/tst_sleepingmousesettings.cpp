#include "tests/shell/sleepingmouse.h"
#include "tests/support/testmain.h"

using namespace SleepingMouse;

// What the device page shows of a mouse that sleeps, its page opened after a read: a setting of
// the sensor other than the report rate, the DPI levels and the DPI light, or the debounce or
// sleep time, that it did not take goes back to what it holds (the rows of the table of
// sleepingmouse.h on them).
class TestSleepingMouseSettings : public RefusedPicks
{
    Q_OBJECT
public:
    TestSleepingMouseSettings() : RefusedPicks(Opened::AfterARead, Rows::OtherSettings) {}
};

ZR35_TEST_MAIN(TestSleepingMouseSettings)
#include "tst_sleepingmousesettings.moc"
