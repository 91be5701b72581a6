#include "tests/shell/leavingdevicepage.h"

#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/startup.h"
#include "macro/keyboardhook.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/shell/wayoff.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

using namespace LeavingDevicePage;

namespace {

constexpr auto &state = State;

} // namespace

// Whatever takes the program off the device page, a recording ends and an edit not saved yet is
// kept for the mouse that was left, or the page stays with it when its file cannot be written
// (leavingdevicepage.h).
class TestLeavingWithAnEdit : public LeavingTest
{
    Q_OBJECT

private slots:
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
            QTest::mouseClick(button(page, tab.tab), Qt::LeftButton);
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
        QTest::addColumn<WayOff>("way");
        QTest::newRow("receiver pulled out") << WayOff::ReceiverPulled;
        QTest::newRow("sent home by the program") << WayOff::SentHome;
    }
    void editKeptWhenThePageGoes()
    {
        QFETCH(WayOff, way);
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

        page = way == WayOff::ReceiverPulled ? plugBackAndOpen(window) : openAndActivate(window);
        QVERIFY(page);
        QTRY_COMPARE_EXPECTED(storedMacro(KeptSlot), keptRecord());
        QTRY_VERIFY_EXPECTED(!MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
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
            QTRY_VERIFY_EXPECTED(notice.fired());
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

ZR35_TEST_MAIN(TestLeavingWithAnEdit)
#include "tst_leavingwithanedit.moc"
