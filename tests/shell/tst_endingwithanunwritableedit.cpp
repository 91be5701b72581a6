#include "tests/shell/endingwithanedit.h"

#include "core/devicecache.h"
#include "core/languagetables.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/macroprinting.h"
#include "tests/support/modaldriver.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QRegularExpression>

using namespace EndingWithAnEdit;

// The program ended from the device page while the macro page shows an edit not saved yet
// (endingwithanedit.h), whose file cannot be written.
class TestEndingWithAnUnwritableEdit : public EndingTest
{
    Q_OBJECT

private slots:
    // An edit that cannot be written as the program ends is not lost with it: the user is told,
    // the program stays on the device page with the edit and Save active, and the device is not
    // let go. Ending again once the file can be written keeps the edit.
    void endingWithAnEditThatCannotBeWrittenStays_data() { addEndingRows(); }
    void endingWithAnEditThatCannotBeWrittenStays()
    {
        QFETCH(WayOff, way);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        QVERIFY(openWithAnEdit(window));
        const QString mouse = SelectedDeviceCacheName();
        QString told;
        ModalDriver notice(ModalDriver::keepingText(QStringLiteral("SameMacro"), &told),
                           QStringLiteral("NewHong"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        {
            RefusedWrites refused(MacroFolder());
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            QCOMPARE(runEnding(wayOff(window, way)), 7);
        }
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(told, MacroTexts.text(0, EditStaysText, QStringLiteral("?")));
        QCOMPARE(currentPage(window), 1);
        QVERIFY(editStaysUnwritten(window, mouse));
        QVERIFY(SimulationControl::calls(QStringLiteral("UsbServer_Exit")).isEmpty());

        QCOMPARE(runEnding(wayOff(window, way)), 0);
        QCOMPARE(keptMacroFile(), KeptEdit);
        QVERIFY(MacroSync::IsChanged(QStringLiteral("Kept"), mouse));
    }
};

ZR35_TEST_MAIN(TestEndingWithAnUnwritableEdit)
#include "tst_endingwithanunwritableedit.moc"
