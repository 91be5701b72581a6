#include "core/configini.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/settingsstore.h"
#include "macro/adddelaytime.h"
#include "macro/addkey.h"
#include "macro/containreset.h"
#include "macro/firekey.h"
#include "macro/groupkey.h"
#include "macro/groupmaxthree.h"
#include "macro/keynumberlimit.h"
#include "macro/makemacro.h"
#include "macro/questiondialog.h"
#include "macro/samemacro.h"
#include "platform/appdir.h"
#include "settings/match.h"
#include "settings/repairrun.h"
#include "settings/updaterepair.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/deleteconfirm.h"
#include "shell/dialogs/exeisrun.h"
#include "shell/dialogs/inportfail.h"
#include "shell/dialogs/languagefilenotice.h"
#include "shell/dialogs/leftbuttononly.h"
#include "shell/dialogs/lessthree.h"
#include "shell/dialogs/mouseoffline.h"
#include "shell/dialogs/progress.h"
#include "shell/dialogs/questiondialogb.h"
#include "shell/dialogs/repair.h"
#include "shell/dialogs/updataparam.h"
#include "shell/dialogs/updatewarning.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/widgetpath.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The dialogs the pages and the main window open, by class name, made as their callers make
// them: the import's notice knows how the import failed, the macro name's dialog is given its
// question.
const QHash<QString, std::function<QWidget *()>> &dialogMakers()
{
    static const QHash<QString, std::function<QWidget *()>> makers{
        {QStringLiteral("QuestiondialogB"), [] { return new QuestiondialogB; }},
        {QStringLiteral("LeftButtonOnly"), [] { return new LeftButtonOnly; }},
        {QStringLiteral("RePair"), [] { return new RePair; }},
        {QStringLiteral("DeleteConfirm"), [] { return new DeleteConfirm; }},
        {QStringLiteral("ExeIsRun"), [] { return new ExeIsRun; }},
        {QStringLiteral("InportFail"),
         [] {
             DeviceState::instance()->ImportResult = 1;
             return new InportFail;
         }},
        {QStringLiteral("LessThree"), [] { return new LessThree; }},
        {QStringLiteral("UpDateWarning"), [] { return new UpDateWarning; }},
        {QStringLiteral("MouseOffLine"), [] { return new MouseOffLine; }},
        {QStringLiteral("Progress"), [] { return new Progress; }},
        {QStringLiteral("UpDataParam"), [] { return new UpDataParam; }},
        {QStringLiteral("LanguageFileNotice"),
         [] { return new LanguageFileNotice({QStringLiteral("Language/Ukrainian.xml")}); }},
        {QStringLiteral("QuestionDialog"),
         [] {
             auto *question = new QuestionDialog;
             question->SetQuestionText(0);
             return question;
         }},
        {QStringLiteral("GroupKey"), [] { return new GroupKey; }},
        {QStringLiteral("addKey"), [] { return new addKey; }},
        {QStringLiteral("AddDelayTime"), [] { return new AddDelayTime; }},
        {QStringLiteral("ContainReset"), [] { return new ContainReset; }},
        {QStringLiteral("FireKey"), [] { return new FireKey; }},
        {QStringLiteral("MakeMacro"), [] { return new MakeMacro; }},
        {QStringLiteral("SameMacro"), [] { return new SameMacro; }},
        {QStringLiteral("GroupMaxThree"), [] { return new GroupMaxThree; }},
        {QStringLiteral("KeyNumberLimit"), [] { return new KeyNumberLimit; }},
        {QStringLiteral("Match"), [] { return new Match; }},
        {QStringLiteral("UpDateRepair"), [] { return new UpDateRepair; }},
    };
    return makers;
}

// Built-in texts that are the same in every language: the modifier keys' names.
const QSet<QString> &sameInEveryLanguage()
{
    static const QSet<QString> texts{QStringLiteral("shift"), QStringLiteral("Ctrl"),
                                     QStringLiteral("Alt"), QStringLiteral("Win")};
    return texts;
}

