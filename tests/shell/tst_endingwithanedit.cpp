#include "tests/shell/endingwithanedit.h"

#include "core/devicecache.h"
#include "core/postmsg.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/macroprinting.h"
#include "tests/support/modaldriver.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/testmain.h"

#include <QColorDialog>
#include <QListWidget>
#include <QRegularExpression>
#include <QToolButton>

using namespace EndingWithAnEdit;

// The program ended from the device page while the macro page shows an edit not saved yet
// (endingwithanedit.h): the edit is kept.
class TestEndingWithAnEdit : public EndingTest
{
    Q_OBJECT

private slots:
    // An edit of the shown macro not saved when the program ends from the device page is kept as
    // going home keeps it: the macro's file holds it, the mouse is to get it when it next answers,
    // and the next run's macro page shows it.
    void endingKeepsAnUnsavedMacroEdit_data() { addEndingRows(); }
    void endingKeepsAnUnsavedMacroEdit()
    {
        QFETCH(WayOff, way);
        HomeBench bench(OneReceiverSet);
        QString mouse;
        {
            DialogMain window;
            QVERIFY(openWithAnEdit(window));
            mouse = SelectedDeviceCacheName();
            QCOMPARE(runEnding(wayOff(window, way)), 0);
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
