#include "buttons/model/macrorepeat.h"
#include "core/devicecache.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/settingsfile.h"
#include "core/startup.h"
#include "macro/keyboardhook.h"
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
#include "tests/support/records.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <cstddef>
#include <functional>

namespace {

const QString Receiver = QStringLiteral("R");
const QString Mouse = QStringLiteral("M");
// The fifth row of the button page holds button slot 3.
constexpr int KeptSlot = 3;
// The macro page's texts: the page stays with an edit that could not be written; the page went and
// the edit is lost, %1 the file.
constexpr int EditStaysText = 29;
constexpr int EditLostText = 30;

constexpr auto &state = State;

QByteArray storedMacro(int slot)
{
    return SimulationControl::storedRecord(Mouse).mid(
        int(offsetof(FlashDataMap, Macros) + sizeof(MacroRecord) * std::size_t(slot)),
        int(sizeof(MacroRecord)));
}

// The device record of the macro file "Kept" as it is now.
QByteArray keptRecord()
{
    MacroRecord record;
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

// Binds "Kept" to the fifth row as the user does: the row, the macro category, the macro.
[[nodiscard]] bool bindKept(Dialog *page)
{
    QWidget *buttons = buttonPage(page);
    button(buttons, "TopMusic")->click();
    button(buttons, "DPI_10")->click();
    const auto *panel = child<QWidget>(buttons, QStringLiteral("MacroButtonPanel"));
    QToolButton *kept = nullptr;
    for (QToolButton *macro : panel->findChildren<QToolButton *>()) {
        if (macro->isEnabled() && macro->text() == QStringLiteral("Kept"))
            kept = macro;
    }
    ZR35_VERIFY(kept);
    kept->click();
    ZR35_TRY_COMPARE(storedMacro(KeptSlot), keptRecord());
    return true;
}

// The window shown on the device page as a user finds it, the parameter update over, and active:
// keys typed go to it.
[[nodiscard]] Dialog *openAndActivate(DialogMain &window)
{
    Dialog *page = openDevicePageSettled(window);
    if (!page)
        return nullptr;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window) ? page : nullptr;
}

[[nodiscard]] bool waitForHome(const DialogMain &window)
{
    ZR35_VERIFY(QTest::qWaitFor([&] { return currentPage(window) == 0; }, 10000));
    return true;
}

// Pulls the receiver out: the window goes home.
[[nodiscard]] bool unplugReceiver(const DialogMain &window)
{
    ZR35_VERIFY(SimulationControl::plugReceiver(Receiver, false));
    return waitForHome(window);
}

// The receiver back and the device page opened again from its tile.
[[nodiscard]] Dialog *plugBackAndOpen(DialogMain &window)
{
    if (!SimulationControl::plugReceiver(Receiver, true))
        return nullptr;
    return openAndActivate(window);
}

// The sensor tab's DPI editor.
SensorDPI *dpiEditor(const Dialog *page)
{
    return child<SensorDPI>(page, QStringLiteral("frameDpi"));
}

// What the DPI editor shows of its levels' colours: each level's colour and its bar's style.
QStringList shownColours(const Dialog *page)
{
    static const char *const bars[] = {"BlueButtonA",      "BrightRedButtonA",  "RedButtonA",
                                       "YellowButtonA",    "GreenButtonA",      "PurpleButtonA",
                                       "LightBlueButtonA", "LightYellowButtonA"};
    QStringList shown;
    for (int level = 0; level < 8; ++level)
        shown << dpiEditor(page)->GetLevelColor(level)
              << button(dpiEditor(page), bars[level])->styleSheet();
    return shown;
}

// The ways off the device page that the user does not choose.
enum class Leaving
{
    // The receiver pulled out.
    Unplugged,
    // The window sent home, as a firmware update closed unfinished sends it.
    SentHome
};

[[nodiscard]] bool leave(const DialogMain &window, Leaving way)
{
    if (way == Leaving::Unplugged)
        return unplugReceiver(window);
    emit PostMsg::GetInstance()->SigChangeMainDialog(0);
    return waitForHome(window);
}

// Watches the modal dialogs while the receiver is pulled out from under one: as soon as the
// dialog `unplugUnder` shows (a class or object name; empty: at unplug()), the receiver goes.
// A modal dialog still or newly open once the window shows the home page is noted and rejected,
// so that the test fails instead of waiting in it; so is one still open on the device page after
// ten seconds.
class UnplugWatch : public QObject
{
public:
    UnplugWatch(const DialogMain &window, const QString &unplugUnder)
        : m_window(window), m_dialog(ModalDriver::named(unplugUnder)), m_under(unplugUnder)
    {
        connect(&m_poll, &QTimer::timeout, this, &UnplugWatch::poll);
        m_poll.start(10);
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_failure << QStringLiteral("still open on the device page: ") + name(dialog);
                dialog->reject();
            }
        });
    }

    // The library's log cleared, then the receiver pulled out.
    void unplug()
    {
        SimulationControl::clearLog();
        m_unplugged = SimulationControl::plugReceiver(Receiver, false);
        m_limit.start(10000);
    }
    bool unplugged() const { return m_unplugged; }
    // What went wrong: dialogs left open, or shown once the window was home.
    QStringList failure() const { return m_failure; }

