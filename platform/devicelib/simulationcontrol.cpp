/*
 * Test controls for the simulated devices, each one forwarding to the single SimulatedBus, the
 * ScreenBus, the device set file reader and follower, the device store or the call log. A device
 * set file is read first, and the bus's devices are replaced only if that read succeeds. Following
 * hands both the file and its set to the bus. The state folder accessors first wait until the bus
 * has stored every queued change. The log queries return copies taken from CallLog, filtered by
 * operation where asked.
 */
#include "platform/devicelib/simulationcontrol.h"

#include "platform/devicelib/callbackthread.h"
#include "platform/devicelib/deviceset.h"
#include "platform/devicelib/devicesetfollower.h"
#include "platform/devicelib/devicestore.h"
#include "platform/devicelib/screenbus.h"
#include "platform/devicelib/simulatedbus.h"

namespace {
// Every control goes to the one bus, which is made on first use with the environment's device set
// and is never destroyed, so no control here can outlive it.
SimulatedBus &bus()
{
    return SimulatedBus::instance();
}
} // namespace

bool SimulationControl::loadDeviceSet(const QString &file, QString *error)
{
    DeviceSet set;
    QString problem;
    // A file that cannot be read leaves the bus, its devices and any following untouched. The
    // reader's reason reaches the caller only when error is non-null.
    if (!DeviceSetFile::read(file, &set, &problem)) {
        if (error)
            *error = problem;
        return false;
    }
    // The follower stops before the new set replaces the devices, so the file it followed no
    // longer drives them after this load.
    DeviceSetFollower::stop();
    bus().load(set);
    return true;
}

void SimulationControl::loadBuiltInDeviceSet()
{
    DeviceSetFollower::stop();
    // Same order as a file load, but the built-in set needs no reading, so this cannot fail.
    bus().load(DeviceSetFile::builtIn());
}

bool SimulationControl::followDeviceSet(const QString &file, QString *error)
{
    DeviceSet set;
    QString problem;
    if (!DeviceSetFile::read(file, &set, &problem)) {
        if (error)
            *error = problem;
        return false;
    }
    // Unlike a load, the follower is not stopped here; the bus begins following the new file. A
    // change still read from an earlier followed file is dropped by the bus, because its following
    // count is older.
    bus().follow(file, set);
    return true;
}

int SimulationControl::deviceSetReadings()
{
    return DeviceSetFollower::readings();
}

void SimulationControl::restartBus()
{
    bus().restart();
}

void SimulationControl::setStateFolder(const QString &folder)
{
    // Changes made so far belong to the folder they were made with.
    bus().waitForStore();
    DeviceStore::setFolder(folder);
}

QString SimulationControl::stateFolder()
{
    // Whoever asks is about to look at the files: the writes still to come land first.
    bus().waitForStore();
    return DeviceStore::folder();
}

void SimulationControl::setLatency(int milliseconds)
{
    bus().setLatency(milliseconds);
}

bool SimulationControl::waitUntilNoCallbackRuns(int timeoutMs)
{
    // Waits on CallbackThread's library threads, not on the bus, so this ignores the bus's mutexes
    // and store writes and only covers callbacks.
    return CallbackThread::waitUntilNoCallbackRuns(timeoutMs);
}

void SimulationControl::failNextUpgradeAt(int percent)
{
    bus().failNextUpgradeAt(percent);
}

void SimulationControl::setUpgradeSilent(bool silent)
{
    bus().setUpgradeSilent(silent);
}

void SimulationControl::holdUpgradeEnds(bool held)
{
    bus().holdUpgradeEnds(held);
}

int SimulationControl::heldUpgradeEnds()
{
    return bus().heldUpgradeEnds();
}

void SimulationControl::holdRegistrationReports(bool held)
{
    bus().holdRegistrationReports(held);
}

void SimulationControl::setUpgradeStepDelay(int milliseconds)
{
    bus().setUpgradeStepDelay(milliseconds);
}

int SimulationControl::firmwareVersion(const QString &device)
{
    return bus().firmwareVersion(device);
}

int SimulationControl::bootMode(const QString &device)
{
    return bus().bootMode(device);
}

QByteArray SimulationControl::receiverPath(const QString &receiver)
{
    return DevicePaths::receiver(receiver);
}

QByteArray SimulationControl::cablePath(const QString &mouse)
{
    return DevicePaths::cable(mouse);
}

bool SimulationControl::plugReceiver(const QString &receiver, bool plugged)
{
    return bus().plugReceiver(receiver, plugged);
}

bool SimulationControl::plugCable(const QString &mouse, bool plugged)
{
    return bus().plugCable(mouse, plugged);
}

bool SimulationControl::setOnline(const QString &mouse, bool online)
{
    // Online maps to the mouse being awake; going offline sends it to sleep.
    return bus().setAwake(mouse, online);
}

