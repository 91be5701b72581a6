/*
 * Supplies the shared bench and helpers for the shell tests. A HomeBench sets up a simulated
 * device set with an app folder of its own. The free functions drive the main window as a user
 * would: clickTile opens a device, and the helpers then wait either on the device state, the
 * follow-up reads and the library callbacks, or on the battery label and the parameter dialog
 * closing. Each of these waits returns false or null on time-out instead of failing the test. Tile
 * widgets are looked up in the home page's lists by number. WhilePagesFill hooks the blocking
 * record signal so that a test action runs once while the pages fill.
 */
#include "tests/shell/homebench.h"

#include "core/blockingconnect.h"
#include "core/devicediscovery.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/pagepause.h"
#include "core/registryvalues.h"
#include "core/worker.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "platform/registry.h"
#include "settings/updatepace.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/updataparam.h"
#include "shell/mytoolbuttonenter.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/librarycallbacks.h"
#include "tests/support/transferleftopen.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <cstring>

const QByteArray TwinSet = "[A]\nType=Receiver\nKind=0\nVID=0x3D7A\nPID=0x1210\n"
                           "ReceiverId=0x0A, 0x22, 0x33\nVersion=0x0203\n"
                           "[AM]\nType=Mouse\nCid=12\nMid=10\nReceiver=A\nOnline=false\n"
                           "[B]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                           "ReceiverId=0x0B, 0x22, 0x33\n"
                           "[BM]\nType=Mouse\nCid=12\nMid=10\nReceiver=B\n";

const QByteArray OneReceiverSet = "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                  "ReceiverId=0x11, 0x22, 0x33\nVersion=0x0203\n"
                                  "[M]\nType=Mouse\nCid=12\nMid=10\nReceiver=R\nBattery=80\n"
                                  "Version=0x0105\nCableVID=0x3D7A\nCablePID=0x1201\n";

const QByteArray SecondReceiver = "[R2]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                  "ReceiverId=0x44, 0x55, 0x66\nVersion=0x0203\n"
                                  "[S]\nType=Mouse\nCid=12\nMid=11\nReceiver=R2\nBattery=80\n"
                                  "Version=0x0105\n";

const QByteArray LoneReceiverSet = "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n";

HomeBench::HomeBench(const QByteArray &deviceSet) : LinkBench(deviceSet)
{
    // Done in the constructor, before any window exists, because the value is kept in the registry
    // and not in the app folder, so it outlasts a test run.
    storeMouseVersion(QString());
    // The firmware folder bin is not among the shared entries, so a test gets firmware only
    // through makeFirmwareFolder, useShippedFirmware or writeImage.
    useAppFolder({QStringLiteral("Language"), QStringLiteral("Picture"),
                  QStringLiteral("usersetting"), QStringLiteral("driver_sensor.h")});
}

HomeBench::~HomeBench()
{
    // Checked in the destructor, so a test that returns early still has a firmware transfer it
    // left open reported.
    FailIfTransferLeftOpen();
}

void shortenFixedDelays()
{
    UpDataParam::SetDelayScaleForTests(0.1);
    PagePause::SetDelayScaleForTests(0.1);
    UpdatePace::SetScaleForTests(0.1);
}

void HomeBench::makeFirmwareFolder()
{
    QDir().mkpath(appFolder() + QStringLiteral("/bin"));
}

void HomeBench::useShippedFirmware()
{
    // This makes a symbolic link, not a copy. If a bin already exists in the app folder,
    // QFile::link returns false and nothing is reported.
    QFile::link(QStringLiteral(ZR35_TEST_APP_DIR "/bin"), appFolder() + QStringLiteral("/bin"));
}

void HomeBench::writeImage(const QString &name, int target, quint32 version,
                           const QByteArray &modelName, int cid, int mid)
{
    makeFirmwareFolder();
    // The header is zero-filled to HeaderSize. The version goes in as a little-endian 32-bit word
    // at offset 0x10, and the target, customer and model ids go in as single bytes at 0x14 to
    // 0x16, each keeping only its low byte.
    QByteArray data(FirmwareImages::HeaderSize, '\0');
    qToLittleEndian<quint32>(version, reinterpret_cast<uchar *>(data.data()) + 0x10);
    data[0x14] = char(target);
    data[0x15] = char(cid);
    data[0x16] = char(mid);
    // The model name overwrites its own length of bytes from 0x57. The file then holds the header
    // followed by the image name's Latin-1 bytes, so images with different names differ in their
    // body.
    data.replace(0x57, modelName.size(), modelName);
    QFile file(appFolder() + QStringLiteral("/bin/") + name);
    // A file that cannot be opened is skipped without failing the test.
    if (file.open(QIODevice::WriteOnly))
        file.write(data + name.toLatin1());
}

void HomeBench::storeMouseVersion(const QString &version)
{
    // The registry value name is built from the ids as text, 12 and 10, so only that one model's
    // stored version is touched.
    const QString name = RegistryValues::MouseVerName(QStringLiteral("12"), QStringLiteral("10"));
    if (version.isEmpty())
        Registry::remove(RegistryValues::UpdateKey(), name);
    else
        RegistryValues::SetMouseVer(name, version);
}

namespace {

// Tile `number`'s widget from one of the page's lists of them; a tile the page does not have ends
// the test with the list's name, as a missing child does.
template <typename T>
T *tileWidget(const DialogChange *page, const QList<T *> &widgets, const char *listName, int number)
{
    if (number < 0 || number >= widgets.size())
        failMissingChild(page, QStringLiteral("%1[%2]").arg(QLatin1String(listName)).arg(number),
                         T::staticMetaObject.className());
    return widgets.at(number);
}

} // namespace

