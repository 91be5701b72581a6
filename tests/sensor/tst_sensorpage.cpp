/*
 * Tests the sensor page widget Sensor: its fixed layout and child panel types, the DPI level count
 * it reads from the user folder, the sensor-mode and performance controls and the texts it applies
 * per language. Each test builds a fresh page and checks what reached the simulated mouse through
 * sends(), the count of writes, and stored(), the mouse's record. The state() flags SensorFilling
 * and CurrentLanguage are reset in init(), and cleanup() ends the USB server after every test.
 * Tests that need a real selection change first pick another entry inside asFilled, so that
 * preparatory step is not counted as a write.
 */
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/motionsync.h"
#include "sensor/rippecontrol.h"
#include "sensor/sensor.h"
#include "sensor/sensordpi.h"
#include "sensor/sensoreffect.h"
#include "sensor/sensorlod.h"
#include "sensor/sensorrate.h"
#include "sensor/straightline.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/sensor/sensorbench.h"
#include "tests/support/child.h"
#include "tests/support/picturecheck.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

using namespace SensorBench;

namespace {

constexpr auto &state = State;

QString levelFile()
{
    // The DPI panel reads its level count from this file when the page is built, so
    // levelCountFromTheUserFolder writes it before constructing Sensor.
    return UserDir::filePath(QStringLiteral("usersetting/SensorPage/Level.ini"));
}

// The page's own controls are enabled by the fill; a test enables them as a fill would.
void enableOwnControls(Sensor &page)
{
    child<MyConmboBox>(&page, QStringLiteral("ModelChoose"))->setEnabled(true);
}

} // namespace