bool SimulationControl::setBattery(const QString &mouse, int level, bool charging)
{
    return bus().setBattery(mouse, level, charging);
}

bool SimulationControl::pressDpiButton(const QString &mouse)
{
    return bus().pressDpiButton(mouse);
}

bool SimulationControl::setReportRate(const QString &mouse, int code)
{
    // Only the low byte of code reaches the device: for example, 257 becomes 1.
    return bus().setReportRateOnDevice(mouse, quint8(code));
}

bool SimulationControl::setProfile(const QString &mouse, int profile)
{
    return bus().setProfileOnDevice(mouse, profile);
}

bool SimulationControl::setDpiLight(const QString &mouse, const QByteArray &block4)
{
    return bus().setDpiLightOnDevice(mouse, block4);
}

bool SimulationControl::setLightBar(const QString &mouse, const QByteArray &block7)
{
    return bus().setLedBarOnDevice(mouse, block7);
}

bool SimulationControl::sendBatteryReport(const QString &mouse)
{
    return bus().reportBattery(mouse);
}

bool SimulationControl::setReceiverLed(const QString &receiver, int mode)
{
    // Modes outside 1 to 3 are refused here without reaching the bus; for example, 0 or 4 returns
    // false and changes nothing. Because of this check, narrowing to quint8 keeps the value as
    // given.
    return mode >= 1 && mode <= 3 && bus().setReceiverLedOnDevice(receiver, quint8(mode));
}

bool SimulationControl::setLongRange(const QString &receiver, bool on)
{
    return bus().setLongRangeOnDevice(receiver, on);
}

bool SimulationControl::setPairing(const QString &mouse, bool pairing)
{
    return bus().setPairing(mouse, pairing);
}

void SimulationControl::setPairStatusReads(int reads)
{
    bus().setPairStatusReads(reads);
}

void SimulationControl::setPairWindow(int milliseconds)
{
    bus().setPairWindow(milliseconds);
}

void SimulationControl::failPairingAtNextRead()
{
    bus().failPairingAtNextRead();
}

void SimulationControl::setPairingStaysOpen(bool open)
{
    bus().setPairingStaysOpen(open);
}

bool SimulationControl::injectEvent(const QByteArray &header, const QByteArray &payload)
{
    return bus().injectEvent(header, payload);
}

void SimulationControl::setNoAnswer(const QString &operation, int times)
{
    bus().setNoAnswer(operation, times);
}

void SimulationControl::sleepAfter(const QString &operation)
{
    bus().sleepAfter(operation);
}

void SimulationControl::setEmptyDeviceInfoReplies(const QByteArray &path, int count)
{
    bus().setEmptyDeviceInfoReplies(path, count);
}

QByteArray SimulationControl::storedRecord(const QString &mouse)
{
    return bus().storedRecord(mouse);
}

int SimulationControl::profile(const QString &mouse)
{
    return bus().profile(mouse);
}

bool SimulationControl::batteryOptimize(const QString &mouse)
{
    return bus().batteryOptimize(mouse);
}

int SimulationControl::driverStatus()
{
    return bus().driverStatus();
}

QVector<CallLog::Call> SimulationControl::calls()
{
    return CallLog::calls();
}

QVector<CallLog::Call> SimulationControl::calls(const QString &operation)
{
    QVector<CallLog::Call> matching;
    // Takes one copy of the whole log and then keeps, in log order, the calls whose operation
    // matches exactly. An operation never logged gives an empty vector.
    const QVector<CallLog::Call> all = CallLog::calls();
    for (const CallLog::Call &call : all) {
        if (call.operation == operation)
            matching << call;
    }
    return matching;
}

QVector<QByteArray> SimulationControl::receivedRecords()
{
    // The records are the ones the call log kept as updates, not the device store's copies;
    // storedRecord gives the latter.
    return CallLog::updates();
}

QStringList SimulationControl::cutValues()
{
    return CallLog::cuts();
}

void SimulationControl::clearLog()
{
    // Clears only the call log; device state, test controls and the stored files stay as they are.
    CallLog::clear();
}

QByteArray SimulationControl::screenPath(const QString &screen)
{
    return DevicePaths::screen(screen);
}

void SimulationControl::spoilScreenReplies(bool wrongDay, int count)
{
    // The screen controls act on ScreenBus's single instance rather than on the simulated USB bus,
    // so the device set controls above do not reach them.
    ScreenBus::instance().spoilReplies(wrongDay, count);
}

void SimulationControl::setScreenNoAnswer(int count)
{
    ScreenBus::instance().setNoAnswer(count);
}

bool SimulationControl::screenClock(const QString &screen, ScreenClock::Reading *reading)
{
    return ScreenBus::instance().clock(screen, reading);
}

int SimulationControl::screenExchanges()
{
    return ScreenBus::instance().exchanges();
}
