#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/startup.h"
#include "macro/eventitem.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/macroexportfile.h"
#include "macro/model/macroname.h"
#include "platform/desktop/filedialogs.h"
#include "platform/devicelib/simulationcontrol.h"
#include "platform/wholefile.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/shell/macrochooser.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

using namespace MacroChooser;

namespace {

// What the user does to the macros on the macro tab.
enum class MacroAction
{
    Made,
    Renamed,
    Deleted,
    Imported,
    // Saved after its file was removed outside the program.
    SavedAgain
};

// The macros the chooser shows checked.
QStringList checkedMacros(const Dialog *page)
{
    QStringList checked;
    for (const QString &name : chooserMacros(page)) {
        if (chooserMacro(page, name)->isChecked())
            checked << name;
    }
    return checked;
}

// The row `row` bound to the macro `name` through the chooser, as the user binds it.
[[nodiscard]] bool bindRow(const Dialog *page, const char *row, const QString &name)
{
    QWidget *buttons = buttonPage(page);
    button(buttons, row)->click();
    button(buttons, "DPI_10")->click();
    QToolButton *macro = chooserMacro(page, name);
    ZR35_VERIFY(macro);
    macro->click();
    ZR35_VERIFY(QTest::qWaitFor([&] { return button(buttons, row)->text().endsWith(name); },
                                WaitLimit::ExpectedMs));
    return true;
}

// The back arrow, then the device page opened again from its tile, as a user does.
[[nodiscard]] Dialog *backAndOpenAgain(DialogMain &window)
{
    button(window.devicePage(), "UpArrow")->click();
    if (!waitForHome(window))
        return nullptr;
    return openDevicePageSettled(window);
}

// Answers the macro-name dialog with `name`.
std::unique_ptr<ModalDriver> nameAnswer(const QString &name)
{
    return std::make_unique<ModalDriver>(
        [name](QWidget *modal) {
            if (!ModalDriver::named(QStringLiteral("QuestionDialog"))(modal))
                return false;
            child<QLineEdit>(modal, QStringLiteral("lineEdit"))->setText(name);
            return true;
        },
        QStringLiteral("NewHong"));
}

// Does `action` on the macro tab as the user does it. The macro tab shows, and "Kept" and
// "Spare" are the folder's macros.
[[nodiscard]] bool actOnMacroTab(Dialog *page, MacroAction action, const QString &folder)
{
    Macro *macros = child<Macro>(page, QString());
    std::unique_ptr<ModalDriver> answer;
    const char *slot = nullptr;
    switch (action) {
    case MacroAction::Made:
        answer = nameAnswer(QStringLiteral("hello"));
        slot = "on_NewHong_clicked";
        break;
    case MacroAction::Renamed:
        ZR35_VERIFY(chooseOnMacroTab(page, QStringLiteral("Kept")));
        answer = nameAnswer(QStringLiteral("Renamed"));
        slot = "RenameMacro";
        break;
    case MacroAction::Deleted:
        ZR35_VERIFY(chooseOnMacroTab(page, QStringLiteral("Kept")));
        answer = std::make_unique<ModalDriver>(ModalDriver::named(QStringLiteral("DeleteConfirm")),
                                               QStringLiteral("NewHong"));
        slot = "DeleteMacro";
        break;
    case MacroAction::Imported: {
        const QString path = folder + QStringLiteral("/Brought.ini");
        const MacroExport brought{QStringLiteral("Brought"),
                                  QStringLiteral("1"),
                                  {MacroEvent::Key(0x04, 1, true), MacroEvent::Pause(10),
                                   MacroEvent::Key(0x04, 1, false)}};
        QString error;
        ZR35_VERIFY2(WholeFile::write(path, WriteMacroExport(brought, EventItem::Icons()), &error),
                     qPrintable(error));
        FileDialogs::setHandler([path](const FileDialogs::Request &) { return path; });
        slot = "InPortMacro";
        break;
    }
    case MacroAction::SavedAgain:
        // Its file goes, while it is being edited, and while the chooser lists it: the chooser
        // is made again without it, and the macro tab keeps the edit for its Save.
        ZR35_VERIFY(chooseOnMacroTab(page, QStringLiteral("Kept")));
        {
            auto *events = child<QListWidget>(macros, QStringLiteral("listWidgetKey"));
            events->setCurrentRow(0);
            button(macros, "DeleteKey")->click();
        }
        ZR35_VERIFY(QFile::remove(keptMacroPath()));
        button(page, "ButtonMain")->click();
        ZR35_COMPARE(chooserMacros(page), QStringList{QStringLiteral("Spare")});
        button(page, "MacroButton")->click();
        slot = "on_Save_clicked";
        break;
    }
    ZR35_VERIFY(QMetaObject::invokeMethod(macros, slot));
    FileDialogs::setHandler({});
    if (answer)
        ZR35_VERIFY2(answer->fired(), qPrintable(answer->failure()));
    return true;
}

} // namespace