// The layouts of the update dialog, each reached as its callers reach it from a dialog just built:
// the home page's Space starts a receiver update without the reset layout, the settings page's
// check shows a notice or the ready layout, and a run ends in one of its ends.
const QHash<QString, std::function<void(UpDateRepair &)>> &updateLayouts()
{
    PostMsg *hub = PostMsg::GetInstance();
    static const QHash<QString, std::function<void(UpDateRepair &)>> layouts{
        {QStringLiteral("reset"), [](UpDateRepair &d) { d.ResetUi(); }},
        {QStringLiteral("ready"), [](UpDateRepair &d) { d.ShowReady(); }},
        {QStringLiteral("notice"),
         [](UpDateRepair &d) {
             d.SetNoticeText(d.NoImageText);
             d.ShowNotice();
         }},
        {QStringLiteral("device current"), [](UpDateRepair &d) { d.ShowDeviceCurrent(true); }},
        {QStringLiteral("running"), [](UpDateRepair &d) { d.ShowRunning(); }},
        {QStringLiteral("run done"),
         [hub](UpDateRepair &d) {
             d.ShowRunning();
             emit hub->SigAutoRepair(RepairRun::Repaired);
             emit hub->SigProgress(0, 2);
         }},
        {QStringLiteral("run failed"),
         [hub](UpDateRepair &d) {
             d.ShowRunning();
             emit hub->SigAutoRepair(1);
             emit hub->SigProgress(0, 6);
         }},
        {QStringLiteral("update failed"),
         [hub](UpDateRepair &d) {
             d.ShowRunning();
             emit hub->SigProgress(0, 1);
         }},
        {QStringLiteral("not started"),
         [](UpDateRepair &d) {
             d.ShowRunning();
             d.ShowNotStarted();
         }},
        {QStringLiteral("mouse silent"),
         [hub](UpDateRepair &d) {
             d.ShowRunning();
             emit hub->SigAutoRepair(RepairRun::MouseSilent);
         }},
        {QStringLiteral("mouse current"),
         [hub](UpDateRepair &d) {
             d.ShowRunning();
             emit hub->SigAutoRepair(RepairRun::MouseCurrent);
         }},
        {QStringLiteral("receiver image unread"),
         [](UpDateRepair &d) {
             d.ShowRunning();
             d.ShowImageUnread(FirmwareImages::ReceiverTarget,
                               {QStringLiteral("bin/ZR35_RX4K.bin")});
         }},
        {QStringLiteral("mouse image unread"),
         [](UpDateRepair &d) {
             d.ShowRunning();
             d.ShowImageUnread(FirmwareImages::MouseTarget, {QStringLiteral("bin/ZR35_M10.bin")});
         }},
        {QStringLiteral("previous transfer not ended"),
         [](UpDateRepair &d) {
             d.ResetUi();
             d.ShowPreviousNotEnded();
         }},
        {QStringLiteral("device unchanged"),
         [](UpDateRepair &d) {
             d.ResetUi();
             d.ShowDeviceUnchanged(true);
         }},
        {QStringLiteral("receiver written, mouse not"),
         [](UpDateRepair &d) {
             d.ShowRunning();
             emit PostMsg::GetInstance()->SigAutoRepair(RepairRun::ReceiverWrittenMouseNot);
         }},
        {QStringLiteral("mouse needs its update"),
         [](UpDateRepair &d) {
             d.ShowRunning();
             emit PostMsg::GetInstance()->SigAutoRepair(RepairRun::MouseNeedsUpdate);
         }},
    };
    return layouts;
}

// A character of the Chinese, Japanese or Korean scripts or their punctuation: no language the
// program has writes one, only the forms' own built-in texts.
bool foreignCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

bool foreign(const QString &text)
{
    return std::any_of(text.begin(), text.end(), foreignCharacter);
}

// The texts a widget puts on the screen: its caption, the rows of a list box (its open list shows
// them all), the text of a field or its placeholder, and its tool tip.
QStringList shownTexts(const QWidget *widget)
{
    QStringList texts;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        texts << label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        texts << button->text();
    else if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        texts << field->text() << field->placeholderText();
    else if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        texts << edit->toPlainText();
    else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        texts << box->title();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        for (int row = 0; row < combo->count(); ++row)
            texts << combo->itemText(row);
    }
    texts << widget->toolTip();
    texts.removeAll(QString());
    return texts;
}

// The widgets `top` shows, itself included.
QList<const QWidget *> shownWidgets(const QWidget *top)
{
    QList<const QWidget *> shown{top};
    for (const QWidget *widget : top->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(top))
            shown << widget;
    }
    return shown;
}

// The built-in texts of the widgets of `top`, by where they are: what they hold before any
// language is applied.
QHash<QString, QString> builtInTexts(const QWidget *top)
{
    QHash<QString, QString> texts;
    for (const QWidget *widget : top->findChildren<QWidget *>()) {
        const QStringList shown = shownTexts(widget);
        if (!shown.isEmpty())
            texts.insert(widgetPath(widget), shown.first());
    }
    return texts;
}

// Every text of the language files for `language`, a text that names something (%1) matching
// whatever it names.
QVector<QRegularExpression> languageTexts(int language)
{
    QVector<QRegularExpression> texts;
    for (const LanguageSection &section : LanguageCatalogue()) {
        for (int entry = 0; entry < section.table->entryCount(language); ++entry) {
            QStringList parts = section.table->text(language, entry, QString())
                                    .split(QRegularExpression(QStringLiteral("%\\d")));
            for (QString &part : parts)
                part = QRegularExpression::escape(part);
            texts << QRegularExpression(
                QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
                QRegularExpression::DotMatchesEverythingOption);
        }
    }
    return texts;
}

bool isLanguageText(const QString &text, const QVector<QRegularExpression> &texts)
{
    return std::any_of(texts.begin(), texts.end(), [&text](const QRegularExpression &pattern) {
        return pattern.match(text).hasMatch();
    });
}

