#include "tests/shell/endingwithanedit.h"

#include "core/devicecache.h"
#include "core/devicestate.h"
#include "core/languagetables.h"
#include "macro/macro.h"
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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace EndingWithAnEdit;

namespace {

// The macro page's text that the page stays, as the macro's file could not be written, when the
// macro is no longer in the list.
constexpr int EditNotListedText = 32;

// The names the macro page lists.
QStringList macroNames(const DialogMain &window)
{
    QStringList names;
    const auto *list = child<QListWidget>(macroPage(window), QStringLiteral("listWidgetHong"));
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

} // namespace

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

    // The macro's file replaced by a folder outside the program: the close is refused, as for any
    // edit that cannot be written, and the folder stays. The macro is no longer in the list, so
    // there is nothing to choose: the notice says what the user can do, and that holds: the
    // close tried again ends the program, the folder still there.
    void fileReplacedByAFolder_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void fileReplacedByAFolder()
    {
        QFETCH(int, language);
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        QVERIFY(openWithAnEdit(window));
        const QString path = keptMacroPath();
        QVERIFY(QFile::remove(path) && QDir().mkpath(path));
        const auto cleanup = qScopeGuard([&path] {
            QDir(path).removeRecursively();
            State().CurrentLanguage = 0;
        });
        State().CurrentLanguage = language;
        QString told;
        ModalDriver notice(ModalDriver::keepingText(QStringLiteral("SameMacro"), &told),
                           QStringLiteral("NewHong"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot save the macro"));
        QCOMPARE(runEnding(wayOff(window, WayOff::CloseButton)), 7);
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        const QStringList listed = macroNames(window);
        QVERIFY2(!listed.contains(QStringLiteral("Kept")),
                 qPrintable(QStringLiteral("the list holds %1").arg(listed.join(", "))));
        const QString expected = MacroTexts.text(language, EditNotListedText, QStringLiteral("?"));
        QVERIFY2(
            told == expected,
            qPrintable(QStringLiteral("the notice told \"%1\", not \"%2\"").arg(told, expected)));
        QCOMPARE(currentPage(window), 1);
        QVERIFY2(!macroPage(window)->HasUnsavedChange() &&
                     macroPage(window)->ShownEvents().isEmpty(),
                 "the page still shows the edit the notice calls lost");

        QCOMPARE(runEnding(wayOff(window, WayOff::CloseButton)), 0);
        QVERIFY2(QFileInfo(path).isDir(), "the folder in the macro's place did not stay");
    }
};

ZR35_TEST_MAIN(TestEndingWithAnUnwritableEdit)
#include "tst_endingwithanunwritableedit.moc"
