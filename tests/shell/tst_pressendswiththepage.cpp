#include "buttons/page/buttoninterface.h"
#include "core/postmsg.h"
#include "macro/macro.h"
#include "platform/devicelib/simulationcontrol.h"
#include "settings/formsetting.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/shell/homebench.h"
#include "tests/shell/wayoff.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/sliderhandle.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QSlider>
#include <QWheelEvent>

#include <functional>

namespace {

const QString Receiver = QStringLiteral("R");
const QString Mouse = QStringLiteral("M");

// A slider pressed on its groove starts to step towards the pressed point after 500 ms, then
// steps every 50 ms (the toolkit's repeat). Twice that covers its first steps and many more.
constexpr int TwiceTheRepeatMs = 2 * (500 + 10 * 50);

// A control of the device page that keeps a press: how the user gets to it (the tab, what the tab
// must show first), where on it the press is made, how far the pointer goes while the button is
// held, and how long it is held on once the page has gone.
struct HeldControl
{
    const char *tab;
    std::function<QWidget *(Dialog *page)> control;
    std::function<QPoint(QWidget *control)> pressAt;
    QPoint moveBy;
    int heldOnMs = 0;
};

QWidget *sensorPart(Dialog *page, const char *frame, const char *name)
{
    return child(child(page, QLatin1String(frame)), QLatin1String(name));
}

// The control `name` of the DPI editor.
std::function<QWidget *(Dialog *page)> dpiEditorPart(const char *name)
{
    return [name](Dialog *page) { return sensorPart(page, "frameDpi", name); };
}

// The control `name` of the page of class Page.
template <typename Page>
std::function<QWidget *(Dialog *page)> partOf(const char *name)
{
    return
        [name](Dialog *page) { return child(child<Page>(page, QString()), QLatin1String(name)); };
}

// The DPI light's slider `name`, shown by light mode `mode` (1 steady, 2 breathing).
std::function<QWidget *(Dialog *page)> lightSlider(int mode, const char *name)
{
    return [mode, name](Dialog *page) {
        child<MyConmboBox>(child(page, QStringLiteral("frameEffect")), QStringLiteral("Model"))
            ->setCurrentIndex(mode);
        auto *slider = static_cast<QSlider *>(sensorPart(page, "frameEffect", name));
        // At the start of its range, so that a press near its end is several steps away.
        slider->setValue(slider->minimum());
        return slider;
    };
}

QPoint handle(QWidget *control)
{
    return sliderHandleGrip(static_cast<QSlider *>(control));
}

// Near the end of the groove the handle is further from: the slider steps towards it.
QPoint grooveFarFromTheHandle(QWidget *control)
{
    auto *slider = static_cast<QSlider *>(control);
    const double share =
        double(slider->value() - slider->minimum()) / (slider->maximum() - slider->minimum());
    const int x = share < 0.5 ? slider->width() * 9 / 10 : slider->width() / 10;
    return {x, slider->height() / 2};
}

QPoint middle(QWidget *control)
{
    return control->rect().center();
}

// The press holds the control: a slider's handle is down, or the slider, pressed on its groove
// from the start of its range, has stepped; a button is down. The marker is the DPI editor's to
// drag; nothing of it shows whether it is held.
bool pressTookHold(const QWidget *control)
{
    if (auto *slider = qobject_cast<const QSlider *>(control))
        return slider->isSliderDown() || slider->value() != slider->minimum();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->isDown();
    return true;
}

// The DPI value slider, its handle dragged on.
const HeldControl DpiValueSlider{"SensorButton", dpiEditorPart("horizontalSliderC"), handle,
                                 QPoint(60, 0)};
// The level marker, dragged on by one level's width.
const HeldControl LevelMarker{"SensorButton", dpiEditorPart("label_8"), middle, QPoint(91, 0)};

// A point of `editor` on a level with `marker` where no widget of the editor lies: a press there
// is the editor's own. (-1, -1) when there is none.
QPoint emptyPointBeside(const QWidget *editor, const QWidget *marker)
{
    const int y = marker->geometry().center().y();
    for (int x = marker->geometry().right() + 1; x < editor->width(); ++x) {
        if (!editor->childAt(x, y))
            return {x, y};
    }
    return {-1, -1};
}

// The window the program shows, as the window system sees it, and a point of `widget` in it.
QWindow *screenWindow(const DialogMain &window)
{
    return window.windowHandle();
}

QPoint inWindow(const DialogMain &window, const QWidget *widget, const QPoint &point)
{
    return widget->mapTo(&window, point);
}

} // namespace

