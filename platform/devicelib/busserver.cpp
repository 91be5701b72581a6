// The device server of the simulated bus: the requests to the server's device, the events they
// produce, and the events a virtual device sends unprompted.
#include "platform/devicelib/simulatedbus.h"

#include "platform/devicelib/callbackthread.h"
#include "platform/devicelib/calllog.h"
#include "platform/devicelib/configurationimage.h"
#include "platform/devicelib/eventwire.h"
#include "platform/devicelib/factorysettings.h"
#include "platform/devicelib/modelconfig.h"
#include "platform/devicelib/replycoders.h"

#include <QMutexLocker>

namespace {

// Payloads are followed by this many zero bytes, so a decoder that reads its fixed size from a
// short (or malformed) payload stays inside the buffer.
constexpr int PayloadSlack = 64;

// Offsets into a mouse's record, read as laid out like FlashDataMap: the single-byte replies read
// their byte here, and the on-device changes write theirs here. The two light blocks start at the
// map's own block offsets, not at a field.
constexpr int RecordReportRate = offsetof(FlashDataMap, ReportRate);
constexpr int RecordDpiStageCount = offsetof(FlashDataMap, DpiStageCount);
constexpr int RecordCurrentDpiStage = offsetof(FlashDataMap, CurrentDpiStage);
constexpr int RecordDpiLight = FlashDataMap::DpiLightBlockOffset;
constexpr int RecordLedBar = FlashDataMap::LightBarBlockOffset;

// Gives the name under which a request is checked by noAnswer and reported by answered. The
// setters below pass their names as literals instead.
const char *requestName(SimulatedBus::Request request)
{
    switch (request) {
    case SimulatedBus::Request::ReadAllFlashData:
        return "UsbServer_ReadAllFlashData";
    case SimulatedBus::Request::ReadBatteryLevel:
        return "UsbServer_ReadBatteryLevel";
    case SimulatedBus::Request::ReadConfig:
        return "UsbServer_ReadConfig";
    case SimulatedBus::Request::ReadVersion:
        return "UsbServer_ReadVersion";
    case SimulatedBus::Request::ReadCurrentDpi:
        return "UsbServer_ReadCurrentDPI";
    case SimulatedBus::Request::ReadReportRate:
        return "UsbServer_ReadReportRate";
    case SimulatedBus::Request::ReadDpiLed:
        return "UsbServer_ReadDPILed";
    case SimulatedBus::Request::ReadLedBar:
        return "UsbServer_ReadLedBar";
    }
    return "";
}

// Views the array's bytes as unsigned without copying, so the pointer holds only while the array
// stays unchanged.
const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

} // namespace

// Any running server is stopped first, so a second start replaces the first server and its thread.
// A null callback still stops the old server, then leaves none and returns false. Each server gets
// a thread of its own and its own event sequence.
bool SimulatedBus::startServer(const QByteArray &path, UsbServerEventCallback callback)
{
    QMutexLocker lock(&m_mutex);
    stopServerLocked();
    if (!callback)
        return false;
    m_server = std::make_unique<Server>();
    m_server->path = path;
    m_server->callback = callback;
    m_server->thread = std::make_shared<CallbackThread>("device server");
    return true;
}

// Safe to call with no server running: stopServerLocked returns at once.
void SimulatedBus::exitServer()
{
    QMutexLocker lock(&m_mutex);
    stopServerLocked();
}

// The caller holds m_mutex. Every entry point that ends a server comes through here.
void SimulatedBus::stopServerLocked()
{
    if (!m_server)
        return;
    // Never joined: the event thread may be blocked inside the callback, waiting for the very
    // thread that is stopping the server.
    m_server->thread->stop();
    m_server.reset();
}

// The caller holds m_mutex. The lambda captures copies of the callback, header and padded payload,
// so the event outlives both the caller's buffers and a server stopped before delivery. The
// callback is told the true length, but it gets a buffer 64 bytes longer. The delay is m_latencyMs
// as read when the event is posted.
void SimulatedBus::postRaw(const QByteArray &header, const QByteArray &payload)
{
    if (!m_server)
        return;
    const UsbServerEventCallback callback = m_server->callback;
    const int payloadLength = payload.size();
    QByteArray padded = payload;
    padded.append(QByteArray(PayloadSlack, '\0'));
    m_server->thread->post(
        [callback, header, padded, payloadLength] {
            // Type and command are read only if the header is long enough. A 3-byte injected
            // header logs its type and a command of 0.
            CallLog::record(QStringLiteral("event callback"),
                            QStringLiteral("type %1 command %2 length %3")
                                .arg(header.size() > 1 ? quint8(header.at(1)) : 0)
                                .arg(header.size() > 4 ? quint8(header.at(4)) : 0)
                                .arg(payloadLength));
            // Both pointers point into the lambda's own copies, which live for the whole call.
            callback(bytes(header), header.size(), bytes(padded), payloadLength);
        },
        m_latencyMs.load());
}

