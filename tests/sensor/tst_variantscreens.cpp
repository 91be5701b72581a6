/*
 * Draws the second layouts of the sensor panels in English and Ukrainian into the screens folder.
 * Each test fills a panel from the simulated mouse's stored record, mostly inside asFilled, then
 * gives it its texts from the loaded language tables. It checks that every visible direct label
 * fits its text, then hosts the panel on a dark gradient and saves a picture. QtTest runs init
 * before each test, so every test starts with a freshly selected mouse and its record. cleanup
 * puts the language back to 0 and calls UsbServer_Exit.
 */
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "sensor/debouncetimeb.h"
#include "sensor/debouncetimec.h"
#include "sensor/model/sensorcodes.h"
#include "sensor/motionsyncb.h"
#include "sensor/rippecontrolb.h"
#include "sensor/sensordpib.h"
#include "sensor/sensoreffectb.h"
#include "sensor/sensorlodb.h"
#include "sensor/sensorrateb.h"
#include "sensor/sensortextentries.h"
#include "sensor/stopclosetimeb.h"
#include "sensor/straightlineb.h"
#include "tests/sensor/sensorbench.h"
#include "tests/sensor/variantbench.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/picturecheck.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>

#include <functional>

using namespace SensorBench;

namespace {

// A reference to State, called as state() in cleanup to reach the shared device state.
constexpr auto &state = State;

// The settings page's sleep-time entries, and the button page's debounce unit.
constexpr int FirstSleepEntry = 28;
// debounceAndSleep requires this entry to be non-empty and gives the same unit to every debounce
// item.
constexpr int DebounceUnitEntry = 50;

// Language 0 gives "en" and any other index gives "uk"; the suffix ends the saved picture's name.
const char *suffix(int language)
{
    return language == 0 ? "en" : "uk";
}

// An entry the table lacks comes back as an empty string, and verifyTitlesFit skips a label left
// empty.
QString sensorText(int language, int entry)
{
    return SensorTexts.text(language, entry, QString());
}

// A panel on the device page's dark field, as a host shows it, saved as
// variant-<name>-<language>.png. The host grows with a panel that widened for its texts.
[[nodiscard]] bool saveOnField(QWidget *panel, const QString &name, int language)
{
    // The host is local and is destroyed on return, and Qt deletes a widget's children with it;
    // the guard below is destroyed first and takes the panel out so the caller's panel survives.
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    // Without WA_StyledBackground a plain QWidget does not paint the style sheet's background.
    host.setAttribute(Qt::WA_StyledBackground);
    host.setStyleSheet(QStringLiteral("#host{background-color: qlineargradient(x1:0, y1:0, "
                                      "x2:0, y2:1, stop:0 rgb(27,29,34), stop:1 rgb(21,23,27));}"));
    panel->setParent(&host);
    // The panel belongs to the caller: the host gives it back however this ends.
    const auto giveBack = qScopeGuard([panel] { panel->setParent(nullptr); });
    panel->move(12, 12);
    // There is a 12-pixel margin on each side: a 300 by 80 panel gets a 324 by 104 host.
    host.resize(panel->width() + 24, panel->height() + 24);
    host.show();
    // Waits until the host is exposed, so the saved screen shows a painted window.
    ZR35_VERIFY(QTest::qWaitForWindowExposed(&host, WaitLimit::ExpectedMs));
    ZR35_VERIFY(missingPictures(&host).isEmpty());
    // For name "reportrate" and language 1 this is "variant-reportrate-uk".
    const QString screenError =
        saveScreen(&host, QStringLiteral("variant-%1-%2").arg(name, suffix(language)));
    // saveScreen reports trouble as a non-empty message, which becomes the failure text.
    ZR35_VERIFY2(screenError.isEmpty(), qPrintable(screenError));
    return true;
}

// Every label of the panel's form shows its whole text.
[[nodiscard]] bool verifyTitlesFit(const QWidget *panel)
{
    // Only direct children are measured, so labels inside nested widgets are not checked.
    for (const QLabel *label :
         panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden or empty labels have nothing that could be cut off.
        if (label->isHidden() || label->text().isEmpty())
            continue;
        // horizontalAdvance is the text's pixel width in the label's font; a wider title would be
        // clipped, and the failure names the label and its text.
        ZR35_VERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
    }
    return true;
}

} // namespace

