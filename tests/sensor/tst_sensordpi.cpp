/*
 * Tests the DPI editor on its own, without the sensor page: its built form, how it moves the level
 * marker, hides levels and stores and shows level colours, and the colour dialog. It also checks
 * the default levels it reads from a model group in a Config.ini that ModelFixture writes, and its
 * selection of a level from a shipped mouse's record, which must send nothing. init runs before
 * each test function and clears SensorFilling and WriteEnabled, so no test inherits flags an
 * earlier one set. Tests that select the shipped mouse call UsbServer_Exit at their end.
 */
#include "core/configini.h"
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "sensor/sensordpi.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/myslider.h"
#include "tests/sensor/dpieditorhost.h"
#include "tests/support/child.h"
#include "tests/support/picturecheck.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace DpiEditorHost;

namespace {

// Points the current device at model group Drive<n> of a Config.ini the test writes.
struct ModelFixture
{
    // Holds the written Config.ini for the fixture's lifetime. Members are destroyed after the
    // destructor body, so ConfigIni is reset before the directory and its file are removed.
    QTemporaryDir dir;
    // The groups follow an [Option] section. defaultLevelsFromTheModel pairs index 1 with the
    // group "[Drive2]". The result of open is not checked, and any write failure shows up only as
    // the editor keeping its form defaults.
    explicit ModelFixture(const QByteArray &groups, int driveIndex)
    {
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("[Option]\nDeviceTotal=3\n" + groups);
        file.close();
        // The config is reset to the written file before the device info is set, so the drive
        // index below is read against this file.
        ConfigIni::resetForTests(path);
        DeviceAllInfo info;
        info.DriveIndex = driveIndex;
        // A default DeviceAllInfo with only DriveIndex changed replaces whatever device the state
        // held.
        state().CurrentDeviceInfo.set(info);
    }
    ~ModelFixture()
    {
        // Undoes both changes, an empty path and default device info, so later tests see neither
        // this file nor this drive index.
        ConfigIni::resetForTests(QString());
        state().CurrentDeviceInfo.set(DeviceAllInfo());
    }
};

// Button texts in level order, compared whole against the expected lists of the data rows.
QStringList levelTexts(SensorDPI *editor)
{
    QStringList texts;
    for (int i = 0; i < DpiLevels::Count; ++i)
        texts << levelButton(editor, i)->text();
    return texts;
}

// Colours as the "r,g,b" strings GetLevelColor returns, in level order.
QStringList levelColors(SensorDPI *editor)
{
    QStringList colours;
    for (int i = 0; i < DpiLevels::Count; ++i)
        colours << editor->GetLevelColor(i);
    return colours;
}

} // namespace

// The DPI editor's form, its look and the operations the sensor page fills it with.
class TestSensorDpi : public QObject
{
    Q_OBJECT
private slots:
    // Writes disabled and no fill in progress is the starting point of every test; rows that need
    // other flags set them themselves.
    void init()
    {
        state().SensorFilling = 0;
        state().WriteEnabled = 0;
    }

