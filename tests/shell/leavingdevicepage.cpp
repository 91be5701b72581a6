/*
 * Helpers for the tests of leaving the device page, run against the simulated receiver "R" and
 * mouse "M". The byte helpers compare the mouse's stored macro slot with the record loaded from
 * the "Kept" file. The widget helpers find buttons, stacked pages and the DPI editor by object
 * name. UnplugWatch polls the active modal widget every 10 ms: once the matching dialog shows, it
 * pulls the receiver. After that, any modal left over the home page, or still open when its limit
 * runs out, is noted and dismissed. LeavingTest resets the tray check, the file dialogs, the user
 * folder and the macro state before each test.
 */
#include "tests/shell/leavingdevicepage.h"

#include "buttons/model/macrorepeat.h"
#include "core/startup.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/sensordpi.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <cstddef>

namespace LeavingDevicePage {

const QString Receiver = QStringLiteral("R");
const QString Mouse = QStringLiteral("M");

// Slices one MacroRecord out of the mouse's raw stored record: for slot 3 it starts at
// offsetof(FlashDataMap, Macros) + 3 * sizeof(MacroRecord) and spans one record.
QByteArray storedMacro(int slot)
{
    return SimulationControl::storedRecord(Mouse).mid(
        int(offsetof(FlashDataMap, Macros) + sizeof(MacroRecord) * std::size_t(slot)),
        int(sizeof(MacroRecord)));
}

QByteArray keptRecord()
{
    MacroRecord record;
    // A failed load yields a readable marker, so it shows in a failing comparison's output.
    if (!LoadMacroRecord(QStringLiteral("Kept"), &record))
        return QByteArray("<no record>");
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

QAbstractButton *button(const QWidget *parent, const char *name)
{
    return child<QAbstractButton>(parent, QLatin1String(name));
}

int shownTab(const Dialog *page)
{
    return child<QStackedWidget>(page, QStringLiteral("stackedWidgetDialog"))->currentIndex();
}

QString shownPart(const QWidget *page, const char *stack)
{
    return child<QStackedWidget>(page, QLatin1String(stack))->currentWidget()->objectName();
}

QWidget *buttonPage(const Dialog *page)
{
    return child<QWidget>(page, QStringLiteral("Buttoninterface"));
}

[[nodiscard]] bool bindKept(Dialog *page)
{
    QWidget *buttons = buttonPage(page);
    button(buttons, "TopMusic")->click();
    button(buttons, "DPI_10")->click();
    const auto *panel = child<QWidget>(buttons, QStringLiteral("MacroButtonPanel"));
    QToolButton *kept = nullptr;
    // Every enabled tool button of the panel is checked; if several read "Kept", the last one
    // found is clicked.
    for (QToolButton *macro : panel->findChildren<QToolButton *>()) {
        if (macro->isEnabled() && macro->text() == QStringLiteral("Kept"))
            kept = macro;
    }
    ZR35_VERIFY(kept);
    kept->click();
    // The slot's stored bytes must equal the file's record byte for byte.
    ZR35_TRY_COMPARE(storedMacro(KeptSlot), keptRecord());
    return true;
}

[[nodiscard]] Dialog *openAndActivate(DialogMain &window)
{
    Dialog *page = openDevicePageSettled(window);
    if (!page)
        return nullptr;
    window.activateWindow();
    // Null when the page did not settle or the window did not become active within the limit.
    return QTest::qWaitForWindowActive(&window, WaitLimit::ExpectedMs) ? page : nullptr;
}

[[nodiscard]] bool unplugReceiver(const DialogMain &window)
{
    ZR35_VERIFY(SimulationControl::plugReceiver(Receiver, false));
    ZR35_VERIFY(waitForHome(window));
    return true;
}

[[nodiscard]] Dialog *plugBackAndOpen(DialogMain &window)
{
    if (!SimulationControl::plugReceiver(Receiver, true))
        return nullptr;
    return openAndActivate(window);
}

SensorDPI *dpiEditor(const Dialog *page)
{
    return child<SensorDPI>(page, QStringLiteral("frameDpi"));
}

QStringList shownColours(const Dialog *page)
{
    static const char *const bars[] = {"BlueButtonA",      "BrightRedButtonA",  "RedButtonA",
                                       "YellowButtonA",    "GreenButtonA",      "PurpleButtonA",
                                       "LightBlueButtonA", "LightYellowButtonA"};
    QStringList shown;
    // Two entries per level, for levels 0 to 7: the editor's colour, then the style sheet of the
    // bar named at the same index, so the list holds 16 strings.
    for (int level = 0; level < 8; ++level)
        shown << dpiEditor(page)->GetLevelColor(level)
              << button(dpiEditor(page), bars[level])->styleSheet();
    return shown;
}

UnplugWatch::UnplugWatch(const DialogMain &window, const QString &unplugUnder)
    : m_window(window), m_dialog(ModalDriver::named(unplugUnder)), m_under(unplugUnder)
{
    connect(&m_poll, &QTimer::timeout, this, &UnplugWatch::poll);
    // The poll runs from construction, but the limit starts only in unplug(), so nothing is
    // rejected for staying open on the device page before the receiver is pulled.
    m_poll.start(10);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            m_failure << QStringLiteral("still open on the device page: ") + name(dialog);
            dialog->reject();
        }
    });
}

void UnplugWatch::unplug()
{
    // Cleared first, so the log holds only what followed the unplug.
    SimulationControl::clearLog();
    // If the plug call fails, m_unplugged stays false and poll() tries again while the matching
    // dialog is active.
    m_unplugged = SimulationControl::plugReceiver(Receiver, false);
    m_limit.start(WaitLimit::ExpectedMs);
}

QString UnplugWatch::name(const QWidget *widget)
{
    return QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
           widget->objectName();
}

void UnplugWatch::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // Before the unplug only the named dialog matters; with m_under empty, poll never unplugs and
    // the test calls unplug() itself.
    if (!m_unplugged) {
        if (!m_under.isEmpty() && m_dialog(modal))
            unplug();
        return;
    }
    // Nothing is noted while the window is still on the device page; only modals over the home
    // page count here.
    if (currentPage(m_window) != 0)
        return;
    m_failure << QStringLiteral("open over the home page: ") + name(modal);
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

void LeavingTest::initTestCase()
{
    shortenFixedDelays();
}

// Each test starts alike: the tray reported available, the file dialogs given an empty handler,
// the user folder prepared with "Kept", and macro syncs and imported macros cleared.
void LeavingTest::init()
{
    DialogMain::TrayAvailable = [] { return true; };
    FileDialogs::setHandler({});
    PrepareUserFolder();
    QVERIFY(writeKeptMacro());
    MacroSync::Clear();
    QDir(UserDir::filePath(QStringLiteral("MacroImport"))).removeRecursively();
}

} // namespace LeavingDevicePage
