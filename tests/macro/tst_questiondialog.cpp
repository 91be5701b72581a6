/*
 * Tests QuestionDialog, which asks for a macro name: how typed keys, pasted text and input-method
 * commits are filtered in its line edit, and what EnteredName holds after each way of closing it.
 * The rows pin the rules: dropped punctuation, trailing blanks removed, and a limit of 30 UTF-8
 * bytes, so a two-byte letter that would pass the limit is cut whole. The tests also check the
 * question and button texts in both languages, the font scaling at 120 dpi, and screenshots taken
 * with the shipped texts.
 */
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "macro/questiondialog.h"
#include "platform/desktop/screenmetrics.h"
#include "tests/macro/macrobench.h"
#include "tests/support/child.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

void setLanguage(int language)
{
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

QLineEdit *field(QuestionDialog &dialog)
{
    return child<QLineEdit>(&dialog, "lineEdit");
}

// An input method delivers finished text as a commit rather than as key presses, so the filter
// must also act on commits.
void commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The dialog that names a macro: what a typed, pasted or committed name becomes, and what the
// page gets back.
class TestQuestionDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillMacroTexts(); }
    void init() { setLanguage(0); }

    void typed_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("name");
        // A blank typed at the end takes every blank out, so the next letter follows on.
        QTest::newRow("blank typed") << "ab c"
                                     << "abc";
        QTest::newRow("punctuation") << "a-b.c/d=e[f]g;h'i,j`k*l+m\\n"
                                     << "abcdefghijklmn";
        // The 31st letter is refused, since 30 one-byte letters already reach the 30-byte limit.
        QTest::newRow("31 letters")
            << QString(31, QLatin1Char('q')) << QString(30, QLatin1Char('q'));
        // Digits are kept, and the blank is taken out as in the first row.
        QTest::newRow("digits") << "fire 2"
                                << "fire2";
    }
    void typed()
    {
        QFETCH(QString, keys);
        QFETCH(QString, name);
        QuestionDialog dialog;
        dialog.show();
        QTest::keyClicks(field(dialog), keys);
        QCOMPARE(field(dialog)->text(), name);
        // OK copies the field's filtered text into EnteredName.
        child<QToolButton>(&dialog, "NewHong")->click();
        QCOMPARE(dialog.EnteredName, name);
    }

    void pasted_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("name");
        // Unlike typing, a paste keeps a blank inside the text and removes only the trailing one.
        QTest::newRow("blank inside kept") << "burst fire"
                                           << "burst fire";
        QTest::newRow("blank at the end") << "burst fire "
                                          << "burstfire";
        // The slash is removed and the dots stay. Refusing ".." is left to the page, as the result
        // rows show.
        QTest::newRow("up a folder") << "../x"
                                     << "..x";
        QTest::newRow("backslash and tab") << "a\\b\tc\nd"
                                           << "abcd";
        // Two bytes a letter: the 16th does not fit.
        QTest::newRow("Ukrainian cut on a letter")
            << QStringLiteral("Привітаннядрузям") << QStringLiteral("Привітаннядрузя");
        // After the one-byte "a", 14 two-byte letters make 29 bytes, and a 15th would make 31, so
        // one letter fewer is kept than in the row above.
        QTest::newRow("Ukrainian after a letter")
            << QStringLiteral("aПривітаннядрузям") << QStringLiteral("aПривітаннядруз");
    }
    void pasted()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, name);
        QuestionDialog dialog;
        dialog.show();
        QApplication::clipboard()->setText(clipboard);
        field(dialog)->paste();
        QCOMPARE(field(dialog)->text(), name);
        // The byte limit holds for every row, whatever the letters.
        QVERIFY(name.toUtf8().size() <= 30);
    }

    void committedByAnInputMethod()
    {
        QuestionDialog dialog;
        dialog.show();
        // The CJK letters are kept, while the two CJK punctuation marks and the slash are dropped.
        commit(field(dialog), QStringLiteral("宏"));
        commit(field(dialog), QStringLiteral("，"));
        commit(field(dialog), QStringLiteral("。"));
        commit(field(dialog), QStringLiteral("/"));
        commit(field(dialog), QStringLiteral("一"));
        QCOMPARE(field(dialog)->text(), QStringLiteral("宏一"));
    }

    void shiftTakesTheFieldAway()
    {
        QuestionDialog dialog;
        dialog.show();
        QTest::keyClicks(field(dialog), QStringLiteral("ab"));
        // While Shift is held the field is disabled, so the "C:" typed next never reaches it.
        QTest::keyPress(field(dialog), Qt::Key_Shift);
        QVERIFY(!field(dialog)->isEnabled());
        QTest::keyClicks(field(dialog), QStringLiteral("C:"));
        // The release is sent to the dialog because the disabled field does not take key events.
        QTest::keyRelease(&dialog, Qt::Key_Shift);
        QVERIFY(field(dialog)->isEnabled());
        QTest::keyClicks(field(dialog), QStringLiteral("d"));
        QCOMPARE(field(dialog)->text(), QStringLiteral("abd"));
    }

    void result_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("OK") << "Greeting"
                            << "NewHong"
                            << "Greeting";
        // OK returns the text as it is, even when it is empty.
        QTest::newRow("OK, empty") << ""
                                   << "NewHong"
                                   << "";
        // The page, not the dialog, refuses a name that cannot be a macro's.
        QTest::newRow("OK, dot") << "."
                                 << "NewHong"
                                 << ".";
        QTest::newRow("OK, dot dot") << ".."
                                     << "NewHong"
                                     << "..";
        // Cancel and the close button both give an empty name.
        QTest::newRow("Cancel") << "Greeting"
                                << "NewHong_2"
                                << "";
        QTest::newRow("close") << "Greeting"
                               << "CloseButton"
                               << "";
    }
    void result()
    {
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(QString, name);
        QuestionDialog dialog;
        // A stale value shows that every way of closing overwrites EnteredName, including with an
        // empty name.
        dialog.EnteredName = QStringLiteral("stale");
        // exec blocks, so the simulated user must be registered before it to type and press the
        // button.
        ModalAction user(QStringLiteral("QuestionDialog"), [&](QWidget *shown) {
            child<QLineEdit>(shown, "lineEdit")->setText(text);
            child<QToolButton>(shown, button)->click();
        });
        dialog.exec();
        QVERIFY(user.done());
        QCOMPARE(dialog.EnteredName, name);
    }

    // Return and Escape are plain keys here: only the buttons end the dialog.
    void returnAndEscapeDoNotClose()
    {
        QuestionDialog dialog;
        dialog.show();
        // A QDialog would normally close on Escape. Here the dialog must stay open.
        QTest::keyClick(field(dialog), Qt::Key_Return);
        QTest::keyClick(field(dialog), Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }

    void questions()
    {
        QuestionDialog dialog;
        // The question number picks the label: 0 and 1 are two different questions, and texts 2
        // and 3 are the two buttons.
        dialog.SetQuestionText(0);
        QCOMPARE(child<QLabel>(&dialog, "label")->text(), fixtureText(0, "Question", 0));
        dialog.SetQuestionText(1);
        QCOMPARE(child<QLabel>(&dialog, "label")->text(), fixtureText(0, "Question", 1));
        QCOMPARE(child<QToolButton>(&dialog, "NewHong")->text(), fixtureText(0, "Question", 2));
        QCOMPARE(child<QToolButton>(&dialog, "NewHong_2")->text(), fixtureText(0, "Question", 3));
        // After a language change the label is set again, so its text comes from the language-1
        // fixtures.
        setLanguage(1);
        dialog.SetQuestionText(0);
        QCOMPARE(child<QLabel>(&dialog, "label")->text(), fixtureText(1, "Question", 0));
    }

    void fontsAt120Dpi()
    {
        // The override is in force only while the dialog is built and is reset at once, so the
        // fonts are fixed at construction and other tests see no override.
        ScreenMetrics::setHorizontalDpiOverride(120);
        QuestionDialog dialog;
        ScreenMetrics::setHorizontalDpiOverride(0);
        for (const char *name : {"label", "NewHong", "NewHong_2"}) {
            const auto *widget = child<QWidget>(dialog, QLatin1String(name));
            QVERIFY2(qAbs(widget->font().pointSizeF() - 8.8) < 1e-4, name);
        }
        // The field is left out of the scaling: it shows the size of its scaled panel.
        QCOMPARE(field(dialog)->font().pointSizeF(),
                 child<QWidget>(&dialog, "Question")->font().pointSizeF());
    }

    void shipped_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("question");
        QTest::newRow("English, new") << 0 << 0;
        QTest::newRow("English, rename") << 0 << 1;
        QTest::newRow("Ukrainian, new") << 1 << 0;
        QTest::newRow("Ukrainian, rename") << 1 << 1;
    }
    void shipped()
    {
        QFETCH(int, language);
        QFETCH(int, question);
        // The shipped files replace the fixtures, and FillMacroTexts restores them at the end.
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
        setLanguage(language);
        QuestionDialog dialog;
        dialog.SetQuestionText(question);
        QCOMPARE(child<QLabel>(&dialog, "label")->text(),
                 QuestionTexts.text(language, question, QString()));
        dialog.show();
        // A realistic name in each language, so the screenshot shows the field filled.
        field(dialog)->setText(language == 0 ? QStringLiteral("Burst fire")
                                             : QStringLiteral("Серія пострілів"));
        ZR35_SAVE_SCREEN(&dialog,
                         QStringLiteral("macro-questiondialog-%1-%2").arg(question).arg(language));
        FillMacroTexts();
    }
};

ZR35_TEST_MAIN(TestQuestionDialog)
#include "tst_questiondialog.moc"