QWidget *tileButton(const DialogChange *page, int number)
{
    return tileWidget(page, page->TileButtons, "TileButtons", number);
}

QLabel *offlineIcon(const DialogChange *page, int number)
{
    return tileWidget(page, page->OfflineLabels, "OfflineLabels", number);
}

QLabel *connectionIcon(const DialogChange *page, int number)
{
    return tileWidget(page, page->ConnectionIcons, "ConnectionIcons", number);
}

bool waitForTiles(const DialogChange *page, int count, int timeoutMs)
{
    // The library's first hot-plug call comes on its own thread and reaches the page queued.
    return QTest::qWaitFor([&] { return page->TileButtons.size() == count; }, timeoutMs);
}

void clickTile(DialogMain &window, int number)
{
    static_cast<QToolButton *>(tileButton(window.homePage(), number))->click();
}

int tileOf(const QString &receiver)
{
    // The search runs over the list the home page builds its tiles from, in the same order, so the
    // index found is the tile number. The first entry whose path equals the simulated path of
    // `receiver` wins.
    const QList<DeviceAllInfo> listed = DeviceLists::instance()->HomeDeviceList.get();
    for (int i = 0; i < listed.size(); ++i) {
        if (listed.at(i).Path.toLatin1() == SimulationControl::receiverPath(receiver))
            return i;
    }
    return -1;
}

bool openDevicePage(DialogMain &window)
{
    window.show();
    if (!waitForTiles(window.homePage(), 1))
        return false;
    clickTile(window);
    const DeviceState *state = DeviceState::instance();
    // The click is handled at once, so the page index is checked without waiting. The later
    // conditions run only in order, each waiting in turn: first the online cache name is filled,
    // then the follow-up reads are handled, then no read-all pass is left pending.
    return currentPage(window) == 1 &&
           QTest::qWaitFor([state] { return !state->OnlineCacheName.get().isEmpty(); },
                           WaitLimit::ExpectedMs) &&
           followUpReadsHandled() &&
           QTest::qWaitFor([state] { return !state->ReadAllPending.pending(); },
                           WaitLimit::ExpectedMs);
}

Dialog *openDevicePageSettled(DialogMain &window)
{
    window.show();
    if (!waitForTiles(window.homePage(), 1))
        return nullptr;
    return openTileSettled(window, 0);
}

Dialog *openTileSettled(DialogMain &window, int number)
{
    clickTile(window, number);
    return devicePageSettled(window);
}

Dialog *devicePageSettled(DialogMain &window)
{
    Dialog *page = window.devicePage();
    const auto battery = [page] {
        return child<QLabel>(page, QStringLiteral("label_2"))->text() == "80%";
    };
    // The page index is checked once, without waiting. Only the battery text is waited for.
    if (currentPage(window) != 1 || !QTest::qWaitFor(battery, WaitLimit::ExpectedMs))
        return nullptr;
    // The parameter update ran and saw both pages take the device's record.
    if (!QTest::qWaitFor([page] { return !page->parameterDialog()->isVisible(); },
                         WaitLimit::ExpectedMs))
        return nullptr;
    return page;
}

bool changeLiftOff(Dialog *page, const QString &mouse)
{
    child<QToolButton>(page, QStringLiteral("SensorButton"))->click();
    auto *distances = child<MyConmboBox>(page, QStringLiteral("LOD"));
    const quint8 before = mouseRecord(mouse).Lod;
    // Picks the other of the first two entries: index 0 gives 1, and any other index gives 0.
    const int other = distances->currentIndex() == 0 ? 1 : 0;
    distances->setCurrentIndex(other);
    // setCurrentIndex alone does not emit activated, the signal a user's choice raises, so it is
    // emitted here by hand.
    emit distances->activated(other);
    // Waits until the simulated mouse's lift-off value differs from the one read before the
    // change, and fails if it never does.
    ZR35_TRY_VERIFY(mouseRecord(mouse).Lod != before);
    return true;
}

bool followUpReadsHandled(int timeoutMs)
{
    // Asked last, in the callback that took the record; the simulated mouse answers each read
    // with an event queued at once, so the fence after it covers all four answers.
    return QTest::qWaitFor(
               [] { return !SimulationControl::calls("UsbServer_ReadConfig").isEmpty(); },
               timeoutMs) &&
           waitForLibraryCallbacks(timeoutMs);
}

int currentPage(const DialogMain &window)
{
    return child<QStackedWidget>(window, QStringLiteral("stackedWidgetMain"))->currentIndex();
}

bool waitForHome(const DialogMain &window)
{
    return QTest::qWaitFor([&] { return currentPage(window) == 0; }, WaitLimit::ExpectedMs);
}

int runEventLoop(const std::function<void()> &action, int timeoutMs)
{
    // The action is queued on a zero-length timer so that it runs inside exec as the loop's first
    // event, not before the loop starts.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, action);
    start.start(0);
    QTimer limit;
    limit.setSingleShot(true);
    // Exit code -7 lets a caller tell a loop that never ended apart from the loop's own result.
    // Both timers are locals, so they stop once this function returns.
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-7); });
    limit.start(timeoutMs);
    return QCoreApplication::exec();
}

WhilePagesFill::WhilePagesFill(std::function<void()> action) : m_action(std::move(action))
{
    // The connection is blocking, so the emitting thread waits until SlotRecord, and with it the
    // action, has finished before it goes on.
    ConnectBlocking(&PostMsg::SigUpDataLightUIButton, this, &WhilePagesFill::SlotRecord);
}

void WhilePagesFill::SlotRecord(const FlashDataMap &)
{
    if (m_fired)
        return;
    // The flag is set before the action runs, so a record emitted while the action runs, or any
    // later one, does nothing.
    m_fired = true;
    m_action();
}
