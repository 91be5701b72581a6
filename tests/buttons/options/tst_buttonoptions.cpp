/*
 * Drives the button page against the simulated mouse, as a user would. Most tests build a page,
 * select the mouse, and may store a function into a slot through the device write calls. They then
 * refresh the page from the current flash data and click rows, categories and options. Results are
 * read from the page's widgets (checked buttons, current stacked pages, labels, scroll positions,
 * a scroll bar's style sheet), from the page's model, and from the mouse's stored record and its
 * log of received records. Dialogs are answered by a ModalDriver, always built before the click or
 * press that opens them.
 */
#include "buttons/model/keyrecords.h"
#include "buttons/page/buttoninterface.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "core/languageloader.h"
#include "core/postmsg.h"
#include "core/record/recordcodes.h"
#include "platform/appdir.h"
#include "platform/devicelib/simulationcontrol.h"
#include "tests/buttons/page/pagewidgets.h"
#include "tests/buttons/simulatedmouse.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The simulated device's name, as SimulationControl takes it to read the stored record and to put
// the mouse offline.
const QString Mouse = QStringLiteral("Mouse1");

// Called as state() below, to reach the current flash data that pages are refreshed from.
constexpr auto &state = State;

QScrollBar *bar(const QWidget &page, const char *area)
{
    return child<QScrollArea>(page, area)->verticalScrollBar();
}

// The names of the checked buttons among `names`.
QStringList checkedOf(const QWidget &page, const QStringList &names)
{
    QStringList checked;
    for (const QString &name : names) {
        // The result keeps the order of `names`, not the page's order, so an expected list must be
        // written in the order of the list passed in.
        if (toolButton(page, qPrintable(name))->isChecked())
            checked << name;
    }
    return checked;
}

// The row buttons by object name; checkedOf over them tells whether any row is left selected.
const QStringList Rows = {"FireKey", "RightKey", "BackKey", "StartPause", "TopMusic", "BackMusic",
                          "Button7", "Button8",  "Button9", "Button10",   "Button11", "Button12"};
// The chooser's category buttons by object name; checkedOf over them, with the options added,
// tells which category and option the chooser marks.
const QStringList Categories = {"LeftKey_3", "RightKey_3", "MidKey", "BackKey_2", "ForWardKey",
                                "DPI_2",     "DPI_3",      "DPI_4",  "DPI_5",     "DPI_6",
                                "DPI_7",     "DPI_8",      "DPI_9",  "DPI_10",    "DPI_11",
                                "DPI_12",    "DPI_13"};

// The three bytes the mouse stores for slot `slot`.
QByteArray storedTriple(int slot)
{
    // Each slot takes three bytes (category, code, param) from offset 0x4A of the record: slot 3
    // reads bytes 0x53 to 0x55.
    return SimulationControl::storedRecord(Mouse).mid(0x4A + 3 * slot, 3);
}

QByteArray triple(int category, int code, int param)
{
    // Built by appending single chars so zero bytes stay in the array: triple(5, 0, 0) is three
    // bytes long, not empty.
    return QByteArray() + char(category) + char(code) + char(param);
}

void sendMouse(QWidget *button, QEvent::Type type)
{
    // sendEvent delivers the event synchronously, so the button has handled the press or double
    // click by the time this returns; the tests use it where click() would not give a double
    // click.
    QMouseEvent event(type, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &event);
}

} // namespace

// The button page's options and row selectors as the user meets them: rows clicked, options
// picked, dialogs answered, against the simulated mouse.
class TestButtonOptions : public QObject
{
    Q_OBJECT
private:
    // Holds the simulated devices' folder for the life of the test object, so the mouse's files
    // outlive each test function.
    QTemporaryDir dir;
    // The mouse's path as SimulatedMouse::start returned it, so every test selects that same
    // mouse.
    QByteArray mousePath;

    bool selectMouse() { return SimulatedMouse::select(mousePath); }

