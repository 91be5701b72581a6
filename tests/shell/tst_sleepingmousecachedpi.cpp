#include "tests/shell/sleepingmouse.h"
#include "tests/support/testmain.h"

using namespace SleepingMouse;

// What the device page shows of a mouse that sleeps, its page opened while it slept and shown from
// its cache: the report rate, a DPI level or the DPI light it did not take goes back to what it
// holds (the rows of the table of sleepingmouse.h on them).
class TestSleepingMouseCacheDpi : public RefusedPicks
{
    Q_OBJECT
public:
    TestSleepingMouseCacheDpi() : RefusedPicks(Opened::FromItsCache, Rows::RateDpiAndLight) {}
};

ZR35_TEST_MAIN(TestSleepingMouseCacheDpi)
#include "tst_sleepingmousecachedpi.moc"
