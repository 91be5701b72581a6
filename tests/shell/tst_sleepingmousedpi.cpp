#include "tests/shell/sleepingmouse.h"
#include "tests/support/testmain.h"

using namespace SleepingMouse;

// What the device page shows of a mouse that sleeps, its page opened after a read: the report
// rate, a DPI level or the DPI light it did not take goes back to what it holds (the rows of the
// table of sleepingmouse.h on them).
class TestSleepingMouseDpi : public RefusedPicks
{
    Q_OBJECT
public:
    TestSleepingMouseDpi() : RefusedPicks(Opened::AfterARead, Rows::RateDpiAndLight) {}
};

ZR35_TEST_MAIN(TestSleepingMouseDpi)
#include "tst_sleepingmousedpi.moc"
