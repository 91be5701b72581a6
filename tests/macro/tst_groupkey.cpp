/*
 * Tests the GroupKey dialog, which builds a key combination from keys the keyboard hook reports.
 * play() injects keys through the hook, and the fake clock `now` supplies time through SetClock,
 * so the two-second window is tested without waiting. The data-driven tests cover what the field
 * shows after a key sequence, and which combinations confirming accepts or refuses with a notice.
 * Other tests check the ways the dialog ends and that the hook goes with the dialog. Each test
 * starts in language 0 with the clock at 0.
 */
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/groupkey.h"
#include "macro/keyboardhook.h"
#include "macro/model/keyvocabulary.h"
#include "platform/desktop/keyhook.h"
#include "platform/desktop/screenmetrics.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

void setLanguage(int language)
{
    // Stored for dialogs built later and emitted for those already open.
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

int virtualKeyOf(const QString &name)
{
    for (const KeyRow &row : KeyTable()) {
        // Empty names are skipped, so the empty string never matches a table row.
        if (!name.isEmpty() && row.name == name)
            return row.virtualKey;
    }
    // Keys the table does not name: F13, and the keypad's 5 without Num Lock (the empty name).
    if (name == QLatin1String("F13"))
        return 0x7C;
    if (name == QLatin1String("Clear"))
        return 0x0C;
    // -1 marks a name that maps to nothing; play() fails on it.
    return -1;
}

QLineEdit *field(GroupKey &dialog)
{
    return child<QLineEdit>(&dialog, "lineEdit");
}

bool hookInstalled()
{
    // Asks a hook object of the dialog's kind whether that hook is installed now.
    return KeyboardHook(KeyboardHook::GroupKeyDialog).IsInstalled();
}

} // namespace

// The key-combination dialog, driven by keys as the keyboard hook reports them.
class TestGroupKey : public QObject
{
    Q_OBJECT
private:
    // The fake clock in milliseconds, read by the dialog through SetClock; init() sets it back to
    // 0.
    qint64 now = 0;

    // "A" types A, "+A" presses it, "-A" releases it, "@2001" lets 2001 ms pass.
    [[nodiscard]] bool play(const QString &keys)
    {
        // SkipEmptyParts drops repeated spaces, and an empty string plays nothing.
        for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token.startsWith(QLatin1Char('@'))) {
                // Only the fake clock moves; no real time passes.
                now += token.mid(1).toLongLong();
                continue;
            }
            const bool pressOnly = token.startsWith(QLatin1Char('+'));
            // A lone "-" is the key of that name, not a release. A lone "+" names no key, maps to
            // -1 and fails.
            const bool releaseOnly = token.startsWith(QLatin1Char('-')) && token.size() > 1;
            const int vk = virtualKeyOf(pressOnly || releaseOnly ? token.mid(1) : token);
            ZR35_VERIFY2(vk >= 0, qPrintable(token));
            // A plain name does both, pressing then releasing.
            if (!releaseOnly)
                pressKey(vk);
            if (!pressOnly)
                releaseKey(vk);
        }
        return true;
    }

