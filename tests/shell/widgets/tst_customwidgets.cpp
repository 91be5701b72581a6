/*
 * Drives the program's custom widgets with synthesized mouse and key events and checks how they
 * respond. The slider must jump to the pressed point and post one event to its parent, and the
 * combo box must record the index current at each press. The tool button must tell presses from
 * double clicks, the line edit must ignore typed keys, and the progress bar is checked for its
 * stops, its one-decimal format and its timer-driven creep. runningTimersTick tells a held bar
 * value from a late one.
 */
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/mylineedit.h"
#include "shell/widgets/myprogressbar.h"
#include "shell/widgets/myslider.h"
#include "shell/widgets/mytoolbutton.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Counts the events of type QEvent::User + 1 that the slider sends to its parent.
class JumpCounter : public QWidget
{
public:
    int jumps = 0;

protected:
    bool event(QEvent *e) override
    {
        // Other event types pass to the base handler unchanged; a counted event is passed on as
        // well.
        if (e->type() == QEvent::User + 1)
            ++jumps;
        return QWidget::event(e);
    }
};

void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint pos = {5, 5})
{
    // On release no buttons are left held, as after a real release; otherwise the pressed button
    // is also the one held.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Waits until each timer of `bar` that runs now has fired a few times more: a value that has not
// moved by then is held, not merely late.
bool runningTimersTick(const QObject &bar, int ticks = 3)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QTimer *timer : bar.findChildren<QTimer *>()) {
        if (timer->isActive())
            spies.push_back(std::make_unique<QSignalSpy>(timer, &QTimer::timeout));
    }
    const auto ticked = [&] {
        // Every watched timer must reach `ticks` timeouts; one slow timer keeps the wait going
        // until the limit.
        return std::all_of(spies.begin(), spies.end(), [&](const std::unique_ptr<QSignalSpy> &spy) {
            return spy->count() >= ticks;
        });
    };
    // With no running timer this returns false, so a creep that has stopped fails the check
    // instead of passing trivially.
    return !spies.empty() && QTest::qWaitFor(ticked, WaitLimit::ExpectedMs);
}
} // namespace