    // Level i sits 91 px after level i−1. For level 3 the button is at x = 15 + 91·3 = 288 and the
    // bar at 17 + 91·3 = 290. The bar spans y 141–153 inside the button's 99–155, so it overlaps
    // the button's lower part.
    void formAsBuilt()
    {
        SensorDPI editor;
        QCOMPARE(editor.size(), QSize(728, 194));
        for (int i = 0; i < DpiLevels::Count; ++i) {
            QToolButton *button = levelButton(&editor, i);
            QToolButton *bar = levelBar(&editor, i);
            QVERIFY(button && bar);
            QCOMPARE(button->geometry(), QRect(15 + 91 * i, 99, 54, 56));
            QCOMPARE(bar->geometry(), QRect(17 + 91 * i, 141, 50, 12));
            QVERIFY(button->isCheckable() && bar->isCheckable() && !button->isChecked());
            QCOMPARE(button->text(), QString(i == 1 || i == 2 || i == 5 || i == 7 ? "200" : "100"));
            // The bar lies across the button's lower edge and must be drawn over it.
            QVERIFY(editor.children().indexOf(bar) > editor.children().indexOf(button));
        }
        // The marker's form position, which out-of-range MoveLevelMark calls leave unchanged.
        QCOMPARE(marker(&editor)->geometry(), QRect(103, 154, 30, 30));
        // The marker overlaps the bottom of the buttons, so it must not take their clicks.
        QVERIFY(marker(&editor)->testAttribute(Qt::WA_TransparentForMouseEvents));
        MySlider *s = slider(&editor);
        QCOMPARE(s->geometry(), QRect(18, 56, 561, 25));
        QCOMPARE(s->minimum(), 50);
        QCOMPARE(s->maximum(), 32000);
        // Without tracking, the slider reports its value only when released, not on every step of
        // a drag.
        QVERIFY(!s->hasTracking());
        QVERIFY(valueBox(&editor)->isReadOnly());
        QCOMPARE(valueBox(&editor)->maximum(), 100000);
        QCOMPARE(countBox(&editor)->maxVisibleItems(), 5);
        QCOMPARE(minusButton(&editor)->size(), QSize(14, 4));
        QCOMPARE(plusButton(&editor)->size(), QSize(14, 14));
        // Only direct children are checked. Widgets nested inside them may keep their own focus
        // policy.
        for (QWidget *child : editor.findChildren<QWidget *>()) {
            if (child->parentWidget() == &editor)
                QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        }
        // Before any fill the editor reports level 1 as current and a count of 1.
        QCOMPARE(editor.GetCurrentLevel(), 1);
        QCOMPARE(editor.GetLevelCount(), 1);
        QCOMPARE(missingPictures(&editor), QStringList());
    }

