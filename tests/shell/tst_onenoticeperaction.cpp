#include "buttons/page/buttoninterface.h"
#include "core/devicecache.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/model/sensorcodes.h"
#include "sensor/sensor.h"
#include "sensor/sensordpi.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/records.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <utility>

namespace {

const QString Mouse = QStringLiteral("M");

// A slider pressed on its groove starts to step towards the pressed point after 500 ms, then
// steps every 50 ms (the toolkit's repeat). Twice that covers its first steps and many more.
constexpr int TwiceTheRepeatMs = 2 * (500 + 10 * 50);

// Closes every device-offline notice as it shows, as a user reads and closes each one, and keeps
// what each said.
class OfflineNotices : public QObject
{
public:
    // `whileOpen` runs once for each notice, while it shows.
    explicit OfflineNotices(std::function<void()> whileOpen = {})
        : m_whileOpen(std::move(whileOpen))
    {
        connect(&m_poll, &QTimer::timeout, this, &OfflineNotices::poll);
        m_poll.start(10);
    }
    int count() const { return m_texts.size(); }
    QStringList texts() const { return m_texts; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits("MouseOffLine") || !modal->isVisible())
            return;
        // Marked on the notice itself: the next one may well be built where this one was.
        if (!modal->property("counted").toBool()) {
            modal->setProperty("counted", true);
            m_texts << child<QLabel>(modal, QStringLiteral("label"))->text();
            if (m_whileOpen) {
                // Apart from this poll's timer, which does not run while its own call runs: a
                // notice that opens then is closed by the poll as any other. This one is closed
                // on the next poll.
                QTimer::singleShot(0, this, m_whileOpen);
                return;
            }
        }
        child<QToolButton>(modal, QStringLiteral("CloseButton"))->click();
    }

    std::function<void()> m_whileOpen;
    QTimer m_poll;
    QStringList m_texts;
};

// The sensor page's sliders the tests press: the DPI light's brightness (shown for the steady
// light) and speed (for the breathing light), and the DPI value of the selected level.
enum SliderKind
{
    Brightness,
    Speed,
    DpiValue
};

QSlider *sliderOf(Sensor *sensor, SliderKind kind)
{
    switch (kind) {
    case Brightness:
        return child<QSlider>(child(sensor, QStringLiteral("frameEffect")),
                              QStringLiteral("LightH"));
    case Speed:
        return child<QSlider>(child(sensor, QStringLiteral("frameEffect")),
                              QStringLiteral("SpeedH"));
    case DpiValue:
        break;
    }
    return child<QSlider>(child(sensor, QStringLiteral("frameDpi")),
                          QStringLiteral("horizontalSliderC"));
}

// The light mode that shows the slider: 1 steady, 2 breathing.
int lightModeFor(SliderKind kind)
{
    return kind == Speed ? 2 : 1;
}

// The step of the DPI light's slider that the record holds.
int lightStep(const FlashDataMap &record, SliderKind kind)
{
    return kind == Speed ? int(record.DpiLightSpeed)
                         : SensorCodes::BrightnessStep(record.DpiLightBrightness);
}

// What the value shows of the slider: the DPI value box, or the slider's own step.
int shownValue(Sensor *sensor, SliderKind kind)
{
    if (kind == DpiValue)
        return child<QSpinBox>(child(sensor, QStringLiteral("frameDpi")),
                               QStringLiteral("spinBoxA"))
            ->value();
    return sliderOf(sensor, kind)->value();
}

// A point on the groove far from the handle, towards the end it is further from.
QPoint grooveFarFromTheHandle(const QSlider *slider)
{
    const double share =
        double(slider->value() - slider->minimum()) / (slider->maximum() - slider->minimum());
    const int x = share < 0.5 ? slider->width() * 9 / 10 : slider->width() / 10;
    return {x, slider->height() / 2};
}

// Every record the mouse received since the log was cleared was `held`: none of the user's.
QString sentOtherThan(const FlashDataMap &held)
{
    for (const QByteArray &sent : SimulationControl::receivedRecords()) {
        const QString difference = recordDifference(sent, recordBytes(held));
        if (!difference.isEmpty())
            return difference;
    }
    return QString();
}

QToolButton *macroButton(const Buttoninterface *page, const QString &name)
{
    for (QToolButton *button :
         child(page, QStringLiteral("MacroButtonPanel"))->findChildren<QToolButton *>()) {
        if (button->isEnabled() && button->text() == name)
            return button;
    }
    return nullptr;
}

