#include "tests/shell/sleepingmouse.h"
#include "tests/support/testmain.h"

using namespace SleepingMouse;

// What the device page shows of a mouse that sleeps, its page opened while it slept and shown from
// its cache: a setting it did not take goes back to what it holds (the table of sleepingmouse.h).
class TestSleepingMouseCache : public RefusedPicks
{
    Q_OBJECT
public:
    TestSleepingMouseCache() : RefusedPicks(Opened::FromItsCache) {}
};

ZR35_TEST_MAIN(TestSleepingMouseCache)
#include "tst_sleepingmousecache.moc"