Q_DECLARE_METATYPE(MacroAction)

// The button chooser's macro list, whatever the user did to the macro folder and on whichever tab:
// it lists what the folder holds whenever it shows, and checks the macro of the row it shows
// alone. What becomes of a macro that went from the folder behind its back, or that cannot be
// read, is tst_macrosoutofreach's.
class TestMacroChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }

    void init() { QVERIFY(prepareFolder()); }

    void cleanup()
    {
        FileDialogs::setHandler({});
        setLanguage(0);
    }

    // What the user does on the macro tab is in the chooser at once, before the buttons tab is
    // clicked, and the page opened again shows it too, on its buttons tab.
    void macroTabActionsReachTheChooser_data()
    {
        QTest::addColumn<MacroAction>("action");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("made") << MacroAction::Made << QStringList{"hello", "Kept", "Spare"};
        QTest::newRow("renamed") << MacroAction::Renamed << QStringList{"Renamed", "Spare"};
        QTest::newRow("deleted") << MacroAction::Deleted << QStringList{"Spare"};
        QTest::newRow("imported") << MacroAction::Imported
                                  << QStringList{"Brought", "Kept", "Spare"};
        QTest::newRow("saved after its file went")
            << MacroAction::SavedAgain << QStringList{"Kept", "Spare"};
    }
    void macroTabActionsReachTheChooser()
    {
        QFETCH(MacroAction, action);
        QFETCH(QStringList, listed);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        QCOMPARE(openChooser(page), (QStringList{"Kept", "Spare"}));
        button(page, "MacroButton")->click();
        QVERIFY(actOnMacroTab(page, action, bench.folder()));
        QCOMPARE(macroTabList(page), listed);
        QCOMPARE(shownTab(page), 2);
        QCOMPARE(chooserMacros(page), listed);

        page = backAndOpenAgain(window);
        QVERIFY(page);
        QCOMPARE(shownTab(page), 0);
        QCOMPARE(openChooser(page), listed);
    }

    // Macros added and removed outside the program while the home page shows: the device page
    // opened again lists the folder as it is now, on the buttons tab and on the macro tab, which
    // was the one shown when the page was left, showing a removed macro no more.
    void theFolderIsReadAgainAsThePageOpens()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        button(page, "MacroButton")->click();
        QVERIFY(chooseOnMacroTab(page, QStringLiteral("Kept")));
        auto *events = child<QListWidget>(child<Macro>(page, QString()), "listWidgetKey");
        QVERIFY(events->count() > 0);
        button(page, "UpArrow")->click();
        QVERIFY(waitForHome(window));
        QVERIFY(QFile::remove(keptMacroPath()));
        QVERIFY(
            QFile::copy(macroPath(QStringLiteral("Spare")), macroPath(QStringLiteral("Added"))));
        page = openDevicePageSettled(window);
        QVERIFY(page);
        QCOMPARE(shownTab(page), 0);
        const QStringList listed{"Added", "Spare"};
        QCOMPARE(openChooser(page), listed);
        QCOMPARE(macroTabList(page), listed);
        QCOMPARE(events->count(), 0);
    }

    // A macro copied into the folder and one removed from it outside the program while the
    // buttons tab shows: the macro panel lists the folder as it is now as it shows, opened by the
    // macro option on a row of another function or by a row bound to a macro, whose macro is
    // checked.
    void theFolderIsReadAgainAsThePanelShows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("throughTheOption");
        QTest::newRow("the macro option") << "BackMusic" << true;
        QTest::newRow("a row bound to a macro") << "TopMusic" << false;
    }
    void theFolderIsReadAgainAsThePanelShows()
    {
        QFETCH(QString, row);
        QFETCH(bool, throughTheOption);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        QWidget *buttons = buttonPage(page);
        QCOMPARE(openChooser(page), (QStringList{"Kept", "Spare"}));
        chooserMacro(page, QStringLiteral("Spare"))->click();
        QTRY_VERIFY_EXPECTED(button(buttons, "TopMusic")->text().endsWith(QLatin1String("Spare")));
        QCOMPARE(shownPart(buttons, "stackedWidget"), QStringLiteral("page"));

        QVERIFY(QFile::remove(keptMacroPath()));
        QVERIFY(
            QFile::copy(macroPath(QStringLiteral("Spare")), macroPath(QStringLiteral("Added"))));
        button(buttons, qPrintable(row))->click();
        if (throughTheOption)
            button(buttons, "DPI_10")->click();
        QCOMPARE(shownPart(buttons, "stackedWidget_2"), QStringLiteral("page_5"));
        QCOMPARE(chooserMacros(page), (QStringList{"Added", "Spare"}));
        if (!throughTheOption)
            QVERIFY(chooserMacro(page, QStringLiteral("Spare"))->isChecked());
    }

    // The chooser open on a row bound to a macro keeps that macro checked while the list is made
    // again for a macro made on the macro tab.
    void anOpenChooserKeepsItsMacroChecked()
    {
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        QWidget *buttons = buttonPage(page);
        QCOMPARE(openChooser(page), (QStringList{"Kept", "Spare"}));
        QToolButton *spare = chooserMacro(page, QStringLiteral("Spare"));
        QVERIFY(spare);
        spare->click();
        QTRY_VERIFY_EXPECTED(button(buttons, "TopMusic")->text().endsWith(QLatin1String("Spare")));
        button(buttons, "TopMusic")->click();
        QCOMPARE(shownPart(buttons, "stackedWidget_2"), QStringLiteral("page_5"));
        QVERIFY(chooserMacro(page, QStringLiteral("Spare"))->isChecked());

        button(page, "MacroButton")->click();
        QVERIFY(actOnMacroTab(page, MacroAction::Made, bench.folder()));
        QCOMPARE(chooserMacros(page), (QStringList{"hello", "Kept", "Spare"}));
        QCOMPARE(shownPart(buttons, "stackedWidget_2"), QStringLiteral("page_5"));
        QVERIFY(chooserMacro(page, QStringLiteral("Spare"))->isChecked());
        QVERIFY(!chooserMacro(page, QStringLiteral("hello"))->isChecked());
    }

    // The macro panel checks the macro of the row it shows, and no other: not the one of a row
    // opened before, for a row of another function opened on the macro option, nor for a row
    // bound to another macro.
    void onlyTheRowsOwnMacroIsChecked_data()
    {
        QTest::addColumn<bool>("secondBound"); // the fifth row is bound to "Spare"
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("a row of a mouse button") << false << QStringList();
        QTest::newRow("a row bound to another macro") << true << QStringList{"Spare"};
    }
    void onlyTheRowsOwnMacroIsChecked()
    {
        QFETCH(bool, secondBound);
        QFETCH(QStringList, checked);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        QWidget *buttons = buttonPage(page);
        QVERIFY(bindRow(page, "StartPause", QStringLiteral("Kept")));
        if (secondBound)
            QVERIFY(bindRow(page, "TopMusic", QStringLiteral("Spare")));
        button(buttons, "StartPause")->click();
        QCOMPARE(shownPart(buttons, "stackedWidget_2"), QStringLiteral("page_5"));
        QCOMPARE(checkedMacros(page), QStringList{QStringLiteral("Kept")});

        button(buttons, "TopMusic")->click();
        if (secondBound)
            QCOMPARE(checkedMacros(page), checked);
        button(buttons, "DPI_10")->click();
        QCOMPARE(shownPart(buttons, "stackedWidget_2"), QStringLiteral("page_5"));
        ZR35_SAVE_SCREEN(page, QStringLiteral("chooser-macro-of-the-row-%1").arg(int(secondBound)));
        QCOMPARE(checkedMacros(page), checked);
    }
};

ZR35_TEST_MAIN(TestMacroChooser)
#include "tst_macrochooser.moc"
