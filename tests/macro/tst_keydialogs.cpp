/*
 * Drives the single-key, delay and repeat-fire dialogs through their modal loops and checks what
 * each leaves in its public fields afterwards. Modal cases register a ModalAction that plays the
 * user once the dialog is shown: it injects hook messages, types, presses Escape or clicks a
 * button. exec() then returns, and the test checks the result, Confirmed and the value fields. The
 * single-key dialog's hook is probed through a separate KeyboardHook of the same owner, which
 * works because that state is process-wide. Other cases check that each dialog takes the keyboard
 * once shown, font sizes under an overridden DPI, and the shipped texts in two languages with
 * saved screenshots.
 */
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/adddelaytime.h"
#include "macro/addkey.h"
#include "macro/firekey.h"
#include "macro/keyboardhook.h"
#include "platform/desktop/keyhook.h"
#include "platform/desktop/screenmetrics.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Virtual-key codes fed through KeyHook::inject; VkClear serves as a key the single-key dialog has
// no name for, so pressing it empties the captured text.
constexpr int VkA = 0x41;
constexpr int VkLShift = 0xA0;
constexpr int VkRAlt = 0xA5;
constexpr int VkF10 = 0x79;
constexpr int VkClear = 0x0C;
constexpr int VkEsc = 0x1B;

// The shared device state is set before the signal is emitted, so any slot that reads
// CurrentLanguage while handling SigAllLanguage already sees the new language.
void setLanguage(int language)
{
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

// Builds a temporary holder for the single-key dialog's owner and asks whether that owner's hook
// is installed; a holder that never installed leaves another holder's hook alone when it goes, so
// the probe changes nothing.
bool addKeyHookInstalled()
{
    return KeyboardHook(KeyboardHook::AddKeyDialog).IsInstalled();
}

} // namespace

