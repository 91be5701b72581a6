/*
 * Sets up the bench that update tests drive. UpdateSignals records the hub's signals. UpdateBench
 * sets the library's step delay and the engine's look scale, then builds the settings page and the
 * recorder. open() waits in stages until a device's version reaches the page, and waitForEnd()
 * polls the update flag. The free helpers read example sets and the update log, and write firmware
 * images into an application folder.
 */
#include "tests/settings/updatebench.h"

#include "core/devicediscovery.h"
#include "core/deviceeventcallback.h"
#include "core/devicestate.h"
#include "core/hotplug.h"
#include "core/postmsg.h"
#include "core/record/firmwareheader.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/formsetting.h"
#include "settings/updatepace.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

UpdateSignals::UpdateSignals()
{
    PostMsg *hub = PostMsg::GetInstance();
    // Emitted on the library's upgrade thread as well: this object lives on the GUI thread, so
    // the lists are only ever touched there.
    connect(hub, &PostMsg::SigProgress, this, [this](int value, int type) {
        progress.append({value, type});
    });
    connect(hub, &PostMsg::SigLabelText, this, [this](int which, const QString &version) {
        labels.append(QStringLiteral("%1 %2").arg(which).arg(version));
    });
    connect(hub, &PostMsg::SigUpdateFrame, this, [this](bool show) { frames.append(show); });
}

// Keeps the order of arrival; for example progress (10,0), (1,2), (40,0) gives [10, 40].
QList<int> UpdateSignals::percents() const
{
    QList<int> values;
    for (const auto &p : progress) {
        if (p.second == 0)
            values << p.first;
    }
    return values;
}

// Counts entries whose type equals the argument, so count(0) equals percents().size().
int UpdateSignals::count(int type) const
{
    int n = 0;
    for (const auto &p : progress)
        n += p.second == type ? 1 : 0;
    return n;
}

// The pace settings go in before FormSetting is built, and the recorder is connected last, so it
// holds nothing the page emits while it is being constructed.
UpdateBench::UpdateBench(const QByteArray &deviceSet, bool shippedFirmware, int stepMs)
    : bench(deviceSet)
{
    if (shippedFirmware)
        bench.useShippedFirmware();
    SimulationControl::setUpgradeStepDelay(stepMs);
    UpdatePace::SetScaleForTests(LookScale);
    page.reset(new FormSetting);
    hub.reset(new UpdateSignals);
}

// Hot-plug watching and the device server are stopped before the recorder and the page are
// destroyed.
UpdateBench::~UpdateBench()
{
    StopUsbChanged();
    UsbServer_Exit();
    hub.reset();
    page.reset();
}

// Returns false at the first stage that does not come through: the device list stays empty,
// reading the device or its version fails, or label_7 stays empty. Each wait is bounded by
// WaitLimit::ExpectedMs.
bool UpdateBench::open(const QByteArray &path, int kind)
{
    SettingsBench::select(path, kind);
    StartUsbChanged(DeviceUsbChanged, 600);
    // The first hot-plug call lists what is plugged in.
    if (!QTest::qWaitFor([] { return !DeviceLists::instance()->DevicePageList.get().isEmpty(); },
                         WaitLimit::ExpectedMs))
        return false;
    if (!SettingsBench::readDevice() || !UsbServer_ReadVersion())
        return false;
    QLabel *mouseVersion = child<QLabel>(page.get(), "label_7");
    return QTest::qWaitFor([mouseVersion] { return !mouseVersion->text().isEmpty(); },
                           WaitLimit::ExpectedMs);
}

bool UpdateBench::waitForEnd(int timeoutMs)
{
    // qWaitFor keeps the event loop running, so queued hub signals still reach the recorder during
    // the wait; returns false if UpdateChecking is not 0 by the timeout.
    return QTest::qWaitFor([] { return DeviceState::instance()->UpdateChecking.load() == 0; },
                           timeoutMs);
}

QByteArray exampleSet(const char *name)
{
    // An unknown name or an unreadable file gives an empty array.
    QFile file(QStringLiteral(ZR35_TEST_SOURCE_DIR "/../../platform/devicelib/examples/") +
               QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray updateLog()
{
    QFile file(UserDir::filePath(QStringLiteral("Exception/UpDateLog.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the low eight bits of target, cid and mid are kept by the uint8_t casts; for example 300
// becomes 44.
void writeFirmwareImage(const QString &appFolder, const QString &fileName, int target,
                        quint32 version, const QByteArray &modelName, int cid, int mid)
{
    FirmwareHeader header;
    header.Version = version;
    header.Target = std::uint8_t(target);
    header.Cid = std::uint8_t(cid);
    header.Mid = std::uint8_t(mid);
    header.ModelName = modelName.toStdString();
    // A payload of its own per file: two images of one model differ beyond their headers.
    const std::vector<std::uint8_t> payload(4096, std::uint8_t(qHash(fileName)));
    const std::vector<std::uint8_t> image = header.Write(payload.data(), payload.size());
    // The bin folder is made if missing; when the file cannot be opened, nothing is written and
    // nothing is reported.
    QDir().mkpath(appFolder + QStringLiteral("/bin"));
    QFile file(appFolder + QStringLiteral("/bin/") + fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
}
