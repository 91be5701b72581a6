#include "settings/upgradewatchdog.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QThread>

#include <atomic>

namespace {
std::atomic<qint64> testClockMs{0};
} // namespace

// The silence limit both upgrade paths (the update engine and the repair) share: it runs out only
// after the limit without a message, and each message, from whichever thread the library reports
// on, starts it over.
class TestUpgradeWatchdog : public QObject
{
    Q_OBJECT

private slots:
    // A millisecond short of half a minute of silence the upgrade still runs; at half a minute it
    // has failed.
    void runsOutAfterHalfAMinute()
    {
        UpgradeWatchdog watchdog;
        watchdog.setClockForTest([] { return testClockMs.load(); });
        testClockMs = 5000;
        watchdog.feed();
        testClockMs += 29999;
        QVERIFY(!watchdog.expired());
        testClockMs += 1;
        QVERIFY(watchdog.expired());
        QCOMPARE(watchdog.silentFor(), qint64(30000));
    }

    void expiresAfterTheLimitAndAMessageStartsItOver()
    {
        UpgradeWatchdog watchdog;
        watchdog.setLimitMsForTest(1000);
        watchdog.feed();
        QVERIFY(!watchdog.expired());
        QTRY_VERIFY_EXPECTED(watchdog.expired());
        QVERIFY(watchdog.silentFor() >= 1000);

        // A message on the library's thread: the silence starts over.
        QThread *library = QThread::create([&watchdog] { watchdog.feed(); });
        library->start();
        QVERIFY(library->wait(WaitLimit::ExpectedMs));
        delete library;
        QVERIFY(watchdog.silentFor() < 1000);
        QVERIFY(!watchdog.expired());
    }
};

ZR35_TEST_MAIN(TestUpgradeWatchdog)
#include "tst_upgradewatchdog.moc"
