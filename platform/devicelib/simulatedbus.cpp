/*
 * Simulates a USB bus of receivers and mice described by a DeviceSet, answering the hardware
 * library's queries by turning a path into a Target and reading the matching device. All device
 * state sits behind m_mutex, while writes of stored state are serialised by m_storeMutex and run
 * on a dedicated store thread. Where both locks are taken, m_storeMutex comes first. Plug and link
 * changes reach the program through a hot-plug callback posted to its own thread, merged while one
 * is pending and held back during registration when asked. replaceDevices swaps in a whole new
 * set, first waiting for pending writes so the reloaded devices see them.
 */
#include "platform/devicelib/simulatedbus.h"

#include "platform/devicelib/callbackthread.h"
#include "platform/devicelib/calllog.h"
#include "platform/devicelib/configurationimage.h"
#include "platform/devicelib/deviceset.h"
#include "platform/devicelib/devicestore.h"
#include "platform/devicelib/eventwire.h"
#include "platform/devicelib/factorysettings.h"
#include "platform/devicelib/modelconfig.h"
#include "platform/devicelib/replycoders.h"
#include "platform/devicelib/screenbus.h"

#include <QMutexLocker>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <future>

namespace {
// Plug changes that arrive while a hot-plug call is still waiting make no second call.
constexpr int HotPlugCoalesceKey = 1;
} // namespace

QByteArray DevicePaths::receiver(const QString &name)
{
    // The name is restricted by DeviceSetFile to ASCII letters, digits, '-' and '_', so Latin-1
    // loses nothing.
    return "sim/receiver/" + name.toLatin1();
}

QByteArray DevicePaths::cable(const QString &mouse)
{
    return "sim/cable/" + mouse.toLatin1();
}

SimulatedBus &SimulatedBus::instance()
{
    // Built once on first use: the set from the environment is loaded, and a file that
    // fileToFollow returned is followed instead.
    static SimulatedBus *bus = [] {
        auto *made = new SimulatedBus;
        const DeviceSet set = DeviceSetFile::fromEnvironment();
        const QString file = DeviceSetFile::fileToFollow();
        if (file.isEmpty())
            made->load(set);
        else
            made->follow(file, set);
        // What the devices were told last is stored before the process ends.
        std::atexit([] { SimulatedBus::instance().waitForStore(); });
        return made;
    }();
    return *bus;
}

namespace {
// One write of the store waiting is enough: it writes whatever changed until it runs.
constexpr int StoreWriteKey = 1;
// Likewise one sync: it syncs every file written until it runs.
constexpr int StoreSyncKey = 2;
} // namespace

SimulatedBus::SimulatedBus()
    : m_upgradeThread(std::make_shared<CallbackThread>("upgrade")),
      m_storeThread(std::make_shared<CallbackThread>("device store", false))
{}

void SimulatedBus::waitForStore()
{
    // The promise is shared with the posted task, so it stays alive until set_value even though
    // the task outlives this frame.
    auto written = std::make_shared<std::promise<void>>();
    std::future<void> done = written->get_future();
    m_storeThread->post([this, written] {
        writeStore();
        written->set_value();
    });
    // Blocks until writeStore has run, which locks m_mutex, so this must never be called while
    // holding m_mutex.
    done.wait();
}

void SimulatedBus::writeStore()
{
    {
        // Held to the last file: a write the program sent may not be overtaken by an older state.
        QMutexLocker store(&m_storeMutex);
        // Devices are copied under m_mutex so the slow saves below run without holding the bus
        // lock.
        QVector<VirtualMouse> mice;
        QVector<VirtualReceiver> receivers;
        {
            QMutexLocker lock(&m_mutex);
            for (const QString &name : qAsConst(m_unsavedMice)) {
                // A name with no device any more, for example after a new set replaced the old
                // one, is dropped without a write.
                if (const VirtualMouse *mouse = mouseNamed(name))
                    mice.append(*mouse);
            }
            for (const QString &name : qAsConst(m_unsavedReceivers)) {
                if (const VirtualReceiver *receiver = receiverNamed(name))
                    receivers.append(*receiver);
            }
            // Clearing while still under m_mutex means a persist made after this point queues a
            // new write and is not lost.
            m_unsavedMice.clear();
            m_unsavedReceivers.clear();
        }
        for (const VirtualMouse &mouse : qAsConst(mice)) {
            // Sync::Later defers flushing so every file of this batch is synced by the one
            // syncSaved at the end.
            if (!DeviceStore::save(mouse, DeviceStore::Sync::Later))
                CallLog::record(QStringLiteral("store"),
                                QStringLiteral("cannot write the state of %1").arg(mouse.name));
        }
        for (const VirtualReceiver &receiver : qAsConst(receivers)) {
            if (!DeviceStore::save(receiver, DeviceStore::Sync::Later))
                CallLog::record(QStringLiteral("store"),
                                QStringLiteral("cannot write the state of %1").arg(receiver.name));
        }
    }
    // Outside the lock: the program's next write need not wait for the disk.
    DeviceStore::syncSaved();
}