// The user binds the macro `name` to the button page's row `row`.
[[nodiscard]] bool bindMacro(Buttoninterface *page, const char *row, const QString &name)
{
    child<QToolButton>(page, QLatin1String(row))->click();
    child<QToolButton>(page, QStringLiteral("DPI_10"))->click();
    QToolButton *button = macroButton(page, name);
    ZR35_VERIFY(button);
    button->click();
    return true;
}

// What the user does on the main window, as the window system delivers it.
enum UserAction
{
    KeyPressed,
    PointerMoved,
    KeyReleased
};

void giveInput(DialogMain *window, UserAction action)
{
    switch (action) {
    case KeyPressed:
        QTest::keyClick(window, Qt::Key_Shift);
        break;
    case PointerMoved:
        QTest::mouseMove(window->windowHandle(), QPoint(40, 40));
        QTest::mouseMove(window->windowHandle(), QPoint(60, 50));
        break;
    case KeyReleased:
        QTest::keyRelease(window, Qt::Key_Shift);
        break;
    }
}

} // namespace

// One action of the user that the mouse does not take gives one device-offline notice, whatever
// the control goes on to do by itself and however many writes the action makes, and the notice
// says what became of the change.
class TestOneNoticePerAction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        shortenFixedDelays();
    }

    // Input of the user's after the notice has closed: a new action, after which the notice may
    // open again, or the rest of one, after which it does not.
    void noticeOpensOncePerUserInput_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("opened"); // notices, once the mouse refuses again after it
        QTest::newRow("a key pressed") << int(KeyPressed) << 2;
        QTest::newRow("the pointer moved") << int(PointerMoved) << 1;
        QTest::newRow("a key released") << int(KeyReleased) << 1;
    }
    // Whatever raises it, the notice does not open over itself, and once closed it opens again
    // only after the user's next action.
    void noticeOpensOncePerUserInput()
    {
        QFETCH(int, input);
        QFETCH(int, opened);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, WaitLimit::ExpectedMs));
        PostMsg *hub = PostMsg::GetInstance();
        bool raisedWhileOpen = false;
        OfflineNotices notices([&] {
            // Once: a notice that did open over the first would raise one more, and so on.
            if (!std::exchange(raisedWhileOpen, true))
                emit hub->SigMouseOffLineo(OfflineNotice::RefreshTimedOut);
        });
        emit hub->SigMouseOffLineo(OfflineNotice::NotAnswering);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.texts().first(),
                 MouseOffLineTexts.text(0, OfflineNotice::NotAnswering, QString()));
        emit hub->SigMouseOffLineo(OfflineNotice::NotAnswering);
        QCOMPARE(notices.count(), 1);
        giveInput(&window, UserAction(input));
        emit hub->SigMouseOffLineo(OfflineNotice::NotAnswering);
        QCOMPARE(notices.count(), opened);
    }

    void sliderPressedAsleep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("DPI light brightness") << int(Brightness);
        QTest::newRow("DPI light speed") << int(Speed);
        QTest::newRow("DPI value") << int(DpiValue);
    }
    // The mouse sleeps; the user presses a slider's groove, and the release goes to the notice
    // (the slider never gets it). The slider takes no step after the refusal: one notice while
    // the user closes each that comes, the value the mouse holds shown, and nothing of it sent
    // once the mouse answers again.
    void sliderPressedAsleep()
    {
        QFETCH(int, kind);
        const auto sliderKind = SliderKind(kind);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        auto *sensor = child<Sensor>(page, QString());
        child<QToolButton>(page, QStringLiteral("SensorButton"))->click();
        const int mode = lightModeFor(sliderKind);
        auto *lightMode = child<MyConmboBox>(child(sensor, QStringLiteral("frameEffect")),
                                             QStringLiteral("Model"));
        lightMode->setCurrentIndex(mode);
        QTRY_VERIFY_EXPECTED(mouseRecord(Mouse).DpiLightOn == 1 &&
                             mouseRecord(Mouse).DpiLightMode == mode);
        QSlider *slider = sliderOf(sensor, sliderKind);
        QVERIFY(slider->isVisible() && slider->isEnabled());
        if (sliderKind != DpiValue) {
            // At the start of its range, so that a press near the end is several steps away.
            slider->setValue(slider->minimum());
            QTRY_COMPARE_EXPECTED(lightStep(mouseRecord(Mouse), sliderKind), slider->minimum());
        }
        const int heldPosition = slider->value();
        const int held = shownValue(sensor, sliderKind);

        QVERIFY(SimulationControl::setOnline(Mouse, false));
        const FlashDataMap before = mouseRecord(Mouse);
        SimulationControl::clearLog();
        OfflineNotices notices;
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, grooveFarFromTheHandle(slider));
        QTRY_COMPARE_EXPECTED(notices.count(), 1);
        QTest::qWait(TwiceTheRepeatMs);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(slider->value(), heldPosition);
        QCOMPARE(slider->sliderPosition(), heldPosition);
        QCOMPARE(shownValue(sensor, sliderKind), held);
        QVERIFY(SimulationControl::receivedRecords().isEmpty());

        QVERIFY(SimulationControl::setOnline(Mouse, true));
        QTest::qWait(TwiceTheRepeatMs);
        const QString sent = sentOtherThan(before);
        QVERIFY2(sent.isEmpty(), qPrintable(sent));
        COMPARE_RECORDS(mouseRecord(Mouse), before);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(shownValue(sensor, sliderKind), held);
    }

    void macroChangedAsleep_data()
    {
        QTest::addColumn<QString>("action"); // "delete" or "rename"
        QTest::addColumn<int>("told");       // the notice's entry of the language file
        QTest::newRow("delete") << QStringLiteral("delete") << int(OfflineNotice::MacroDeleted);
        QTest::newRow("rename") << QStringLiteral("rename") << int(OfflineNotice::MacroRenamed);
    }
    // A macro bound to two rows is deleted or renamed while the mouse sleeps: it is done, it
    // waits for the mouse, and one notice says so.
    void macroChangedAsleep()
    {
        QFETCH(QString, action);
        QFETCH(int, told);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        QVERIFY(writeKeptMacro());
        MacroSync::Clear();
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        auto *buttons = child<Buttoninterface>(page, QString());
        child<QToolButton>(page, QStringLiteral("ButtonMain"))->click();
        QVERIFY(bindMacro(buttons, "TopMusic", QStringLiteral("Kept")));
        QVERIFY(bindMacro(buttons, "Button8", QStringLiteral("Kept")));
        QTRY_VERIFY_EXPECTED(
            mouseRecord(Mouse).ButtonFunctions[3].Category == FunctionCategory::Macro &&
            mouseRecord(Mouse).ButtonFunctions[7].Category == FunctionCategory::Macro);

        child<QToolButton>(page, QStringLiteral("MacroButton"))->click();
        Macro *macros = macroPage(window);
        auto *list = child<QListWidget>(macros, QStringLiteral("listWidgetHong"));
        const QList<QListWidgetItem *> kept =
            list->findItems(QStringLiteral("Kept"), Qt::MatchExactly);
        QCOMPARE(kept.size(), 1);
        list->setCurrentItem(kept.first());
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        const FlashDataMap before = mouseRecord(Mouse);
        const QString device = SelectedDeviceCacheName();
        OfflineNotices notices;
        if (action == QLatin1String("delete")) {
            ModalDriver confirm(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                                QStringLiteral("NewHong"));
            child<QToolButton>(macros, QStringLiteral("DeleteHong"))->click();
            QVERIFY2(confirm.fired(), qPrintable(confirm.failure()));
        } else {
            ModalDriver name(
                [](QWidget *modal) {
                    if (!modal->inherits("QuestionDialog"))
                        return false;
                    child<QLineEdit>(modal, QStringLiteral("lineEdit"))
                        ->setText(QStringLiteral("Renamed"));
                    return true;
                },
                QStringLiteral("NewHong"));
            QMetaObject::invokeMethod(macros, "RenameMacro");
            QVERIFY2(name.fired(), qPrintable(name.failure()));
        }
        // Each row's write was made, and its notice shown or not, before the action returned.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.texts().first(), MouseOffLineTexts.text(0, told, QString()));
        QVERIFY(!notices.texts().first().isEmpty());
        COMPARE_RECORDS(mouseRecord(Mouse), before);
        if (action == QLatin1String("delete"))
            QVERIFY(MacroSync::IsRemoved(QStringLiteral("Kept"), device));
        else
            QCOMPARE(MacroSync::RenamedTo(QStringLiteral("Kept"), device).value_or(QString()),
                     QStringLiteral("Renamed"));
    }
};

ZR35_TEST_MAIN(TestOneNoticePerAction)
#include "tst_onenoticeperaction.moc"