// The panels' second layouts, filled from the simulated mouse's record and given their texts as
// a host would, drawn in both languages into the screens folder.
class TestVariantScreens : public QObject
{
    Q_OBJECT
private:
    // The simulated mouse's stored settings, read again in init so each test fills its panels from
    // a freshly selected mouse.
    FlashDataMap record;

private slots:
    void initTestCase()
    {
        // Loads the language tables once for the whole test case, from the application's Language
        // folder.
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
    }
    void init()
    {
        // The mouse has to be selected before stored() reads its record.
        QVERIFY(selectMouse());
        record = stored();
    }
    void cleanup()
    {
        // The next test starts in English again.
        state().CurrentLanguage = 0;
        UsbServer_Exit();
    }

    // Each test's _data slot calls this, so every test runs once with language 0 and once with
    // language 1.
    void languages_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }

    // The sleep units are what is left of entries 0 and 5 without their numbers.
    void sleepEntriesCarryTheirNumbers_data() { languages_data(); }
    // debounceAndSleep compares the spin box's text with these entries, which only works if the
    // sleep entries from 28 carry their numbers.
    void sleepEntriesCarryTheirNumbers()
    {
        QFETCH(int, language);
        QVERIFY(FormSettingTexts.text(language, FirstSleepEntry, QString())
                    .contains(QLatin1String("10")));
        QVERIFY(FormSettingTexts.text(language, FirstSleepEntry + 5, QString())
                    .contains(QLatin1String("15")));
    }

    void toggles_data() { languages_data(); }
    void toggles()
    {
        QFETCH(int, language);
        RippeControlB ripple;
        StraightLineB straightLine;
        MotionSyncB motionSync;
        // Each row pairs a panel with its title entry, its switch state and its picture name; any
        // non-zero record value counts as on.
        const struct
        {
            TogglePanel *panel;
            int title;
            bool on;
            const char *name;
        } toggles[] = {
            {&ripple, SensorText::RippleTitle, record.RippleControl != 0, "ripplecontrol"},
            {&straightLine, SensorText::StraightLineTitle, record.StraightLine != 0,
             "straightline"},
            {&motionSync, SensorText::MotionSyncTitle, record.MotionSync != 0, "motionsync"}};
        for (const auto &toggle : toggles) {
            // Only the switch is set inside asFilled; the title comes afterwards, as a host gives
            // it.
            asFilled([&] { toggle.panel->SetSwitch(toggle.on); });
            toggle.panel->SetTitle(sensorText(language, toggle.title));
            QVERIFY(verifyTitlesFit(toggle.panel));
            QVERIFY(saveOnField(toggle.panel, QLatin1String(toggle.name), language));
        }
    }

    void reportRate_data() { languages_data(); }
    void reportRate()
    {
        QFETCH(int, language);
        SensorRateB panel;
        asFilled([&] {
            panel.ShowHighRates(3);
            // RateIndex turns the stored report rate into the list index the panel selects.
            panel.SetRate(SensorCodes::RateIndex(record.ReportRate));
        });
        panel.SetTitle(sensorText(language, SensorText::RateTitle));
        QVERIFY(verifyTitlesFit(&panel));
        QVERIFY(saveOnField(&panel, QStringLiteral("reportrate"), language));
    }

    void liftOff_data() { languages_data(); }
    void liftOff()
    {
        QFETCH(int, language);
        SensorLODB panel;
        asFilled([&] {
            panel.AddShortDistance();
            // The stored Lod is one-based here: a stored 1 selects index 0.
            panel.SetLod(record.Lod - 1);
        });
        panel.SetTitle(sensorText(language, SensorText::LodTitle));
        QVERIFY(verifyTitlesFit(&panel));
        QVERIFY(saveOnField(&panel, QStringLiteral("liftoff"), language));
    }

    void dpiLight_data() { languages_data(); }
    void dpiLight()
    {
        QFETCH(int, language);
        SensorEffectB panel;
        asFilled([&] {
            // With the DPI light off, mode 0 is shown whatever mode is stored.
            panel.ShowMode(record.DpiLightOn ? record.DpiLightMode : 0);
            panel.SetSpeed(record.DpiLightSpeed);
            panel.SetBrightness(SensorCodes::BrightnessStep(record.DpiLightBrightness));
        });
        panel.SetTitle(sensorText(language, SensorText::LightTitle));
        // The mode items take consecutive text entries starting at FirstLightMode, one per light
        // mode.
        for (int mode = 0; mode < SensorCodes::LightModes; ++mode)
            panel.SetModeItemText(mode, sensorText(language, SensorText::FirstLightMode + mode));
        panel.SetSpeedTitle(sensorText(language, SensorText::SpeedTitle));
        panel.SetBrightnessTitle(sensorText(language, SensorText::BrightnessTitle));
        QVERIFY(verifyTitlesFit(&panel));
        QVERIFY(saveOnField(&panel, QStringLiteral("dpilight"), language));
    }

    void dpiEditor_data() { languages_data(); }
    void dpiEditor()
    {
        QFETCH(int, language);
        SensorDPIB panel;
        VariantBench::fillDpiEditor(&panel, record);
        panel.SetTitle(sensorText(language, SensorText::DpiTitle));
        QVERIFY(verifyTitlesFit(&panel));
        QVERIFY(saveOnField(&panel, QStringLiteral("dpieditor"), language));
    }

    void debounceAndSleep_data() { languages_data(); }
    void debounceAndSleep()
    {
        QFETCH(int, language);
        const QString debounceUnit =
            ButtoninterfaceTexts.text(language, DebounceUnitEntry, QString());
        // An empty unit would leave every debounce item blank, so the test stops here.
        QVERIFY(!debounceUnit.isEmpty());
        DebouncetimeB slider;
        DebouncetimeC steps;
        StopCloseTimeB sleep;
        for (int i = 0; i < SensorCodes::DebounceEntries; ++i) {
            slider.SetItemText(i, debounceUnit);
            steps.SetItemText(i, debounceUnit);
        }
        // Item i shows settings entry 28 + i, so index 5 reads entry 33.
        for (int i = 0; i < SensorCodes::SleepTimes; ++i)
            sleep.SetItemText(i, FormSettingTexts.text(language, FirstSleepEntry + i, QString()));
        slider.SetValue(record.DebounceTime);
        steps.SetValue(record.DebounceTime);
        sleep.SetIndex(SensorCodes::SleepIndex(record.SleepTime));
        // Filling these controls must send nothing.
        QCOMPARE(sends(), 0);
        // The number and its unit read as the list's own entry for the time.
        QCOMPARE(child<QSpinBox>(sleep, QString())->text(),
                 FormSettingTexts.text(language,
                                       FirstSleepEntry + SensorCodes::SleepIndex(record.SleepTime),
                                       QString()));
        // Each control is saved on its own field, under its own name.
        QVERIFY(saveOnField(&slider, QStringLiteral("debounceslider"), language));
        QVERIFY(saveOnField(&steps, QStringLiteral("debouncesteps"), language));
        QVERIFY(saveOnField(&sleep, QStringLiteral("sleepslider"), language));
    }
};

ZR35_TEST_MAIN(TestVariantScreens)
#include "tst_variantscreens.moc"