// The single-key, delay and repeat-fire dialogs: what each gives back, however it is ended.
class TestKeyDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Fills the macro text tables once for the whole run; shipped() replaces them from the shipped
    // language files and refills them at its end, so later cases see the same texts.
    void initTestCase() { FillMacroTexts(); }
    // Each case starts in language 0, because shipped() switches the language.
    void init() { setLanguage(0); }

    // Each row is flat pairs of virtual key and hook message, injected in order while the dialog
    // is open; name is what the line edit must show and KeyName must hold once the dialog ends.
    void addKeyCaptures_data()
    {
        QTest::addColumn<QVector<int>>("messages"); // virtual key, then message
        QTest::addColumn<QString>("name");
        QTest::newRow("A typed") << QVector<int>{VkA, KeyHook::KeyDown, VkA, KeyHook::KeyUp} << "A";
        // The key released last is the one kept.
        QTest::newRow("A while left Shift held")
            << QVector<int>{VkLShift, KeyHook::KeyDown, VkA,      KeyHook::KeyDown,
                            VkA,      KeyHook::KeyUp,   VkLShift, KeyHook::KeyUp}
            << "LShift";
        // System messages are captured as well as plain ones: right Alt and F10 arrive as
        // SysKeyDown and SysKeyUp and still give their own names.
        QTest::newRow("right Alt")
            << QVector<int>{VkRAlt, KeyHook::SysKeyDown, VkRAlt, KeyHook::SysKeyUp} << "RAlt";
        QTest::newRow("F10") << QVector<int>{VkF10, KeyHook::SysKeyDown, VkF10, KeyHook::SysKeyUp}
                             << "F10";
        // With Alt held the letter arrives as a system message, yet it is kept under its own name.
        QTest::newRow("A with Alt held")
            << QVector<int>{VkA, KeyHook::SysKeyDown, VkA, KeyHook::SysKeyUp} << "A";
        // A is pressed first and then the unnamed key, so the field is empty at the end even
        // though a named key came before; no release is sent.
        QTest::newRow("a key without a name empties")
            << QVector<int>{VkA, KeyHook::KeyDown, VkClear, KeyHook::KeyDown} << "";
        QTest::newRow("Esc") << QVector<int>{VkEsc, KeyHook::KeyDown, VkEsc, KeyHook::KeyUp}
                             << "Esc";
    }
    void addKeyCaptures()
    {
        QFETCH(QVector<int>, messages);
        QFETCH(QString, name);
        addKey dialog;
        int result = -1;
        bool openAfterEscape = false;
        QString captured;
        // Runs the lambda on the shown dialog while exec() blocks; done() afterwards tells whether
        // it ran at all, so a dialog that never appeared cannot pass silently.
        ModalAction user(QStringLiteral("addKey"), [&](QWidget *shown) {
            // Typed text never becomes the result.
            QTest::keyClicks(child<QLineEdit>(shown, "lineEdit"), QStringLiteral("xyz"));
            // Escape is captured, never the end of the dialog.
            QTest::keyClick(shown, Qt::Key_Escape);
            // Read straight after Escape: the dialog must still be visible, which shows Escape was
            // taken as a key and did not close it.
            openAfterEscape = shown->isVisible();
            // Messages are consumed in pairs; the loop bound skips an odd trailing value.
            for (int i = 0; i + 1 < messages.size(); i += 2)
                KeyHook::inject(messages.at(i), messages.at(i + 1));
            // The text is read before OK is clicked, so what the dialog showed is checked apart
            // from what it copies into KeyName.
            captured = child<QLineEdit>(shown, "lineEdit")->text();
            // NewHong is the button the endings rows call OK; NewHong_2 is Cancel.
            child<QToolButton>(shown, "NewHong")->click();
        });
        result = dialog.exec();
        QVERIFY(user.done());
        QVERIFY(openAfterEscape);
        QCOMPARE(captured, name);
        // A key without a name leaves nothing to confirm: OK then cancels.
        QCOMPARE(result, int(name.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(dialog.Confirmed, !name.isEmpty());
        QCOMPARE(dialog.KeyName, name);
        // Whatever the ending, the dialog's keyboard hook must be gone once exec() returns.
        QVERIFY(!addKeyHookInstalled());
    }

    // No key is injected in these rows, so every ending rejects, Confirmed stays false and KeyName
    // stays empty.
    void addKeyEndings_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("confirmed");
        // Confirming before any key confirms nothing: a cancel.
        QTest::newRow("OK, no key") << "NewHong" << int(QDialog::Rejected) << false;
        QTest::newRow("Cancel") << "NewHong_2" << int(QDialog::Rejected) << false;
        QTest::newRow("close") << "CloseButton" << int(QDialog::Rejected) << false;
    }
    void addKeyEndings()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(bool, confirmed);
        addKey dialog;
        ModalAction user(QStringLiteral("addKey"),
                         [&](QWidget *shown) { child<QToolButton>(shown, button)->click(); });
        QCOMPARE(dialog.exec(), result);
        QVERIFY(user.done());
        QCOMPARE(dialog.Confirmed, confirmed);
        QVERIFY(dialog.KeyName.isEmpty());
        QVERIFY(!addKeyHookInstalled());
    }

    // The hook comes with construction, not with exec(), and goes when the dialog is destroyed
    // even if it was never run.
    void addKeyHookEndsWithTheDialog()
    {
        {
            addKey dialog;
            QVERIFY(addKeyHookInstalled());
        }
        QVERIFY(!addKeyHookInstalled());
    }

    // typed replaces the spin box text and an empty value leaves it alone; an empty button means
    // Escape. Unchanged OK gives 10, the minimum. For 99999 the spin box refuses the fifth 9
    // because 99999 is above its maximum of 65535, leaving 9999. Every cancelling ending leaves
    // Delay at 0.
    void delay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("delay");
        QTest::newRow("OK unchanged") << ""
                                      << "NewHong" << true << 10;
        QTest::newRow("OK, 250") << "250"
                                 << "NewHong" << true << 250;
        QTest::newRow("OK, the largest") << "99999"
                                         << "NewHong" << true << 9999;
        QTest::newRow("Cancel") << "250"
                                << "NewHong_2" << false << 0;
        QTest::newRow("close") << "250"
                               << "CloseButton" << false << 0;
        QTest::newRow("Escape") << "250"
                                << "" << false << 0;
    }
    void delay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(bool, confirmed);
        QFETCH(int, delay);
        AddDelayTime dialog;
        ModalAction user(QStringLiteral("AddDelayTime"), [&](QWidget *shown) {
            // selectAll makes the typed digits replace the current value instead of being added to
            // it.
            auto *box = child<QSpinBox>(shown, "spinBox");
            if (!typed.isEmpty()) {
                box->selectAll();
                QTest::keyClicks(box, typed);
            }
            if (button.isEmpty())
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                child<QToolButton>(shown, button)->click();
        });
        dialog.exec();
        QVERIFY(user.done());
        QCOMPARE(dialog.Confirmed, confirmed);
        QCOMPARE(dialog.Delay, delay);
        // The range is checked on the dialog itself after exec(): from 10 to 65535.
        QCOMPARE(child<QSpinBox>(&dialog, "spinBox")->maximum(), 65535);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBox")->minimum(), 10);
    }

    // Presets go through the setters before exec(); the shown columns are what the spin boxes
    // display, and the last three are the fields after exit. Out-of-range presets 5 and 7 show as
    // 10 and 3. Cancel, close and Escape report 10 and 3 whatever was preset.
    void fireKey_data()
    {
        QTest::addColumn<int>("presetInterval");
        QTest::addColumn<int>("presetCount");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shownInterval");
        QTest::addColumn<int>("shownCount");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("count");
        QTest::newRow("a button without the fire key")
            << 10 << 3 << "NewHong" << 10 << 3 << true << 10 << 3;
        QTest::newRow("kept values") << 120 << 0 << "NewHong" << 120 << 0 << true << 120 << 0;
        QTest::newRow("presets held in range") << 5 << 7 << "NewHong" << 10 << 3 << true << 10 << 3;
        QTest::newRow("Cancel") << 200 << 1 << "NewHong_2" << 200 << 1 << false << 10 << 3;
        QTest::newRow("close") << 200 << 1 << "CloseButton" << 200 << 1 << false << 10 << 3;
        QTest::newRow("Escape") << 200 << 1 << "" << 200 << 1 << false << 10 << 3;
    }
    void fireKey()
    {
        QFETCH(int, presetInterval);
        QFETCH(int, presetCount);
        QFETCH(QString, button);
        QFETCH(int, shownInterval);
        QFETCH(int, shownCount);
        QFETCH(bool, confirmed);
        QFETCH(int, interval);
        QFETCH(int, count);
        FireKey dialog;
        dialog.SetInterval(presetInterval);
        dialog.SetCount(presetCount);
        // Checked before exec(), so the setters alone must already update the boxes.
        QCOMPARE(child<QSpinBox>(&dialog, "Time")->value(), shownInterval);
        QCOMPARE(child<QSpinBox>(&dialog, "Count")->value(), shownCount);
        ModalAction user(QStringLiteral("FireKey"), [&](QWidget *shown) {
            if (button.isEmpty())
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                child<QToolButton>(shown, button)->click();
        });
        dialog.exec();
        QVERIFY(user.done());
        QCOMPARE(dialog.Confirmed, confirmed);
        QCOMPARE(dialog.Interval, interval);
        QCOMPARE(dialog.Count, count);
    }

    // The dialogs bypass the window manager, which would never give them the keyboard: each takes
    // it once shown, from the window in front, and puts it in its field.
    void keyboardOnceShown()
    {
        // Another window is made active first, so the dialog has to take activation from a window
        // that already holds it.
        QWidget front;
        front.show();
        front.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&front, WaitLimit::ExpectedMs));
        addKey key;
        key.show();
        QTRY_VERIFY_EXPECTED(key.isActiveWindow());
        QTRY_VERIFY_EXPECTED(child<QLineEdit>(&key, "lineEdit")->hasFocus());
        key.close();
        // Activation goes back to the front window before the delay dialog is shown, so that
        // dialog also has to take it and does not inherit it from the closed one.
        front.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&front, WaitLimit::ExpectedMs));
        AddDelayTime delay;
        delay.show();
        QTRY_VERIFY_EXPECTED(delay.isActiveWindow());
        QTRY_VERIFY_EXPECTED(child<QSpinBox>(&delay, "spinBox")->hasFocus());
    }

    void fontsAt120Dpi()
    {
        // The DPI override is in force only while the dialogs are built and is set back to 0
        // before the checks, so the fonts must be fixed at construction.
        ScreenMetrics::setHorizontalDpiOverride(120);
        addKey key;
        AddDelayTime delay;
        FireKey fire;
        ScreenMetrics::setHorizontalDpiOverride(0);
        for (QDialog *dialog : std::initializer_list<QDialog *>{&key, &delay, &fire}) {
            for (const char *name : {"label", "NewHong", "NewHong_2"}) {
                const auto *widget = child<QWidget>(dialog, QLatin1String(name));
                // The widget name in the message tells which one failed; the 1e-4 tolerance
                // absorbs floating-point rounding of the point size.
                QVERIFY2(qAbs(widget->font().pointSizeF() - 8.8) < 1e-4, name);
            }
        }
        QVERIFY(qAbs(child<QLineEdit>(&key, "lineEdit")->font().pointSizeF() - 9.6) < 1e-4);
    }

    void shipped_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    // Reloads the shipped language files, checks that labels and buttons take their texts from the
    // tables for the chosen language, and saves a screenshot of each dialog with the language
    // number in its name.
    void shipped()
    {
        QFETCH(int, language);
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        setLanguage(language);
        const QString suffix = QString::number(language);
        {
            addKey dialog;
            QCOMPARE(child<QLabel>(&dialog, "label")->text(), AddKeyTexts.text(language, 0, {}));
            dialog.show();
            // A left Shift press is injected so the screenshot shows the field holding a captured
            // key.
            KeyHook::inject(VkLShift, KeyHook::KeyDown);
            ZR35_SAVE_SCREEN(&dialog, QStringLiteral("macro-addkey-") + suffix);
        }
        {
            AddDelayTime dialog;
            QCOMPARE(child<QLabel>(&dialog, "label")->text(),
                     AddDelayTimeTexts.text(language, 0, {}));
            dialog.show();
            ZR35_SAVE_SCREEN(&dialog, QStringLiteral("macro-adddelaytime-") + suffix);
        }
        {
            FireKey dialog;
            for (int entry = 0; entry < 3; ++entry) {
                // label, label_2 and label_3 take FireKeyTexts entries 0, 1 and 2; the Cancel
                // button's text comes from entry 3 of QuestionTexts.
                const char *name = entry == 0 ? "label" : entry == 1 ? "label_2" : "label_3";
                QCOMPARE(child<QLabel>(&dialog, name)->text(),
                         FireKeyTexts.text(language, entry, {}));
            }
            QCOMPARE(child<QToolButton>(&dialog, "NewHong_2")->text(),
                     QuestionTexts.text(language, 3, {}));
            dialog.show();
            ZR35_SAVE_SCREEN(&dialog, QStringLiteral("macro-firekey-") + suffix);
        }
        // Restores the texts that initTestCase filled, so later cases do not see the reloaded
        // tables.
        FillMacroTexts();
    }
};

ZR35_TEST_MAIN(TestKeyDialogs)
#include "tst_keydialogs.moc"
