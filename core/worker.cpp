#include "core/worker.h"

#include "core/blockingconnect.h"
#include "core/configini.h"
#include "core/deviceanswers.h"
#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/pagepause.h"
#include "core/postmsg.h"
#include "core/selectionmark.h"
#include "platform/devicelib/devicelib.h"
#include "platform/diagnostics.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

constexpr int OnlineCheckIntervalMs = 1300;
// How long the end of the service waits for a running pass (FinishPass); a test may stretch it.
constexpr int FinishLimitMs = 5000;
int FinishLimitForTestsMs = 0;

// Delivers (or, with drop, throws away) the blocking hub calls waiting for the GUI thread,
// whichever signal they come from, and nothing else: whichever emission the pass waits in, directly
// or through a device-library callback that its server stop waits for, is among them, while the
// pages' other queued calls (an announced parameter update would open its dialog), hot-plug notices
// and the other work of the GUI thread keep their turn. A slot served may delete another
// receiver, whose calls are then skipped. GUI thread.
void servePassCalls(bool drop)
{
    for (const QPointer<QObject> &receiver : BlockingReceivers()) {
        if (!receiver)
            continue;
        if (drop)
            QCoreApplication::removePostedEvents(receiver, QEvent::MetaCall);
        else
            QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
    }
}

} // namespace

Worker::Worker() : QThread(nullptr)
{
    DeviceState &s = State();
    s.ReadAllPending.request();
    s.ConfigRereadTimer.with([](ThrottleClock &timer) { timer.start(); });
    s.DevicePath.set(PathPlaceholder);
    s.DeviceOnline = 0;

    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Worker::SlotCheckOnline);
    timer->setInterval(PagePause::Scaled(OnlineCheckIntervalMs));
    timer->start();
    s.OnlineCheckTimer = timer;

    connect(PostMsg::GetInstance(), &PostMsg::SigSelectMouseInfo, this,
            &Worker::SlotSelectMouseInfo);
    // Queued by name so that Qt takes the signal's (empty) argument list now. Otherwise the
    // ending thread looks it up through this object's meta-object as it emits, a read that only
    // Qt's own lock orders before the owner's stop() has waited and deletes the object.
    connect(this, SIGNAL(finished()), this, SLOT(RestartForLateRequest()), Qt::QueuedConnection);

    s.ShowBatteryValueSetting = ConfigIni::instance()->intValue(QStringLiteral("Option"),
                                                                QStringLiteral("ShowBatteryValue"));
}

Worker::~Worker()
{
    FinishPass(FinishLimitForTestsMs > 0 ? FinishLimitForTestsMs : FinishLimitMs);
    DeviceState &s = State();
    if (s.OnlineCheckTimer.load() && s.OnlineCheckTimer.load()->parent() == this)
        s.OnlineCheckTimer = nullptr;
}

bool Worker::FinishPass(int timeoutMs)
{
    // The pass may be waiting for a page's slot on this very thread (a blocking emission); only
    // delivering those calls lets it go on to its end.
    QDeadlineTimer deadline(timeoutMs);
    while (!wait(10)) {
        if (deadline.hasExpired()) {
            // Last resort when the GUI thread cannot serve the pass: dropping its queued calls
            // releases the emission it waits in.
            servePassCalls(true);
            return wait(1000);
        }
        servePassCalls(false);
    }
    return true;
}

void Worker::SetFinishLimitForTests(int milliseconds)
{
    FinishLimitForTestsMs = milliseconds;
}

void Worker::RestartForLateRequest()
{
    if (State().WorkerThread.load() == this && State().ReadAllPending.pending())
        start(QThread::InheritPriority);
}

void Worker::SlotSelectMouseInfo(const DeviceAllInfo &device)
{
    // The description and the path change together: a pass never judges one device and opens
    // another.
    State().Selection.select(device);
    State().DeviceCacheName.set(DeviceCacheFileName(device.Cid, device.Mid));
}

void Worker::SlotCheckOnline()
{
    DeviceState &s = State();
    // A request of a device the user has left, or of the same device before it was opened again,
    // is not done for the selection now; one of the same mouse before the page followed it to its
    // cable is.
    const DeviceSelection &selection = s.Selection;
    SelectionMark::dropOther(s.RecheckOnline, selection);
    SelectionMark::dropOther(s.RereadWhenOnline, selection);
    if (SelectionMark::isFor(s.RecheckOnline, selection)) {
        if (!s.DevicePageTakesWork()) {
            if (s.CurrentDeviceInfo.get().Kind != 0)
                SelectionMark::take(s.RecheckOnline, selection);
        } else if (s.UpdateIdle.load() == 1) {
            const bool online = SelectedDeviceAnswers();
            s.DeviceOnline = online ? 1 : 0;
            s.LastPassOnline = 0;
            if (!online)
                return;
            // A notice about a refused write is not about the device being away.
            if (!s.KeepOfflineNotice.load())
                emit PostMsg::GetInstance()->SigCloseOffOnline();
            SelectionMark::take(s.RecheckOnline, selection);
        }
    }
    if (s.DeviceOnline.load() && SelectionMark::take(s.RereadWhenOnline, selection))
        StartWorkerPass();
}

void RereadOnceItAnswers(quint64 selection)
{
    DeviceState &s = State();
    s.RecheckOnline = selection;
    s.RereadWhenOnline = selection;
}

// Runs on the worker's own thread.
void Worker::run()
{
    PassRequests &requests = State().ReadAllPending;
    // Each round serves the requests made before it began; one made meanwhile gets a round of
    // its own.
    while (requests.pending()) {
        const quint64 serving = requests.begin();
        Pass();
        requests.served(serving);
    }
}