void SimulatedBus::load(const DeviceSet &set)
{
    {
        QMutexLocker lock(&m_mutex);
        // m_following is raised under m_mutex before the devices are replaced.
        ++m_following;
    }
    replaceDevices(set);
}

void SimulatedBus::replaceDevices(const DeviceSet &set)
{
    // The devices come back with what they stored, so every write still to come must land first.
    waitForStore();
    // The screens live apart: nothing of the mice and receivers sees them.
    ScreenBus::instance().load(set.screens);
    QMutexLocker lock(&m_mutex);
    // The server is stopped while the old devices are still in place and before any of them is
    // replaced.
    stopServerLocked();
    // Devices just plugged in have not been told of any program.
    m_driverStatus = 0;
    m_definitions = set;
    m_receivers = set.receivers;
    m_mice = set.mice;
    // Receivers are already in m_receivers when mice are prepared, which prepare(mouse) needs to
    // check a stored pairing.
    for (VirtualReceiver &receiver : m_receivers)
        prepare(receiver);
    for (VirtualMouse &mouse : m_mice)
        prepare(mouse);
    m_noAnswer.clear();
    m_sleepAfter.clear();
    m_emptyInfo.clear();
    m_pairing = PairingControls();
    m_upgrade.reset();
    m_upgradeControls = UpgradeControls();
    // Raising the count before wakeAll lets a waiter tell that its upgrade belongs to an earlier
    // set.
    ++m_upgradeLoads;
    m_upgradeEndsLetGo.wakeAll();
    m_upgradeLog.clear();
    m_holdRegistrationReports = false;
    m_registrationReportHeld = false;
    // Called under m_mutex, after every field is reset, so the program's callback sees only the
    // new set.
    notifyPlugChange();
}

void SimulatedBus::restart()
{
    {
        QMutexLocker lock(&m_mutex);
        // The callback and its thread are dropped here, so the reload below announces nothing
        // until startHotPlug is called again.
        m_hotPlugCallback = nullptr;
        m_hotPlugThread.reset();
        m_registrationReportHeld = false;
    }
    DeviceSet set;
    {
        QMutexLocker lock(&m_mutex);
        // Copied under the lock and then released, because replaceDevices takes m_mutex itself and
        // waits for the store.
        set = m_definitions;
    }
    // A file followed goes on being followed, as the next start would follow it again.
    replaceDevices(set);
}

void SimulatedBus::prepare(VirtualMouse &mouse)
{
    // Kept because DeviceStore::load may overwrite receiver with a pairing from an earlier run.
    const QString pairedInSet = mouse.receiver;
    if (!DeviceStore::load(mouse))
        mouse.record = FactorySettings::record(ModelConfig::model(mouse.mid));
    // A pairing stored for a receiver that this set does not have cannot be used.
    if (!mouse.receiver.isEmpty() && !receiverNamed(mouse.receiver))
        mouse.receiver = pairedInSet;
}

void SimulatedBus::prepare(VirtualReceiver &receiver)
{
    DeviceStore::load(receiver);
}