    // Stores `function` (and `keys`) in slot `slot` of the mouse, then shows the record on the
    // page as a read of the mouse would.
    [[nodiscard]] static bool store(Buttoninterface &page, int slot, ButtonFunction function,
                                    const KeyRecord *keys = nullptr)
    {
        // With a key record, the function and the keys are written together; otherwise only the
        // three function bytes go to the slot.
        if (keys)
            ZR35_VERIFY(WriteButtonKeyRecord(slot, &function, keys));
        else
            ZR35_VERIFY(
                WriteButtonFunction(slot, function.Category, function.Code, function.Param));
        // The page is refreshed from the flash data, as a read of the mouse would refresh it. The
        // log is cleared afterwards, so receivedRecords counts only the writes caused by the
        // test's own clicks.
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        SimulationControl::clearLog();
        return true;
    }

private slots:
    void initTestCase()
    {
        // Started once for the whole case; init resets it before each test function, so each
        // begins from the same stored record.
        mousePath = SimulatedMouse::start(dir.filePath(QStringLiteral("devices")));
        // The language files are loaded before any page is built, so labels compared against other
        // buttons' texts hold loaded strings.
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
    }
    // Ends the device link's server once every test function has run.
    void cleanupTestCase() { DeviceLink::StopServer(); }

    void init() { SimulatedMouse::resetForTest(); }

