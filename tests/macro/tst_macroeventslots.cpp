/*
 * Qt Test cases that drive the Macro page by hand and check what it shows and saves. The helpers
 * put rows straight into the event list ("listWidgetKey") and open the macro list's
 * ("listWidgetHong") context menu. Each case then fires the page's own triggers: the ChooseEvent
 * combo's activated signal, the Amend, DeleteKey and Save buttons, and key and mouse input.
 * Dialogs the page opens are answered by ModalAction or ModalDriver objects, which must be built
 * before the trigger so they are waiting when the dialog appears. Results are read back as event
 * notation, eventData text, macro names and files, and the Save button's enabled state, which
 * stands for an unsaved change.
 */
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "macro/eventitem.h"
#include "macro/macro.h"
#include "macro/model/macroname.h"
#include "platform/desktop/filedialogs.h"
#include "platform/desktop/keyhook.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Key codes handed to typeKey; the amend cases expect the second one to appear as LCtrl in
// eventData.
constexpr int VkB = 0x42;
constexpr int VkLCtrl = 0xA2;

// The state is set before the signal is emitted, so any slot that reads CurrentLanguage during the
// emit already sees the new value.
void setLanguage(int language)
{
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

QListWidget *eventList(Macro &page)
{
    // This is the shown macro's event list, not the macro list, which is "listWidgetHong".
    return child<QListWidget>(&page, "listWidgetKey");
}

// Fills the shown event list: "+A" a press, "-A" a release, "25ms" a delay.
void fill(Macro &page, const QStringList &rows, int current)
{
    // Earlier rows are cleared first, so the list holds exactly `rows`; filling does not enable
    // Save, and the cases that expect Save disabled afterwards rely on that.
    QListWidget *list = eventList(page);
    list->clear();
    for (const QString &row : rows) {
        // A row ending in "ms" becomes a delay of the number before it: "25ms" chops to "25" and
        // gives 25.0. Any other row is a key named by everything after its first character, so
        // "-A" gives key "A" as a release.
        if (row.endsWith(QLatin1String("ms")))
            list->addItem(EventItem::Delay(row.chopped(2).toDouble()));
        else
            list->addItem(EventItem::Key(row.mid(1), row.startsWith(QLatin1Char('+'))));
    }
    // A `current` of -1 leaves no row selected, which several cases use to test insertion and
    // deletion without a selection.
    list->setCurrentRow(current);
}

QStringList keyItems(int count)
{
    // Each pass adds one key press and one delay, so keyItems(69) gives 138 rows holding 69 key
    // events.
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("+A") << QStringLiteral("1ms");
    return rows;
}

bool saveActive(Macro &page)
{
    // An enabled Save button is the sign that the page counts the macro as changed.
    return child<QToolButton>(&page, "Save")->isEnabled();
}

// Opens the macro list's context menu at `position` as a right click does, reads its actions and
// picks the one at `choose` (none for -1).
QStringList runMenu(Macro &page, const QPoint &position, int choose)
{
    // Filled by the timer lambda through the reference capture; it stays empty if no popup is
    // active when the timer runs.
    QStringList texts;
    // The zero-delay timer is queued before the signal is emitted, so it can only run after the
    // menu has been requested, and it finds the menu through the active popup.
    QTimer::singleShot(0, &page, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            texts << action->text();
        // With `choose` below zero the menu is only read and then closed, so no action is
        // triggered.
        if (choose < 0) {
            menu->close();
            return;
        }
        // The action is made active and Return is pressed, choosing it as the keyboard would.
        // `choose` indexes menu->actions() in menu order.
        menu->setActiveAction(menu->actions().at(choose));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The signal is emitted directly rather than by a real right click, so `position` alone
    // decides whether the menu is the one over an item or the one over empty space.
    emit child<QListWidget>(&page, "listWidgetHong")->customContextMenuRequested(position);
    return texts;
}

} // namespace

// Editing the events by hand, the macro list's menu and the page's own mouse and key handling.
class TestMacroEventSlots : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all test functions, unlike init, which runs before each one.
    void initTestCase() { FillMacroTexts(); }
    // Every case starts with a macro folder holding only m.ini, so clickMacro(page, "m") finds a
    // macro to select.
    void init()
    {
        // Cleared so that no recording left over from an earlier case catches the keys typed here.
        DeviceState::instance()->MacroRecording = 0;
        setLanguage(0);
        clearMacroFolder();
        QVERIFY(writeMacro(QStringLiteral("m.ini"), "1\n"));
    }

    // `choice` is the ChooseEvent index. A confirmed key is appended with a 10ms delay after it
    // when no row is selected: +B after "+A 10ms -A" gives "+A 10ms -A +B 10ms". NewHong_2 and
    // CloseButton leave the list unchanged.
    void insertKey_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("events");
        QTest::newRow("press") << 1 << "NewHong"
                               << "+A 10ms -A +B 10ms";
        QTest::newRow("release") << 2 << "NewHong"
                                 << "+A 10ms -A -B 10ms";
        QTest::newRow("cancelled") << 1 << "NewHong_2"
                                   << "+A 10ms -A";
        QTest::newRow("closed") << 2 << "CloseButton"
                                << "+A 10ms -A";
    }
    void insertKey()
    {
        QFETCH(int, choice);
        QFETCH(QString, button);
        QFETCH(QString, events);
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, {"+A", "10ms", "-A"}, -1);
        // Built before the emit so it is waiting when the "addKey" dialog opens; user.done() is
        // checked as soon as the emit returns.
        ModalAction user(QStringLiteral("addKey"), [&](QWidget *dialog) {
            typeKey(VkB);
            child<QToolButton>(dialog, button)->click();
        });
        emit child<QComboBox>(&page, "ChooseEvent")->activated(choice);
        QVERIFY(user.done());
        QCOMPARE(::events(page), events);
        // Save becomes enabled only when the dialog was confirmed with NewHong.
        QCOMPARE(saveActive(page), button == QLatin1String("NewHong"));
    }

    // OK before any key was typed (or after a key without a name) confirms nothing: no key
    // 0x00 is inserted, and the macro is not marked changed.
    void insertEmptyKeyIsACancel()
    {
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, {"+A", "10ms", "-A"}, -1);
        // The driver only clicks NewHong, so the dialog is confirmed without any key having been
        // typed.
        ModalDriver ok(ModalDriver::named(QStringLiteral("addKey")), QStringLiteral("NewHong"));
        emit child<QComboBox>(&page, "ChooseEvent")->activated(1);
        QVERIFY(ok.fired());
        QCOMPARE(eventData(page), QStringLiteral("+A[0x04/1] 10ms[10] -A[0x04/1]"));
        QVERIFY(!saveActive(page));
    }

    void insertDelay_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("events");
        // On a selected delay the new value replaces it (10ms becomes 250ms); with no row selected
        // the list stays as it was.
        QTest::newRow("on a delay") << 1 << "+A 250ms -A";
        QTest::newRow("no event selected") << -1 << "+A 10ms -A";
    }
    void insertDelay()
    {
        QFETCH(int, current);
        QFETCH(QString, events);
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, {"+A", "10ms", "-A"}, current);
        ModalAction user(QStringLiteral("AddDelayTime"), [](QWidget *dialog) {
            child<QSpinBox>(dialog, "spinBox")->setValue(250);
            child<QToolButton>(dialog, "NewHong")->click();
        });
        emit child<QComboBox>(&page, "ChooseEvent")->activated(3);
        QVERIFY(user.done());
        QCOMPARE(::events(page), events);
    }

    void insertClick_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("entry");
        // The first number is the ChooseEvent index, the second the code expected in eventData,
        // and the third the entry of the "Buttoninterface" text that gives the button's name.
        QTest::newRow("left") << 4 << "0x01" << 4;
        QTest::newRow("right") << 5 << "0x02" << 5;
        QTest::newRow("middle") << 6 << "0x04" << 6;
        QTest::newRow("forward") << 7 << "0x10" << 7;
        QTest::newRow("back") << 8 << "0x08" << 8;
    }
    void insertClick()
    {
        QFETCH(int, choice);
        QFETCH(QString, code);
        QFETCH(int, entry);
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        emit child<QComboBox>(&page, "ChooseEvent")->activated(choice);
        const QString name = fixtureText(0, QStringLiteral("Buttoninterface"), entry);
        // The macro starts empty, so one inserted click gives a press, a 10ms delay and a release
        // of the same button.
        QCOMPARE(eventData(page), QStringLiteral("+%1[%2/4] 10ms[10] -%1[%2/4]").arg(name, code));
        QVERIFY(saveActive(page));
    }

    // Without a selected macro the dialogs still ask, and nothing is inserted.
    void insertWithoutAMacro()
    {
        Macro page;
        page.show();
        ModalAction key(QStringLiteral("addKey"), [](QWidget *dialog) {
            typeKey(VkB);
            child<QToolButton>(dialog, "NewHong")->click();
        });
        // The key dialog is still shown and confirmed, yet nothing is added, because no macro is
        // selected.
        emit child<QComboBox>(&page, "ChooseEvent")->activated(1);
        QVERIFY(key.done());
        // A click choice opens no dialog, so nothing needs answering here.
        emit child<QComboBox>(&page, "ChooseEvent")->activated(4);
        QCOMPARE(eventList(page)->count(), 0);
        QVERIFY(!saveActive(page));
    }

    // A device record holds 70 key events: an insertion past them is refused with the notice.
    void seventyKeyItems_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("inserted");
        // A key adds one key event and a click adds two: 69+1 and 68+2 reach 70 and are allowed,
        // while 70+1 and 69+2 pass 70 and bring up the KeyNumberLimit notice.
        QTest::newRow("69 and a key") << 69 << 1 << true;
        QTest::newRow("70 and a key") << 70 << 1 << false;
        QTest::newRow("68 and a click") << 68 << 4 << true;
        QTest::newRow("69 and a click") << 69 << 4 << false;
    }
    void seventyKeyItems()
    {
        QFETCH(int, keys);
        QFETCH(int, choice);
        QFETCH(bool, inserted);
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, keyItems(keys), -1);
        const int before = eventList(page)->count();
        // Each short where its dialog is not to come.
        ModalDriver notice(ModalDriver::named(QStringLiteral("KeyNumberLimit")),
                           QStringLiteral("NewHong"), inserted ? 300 : WaitLimit::ExpectedMs);
        ModalAction key(
            QStringLiteral("addKey"),
            [](QWidget *dialog) {
                typeKey(VkB);
                child<QToolButton>(dialog, "NewHong")->click();
            },
            inserted ? WaitLimit::ExpectedMs : 300);
        emit child<QComboBox>(&page, "ChooseEvent")->activated(choice);
        QCOMPARE(notice.fired(), !inserted);
        // Only a key choice opens the "addKey" dialog; a click never does, whether or not it is
        // inserted.
        QCOMPARE(key.done(), inserted && choice == 1);
        QCOMPARE(eventList(page)->count() > before, inserted);
    }

    void amend_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("events");
        // Row 0 is a press and row 2 a release, and both are replaced through the key dialog; row
        // 1 is a delay and goes through the delay dialog instead. Both actions are built, since
        // only one of their dialogs comes.
        QTest::newRow("a press") << 0 << "+LCtrl[0x01/0] 10ms[10] -A[0x04/1]";
        QTest::newRow("a release") << 2 << "+A[0x04/1] 10ms[10] -LCtrl[0x01/0]";
        QTest::newRow("a delay") << 1 << "+A[0x04/1] 777ms[777] -A[0x04/1]";
    }
    void amend()
    {
        QFETCH(int, current);
        QFETCH(QString, events);
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, {"+A", "10ms", "-A"}, current);
        ModalAction key(QStringLiteral("addKey"), [](QWidget *dialog) {
            typeKey(VkLCtrl);
            child<QToolButton>(dialog, "NewHong")->click();
        });
        ModalAction delay(QStringLiteral("AddDelayTime"), [](QWidget *dialog) {
            child<QSpinBox>(dialog, "spinBox")->setValue(777);
            child<QToolButton>(dialog, "NewHong")->click();
        });
        child<QToolButton>(&page, "Amend")->click();
        QCOMPARE(eventData(page), events);
        QVERIFY(saveActive(page));
        // Saved from what the items carry.
        child<QToolButton>(&page, "Save")->click();
        // Selecting the macro again reloads it from its file, so a match here shows the amended
        // events were written.
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        QCOMPARE(eventData(page), events);
    }

    void amendCancelled()
    {
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, {"+A", "10ms", "-A"}, 0);
        ModalDriver cancel(ModalDriver::named(QStringLiteral("addKey")),
                           QStringLiteral("NewHong_2"));
        child<QToolButton>(&page, "Amend")->click();
        QVERIFY(cancel.fired());
        QCOMPARE(::events(page), QStringLiteral("+A 10ms -A"));
        QVERIFY(!saveActive(page));
    }

    void deleteEvent_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("events");
        const QStringList five{"+A", "10ms", "-A", "10ms", "+B"};
        // Deleting removes two rows: on a delay, the delay and the key before it (rows 0 and 1);
        // on the first key, it and its delay; on the last row, it and the row before. Removing
        // rows 2 and 3 from five leaves "+A 10ms +B".
        QTest::newRow("a delay: it and the key before") << five << 1 << "-A 10ms +B";
        QTest::newRow("the first key: it and its delay") << five << 0 << "-A 10ms +B";
        QTest::newRow("a key inside: it and its delay") << five << 2 << "+A 10ms +B";
        QTest::newRow("the last: it and the one before") << five << 4 << "+A 10ms -A";
        QTest::newRow("a delay first") << QStringList{"5ms", "+A", "10ms", "-A"} << 0 << "10ms -A";
        QTest::newRow("nothing selected") << five << -1 << "+A 10ms -A 10ms +B";
        // With three rows and none selected the list is emptied, whereas five rows with none
        // selected stay unchanged.
        QTest::newRow("three items, none selected") << QStringList{"+A", "10ms", "-A"} << -1 << "";
    }
    void deleteEvent()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, current);
        QFETCH(QString, events);
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, rows, current);
        child<QToolButton>(&page, "DeleteKey")->click();
        QCOMPARE(::events(page), events);
        // Save is enabled whenever something was deleted: either a row was selected, or the list
        // had at most three rows and was cleared.
        QCOMPARE(saveActive(page), current >= 0 || rows.size() <= 3);
    }

    void fixedDelayLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        // Typed values up to 65535 are kept; larger ones such as 70000 end at 65535.
        QTest::newRow("65534") << "65534" << 65534;
        QTest::newRow("65535") << "65535" << 65535;
        QTest::newRow("70000") << "70000" << 65535;
        QTest::newRow("99999") << "99999" << 65535;
    }
    void fixedDelayLimit()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        Macro page;
        page.show();
        auto *box = child<QSpinBox>(&page, "DelayTime");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->value(), value);
    }

    void menuOverAMacro()
    {
        // With "m" from init this lists two macros, so row 1 is "n" and `onN` is the middle of its
        // row.
        QVERIFY(writeMacro(QStringLiteral("n.ini"), "1\n0x05 1 0\n"));
        Macro page;
        page.show();
        auto *list = child<QListWidget>(&page, "listWidgetHong");
        const QPoint onN = list->visualItemRect(list->item(1)).center();
        // The press of the right button makes the macro under it current and shows it.
        QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, onN);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, onN);
        QCOMPARE(::events(page), QStringLiteral("+B"));
        const QStringList texts = runMenu(page, onN, -1);
        // A macro item's menu has three entries, fixture texts 20 to 22, which are chosen below as
        // indices 0 (export), 1 (rename) and 2 (delete).
        QCOMPARE(texts, (QStringList{fixtureText(0, "Macro", 20), fixtureText(0, "Macro", 21),
                                     fixtureText(0, "Macro", 22)}));

        // Export.
        const QString exported = QDir::home().filePath(QStringLiteral("n-export.ini"));
        // The handler returns the path in place of a real file dialog. It is reset right after the
        // export so later dialogs do not reuse it.
        FileDialogs::setHandler([&](const FileDialogs::Request &) { return exported; });
        runMenu(page, onN, 0);
        FileDialogs::setHandler({});
        QVERIFY(QFile::exists(exported));
        // Rename.
        ModalAction name(QStringLiteral("QuestionDialog"), [](QWidget *dialog) {
            child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("renamed"));
            child<QToolButton>(dialog, "NewHong")->click();
        });
        runMenu(page, onN, 1);
        QVERIFY(name.done());
        QCOMPARE(macroNames(page), (QStringList{"m", "renamed"}));
        // Delete.
        ModalDriver confirm(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                            QStringLiteral("NewHong"));
        runMenu(page, onN, 2);
        QVERIFY(confirm.fired());
        QCOMPARE(macroNames(page), QStringList{"m"});
        // Deleting removes the file as well as the list entry, so only m.ini is left.
        QCOMPARE(macroFiles(), QStringList{"m.ini"});
    }

    void menuOverEmptySpace()
    {
        Macro page;
        page.show();
        // A point assumed to lie below the listed items, so the menu offered is the two-entry one
        // for empty space.
        const QPoint empty(20, 300);
        QCOMPARE(runMenu(page, empty, -1),
                 (QStringList{fixtureText(0, "Macro", 23), fixtureText(0, "Macro", 24)}));
        // New.
        ModalAction name(QStringLiteral("QuestionDialog"), [](QWidget *dialog) {
            child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("fresh"));
            child<QToolButton>(dialog, "NewHong")->click();
        });
        runMenu(page, empty, 0);
        QVERIFY(name.done());
        QCOMPARE(macroNames(page), (QStringList{"m", "fresh"}));
        // Import, of what the export of "m" under another name gives.
        QVERIFY(writeMacro(QStringLiteral("m.ini"), "4\n0x06 1 0\n"));
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        const QString exported = QDir::home().filePath(QStringLiteral("m-export.ini"));
        FileDialogs::setHandler([&](const FileDialogs::Request &) { return exported; });
        // The export slot is called by name through the meta-object, so no menu is needed over
        // "m".
        QMetaObject::invokeMethod(&page, "ExPortMacro");
        // The file and the list item are both removed, so the import below has to bring "m" back
        // on its own.
        QVERIFY(QFile::remove(MacroFolder() + QStringLiteral("/m.ini")));
        // takeItem hands the item over to the caller, so it is deleted here.
        delete child<QListWidget>(&page, "listWidgetHong")->takeItem(0);
        runMenu(page, empty, 1);
        FileDialogs::setHandler({});
        // The imported macro joins the list after "fresh", and its file holds the same bytes as
        // the exported one.
        QCOMPARE(macroNames(page), (QStringList{"fresh", "m"}));
        QCOMPARE(macroFile(QStringLiteral("m.ini")), QByteArray("4\n0x06 1 0\n"));
    }

    void escapeAndF12DoNothing()
    {
        Macro page;
        page.show();
        QVERIFY(clickMacro(page, QStringLiteral("m")));
        fill(page, {"+A", "10ms", "-A"}, 1);
        // Neither key may change the events or close the page.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F12})
            QTest::keyClick(&page, key);
        QCOMPARE(::events(page), QStringLiteral("+A 10ms -A"));
        QVERIFY(page.isVisible());
    }

    // A click beside the number boxes ends their editing; a click on one leaves it.
    void clickBesideTheNumberBoxes()
    {
        Macro page;
        page.show();
        // The window has to be active before the spin box can hold focus.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page, WaitLimit::ExpectedMs));
        auto *count = child<QSpinBox>(&page, "NumberEdit");
        count->setFocus();
        QVERIFY(count->hasFocus());
        // The point (20, 20) is in page coordinates and is taken to lie beside the number boxes.
        QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!count->hasFocus());
        QVERIFY(page.hasFocus());
    }
};

// The test class is declared in this .cpp, so its meta-object code comes from the moc file
// included right after this line.
ZR35_TEST_MAIN(TestMacroEventSlots)
#include "tst_macroeventslots.moc"
