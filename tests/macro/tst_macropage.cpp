/*
 * Qt Test cases that build a fresh Macro page for each test and check its form, its pictures and
 * style sheets, its texts in two languages, and how it announces recording. The page and the tests
 * share the DeviceState singleton and the PostMsg hub. init clears MacroRecording and the language
 * before each test, so one test's recording or language cannot leak into the next. Widgets are
 * found by object name, and emitted signals are caught with QSignalSpy. SigStartRecord carries 0
 * when a recording starts and 1 when the page releases it, whether by Stop or by leaving the page.
 */
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "macro/macro.h"
#include "macro/model/keyvocabulary.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/picturecheck.h"
#include "tests/support/testmain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

// The macro page's form, theme and texts, and the recording states the device page and the main
// window follow.
class TestMacroPage : public QObject
{
    Q_OBJECT
private:
    // Points at the one instance the page also reads, which is why init has to reset its fields.
    DeviceState *state = DeviceState::instance();

    static QAbstractButton *button(Macro &page, const char *name)
    {
        return child<QAbstractButton>(page, QLatin1String(name));
    }

    // CurrentLanguage is set before the signal goes out, so any receiver that reads the state
    // while handling SigAllLanguage already sees the new language.
    void setLanguage(int language)
    {
        state->CurrentLanguage = language;
        emit PostMsg::GetInstance()->SigAllLanguage(language);
    }

private slots:
    // Fills the text tables once, before any test; the fixtureText comparisons below rely on them.
    void initTestCase() { FillMacroTexts(); }
    void init()
    {
        // A test that stops mid-recording would otherwise leave 1 here, and the next page would
        // start locked.
        state->MacroRecording = 0;
        setLanguage(0);
    }