// Runs on the worker's own thread.
void Worker::Pass()
{
    DeviceState &s = State();
    // Read once, whole: the device judged is the device opened.
    const DeviceSelection::Snapshot selection = s.Selection.get();
    // The user may leave the page (a close or the back arrow may still wait for the device with
    // the page shown), pick another device, or start a pairing on it, while the pages take their
    // time.
    const auto stillWanted = [&] {
        return s.DevicePageTakesWork() && s.Selection.generation() == selection.Generation;
    };
    if (!s.DeviceOnline.load())
        s.DeviceOnline = DeviceAnswers(selection.Path) ? 1 : 0;

    const DeviceAllInfo &device = selection.Info;
    SelectionMark::dropOther(s.RereadRequested, s.Selection);
    // A page opened again on the same device is a new selection: it is shown and read as the
    // first opening was, also where the device still sleeps as it did when the page was left and
    // its online state tells nothing new. What the page left asked of the online check went with
    // it.
    const bool changed = selection.Generation != LastPassSelection || device.Path != LastPassPath ||
                         device.Kind != LastPassKind ||
                         s.DeviceOnline.load() != s.LastPassOnline.load() ||
                         SelectionMark::isFor(s.RereadRequested, s.Selection);
    if (!changed || !s.DevicePageTakesWork()) {
        s.OnlineAtLastRead = s.DeviceOnline.load();
        return;
    }

    PostMsg *hub = PostMsg::GetInstance();
    if (DeviceAnswers(selection.Path)) {
        s.Selection.updateIf(selection.Generation, [](DeviceAllInfo &info) { info.Online = 1; });
        if (SelectionMark::take(s.RereadRequested, s.Selection)) {
            emit hub->SigUpDataParam(1);
        } else if (!s.ImportBusy.load()) {
            emit hub->SigUpDataParam(0);
        }
    } else {
        // Nothing is read from a device that sleeps: once it answers, a pass reads it, so that
        // what is written to it is its own record.
        RereadOnceItAnswers(selection.Generation);
        s.Selection.updateIf(selection.Generation, [](DeviceAllInfo &info) { info.Online = 0; });
        // The pages show what the device held when it was last seen; the current record is left
        // alone.
        FlashDataMap cached{};
        if (LoadDeviceCache(s.DeviceCacheName.get(), &cached)) {
            emit hub->SigUpDataLightUIButton(FlashDataMap(cached));
            if (!stillWanted())
                return;
            emit hub->SigUpDataLightLight(FlashDataMap(cached));
            if (!stillWanted())
                return;
            emit hub->SigUpDataLightSensor(FlashDataMap(cached));
            if (!stillWanted())
                return;
            emit hub->SigForm();
        } else {
            emit hub->SigFormReset();
            // With nothing on record the pages show their defaults, which are not the device's
            // settings: the user is told that the device is offline before taking them for its
            // own. The notice closes itself once the device answers.
            if (!stillWanted())
                return;
            emit hub->SigMouseOffLineo(0);
        }
    }
    // A server the pass starts belongs to the page the user is on.
    if (!stillWanted())
        return;
    LastPassPath = device.Path;
    LastPassKind = device.Kind;
    LastPassSelection = selection.Generation;

    // Started for an offline device too: its events come once it answers.
    const quint64 server = DeviceLink::StartServer(selection.Path, selection.Generation);
    if (!server)
        return;
    qCDebug(lcDiagnostics) << "OnlinA";
    UsbServer_SetPCDriverStatus(1);
    DeviceLink::RequestFullRead();
    if (!stillWanted()) {
        // Left while the server started: the device must not stay told that the program is
        // attached, and nothing of it may reach the record.
        DeviceLink::AbandonServer(server);
        return;
    }
    s.LastPassOnline = s.DeviceOnline.load();
    qCDebug(lcDiagnostics) << "OnlinB";
    s.OnlineAtLastRead = s.DeviceOnline.load();
}

OnlineCheckKept::OnlineCheckKept()
{
    QTimer *timer = State().OnlineCheckTimer.load();
    if (!timer || timer->isActive())
        return;
    timer->start();
    m_started = timer;
}

OnlineCheckKept::~OnlineCheckKept()
{
    // The service ended meanwhile (the page was left) has stopped its check itself.
    if (m_started && State().OnlineCheckTimer.load() == m_started.data())
        m_started->stop();
}

void ClearReadAllPending()
{
    State().ReadAllPending.clear();
}

void StartWorkerPass()
{
    Worker *worker = State().WorkerThread.load();
    if (!worker)
        return;
    State().ReadAllPending.request();
    worker->start(QThread::InheritPriority);
}

WorkerThreadOwner::WorkerThreadOwner()
{
    // Only the GUI thread creates the service: nothing comes between the look and the store.
    if (State().WorkerThread.load())
        return;
    m_worker = new Worker;
    State().WorkerThread.m_worker = m_worker;
}

WorkerThreadOwner::~WorkerThreadOwner()
{
    stop();
}

void WorkerThreadOwner::stop()
{
    Worker *worker = std::exchange(m_worker, nullptr);
    if (!worker)
        return;
    DeviceState &s = State();
    Worker *published = worker;
    s.WorkerThread.m_worker.compare_exchange_strong(published, nullptr);
    s.ReadAllPending.clear();
    // A running pass gives up at its next step instead of starting a server for a page that goes.
    DeviceLink::PageLeft();
    if (QTimer *timer = s.OnlineCheckTimer.load())
        timer->stop();
    delete worker;
}