private slots:
    void initTestCase() { FillMacroTexts(); }
    void init()
    {
        setLanguage(0);
        now = 0;
    }

    void keys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("field");
        // A key already in the combination is not added again, and a fourth key starts a new
        // combination with itself.
        QTest::newRow("three keys") << "X Y Z"
                                    << "X+Y+Z";
        QTest::newRow("a fourth starts again") << "X Y Z W"
                                               << "W";
        QTest::newRow("the same key again") << "A A"
                                            << "A";
        QTest::newRow("back to the first") << "A B A"
                                           << "A+B";
        // Keys are compared whole: F1 does not hold F, nor Num1 the 1.
        QTest::newRow("F1 then F") << "F1 F"
                                   << "F1+F";
        QTest::newRow("Num1 then 1") << "Num1 1"
                                     << "Num1+1";
        QTest::newRow("Del then D") << "Del D"
                                    << "Del+D";
        QTest::newRow("keypad plus whole") << "Num+ Num-"
                                           << "Num++Num-";
        // The button page counts a part at every "+": with Num+ and A the field is full.
        QTest::newRow("keypad plus fills two parts") << "Num+ A B"
                                                     << "B";
        QTest::newRow("held key added once") << "+A +A +A -A"
                                             << "A";
        QTest::newRow("modifier keys add nothing") << "LShift RCtrl LAlt RWin A"
                                                   << "A";
        QTest::newRow("unnamed keys add nothing") << "F13 Clear A"
                                                  << "A";
        QTest::newRow("Esc is a key") << "Esc"
                                      << "Esc";
        // Three keys held: a modifier or an unnamed key starts an empty combination.
        QTest::newRow("after three, a modifier empties") << "A B C LShift"
                                                         << "";
        // Two seconds from the combination's first key, not from the last.
        QTest::newRow("within the window") << "A @1000 B @1000 C"
                                           << "A+B+C";
        // C comes at 2001 ms, past A's window, so it starts a new combination alone.
        QTest::newRow("past the window") << "A @1000 B @1001 C"
                                         << "C";
        QTest::newRow("2000 ms still counts") << "A @2000 B"
                                              << "A+B";
        QTest::newRow("held past the window") << "+A @2001 +A"
                                              << "A";
        // B at 2500 is past A's window and starts anew; C at 4000 is 1500 ms after B, which gives
        // B+C.
        QTest::newRow("window from the new first key") << "A @2500 B @1500 C"
                                                       << "B+C";
    }
    void keys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, field);
        GroupKey dialog;
        // The lambda reads `now` through this, so clock moves that play() makes after construction
        // are seen.
        dialog.SetClock([this] { return now; });
        QVERIFY(play(keys));
        QCOMPARE(::field(dialog)->text(), field);
    }

    void confirm_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::newRow("Shift and Ctrl with A")
            << QStringList{"Shift", "Ctrl"} << "A" << true << "Shift+Ctrl+A";
        QTest::newRow("Win alone") << QStringList{"Win"} << "" << true << "Win";
        QTest::newRow("keys alone") << QStringList() << "A B" << true << "A+B";
        // Every refused row ticks at least one box, since the refused branch reads boxes.first().
        QTest::newRow("all four boxes")
            << QStringList{"Shift", "Ctrl", "Alt", "Win"} << "" << false << "";
        QTest::newRow("two boxes and two keys")
            << QStringList{"Shift", "Alt"} << "A B" << false << "";
        // The button page counts a part at every "+": the keypad's plus is two.
        QTest::newRow("Num+ and two boxes")
            << QStringList{"Shift", "Ctrl"} << "Num+" << false << "";
        QTest::newRow("Num+ and one box") << QStringList{"Ctrl"} << "Num+" << true << "Ctrl+Num+";
    }
    void confirm()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, keys);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        GroupKey dialog;
        dialog.SetClock([this] { return now; });
        // play()'s result is kept and checked after exec(), because the action lambda returns
        // nothing.
        bool typed = false;
        // What a refused combination leaves once its notice is closed.
        struct
        {
            bool noticeShown = false;
            bool noticeOverDialog = false;
            bool dialogOpen = false;
            // Starts as "?" so a refused branch that never reached its read cannot pass as an
            // empty field.
            QString field = QStringLiteral("?");
            bool firstBoxTicked = false;
            bool hookKept = false;
            QString fieldAfterNextKey;
        } refused;
        ModalAction user(QStringLiteral("GroupKey"), [&](QWidget *shown) {
            for (const QString &box : boxes)
                child<QCheckBox>(shown, box)->setChecked(true);
            typed = play(keys);
            if (accepted) {
                child<QToolButton>(shown, "NewHong")->click();
                return;
            }
            // Made before the click below, since the notice opens during that click.
            ModalAction notice(QStringLiteral("GroupMaxThree"), [&](QWidget *over) {
                refused.noticeOverDialog =
                    over->geometry().topLeft() == shown->geometry().topLeft();
                child<QToolButton>(over, "NewHong")->click();
            });
            child<QToolButton>(shown, "NewHong")->click();
            refused.noticeShown = notice.done();
            refused.dialogOpen = shown->isVisible();
            refused.field = child<QLineEdit>(shown, "lineEdit")->text();
            refused.firstBoxTicked = child<QCheckBox>(shown, boxes.first())->isChecked();
            refused.hookKept = hookInstalled();
            // One more key, B, must start a combination of its own after the refusal.
            typed = typed && play(QStringLiteral("B"));
            refused.fieldAfterNextKey = child<QLineEdit>(shown, "lineEdit")->text();
            // Cancel ends the refused dialog so that exec() returns.
            child<QToolButton>(shown, "NewHong_2")->click();
        });
        dialog.exec();
        QVERIFY(user.done());
        QVERIFY(typed);
        QCOMPARE(dialog.Confirmed, accepted);
        QCOMPARE(dialog.KeyText, text);
        if (!accepted) {
            // The notice covers the dialog; once it is closed the field starts again and the
            // dialog stays, its boxes as they were; the next key starts a combination of its own.
            QVERIFY(refused.noticeShown);
            QVERIFY(refused.noticeOverDialog);
            QVERIFY(refused.dialogOpen);
            QCOMPARE(refused.field, QString());
            QVERIFY(refused.firstBoxTicked);
            QVERIFY(refused.hookKept);
            QCOMPARE(refused.fieldAfterNextKey, QStringLiteral("B"));
        }
        // Checked on every row: the hook is gone once exec() has returned, whether the combination
        // was accepted or not.
        QVERIFY(!hookInstalled());
    }

    // OK with no box ticked and no key typed confirms nothing: the dialog ends as a cancel.
    void confirmingNothingCancels()
    {
        GroupKey dialog;
        ModalAction user(QStringLiteral("GroupKey"),
                         [&](QWidget *shown) { child<QToolButton>(shown, "NewHong")->click(); });
        dialog.exec();
        QVERIFY(user.done());
        QVERIFY(!dialog.Confirmed);
        QVERIFY(dialog.KeyText.isEmpty());
        QVERIFY(!hookInstalled());
    }

    void endings_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Cancel") << "NewHong_2";
        QTest::newRow("close") << "CloseButton";
    }
    void endings()
    {
        QFETCH(QString, button);
        GroupKey dialog;
        bool typed = false;
        bool openAfterKeys = false;
        ModalAction user(QStringLiteral("GroupKey"), [&](QWidget *shown) {
            typed = play(QStringLiteral("A B"));
            // Escape and F12 do not end it.
            QTest::keyClick(shown, Qt::Key_Escape);
            QTest::keyClick(shown, Qt::Key_F12);
            openAfterKeys = shown->isVisible();
            // The button is found by its object name from the data row.
            child<QToolButton>(shown, button)->click();
        });
        dialog.exec();
        QVERIFY(user.done());
        QVERIFY(typed);
        QVERIFY(openAfterKeys);
        QVERIFY(!dialog.Confirmed);
        QVERIFY(!hookInstalled());
    }

    void pastedTextIsUpperCase()
    {
        GroupKey dialog;
        dialog.show();
        QApplication::clipboard()->setText(QStringLiteral("ctrl+a"));
        // The pasted text is upper-cased in the field; the letters typed afterwards are ignored
        // and leave it as pasted.
        field(dialog)->paste();
        QCOMPARE(field(dialog)->text(), QStringLiteral("CTRL+A"));
        QTest::keyClicks(field(dialog), QStringLiteral("xyz"));
        QCOMPARE(field(dialog)->text(), QStringLiteral("CTRL+A"));
    }

    // However the dialog ends, no hook stays behind it.
    void noHookOutlivesTheDialog()
    {
        {
            GroupKey dialog;
            QVERIFY(hookInstalled());
        }
        // The dialog was destroyed at the end of the inner scope, and its hook with it.
        QVERIFY(!hookInstalled());
        KeyHook::inject(0x41, KeyHook::KeyDown); // reaches no dialog
        KeyHook::inject(0x41, KeyHook::KeyUp);
    }

    void fontsAt120Dpi()
    {
        // The override is in force only while the dialog is built, and is set back to 0 at once so
        // later tests run without it.
        ScreenMetrics::setHorizontalDpiOverride(120);
        GroupKey dialog;
        ScreenMetrics::setHorizontalDpiOverride(0);
        for (const char *name : {"label", "Shift", "Ctrl", "Alt", "Win", "NewHong", "NewHong_2"}) {
            const auto *widget = child<QWidget>(dialog, QLatin1String(name));
            // Compared with a small tolerance, since point sizes are floating-point.
            QVERIFY2(qAbs(widget->font().pointSizeF() - 8.8) < 1e-4, name);
        }
        // The field must use the same font size as the groupKeyA widget.
        QCOMPARE(field(dialog)->font().pointSizeF(),
                 child<QWidget>(&dialog, "groupKeyA")->font().pointSizeF());
    }

    void shipped_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void shipped()
    {
        QFETCH(int, language);
        // Replaces the fixture rows with the shipped language files before the dialog reads them.
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        setLanguage(language);
        GroupKey dialog;
        QCOMPARE(child<QLabel>(&dialog, "label")->text(), GroupKeyTexts.text(language, 0, {}));
        QCOMPARE(child<QToolButton>(&dialog, "NewHong")->text(),
                 QuestionTexts.text(language, 2, {}));
        // The Shift box shows the same literal in every language.
        QCOMPARE(child<QCheckBox>(&dialog, "Shift")->text(), QStringLiteral("shift"));
        dialog.show();
        child<QCheckBox>(&dialog, "Ctrl")->setChecked(true);
        QVERIFY(play(QStringLiteral("A F1")));
        ZR35_SAVE_SCREEN(&dialog, QStringLiteral("macro-groupkey-%1").arg(language));
        // Puts the fixture rows back for the tests that run after this one.
        FillMacroTexts();
    }
};

ZR35_TEST_MAIN(TestGroupKey)
#include "tst_groupkey.moc"
