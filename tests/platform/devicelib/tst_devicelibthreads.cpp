/*
 * Tests how the device library uses its threads. Server events and hot-plug calls arrive on a
 * library thread, not the test's. Each test builds a simulated bench and hooks the event recorder
 * to act inside the callback: it calls the library again, blocks, exits, or starts another server.
 * Then it waits, with time limits, for what should or should not arrive. The hot-plug counters,
 * the last thread and the other callback's count are file-level atomics shared with the callbacks,
 * and init zeroes them before every test.
 */
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "tests/platform/devicelib/simfixture.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/limitwatch.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>

#include <atomic>

namespace {

// Asked for anew at each use, so the returned array lives until the call that reads its constData
// has finished.
QByteArray r()
{
    return SimulationControl::receiverPath(QStringLiteral("R"));
}

// The receiver's path goes in as both of the first two arguments. The default callback feeds the
// event recorder, so its hook sees every event.
bool startOnReceiver(UsbServerEventCallback callback = &EventRecorder::callback)
{
    return UsbServerC_Start(r().constData(), r().constData(), callback);
}

// Hot-plug calls, per callback, with the thread of the last one.
std::atomic<int> hotPlugA{0};
std::atomic<int> hotPlugB{0};
std::atomic<Qt::HANDLE> hotPlugThread{nullptr};

// Stores the thread before the count, so a test that sees the count rise also reads this call's
// thread.
void countA()
{
    hotPlugThread = QThread::currentThreadId();
    ++hotPlugA;
}

void countB()
{
    hotPlugThread = QThread::currentThreadId();
    ++hotPlugB;
}

// Counts events reaching a replaced or second server's callback; a nonzero count after a
// replacement means the old callback was still called.
std::atomic<int> otherEvents{0};
void otherCallback(const unsigned char *, int, const unsigned char *, int)
{
    ++otherEvents;
}

// Checks the condition before the clock, so a condition already true returns at once; otherwise it
// polls every millisecond and gives false once timeoutMs has passed.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = WaitLimit::ExpectedMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// The GUI side of a program: a slot the event thread waits for through a blocking queued call,
// which itself calls the library.
class Gui : public QObject
{
    Q_OBJECT
public:
    std::atomic<int> slotRuns{0};
public slots:
    // Runs on the test thread, which owns the object, while the event thread waits blocked in its
    // callback. These library calls would hang if the library held something across the callback
    // that they also need.
    void refresh()
    {
        UsbFinderC_GetDeviceOnLine(r().constData());
        const QByteArray record = SimulationControl::storedRecord(QStringLiteral("M"));
        ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(record.constData()));
        ++slotRuns;
    }
};

} // namespace

