#include "core/languagetables.h"
#include "macro/macro.h"
#include "platform/devicelib/simulationcontrol.h"
#include "platform/wholefile.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/noticeframe.h"
#include "tests/shell/homebench.h"
#include "tests/shell/keptmacro.h"
#include "tests/shell/macrochooser.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/modalsweeper.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"
#include "tests/support/waitlimit.h"
#include "tests/support/wrappedlines.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

using namespace MacroChooser;

namespace {

// Before any thread starts: the files made unreadable are so to this program, even under root.
const bool PermissionsBind = PermissionsBindThisProcess();

// What became of the file of the macro picked.
enum Fault
{
    Gone,
    TooLarge,
    Unreadable
};

// How long a second notice, which must not come, is looked for: it would follow at once.
constexpr int NothingMoreWithinMs = 500;
} // namespace

// A macro that went from the folder outside the program, or whose file the program cannot use,
// picked in the button chooser or chosen on the macro tab: a notice says why, and nothing of it
// reaches the mouse or the page.
class TestMacrosOutOfReach : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shortenFixedDelays(); }
    void init() { QVERIFY(prepareFolder()); }
    void cleanup() { setLanguage(0); }

    // The user picks a macro whose file was removed outside the program since the chooser was
    // opened, or whose file the program cannot use, far too large for a macro or unreadable: a
    // notice says why, the row keeps its function and nothing is sent. A macro gone is no longer
    // offered, in the chooser or on the macro tab.
    void pickOfAMacroOutOfReachSaysWhy_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("text");
        for (int language : {0, 1}) {
            const char *tag = language ? "Ukrainian" : "English";
            QTest::addRow("gone, %s", tag) << language << int(Gone) << MacroGoneText;
            QTest::addRow("too large, %s", tag) << language << int(TooLarge) << MacroTooLargeText;
            QTest::addRow("unreadable, %s", tag)
                << language << int(Unreadable) << MacroUnreadableText;
        }
    }
    void pickOfAMacroOutOfReachSaysWhy()
    {
        QFETCH(int, language);
        QFETCH(int, fault);
        QFETCH(int, text);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        setLanguage(language);
        QWidget *buttons = buttonPage(page);
        const QString label = button(buttons, "TopMusic")->text();
        QCOMPARE(openChooser(page), (QStringList{"Kept", "Spare"}));
        QToolButton *spare = chooserMacro(page, QStringLiteral("Spare"));
        QVERIFY(spare);
        const QString file = macroPath(QStringLiteral("Spare"));
        switch (fault) {
        case Gone:
            QVERIFY(QFile::remove(file));
            break;
        case TooLarge:
            QVERIFY(makeOversizedFile(file, WholeFile::LargestOwnFile + 1, KeptMacro));
            break;
        case Unreadable:
            QVERIFY(PermissionsBind);
            QVERIFY(makeUnreadable(file));
            break;
        }
        SimulationControl::clearLog();

        QString told;
        QString screen;
        QStringList offMargin;
        ModalDriver notice(
            [&](QWidget *modal) {
                if (!ModalDriver::named(QStringLiteral("UpDateWarning"))(modal))
                    return false;
                const auto *message = child<QLabel>(modal, QStringLiteral("label"));
                told = message->text();
                offMargin = linesOffTheMargin(message, NoticeFrame::LineInset);
                screen = saveScreen(
                    modal, QStringLiteral("macro-out-of-reach-%1-%2").arg(fault).arg(language));
                return true;
            },
            QStringLiteral("NewHong"), WaitLimit::ExpectedMs);
        spare->click();
        QVERIFY2(notice.fired(), qPrintable(notice.failure()));
        QVERIFY2(screen.isEmpty(), qPrintable(screen));
        QCOMPARE(told.remove(BreakHere),
                 ButtoninterfaceTexts.text(language, text, QStringLiteral("?")));
        QVERIFY2(offMargin.isEmpty(), qPrintable(offMargin.join(QLatin1Char('\n'))));
        QCOMPARE(button(buttons, "TopMusic")->text(), label);
        QVERIFY(SimulationControl::calls(QStringLiteral("ProtocolDataUpdate")).isEmpty());
        QCOMPARE(shownPart(buttons, "stackedWidget"), QStringLiteral("page"));
        if (fault != Gone)
            return;
        QTRY_COMPARE_EXPECTED(chooserMacros(page), QStringList{QStringLiteral("Kept")});
        // Nor does the macro tab offer it any more.
        button(page, "MacroButton")->click();
        QCOMPARE(macroTabList(page), QStringList{QStringLiteral("Kept")});
    }

    // A macro removed from the folder outside the program, or whose file the program cannot use,
    // while the macro tab shows: chosen in the list (by a click or by the keyboard), whether
    // another macro showed or it did, it shows no events; a notice says why, once, in the chooser's
    // words. A macro gone is no longer offered, by the macro tab's list or by the chooser; one that
    // cannot be used stays in both. The device page left before the notice came tells nothing.
    void aMacroOutOfReachOnTheMacroTabSaysWhy_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("shown"); // the macro shown as its file goes
        QTest::addColumn<bool>("byKeyboard");
        // The macro out of reach reached by the keyboard's arrow rather than clicked.
        QTest::addColumn<bool>("reachedByKeyboard");
        // The device page left as the click is handled, before the notice could show.
        QTest::addColumn<bool>("leftBeforeTheNotice");
        QTest::newRow("another macro shown, English")
            << 0 << int(Gone) << "Kept" << false << false << false;
        QTest::newRow("another macro shown, Ukrainian")
            << 1 << int(Gone) << "Kept" << false << false << false;
        QTest::newRow("shown after a click")
            << 0 << int(Gone) << "Spare" << false << false << false;
        QTest::newRow("shown after the keyboard")
            << 0 << int(Gone) << "Spare" << true << false << false;
        QTest::newRow("reached by the arrow key")
            << 0 << int(Gone) << "Kept" << false << true << false;
        QTest::newRow("page left before the notice")
            << 0 << int(Gone) << "Kept" << false << false << true;
        for (int language : {0, 1}) {
            const char *tag = language ? "Ukrainian" : "English";
            QTest::addRow("too large, %s", tag)
                << language << int(TooLarge) << "Kept" << false << false << false;
            QTest::addRow("unreadable, %s", tag)
                << language << int(Unreadable) << "Kept" << false << false << false;
        }
        QTest::newRow("too large, shown after a click")
            << 0 << int(TooLarge) << "Spare" << false << false << false;
        QTest::newRow("unreadable, reached by the arrow key")
            << 0 << int(Unreadable) << "Kept" << false << true << false;
    }
    void aMacroOutOfReachOnTheMacroTabSaysWhy()
    {
        QFETCH(int, language);
        QFETCH(int, fault);
        QFETCH(QString, shown);
        QFETCH(bool, byKeyboard);
        QFETCH(bool, reachedByKeyboard);
        QFETCH(bool, leftBeforeTheNotice);
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        Dialog *page = openDevicePageSettled(window);
        QVERIFY(page);
        setLanguage(language);
        button(page, "MacroButton")->click();
        Macro *macros = child<Macro>(page, QString());
        auto *list = child<QListWidget>(macros, "listWidgetHong");
        auto *events = child<QListWidget>(macros, "listWidgetKey");
        const auto clickOn = [list](const QString &name) {
            const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
            ZR35_COMPARE(found.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(found.first()).center());
            return true;
        };
        if (byKeyboard)
            QVERIFY(chooseOnMacroTab(page, shown));
        else
            QVERIFY(clickOn(shown));
        QCOMPARE(list->currentItem()->text(), shown);
        QVERIFY(events->count() > 0);
        const QString file = macroPath(QStringLiteral("Spare"));
        int text = MacroGoneText;
        switch (fault) {
        case Gone:
            QVERIFY(QFile::remove(file));
            break;
        case TooLarge:
            QVERIFY(makeOversizedFile(file, WholeFile::LargestOwnFile + 1, KeptMacro));
            text = MacroTooLargeText;
            break;
        case Unreadable:
            QVERIFY(PermissionsBind);
            QVERIFY(makeUnreadable(file));
            text = MacroUnreadableText;
            break;
        }
        // The macros each list offers afterwards.
        const QStringList offered =
            fault == Gone ? QStringList{QStringLiteral("Kept")}
                          : QStringList{QStringLiteral("Kept"), QStringLiteral("Spare")};

        if (leftBeforeTheNotice) {
            // Any notice at all is one too many: it would stay over the home page.
            const ModalSweeper sweeper(ModalDriver::named(QStringLiteral("SameMacro")), 0, 0);
            // After the page's own handling of the click: the user is quicker than the notice.
            const QMetaObject::Connection leave = connect(
                list, &QListWidget::clicked, page, [page] { button(page, "UpArrow")->click(); });
            QVERIFY(clickOn(QStringLiteral("Spare")));
            disconnect(leave);
            QVERIFY(waitForHome(window));
            QTest::qWait(NothingMoreWithinMs);
            QVERIFY2(sweeper.swept().isEmpty(),
                     qPrintable(QStringLiteral("the page was left before the notice, which "
                                               "showed all the same: %1")
                                    .arg(sweeper.sweptText())));
            QCOMPARE(macroTabList(page), offered);
            QCOMPARE(events->count(), 0);
            return;
        }

        // The notice answered below is the one expected: one more, over it or under it, is
        // closed and noted once the driver has answered the first.
        const ModalSweeper sweeper(ModalDriver::named(QStringLiteral("SameMacro")), 0,
                                   WaitLimit::ExpectedMs);
        QString told;
        QString screen;
        QStringList offMargin;
        ModalDriver notice(
            [&](QWidget *modal) {
                if (!ModalDriver::named(QStringLiteral("SameMacro"))(modal))
                    return false;
                const auto *message = child<QLabel>(modal, QStringLiteral("label"));
                told = message->text();
                offMargin = linesOffTheMargin(message, NoticeFrame::LineInset);
                screen = saveScreen(
                    modal, QStringLiteral("macro-tab-out-of-reach-%1-%2").arg(fault).arg(language));
                return true;
            },
            QStringLiteral("NewHong"), WaitLimit::ExpectedMs);
        if (reachedByKeyboard) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentItem()->text(), QStringLiteral("Spare"));
        } else {
            QVERIFY(clickOn(QStringLiteral("Spare")));
        }
        // Told once the list has handled the click or the key.
        QVERIFY2(QTest::qWaitFor([&] { return notice.fired(); }, WaitLimit::ExpectedMs),
                 qPrintable(notice.failure()));
        QVERIFY2(screen.isEmpty(), qPrintable(screen));
        QCOMPARE(told.remove(BreakHere),
                 ButtoninterfaceTexts.text(language, text, QStringLiteral("?")));
        // Every line of the notice keeps its margin, as the lines of a broken word do.
        QVERIFY2(offMargin.isEmpty(), qPrintable(offMargin.join(QLatin1Char('\n'))));
        // Told once: the change of the current row and the click that made it are one act.
        QTest::qWait(NothingMoreWithinMs);
        QVERIFY2(sweeper.swept().isEmpty(), qPrintable(sweeper.sweptText()));
        QCOMPARE(macroTabList(page), offered);
        QCOMPARE(events->count(), 0);
        QVERIFY(!button(macros, "Save")->isEnabled());
        QCOMPARE(chooserMacros(page), offered);
    }
};

ZR35_TEST_MAIN(TestMacrosOutOfReach)
#include "tst_macrosoutofreach.moc"