class TestCustomWidgets : public QObject
{
    Q_OBJECT
private slots:
    void sliderJumpsToThePressedPosition_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        // The expected values fit minimum + x * (maximum - minimum) / width, truncated: 50*100/200
        // = 25; 199*100/200 = 99.5, giving 99; 400 + 150*15600/300 = 8200.
        QTest::newRow("quarter") << 0 << 100 << 200 << 50 << 25;
        QTest::newRow("last pixel truncates") << 0 << 100 << 200 << 199 << 99;
        QTest::newRow("dpi range") << 400 << 16000 << 300 << 150 << 8200;
        QTest::newRow("left edge") << 400 << 16000 << 300 << 0 << 400;
    }
    void sliderJumpsToThePressedPosition()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, width);
        QFETCH(int, x);
        QFETCH(int, expected);
        JumpCounter parent;
        auto *slider = new MySlider(&parent);
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(minimum, maximum);
        // Starting at the maximum makes every row's expected value differ from the start, so
        // valueChanged must fire.
        slider->setValue(maximum);
        slider->setGeometry(0, 0, width, 20);
        QSignalSpy changed(slider, &QSlider::valueChanged);
        sendMouse(slider, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(x, 10));
        QCOMPARE(slider->value(), expected);
        QVERIFY(!changed.isEmpty());
        // Exactly one jump event reaches the parent for one press.
        QCOMPARE(parent.jumps, 1);
    }

    void sliderWithoutWidthKeepsItsValue()
    {
        MySlider slider;
        slider.setRange(0, 100);
        slider.setValue(40);
        // A zero width leaves no span to map the press onto, so the value must stay at 40.
        slider.resize(0, 0);
        sendMouse(&slider, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(0, 0));
        QCOMPARE(slider.value(), 40);
    }

    void comboBoxRemembersTheIndexAtThePress()
    {
        MyConmboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        box.setCurrentIndex(1);
        box.show();
        // No press yet: pressIndex is still 0 even though the current index is 1.
        QCOMPARE(box.pressIndex, 0);
        sendMouse(&box, QEvent::MouseButtonPress, Qt::LeftButton);
        // Closes any pop-up the press opened before the next step.
        box.hidePopup();
        box.setCurrentIndex(2);
        // The index current at the first press, 1, stays recorded after the current index moves to
        // 2; only the next press updates it.
        QCOMPARE(box.pressIndex, 1);
        sendMouse(&box, QEvent::MouseButtonPress, Qt::LeftButton);
        box.hidePopup();
        QCOMPARE(box.pressIndex, 2);
    }

    void toolButtonTellsPressFromDoubleClick()
    {
        MyToolButton button;
        button.setCheckable(true);
        QSignalSpy clicked(&button, &QToolButton::clicked);
        // A right-button press and double click must neither emit clicked nor toggle the checkable
        // button.
        sendMouse(&button, QEvent::MouseButtonPress, Qt::RightButton);
        sendMouse(&button, QEvent::MouseButtonDblClick, Qt::RightButton);
        QVERIFY(clicked.isEmpty());
        QVERIFY(!button.isChecked());

        sendMouse(&button, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
        sendMouse(&button, QEvent::MouseButtonDblClick, Qt::LeftButton);
        sendMouse(&button, QEvent::MouseButtonRelease, Qt::LeftButton);
        // The left press and release give one click, and the double click with its release gives a
        // second; the first reports unchecked, the second checked.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).at(0).toBool(), false);
        QCOMPARE(clicked.at(1).at(0).toBool(), true);
        QVERIFY(button.isChecked());
    }

    void lineEditIgnoresTheKeyboard()
    {
        MyLineEdit edit;
        edit.setText(QStringLiteral("Ctrl+A"));
        // Neither typed characters nor Backspace change the text, so only code sets it.
        QTest::keyClicks(&edit, QStringLiteral("xy"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("Ctrl+A"));
    }

    void progressBarStops_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QVector<int>>("stops");
        // Stops are 100 * i / stages, truncated: 100/3 = 33, 200/3 = 66; zero stages gives the
        // same two stops as one stage.
        QTest::newRow("3") << 3 << QVector<int>{0, 33, 66, 100};
        QTest::newRow("4") << 4 << QVector<int>{0, 25, 50, 75, 100};
        QTest::newRow("1") << 1 << QVector<int>{0, 100};
        QTest::newRow("0") << 0 << QVector<int>{0, 100};
    }
    void progressBarStops()
    {
        QFETCH(int, stages);
        QFETCH(QVector<int>, stops);
        MyProgressBar bar;
        // Setting 7 stages first shows that a later call replaces the stops rather than adding to
        // them.
        bar.mSetStages(7);
        bar.mSetStages(stages);
        QCOMPARE(bar.stops(), stops);
    }

    void progressBarShowsOneDecimal()
    {
        MyProgressBar bar;
        bar.mSetValue(7);
        // Whole-number values still show one decimal place.
        QCOMPARE(bar.format(), QStringLiteral("7.0%"));
        bar.mSetValue(37);
        QCOMPARE(bar.format(), QStringLiteral("37.0%"));
    }

    void progressBarCreepsAndCatchesUp()
    {
        MyProgressBar bar;
        bar.mStart(4, 1);
        // With four stages the first stop is 25; the creep halts at 24, one short of it.
        QTRY_COMPARE_EXPECTED(bar.value(), 24);
        // Held one short of the stage's end while the creep goes on ticking.
        QVERIFY2(runningTimersTick(bar), "the bar's creep stopped ticking");
        QCOMPARE(bar.value(), 24);

        // The update moves the bar into the next stage, whose creep halts at 49, one short of 50.
        bar.mUpdate();
        QTRY_COMPARE_EXPECTED(bar.value(), 49);
        QVERIFY2(runningTimersTick(bar), "the bar's creep stopped ticking");
        QCOMPARE(bar.value(), 49);

        bar.mUpdate();
        bar.mUpdate();
        bar.mUpdate();
        QTRY_COMPARE_EXPECTED(bar.value(), 100);
        QCOMPARE(bar.stage(), 4);
        const auto timers = bar.findChildren<QTimer *>();
        // Exactly two timers are expected, so checking that both are idle covers every timer the
        // bar has.
        QCOMPARE(timers.size(), 2);
        QTRY_VERIFY_EXPECTED(!timers.at(0)->isActive() && !timers.at(1)->isActive());

        // An update past the last stage leaves both the stage and the value as they are.
        bar.mUpdate();
        QCOMPARE(bar.stage(), 4);
        QCOMPARE(bar.value(), 100);
    }

    void progressBarUpdateBeforeStartDoesNothing()
    {
        MyProgressBar bar;
        // Without mStart, mUpdate changes neither the stage nor the value.
        bar.mUpdate();
        QCOMPARE(bar.stage(), 0);
        QCOMPARE(bar.value(), 0);
    }
};

ZR35_TEST_MAIN(TestCustomWidgets)
#include "tst_customwidgets.moc"