bool SimulatedBus::storeNow(const VirtualMouse &mouse, const QByteArray &image)
{
    // Only after a successful write is the pending flag dropped, so a failed save leaves the
    // in-memory device untouched for the caller.
    if (!DeviceStore::save(mouse, DeviceStore::Sync::Later, image))
        return false;
    // The state just written makes a queued writeStore for this mouse unnecessary.
    m_unsavedMice.remove(mouse.name);
    syncSoon();
    return true;
}

bool SimulatedBus::storeNow(const VirtualReceiver &receiver)
{
    if (!DeviceStore::save(receiver, DeviceStore::Sync::Later))
        return false;
    m_unsavedReceivers.remove(receiver.name);
    syncSoon();
    return true;
}

void SimulatedBus::syncSoon()
{
    // StoreSyncKey merges repeated posts into one pending sync.
    m_storeThread->post([] { DeviceStore::syncSaved(); }, 0, StoreSyncKey);
}

void SimulatedBus::persist(const VirtualMouse &mouse)
{
    // Posted with StoreWriteKey, so many changes before the store thread runs produce one
    // writeStore that saves all named devices.
    m_unsavedMice.insert(mouse.name);
    m_storeThread->post([this] { writeStore(); }, 0, StoreWriteKey);
}

void SimulatedBus::persist(const VirtualReceiver &receiver)
{
    m_unsavedReceivers.insert(receiver.name);
    m_storeThread->post([this] { writeStore(); }, 0, StoreWriteKey);
}

void SimulatedBus::setLatency(int milliseconds)
{
    // A negative latency becomes 0, meaning no delay.
    m_latencyMs.store(qMax(0, milliseconds));
}

void SimulatedBus::transfer() const
{
    const int ms = m_latencyMs.load();
    // Sleeps on the calling thread to imitate the time a real transfer takes.
    if (ms > 0)
        QThread::msleep(ms);
}

VirtualMouse *SimulatedBus::mouseNamed(const QString &name)
{
    for (VirtualMouse &mouse : m_mice) {
        if (mouse.name == name)
            return &mouse;
    }
    return nullptr;
}

VirtualReceiver *SimulatedBus::receiverNamed(const QString &name)
{
    for (VirtualReceiver &receiver : m_receivers) {
        if (receiver.name == name)
            return &receiver;
    }
    return nullptr;
}

VirtualReceiver *SimulatedBus::pairedReceiver(const VirtualMouse &mouse)
{
    // An unpaired mouse has no receiver. A name not in the set also gives nullptr.
    return mouse.receiver.isEmpty() ? nullptr : receiverNamed(mouse.receiver);
}

SimulatedBus::Target SimulatedBus::resolve(const QByteArray &path)
{
    Target target;
    // A device in boot mode answers nothing but an upgrade.
    for (VirtualReceiver &receiver : m_receivers) {
        // An unplugged receiver, or one in boot mode, matches no path, so calls on it resolve to
        // an empty Target.
        if (!receiver.plugged || receiver.upgrade.bootMode ||
            DevicePaths::receiver(receiver.name) != path)
            continue;
        target.receiver = &receiver;
        // A receiver holds one link: the first mouse of the set paired to it.
        for (VirtualMouse &mouse : m_mice) {
            if (mouse.receiver == receiver.name) {
                target.mouse = &mouse;
                // A link exists but is reachable only while the mouse is awake and not in boot
                // mode.
                target.reachable = mouse.awake && !mouse.upgrade.bootMode;
                break;
            }
        }
        return target;
    }
    for (VirtualMouse &mouse : m_mice) {
        if (mouse.cablePlugged && !mouse.upgrade.bootMode &&
            DevicePaths::cable(mouse.name) == path) {
            target.mouse = &mouse;
            // A cable reaches its mouse directly, so it is reachable whether or not the mouse is
            // awake.
            target.reachable = true;
            return target;
        }
    }
    return target;
}

bool SimulatedBus::anyPlugged() const
{
    for (const VirtualReceiver &receiver : m_receivers) {
        if (receiver.plugged)
            return true;
    }
    for (const VirtualMouse &mouse : m_mice) {
        if (mouse.cablePlugged)
            return true;
    }
    return false;
}