    void recordingIsAnnounced_data()
    {
        // Both rows run the same body, so Stop and leaving the device page are held to the same
        // end state.
        QTest::addColumn<bool>("leavePage"); // ended by leaving the device page, not by Stop
        QTest::newRow("stop button") << false;
        QTest::newRow("device page left") << true;
    }
    void recordingIsAnnounced()
    {
        QFETCH(bool, leavePage);
        Macro page;
        // A macro must be selected first: without one, Start only shows a notice and records
        // nothing.
        selectNewMacro(page);
        QSignalSpy record(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        button(page, "StartRecord")->click();
        QCOMPARE(state->MacroRecording.load(), quint8(1));
        QCOMPARE(record.size(), 1);
        // The first announcement carries 0 (recording began); the end checked below carries 1.
        QCOMPARE(record.at(0).at(0).toInt(), 0);
        QVERIFY(!button(page, "StartRecord")->isEnabled());

        if (leavePage)
            page.LeavePage(MacroSync::CurrentOpenMouse(), LeaveTell::StayOnPage);
        else
            button(page, "StopRecord")->click();
        QCOMPARE(state->MacroRecording.load(), quint8(0));
        QCOMPARE(record.size(), 2);
        QCOMPARE(record.at(1).at(0).toInt(), 1);
        QVERIFY(button(page, "StartRecord")->isEnabled());
    }

    void leavingWithoutRecordingStillUnlocks()
    {
        Macro page;
        QSignalSpy record(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        // Even with nothing recorded, leaving emits exactly one release announcement with 1, so
        // listeners are unlocked either way.
        page.LeavePage(MacroSync::CurrentOpenMouse(), LeaveTell::StayOnPage);
        QCOMPARE(record.size(), 1);
        QCOMPARE(record.at(0).at(0).toInt(), 1);
    }

    void builtIdle()
    {
        Macro page;
        // The notice placement in the recording tests is computed from this fixed 883 by 630 size.
        QCOMPARE(page.size(), QSize(883, 630));
        QVERIFY(!button(page, "StartRecord")->isHidden());
        QVERIFY(button(page, "StopRecord")->isHidden());
        QCOMPARE(button(page, "StartRecord")->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button(page, "Save")->isEnabled());
        QVERIFY(child<QCheckBox>(&page, "AutoInsertDelay")->isChecked());
        QVERIFY(!child<QCheckBox>(&page, "DefaultDelay")->isChecked());
        QVERIFY(child<QCheckBox>(&page, "ReNumber")->isChecked());
        QCOMPARE(child<QSpinBox>(&page, "DelayTime")->value(), 10);
        QCOMPARE(child<QSpinBox>(&page, "DelayTime")->maximum(), 99999);
        QCOMPARE(child<QSpinBox>(&page, "NumberEdit")->value(), 1);
        QCOMPARE(child<QSpinBox>(&page, "NumberEdit")->maximum(), 250);
        // Nine items: an empty item 0, three of the page's own texts, then five mouse-button
        // names, as eventChoiceAndMouseButtonNames checks.
        QCOMPARE(child<QComboBox>(&page, "ChooseEvent")->count(), 9);
        QCOMPARE(child<QComboBox>(&page, "ChooseEvent")->maxVisibleItems(), 5);
        QCOMPARE(child<QListWidget>(&page, "listWidgetKey")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(child<QListWidget>(&page, "listWidgetHong")->contextMenuPolicy(),
                 Qt::CustomContextMenu);
        QCOMPARE(child<QWidget>(&page, "listWidgetHong")->geometry(), QRect(70, 87, 261, 421));
        QCOMPARE(child<QWidget>(&page, "ChooseEvent")->geometry(), QRect(640, 432, 181, 30));
        QCOMPARE(child<QWidget>(&page, "DeleteKey")->geometry(), QRect(485, 530, 116, 30));
    }

    // The two check-box pairs exclude each other: one way to take delays, one way to repeat.
    void choicesAreExclusive()
    {
        Macro page;
        // Ticking DefaultDelay clears AutoInsertDelay, so only one delay mode is ever active.
        child<QCheckBox>(&page, "DefaultDelay")->click();
        QVERIFY(!child<QCheckBox>(&page, "AutoInsertDelay")->isChecked());
        child<QCheckBox>(&page, "ReUntilClick")->click();
        QVERIFY(!child<QCheckBox>(&page, "ReNumber")->isChecked());
        // A second click on the ticked box leaves it ticked: as with radio buttons, a click cannot
        // leave a pair with neither box ticked.
        child<QCheckBox>(&page, "ReUntilClick")->click();
        QVERIFY(child<QCheckBox>(&page, "ReUntilClick")->isChecked());
    }

    void picturesAreShipped()
    {
        Macro page;
        // Every listed file must show up in at least one referenced name; the filter matches by
        // substring, so a path prefix still counts.
        const QStringList referenced = referencedPictures(&page);
        for (const char *picture :
             {"Up.png", "Down.png", "ComboboxBack.png", "ComboboxTextBack.png", "Menu.png",
              "MenuClicked.png", "Button.png", "ButtonHover.png", "ButtonClick.png", "Record.png",
              "RecordHover.png", "Stop.png", "StopHover.png", "CheckBox.png", "CheckBoxCheck.png"})
            QVERIFY2(referenced.filter(QLatin1String(picture)).size() > 0, picture);
        // Every picture the page references must also be found, so none is missing from what
        // ships.
        QCOMPARE(missingPictures(&page), QStringList());
    }

    void saveStyleFollowsItsState()
    {
        Macro page;
        auto *save = button(page, "Save");
        // Save starts disabled with the grey text colour and no hover picture; a finished
        // recording swaps in the hover style, and leaving the page reverts it.
        QVERIFY(save->styleSheet().contains(QLatin1String("rgb(127,127,127)")));
        QVERIFY(!save->styleSheet().contains(QLatin1String("ButtonHover.png")));
        selectNewMacro(page);
        button(page, "StartRecord")->click();
        button(page, "StopRecord")->click();
        QVERIFY(save->isEnabled());
        QVERIFY(save->styleSheet().contains(QLatin1String("ButtonHover.png")));
        page.LeavePage(MacroSync::CurrentOpenMouse(), LeaveTell::StayOnPage);
        QVERIFY(!save->isEnabled());
        QVERIFY(save->styleSheet().contains(QLatin1String("rgb(127,127,127)")));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("entry");
        const char *widgets[] = {"label",
                                 "label_2",
                                 "NewHong",
                                 "DeleteHong",
                                 "Amend",
                                 "DeleteKey",
                                 "StartRecord",
                                 "StopRecord",
                                 "AutoInsertDelayLabel",
                                 "DefaultDelay",
                                 "ReUntilLooseLabel",
                                 "ReUntilClickLabel",
                                 "ReUntilLabel",
                                 "ReNumber",
                                 "label_3"};
        // Rows 0 to 14 pair each widget with the text entry at its own index; entries 15 to 17
        // belong to the event choice, so Save takes entry 18.
        for (int entry = 0; entry < 15; ++entry)
            QTest::newRow(widgets[entry]) << widgets[entry] << entry;
        QTest::newRow("Save") << "Save" << 18;
    }
    void texts()
    {
        QFETCH(QString, widget);
        QFETCH(int, entry);
        Macro page;
        const auto textOf = [&] {
            QWidget *w = child<QWidget>(page, widget);
            if (auto *label = qobject_cast<QLabel *>(w))
                return label->text();
            return qobject_cast<QAbstractButton *>(w)->text();
        };
        QCOMPARE(textOf(), fixtureText(0, QStringLiteral("Macro"), entry));
        setLanguage(1);
        QCOMPARE(textOf(), fixtureText(1, QStringLiteral("Macro"), entry));
        // A language without texts keeps what is shown.
        setLanguage(4);
        QCOMPARE(textOf(), fixtureText(1, QStringLiteral("Macro"), entry));
    }

    // The event choice takes three texts of the page and the button page's five mouse-button
    // names, which become the names of mouse events.
    void eventChoiceAndMouseButtonNames()
    {
        Macro page;
        auto *choice = child<QComboBox>(&page, "ChooseEvent");
        for (int language = 0; language < 2; ++language) {
            setLanguage(language);
            // Item 0 stays empty in every language; it is not filled from the text tables.
            QCOMPARE(choice->itemText(0), QString());
            for (int item = 1; item <= 3; ++item)
                QCOMPARE(choice->itemText(item), fixtureText(language, "Macro", 14 + item));
            QStringList names;
            for (int item = 4; item <= 8; ++item) {
                QCOMPARE(choice->itemText(item), fixtureText(language, "Buttoninterface", item));
                names << fixtureText(language, "Buttoninterface", item);
            }
            // The same five names from entries 4 to 8 are what MouseButtonNames returns for the
            // current language.
            QCOMPARE(MouseButtonNames(), names);
            // 0x10 must resolve to entry 7, the fourth of the five button names.
            QCOMPARE(MouseButtonName(0x10), fixtureText(language, "Buttoninterface", 7));
        }
    }

    // A language switch keeps what the user chose in the event box and the two number boxes.
    void languageSwitchKeepsTheChoices_data()
    {
        QTest::addColumn<bool>("languageChangeEvent");
        QTest::newRow("the program's language switch") << false;
        QTest::newRow("a language change event") << true;
    }
    void languageSwitchKeepsTheChoices()
    {
        QFETCH(bool, languageChangeEvent);
        Macro page;
        auto *choice = child<QComboBox>(&page, "ChooseEvent");
        // The choices are made before the spy is attached, so the spy only sees changes caused by
        // the language switch.
        choice->setCurrentIndex(3);
        child<QSpinBox>(&page, "DelayTime")->setValue(480);
        child<QSpinBox>(&page, "NumberEdit")->setValue(7);
        QSignalSpy chosen(choice, SIGNAL(currentIndexChanged(int)));
        if (languageChangeEvent) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&page, &change);
        } else {
            setLanguage(1);
            // The item texts are rebuilt in the new language while the selected index stays at 3.
            QCOMPARE(choice->itemText(3), fixtureText(1, "Macro", 17));
        }
        QCOMPARE(choice->currentIndex(), 3);
        QCOMPARE(child<QSpinBox>(&page, "DelayTime")->value(), 480);
        QCOMPARE(child<QSpinBox>(&page, "NumberEdit")->value(), 7);
        // No currentIndexChanged may fire, so refilling the item texts must not look like the user
        // choosing again.
        QCOMPARE(chosen.size(), 0);
    }
};

ZR35_TEST_MAIN(TestMacroPage)
#include "tst_macropage.moc"