class TestDeviceLibThreads : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        hotPlugA = 0;
        hotPlugB = 0;
        hotPlugThread = nullptr;
        otherEvents = 0;
    }

    // With the simulation's latency set to 2, the five events still match the five requests in the
    // order they were made: the whole record of 6912 bytes first, then command 0x4C, then types 4,
    // 18 and 14.
    void eventsComeInOrderOnTheServerThread()
    {
        SimulatedBench bench(oneMouseSet());
        SimulationControl::setLatency(2);
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        UsbServer_ReadDPILed();
        UsbServer_ReadBatteryLevel();
        UsbServer_ReadVersion();
        UsbServer_ReadConfig();
        QVERIFY(EventRecorder::waitForCount(5));
        const auto events = EventRecorder::events();
        QCOMPARE(events[0].payload.size(), 6912);
        QCOMPARE(events[1].command(), 0x4C);
        QCOMPARE(events[2].type(), 4);
        QCOMPARE(events[3].type(), 18);
        QCOMPARE(events[4].type(), 14);
        for (const auto &event : events) {
            // Every event comes on one library thread, never the test's.
            QVERIFY(event.thread != QThread::currentThreadId());
            QCOMPARE(event.thread, events[0].thread);
        }
    }

    // depth counts nested hook calls, so deepest stays 1 only if requests made inside the callback
    // are answered after it returns rather than by calling it again. The three events are the
    // record plus the two read replies.
    void aRequestFromTheCallbackIsAnsweredAfterItReturns()
    {
        SimulatedBench bench(oneMouseSet());
        std::atomic<int> depth{0};
        std::atomic<int> deepest{0};
        EventRecorder::setHook([&](const EventRecorder::Event &event) {
            deepest = qMax(deepest.load(), ++depth);
            if (event.type() == 8 && event.payload.size() == 6912) {
                // What the program's callback does after a whole record.
                UsbServer_ReadDPILed();
                UsbServer_ReadBatteryLevel();
                unsigned char mode = 's';
                UsbFinderC_GetLongRangeMode(r().constData(), &mode);
                ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(
                    SimulationControl::storedRecord(QStringLiteral("M")).constData()));
            }
            --depth;
        });
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        QVERIFY(EventRecorder::waitForCount(3));
        QCOMPARE(deepest.load(), 1);
    }

    void exitDoesNotWaitForABlockedCallback()
    {
        SimulatedBench bench(oneMouseSet());
        QSemaphore entered;
        QSemaphore release;
        // Each callback blocks until the test releases it, keeping the event thread inside the
        // first one.
        EventRecorder::setHook([&](const EventRecorder::Event &) {
            entered.release();
            release.acquire();
        });
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        UsbServer_ReadBatteryLevel(); // waits behind the blocked one
        QVERIFY(entered.tryAcquire(1, WaitLimit::ExpectedMs));

        // An Exit that waited for the callback would wait for ever: only this thread lets the
        // callback go. Past the time limit the watch lets it go, and the test fails on that.
        const char *fault = "Exit waited for the callback that was blocked inside it";
        // If Exit is still stuck when the time limit passes, the watch releases the callback;
        // callOff returning true means that happened, and the test fails.
        LimitWatch watch(fault, [&] { release.release(); });
        UsbServer_Exit();
        QVERIFY2(!watch.callOff(), fault);
        // Nothing is delivered once Exit has returned: not the waiting reply, not a new one.
        UsbServer_ReadConfig();
        SimulationControl::pressDpiButton(QStringLiteral("M"));
        // Ten releases let any further callback through at once, so only the library's own stop
        // keeps the count at one.
        release.release(10);
        QVERIFY(EventRecorder::waitForCount(1));
        QCOMPARE(EventRecorder::settledCount(), 1);
        QCOMPARE(EventRecorder::events().first().payload.size(), 6912);
    }

    void exitFromInsideTheCallback()
    {
        SimulatedBench bench(oneMouseSet());
        // The first event calls Exit on the event thread, so the battery reply never comes.
        EventRecorder::setHook([](const EventRecorder::Event &) { UsbServer_Exit(); });
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        UsbServer_ReadBatteryLevel();
        QVERIFY(EventRecorder::waitForCount(1));
        QCOMPARE(EventRecorder::settledCount(), 1);
    }

    void theCallbackMayWaitForAGuiThreadThatCallsTheLibrary()
    {
        SimulatedBench bench(oneMouseSet());
        Gui gui;
        EventRecorder::setHook([&](const EventRecorder::Event &) {
            // A blocking queued call parks the event thread until the test thread runs refresh,
            // which happens in processEvents or while the wait below handles events.
            QMetaObject::invokeMethod(&gui, "refresh", Qt::BlockingQueuedConnection);
        });
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        SimulationControl::pressDpiButton(QStringLiteral("M"));
        // Meanwhile the GUI thread calls the library too.
        for (int i = 0; i < 20; ++i) {
            UsbFinderC_GetDeviceOnLine(r().constData());
            QCoreApplication::processEvents();
        }
        // One slot run per event: the whole record and the DPI button press.
        QTRY_COMPARE_EXPECTED(gui.slotRuns.load(), 2);
        QVERIFY(EventRecorder::waitForCount(2));
    }

    void startReplacesTheServerAndItsCallback()
    {
        SimulatedBench bench(oneMouseSet());
        // The second start must replace the first, so otherCallback gets nothing even after the
        // library's pending callbacks are done.
        QVERIFY(startOnReceiver(&otherCallback));
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        QVERIFY(EventRecorder::waitForCount(1));
        QVERIFY(waitForLibraryCallbacks());
        QCOMPARE(otherEvents.load(), 0);
    }

    void theCallbackMayStartAnotherServer()
    {
        SimulatedBench bench(oneMouseSet());
        EventRecorder::setHook([](const EventRecorder::Event &) {
            // The new server takes over from inside the callback; the battery reply goes only to
            // its callback, and the recorder keeps just the first event.
            startOnReceiver(&otherCallback);
            UsbServer_ReadBatteryLevel();
        });
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        QVERIFY(waitFor([] { return otherEvents == 1; }));
        QCOMPARE(EventRecorder::settledCount(), 1);
        QCOMPARE(otherEvents.load(), 1);
    }

    void hotPlugCallsAfterRegistrationWhileDevicesArePresent()
    {
        SimulatedBench bench(oneMouseSet());
        // With a device present, registration brings one call, made on a library thread.
        StartUsbChanged(&countA, 600);
        QVERIFY(waitFor([] { return hotPlugA == 1; }));
        QVERIFY(hotPlugThread.load() != QThread::currentThreadId());
        QVERIFY(waitForLibraryCallbacks());
        QCOMPARE(hotPlugA.load(), 1);

        // Unplugging brings A's second call.
        SimulationControl::plugReceiver(QStringLiteral("R"), false);
        QVERIFY(waitFor([] { return hotPlugA == 2; }));
        // With nothing plugged in, a registration gets no call.
        StartUsbChanged(&countB, 600);
        QVERIFY(waitForLibraryCallbacks());
        QCOMPARE(hotPlugB.load(), 0);
        SimulationControl::plugReceiver(QStringLiteral("R"), true);
        QVERIFY(waitFor([] { return hotPlugB == 1; }));
        SimulationControl::setOnline(QStringLiteral("M"), false);
        QVERIFY(waitFor([] { return hotPlugB == 2; }));
        // countB's registration replaced countA, so A got none of the later changes.
        QCOMPARE(hotPlugA.load(), 2); // replaced
    }

    void stopEndsTheHotPlugCalls()
    {
        SimulatedBench bench(oneMouseSet());
        StartUsbChanged(&countA, 600);
        QVERIFY(waitFor([] { return hotPlugA == 1; }));
        // After Stop, neither the cable nor the receiver change brings a call.
        StopUsbChanged();
        SimulationControl::plugCable(QStringLiteral("M"), true);
        SimulationControl::plugReceiver(QStringLiteral("R"), false);
        QVERIFY(waitForLibraryCallbacks());
        QCOMPARE(hotPlugA.load(), 1);
    }

    // A slow machine's report of a registration: held back, it comes once when let go, the plug
    // changes meanwhile merged into it; later changes are reported again one by one. A held
    // report that a newer registration replaced is dropped.
    void aHeldRegistrationReportComesOnceWhenLetGo()
    {
        SimulatedBench bench(oneMouseSet());
        SimulationControl::holdRegistrationReports(true);
        StartUsbChanged(&countA, 600);
        // A plug change while the report is held must merge into it, not come as a call of its
        // own.
        QVERIFY(SimulationControl::plugCable(QStringLiteral("M"), true));
        QVERIFY(waitForLibraryCallbacks());
        QVERIFY2(hotPlugA.load() == 0, "the held report or the plug change was delivered");
        SimulationControl::holdRegistrationReports(false);
        QVERIFY(waitFor([] { return hotPlugA == 1; }));
        QVERIFY(waitForLibraryCallbacks());
        QCOMPARE(hotPlugA.load(), 1);
        QVERIFY(SimulationControl::plugCable(QStringLiteral("M"), false));
        // Once let go, each change is reported again on its own.
        QVERIFY(waitFor([] { return hotPlugA == 2; }));

        SimulationControl::holdRegistrationReports(true);
        StartUsbChanged(&countA, 600);
        // B's registration replaces A's held report, which is dropped: A stays at 2.
        StartUsbChanged(&countB, 600);
        SimulationControl::holdRegistrationReports(false);
        QVERIFY(waitFor([] { return hotPlugB == 1; }));
        QVERIFY(waitForLibraryCallbacks());
        QCOMPARE(hotPlugA.load(), 2);
        QCOMPARE(hotPlugB.load(), 1);
    }

    void callsAreLoggedWithTheirThread()
    {
        SimulatedBench bench(oneMouseSet());
        // The battery read is issued from inside the callback, so the log shows it on the
        // library's thread, named "device server".
        EventRecorder::setHook([](const EventRecorder::Event &) { UsbServer_ReadBatteryLevel(); });
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        QVERIFY(EventRecorder::waitForCount(2));
        const auto reads = SimulationControl::calls(QStringLiteral("UsbServer_ReadBatteryLevel"));
        QVERIFY(!reads.isEmpty());
        QVERIFY(reads.first().thread != QThread::currentThreadId());
        QCOMPARE(reads.first().threadName, QByteArray("device server"));
        const auto starts = SimulationControl::calls(QStringLiteral("UsbServerC_Start"));
        QCOMPARE(starts.size(), 1);
        // Start is logged once, on the test thread, with the receiver path as its arguments.
        QCOMPARE(starts.first().thread, QThread::currentThreadId());
        QCOMPARE(starts.first().arguments, QString::fromLatin1(r()));
    }

    // Last: the process ends while an event thread is blocked in the callback for good, as when
    // the callback waits for a GUI loop that has already ended. Exit must neither hang nor leak.
    void processExitsWithACallbackBlocked()
    {
        // Allocated and never freed or released, so the hook blocks for good and the semaphore is
        // never destroyed while the thread still waits on it.
        static QSemaphore *never = new QSemaphore;
        EventRecorder::reset();
        QVERIFY(loadDeviceSet(oneMouseSet()));
        EventRecorder::setHook([](const EventRecorder::Event &) { never->acquire(); });
        QVERIFY(startOnReceiver());
        UsbServer_ReadAllFlashData();
        // Returns once the simulation logs an event callback call, that is, with the event thread
        // inside the hook; the process then ends with it blocked.
        QVERIFY(waitFor(
            [] { return !SimulationControl::calls(QStringLiteral("event callback")).isEmpty(); }));
    }
};

ZR35_TEST_MAIN(TestDeviceLibThreads)
#include "tst_devicelibthreads.moc"