Q_DECLARE_METATYPE(HeldControl)

// The device goes while the user holds a press on one of its page's controls: the press ends with
// the page. Released over the home page, it writes nothing, asks nothing and tells nothing.
class TestPressEndsWithThePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void releasedOverTheHomePage_data()
    {
        QTest::addColumn<HeldControl>("held");
        QTest::addColumn<WayOff>("gone");
        QTest::newRow("DPI value slider") << DpiValueSlider << WayOff::ReceiverPulled;
        QTest::newRow("DPI value slider, the cable pulled")
            << DpiValueSlider << WayOff::CablePulled;
        // Their handles cannot be taken: a press anywhere steps towards it, and on. Sent home, the
        // page goes at once, before their repeat has begun.
        QTest::newRow("DPI light speed slider")
            << HeldControl{"SensorButton", lightSlider(2, "SpeedH"), grooveFarFromTheHandle,
                           QPoint(), TwiceTheRepeatMs}
            << WayOff::SentHome;
        QTest::newRow("DPI light brightness slider")
            << HeldControl{"SensorButton", lightSlider(1, "LightH"), grooveFarFromTheHandle,
                           QPoint(), TwiceTheRepeatMs}
            << WayOff::SentHome;
        QTest::newRow("DPI level marker") << LevelMarker << WayOff::ReceiverPulled;
        QTest::newRow("DPI value step button")
            << HeldControl{"SensorButton", dpiEditorPart("AddLevelA"), middle, QPoint()}
            << WayOff::ReceiverPulled;
        QTest::newRow("reset button")
            << HeldControl{"ButtonMain", partOf<Buttoninterface>("Reset"), middle, QPoint()}
            << WayOff::ReceiverPulled;
        QTest::newRow("new macro button")
            << HeldControl{"MacroButton", partOf<Macro>("NewHong"), middle, QPoint()}
            << WayOff::ReceiverPulled;
        QTest::newRow("pairing button")
            << HeldControl{"FormSetting", partOf<FormSetting>("pushButton_2"), middle, QPoint()}
            << WayOff::ReceiverPulled;
    }
    void releasedOverTheHomePage()
    {
        QFETCH(HeldControl, held);
        QFETCH(WayOff, gone);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        if (gone == WayOff::CablePulled) {
            QVERIFY(SimulationControl::plugReceiver(Receiver, false));
            QVERIFY(SimulationControl::plugCable(Mouse, true));
        }
        DialogMain window;
        QPoint released;
        QVERIFY(pressOnThePage(window, held, &released));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // What opens from here on is none of the user's: it is closed and named.
        ModalSweeper opened([](QWidget *) { return true; }, 0, 200);
        QVERIFY(releaseOnceThePageWent(window, held, gone, released));

        QVERIFY2(opened.swept().isEmpty(), qPrintable(opened.sweptText()));
        QCOMPARE(offline.size(), 0);
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QCOMPARE(currentPage(window), 0);
    }

    // What the DPI editor held of a press the page ended is not taken up on the page opened
    // again: the value its slider held back for the release is not written at the next turn of
    // the wheel, nor is the marker dragged by a drag beside it.
    void nothingHeldOnThePageOpenedAgain_data()
    {
        QTest::addColumn<HeldControl>("held");
        QTest::addColumn<bool>("wheel"); // else a drag on the editor beside the marker
        QTest::addColumn<int>("written");
        QTest::newRow("DPI value slider, then the wheel over it") << DpiValueSlider << true << 1;
        QTest::newRow("DPI level marker, then a drag beside it") << LevelMarker << false << 0;
    }
    void nothingHeldOnThePageOpenedAgain()
    {
        QFETCH(HeldControl, held);
        QFETCH(bool, wheel);
        QFETCH(int, written);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        QPoint released;
        QVERIFY(pressOnThePage(window, held, &released));
        {
            ModalSweeper leftBehind([](QWidget *) { return true; }, 0, 200);
            QVERIFY(releaseOnceThePageWent(window, held, WayOff::ReceiverPulled, released));
            QVERIFY2(leftBehind.swept().isEmpty(), qPrintable(leftBehind.sweptText()));
        }
        QVERIFY(SimulationControl::plugReceiver(Receiver, true));
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        // The user's own click, which the page opened again takes.
        QTest::mouseClick(child(page, QLatin1String(held.tab)), Qt::LeftButton);
        QWidget *editor = child(page, QStringLiteral("frameDpi"));
        QVERIFY(editor->isVisible());
        QVERIFY(followUpReadsHandled());
        SimulationControl::clearLog();
        // Should the editor write, the notice it may raise must not hold the test.
        ModalSweeper opened([](QWidget *) { return true; }, 0, 200);

        if (wheel) {
            QWidget *slider = dpiEditorPart("horizontalSliderC")(page);
            const QPoint at = slider->rect().center();
            QWheelEvent turn(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(slider, &turn);
        } else {
            const QPoint beside = emptyPointBeside(editor, dpiEditorPart("label_8")(page));
            QVERIFY2(editor->rect().contains(beside), "no free point beside the marker");
            const QPoint pressed = inWindow(window, editor, beside);
            QTest::mousePress(screenWindow(window), Qt::LeftButton, Qt::NoModifier, pressed);
            QTest::mouseMove(screenWindow(window), pressed + QPoint(91, 0));
            QTest::mouseRelease(screenWindow(window), Qt::LeftButton, Qt::NoModifier,
                                pressed + QPoint(91, 0));
        }
        // The editor writes at once, or at the next turn of the event loop after a release.
        QCoreApplication::processEvents();
        QTRY_VERIFY_EXPECTED(!QApplication::activeModalWidget());
        QCOMPARE(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).size(), written);
        QVERIFY2(opened.swept().isEmpty(), qPrintable(opened.sweptText()));
    }