bool SimulatedBus::noAnswer(const char *operation)
{
    const auto it = m_noAnswer.find(QLatin1String(operation));
    // Zero, or no entry, means the call answers.
    if (it == m_noAnswer.end() || *it == 0)
        return false;
    // A positive count is used up one call at a time: 2 gives two silent calls, then answers. A
    // negative count is never lowered, so the call stays silent until set again.
    if (*it > 0)
        --*it;
    CallLog::record(QLatin1String(operation), QStringLiteral("no answer"));
    return true;
}

QVector<QByteArray> SimulatedBus::find(const QByteArray &vid, const QByteArray &pid)
{
    QMutexLocker lock(&m_mutex);
    QVector<QByteArray> paths;
    // Devices in boot mode enumerate as boot loaders, which the program does not look for.
    for (const VirtualReceiver &receiver : qAsConst(m_receivers)) {
        // Receivers are listed before cables, each in set order. A receiver and a cable with the
        // same IDs both appear.
        if (receiver.plugged && !receiver.upgrade.bootMode && receiver.vid == vid &&
            receiver.pid == pid)
            paths << DevicePaths::receiver(receiver.name);
    }
    for (const VirtualMouse &mouse : qAsConst(m_mice)) {
        if (mouse.cablePlugged && !mouse.upgrade.bootMode && mouse.cableVid == vid &&
            mouse.cablePid == pid)
            paths << DevicePaths::cable(mouse.name);
    }
    return paths;
}

UsbDeviceInfo SimulatedBus::deviceInfo(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    // An unknown path gives all zeros, Kind included.
    UsbDeviceInfo info{0, 0, 0};
    if (target.receiver)
        info.Kind = target.receiver->kind;
    else if (target.mouse)
        info.Kind = target.mouse->cableKind;
    else
        return info;
    const auto empty = m_emptyInfo.find(path);
    // While the count lasts, the reply carries Kind but zero Cid and Mid. A count of 2 affects the
    // next two calls only.
    if (empty != m_emptyInfo.end() && *empty > 0) {
        --*empty;
        return info;
    }
    // A receiver with no paired mouse leaves Cid and Mid at zero.
    if (target.mouse) {
        info.Cid = target.mouse->cid;
        info.Mid = target.mouse->mid;
    }
    return info;
}

bool SimulatedBus::usbVersion(const QByteArray &path, quint16 *version)
{
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if (target.receiver)
        *version = target.receiver->version;
    else if (target.mouse)
        *version = target.mouse->version;
    else
        return false;
    return true;
}

bool SimulatedBus::online(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    return resolve(path).reachable && !noAnswer("UsbFinderC_GetDeviceOnLine");
}

bool SimulatedBus::onlineStatus(const QByteArray &path, unsigned char *status)
{
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if ((!target.receiver && !target.mouse) || noAnswer("UsbFinderC_GetDeviceOnLineWithUsbAddress"))
        return false;
    // The whole buffer of OnlineStatusSize bytes is cleared first, so bytes not set below read as
    // zero.
    std::memset(status, 0, OnlineStatusSize);
    status[6] = target.reachable ? 1 : 0;
    // On a cable the mouse reports the receiver it is paired to, so the program can tell that the
    // mouse on the cable is the one it knows from that receiver.
    const VirtualReceiver *receiver =
        target.receiver ? target.receiver : pairedReceiver(*target.mouse);
    if (receiver)
        std::memcpy(status + 7, receiver->id, 3);
    return true;
}

int SimulatedBus::mouseVersion(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if (!target.reachable || noAnswer("UsbFinderC_GetVersion"))
        return 0;
    // reachable is set only together with target.mouse, so the mouse is present here.
    return target.mouse->version;
}

bool SimulatedBus::receiverVersion(const QByteArray &path, int *version)
{
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if (!target.receiver || noAnswer("UsbFinderC_GetSlaveVersion"))
        return false;
    *version = target.receiver->version;
    return true;
}

bool SimulatedBus::dongleRgb(const QByteArray &path, unsigned char *rgb)
{
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if (!target.receiver || !target.receiver->hasLed() ||
        noAnswer("UsbFinderC_Get4KDongleRGBValue"))
        return false;
    std::memcpy(rgb, target.receiver->dongleRgb.constData(), DongleRgbSize);
    // The receiver also sends its LED reply (event 21) to a device server running on it, after
    // the call has answered.
    sendFromReceiver(*target.receiver, EventWire::DongleRgbReply, target.receiver->dongleRgb);
    return true;
}

