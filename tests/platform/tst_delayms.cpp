#include "platform/delayms.h"
#include "platform/sleep.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QElapsedTimer>
#include <QTimer>

// DelayMs keeps the program alive while it waits; Sleep blocks it.
class TestDelayMs : public QObject
{
    Q_OBJECT
private slots:
    void waitsWhileEventsRun_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("shorter than one pass") << 30;
        QTest::newRow("several passes") << 250;
    }
    void waitsWhileEventsRun()
    {
        QFETCH(int, ms);
        QObject context;
        bool queuedCallRan = false;
        bool halfWayTimerFired = false;
        QMetaObject::invokeMethod(
            &context, [&] { queuedCallRan = true; }, Qt::QueuedConnection);
        // However late the thread gets to run, a timer due before the wait ends fires before it
        // returns: the timers due fire in the order they are due.
        QTimer::singleShot(ms / 2, Qt::PreciseTimer, &context, [&] { halfWayTimerFired = true; });

        QElapsedTimer clock;
        clock.start();
        DelayMs(ms);
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= ms, qPrintable(QString::number(waited)));
        // It returns once its time is up. How long a busy machine keeps the thread from running
        // after that is not the wait's doing: only a wait that does not end with its time runs
        // over by the time limit.
        QVERIFY2(waited < ms + WaitLimit::ExpectedMs,
                 qPrintable(QStringLiteral("a wait of %1 ms took %2 ms").arg(ms).arg(waited)));
        QVERIFY2(queuedCallRan, "a call queued before the wait did not run during it");
        QVERIFY2(halfWayTimerFired, "a timer due half-way through the wait did not fire during it");
    }

    void nothingToWaitFor_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -100;
        // A wait of its size would outlast the time limit.
        QTest::newRow("far below zero") << -WaitLimit::StretchedMs;
    }
    void nothingToWaitFor()
    {
        QFETCH(int, ms);
        QObject context;
        bool queuedCallRan = false;
        QMetaObject::invokeMethod(
            &context, [&] { queuedCallRan = true; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        DelayMs(ms);
        // A wait of any length runs the calls queued before it.
        QVERIFY2(!queuedCallRan, "there was nothing to wait for, but DelayMs waited");
        Sleep(ms);
        QVERIFY2(clock.elapsed() < WaitLimit::ExpectedMs,
                 qPrintable(QStringLiteral("there was nothing to wait for, but the waits took "
                                           "%1 ms")
                                .arg(clock.elapsed())));
    }

    void sleepBlocksEvents()
    {
        bool fired = false;
        QTimer::singleShot(5, this, [&] { fired = true; });
        QElapsedTimer clock;
        clock.start();
        Sleep(100);
        QVERIFY(clock.elapsed() >= 100);
        QVERIFY(!fired);
        QTRY_VERIFY_EXPECTED(fired);
    }

    // A wait that runs when the program is told to end (say, in a dialog's work as the user
    // exits) would otherwise spin until its time is up: here a time far beyond the time limit.
    void endsWhenTheApplicationQuits()
    {
        qint64 waited = -1;
        QTimer::singleShot(0, this, [&] {
            QCoreApplication::exit(0);
            QElapsedTimer clock;
            clock.start();
            DelayMs(WaitLimit::StretchedMs);
            waited = clock.elapsed();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY2(waited >= 0 && waited < WaitLimit::ExpectedMs,
                 qPrintable(QStringLiteral("the wait went on for %1 ms after the application was "
                                           "told to quit")
                                .arg(waited)));
    }
};

ZR35_TEST_MAIN(TestDelayMs)
#include "tst_delayms.moc"