// Each event carries the server's sequence, which rises by one per event, so consecutive events
// are numbered consecutively.
void SimulatedBus::post(unsigned char type, unsigned char command, const QByteArray &payload)
{
    if (!m_server)
        return;
    postRaw(EventWire::header(type, command, payload.size(), m_server->sequence++), payload);
}

// An unprompted mouse event goes out only if the server's path currently resolves to this very
// mouse and that mouse is reachable. A mouse on another path, or one that cannot be reached, sends
// nothing. The caller holds m_mutex.
void SimulatedBus::sendFromMouse(const VirtualMouse &mouse, unsigned char type,
                                 unsigned char command, const QByteArray &payload)
{
    if (!m_server)
        return;
    const Target target = resolve(m_server->path);
    if (target.mouse == &mouse && target.reachable)
        post(type, command, payload);
}

// A receiver's event needs only the path to name this receiver; reachability is not checked. The
// command byte is always 0.
void SimulatedBus::sendFromReceiver(const VirtualReceiver &receiver, unsigned char type,
                                    const QByteArray &payload)
{
    if (!m_server)
        return;
    if (resolve(m_server->path).receiver == &receiver)
        post(type, 0, payload);
}

// False means there was no server, or the path names no device. True means the request left the
// host, whether or not an answer follows.
bool SimulatedBus::request(Request request)
{
    QMutexLocker lock(&m_mutex);
    if (!m_server)
        return false;
    const Target target = resolve(m_server->path);
    if (!target.receiver && !target.mouse)
        return false;
    // The request left the host; a mouse that sleeps never sees it.
    if (!target.reachable || noAnswer(requestName(request)))
        return true;
    const VirtualMouse &mouse = *target.mouse;
    const unsigned char *record = bytes(mouse.record);
    switch (request) {
    case Request::ReadAllFlashData:
        post(EventWire::DataReply, EventWire::WholeConfiguration,
             ConfigurationImage::encode(record));
        break;
    case Request::ReadBatteryLevel:
        post(EventWire::Battery, 0, ReplyCoders::encodeBattery(mouse.battery, mouse.charging));
        break;
    case Request::ReadConfig:
        post(EventWire::ConfigReply, 0, QByteArray(1, char(mouse.profile)));
        break;
    case Request::ReadVersion: {
        // Little-endian, low byte first: version 0x0203 is sent as {0x03, 0x02}.
        QByteArray version(2, '\0');
        version[0] = char(mouse.version & 0xFF);
        version[1] = char(mouse.version >> 8);
        post(EventWire::VersionReply, 0, version);
        break;
    }
    case Request::ReadCurrentDpi:
        post(EventWire::DataReply, EventWire::CurrentDpiStage,
             QByteArray(1, char(record[RecordCurrentDpiStage])));
        break;
    case Request::ReadReportRate:
        post(EventWire::DataReply, EventWire::ReportRate,
             QByteArray(1, char(record[RecordReportRate])));
        break;
    case Request::ReadDpiLed:
        post(EventWire::DataReply, EventWire::DpiLight,
             ReplyCoders::encodeDpiLight(record + RecordDpiLight));
        break;
    case Request::ReadLedBar:
        post(EventWire::DataReply, EventWire::LedBar,
             ReplyCoders::encodeLedBar(record + RecordLedBar));
        break;
    }
    // Called after the reply is posted, for every request that got an answer.
    answered(requestName(request), *target.mouse);
    return true;
}

// Only recorded; nothing is sent and no device is touched.
bool SimulatedBus::setDriverStatus(unsigned char attached)
{
    QMutexLocker lock(&m_mutex);
    if (!m_server)
        return false;
    m_driverStatus = attached;
    return true;
}