    // A row opens the chooser on its button's stored function. The fourth and fifth rows hold
    // slots 4 and 3; browser back is the same scroll step on every row.
    void rowShowsItsStoredFunction_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QList<int>>("function");
        // Split into a high and a low byte for a consumer key record: 0x224 gives 0x02 and 0x24. A
        // negative value gives the same bytes from its size, with both events marked as the
        // keyboard's. Zero stores no key record at all.
        QTest::addColumn<int>("usage"); // a consumer key record; negative: the keyboard's
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("checked");
        // The three step columns are the number of 15-pixel steps each list is scrolled to; -1
        // means the list is not moved and stays at 1, where the test put it.
        QTest::addColumn<int>("categoryStep");
        QTest::addColumn<int>("mediaStep");
        QTest::addColumn<int>("dpiStep");
        // The width in pixels expected in scrollArea_11's style sheet after the row is clicked.
        QTest::addColumn<int>("barWidth");
        // clang-format off
        QTest::newRow("a second left click") << "BackKey" << 2 << QList<int>{1, 1, 0} << 0 << "page_9"
            << QStringList{"LeftKey_3"} << 0 << -1 << 0 << 0;
        // The same stored browser back on the first and second rows differs only in the bar width:
        // 0 on the second row, 10 on the first.
        QTest::newRow("browser back, second row") << "RightKey" << 1 << QList<int>{5, 0, 0} << 0x224
            << "page_3" << QStringList{"DPI_12", "VolumeDown_10"} << 16 << 13 << -1 << 0;
        QTest::newRow("browser back, first row") << "FireKey" << 0 << QList<int>{5, 0, 0} << 0x224
            << "page_3" << QStringList{"DPI_12", "VolumeDown_10"} << 16 << 13 << -1 << 10;
        QTest::newRow("key combination") << "BackKey" << 2 << QList<int>{5, 0, 0} << -0x21
            << "page_9" << QStringList{"DPI_8"} << 8 << 0 << -1 << 0;
        // Rows and slots do not run in order: StartPause holds slot 4 and TopMusic slot 3.
        QTest::newRow("fourth row is slot 4") << "StartPause" << 4 << QList<int>{11, 2, 0} << 0
            << "page_10" << QStringList{"DPI_13", "VolumeDown_14"} << 10 << -1 << 0 << 0;
        QTest::newRow("fifth row is slot 3") << "TopMusic" << 3 << QList<int>{2, 3, 0} << 0
            << "page_7" << QStringList{"DPI_7", "VolumeUp_10"} << 13 << -1 << 0 << 0;
        // A DPI lock's code is the sensor's; the table gives its DPI.
        QTest::newRow("DPI lock 1200") << "Button7" << 6 << QList<int>{10, 1200, 0} << 0
            << "page_8" << QStringList{"DPI_4", "VolumeUp_21"} << 15 << -1 << 11 << 10;
        // Lighting code 2 moves only the category list, 12 steps, to DPI_9.
        QTest::newRow("lighting code 2") << "Button8" << 7 << QList<int>{8, 2, 0} << 0
            << "page_6" << QStringList{"DPI_9"} << 12 << -1 << 0 << 10;
        // Category 12 sends the main stack to "page" instead of "page_2" and checks no category or
        // option.
        QTest::newRow("category 12") << "BackMusic" << 5 << QList<int>{12, 1, 0} << 0
            << "page_9" << QStringList{} << 0 << -1 << 0 << 0;
        // clang-format on
    }
    void rowShowsItsStoredFunction()
    {
        QFETCH(QString, row);
        QFETCH(int, slot);
        QFETCH(QList<int>, function);
        QFETCH(int, usage);
        QFETCH(QString, options);
        QFETCH(QStringList, checked);
        QFETCH(int, categoryStep);
        QFETCH(int, mediaStep);
        QFETCH(int, dpiStep);
        QFETCH(int, barWidth);

        Buttoninterface page;
        // Sized and shown so that the scroll areas are laid out, and the bars' maximums used by
        // the at() helper below are the page's real ones.
        page.resize(page.sizeHint());
        page.show();
        QVERIFY(selectMouse());
        // A DPI lock is given in DPI in the data and stored as the sensor's code, which the page
        // converts: 1200 becomes DpiToCode(1200).
        if (function[0] == FunctionCategory::DpiLock)
            function[1] = page.DpiToCode(function[1]);
        const ButtonFunction stored = {std::uint8_t(function[0]), std::uint8_t(function[1]),
                                       std::uint8_t(function[2])};
        // qAbs gives a negative usage the same two bytes: -0x21 gives 0x00 and 0x21.
        KeyRecord keys =
            MakeConsumerKeyRecord(std::uint8_t(qAbs(usage) >> 8), std::uint8_t(qAbs(usage) & 0xFF));
        // Only the first two events are marked, the two the consumer record was made with.
        if (usage < 0)
            keys.Events[0].Kind = keys.Events[1].Kind = KeyEventKind::Keyboard;
        // A key record goes with the function only when the row has a usage; otherwise only the
        // three bytes are written.
        QVERIFY(store(page, slot, stored, usage != 0 ? &keys : nullptr));
        // Scroll the lists away, so that a position left alone shows.
        for (const char *area : {"scrollArea_3", "scrollArea_4", "scrollArea_10"})
            bar(page, area)->setSliderPosition(1);

        // The row's click is what opens the chooser; everything below is read after it.
        toolButton(page, qPrintable(row))->click();

        // Categories below 12 show the chooser's "page_2"; category 12 shows "page".
        QCOMPARE(currentPage(page, "stackedWidget"),
                 function[0] < 12 ? QStringLiteral("page_2") : QStringLiteral("page"));
        QCOMPARE(currentPage(page, "stackedWidget_2"), options);
        QStringList all = Categories;
        for (const char *option : {"VolumeDown_10", "VolumeDown_14", "VolumeUp_10", "VolumeUp_21"})
            all << QLatin1String(option);
        // The expected lists are written in this order, the categories and then the four options,
        // as checkedOf keeps it.
        QCOMPARE(checkedOf(page, all), checked);
        QCOMPARE(bar(page, "scrollArea_11")->styleSheet(),
                 QStringLiteral("QScrollBar {width:%1px;}").arg(barWidth));
        // Each list ends where its steps put it, as far as the list reaches.
        auto at = [&](const char *area, int steps) {
            // Example: categoryStep 16 asks for 240 pixels, or the bar's maximum if the list
            // reaches less far; a negative step expects the 1 the test set.
            return steps < 0 ? 1 : qMin(15 * steps, bar(page, area)->maximum());
        };
        QCOMPARE(bar(page, "scrollArea_4")->sliderPosition(), at("scrollArea_4", categoryStep));
        QCOMPARE(bar(page, "scrollArea_3")->sliderPosition(), at("scrollArea_3", mediaStep));
        QCOMPARE(bar(page, "scrollArea_10")->sliderPosition(), at("scrollArea_10", dpiStep));
        // Showing writes nothing.
        QVERIFY(SimulationControl::receivedRecords().isEmpty());
    }

    // The last row with the left click cannot be reassigned: the notice shows, no row stays
    // selected and the chooser stays closed. A second left-click row, shown or not, lifts that.
    void lastLeftClickRowIsGuarded_data()
    {
        QTest::addColumn<QString>("second"); // another row labelled with the left click, or none
        QTest::addColumn<bool>("refused");
        QTest::newRow("the only one") << QString() << true;
        QTest::newRow("a second, shown") << "BackKey" << false;
        QTest::newRow("a second, hidden") << "Button9" << false;
    }
    void lastLeftClickRowIsGuarded()
    {
        QFETCH(QString, second);
        QFETCH(bool, refused);
        Buttoninterface page;
        page.show();
        QVERIFY(selectMouse());
        // Slot 0 holds the left click and slot 1 the right, so FireKey is the only left-click row
        // until a second row is given the left click's label.
        QVERIFY(store(page, 0, {FunctionCategory::MouseButton, MouseButtonCode::Left, 0}));
        QVERIFY(store(page, 1, {FunctionCategory::MouseButton, MouseButtonCode::Right, 0}));
        // Only the label changes, not the stored record, so the guard's outcome follows from the
        // rows' texts here.
        if (!second.isEmpty())
            toolButton(page, qPrintable(second))->setText(text(page, "LeftKey_3"));
        // Confirms that "Button9" is hidden, so that data row covers a hidden second row.
        QVERIFY(!toolButton(page, "Button9")->isVisible());
        // A width the page does not set itself: a refusal leaves 7, while an opened chooser makes
        // it 10.
        bar(page, "scrollArea_11")->setStyleSheet(QStringLiteral("QScrollBar {width:7px;}"));

        // Short where the notice is not to come.
        ModalDriver notice(ModalDriver::named(QStringLiteral("LeftButtonOnly")),
                           QStringLiteral("CloseButton"), refused ? WaitLimit::ExpectedMs : 300);
        // When the notice is refused, the driver closes it with its CloseButton; otherwise its
        // short limit runs out unfired.
        toolButton(page, "FireKey")->click();
        QCOMPARE(notice.fired(), refused);
        QCOMPARE(checkedOf(page, Rows).isEmpty(), refused);
        QCOMPARE(currentPage(page, "stackedWidget"),
                 refused ? QStringLiteral("page") : QStringLiteral("page_2"));
        QCOMPARE(currentPage(page, "stackedWidget_2"), QStringLiteral("page_9"));
        QCOMPARE(bar(page, "scrollArea_11")->styleSheet(),
                 refused ? QStringLiteral("QScrollBar {width:7px;}")
                         : QStringLiteral("QScrollBar {width:10px;}"));
    }

    // A row clicked, a category opened, an option picked: the mouse stores the function, the row
    // shows the option and the chooser closes.
    void pickedOptionIsStored_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("category"); // opens the option's page, or none
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("label"); // empty: the option's text
        QTest::newRow("middle click on the fourth row")
            << "StartPause" << 4 << QString() << "MidKey" << triple(1, 4, 0) << QString();
        QTest::newRow("wheel up on the fifth row")
            << "TopMusic" << 3 << "DPI_13"
            << "VolumeUp_14" << triple(11, 1, 0) << QString();
        // The code of 300 DPI is the sensor's (filled in below).
        QTest::newRow("DPI lock 300") << "RightKey" << 1 << "DPI_4"
                                      << "VolumeUp_13" << triple(10, 0, 0) << "-300";
        QTest::newRow("volume down") << "BackKey" << 2 << "DPI_12"
                                     << "VolumeDown_4" << triple(5, 0, 0) << QString();
    }
    void pickedOptionIsStored()
    {
        QFETCH(QString, row);
        QFETCH(int, slot);
        QFETCH(QString, category);
        QFETCH(QString, option);
        QFETCH(QByteArray, function);
        QFETCH(QString, label);
        Buttoninterface page;
        page.show();
        QVERIFY(selectMouse());
        // Refreshed without a store, so every slot shows the record that resetForTest left.
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());

        toolButton(page, qPrintable(row))->click();
        if (!category.isEmpty())
            toolButton(page, qPrintable(category))->click();
        toolButton(page, qPrintable(option))->click();

        // The sensor's code for 300 DPI comes from the page, so the expected second byte is filled
        // in here, not in the data.
        if (function.at(0) == char(FunctionCategory::DpiLock))
            function[1] = char(page.DpiToCode(300));
        QCOMPARE(storedTriple(slot), function);
        // One pick, one record: the mouse received exactly one write.
        QCOMPARE(SimulationControl::receivedRecords().size(), 1);
        QCOMPARE(text(page, qPrintable(row)),
                 label.isEmpty() ? text(page, qPrintable(option)) : text(page, "DPI_4") + label);
        // The model's category for the slot follows the first stored byte.
        QCOMPARE(page.Model().ButtonCategories.at(slot), int(function.at(0)));
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page"));
        QCOMPARE(currentPage(page, "stackedWidget_2"), QStringLiteral("page_9"));
        QCOMPARE(bar(page, "scrollArea_11")->styleSheet(),
                 QStringLiteral("QScrollBar {width:10px;}"));
    }

    void uncheckingClickChangesNothing()
    {
        Buttoninterface page;
        QVERIFY(selectMouse());
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        toolButton(page, "BackKey")->click();
        const QString label = text(page, "BackKey");
        // The two slots are called with false, as when a click unchecks their buttons; neither
        // writes, relabels or closes the chooser.
        QVERIFY(QMetaObject::invokeMethod(&page, "on_MidKey_clicked", Q_ARG(bool, false)));
        QVERIFY(QMetaObject::invokeMethod(&page, "on_Player_clicked", Q_ARG(bool, false)));
        QVERIFY(SimulationControl::receivedRecords().isEmpty());
        QCOMPARE(text(page, "BackKey"), label);
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page_2"));
    }

    // Asleep: one offline notice, the row and the mirror as they were, the chooser closed.
    void offlineMouseKeepsTheRow()
    {
        Buttoninterface page;
        QVERIFY(selectMouse());
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        toolButton(page, "RightKey")->click();
        toolButton(page, "DPI_12")->click();
        const QString label = text(page, "RightKey");
        // Slot 1 is the RightKey row; its model category is taken so the check after the refusal
        // can compare it.
        const int category = page.Model().ButtonCategories.at(1);
        const QByteArray before = SimulationControl::storedRecord(Mouse);
        // The spy is made after the mouse is put offline, so it counts only the signal caused by
        // the click on Mute.
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        toolButton(page, "Mute")->click();
        QCOMPARE(offline.size(), 1);
        // The notice carries 0 as its first argument.
        QCOMPARE(offline.at(0).at(0).toInt(), 0);
        QCOMPARE(text(page, "RightKey"), label);
        QCOMPARE(page.Model().ButtonCategories.at(1), category);
        QCOMPARE(SimulationControl::storedRecord(Mouse), before);
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page"));
    }

    // Asleep, the mouse refuses the pick: the row keeps its DPI+ and the chooser shows DPI+ again,
    // as when the row was opened, not the option picked. After a key combination the category
    // list stays open, on the stored function.
    void refusedPickShowsTheStoredFunction_data()
    {
        QTest::addColumn<QString>("category"); // opens the option's page, or none
        QTest::addColumn<QString>("option");   // empty: a key combination from its dialog
        QTest::addColumn<QString>("categoryPage");
        QTest::addColumn<QString>("optionPage");
        QTest::newRow("DPI-") << "DPI_7"
                              << "VolumeUp_10"
                              << "page"
                              << "page_9";
        QTest::newRow("middle click") << QString() << "MidKey"
                                      << "page"
                                      << "page_9";
        QTest::newRow("mute") << "DPI_12"
                              << "Mute"
                              << "page"
                              << "page_9";
        QTest::newRow("key combination") << QString() << QString() << "page_2"
                                         << "page_7";
    }
    void refusedPickShowsTheStoredFunction()
    {
        QFETCH(QString, category);
        QFETCH(QString, option);
        QFETCH(QString, categoryPage);
        QFETCH(QString, optionPage);
        Buttoninterface page;
        page.show();
        QVERIFY(selectMouse());
        // DPI+ stored in slot 3, the TopMusic row; the compare below shows it stored as category
        // 2, code 2.
        QVERIFY(store(page, 3, {FunctionCategory::DpiControl, DpiControlCode::Up, 0}));
        QStringList shown = Categories;
        shown << QStringLiteral("VolumeUp_9") << QStringLiteral("VolumeUp_10")
              << QStringLiteral("Mute");
        // DPI_7 and VolumeUp_9 are the category and option the chooser marks for DPI+.
        const QStringList stored{"DPI_7", "VolumeUp_9"};
        toolButton(page, "TopMusic")->click();
        QCOMPARE(checkedOf(page, shown), stored);
        const QString label = text(page, "TopMusic");

        QVERIFY(SimulationControl::setOnline(Mouse, false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        if (!category.isEmpty())
            toolButton(page, qPrintable(category))->click();
        if (option.isEmpty()) {
            // The key combination dialog is answered with Ctrl and "A", then taken with NewHong.
            ModalDriver dialog(
                [](QWidget *modal) {
                    if (!modal->inherits("GroupKey"))
                        return false;
                    child<QCheckBox>(modal, QStringLiteral("Ctrl"))->setChecked(true);
                    child<QLineEdit>(modal, QStringLiteral("lineEdit"))
                        ->setText(QStringLiteral("A"));
                    return true;
                },
                QStringLiteral("NewHong"));
            // A press on DPI_8, not a click, opens the key combination dialog.
            sendMouse(toolButton(page, "DPI_8"), QEvent::MouseButtonPress);
            QVERIFY2(dialog.fired(), qPrintable(dialog.failure()));
        } else {
            toolButton(page, qPrintable(option))->click();
        }

        QCOMPARE(offline.size(), 1);
        QCOMPARE(text(page, "TopMusic"), label);
        // The stored DPI+ is untouched after the refused pick.
        QCOMPARE(storedTriple(3), triple(2, 2, 0));
        QCOMPARE(checkedOf(page, shown), stored);
        // Only after the key combination does the category list stay open, on "page_2" and
        // "page_7".
        QCOMPARE(currentPage(page, "stackedWidget"), categoryPage);
        QCOMPARE(currentPage(page, "stackedWidget_2"), optionPage);
    }

    // A double click writes the fire key with the values last accepted (the dialog's own before
    // any) and then opens the dialog; cancelled, it changes nothing more.
    void fireKeyDoubleClickWritesFirst()
    {
        Buttoninterface page;
        QVERIFY(selectMouse());
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        toolButton(page, "BackKey")->click();
        // NewHong_2 cancels the fire-key dialog.
        ModalDriver cancel(ModalDriver::named(QStringLiteral("FireKey")),
                           QStringLiteral("NewHong_2"));
        // The write comes before the dialog opens, so cancelling does not undo it.
        sendMouse(toolButton(page, "DPI_6"), QEvent::MouseButtonDblClick);
        QVERIFY2(cancel.fired(), qPrintable(cancel.failure()));
        // Category 4 with 10 and 3: the dialog's own values, since no fire key was accepted
        // before.
        QCOMPARE(storedTriple(2), triple(4, 10, 3));
        QCOMPARE(SimulationControl::receivedRecords().size(), 1);
    }

    // The dialog starts from the row's stored fire key, or from 10 and 3 for a row showing
    // anything else; accepted, its values are written; cancelled, the chooser stays open.
    void fireKeyDialogPresetsAndWrites_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("presetInterval");
        QTest::addColumn<int>("presetCount");
        QTest::newRow("fire-key row, accepted") << "TopMusic" << 3 << true << 40 << 2;
        QTest::newRow("other row, accepted") << "RightKey" << 1 << true << 10 << 3;
        QTest::newRow("fire-key row, cancelled") << "TopMusic" << 3 << false << 40 << 2;
    }
    void fireKeyDialogPresetsAndWrites()
    {
        QFETCH(QString, row);
        QFETCH(int, slot);
        QFETCH(bool, accept);
        QFETCH(int, presetInterval);
        QFETCH(int, presetCount);
        Buttoninterface page;
        QVERIFY(selectMouse());
        // A fire key with 40 and 2 in slot 3, which the dialog is to start from on the TopMusic
        // row.
        QVERIFY(store(page, 3, {FunctionCategory::FireKey, 40, 2}));
        // The row's label is the fire-key option's text.
        QCOMPARE(text(page, "TopMusic"), text(page, "DPI_6"));
        toolButton(page, qPrintable(row))->click();
        // Taken after the row's click, so the cancelled case compares against what the slot held
        // when the dialog opened.
        const QByteArray before = storedTriple(slot);

        // -1 stays if the dialog is never reached, so the preset compares fail instead of passing
        // by chance.
        int interval = -1;
        int count = -1;
        ModalDriver dialog(
            [&](QWidget *modal) {
                if (!modal->inherits("FireKey"))
                    return false;
                interval = child<QSpinBox>(modal, QStringLiteral("Time"))->value();
                count = child<QSpinBox>(modal, QStringLiteral("Count"))->value();
                child<QSpinBox>(modal, QStringLiteral("Time"))->setValue(100);
                child<QSpinBox>(modal, QStringLiteral("Count"))->setValue(1);
                return true;
            },
            accept ? QStringLiteral("NewHong") : QStringLiteral("NewHong_2"));
        sendMouse(toolButton(page, "DPI_6"), QEvent::MouseButtonPress);
        QVERIFY2(dialog.fired(), qPrintable(dialog.failure()));
        QCOMPARE(interval, presetInterval);
        QCOMPARE(count, presetCount);
        // Accepted, the slot takes the dialog's 100 and 1; cancelled, it keeps the bytes from
        // before.
        QCOMPARE(storedTriple(slot), accept ? triple(4, 100, 1) : before);
        QCOMPARE(currentPage(page, "stackedWidget"),
                 accept ? QStringLiteral("page") : QStringLiteral("page_2"));
        // The fire-key option stays marked either way.
        QVERIFY(toolButton(page, "DPI_6")->isChecked());
    }

    // Values typed into the dialog's boxes, then Return: the dialog takes them as OK does, and
    // they are written.
    void fireKeyDialogTakesTypedValuesOnReturn()
    {
        Buttoninterface page;
        QVERIFY(selectMouse());
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        toolButton(page, "TopMusic")->click();
        ModalDriver dialog(
            [](QWidget *modal) {
                // Once it has the keyboard, in its first box.
                auto *count = child<QSpinBox>(modal, QStringLiteral("Count"));
                // Returns false until the dialog is active with the focus in Count, so the typing
                // goes to the boxes and not to another window.
                if (!modal->inherits("FireKey") || QApplication::activeWindow() != modal ||
                    modal->focusWidget() != count)
                    return false;
                // Selected first, so the typed text replaces the box's value rather than adding to
                // it.
                count->selectAll();
                QTest::keyClicks(count, QStringLiteral("1"));
                auto *time = child<QSpinBox>(modal, QStringLiteral("Time"));
                time->setFocus();
                time->selectAll();
                QTest::keyClicks(time, QStringLiteral("120"));
                return true;
            },
            Qt::Key_Return, WaitLimit::ExpectedMs);
        sendMouse(toolButton(page, "DPI_6"), QEvent::MouseButtonPress);
        QVERIFY2(dialog.fired(), qPrintable(dialog.failure()));
        // Category 4 with the typed interval 120 and count 1.
        QCOMPARE(storedTriple(3), triple(4, 120, 1));
        QCOMPARE(text(page, "TopMusic"), text(page, "DPI_6"));
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page"));
    }

    // Asleep, the mouse gets no fire key: no dialog asks for values it cannot take, the offline
    // notice says why, as for every other pick, and the chooser closes on the row as it was.
    void fireKeyWhileAsleepSaysSo()
    {
        Buttoninterface page;
        QVERIFY(selectMouse());
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        toolButton(page, "TopMusic")->click();
        const QString label = text(page, "TopMusic");
        const QByteArray before = SimulationControl::storedRecord(Mouse);
        QVERIFY(SimulationControl::setOnline(Mouse, false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // A press on the fire-key option while the mouse is offline.
        sendMouse(toolButton(page, "DPI_6"), QEvent::MouseButtonPress);
        QCOMPARE(offline.size(), 1);
        QCOMPARE(offline.at(0).at(0).toInt(), 0);
        QCOMPARE(text(page, "TopMusic"), label);
        QCOMPARE(SimulationControl::storedRecord(Mouse), before);
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page"));
        // The chooser is closed on "page" and its option list is back on "page_9".
        QCOMPARE(currentPage(page, "stackedWidget_2"), QStringLiteral("page_9"));
    }

    // An accepted combination is written to the selected row, which shows its text; the category
    // list stays open. With no row selected nothing is written, and OK on an empty dialog is a
    // cancel: no dead key is written and the row keeps its label.
    void keyCombinationFromTheDialog_data()
    {
        QTest::addColumn<bool>("rowSelected");
        QTest::addColumn<bool>("typed");
        QTest::newRow("row selected") << true << true;
        QTest::newRow("no row") << false << true;
        QTest::newRow("nothing typed") << true << false;
    }
    void keyCombinationFromTheDialog()
    {
        QFETCH(bool, rowSelected);
        QFETCH(bool, typed);
        Buttoninterface page;
        page.show();
        QVERIFY(selectMouse());
        page.SlotUpDataButtonUIB(state().CurrentFlashData.get());
        // Taken before the row's click, for the nothing-typed case.
        const QString label = text(page, "StartPause");
        if (rowSelected)
            toolButton(page, "StartPause")->click();
        ModalDriver dialog(
            [typed](QWidget *modal) {
                if (!modal->inherits("GroupKey"))
                    return false;
                // Nothing typed: the dialog is taken with NewHong while still empty.
                if (!typed)
                    return true;
                child<QCheckBox>(modal, QStringLiteral("Ctrl"))->setChecked(true);
                child<QLineEdit>(modal, QStringLiteral("lineEdit"))->setText(QStringLiteral("A"));
                return true;
            },
            QStringLiteral("NewHong"));
        sendMouse(toolButton(page, "DPI_8"), QEvent::MouseButtonPress);
        QVERIFY2(dialog.fired(), qPrintable(dialog.failure()));
        // One record only when a row is selected and a combination is typed; an empty OK and a
        // missing row both write nothing.
        QCOMPARE(SimulationControl::receivedRecords().size(), rowSelected && typed ? 1 : 0);
        if (!typed)
            QCOMPARE(text(page, "StartPause"), label);
        if (rowSelected && typed) {
            // The slot stores category 5 with code and param 0; the keys themselves go with the
            // key record.
            QCOMPARE(storedTriple(4), triple(5, 0, 0));
            QCOMPARE(text(page, "StartPause"), QStringLiteral("Ctrl+A"));
        }
        // The category list stays open after the dialog in every case.
        QCOMPARE(currentPage(page, "stackedWidget"), QStringLiteral("page_2"));
        QCOMPARE(currentPage(page, "stackedWidget_2"), QStringLiteral("page_9"));
    }

    void macroCategoryWithoutMacrosAsksForOne()
    {
        Buttoninterface page;
        ModalDriver notice(ModalDriver::named(QStringLiteral("MakeMacro")),
                           QStringLiteral("NewHong"));
        // No mouse is selected and no macro exists here; the macro category's click brings the
        // MakeMacro notice, which NewHong closes.
        toolButton(page, "DPI_10")->click();
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QCOMPARE(currentPage(page, "stackedWidget_2"), QStringLiteral("page_9"));
    }

    // The chooser open on a stored multimedia key, in both languages.
    void chooserScreens()
    {
        // Language 0 and language 1, each on a new page.
        for (int language : {0, 1}) {
            Buttoninterface page;
            page.SlotAllLanguage(language);
            page.show();
            QVERIFY(selectMouse());
            // A consumer key record with the bytes 0x02 and 0x27, stored with the key sequence
            // category in slot 1.
            const KeyRecord keys = MakeConsumerKeyRecord(0x02, 0x27);
            QVERIFY(store(page, 1, {FunctionCategory::KeySequence, 0, 0}, &keys));
            // Code 15 is stored as it stands, not converted by DpiToCode.
            QVERIFY(store(page, 0, {FunctionCategory::DpiLock, 15, 0}));
            toolButton(page, "RightKey")->click();
            // Saved while the chooser is open on the multimedia key; the FireKey click then
            // reopens it on the DPI lock.
            ZR35_SAVE_SCREEN(&page, QStringLiteral("buttonoptions-multimedia-%1").arg(language));
            toolButton(page, "FireKey")->click();
            ZR35_SAVE_SCREEN(&page, QStringLiteral("buttonoptions-dpilock-%1").arg(language));
        }
    }
};

ZR35_TEST_MAIN(TestButtonOptions)
#include "tst_buttonoptions.moc"
