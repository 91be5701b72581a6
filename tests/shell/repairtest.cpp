/*
 * Helpers for the repair tests: device sets written as sectioned key=value text for the simulated
 * library, lookups of the repair dialog's widgets by object name, a bench and a recorder of the
 * hub's end signals. RepairBench applies the failure record, the images and the upgrade pace in
 * its constructor, before any window exists; the window is built only on the first window(),
 * show() or open(). Ends connects with Qt::DirectConnection, so its slots run on whichever thread
 * emits, which is why every write and read goes through m_mutex. RepairTest removes the failure
 * record before and after each test function.
 */
#include "tests/shell/repairtest.h"

#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/repairrun.h"
#include "settings/updaterepair.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/librarycallbacks.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QToolButton>

namespace Repair {

namespace {

// A reference to State, called as state() below to reach the shared run flags and the update
// dialog pointer.
constexpr auto &state = State;

} // namespace

PostMsg *hub()
{
    return PostMsg::GetInstance();
}

const QByteArray Receiver = "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                            "ReceiverId=0x11, 0x22, 0x33\nVersion=0x0101\n";
const QByteArray Mouse = "[M]\nType=Mouse\nCid=12\nMid=10\nReceiver=R\nVersion=0x0104\n"
                         "CableVID=0x3D7A\nCablePID=0x1201\n";
// Appended lines join the section that precedes them. In MouseFailed both lines follow [M], so the
// mouse gets Cable and BootMode. In ReceiverFailed, BootMode comes before Mouse and so lands in
// [R], while Cable follows [M].
const QByteArray MouseFailed = Receiver + Mouse + "Cable=true\nBootMode=true\n";
const QByteArray ReceiverFailed = Receiver + "BootMode=true\n" + Mouse + "Cable=true\n";
// The copy is needed because replace edits in place, which leaves the constant untouched. Only the
// Version line contains "0x0101" (and "0x0104" in Mouse), so only the version moves up by one.
const QByteArray CurrentReceiver = QByteArray(Receiver).replace("0x0101", "0x0102");
const QByteArray CurrentMouse = QByteArray(Mouse).replace("0x0104", "0x0105");
const QString MouseRecord = QStringLiteral("210,4,12,10");
const QString ReceiverRecord = QStringLiteral("211,4,12,10");

QString message(const UpDateRepair *dialog)
{
    return child<QLabel>(dialog, QStringLiteral("ToolText_2"))->text();
}

QToolButton *button(const UpDateRepair *dialog, const char *name)
{
    return child<QToolButton>(dialog, QLatin1String(name));
}

QPushButton *repairButton(const DialogMain &window)
{
    return child<QPushButton>(window.homePage(), QStringLiteral("Repair"));
}

// Inclusive of `to`: steps(0, 10, 5) gives 0, 5, 10, steps(0, 9, 5) gives 0, 5, and from > to
// gives an empty list. `by` must be positive, or the loop does not end.
QList<int> steps(int from, int to, int by)
{
    QList<int> values;
    for (int v = from; v <= to; v += by)
        values << v;
    return values;
}

UpDateRepair *openRepair(const DialogMain &window)
{
    // Null before any click when the home page does not reach one tile or Repair is hidden.
    if (!waitForTiles(window.homePage(), 1) || !repairButton(window)->isVisible())
        return nullptr;
    repairButton(window)->click();
    // The click is expected to set the dialog pointer in the shared state; null or a hidden dialog
    // both count as not opened.
    UpDateRepair *dialog = state().UpdateDialog;
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

RepairBench::RepairBench(const QString &record, const QByteArray &devices, int stepMs,
                         Images images)
    : HomeBench(devices)
{
    // An empty record writes nothing, leaving the record removed by RepairTest::init().
    if (!record.isEmpty())
        RegistryValues::SetUpdateFailInfo(record);
    if (images == ShippedImages)
        useShippedFirmware();
    // LibraryPace (-1) is the only value that leaves the library's own step delay unchanged.
    if (stepMs != LibraryPace)
        SimulationControl::setUpgradeStepDelay(stepMs);
}

RepairBench::~RepairBench() = default;

DialogMain &RepairBench::window()
{
    // Built on first use, after everything the constructor and the test have laid out.
    if (!m_window)
        m_window = std::make_unique<DialogMain>();
    return *m_window;
}

void RepairBench::show()
{
    window().show();
}

UpDateRepair *RepairBench::open()
{
    show();
    return openRepair(window());
}

void RepairBench::destroyWindow()
{
    // The next window() builds a new window, which starts again from the devices that stayed.
    m_window.reset();
}

Ends::Ends()
{
    // A direct connection runs the slot on the emitting thread, hence the lock.
    connect(
        hub(), &PostMsg::SigAutoRepair, this,
        [this](int result) {
            QMutexLocker lock(&m_mutex);
            m_repaired << result;
        },
        Qt::DirectConnection);
    connect(
        hub(), &PostMsg::SigProgress, this,
        [this](int, int kind) {
            QMutexLocker lock(&m_mutex);
            // Latches: once a kind 2 report has come, later reports of other kinds leave it true.
            m_done = m_done || kind == 2;
        },
        Qt::DirectConnection);
}

Ends::~Ends()
{
    waitForLibraryCallbacks();
}

QList<int> Ends::repaired() const
{
    // Returns a copy taken under the lock, so the caller never reads the list while a slot appends
    // to it.
    QMutexLocker lock(&m_mutex);
    return m_repaired;
}

bool Ends::done() const
{
    QMutexLocker lock(&m_mutex);
    return m_done;
}

QString recordFolder()
{
    return QFileInfo(RegistryValues::UpdateFailInfoFile()).absolutePath();
}

QWidget *closingNotice()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // inherits() also matches subclasses; only a visible notice counts.
        if (widget->inherits("UpDateWarning") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

[[nodiscard]] bool closesWithOk(UpDateRepair *dialog)
{
    // The enabled close button and the OkText caption mark the end of a run before the click that
    // should hide the dialog.
    ZR35_VERIFY(button(dialog, "CloseButton")->isEnabled());
    ZR35_COMPARE(button(dialog, "NewHong_2")->text(), dialog->OkText);
    button(dialog, "NewHong_2")->click();
    ZR35_VERIFY(!dialog->isVisible());
    return true;
}

bool flagsRestored()
{
    // All three must hold: no repair running, the update idle, and RepairRun not busy.
    return state().AutoRepairRunning.load() == 0 && state().UpdateIdle.load() == 1 &&
           !RepairRun::Busy();
}

QString runFlags()
{
    return QStringLiteral("AutoRepairRunning %1, UpdateIdle %2, the repair %3")
        .arg(int(state().AutoRepairRunning.load()))
        .arg(int(state().UpdateIdle.load()))
        .arg(RepairRun::Busy() ? QStringLiteral("busy") : QStringLiteral("not busy"));
}

void RepairTest::initTestCase()
{
    shortenFixedDelays();
}

void RepairTest::init()
{
    RegistryValues::RemoveUpdateFailInfo();
}

void RepairTest::cleanup()
{
    RegistryValues::RemoveUpdateFailInfo();
    // Back to 30000 ms after a test that shortened the silence limit.
    RepairRun::SetSilenceLimitMsForTest(30000);
}

} // namespace Repair