    // Positions are 1-based. Position 1 centres the 30-px marker under the 54-px first button: 15
    // + 27 − 15 = 27. Positions 0 and 9 leave it at the form's 103.
    void moveLevelMark_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("first") << 1 << QPoint(27, 154);
        QTest::newRow("sixth, 92 pixels after the fifth") << 6 << QPoint(483, 154);
        QTest::newRow("eighth") << 8 << QPoint(664, 154);
        QTest::newRow("0 does nothing") << 0 << QPoint(103, 154);
        QTest::newRow("9 does nothing") << 9 << QPoint(103, 154);
    }
    void moveLevelMark()
    {
        QFETCH(int, position);
        QFETCH(QPoint, at);
        SensorDPI editor;
        editor.MoveLevelMark(position);
        QCOMPARE(marker(&editor)->pos(), at);
    }

    // n is the zero-based index of the last level to show, so shown = n + 1. The first call shows
    // four levels (3 → 4). Out-of-range n keeps those four.
    void showLevelButtons_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("shown");
        QTest::newRow("three levels") << 2 << 3;
        QTest::newRow("one level") << 0 << 1;
        QTest::newRow("eight levels") << 7 << 8;
        QTest::newRow("8 changes nothing") << 8 << 4;
        QTest::newRow("-1 changes nothing") << -1 << 4;
    }
    void showLevelButtons()
    {
        QFETCH(int, n);
        QFETCH(int, shown);
        SensorDPI editor;
        editor.ShowLevelButtons(3);
        editor.ShowLevelButtons(n);
        for (int i = 0; i < DpiLevels::Count; ++i) {
            // The editor is never shown, so isHidden, which reports an explicit hide, is checked
            // rather than isVisible.
            QCOMPARE(levelButton(&editor, i)->isHidden(), i >= shown);
            QCOMPARE(levelBar(&editor, i)->isHidden(), i >= shown);
        }
        // Hidden levels keep their places: the visible ones never move.
        QVERIFY(levelButton(&editor, 7)->sizePolicy().retainSizeWhenHidden());
    }

    // "#0a10ff" is stored as decimal "10,16,255" (0x0a = 10, 0x10 = 16, 0xff = 255). Storing alone
    // leaves the bar's style sheet as it was. Only MarkCurrentBar restyles the bars.
    void levelColorIsStoredThenShown()
    {
        SensorDPI editor;
        const QString before = levelBar(&editor, 2)->styleSheet();
        editor.SetLevelColor(2, QStringLiteral("#0a10ff"));
        QCOMPARE(editor.GetLevelColor(2), QStringLiteral("10,16,255"));
        QCOMPARE(levelBar(&editor, 2)->styleSheet(), before);

        // The marked level's bar gets its colour and MaxB.png; other bars get MinB.png.
        editor.MarkCurrentBar(2);
        QVERIFY(levelBar(&editor, 2)->styleSheet().contains(QLatin1String("rgb(10,16,255)")));
        QVERIFY(levelBar(&editor, 2)->styleSheet().contains(QLatin1String("MaxB.png")));
        QVERIFY(levelBar(&editor, 3)->styleSheet().contains(QLatin1String("MinB.png")));

        // Texts that are not "#rrggbb" change nothing.
        for (const char *bad : {"0a10ff", "#0a10f", "#zz10ff", "#0a10ff0", ""})
            editor.SetLevelColor(2, QLatin1String(bad));
        // Level 8 is past the editor's levels and is ignored, like the malformed texts above.
        editor.SetLevelColor(8, QStringLiteral("#ffffff"));
        QCOMPARE(editor.GetLevelColor(2), QStringLiteral("10,16,255"));

        // An out-of-range level marks no bar as current.
        editor.MarkCurrentBar(9);
        for (int i = 0; i < DpiLevels::Count; ++i)
            QVERIFY(levelBar(&editor, i)->styleSheet().contains(QLatin1String("MinB.png")));
    }

    // A click on a level's colour bar opens the colour dialog on that level's colour.
    void colorDialogOpensOnTheLevelsColor()
    {
        SensorDPI editor;
        editor.SetLevelColor(2, QStringLiteral("#0a10ff"));
        editor.SetLevelColor(5, QStringLiteral("#20c040"));
        // With an empty name, child finds the editor's colour dialog by type alone.
        auto *dialog = child<QColorDialog>(editor, QString());
        QVERIFY(dialog);
        for (const auto &level :
             {qMakePair(2, QColor(10, 16, 255)), qMakePair(5, QColor(32, 192, 64))}) {
            // Each click must reopen the dialog, which is why it is hidden again at the end of
            // each pass. "#20c040" becomes (32, 192, 64).
            levelBar(&editor, level.first)->click();
            QTRY_VERIFY_EXPECTED(dialog->isVisible());
            QCOMPARE(dialog->currentColor(), level.second);
            if (level.first == 2)
                ZR35_SAVE_SCREEN(dialog, QStringLiteral("sensordpi-colordialog"));
            dialog->hide();
        }
    }

    // DPIGrade replaces the texts only when it has eight values. DPIColor is read as triples in
    // level order: twelve numbers colour levels 0–3, and levels 4–7 keep the form's colours. An
    // incomplete trailing triple is dropped, and triples past the eighth are ignored. Form colours
    // are compared as the stored text, "0,00,255" included.
    void defaultLevelsFromTheModel_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("colours");
        const QStringList formTexts{"100", "200", "200", "100", "100", "200", "100", "200"};
        const QStringList formColours{"255,0,0",   "0,255,0",   "0,00,255",    "255,255,0",
                                      "255,0,255", "255,255,0", "255,255,255", "0,212,252"};
        QTest::newRow("eight values, four colours")
            << QByteArray("DPIGrade=400,800,1600,2400,3200,6400,10000,12000\n"
                          "DPIColor=1,2,3,4,5,6,7,8,9,10,11,12\n")
            << QStringList{"400", "800", "1600", "2400", "3200", "6400", "10000", "12000"}
            << QStringList{"1,2,3", "4,5,6", "7,8,9", "10,11,12"} + formColours.mid(4);
        QTest::newRow("seven values change no text")
            << QByteArray("DPIGrade=400,800,1600,2400,3200,6400,10000\n") << formTexts
            << formColours;
        QTest::newRow("an incomplete triple keeps that colour")
            << QByteArray("DPIColor=1,2,3,4,5\n") << formTexts
            << QStringList{"1,2,3"} + formColours.mid(1);
        QTest::newRow("more than eight triples")
            << QByteArray("DPIColor=" + QByteArray("9,9,9,").repeated(9) + "\n") << formTexts
            << QString("9,9,9|").repeated(8).split('|', Qt::SkipEmptyParts);
    }
    void defaultLevelsFromTheModel()
    {
        QFETCH(QByteArray, group);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, colours);
        // Index 1 is paired with the group "[Drive2]".
        ModelFixture model("[Drive2]\n" + group, 1);
        SensorDPI editor;
        // Defaults fill texts and colours but check no level.
        editor.SetDefaultDPI();
        QCOMPARE(levelTexts(&editor), texts);
        QCOMPARE(levelColors(&editor), colours);
        for (int i = 0; i < DpiLevels::Count; ++i)
            QVERIFY(!levelButton(&editor, i)->isChecked());
    }

    void selectLevelShowsItsValueWithoutWriting()
    {
        // Without filling, the device's record would not be shown in the editor used below.
        QVERIFY(selectShippedMouse());
        SensorDPI editor;
        fillFromDevice(&editor);
        const QRect normal = levelButton(&editor, 3)->geometry();
        // The flag is set only around this call, so the selection is treated as part of a fill.
        state().SensorFilling = 1;
        editor.SelectLevel(3);
        state().SensorFilling = 0;
        QVERIFY(levelButton(&editor, 3)->isChecked());
        // The selected button grows 7 px on each side (54 → 68 wide). Its bar grows to 66 × 14 and
        // moves to (282, 147). The bars of other levels keep their form places.
        QCOMPARE(levelButton(&editor, 3)->geometry(), normal.adjusted(-7, -7, 7, 7));
        QCOMPARE(levelBar(&editor, 3)->geometry(), QRect(290 - 8, 141 + 6, 66, 14));
        QCOMPARE(levelBar(&editor, 0)->geometry(), QRect(17, 141, 50, 12));
        // 2400 is the shipped mouse's value for level 3.
        QCOMPARE(slider(&editor)->value(), 2400);
        QCOMPARE(valueBox(&editor)->value(), 2400);

        // Selecting the level already checked still shows its value.
        editor.SetSliderValue(5000);
        editor.SelectLevel(3);
        QCOMPARE(slider(&editor)->value(), 2400);
        // An out-of-range level leaves level 3 checked.
        editor.SelectLevel(8);
        QVERIFY(levelButton(&editor, 3)->isChecked());
        // Neither path wrote: SensorFilling covered the first, and init's WriteEnabled = 0 covered
        // the rest.
        QCOMPARE(sends(), 0);
        UsbServer_Exit();
    }

    // The picture of the editor as the sensor page shows it: on the page's dark ground, eight
    // coloured levels, the selected one enlarged and the marker under it.
    void picture()
    {
        QVERIFY(selectShippedMouse());
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        QFrame page;
        page.setObjectName(QStringLiteral("page"));
        // The same dark ground, rgb(21, 23, 27), that the fill tests give the sensor page.
        page.setStyleSheet(QStringLiteral("#page{background-color: rgb(21, 23, 27);}"));
        page.resize(800, 240);
        auto *editor = new SensorDPI(&page);
        editor->move(36, 23);
        // Language 0's first sensor text, checked below as "DPI settings".
        editor->SetTitle(SensorTexts.text(0, 0, QString()));
        fillFromDevice(editor);
        // Level 2 puts the marker at 209, 91 px past level 1's 118.
        showReportedStage(editor, 2);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, WaitLimit::ExpectedMs));
        QCOMPARE(marker(editor)->pos(), QPoint(209, 154));
        QVERIFY(levelButton(editor, 2)->isChecked());
        QCOMPARE(child<QLabel>(editor, QStringLiteral("label"))->text(),
                 QStringLiteral("DPI settings"));
        QCOMPARE(missingPictures(&page), QStringList());
        ZR35_SAVE_SCREEN(&page, QStringLiteral("sensordpi"));
        QCOMPARE(sends(), 0);
        UsbServer_Exit();
    }
};

ZR35_TEST_MAIN(TestSensorDpi)
#include "tst_sensordpi.moc"