// Sets only the live mouse's flag. It is neither persisted nor announced with an event.
bool SimulatedBus::setBatteryOptimize(unsigned char enable)
{
    QMutexLocker lock(&m_mutex);
    if (!m_server)
        return false;
    const Target target = resolve(m_server->path);
    // Not taken is not done: the program owes the mouse the setting until it has taken it.
    if (!target.reachable || noAnswer("UsbServer_SetBatteryOptimizeEnable"))
        return false;
    target.mouse->batteryOptimize = enable != 0;
    return true;
}

// m_storeMutex is taken before m_mutex here, as it is in setCurrentConfig and update. Keeping one
// order across the three keeps them from locking each other out. The work is done on a copy, so a
// failed store leaves the live mouse and the log as they were.
bool SimulatedBus::clearSettings()
{
    QMutexLocker store(&m_storeMutex);
    QMutexLocker lock(&m_mutex);
    if (!m_server)
        return false;
    const Target target = resolve(m_server->path);
    if (!target.reachable || noAnswer("UsbServer_SetClearSetting"))
        return target.mouse != nullptr;
    VirtualMouse reset = *target.mouse;
    QStringList notes;
    FactorySettings::restore(reset.record, ModelConfig::model(reset.mid), &notes);
    if (!storeNow(reset))
        return false;
    for (const QString &note : qAsConst(notes))
        CallLog::record(QStringLiteral("factory settings"), note);
    *target.mouse = reset;
    post(EventWire::ClearDone, 0, QByteArray());
    answered("UsbServer_SetClearSetting", *target.mouse);
    return true;
}

// The switch is stored before the live mouse takes it. No event is posted and answered is not
// called.
bool SimulatedBus::setCurrentConfig(unsigned char profile)
{
    QMutexLocker store(&m_storeMutex);
    QMutexLocker lock(&m_mutex);
    if (!m_server)
        return false;
    const Target target = resolve(m_server->path);
    // A switch the mouse never heard of is not made: the caller must not show it as made.
    if (!target.reachable || noAnswer("UsbServer_SetCurrentConfig"))
        return false;
    VirtualMouse changed = *target.mouse;
    changed.profile = profile;
    if (!storeNow(changed))
        return false;
    *target.mouse = changed;
    return true;
}

// The caller's buffer must hold RecordSize bytes. The update is logged before any lock is taken,
// so even a refused update shows in the log. stored() gives back the record to keep, fills in the
// cuts it made, and fills in the image that storeNow writes.
bool SimulatedBus::update(const unsigned char *record)
{
    const QByteArray received(reinterpret_cast<const char *>(record),
                              ConfigurationImage::RecordSize);
    CallLog::recordUpdate(received);
    QMutexLocker store(&m_storeMutex);
    QMutexLocker lock(&m_mutex);
    if (!m_server)
        return false;
    const Target target = resolve(m_server->path);
    if (!target.reachable || noAnswer("ProtocolDataUpdate"))
        return false;
    VirtualMouse changed = *target.mouse;
    QStringList cuts;
    QByteArray image;
    changed.record = ConfigurationImage::stored(received, &cuts, &image);
    if (!storeNow(changed, image))
        return false;
    for (QString &cut : cuts)
        cut.prepend(changed.name + QStringLiteral(": "));
    CallLog::recordCuts(cuts);
    *target.mouse = changed;
    answered("ProtocolDataUpdate", *target.mouse);
    return true;
}

// The header goes out as given: no sequence is stamped on it and no device check is made.
bool SimulatedBus::injectEvent(const QByteArray &header, const QByteArray &payload)
{
    QMutexLocker lock(&m_mutex);
    if (!m_server)
        return false;
    postRaw(header, payload);
    return true;
}

// Offset and length are not checked here. Empty bytes write and persist nothing, yet the
// status-change event is still sent. The item picks the bit: item 3 gives mask 8. True means only
// that the mouse exists, since sendFromMouse may send nothing.
bool SimulatedBus::changeOnDevice(const QString &name, int offset, const QByteArray &bytes,
                                  int item)
{
    QMutexLocker lock(&m_mutex);
    VirtualMouse *mouse = mouseNamed(name);
    if (!mouse)
        return false;
    if (!bytes.isEmpty()) {
        mouse->record.replace(offset, bytes.size(), bytes);
        persist(*mouse);
    }
    sendFromMouse(*mouse, EventWire::StatusChanged, 0,
                  ReplyCoders::encodeStatusChanged(1u << item));
    return true;
}