bool SimulatedBus::setDongleRgb(const QByteArray &path, const unsigned char *rgb)
{
    // The store lock comes before the bus lock, the same order writeStore uses, so the two cannot
    // wait on each other.
    QMutexLocker store(&m_storeMutex);
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if (!target.receiver || !target.receiver->hasLed() || noAnswer("UsbFinderC_Set4KDongleRGB"))
        return false;
    // The receiver has three LED modes; it refuses any other and keeps its own.
    if (rgb[0] < 1 || rgb[0] > 3) {
        CallLog::recordCuts({QStringLiteral("receiver %1 LED mode %2 refused")
                                 .arg(target.receiver->name)
                                 .arg(rgb[0])});
        return false;
    }
    // The change is made on a copy and written first. The device changes only when the write
    // succeeds, so memory and disk agree.
    VirtualReceiver changed = *target.receiver;
    changed.dongleRgb = QByteArray(reinterpret_cast<const char *>(rgb), DongleRgbSize);
    if (!storeNow(changed))
        return false;
    *target.receiver = changed;
    return true;
}

bool SimulatedBus::longRange(const QByteArray &path, unsigned char *mode)
{
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if (!target.receiver || noAnswer("UsbFinderC_GetLongRangeMode"))
        return false;
    *mode = target.receiver->longRange;
    return true;
}

bool SimulatedBus::setLongRange(const QByteArray &path, unsigned char mode)
{
    QMutexLocker store(&m_storeMutex);
    QMutexLocker lock(&m_mutex);
    const Target target = resolve(path);
    if (!target.receiver || noAnswer("UsbFinderC_SetLongRangeMode"))
        return false;
    VirtualReceiver changed = *target.receiver;
    // Any nonzero mode is stored as 1, so a request of 7 reads back as 1.
    changed.longRange = mode != 0 ? 1 : 0;
    if (!storeNow(changed))
        return false;
    *target.receiver = changed;
    return true;
}

void SimulatedBus::startHotPlug(UsbChangedCallback callback)
{
    QMutexLocker lock(&m_mutex);
    m_hotPlugCallback = callback;
    // Each start gets a new callback thread, so reports posted for an earlier registration do not
    // run on this one.
    m_hotPlugThread = std::make_shared<CallbackThread>("hot-plug");
    m_registrationReportHeld = false;
    // The program fills its first device list from this call: nothing else tells it what is
    // plugged in already.
    if (!anyPlugged())
        return;
    // While reports are held, the first report is kept until holdRegistrationReports(false) sends
    // it.
    if (m_holdRegistrationReports)
        m_registrationReportHeld = true;
    else
        notifyPlugChange();
}

void SimulatedBus::holdRegistrationReports(bool held)
{
    QMutexLocker lock(&m_mutex);
    m_holdRegistrationReports = held;
    // Releasing the hold sends the kept report only if one was held.
    if (!held && m_registrationReportHeld) {
        m_registrationReportHeld = false;
        notifyPlugChange();
    }
}

void SimulatedBus::stopHotPlug()
{
    std::shared_ptr<CallbackThread> stopped;
    {
        QMutexLocker lock(&m_mutex);
        m_hotPlugCallback = nullptr;
        // The thread is taken out under the lock and stopped only after the lock is released.
        stopped.swap(m_hotPlugThread);
        m_registrationReportHeld = false;
    }
    if (stopped)
        stopped->stop();
}

void SimulatedBus::notifyPlugChange()
{
    // While gathering, only the fact of a change is kept, for one report at the end.
    if (m_gatheringPlugChanges) {
        m_plugChangeGathered = true;
        return;
    }
    // The registration's report, still held back, tells of this change too.
    if (m_registrationReportHeld)
        return;
    if (!m_hotPlugThread || !m_hotPlugCallback)
        return;
    // The callback is copied into the task, so clearing m_hotPlugCallback later does not affect a
    // post already made.
    const UsbChangedCallback callback = m_hotPlugCallback;
    m_hotPlugThread->post(
        [callback] {
            CallLog::record(QStringLiteral("hot-plug callback"));
            callback();
        },
        m_latencyMs.load(), HotPlugCoalesceKey);
}