private:
    // The user presses `held` on the device page of the one device and moves the pointer on, to
    // `released`. False when the press did not take the control.
    [[nodiscard]] bool pressOnThePage(DialogMain &window, const HeldControl &held, QPoint *released)
    {
        Dialog *page = openDevicePageSettled(window);
        ZR35_VERIFY(page);
        ZR35_VERIFY(QTest::qWaitForWindowExposed(&window, WaitLimit::ExpectedMs));
        child<QAbstractButton>(page, QLatin1String(held.tab))->click();
        QWidget *control = held.control(page);
        ZR35_VERIFY(followUpReadsHandled());
        ZR35_VERIFY(control->isVisible() && control->isEnabled());

        const QPoint at = held.pressAt(control);
        ZR35_VERIFY2(control->rect().contains(at), "no point of the control takes a press");
        const QPoint pressed = inWindow(window, control, at);
        QTest::mousePress(screenWindow(window), Qt::LeftButton, Qt::NoModifier, pressed);
        *released = pressed + held.moveBy;
        QTest::mouseMove(screenWindow(window), *released);
        ZR35_VERIFY2(pressTookHold(control), "the press did not take the control");
        return true;
    }

    // The page goes while the button is held, and the button is let go over the home page, where
    // what the release set going has run. False when the window did not go home.
    [[nodiscard]] bool releaseOnceThePageWent(DialogMain &window, const HeldControl &held,
                                              WayOff gone, const QPoint &released)
    {
        SimulationControl::clearLog();
        ZR35_VERIFY(leave(window, gone));
        // Nothing but the toolkit's own repeat can show within this: what the slider would
        // step by itself once the page has gone.
        QTest::qWait(held.heldOnMs);

        QTest::mouseMove(screenWindow(window), released + QPoint(1, 0));
        QTest::mouseRelease(screenWindow(window), Qt::LeftButton, Qt::NoModifier,
                            released + QPoint(1, 0));
        // What the release set going on the GUI thread, and then whatever it opened.
        QCoreApplication::processEvents();
        ZR35_TRY_VERIFY(!QApplication::activeModalWidget());
        return true;
    }
};

ZR35_TEST_MAIN(TestPressEndsWithThePage)
#include "tst_pressendswiththepage.moc"
