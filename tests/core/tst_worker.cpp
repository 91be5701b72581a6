#include "core/blockingconnect.h"
#include "core/devicecache.h"
#include "core/devicediscovery.h"
#include "core/deviceeventcallback.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/worker.h"
#include "platform/devicelib/configurationimage.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/eventwire.h"
#include "platform/devicelib/simulationcontrol.h"
#include "tests/linksupport/hubrecorder.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/ownprocess.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/workerthread.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTimer>

#include <cstring>
#include <functional>
#include <utility>

namespace {

constexpr auto &state = State;

// A record that differs from the mouse's in every global byte, as a cache file from another day.
FlashDataMap cachedRecord()
{
    FlashDataMap record = LinkFixture::storedRecord();
    record.ReportRate = 64;
    record.SleepTime = 90;
    return record;
}

// The pass may wait for this thread (blocking emissions), so the wait keeps delivering events.
bool passEnded()
{
    QThread *worker = state().WorkerThread.load();
    QDeadlineTimer deadline(WaitLimit::ExpectedMs);
    while (worker->isRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !worker->isRunning();
}

// Beside receiverWithMouse(): a second receiver with its mouse awake.
const QString SecondReceiverWithMouse = QStringLiteral(
    "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\nReceiverId=0x5A, 0x35, 0x02\n"
    "[M2]\nType=Mouse\nCid=12\nMid=10\nReceiver=R2\n");

const QStringList passCalls = {"UsbServerC_Start", "UsbServer_SetPCDriverStatus",
                               "UsbServer_ReadAllFlashData"};

// Stands in for a page that takes the record and the form: calls the hook set for each, once.
class PageProbe : public QObject
{
    Q_OBJECT
public:
    std::function<void()> onButton;
    std::function<void()> onForm;

    PageProbe()
    {
        ConnectBlocking(&PostMsg::SigUpDataLightUIButton, this, &PageProbe::SlotButton);
        ConnectBlocking(&PostMsg::SigForm, this, &PageProbe::SlotForm);
    }

private slots:
    void SlotButton()
    {
        if (auto hook = std::exchange(onButton, nullptr))
            hook();
    }
    void SlotForm()
    {
        if (auto hook = std::exchange(onForm, nullptr))
            hook();
    }
};

const char StopChildVariable[] = "ZR35_WORKER_STOP_CHILD";

// A page of a blocking signal that no pass emits itself, as a device-library callback's would be:
// the pass waits in it all the same, on its own thread, as its announcement reaches the page. The
// page also takes the announcement itself later, as the device page shell does.
class LateBlockingPage : public QObject
{
    Q_OBJECT
public:
    QSemaphore waiting;
    bool stopping = false;
    bool announcedWhileStopping = false;

    LateBlockingPage()
    {
        connect(PostMsg::GetInstance(), &PostMsg::SigUpDataParam, this,
                &LateBlockingPage::SlotUpDataParam);
        ConnectBlocking(&PostMsg::SigLongRangeMode, this, &LateBlockingPage::SlotLongRangeMode);
        connect(
            PostMsg::GetInstance(), &PostMsg::SigUpDataParam, this,
            [this] {
                waiting.release();
                emit PostMsg::GetInstance()->SigLongRangeMode(true);
            },
            Qt::DirectConnection);
    }

private slots:
    void SlotLongRangeMode(bool) {}
    void SlotUpDataParam() { announcedWhileStopping = announcedWhileStopping || stopping; }
};

} // namespace

class TestWorker : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(LinkFixture::loadDevices(LinkFixture::receiverWithMouse()));
        DeviceState::ResetForTest();
        m_recorder.reset(new HubRecorder);
        m_service.reset(new WorkerThreadOwner);
        QVERIFY(m_service->worker());
        m_device = LinkFixture::deviceInfo(LinkFixture::receiverPath(), 1);
        // The home page's tile click: the device goes to the service through the hub.
        emit PostMsg::GetInstance()->SigSelectMouseInfo(m_device);
        state().DevicePath.set(LinkFixture::receiverPath());
        state().OnDevicePage = 1;
        const QString cache = DeviceCachePath(state().DeviceCacheName.get());
        QFile::remove(cache);
        QDir().mkpath(QFileInfo(cache).absolutePath()); // made at start-up
        SimulationControl::clearLog();
    }
    void cleanup()
    {
        m_service.reset();
        Worker::SetFinishLimitForTests(0);
        DeviceLink::StopServer();
        QVERIFY(waitForLibraryCallbacks());
        m_recorder.reset();
    }

    void constructionPreparesTheService()
    {
        QCOMPARE(state().DevicePath.get(), LinkFixture::receiverPath());
        QCOMPARE(state().CurrentDeviceInfo.get().Path, m_device.Path);
        QCOMPARE(state().DeviceCacheName.get(), QStringLiteral("Device_CID0C_MID0A.bin"));
        QVERIFY(state().ReadAllPending.pending());
        QCOMPARE(state().ShowBatteryValueSetting.load(), 1);
        QTimer *timer = state().OnlineCheckTimer.load();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 1300);
        QVERIFY(state().ConfigRereadTimer.get().isValid());
        QVERIFY(!state().WorkerThread.load()->isRunning()); // constructing starts no pass
    }

    void passReadsTheWholeConfiguration()
    {
        StartWorkerPass();
        QTRY_VERIFY_EXPECTED(m_recorder->count("Form") == 1);
        QVERIFY(followUpsArrived());
        QVERIFY(passEnded());

        QCOMPARE(SimulationControl::driverStatus(), 1);
        QCOMPARE(LinkFixture::operations(passCalls), passCalls);
        QCOMPARE(LinkFixture::operations({"UsbServer_ReadDPILed", "UsbServer_ReadBatteryLevel",
                                          "UsbServer_ReadVersion", "UsbServer_ReadConfig"}),
                 QStringList({"UsbServer_ReadDPILed", "UsbServer_ReadBatteryLevel",
                              "UsbServer_ReadVersion", "UsbServer_ReadConfig"}));
        const QStringList events = m_recorder->events();
        QCOMPARE(events.first(), QStringLiteral("Param(0)"));
        QCOMPARE(m_recorder->count("Button"), 1);
        QCOMPARE(m_recorder->count("Light"), 1);
        QCOMPARE(m_recorder->count("Sensor"), 1);
        QVERIFY(events.indexOf("Button") < events.indexOf("Light"));
        QVERIFY(events.indexOf("Light") < events.indexOf("Sensor"));
        QVERIFY(events.indexOf("Sensor") < events.indexOf("Form"));
        QCOMPARE(SimulationControl::receivedRecords().size(), 1);
        COMPARE_RECORDS(state().CurrentFlashData.get(), LinkFixture::storedRecord());
        QVERIFY(!state().ReadAllPending.pending());
        QCOMPARE(int(state().OnlineAtLastRead.load()), 1);
        QCOMPARE(int(state().CurrentDeviceInfo.get().Online), 1);

        // The same device again, nothing changed: no server start, no signals.
        m_recorder->clear();
        SimulationControl::clearLog();
        StartWorkerPass();
        QVERIFY(passEnded());
        QVERIFY(!state().ReadAllPending.pending());
        QVERIFY(waitForLibraryCallbacks()); // what the pass started or posted has come
        QVERIFY(LinkFixture::operations(passCalls).isEmpty());
        QVERIFY(m_recorder->events().isEmpty());

        // Back from the home page, the same device counts as changed: leaving the page made the
        // selection a generation of its own.
        DeviceLink::PageLeft();
        StartWorkerPass();
        QTRY_VERIFY_EXPECTED(m_recorder->count("Form") == 1);
        QCOMPARE(m_recorder->events().first(), QStringLiteral("Param(0)"));
    }

    void noPassWithoutPendingRead()
    {
        ClearReadAllPending();
        state().WorkerThread.load()->start();
        QVERIFY(passEnded());
        QVERIFY(waitForLibraryCallbacks()); // what the pass started or posted has come
        QVERIFY(SimulationControl::calls().isEmpty());
        QVERIFY(m_recorder->events().isEmpty());
    }

    // A pass asked for while one runs (the mouse reported a configuration change) is not lost to
    // the running one: the service runs a round of its own for it.
    void requestDuringAPassGetsARoundOfItsOwn()
    {
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M1"), false));
        QVERIFY(SaveDeviceCache(state().DeviceCacheName.get(), cachedRecord()));
        m_recorder->slotDelayMs = 30; // the pages are slow to fill
        StartWorkerPass();
        // The pass is under way: it waits for the pages, one record after the other.
        QTRY_VERIFY_EXPECTED(m_recorder->count("Button") == 1);
        QVERIFY(state().WorkerThread.load()->isRunning());
        state().RereadRequested = state().Selection.generation();
        StartWorkerPass();
        QVERIFY(passEnded());
        QCOMPARE(m_recorder->count("Form"), 2);
        QCOMPARE(SimulationControl::calls("UsbServerC_Start").size(), 2);
        QVERIFY(!state().ReadAllPending.pending());
    }

    // The device's whole record arrives while a pass waits for the pages, and while the pages are
    // slow to take that record the pass is asked for again: the record's arrival neither answers
    // nor drops that request, and the pass runs again for it.
    void passRequestedDuringAFullRecordsTailRuns()
    {
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M1"), false));
        QVERIFY(SaveDeviceCache(state().DeviceCacheName.get(), cachedRecord()));
        // The server an earlier pass left running for the device.
        QVERIFY(DeviceLink::StartServerForSelection());
        SimulationControl::clearLog();
        const QByteArray header = EventWire::header(8, 0, FullConfigurationSize, 0, 0);
        const QByteArray payload = ConfigurationImage::encode(LinkFixture::storedRecord().bytes());

        PageProbe probe;
        bool delivered = false;
        bool asked = false;
        probe.onButton = [&] {
            // The pass waits in its first emission; the record comes now, and its pages are slow.
            probe.onForm = [&] {
                state().RereadRequested = state().Selection.generation();
                StartWorkerPass();
                asked = true;
            };
            delivered = runOnWorkerThread([&] {
                DeviceEventCallback(
                    reinterpret_cast<const uchar *>(header.constData()), int(header.size()),
                    reinterpret_cast<const uchar *>(payload.constData()), FullConfigurationSize);
            });
        };
        StartWorkerPass();
        QVERIFY(passEnded());
        QVERIFY(delivered);
        QVERIFY(asked);
        // The first pass and the one asked for during the record's tail each started the server.
        QCOMPARE(SimulationControl::calls("UsbServerC_Start").size(), 2);
        QVERIFY(!state().ReadAllPending.pending());
    }

    void homePageNeverRefreshes()
    {
        state().OnDevicePage = 0;
        StartWorkerPass();
        QVERIFY(passEnded());
        QVERIFY(waitForLibraryCallbacks()); // what the pass started or posted has come
        QVERIFY(LinkFixture::operations(passCalls).isEmpty());
        QVERIFY(m_recorder->events().isEmpty());
        QCOMPARE(int(state().OnlineAtLastRead.load()), 1);
    }

    void offlineDevice_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("with a cache file") << true;
        QTest::newRow("without a cache file") << false;
    }
    void offlineDevice()
    {
        QFETCH(bool, cached);
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M1"), false));
        if (cached)
            QVERIFY(SaveDeviceCache(state().DeviceCacheName.get(), cachedRecord()));
        const FlashDataMap before = state().CurrentFlashData.get();

        StartWorkerPass();
        QVERIFY(passEnded());
        QVERIFY(waitForLibraryCallbacks()); // what the pass started or posted has come

        // Nothing was read from the mouse: once it answers, a pass reads it.
        QCOMPARE(state().RereadWhenOnline.load(), state().Selection.generation());
        if (cached) {
            QCOMPARE(m_recorder->events(), QStringList({"Button", "Light", "Sensor", "Form"}));
            for (const FlashDataMap &record : m_recorder->records())
                COMPARE_RECORDS(record, cachedRecord());
        } else {
            // The pages' defaults are not the mouse's settings: the user is told it is offline.
            QCOMPARE(m_recorder->events(), QStringList({"FormReset", "OffLine(0)"}));
        }
        COMPARE_RECORDS(state().CurrentFlashData.get(), before);
        // The server runs all the same: the device's events come once it answers.
        QCOMPARE(LinkFixture::operations(passCalls), passCalls);
        QCOMPARE(state().RecheckOnline.load(), state().Selection.generation());
        QCOMPARE(int(state().CurrentDeviceInfo.get().Online), 0);
        QCOMPARE(int(state().OnlineAtLastRead.load()), 0);
    }

    void deviceComingBackClosesTheNoticeAndRereads()
    {
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M1"), false));
        StartWorkerPass();
        QVERIFY(passEnded());
        QTRY_COMPARE_EXPECTED(m_recorder->events(), QStringList({"FormReset", "OffLine(0)"}));
        // The pass that found the mouse asleep asked for the read itself.
        QCOMPARE(state().RereadWhenOnline.load(), state().Selection.generation());
        Worker *worker = state().WorkerThread.load();

        worker->SlotCheckOnline(); // still offline: nothing
        QCOMPARE(m_recorder->count("CloseOffOnline"), 0);
        QCOMPARE(state().RecheckOnline.load(), state().Selection.generation());

        QVERIFY(SimulationControl::setOnline(QStringLiteral("M1"), true));
        m_recorder->clear();
        worker->SlotCheckOnline();
        QCOMPARE(state().RecheckOnline.load(), quint64(0));
        QCOMPARE(state().RereadWhenOnline.load(), quint64(0));
        QTRY_VERIFY_EXPECTED(m_recorder->count("Form") == 1);
        QCOMPARE(m_recorder->events().mid(0, 2), QStringList({"CloseOffOnline", "Param(0)"}));
    }

    // What the online check was asked for one selection is not done for the next: the other
    // device opened, or the same one opened again, answers for itself, and on the home page the
    // request goes whatever the receiver's kind.
    void requestOfALeftSelectionIsDropped_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("another device opened") << "other";
        QTest::newRow("same device opened again") << "same";
        QTest::newRow("home page, receiver of kind 0") << "home";
    }
    void requestOfALeftSelectionIsDropped()
    {
        QFETCH(QString, then);
        QVERIFY(
            LinkFixture::loadDevices(LinkFixture::receiverWithMouse() + SecondReceiverWithMouse));
        PostMsg *hub = PostMsg::GetInstance();
        if (then == QLatin1String("home")) {
            m_device.Kind = 0;
            emit hub->SigSelectMouseInfo(m_device);
        }
        // The device's offline notice asked for a re-check and a re-read, a configuration change
        // for that read to be announced; the page is left.
        RereadOnceItAnswers(state().Selection.generation());
        state().RereadRequested = state().Selection.generation();
        DeviceLink::PageLeft();
        state().OnDevicePage = 0;
        emit hub->SigMainPageChange();
        ClearReadAllPending();
        if (then != QLatin1String("home")) {
            const DeviceAllInfo next =
                then == QLatin1String("other")
                    ? LinkFixture::deviceInfo(LinkFixture::receiverPath(QStringLiteral("R2")), 1)
                    : m_device;
            emit hub->SigSelectMouseInfo(next);
            state().DevicePath.set(next.Path.toLatin1());
            state().OnDevicePage = 1;
        }
        SimulationControl::clearLog();

        state().WorkerThread.load()->SlotCheckOnline();
        QVERIFY(passEnded());
        QVERIFY(waitForLibraryCallbacks()); // what a pass started or posted has come
        QCOMPARE(state().RecheckOnline.load(), quint64(0));
        QCOMPARE(state().RereadWhenOnline.load(), quint64(0));
        QVERIFY(m_recorder->events().isEmpty());
        QVERIFY(LinkFixture::operations(passCalls).isEmpty());

        // The next pass does not announce the read as the left selection's configuration change.
        StartWorkerPass();
        QVERIFY(passEnded());
        QVERIFY(waitForLibraryCallbacks());
        QVERIFY(!m_recorder->events().contains(QStringLiteral("Param(1)")));
        QCOMPARE(state().RereadRequested.load(), quint64(0));
    }

    // The page follows the mouse from its receiver to its cable: what was asked for the mouse on
    // its receiver is done on its cable. The read there is the one asked for, announced as the
    // configuration change asked, and the online check closes the offline notice.
    void requestOfTheMouseFollowsItToItsCable()
    {
        const quint64 onReceiver = state().Selection.generation();
        RereadOnceItAnswers(onReceiver);
        state().RereadRequested = onReceiver;
        QVERIFY(SimulationControl::plugCable(QStringLiteral("M1"), true));

        SelectOnlineDevice(LinkFixture::deviceInfo(LinkFixture::cablePath(), 2));
        QVERIFY(state().Selection.generation() != onReceiver);
        QCOMPARE(state().DevicePath.get(), LinkFixture::cablePath());
        QTRY_VERIFY_EXPECTED(m_recorder->count("Form") == 1);
        QVERIFY(passEnded());
        QCOMPARE(m_recorder->events().first(), QStringLiteral("Param(1)"));
        QCOMPARE(state().RereadRequested.load(), quint64(0));
        QCOMPARE(state().RereadWhenOnline.load(), quint64(0));
        QCOMPARE(state().RecheckOnline.load(), onReceiver);

        QVERIFY(waitForLibraryCallbacks());
        m_recorder->clear();
        SimulationControl::clearLog();
        state().WorkerThread.load()->SlotCheckOnline();
        QCOMPARE(m_recorder->events(), QStringList({"CloseOffOnline"}));
        QCOMPARE(state().RecheckOnline.load(), quint64(0));
        // Read once: the online check does not read the mouse again.
        QVERIFY(passEnded());
        QVERIFY(waitForLibraryCallbacks());
        QVERIFY(LinkFixture::operations(passCalls).isEmpty());
    }

    void onlineCheckWaitsDuringFirmwareUpdate()
    {
        state().RecheckOnline = state().Selection.generation();
        state().UpdateIdle = 0;
        state().DeviceOnline = 1;
        state().RereadWhenOnline = state().Selection.generation();
        Worker *worker = state().WorkerThread.load();
        worker->SlotCheckOnline();
        // No poll and no notice closing, but the due re-read starts.
        QVERIFY(SimulationControl::calls("UsbFinderC_GetDeviceOnLine").isEmpty());
        QCOMPARE(state().RecheckOnline.load(), state().Selection.generation());
        QVERIFY(passEnded());
        QCOMPARE(state().RereadWhenOnline.load(), quint64(0));
        QVERIFY(!LinkFixture::operations(passCalls).isEmpty());
        state().UpdateIdle = 1;
    }

    void configurationChangeForcesAnnouncedRefresh()
    {
        StartWorkerPass();
        QTRY_VERIFY_EXPECTED(m_recorder->count("Form") == 1);
        QVERIFY(followUpsArrived());
        QVERIFY(passEnded());
        m_recorder->clear();
        state().RereadRequested = state().Selection.generation();
        StartWorkerPass();
        QTRY_VERIFY_EXPECTED(m_recorder->count("Form") == 1);
        QCOMPARE(m_recorder->events().first(), QStringLiteral("Param(1)"));
        QCOMPARE(state().RereadRequested.load(), quint64(0));
    }

    // The end of the service lets a pass that waits for this thread go at once, by delivering
    // what it waits in, instead of sitting out its limit for the pass and dropping the calls then.
    // That limit is stretched far beyond anything the end takes, so only an end that sits it out
    // takes the time limit.
    void stoppingWhileThePassWaitsForTheGuiThread()
    {
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M1"), false));
        QVERIFY(SaveDeviceCache(state().DeviceCacheName.get(), cachedRecord()));
        m_recorder->slotDelayMs = 20;
        m_recorder->armEmissionProbe();
        StartWorkerPass();
        // The pass now waits for this thread to run the page slots; the page shell goes away.
        QVERIFY(m_recorder->waitForBlockingEmission());
        Worker::SetFinishLimitForTests(WaitLimit::StretchedMs);
        QElapsedTimer elapsed;
        elapsed.start();
        m_service.reset();
        QVERIFY2(elapsed.elapsed() < WaitLimit::ExpectedMs,
                 qPrintable(QStringLiteral("the end of the service sat out its limit for the "
                                           "pass: %1 ms")
                                .arg(elapsed.elapsed())));
        QVERIFY(!state().WorkerThread.load());
    }

    // Whichever blocking signal the pass waits in, stopping the service delivers it and ends the
    // pass at once, and delivers nothing else: a page's other queued calls wait for the event loop.
    // A stop that waited out its time would end the process with the thread still running, so the
    // stop runs in a process of its own, which gets the room to sit out the stretched limit and
    // say so.
    void stoppingWhileThePassWaitsInAnyBlockingSignal()
    {
        const OwnProcessRun child =
            runTestFunctionAlone(QStringLiteral("stopWhileThePassWaitsInAnyBlockingSignalInChild"),
                                 StopChildVariable, WaitLimit::StretchedMs + WaitLimit::ExpectedMs);
        QVERIFY2(child.finished, child.output.constData());
        QVERIFY2(!child.failed, child.output.constData());
        QVERIFY2(child.output.contains("PASS   : TestWorker::"
                                       "stopWhileThePassWaitsInAnyBlockingSignalInChild()"),
                 child.output.constData());
    }

    // Runs only inside the child of the test above.
    void stopWhileThePassWaitsInAnyBlockingSignalInChild()
    {
        if (!qEnvironmentVariableIsSet(StopChildVariable))
            QSKIP("runs in the child process of stoppingWhileThePassWaitsInAnyBlockingSignal");
        LateBlockingPage page;
        StartWorkerPass();
        QVERIFY(page.waiting.tryAcquire(1, WaitLimit::ExpectedMs));
        // Only a stop that sits out its limit for the pass takes the time limit.
        Worker::SetFinishLimitForTests(WaitLimit::StretchedMs);
        QElapsedTimer elapsed;
        elapsed.start();
        page.stopping = true;
        m_service.reset();
        page.stopping = false;
        QVERIFY2(elapsed.elapsed() < WaitLimit::ExpectedMs,
                 qPrintable(QStringLiteral("the stop sat out its limit for the pass: %1 ms")
                                .arg(elapsed.elapsed())));
        QVERIFY(!state().WorkerThread.load());
        QVERIFY(!page.announcedWhileStopping);
    }

private:
    // The answers to the reads that follow a full record: DPI light, battery, version, profile,
    // and the receiver's LED reply after the LED mode announced with the record.
    bool followUpsArrived()
    {
        QDeadlineTimer deadline(WaitLimit::ExpectedMs);
        const auto arrived = [this] {
            const QStringList events = m_recorder->events();
            return events.contains("Setver(0)") && events.contains("ConfigUI(4,0,true)") &&
                   events.contains("DpiLed") && events.contains("Battery(false,80,true)") &&
                   m_recorder->count("Rgb(2)") == 2;
        };
        while (!arrived() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return arrived();
    }

    QScopedPointer<HubRecorder> m_recorder;
    QScopedPointer<WorkerThreadOwner> m_service;
    DeviceAllInfo m_device;
};

ZR35_TEST_MAIN(TestWorker)
#include "tst_worker.moc"