bool SimulatedBus::plugReceiver(const QString &name, bool plugged)
{
    QMutexLocker lock(&m_mutex);
    VirtualReceiver *receiver = receiverNamed(name);
    if (!receiver)
        return false;
    plugLocked(*receiver, plugged);
    return true;
}

void SimulatedBus::plugLocked(VirtualReceiver &receiver, bool plugged)
{
    // An unchanged plug state reports nothing.
    if (receiver.plugged == plugged)
        return;
    receiver.plugged = plugged;
    // Power goes with the plug: a pairing window does not survive it.
    receiver.pairStatus = PairIdle;
    notifyPlugChange();
}

bool SimulatedBus::plugCable(const QString &name, bool plugged)
{
    QMutexLocker lock(&m_mutex);
    VirtualMouse *mouse = mouseNamed(name);
    // A mouse without a cable VID has no cable and cannot be plugged in.
    if (!mouse || mouse->cableVid.isEmpty())
        return false;
    plugCableLocked(*mouse, plugged);
    return true;
}

void SimulatedBus::plugCableLocked(VirtualMouse &mouse, bool plugged)
{
    // The locked variant checks the cable too, since callers may reach it without going through
    // plugCable.
    if (mouse.cablePlugged == plugged || mouse.cableVid.isEmpty())
        return;
    mouse.cablePlugged = plugged;
    notifyPlugChange();
}

bool SimulatedBus::setAwake(const QString &name, bool awake)
{
    QMutexLocker lock(&m_mutex);
    VirtualMouse *mouse = mouseNamed(name);
    if (!mouse)
        return false;
    setAwakeLocked(*mouse, awake);
    return true;
}

void SimulatedBus::setAwakeLocked(VirtualMouse &mouse, bool awake)
{
    if (mouse.awake == awake)
        return;
    // An unpaired mouse changes nothing the program watches, so it reports nothing.
    mouse.awake = awake;
    // The receiver's link to its mouse came or went: the hardware library reports that as a
    // plug change of the receiver.
    if (pairedReceiver(mouse))
        notifyPlugChange();
}

void SimulatedBus::setNoAnswer(const QString &operation, int times)
{
    QMutexLocker lock(&m_mutex);
    // A later call for the same operation replaces the remaining count. See noAnswer for negative
    // counts.
    m_noAnswer.insert(operation, times);
}

void SimulatedBus::sleepAfter(const QString &operation)
{
    QMutexLocker lock(&m_mutex);
    m_sleepAfter.insert(operation);
}

void SimulatedBus::answered(const char *operation, VirtualMouse &mouse)
{
    // One-shot: the mark is removed by the first answer to that operation, which then puts the
    // mouse to sleep.
    if (m_sleepAfter.remove(QLatin1String(operation)))
        setAwakeLocked(mouse, false);
}

void SimulatedBus::setEmptyDeviceInfoReplies(const QByteArray &path, int count)
{
    QMutexLocker lock(&m_mutex);
    // A negative count is stored as 0, meaning full replies.
    m_emptyInfo.insert(path, qMax(0, count));
}

QByteArray SimulatedBus::storedRecord(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    // const_cast lets the const getters reuse mouseNamed. Only reads follow, and the value is
    // copied out under the lock.
    const VirtualMouse *mouse = const_cast<SimulatedBus *>(this)->mouseNamed(name);
    return mouse ? mouse->record : QByteArray();
}

int SimulatedBus::profile(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    const VirtualMouse *mouse = const_cast<SimulatedBus *>(this)->mouseNamed(name);
    // -1 means no mouse of that name.
    return mouse ? mouse->profile : -1;
}

bool SimulatedBus::batteryOptimize(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    const VirtualMouse *mouse = const_cast<SimulatedBus *>(this)->mouseNamed(name);
    return mouse && mouse->batteryOptimize;
}

int SimulatedBus::driverStatus() const
{
    QMutexLocker lock(&m_mutex);
    // Reset to 0 by every replaceDevices.
    return m_driverStatus;
}