// What `top` shows in place of `language`'s texts, each said in words: a text in a script no
// language of the program writes, or a widget's built-in text (`builtIn`, by where the widget is)
// that is no text of the language and not one that is the same in every language.
QStringList notTheLanguage(const QWidget *top, int language,
                           const QHash<QString, QString> &builtIn = {})
{
    const QVector<QRegularExpression> ofTheLanguage = languageTexts(language);
    const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QStringList found;
    for (const QWidget *widget : shownWidgets(top)) {
        for (const QString &text : shownTexts(widget)) {
            if (foreign(text)) {
                found << QStringLiteral("%1 shows \"%2\"").arg(widgetPath(widget), text);
            } else if (builtIn.value(widgetPath(widget)) == text && text.contains(letter) &&
                       !sameInEveryLanguage().contains(text) &&
                       !isLanguageText(text, ofTheLanguage)) {
                found
                    << QStringLiteral("%1 shows its built-in \"%2\"").arg(widgetPath(widget), text);
            }
        }
    }
    return found;
}

void setLanguage(int language)
{
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

QString tagOf(int language)
{
    return language == 0 ? QStringLiteral("en") : QStringLiteral("uk");
}

// A row for each of `names`, in order, in each language, as the columns "language" and `column`.
void addRows(const char *column, QStringList names)
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>(column);
    names.sort();
    for (int language : {0, 1}) {
        for (const QString &name : qAsConst(names))
            QTest::addRow("%s %s", qPrintable(tagOf(language)), qPrintable(name))
                << language << name;
    }
}

} // namespace

// No text a form builds in (its designer texts, Chinese in most forms) reaches the screen in
// place of the chosen language's: not in the main window with each page and tab the user opens,
// not in a dialog as it opens, not in any layout of the update dialog as its callers reach it.
class TestBuiltInTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Before any language is read, and with no language file to read (the already-running
        // notice reads its own), the dialogs show what they are built with.
        {
            const QTemporaryDir noFiles;
            QVERIFY(noFiles.isValid());
            AppDir::setOverride(noFiles.path());
            for (auto maker = dialogMakers().begin(); maker != dialogMakers().end(); ++maker) {
                const std::unique_ptr<QWidget> dialog(maker.value()());
                builtIn.insert(maker.key(), builtInTexts(dialog.get()));
            }
            AppDir::setOverride(QStringLiteral(ZR35_TEST_APP_DIR));
            ConfigIni::resetForTests(QString());
        }
        LoadLanguageFiles();
        QVERIFY2(languageTexts(1).size() > 200, "the language files were not read");
    }
    void cleanup() { setLanguage(0); }

    void theWindowSpeaksTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void theWindowSpeaksTheLanguage()
    {
        QFETCH(int, language);
        QVERIFY(StoreLanguage(language));
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        QStringList found = notTheLanguage(&window, language);
        ZR35_SAVE_SCREEN(&window, QStringLiteral("builtin-texts-home-%1").arg(tagOf(language)));
        Dialog *page = openTileSettled(window, 0);
        QVERIFY2(page, "the device page did not open");
        for (const char *name :
             {"ButtonMain", "SensorButton", "MacroButton", "FormSetting", "LightsButton"}) {
            auto *tab = child<QToolButton>(page, QString::fromLatin1(name));
            if (!tab->isVisible())
                continue;
            tab->click();
            found << notTheLanguage(&window, language);
            ZR35_SAVE_SCREEN(
                &window,
                QStringLiteral("builtin-texts-%1-%2").arg(tab->objectName(), tagOf(language)));
        }
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(StoreLanguage(0));
    }

    void everyDialogSpeaksTheLanguage_data() { addRows("dialog", dialogMakers().keys()); }
    void everyDialogSpeaksTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, dialog);
        // The pairing dialog looks at the devices as it opens.
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        // The already-running notice speaks the stored language.
        QVERIFY(StoreLanguage(language));
        setLanguage(language);
        const std::unique_ptr<QWidget> form(dialogMakers().value(dialog)());
        form->show();
        const QStringList found = notTheLanguage(form.get(), language, builtIn.value(dialog));
        ZR35_SAVE_SCREEN(form.get(),
                         QStringLiteral("builtin-texts-%1-%2").arg(dialog, tagOf(language)));
        QVERIFY(StoreLanguage(0));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void everyUpdateLayoutSpeaksTheLanguage_data() { addRows("layout", updateLayouts().keys()); }
    void everyUpdateLayoutSpeaksTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, layout);
        setLanguage(language);
        UpDateRepair dialog;
        dialog.show();
        updateLayouts().value(layout)(dialog);
        const QStringList found =
            notTheLanguage(&dialog, language, builtIn.value(QStringLiteral("UpDateRepair")));
        ZR35_SAVE_SCREEN(
            &dialog,
            QStringLiteral("builtin-texts-UpDateRepair-%1-%2")
                .arg(QString(layout).replace(QLatin1Char(' '), QLatin1Char('-')), tagOf(language)));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

private:
    // The built-in texts of each dialog, by class name.
    QHash<QString, QHash<QString, QString>> builtIn;
};

ZR35_TEST_MAIN(TestBuiltInTexts)
#include "tst_builtintexts.moc"
