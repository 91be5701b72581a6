// Firmware upgrades on the simulated bus: which device an image is for, the transfer on the
// upgrade thread, boot mode, and the log of the last upgrade that did not complete.
#include "platform/devicelib/simulatedbus.h"

#include "platform/devicelib/callbackthread.h"
#include "platform/devicelib/calllog.h"
#include "platform/devicelib/modelconfig.h"

#include <QMutexLocker>

namespace {

// Each step adds ten, so a transfer that does not fail reports 10, 20, … 100 in ten steps.
constexpr int StepPercent = 10;
// The upgrade callback's messages: {7, 1, percent} and {7, 2, result}, result 1 success.
constexpr unsigned char UpgradeMessage = 7;
constexpr unsigned char ProgressMessage = 1;
constexpr unsigned char EndMessage = 2;

// Unsigned view of the array's data without a copy; it holds only while the array is unchanged.
const std::uint8_t *bytes(const QByteArray &array)
{
    return reinterpret_cast<const std::uint8_t *>(array.constData());
}

// The high bits are printed in decimal and the low byte as two-digit uppercase hex: 0x0105 gives
// "v1.05" and 0x021A gives "v2.1A".
QString versionText(quint32 version)
{
    return QStringLiteral("v%1.%2")
        .arg(version >> 8)
        .arg(QString::number(version & 0xFF, 16).toUpper(), 2, QLatin1Char('0'));
}

// Decodes the header's ModelName at its fixed length. isFor compares the result with the names in
// the model configuration.
QString modelName(const FirmwareHeader &header)
{
    return QString::fromLocal8Bit(header.ModelName.data(), int(header.ModelName.size()));
}

// The image's line in both the refusal log and the failure log.
QString imageLine(const FirmwareHeader &header)
{
    return QStringLiteral("Image: target %1, customer %2, model %3, name \"%4\", version %5")
        .arg(header.Target)
        .arg(header.Cid)
        .arg(header.Mid)
        .arg(modelName(header), versionText(header.Version));
}

// The library always reports eight lines.
QVector<QByteArray> eightLines(const QStringList &lines)
{
    // Shorter lists are padded with empty lines and longer ones cut at UpgradeLogLines: five lines
    // become five plus three empty ones.
    QVector<QByteArray> log;
    for (int i = 0; i < UpgradeLogLines; ++i)
        log << (i < lines.size() ? lines.at(i).toLatin1() : QByteArray());
    return log;
}

// Runs the callback on the calling thread after logging it. Both callers call this with m_mutex
// released.
void send(UsbUpgradeCallback callback, unsigned char kind, unsigned char value)
{
    unsigned char message[3] = {UpgradeMessage, kind, value};
    CallLog::record(QStringLiteral("upgrade callback"),
                    QStringLiteral("%1 %2").arg(kind).arg(value));
    callback(message);
}

} // namespace

struct SimulatedBus::ImageTarget
{
    FirmwareHeader header;
    ModelConfig::Model model; // of the header's model identifier; section 0 when none
    // Receivers are matched by class and not by their own customer id, so a receiver image must
    // carry the configured one.
    int configCid = 0;

    // Read outside the bus's lock: it reads the shipped Config.ini.
    explicit ImageTarget(const FirmwareHeader &h)
        : header(h), model(ModelConfig::model(h.Mid)), configCid(ModelConfig::identifiers().cid)
    {}

    // A receiver takes the image named for its class in the model of the image's identifier.
    bool isFor(const VirtualReceiver &receiver) const
    {
        // A kind with no class index gives -1, and the image is then refused for that receiver.
        const int index = ModelConfig::receiverClassIndex(receiver.kind);
        return header.Target == FirmwareHeader::ReceiverTarget && model.section != 0 &&
               header.Cid == quint8(configCid) && index >= 0 &&
               !model.receiverImageNames[index].isEmpty() &&
               model.receiverImageNames[index] == modelName(header);
    }
    bool isFor(const VirtualMouse &mouse) const
    {
        // A mouse image must carry the mouse's own customer and model identifiers as well as the
        // configured image name.
        return header.Target == FirmwareHeader::MouseTarget && model.section != 0 &&
               header.Cid == mouse.cid && header.Mid == mouse.mid &&
               !model.mouseImageName.isEmpty() && model.mouseImageName == modelName(header);
    }
};

