/*
 * Tests how the selected DPI level's value is edited through the slider, its value box and the
 * plus and minus buttons, checking that each user action writes the record once, snapped to the
 * model's ranges, with the stored bytes matching the model's encoding. Local helpers turn a pixel
 * x into the value a press yields, and press the groove or drag the handle; Action wraps one user
 * action so data rows can carry it. verifyWrittenOnce is the shared check: one send, the level's
 * text, the box and the stored stage all agreeing. Other tests cover program-side moves, an editor
 * with no level checked, a sleeping mouse and the flags that suppress writes.
 */
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/model/dpicodec.h"
#include "sensor/sensordpi.h"
#include "shell/widgets/myslider.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/sensor/dpieditorhost.h"
#include "tests/support/helperchecks.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace DpiEditorHost;

namespace {

// The loaded model's ranges, given to SnapDpi to work out the value a write should carry.
const DpiRanges &ranges()
{
    return SensorModel::instance().DpiRangeTable;
}

// What a press at x makes of the slider's value: the slider jumps to the pressed point.
int jumpValue(MySlider *slider, int x)
{
    // The share is truncated toward zero; on a slider 600 wide from 50 to 24000, x 300 gives 50 +
    // int(0.5 * 23950) = 12025.
    const double share = double(x) / double(slider->width());
    return slider->minimum() + int(share * double(slider->maximum() - slider->minimum()));
}

void clickSlider(MySlider *slider, int x)
{
    // Press and release at the same point, with no move between them, so this is a click on the
    // groove.
    const QPoint at(x, slider->height() / 2);
    press(slider, at);
    release(slider, at);
}

void dragHandle(MySlider *slider, int dx)
{
    // Taken at the handle's centre, the drag passes a midpoint on its way to dx before the
    // release.
    const QPoint start = sliderHandleCentre(slider);
    press(slider, start);
    moveTo(slider, start + QPoint(dx / 2, 0));
    moveTo(slider, start + QPoint(dx, 0));
    release(slider, start + QPoint(dx, 0));
}

using Action = std::function<void(SensorDPI *)>;

} // namespace

// Needed so Action can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Action)

// The value of the selected level: the slider, its value box and the step buttons, against the
// simulated mouse of the first shipped model (ranges 50..12000 by 50 and 12100..24000 by 100;
// level 1 current at 400).
class TestDpiValue : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SensorDPI> editor;
    std::unique_ptr<QSignalSpy> offline;

    // Replaces any existing editor with a newly filled one and fails the caller when it could not
    // be shown.
    [[nodiscard]] bool fill()
    {
        editor = filledEditor();
        ZR35_VERIFY(editor);
        return true;
    }

    // The level's stage as the mouse holds it, read back as a DPI value.
    static int storedDpi(int level)
    {
        return stageDpi(LinkFixture::storedRecord().DpiStages[level]);
    }

    // What one user action leaves: its value shown on the level and in the box, and in the
    // mouse, written once.
    [[nodiscard]] bool verifyWrittenOnce(int level, int value)
    {
        // First wait for the send, then process pending events and compare again, so a late second
        // send fails the check.
        ZR35_TRY_COMPARE(sends(), 1);
        QCoreApplication::processEvents();
        ZR35_COMPARE(sends(), 1);
        ZR35_COMPARE(levelButton(editor.get(), level)->text(), QString::number(value));
        ZR35_COMPARE(valueBox(editor.get())->value(), value);
        ZR35_COMPARE(storedDpi(level), value);
        // Besides the decoded value, the stored bytes are checked against the model's own encoding
        // of value.
        const DpiEncoding encoding = EncodeDpi(value, SensorModel::instance());
        const DpiStage stage = LinkFixture::storedRecord().DpiStages[level];
        ZR35_COMPARE(int(stage.CodeX), encoding.CodeX);
        ZR35_COMPARE(int(stage.CodeY), encoding.CodeX);
        ZR35_COMPARE(int(stage.Flags), encoding.Flags);
        return true;
    }

