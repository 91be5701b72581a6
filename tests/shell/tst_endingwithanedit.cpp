#include "core/devicecache.h"
#include "core/devicewrite.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/record/recordcodes.h"
#include "core/startup.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/macroevents.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/macroprinting.h"
#include "tests/support/modaldriver.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {
// The ways the program ends from the device page.
enum class Ending
{
    CloseButton,
    TrayExit,
    // As the end of the desktop session does.
    WindowClosedByTheDesktop
};
} // namespace

Q_DECLARE_METATYPE(Ending)

namespace {

// The macro page's text that the page stays with the edit, as its file could not be written, and
// how to leave.
constexpr int EditStaysText = 29;

// The edit as it stays when it could not be written: the window shows it on the macro page with
// Save active, and the macro's file does not have it. The mouse waits for the macro all the same:
// the save records that before it writes the file, and the wait sends what the file holds.
[[nodiscard]] bool editStaysUnwritten(const DialogMain &window, const QString &mouse)
{
    ZR35_VERIFY(window.isVisible());
    ZR35_VERIFY(!window.trayIcon()->isVisible());
    ZR35_COMPARE(macroPage(window)->ShownEvents(), KeptEditEvents);
    ZR35_VERIFY(macroPage(window)->HasUnsavedChange());
    ZR35_COMPARE(keptMacroFile(), KeptMacro);
    ZR35_VERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
    return true;
}

// The way out, as the first event of the program's loop runs it. The notification area's needs
// the window hidden there: that is done at once.
std::function<void()> ending(DialogMain &window, Ending way)
{
    switch (way) {
    case Ending::CloseButton:
        return [&window] {
            child<QToolButton>(window.devicePage(), QStringLiteral("CloseButton"))->click();
        };
    case Ending::TrayExit:
        emit PostMsg::GetInstance()->SigChangeSize(0);
        return [&window] { window.trayMenu()->actions().last()->trigger(); };
    case Ending::WindowClosedByTheDesktop:
        break;
    }
    return [&window] { window.windowHandle()->close(); };
}

void addEndingRows()
{
    QTest::addColumn<Ending>("way");
    QTest::newRow("close button") << Ending::CloseButton;
    QTest::newRow("Exit of the notification area") << Ending::TrayExit;
    QTest::newRow("the window closed by the desktop") << Ending::WindowClosedByTheDesktop;
}

// Runs the program's event loop with the way out as its first event: 0 when it ended the loop,
// 7 when the loop ran on after it.
int runEnding(const std::function<void()> &way)
{
    QTimer ranOn;
    ranOn.setSingleShot(true);
    QObject::connect(&ranOn, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    return runEventLoop([&] {
        way();
        ranOn.start(1);
    });
}

} // namespace

// The program ended from the device page while the macro page shows an edit not saved yet.
class TestEndingWithAnEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void init()
    {
        DialogMain::TrayAvailable = [] { return true; };
        PrepareUserFolder();
        QVERIFY(writeKeptMacro());
        MacroSync::Clear();
    }

    // An edit of the shown macro not saved when the program ends from the device page is kept as
    // going home keeps it: the macro's file holds it, the mouse is to get it when it next answers,
    // and the next run's macro page shows it.
    void endingKeepsAnUnsavedMacroEdit_data() { addEndingRows(); }
    void endingKeepsAnUnsavedMacroEdit()
    {
        QFETCH(Ending, way);
        HomeBench bench(OneReceiverSet);
        QString mouse;
        {
            DialogMain window;
            QVERIFY(openWithAnEdit(window));
            mouse = SelectedDeviceCacheName();
            QCOMPARE(runEnding(ending(window, way)), 0);
            QCOMPARE(keptMacroFile(), KeptEdit);
            QCOMPARE(SimulationControl::driverStatus(), 0);
        }
        MacroSync::Reload();
        QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
        Macro again;
        again.show();
        auto *macros = child<QListWidget>(&again, QStringLiteral("listWidgetHong"));
        macros->setCurrentItem(
            macros->findItems(QStringLiteral("Kept"), Qt::MatchExactly).value(0));
        QCOMPARE(again.ShownEvents(), KeptEditEvents);
        QVERIFY(!again.HasUnsavedChange());
    }

    // An edit that cannot be written as the program ends is not lost with it: the user is told,
    // the program stays on the device page with the edit and Save active, and the device is not
    // let go. Ending again once the file can be written keeps the edit.
    void endingWithAnEditThatCannotBeWrittenStays_data() { addEndingRows(); }
    void endingWithAnEditThatCannotBeWrittenStays()
    {
        QFETCH(Ending, way);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        QVERIFY(openWithAnEdit(window));
        const QString mouse = SelectedDeviceCacheName();
        QString told;
        ModalDriver notice(
            [&](QWidget *modal) {
                if (!ModalDriver::named(QStringLiteral("SameMacro"))(modal))
                    return false;
                told = child<QLabel>(modal, QStringLiteral("label"))->text();
                return true;
            },
            QStringLiteral("NewHong"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        {
            RefusedWrites refused(MacroFolder());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            QCOMPARE(runEnding(ending(window, way)), 7);
        }
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(told, MacroTexts.text(0, EditStaysText, QStringLiteral("?")));
        QCOMPARE(currentPage(window), 1);
        QVERIFY(editStaysUnwritten(window, mouse));
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());

        QCOMPARE(runEnding(ending(window, way)), 0);
        QCOMPARE(keptMacroFile(), KeptEdit);
        QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
    }

    // The desktop session ends while the window is hidden in the notification area, where the
    // toolkit closes no window: the program ends as it does when shown. The edit is kept and
    // waits for the mouse, the dialog the page opened (the colour dialog, left open as the window
    // went) is gone, and the device is let go. An edit that cannot be written shows the window
    // again with the edit, and the session's end is refused.
    void sessionEndWhileHidden_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("cannot be written") << false;
    }
    void sessionEndWhileHidden()
    {
        QFETCH(bool, writable);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        QVERIFY(openWithAnEdit(window));
        const QString mouse = SelectedDeviceCacheName();
        child<QToolButton>(window.devicePage(), QStringLiteral("SensorButton"))->click();
        QWidget *editor = child(window.devicePage(), QStringLiteral("frameDpi"));
        child<QToolButton>(editor, QStringLiteral("BrightRedButtonA"))->click();
        auto *colours = editor->findChild<QColorDialog *>();
        QVERIFY(colours && colours->isVisible());
        emit PostMsg::GetInstance()->SigChangeSize(0);
        QVERIFY(!window.isVisible());
        bool closed = false;
        const auto sessionEnds = [&] { closed = window.closeAsTheSessionEnds(); };
        if (writable) {
            QCOMPARE(runEnding(sessionEnds), 0);
            QVERIFY(closed);
            QCOMPARE(keptMacroFile(), KeptEdit);
            QVERIFY(!macroPage(window)->HasUnsavedChange());
            QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
            QVERIFY(colours->isHidden());
            QCOMPARE(SimulationControl::driverStatus(), 0);
            QVERIFY(!SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());
            return;
        }
        ModalDriver notice(ModalDriver::named(QStringLiteral("SameMacro")),
                           QStringLiteral("NewHong"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        {
            RefusedWrites refused(MacroFolder());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            QCOMPARE(runEnding(sessionEnds), 7);
        }
        QVERIFY(!closed);
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QVERIFY(editStaysUnwritten(window, mouse));
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());
    }
};

ZR35_TEST_MAIN(TestEndingWithAnEdit)
#include "tst_endingwithanedit.moc"