// The caller holds m_mutex. The returned pointers point into m_receivers and m_mice. One waiting
// device wins even over running ones: one waiting plus two running gives the waiting one. Two
// waiting are refused. With none waiting, exactly one running device is needed. A refusal returns
// an empty device and sets problem.
SimulatedBus::UpgradeDevice SimulatedBus::upgradeDevice(const ImageTarget &image, QString *problem)
{
    // A device that waits in boot mode goes first: it is what a failed upgrade left behind. A
    // mouse is upgraded through its cable.
    QVector<UpgradeDevice> waiting;
    QVector<UpgradeDevice> running;
    for (VirtualReceiver &receiver : m_receivers) {
        if (receiver.plugged && image.isFor(receiver))
            (receiver.upgrade.bootMode ? waiting : running).append({&receiver, nullptr});
    }
    for (VirtualMouse &mouse : m_mice) {
        if (mouse.cablePlugged && image.isFor(mouse))
            (mouse.upgrade.bootMode ? waiting : running).append({nullptr, &mouse});
    }
    if (waiting.size() == 1)
        return waiting.first();
    if (waiting.size() > 1) {
        *problem = QStringLiteral("%1 devices wait in boot mode for the image").arg(waiting.size());
        return {};
    }
    if (running.size() == 1)
        return running.first();
    *problem = running.isEmpty()
                   ? QStringLiteral("no device for the image is plugged in")
                   : QStringLiteral("%1 devices for the image are plugged in").arg(running.size());
    return {};
}

// Looks the device up again by name each time, so a device the bus no longer has gives two null
// pointers.
SimulatedBus::UpgradeDevice SimulatedBus::upgradingDevice()
{
    if (!m_upgrade)
        return {};
    if (m_upgrade->receiver)
        return {receiverNamed(m_upgrade->device), nullptr};
    return {nullptr, mouseNamed(m_upgrade->device)};
}

// An unreadable header counts 0. The header is read and the ImageTarget built before locking,
// since building it reads the configuration.
int SimulatedBus::countBootDevices(const QByteArray &image)
{
    FirmwareHeader header;
    if (!FirmwareHeader::Read(bytes(image), std::size_t(image.size()), &header))
        return 0;
    const ImageTarget target(header);
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const VirtualReceiver &receiver : qAsConst(m_receivers))
        count += receiver.plugged && receiver.upgrade.bootMode && target.isFor(receiver) ? 1 : 0;
    for (const VirtualMouse &mouse : qAsConst(m_mice))
        count += mouse.cablePlugged && mouse.upgrade.bootMode && target.isFor(mouse) ? 1 : 0;
    return count;
}

// The target is built even from an unreadable header, but Verify's failure refuses that image
// first. Checks run in order and only the first problem is logged: a bad image with no callback
// reports the image.
bool SimulatedBus::startUpgrade(const QByteArray &image, UsbUpgradeCallback callback)
{
    const std::size_t size = std::size_t(image.size());
    const FirmwareHeader::Check check = FirmwareHeader::Verify(bytes(image), size);
    FirmwareHeader header;
    const bool readable = FirmwareHeader::Read(bytes(image), size, &header);
    const ImageTarget target(header);

    QMutexLocker lock(&m_mutex);
    QString problem;
    UpgradeDevice device;
    if (check != FirmwareHeader::Check::Ok)
        problem = QLatin1String(FirmwareHeader::CheckText(check));
    else if (!callback)
        problem = QStringLiteral("no callback to report to");
    else if (m_upgrade)
        problem = QStringLiteral("the upgrade of %1 is still under way").arg(m_upgrade->device);
    else
        device = upgradeDevice(target, &problem);
    // Each refusal replaces m_upgradeLog, so upgradeLog shows the latest refusal or failure.
    if (!problem.isEmpty()) {
        // A refused image never touches a device.
        m_upgradeLog = eightLines(
            {QStringLiteral("Upgrade refused"),
             readable ? imageLine(header) : QStringLiteral("Image: no header"),
             QStringLiteral("Image size %1 bytes").arg(size),
             QStringLiteral("Cause: %1").arg(problem), QStringLiteral("No device was written")});
        CallLog::record(QStringLiteral("upgrade"), QStringLiteral("refused: %1").arg(problem));
        return false;
    }

    UpgradeState &state = *device.state();
    auto run = std::make_unique<Upgrade>();
    // Each run gets a new generation. Steps and ends still queued for an older run see a different
    // one and do nothing.
    run->generation = ++m_upgradeGeneration;
    run->device = device.name();
    run->receiver = device.receiver != nullptr;
    run->header = header;
    run->imageSize = image.size();
    // CRC-32 over the bytes after the header, kept for the failure log.
    run->payloadCrc = Crc32(bytes(image) + FirmwareHeader::Size, size - FirmwareHeader::Size);
    run->versionBefore = device.receiver ? device.receiver->version : device.mouse->version;
    run->startedInBootMode = state.bootMode;
    run->callback = callback;
    // A failure point set by failNextUpgradeAt wins and is spent on this start. Failing that, the
    // device's own failure point applies only to its first upgrade.
    if (m_upgradeControls.failNextAt >= 0)
        run->failsAt = m_upgradeControls.failNextAt;
    else if (state.upgrades == 0)
        run->failsAt = state.failsAt;
    m_upgradeControls.failNextAt = -1;

    // From here on the device holds no whole firmware until the transfer ends: it stays in boot
    // mode through a power cut.
    state.bootMode = true;
    // The count rises as the attempt starts, so after a failed first attempt the device's own
    // failure point no longer applies.
    ++state.upgrades;
    if (device.receiver)
        persist(*device.receiver);
    else
        persist(*device.mouse);
    // A device that started in boot mode was already out of normal enumeration, so nothing changed
    // for listeners.
    if (!run->startedInBootMode)
        notifyPlugChange(); // it left normal enumeration
    CallLog::record(QStringLiteral("upgrade"),
                    QStringLiteral("%1 to %2").arg(run->device, versionText(header.Version)));
    m_upgrade = std::move(run);
    // Silent: no step is posted, and the run stays in m_upgrade at 0%. Later starts are then
    // refused as still under way.
    if (!m_upgradeControls.silent)
        postUpgradeStep(m_upgrade->generation);
    return true;
}