private:
    static QString name(const QWidget *widget)
    {
        return QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
               widget->objectName();
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!m_unplugged) {
            if (!m_under.isEmpty() && m_dialog(modal))
                unplug();
            return;
        }
        if (currentPage(m_window) != 0)
            return;
        m_failure << QStringLiteral("open over the home page: ") + name(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    const DialogMain &m_window;
    ModalDriver::Match m_dialog;
    QString m_under;
    bool m_unplugged = false;
    QStringList m_failure;
    QTimer m_poll;
    QTimer m_limit;
};

// A dialog the device page opens, and how the user opens it.
struct Opener
{
    QString dialog;
    std::function<void(Dialog *page)> open;
};

} // namespace

Q_DECLARE_METATYPE(Leaving)
Q_DECLARE_METATYPE(Opener)

// Whatever takes the program off the device page, the page's part of leaving is the same: a
// recording ends, an edit not saved yet is kept for the mouse that was left, and what the page
// opened goes with it.
class TestLeavingDevicePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void init()
    {
        DialogMain::TrayAvailable = [] { return true; };
        FileDialogs::setHandler({});
        PrepareUserFolder();
        QVERIFY(writeKeptMacro());
        MacroSync::Clear();
        QDir(UserDir::filePath(QStringLiteral("MacroImport"))).removeRecursively();
    }

    // The receiver is pulled out during a recording: the macro's file holds the keys typed before
    // and none typed after, the key hook is gone, and the device page opened again has every tab.
    void recordingEndsWhenTheDeviceGoes()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        macroPage(window)->SetDelayClock([] { return 0; });
        button(page, "MacroButton")->click();
        auto *macros = child<QListWidget>(macroPage(window), QStringLiteral("listWidgetHong"));
        macros->setCurrentItem(
            macros->findItems(QStringLiteral("Kept"), Qt::MatchExactly).value(0));
        button(macroPage(window), "StartRecord")->click();
        QTest::keyClick(window.windowHandle(), Qt::Key_A);
        QVERIFY(unplugReceiver(window));
        QTest::keyClick(window.windowHandle(), Qt::Key_Z);

        QCOMPARE(keptMacroFile(), QByteArray("5\n0x04 1 0\n0ms\n0x04 1 1\n"));
        QVERIFY(!KeyboardHook(KeyboardHook::MacroPage).IsInstalled());
        QCOMPARE(state().MacroRecording.load(), quint8(0));
        QVERIFY(!macroPage(window)->HasUnsavedChange());

        page = plugBackAndOpen(window);
        QVERIFY(page);
        const struct
        {
            const char *tab;
            int shown;
        } tabs[] = {{"SensorButton", 1}, {"MacroButton", 2}, {"FormSetting", 3}, {"ButtonMain", 0}};
        for (const auto &tab : tabs) {
            QVERIFY2(button(page, tab.tab)->isEnabled(), tab.tab);
            button(page, tab.tab)->click();
            QCOMPARE(shownTab(page), tab.shown);
        }
        QTest::keyClick(window.windowHandle(), Qt::Key_Q);
        QCOMPARE(keptMacroFile(), QByteArray("5\n0x04 1 0\n0ms\n0x04 1 1\n"));
    }

    // An edit not saved when the page goes whatever the user does is kept as going home keeps it:
    // the file holds it and its name waits for the mouse that was left, which gets it when its
    // page is opened again.
    void editKeptWhenThePageGoes_data()
    {
        QTest::addColumn<Leaving>("way");
        QTest::newRow("receiver pulled out") << Leaving::Unplugged;
        QTest::newRow("sent home by the program") << Leaving::SentHome;
    }
    void editKeptWhenThePageGoes()
    {
        QFETCH(Leaving, way);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QVERIFY(bindKept(page));
        const QByteArray before = storedMacro(KeptSlot);
        QVERIFY(editKept(window));
        const QString mouse = SelectedDeviceCacheName();

        QVERIFY(leave(window, way));
        QCOMPARE(keptMacroFile(), KeptEdit);
        QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
        QVERIFY(!macroPage(window)->HasUnsavedChange());
        QCOMPARE(macroPage(window)->ShownEvents(), KeptEditEvents);
        QCOMPARE(storedMacro(KeptSlot), before);

        page = way == Leaving::Unplugged ? plugBackAndOpen(window) : openAndActivate(window);
        QVERIFY(page);
        QTRY_COMPARE(storedMacro(KeptSlot), keptRecord());
        QTRY_VERIFY(!MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
    }

    // A dialog the device page opened, open as the receiver is pulled out, goes with the page: its
    // caller sees it cancelled, nothing is written and nothing more is told.
    void whatThePageOpenedGoesWithIt_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::newRow("key combination")
            << Opener{QStringLiteral("GroupKey"), [](Dialog *page) {
                          button(buttonPage(page), "TopMusic")->click();
                          button(buttonPage(page), "DPI_8")->click();
                      }};
        // Opened from the page's dialog, over it: it goes with the page as the dialog does.
        QTest::newRow("key combination's notice of three keys at most")
            << Opener{QStringLiteral("GroupMaxThree"), [](Dialog *page) {
                          ModalDriver fourKeys(
                              [](QWidget *modal) {
                                  if (!ModalDriver::named(QStringLiteral("GroupKey"))(modal))
                                      return false;
                                  for (const char *box : {"Shift", "Ctrl", "Alt", "Win"})
                                      child<QCheckBox>(modal, QLatin1String(box))->setChecked(true);
                                  return true;
                              },
                              QStringLiteral("NewHong"));
                          button(buttonPage(page), "TopMusic")->click();
                          button(buttonPage(page), "DPI_8")->click();
                      }};
        QTest::newRow("rapid fire") << Opener{QStringLiteral("FireKey"), [](Dialog *page) {
                                                  button(buttonPage(page), "TopMusic")->click();
                                                  button(buttonPage(page), "DPI_6")->click();
                                              }};
        QTest::newRow("pairing") << Opener{QStringLiteral("Match"), [](Dialog *page) {
                                               button(page, "FormSetting")->click();
                                               button(page, "pushButton_2")->click();
                                           }};
        QTest::newRow("import file dialog")
            << Opener{QStringLiteral("QFileDialog"),
                      [](Dialog *page) { button(buttonPage(page), "ImportData")->click(); }};
        QTest::newRow("reset question") << Opener{QStringLiteral("ContainReset"), [](Dialog *page) {
                                                      button(buttonPage(page), "Reset")->click();
                                                  }};
        QTest::newRow("macro name")
            << Opener{QStringLiteral("QuestionDialog"), [](Dialog *page) {
                          button(page, "MacroButton")->click();
                          button(child<Macro>(page, QString()), "NewHong")->click();
                      }};
    }
    void whatThePageOpenedGoesWithIt()
    {
        QFETCH(Opener, opener);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        UnplugWatch watch(window, opener.dialog);
        opener.open(page);
        QVERIFY(watch.unplugged());
        QVERIFY(waitForHome(window));
        QVERIFY2(watch.failure().isEmpty(), qPrintable(watch.failure().join(QLatin1String("; "))));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(offline.size(), 0);
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QVERIFY(!KeyboardHook(KeyboardHook::GroupKeyDialog).IsInstalled());
        QCOMPARE(state().ImportBusy.load(), quint8(0));
    }

    // The notice that the mouse does not answer is about the device the page shows, though the
    // main window opens it: open as the receiver is pulled out, it goes with the page.
    void offlineNoticeGoesWithThePage()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        UnplugWatch watch(window, QStringLiteral("MouseOffLine"));
        button(buttonPage(page), "ImportData")->click();
        QVERIFY(watch.unplugged());
        QVERIFY(waitForHome(window));
        QVERIFY2(watch.failure().isEmpty(), qPrintable(watch.failure().join(QLatin1String("; "))));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The colour dialog of a DPI level is shown without blocking: the page closes it all the same
    // as it goes, whether the receiver is pulled out or the back arrow pressed. A colour accepted
    // in it afterwards is nobody's: nothing is stored, shown, sent or told, on the home page or
    // with another device's page open by then.
    void colourDialogGoesWithThePage_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<bool>("otherDeviceOpened");
        QTest::newRow("receiver pulled out, home page") << true << false;
        QTest::newRow("receiver pulled out, another device opened") << true << true;
        QTest::newRow("back arrow, home page") << false << false;
        QTest::newRow("back arrow, another device opened") << false << true;
    }
    void colourDialogGoesWithThePage()
    {
        QFETCH(bool, unplug);
        QFETCH(bool, otherDeviceOpened);
        HomeBench bench(OneReceiverSet + SecondReceiver);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 2));
        Dialog *page = openTileSettled(window, tileOf(Receiver));
        QVERIFY(page);
        button(page, "SensorButton")->click();
        button(dpiEditor(page), "BrightRedButtonA")->click();
        auto *colours = dpiEditor(page)->findChild<QColorDialog *>();
        QVERIFY(colours && colours->isVisible());

        if (unplug) {
            QVERIFY(unplugReceiver(window));
        } else {
            button(page, "UpArrow")->click();
            QVERIFY(waitForHome(window));
        }
        QVERIFY(!colours->isVisible());
        const QString other = QStringLiteral("S");
        if (otherDeviceOpened) {
            QVERIFY(waitForTiles(window.homePage(), unplug ? 1 : 2));
            page = openTileSettled(window, tileOf(QStringLiteral("R2")));
            QVERIFY(page);
            button(page, "SensorButton")->click();
            QVERIFY(followUpReadsHandled());
        }
        const QStringList shown = shownColours(page);
        const QByteArray held = SimulationControl::storedRecord(other);
        SimulationControl::clearLog();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // Should the answer be taken, the notice it raises must not hold the test.
        ModalDriver notice(ModalDriver::named(QStringLiteral("MouseOffLine")),
                           QStringLiteral("CloseButton"), 1000);
        emit colours->colorSelected(QColor(1, 2, 3));

        QCOMPARE(shownColours(page), shown);
        QCOMPARE(offline.size(), 0);
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QCOMPARE(SimulationControl::storedRecord(other), held);
        QCOMPARE(currentPage(window), otherDeviceOpened ? 1 : 0);
    }

    // The page follows the mouse from its receiver to its cable while the colour dialog of a
    // level is open: it is the same mouse, and the colour accepted afterwards is its level's.
    void colourDialogFollowsTheMouseToItsCable()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        button(page, "SensorButton")->click();
        button(dpiEditor(page), "BrightRedButtonA")->click();
        auto *colours = dpiEditor(page)->findChild<QColorDialog *>();
        QVERIFY(colours && colours->isVisible());
        const QString cable = QString::fromLatin1(SimulationControl::cablePath(Mouse));
        QVERIFY(SimulationControl::plugCable(Mouse, true));
        QTRY_VERIFY_WITH_TIMEOUT(
            state().CurrentDeviceInfo.get().Path == cable && DeviceLink::RecordIsRead(), 10000);
        QVERIFY(followUpReadsHandled());
        QCOMPARE(currentPage(window), 1);
        QVERIFY(colours->isVisible());

        colours->setCurrentColor(QColor(1, 2, 3));
        child<QDialogButtonBox>(colours, QString())->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dpiEditor(page)->GetLevelColor(1), QStringLiteral("1,2,3"));
        const FlashDataMap held = mouseRecord(Mouse);
        const DpiStage &level = held.DpiStages[1];
        QCOMPARE(QColor(level.Red, level.Green, level.Blue), QColor(1, 2, 3));
    }

    // The button chooser left open on a row: the device page opened again shows no chooser and
    // no row selected.
    void chooserClosesWhenTheDeviceGoes()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QWidget *buttons = buttonPage(page);
        button(buttons, "Button12")->click();
        button(buttons, "DPI_12")->click();
        QCOMPARE(shownPart(buttons, "stackedWidget"), QStringLiteral("page_2"));
        QVERIFY(shownPart(buttons, "stackedWidget_2") != QLatin1String("page_9"));
        QVERIFY(button(buttons, "Button12")->isChecked());
        QVERIFY(unplugReceiver(window));

        page = plugBackAndOpen(window);
        QVERIFY(page);
        QCOMPARE(shownPart(buttons, "stackedWidget"), QStringLiteral("page"));
        QCOMPARE(shownPart(buttons, "stackedWidget_2"), QStringLiteral("page_9"));
        QVERIFY(!button(buttons, "Button12")->isChecked());
    }

    // The import's file is picked once the receiver is gone: nothing is imported, and no import
    // mark is left under the name of no mouse.
    void importPickedAfterTheUnplugLeavesNoMark()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QVERIFY(bindKept(page));
        const QString path = bench.folder() + QStringLiteral("/settings.bin");
        QVERIFY(SettingsFile::Write(path, state().CurrentFlashData.get(),
                                    SettingsFile::CurrentModelSensor()));
        UnplugWatch watch(window, QString());
        bool home = false;
        FileDialogs::setHandler([&](const FileDialogs::Request &) {
            watch.unplug();
            home = QTest::qWaitFor([&] { return currentPage(window) == 0; }, 10000);
            return path;
        });
        button(buttonPage(page), "ImportData")->click();
        QVERIFY(watch.unplugged());
        QVERIFY(home);
        QVERIFY2(watch.failure().isEmpty(), qPrintable(watch.failure().join(QLatin1String("; "))));
        QCOMPARE(QDir(UserDir::filePath(QStringLiteral("MacroImport")))
                     .entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QCOMPARE(state().ImportBusy.load(), quint8(0));
    }

    // The back arrow with an edit that cannot be written: the page stays with the edit, the user
    // is told so and how to leave, and the device is not let go; once the folder can be written
    // the back arrow keeps the edit and goes home.
    void backArrowWithAnUnwritableFolderKeepsThePage()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QVERIFY(bindKept(page));
        QVERIFY(editKept(window));
        const QString mouse = SelectedDeviceCacheName();
        SimulationControl::clearLog();
        QString told;
        QString screen;
        ModalDriver notice(
            [&](QWidget *modal) {
                if (!ModalDriver::named(QStringLiteral("SameMacro"))(modal))
                    return false;
                told = child<QLabel>(modal, QStringLiteral("label"))->text();
                screen = saveScreen(modal, QStringLiteral("macro-edit-stays"));
                return true;
            },
            QStringLiteral("NewHong"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        {
            RefusedWrites refused(MacroFolder());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            button(page, "UpArrow")->click();
        }
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QVERIFY2(screen.isEmpty(), qPrintable(screen));
        QCOMPARE(told, MacroTexts.text(0, EditStaysText, QStringLiteral("?")));
        QCOMPARE(currentPage(window), 1);
        QCOMPARE(shownTab(page), 2);
        QCOMPARE(macroPage(window)->ShownEvents(), KeptEditEvents);
        QVERIFY(macroPage(window)->HasUnsavedChange());
        QCOMPARE(keptMacroFile(), KeptMacro);
        // The wait is recorded before the file is written: it sends the mouse what the file holds.
        QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbServer_SetPCDriverStatus")).isEmpty());
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());

        button(page, "UpArrow")->click();
        QCOMPARE(currentPage(window), 0);
        QCOMPARE(keptMacroFile(), KeptEdit);
        QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
    }

    // The device goes away with an edit that cannot be written: the window goes home all the
    // same, and a notice there says that the edit is lost and names its file.
    void deviceGoneWithAnUnwritableFolderNamesTheFile()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        Dialog *page = openAndActivate(window);
        QVERIFY(page);
        QVERIFY(editKept(window));
        const QString mouse = SelectedDeviceCacheName();
        QString told;
        int shownOn = -1;
        QString screen;
        ModalDriver notice(
            [&](QWidget *modal) {
                if (!ModalDriver::named(QStringLiteral("SameMacro"))(modal))
                    return false;
                told = child<QLabel>(modal, QStringLiteral("label"))->text();
                shownOn = currentPage(window);
                screen = saveScreen(modal, QStringLiteral("macro-edit-lost"));
                return true;
            },
            QStringLiteral("NewHong"), 15000);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        {
            RefusedWrites refused(MacroFolder());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            QVERIFY(unplugReceiver(window));
            QTRY_VERIFY_WITH_TIMEOUT(notice.fired(), 15000);
        }
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QVERIFY2(screen.isEmpty(), qPrintable(screen));
        QCOMPARE(shownOn, 0);
        QCOMPARE(told.remove(QChar(0x200B)), MacroTexts.text(0, EditLostText, QStringLiteral("?"))
                                                 .arg(QDir::toNativeSeparators(keptMacroPath())));
        QCOMPARE(currentPage(window), 0);
        QCOMPARE(keptMacroFile(), KeptMacro);
        QVERIFY(!MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
        QVERIFY(!macroPage(window)->HasUnsavedChange());
        QVERIFY(!KeyboardHook(KeyboardHook::MacroPage).IsInstalled());
    }
};

ZR35_TEST_MAIN(TestLeavingDevicePage)
#include "tst_leavingdevicepage.moc"