// The stage count is clamped to 1..8 and the stage wraps around. With count 4 and stage 3 the next
// stage is 0; a stored count of 0 counts as 1, so the stage is always 0. The lock is released
// before changeOnDevice, which takes m_mutex itself.
bool SimulatedBus::pressDpiButton(const QString &name)
{
    QByteArray stage;
    {
        QMutexLocker lock(&m_mutex);
        const VirtualMouse *mouse = mouseNamed(name);
        if (!mouse)
            return false;
        const int count = qBound(1, int(quint8(mouse->record.at(RecordDpiStageCount))), 8);
        const int current = quint8(mouse->record.at(RecordCurrentDpiStage));
        stage = QByteArray(1, char((current + 1) % count));
    }
    return changeOnDevice(name, RecordCurrentDpiStage, stage, ReplyCoders::DpiStageItem);
}

bool SimulatedBus::setReportRateOnDevice(const QString &name, unsigned char code)
{
    return changeOnDevice(name, RecordReportRate, QByteArray(1, char(code)),
                          ReplyCoders::ReportRateItem);
}

// A block of the wrong size is refused before the mouse is looked up, so nothing changes.
bool SimulatedBus::setDpiLightOnDevice(const QString &name, const QByteArray &block)
{
    if (block.size() != ReplyCoders::DpiLightBlockSize)
        return false;
    return changeOnDevice(name, RecordDpiLight, block, ReplyCoders::DpiLightItem);
}

bool SimulatedBus::setLedBarOnDevice(const QString &name, const QByteArray &block)
{
    if (block.size() != ReplyCoders::LedBarBlockSize)
        return false;
    return changeOnDevice(name, RecordLedBar, block, ReplyCoders::LedBarItem);
}

// The profile lives outside the record. It is stored and persisted here, and changeOnDevice is
// given empty bytes so that it only sends the profile bit.
bool SimulatedBus::setProfileOnDevice(const QString &name, int profile)
{
    {
        QMutexLocker lock(&m_mutex);
        VirtualMouse *mouse = mouseNamed(name);
        if (!mouse)
            return false;
        mouse->profile = profile;
        persist(*mouse);
    }
    return changeOnDevice(name, 0, QByteArray(), ReplyCoders::ProfileItem);
}

// The level is clamped, so 130 becomes 100 and -5 becomes 0. Unlike the profile, the battery is
// not persisted.
bool SimulatedBus::setBattery(const QString &name, int level, bool charging)
{
    {
        QMutexLocker lock(&m_mutex);
        VirtualMouse *mouse = mouseNamed(name);
        if (!mouse)
            return false;
        mouse->battery = qBound(0, level, 100);
        mouse->charging = charging;
    }
    return changeOnDevice(name, 0, QByteArray(), ReplyCoders::BatteryItem);
}

// Sends the current battery state unprompted and changes nothing.
bool SimulatedBus::reportBattery(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    const VirtualMouse *mouse = mouseNamed(name);
    if (!mouse)
        return false;
    sendFromMouse(*mouse, EventWire::Battery, 0,
                  ReplyCoders::encodeBattery(mouse->battery, mouse->charging));
    return true;
}

// Only modes 1 to 3 are taken, and only by a receiver with a LED. The mode goes into the first
// byte, and the whole dongleRgb block is sent.
bool SimulatedBus::setReceiverLedOnDevice(const QString &name, unsigned char mode)
{
    QMutexLocker lock(&m_mutex);
    VirtualReceiver *receiver = receiverNamed(name);
    if (!receiver || !receiver->hasLed() || mode < 1 || mode > 3)
        return false;
    receiver->dongleRgb[0] = char(mode);
    persist(*receiver);
    sendFromReceiver(*receiver, EventWire::DongleRgbReply, receiver->dongleRgb);
    return true;
}

// On sends one byte of 1. Off sends LongRangeOffLength zero bytes.
bool SimulatedBus::setLongRangeOnDevice(const QString &name, bool on)
{
    QMutexLocker lock(&m_mutex);
    VirtualReceiver *receiver = receiverNamed(name);
    if (!receiver)
        return false;
    receiver->longRange = on ? 1 : 0;
    persist(*receiver);
    sendFromReceiver(*receiver, EventWire::LongRangeReply,
                     on ? QByteArray(1, '\1') : QByteArray(EventWire::LongRangeOffLength, '\0'));
    return true;
}