// The caller holds m_mutex. The delay is stepMs as read when the step is posted.
void SimulatedBus::postUpgradeStep(int generation)
{
    m_upgradeThread->post([this, generation] { upgradeStep(generation); },
                          m_upgradeControls.stepMs);
}

// On the upgrade thread.
void SimulatedBus::upgradeStep(int generation)
{
    // Callback and percent are copied out, so the callback runs after the lock is released and may
    // call back into the bus.
    UsbUpgradeCallback callback = nullptr;
    int percent = -1;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_upgrade || m_upgrade->generation != generation)
            return; // a load ended the transfer
        Upgrade &run = *m_upgrade;
        const UpgradeDevice device = upgradingDevice();
        const bool plugged = device.receiver ? device.receiver->plugged
                             : device.mouse  ? device.mouse->cablePlugged
                                             : false;
        // Unplugging ends the run with no progress message: percent stays -1.
        if (!plugged) {
            m_upgradeThread->post([this, generation] {
                upgradeEnd(generation, QStringLiteral("the device was unplugged"));
            });
            return;
        }
        // With failsAt 35, the steps report 10, 20, 30, then 35 and a failure. With failsAt 0, the
        // first step reports 0 and fails. The end is queued on the upgrade thread behind this
        // step, so the last progress message goes out before it.
        const int next = qMin(run.percent + StepPercent, 100);
        const bool fails = run.failsAt >= 0 && next >= run.failsAt;
        run.percent = fails ? run.failsAt : next;
        percent = run.percent;
        callback = run.callback;
        if (fails)
            m_upgradeThread->post([this, generation] {
                upgradeEnd(generation, QStringLiteral("the device stopped taking the firmware"));
            });
        else if (run.percent == 100)
            m_upgradeThread->post([this, generation] { upgradeEnd(generation, QString()); });
        else
            postUpgradeStep(generation);
    }
    if (percent >= 0)
        send(callback, ProgressMessage, static_cast<unsigned char>(percent));
}