// The sensor page as it is built, its own controls and its texts.
class TestSensorPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Loaded once for the whole run; bothLanguages compares every label against SensorTexts,
        // which needs these files.
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
    }
    void init()
    {
        // Every test starts with the simulated mouse selected and fails at once if that is
        // impossible; the two flags go back to 0 so no test inherits another's filling or
        // language.
        QVERIFY(selectMouse());
        state().SensorFilling = 0;
        state().CurrentLanguage = 0;
    }
    void cleanup()
    {
        state().SensorFilling = 0;
        UsbServer_Exit();
    }

    void formAsBuilt()
    {
        // Removing the folder first lets the next check show that constructing the page alone
        // recreates it.
        QDir(UserDir::filePath(QStringLiteral("usersetting/SensorPage"))).removeRecursively();
        Sensor page;
        QVERIFY(QDir(UserDir::filePath(QStringLiteral("usersetting/SensorPage"))).exists());
        QCOMPARE(page.size(), QSize(883, 630));
        const struct
        {
            const char *name;
            QRect geometry;
        } places[] = {{"frameDpi", {65, 26, 728, 194}},   {"frameRate", {80, 208, 725, 82}},
                      {"frameLOD", {255, 360, 131, 61}},  {"ModelChoose", {80, 390, 130, 30}},
                      {"frame", {640, 370, 204, 31}},     {"frame_4", {640, 400, 204, 31}},
                      {"frameEffect", {80, 456, 439, 96}}};
        // frame_3 is left out of this table because it is hidden; only its type and hidden state
        // are checked below.
        for (const auto &place : places)
            QCOMPARE(child(&page, QLatin1String(place.name))->geometry(), place.geometry);
        QVERIFY(qobject_cast<SensorDPI *>(child(&page, QStringLiteral("frameDpi"))));
        QVERIFY(qobject_cast<RippeControl *>(child(&page, QStringLiteral("frame"))));
        QVERIFY(qobject_cast<MotionSync *>(child(&page, QStringLiteral("frame_3"))));
        QVERIFY(qobject_cast<StraightLine *>(child(&page, QStringLiteral("frame_4"))));
        QVERIFY(child(&page, QStringLiteral("frame_3"))->isHidden());
        // Both lists stay disabled until a fill enables them.
        QVERIFY(!child(&page, QStringLiteral("ModelChoose"))->isEnabled());
        QVERIFY(!child(&page, QStringLiteral("PerformanceOpen"))->isEnabled());
        QVERIFY(missingPictures(&page).isEmpty());
        // Building the page writes nothing.
        QCOMPARE(sends(), 0);
    }

    void levelCountFromTheUserFolder_data()
    {
        // For example, the row "5" writes "5\n3\n" and expects a count of 5, so only the first
        // line counts; "five" gives 0, while no file or an empty file gives 1.
        QTest::addColumn<QByteArray>("content"); // "-" for no file
        QTest::addColumn<int>("count");
        QTest::newRow("no file") << QByteArray("-") << 1;
        QTest::newRow("empty") << QByteArray("") << 1;
        QTest::newRow("5") << QByteArray("5\n3\n") << 5;
        QTest::newRow("not a number") << QByteArray("five\n") << 0;
    }
    void levelCountFromTheUserFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        // The folder must exist or the file cannot be opened for writing.
        QDir().mkpath(UserDir::filePath(QStringLiteral("usersetting/SensorPage")));
        QFile::remove(levelFile());
        if (content != "-") {
            QFile file(levelFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Sensor page;
        QCOMPARE(child<SensorDPI>(&page, QStringLiteral("frameDpi"))->GetLevelCount(), count);
        // Deleted again so later tests build the page without this level count.
        QFile::remove(levelFile());
    }

    // --- Own controls ---

    void sensorModeChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("written"); // -1: nothing
        QTest::newRow("LP") << 0 << 0;
        QTest::newRow("HP") << 1 << 1;
        QTest::newRow("Corded is never written") << 2 << -1;
    }
    void sensorModeChoice()
    {
        QFETCH(int, index);
        QFETCH(int, written);
        Sensor page;
        enableOwnControls(page);
        auto *list = child<MyConmboBox>(&page, QStringLiteral("ModelChoose"));
        // The other entry is chosen first (0 when index is 1, otherwise 1), so the next call is
        // always a change that emits; index 0 goes 1 then 0.
        asFilled([&] { list->setCurrentIndex(index == 1 ? 0 : 1); });
        list->setCurrentIndex(index);
        // Exactly one write, unless the row says -1 (Corded).
        QCOMPARE(sends(), written < 0 ? 0 : 1);
        if (written >= 0)
            QCOMPARE(int(stored().SensorMode), written);
        // An emptied list is no mode.
        SimulationControl::clearLog();
        // The log was just cleared, so any write counted here could only come from selecting no
        // entry.
        list->setCurrentIndex(-1);
        QCOMPARE(sends(), 0);
    }

    void performanceSwitch()
    {
        Sensor page;
        auto *box = child<QCheckBox>(&page, QStringLiteral("Performance"));
        auto *duration = child<MyConmboBox>(&page, QStringLiteral("PerformanceOpen"));
        // Each click flips the box and writes PerformanceMode once, so the two clicks give sends()
        // of 2.
        box->click();
        QCOMPARE(int(stored().PerformanceMode), 1);
        QVERIFY(duration->isEnabled());
        box->click();
        QCOMPARE(int(stored().PerformanceMode), 0);
        QVERIFY(!duration->isEnabled());
        QCOMPARE(sends(), 2);

        // With writes disabled the box and the duration follow the click; nothing is written.
        state().WriteEnabled = 0;
        box->click();
        QVERIFY(box->isChecked());
        QVERIFY(duration->isEnabled());
        QCOMPARE(sends(), 2);
        // Restored by hand, because init() does not reset WriteEnabled and later steps and tests
        // expect writes to be allowed.
        state().WriteEnabled = 1;

        // Any change the page goes through puts the duration back in step with the box.
        duration->setEnabled(false);
        page.setEnabled(false);
        // The box is still checked from the click while writes were disabled, so the duration list
        // must come back enabled.
        page.setEnabled(true);
        QVERIFY(duration->isEnabled());
    }

    void performanceDuration_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("time");
        // Row i expects PerformanceTime times[i]; item 3 stores 30.
        const int times[] = {3, 6, 12, 30, 60, 90};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(qPrintable(QStringLiteral("item %1").arg(i))) << i << times[i];
    }
    void performanceDuration()
    {
        QFETCH(int, item);
        QFETCH(int, time);
        Sensor page;
        auto *duration = child<MyConmboBox>(&page, QStringLiteral("PerformanceOpen"));
        // The same step as in sensorModeChoice: another item is chosen first so the choice below
        // is a change, and sends() then counts only that one write.
        asFilled([&] { duration->setCurrentIndex(item == 1 ? 0 : 1); });
        duration->setCurrentIndex(item);
        QCOMPARE(int(stored().PerformanceTime), time);
        QCOMPARE(sends(), 1);
    }

    // --- Texts ---

    void bothLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void bothLanguages()
    {
        QFETCH(int, language);
        Sensor page;
        auto *duration = child<MyConmboBox>(&page, QStringLiteral("PerformanceOpen"));
        // Index 3 is chosen before the texts change, so the check near the end can show that
        // refilling the item texts keeps the selection.
        asFilled([&] { duration->setCurrentIndex(3); });
        emit PostMsg::GetInstance()->SigAllLanguage(language);

        // entry(i) is text i of the chosen language; controls use entries 0 to 8, the six
        // durations 9 to 14, the effect title 15, the three light modes 16 to 18, two effect
        // labels 19 and 20, and tooltips 21 to 26.
        const auto entry = [language](int i) { return SensorTexts.text(language, i, "?"); };
        const auto label = [&page](const char *parent, const char *name) {
            return child<QLabel>(child(&page, QLatin1String(parent)), QLatin1String(name));
        };
        QCOMPARE(label("frameDpi", "label")->text(), entry(0));
        QCOMPARE(label("frameRate", "label")->text(), entry(1));
        QCOMPARE(child<QLabel>(&page, QStringLiteral("label_5"))->text(), entry(2));
        QCOMPARE(child<QLabel>(&page, QStringLiteral("label_11"))->text(), entry(3));
        QCOMPARE(label("frameLOD", "label")->text(), entry(4));
        QCOMPARE(child<QCheckBox>(&page, QStringLiteral("Performance"))->text(), entry(5));
        QCOMPARE(label("frame", "label")->text(), entry(6));
        QCOMPARE(label("frame_4", "label")->text(), entry(7));
        QCOMPARE(label("frame_3", "label")->text(), entry(8));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(duration->itemText(i), entry(9 + i));
        QCOMPARE(label("frameEffect", "label")->text(), entry(15));
        auto *modes = child<MyConmboBox>(child(&page, QStringLiteral("frameEffect")),
                                         QStringLiteral("Model"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(modes->itemText(i), entry(16 + i));
        QCOMPARE(label("frameEffect", "label_14")->text(), entry(19));
        QCOMPARE(label("frameEffect", "label_15")->text(), entry(20));
        QCOMPARE(child<QLabel>(&page, QStringLiteral("label_11"))->toolTip(), entry(21));
        QCOMPARE(label("frameLOD", "label")->toolTip(), entry(22));
        QCOMPARE(child<QCheckBox>(&page, QStringLiteral("Performance"))->toolTip(), entry(23));
        QCOMPARE(label("frame_3", "label")->toolTip(), entry(24));
        QCOMPARE(label("frame_4", "label")->toolTip(), entry(25));
        QCOMPARE(label("frame", "label")->toolTip(), entry(26));
        // The chosen duration stays chosen, and applying the texts wrote nothing.
        QCOMPARE(duration->currentIndex(), 3);
        QCOMPARE(sends(), 0);
        // Sends language 0 so anything else listening to the signal is left in English.
        emit PostMsg::GetInstance()->SigAllLanguage(0);
    }
};

ZR35_TEST_MAIN(TestSensorPage)
#include "tst_sensorpage.moc"