private slots:
    void init()
    {
        QVERIFY(selectShippedMouse());
        offline.reset(new QSignalSpy(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo));
        QVERIFY(fill());
    }
    void cleanup()
    {
        editor.reset();
        offline.reset();
        // ImportBusy and SensorFilling are cleared here because shownButNotWritten sets them.
        state().ImportBusy = 0;
        state().SensorFilling = 0;
        UsbServer_Exit();
    }

    void eachUserActionIsWrittenOnce_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("expected"); // -1: the snapped value the slider took
        // The handle lands wherever 200 pixels takes it, so the row's -1 lets the test work out
        // the value afterwards.
        QTest::newRow("drag") << Action([](SensorDPI *e) { dragHandle(slider(e), 200); }) << -1;
        QTest::newRow("click on the groove")
            << Action([](SensorDPI *e) { clickSlider(slider(e), 300); }) << -1;
        // A wheel notch moves three lines at most one page step: 50 in the first range.
        QTest::newRow("wheel") << Action([](SensorDPI *e) { wheelUp(slider(e)); }) << 450;
        // One single step of 50 from the factory 400.
        QTest::newRow("key") << Action([](SensorDPI *e) {
            QTest::keyClick(slider(e), Qt::Key_Right);
        }) << 450;
        QTest::newRow("plus") << Action([](SensorDPI *e) {
            QTest::mouseClick(plusButton(e), Qt::LeftButton);
        }) << 450;
        // One step down from 400.
        QTest::newRow("minus") << Action([](SensorDPI *e) {
            QTest::mouseClick(minusButton(e), Qt::LeftButton);
        }) << 350;
    }
    void eachUserActionIsWrittenOnce()
    {
        QFETCH(Action, action);
        QFETCH(int, expected);
        action(editor.get());
        // For the drag and the click the value depends on the slider's geometry, so it is taken
        // from the slider once the send has arrived; it must differ from 400 so that an action
        // which changed nothing fails.
        if (expected < 0) {
            QTRY_COMPARE_EXPECTED(sends(), 1);
            expected = SnapDpi(slider(editor.get())->value(), ranges());
            QVERIFY(expected != 400);
        }
        QVERIFY(verifyWrittenOnce(0, expected));
        QCOMPARE(offline->count(), 0);
        // After the bus restart the mouse's record must still hold the written value.
        SimulationControl::restartBus();
        QCOMPARE(storedDpi(0), expected);
    }

    void releasedValueSnapsToTheRanges_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("pageStep");
        // The expected page step is 50 inside the first range and 100 in the second; 12050 lies
        // between the two ranges.
        QTest::newRow("first range") << 1234 << 50;
        QTest::newRow("in the gap: the second range's minimum") << 12050 << 100;
        QTest::newRow("second range") << 20020 << 100;
    }
    void releasedValueSnapsToTheRanges()
    {
        QFETCH(int, target);
        QFETCH(int, pageStep);
        MySlider *s = slider(editor.get());
        // Pixel rounding can make the press land on a value other than target, so raw is what the
        // slider takes and snapped is what gets written.
        const int x = sliderX(s, target);
        const int raw = jumpValue(s, x);
        clickSlider(s, x);
        const int snapped = SnapDpi(raw, ranges());
        QVERIFY(verifyWrittenOnce(0, snapped));
        // The handle stays where it was released.
        QCOMPARE(s->value(), raw);
        QCOMPARE(s->pageStep(), pageStep);
        if (target == 12050)
            QCOMPARE(snapped, 12100);
    }

    void stepsOverTheGap()
    {
        // Level 8 holds 12000, the top of the first range; clearing the log leaves only the plus
        // click to count.
        QTest::mouseClick(levelButton(editor.get(), 7), Qt::LeftButton); // 12000
        SimulationControl::clearLog();
        // Plus from 12000 crosses the gap to 12100, and the Flags byte differs between the two
        // ranges.
        QTest::mouseClick(plusButton(editor.get()), Qt::LeftButton);
        QVERIFY(verifyWrittenOnce(7, 12100));
        QCOMPARE(int(LinkFixture::storedRecord().DpiStages[7].Flags), 0x22);
        SimulationControl::clearLog();
        QTest::mouseClick(minusButton(editor.get()), Qt::LeftButton);
        QVERIFY(verifyWrittenOnce(7, 12000));
        QCOMPARE(int(LinkFixture::storedRecord().DpiStages[7].Flags), 0x00);
    }

    void plusAtTheTopChangesNothing()
    {
        // After the refill level 1 stands at 24000, the slider's top, so plus has no value to go
        // to.
        SetDPIValue(0, 24000);
        QVERIFY(fill());
        QCOMPARE(valueBox(editor.get())->value(), 24000);
        QTest::mouseClick(plusButton(editor.get()), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(sends(), 0);
        QCOMPARE(levelButton(editor.get(), 0)->text(), QStringLiteral("24000"));
    }

    // After a fill, and after selecting a level whose value the slider already shows, the
    // user's next change is written like any other.
    void firstChangeAfterASelectionIsWritten()
    {
        // The first user change after a fill must be written.
        wheelUp(slider(editor.get()));
        QVERIFY(verifyWrittenOnce(0, 450));

        // Two steps of 50: 450, then 500, then 550.
        QTest::mouseClick(plusButton(editor.get()), Qt::LeftButton);
        QTest::mouseClick(plusButton(editor.get()), Qt::LeftButton);
        QCOMPARE(storedDpi(0), 550);
        // Level 2 as a fill would show it with the value the slider stands at.
        editor->SetLevelText(1, QStringLiteral("550"));
        // The slider already stands at level 2's value, so this selection does not move it, and
        // the wheel that follows must still be written to level 2.
        QTest::mouseClick(levelButton(editor.get(), 1), Qt::LeftButton);
        QCOMPARE(slider(editor.get())->value(), 550);
        SimulationControl::clearLog();
        wheelUp(slider(editor.get()));
        QVERIFY(verifyWrittenOnce(1, 600));
    }

    void programMovesAreNotWritten()
    {
        // Value, maximum and minimum set by code, with the maximum even below the minimum; none of
        // this is written or shown on level 1.
        editor->SetSliderValue(800);
        editor->SetSliderMaximum(300);
        editor->SetSliderMinimum(350);
        QCoreApplication::processEvents();
        QCOMPARE(sends(), 0);
        QCOMPARE(levelButton(editor.get(), 0)->text(), QStringLiteral("400"));
        QCOMPARE(valueBox(editor.get())->value(), 400);
    }

    void noLevelCheckedIsShownOnly()
    {
        // Never filled, so no level is checked: the wheel (1000 to 1050) and the plus (to 1100)
        // change only the box, and level 2 keeps its text of 200.
        SensorDPI fresh;
        fresh.SetSliderMinimum(50);
        fresh.SetSliderMaximum(24000);
        fresh.SetSliderValue(1000);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh, WaitLimit::ExpectedMs));
        wheelUp(slider(&fresh));
        QTest::mouseClick(plusButton(&fresh), Qt::LeftButton);
        QCOMPARE(valueBox(&fresh)->value(), 1100);
        QCOMPARE(levelButton(&fresh, 1)->text(), QStringLiteral("200"));
        QCOMPARE(sends(), 0);
    }

    void offlineIsReportedOnce_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("wheel") << Action([](SensorDPI *e) { wheelUp(slider(e)); });
        QTest::newRow("click") << Action([](SensorDPI *e) { clickSlider(slider(e), 300); });
        QTest::newRow("plus") << Action(
            [](SensorDPI *e) { QTest::mouseClick(plusButton(e), Qt::LeftButton); });
    }
    void offlineIsReportedOnce()
    {
        QFETCH(Action, action);
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        // Taken after the mouse is put to sleep; the record must come out of the action unchanged.
        const FlashDataMap before = LinkFixture::storedRecord();
        action(editor.get());
        // Wait for the notice, then process events again so that a second notice would be caught.
        QTRY_COMPARE_EXPECTED(offline->count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(offline->count(), 1);
        QCOMPARE(offline->first().at(0).toInt(), 0);
        QCOMPARE(sends(), 0);
        COMPARE_RECORDS(LinkFixture::storedRecord(), before);
        QCOMPARE(levelButton(editor.get(), 0)->text(), QStringLiteral("400"));
    }

    void shownButNotWritten_data()
    {
        QTest::addColumn<int>("flag"); // 0 ImportBusy, 1 SensorFilling, 2 WriteEnabled clear
        QTest::newRow("import or reset running") << 0;
        QTest::newRow("page filling") << 1;
        QTest::newRow("writes disabled") << 2;
    }
    void shownButNotWritten()
    {
        QFETCH(int, flag);
        // Each row sets one condition that stops writes; the wheel's 450 is shown on the level and
        // in the box, with no send and no offline notice.
        state().ImportBusy = flag == 0;
        state().SensorFilling = flag == 1;
        state().WriteEnabled = flag != 2;
        wheelUp(slider(editor.get()));
        QCOMPARE(levelButton(editor.get(), 0)->text(), QStringLiteral("450"));
        QCOMPARE(valueBox(editor.get())->value(), 450);
        QCOMPARE(sends(), 0);
        QCOMPARE(offline->count(), 0);
        state().WriteEnabled = 1;
    }
};

ZR35_TEST_MAIN(TestDpiValue)
#include "tst_dpivalue.moc"