// On the upgrade thread. An empty failure: the transfer completed.
void SimulatedBus::upgradeEnd(int generation, const QString &failure)
{
    UsbUpgradeCallback callback = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_upgrade || m_upgrade->generation != generation)
            return;
        const UpgradeDevice device = upgradingDevice();
        // The run is copied before m_upgrade is reset, so the log can still read it. The reset
        // comes first so that another upgrade may start while this end is held.
        const Upgrade run = *m_upgrade;
        m_upgrade.reset();
        callback = run.callback;
        // On success the device takes the header's version cut to 16 bits, leaves boot mode, and
        // is persisted. A failure leaves the boot mode set at the start.
        if (failure.isEmpty() && device.receiver) {
            device.receiver->version = quint16(run.header.Version);
            device.receiver->upgrade.bootMode = false;
            persist(*device.receiver);
            notifyPlugChange(); // back in normal enumeration
        } else if (failure.isEmpty() && device.mouse) {
            device.mouse->version = quint16(run.header.Version);
            device.mouse->upgrade.bootMode = false;
            persist(*device.mouse);
            notifyPlugChange();
        } else {
            m_upgradeLog = eightLines(
                {QStringLiteral("Upgrade of %1 %2")
                     .arg(run.receiver ? QStringLiteral("receiver") : QStringLiteral("mouse"),
                          run.device),
                 imageLine(run.header),
                 QStringLiteral("Image size %1 bytes, firmware CRC-32 0x%2")
                     .arg(run.imageSize)
                     .arg(run.payloadCrc, 8, 16, QLatin1Char('0')),
                 QStringLiteral("Firmware before %1, started in %2 mode")
                     .arg(versionText(run.versionBefore), run.startedInBootMode
                                                              ? QStringLiteral("boot")
                                                              : QStringLiteral("normal")),
                 QStringLiteral("Transfer stopped at %1 %").arg(run.percent),
                 QStringLiteral("Cause: %1").arg(failure),
                 QStringLiteral("The device waits in boot mode for the next upgrade"),
                 QStringLiteral("Result: failed")});
        }
        CallLog::record(QStringLiteral("upgrade"),
                        failure.isEmpty()
                            ? QStringLiteral("%1 done").arg(run.device)
                            : QStringLiteral("%1 failed: %2").arg(run.device, failure));
        // A busy library: the transfer is over and another may start, but its end is not sent
        // yet. An end that waited across a load belongs to devices the bus no longer has.
        const int loads = m_upgradeLoads;
        // While held, the wait releases m_mutex. It ends when holding is turned off or
        // m_upgradeLoads moves past the count taken before; after a load the end message is
        // dropped.
        ++m_heldUpgradeEnds;
        while (m_upgradeControls.holdEnds && loads == m_upgradeLoads)
            m_upgradeEndsLetGo.wait(&m_mutex);
        --m_heldUpgradeEnds;
        if (loads != m_upgradeLoads)
            return;
    }
    send(callback, EndMessage, failure.isEmpty() ? 1 : 0);
}

// Eight empty lines until a refusal or failure has been logged. A successful upgrade leaves the
// earlier log in place.
QVector<QByteArray> SimulatedBus::upgradeLog() const
{
    QMutexLocker lock(&m_mutex);
    return m_upgradeLog.isEmpty() ? eightLines({}) : m_upgradeLog;
}

// Clamped: -5 becomes -1, which means no forced failure, and 150 becomes 100.
void SimulatedBus::failNextUpgradeAt(int percent)
{
    QMutexLocker lock(&m_mutex);
    m_upgradeControls.failNextAt = qBound(-1, percent, 100);
}

void SimulatedBus::setUpgradeSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_upgradeControls.silent = silent;
}

void SimulatedBus::setUpgradeStepDelay(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    // A negative delay becomes 0.
    m_upgradeControls.stepMs = qMax(0, milliseconds);
}

void SimulatedBus::holdUpgradeEnds(bool held)
{
    QMutexLocker lock(&m_mutex);
    // Releasing wakes every held end, and each one then sends its end message.
    m_upgradeControls.holdEnds = held;
    if (!held)
        m_upgradeEndsLetGo.wakeAll();
}

int SimulatedBus::heldUpgradeEnds() const
{
    QMutexLocker lock(&m_mutex);
    return m_heldUpgradeEnds;
}

int SimulatedBus::firmwareVersion(const QString &device) const
{
    QMutexLocker lock(&m_mutex);
    // The name lookups are non-const, so the const query casts this away. Receivers are searched
    // first, so a receiver sharing a name with a mouse wins. An unknown name gives -1.
    auto *self = const_cast<SimulatedBus *>(this);
    if (const VirtualReceiver *receiver = self->receiverNamed(device))
        return receiver->version;
    if (const VirtualMouse *mouse = self->mouseNamed(device))
        return mouse->version;
    return -1;
}

// 1 for boot mode, 0 for normal, -1 for an unknown name; receivers are searched first.
int SimulatedBus::bootMode(const QString &device) const
{
    QMutexLocker lock(&m_mutex);
    auto *self = const_cast<SimulatedBus *>(this);
    if (const VirtualReceiver *receiver = self->receiverNamed(device))
        return receiver->upgrade.bootMode ? 1 : 0;
    if (const VirtualMouse *mouse = self->mouseNamed(device))
        return mouse->upgrade.bootMode ? 1 : 0;
    return -1;
}
