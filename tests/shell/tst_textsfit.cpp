#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "lighting/lamplight.h"
#include "macro/adddelaytime.h"
#include "macro/addkey.h"
#include "macro/containreset.h"
#include "macro/firekey.h"
#include "macro/groupkey.h"
#include "macro/groupmaxthree.h"
#include "macro/keynumberlimit.h"
#include "macro/makemacro.h"
#include "macro/model/macroname.h"
#include "macro/questiondialog.h"
#include "macro/samemacro.h"
#include "settings/match.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/deleteconfirm.h"
#include "shell/dialogs/findnewver.h"
#include "shell/dialogs/inportfail.h"
#include "shell/dialogs/languagefilenotice.h"
#include "shell/dialogs/leftbuttononly.h"
#include "shell/dialogs/lessthree.h"
#include "shell/dialogs/mouseoffline.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/dialogs/progress.h"
#include "shell/dialogs/questiondialogb.h"
#include "shell/dialogs/repair.h"
#include "shell/dialogs/updatewarning.h"
#include "shell/widgets/elidingtoolbutton.h"
#include "shell/widgets/theme.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/widgetpath.h"
#include "tests/support/wrappedlines.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace {

// A picture button draws its border in the picture: a text closer to the button's edge than this
// touches it.
constexpr int ButtonSpare = 5;

// The macro page's texts that its file notices show: from "not a macro file" to the edit lost as
// the device page went (%1 its file); and the page staying without a macro no longer listed.
constexpr int NotMacroFileText = 25;
constexpr int EditLostText = 30;
constexpr int EditNotListedText = 32;
// The button page's texts that its notices show: the settings file not written, the macro picked
// gone from the folder, its file too large for a macro, its file unreadable.
constexpr int ExportFailedText = 0;
constexpr int MacroGoneText = 52;
constexpr int MacroTooLargeText = 53;
constexpr int MacroUnreadableText = 54;
// The home page's text of the language-file notice, %1 the files.
constexpr int LanguageFileDamagedText = 11;
// The macro page's text that the button page shows for an import whose macro files are not
// written yet.
constexpr int ImportNotWrittenText = 31;
// The home page's and the settings page's texts for a choice not stored as Macro.ini (%1) is far
// too large; the next entry of each, as it cannot be read.
constexpr int NotStoredTooLargeHome = 13;
constexpr int NotStoredTooLargeSettings = 46;

QString misfit(const QWidget *widget, const QString &text, int needed, int room)
{
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4")
        .arg(widgetPath(widget), text)
        .arg(needed)
        .arg(room);
}

int widest(const QFontMetrics &metrics, const QStringList &lines)
{
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return width;
}

// The buttons beside `label` that a line of its text runs under (or over) by more than the pixel
// a glyph's side bearing may reach into a neighbour it only touches.
QStringList buttonsUnderText(const QLabel *label)
{
    QStringList found;
    const QWidget *parent = label->parentWidget();
    if (!parent)
        return found;
    const QVector<WrappedLine> lines = wrappedLines(label);
    for (const QAbstractButton *button :
         parent->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!button->isVisibleTo(parent))
            continue;
        for (const WrappedLine &line : lines) {
            const QRectF shared = line.rect.intersected(QRectF(button->geometry()));
            if (shared.width() > 1 && shared.height() > 1) {
                found << QStringLiteral("%1 (%2 x %3 px)")
                             .arg(button->objectName())
                             .arg(shared.width(), 0, 'f', 1)
                             .arg(shared.height(), 0, 'f', 1);
                break;
            }
        }
    }
    return found;
}

// Every text of the language files for `language`: the widgets showing one of them are measured.
QSet<QString> languageTexts(int language)
{
    QSet<QString> texts;
    for (const LanguageSection &section : LanguageCatalogue()) {
        for (int entry = 0; entry < section.table->entryCount(language); ++entry)
            texts << section.table->text(language, entry, QString());
    }
    return texts;
}

// The rows of `combo`'s pop-up list from `texts` that do not fit the list as it opens, measured
// with the list's own font: the row as far as the list shows it, less the margin the rows'
// painter keeps on either side.
QStringList popupMisfits(QComboBox *combo, const QSet<QString> &texts)
{
    QStringList found;
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    const QFontMetrics metrics = list->fontMetrics();
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < combo->count(); ++row) {
        const QString text = combo->itemText(row);
        if (!texts.contains(text))
            continue;
        // A row wider than the list is cut where the list ends.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const int room = qMin(rect.width(), list->viewport()->width() - rect.x()) - 2 * margin;
        const int needed = metrics.horizontalAdvance(text);
        if (needed > room)
            found << misfit(combo, text, needed, room) + QStringLiteral(" (open list)");
    }
    combo->hidePopup();
    return found;
}

// The texts of `widget` from `texts` that do not fit the room it gives them, measured with its
// own font.
QStringList misfits(QWidget *widget, const QSet<QString> &texts)
{
    widget->ensurePolished();
    const QFontMetrics metrics = widget->fontMetrics();
    QStringList found;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QString text = label->text();
        if (!texts.contains(text) || text.trimmed().isEmpty() || Qt::mightBeRichText(text))
            return found;
        const int room =
            label->contentsRect().width() - 2 * qMax(0, label->margin()) - qMax(0, label->indent());
        if (label->wordWrap()) {
            // No word may be wider than the label, and the lines the words wrap to must fit. A
            // zero-width space is a place to wrap too.
            const int word =
                widest(metrics, text.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+"))));
            if (word > room)
                found << misfit(label, text, word, room);
            const int height = label->heightForWidth(label->width());
            if (height > label->height())
                found << misfit(label, text, height, label->height()) + QStringLiteral(" (height)");
            for (const QString &button : buttonsUnderText(label))
                found << QStringLiteral("%1 \"%2\": runs under %3")
                             .arg(widgetPath(label), text, button);
        } else {
            const int needed = widest(metrics, text.split(QLatin1Char('\n')));
            if (needed > room)
                found << misfit(label, text, needed, room);
        }
        return found;
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        found << popupMisfits(combo, texts);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        const int room =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i) {
            if (!texts.contains(combo->itemText(i)))
                continue;
            const int needed = metrics.horizontalAdvance(combo->itemText(i));
            if (needed > room)
                found << misfit(combo, combo->itemText(i), needed, room);
        }
        return found;
    }
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button || qobject_cast<ElidingToolButton *>(button))
        return found;
    const QString text = button->text();
    if (!texts.contains(text) || text.trimmed().isEmpty())
        return found;
    const int needed = widest(metrics, text.split(QLatin1Char('\n')));
    int room = button->width() - 2 * ButtonSpare;
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const bool check = qobject_cast<QCheckBox *>(button);
        room = button->style()
                   ->subElementRect(check ? QStyle::SE_CheckBoxContents
                                          : QStyle::SE_RadioButtonContents,
                                    &option, button)
                   .width();
    } else if (!button->icon().isNull()) {
        room -= button->iconSize().width();
    }
    if (needed > room)
        found << misfit(button, text, needed, room);
    return found;
}

// What does not fit of the message of `notice`, which is to show `text`: every word of it, where
// it may break a line or not, nothing run out of the message's room, every line the notice's
// margin clear of its edges, and the last line as far clear of the buttons under it. Each misfit
// is named.
int messageMisfits(QWidget *notice, const QString &text, int language)
{
    const auto *label = child<QLabel>(notice, "label");
    QStringList wrong;
    const auto words = [](const QString &shown) { return QString(shown).remove(QChar(0x200B)); };
    if (words(label->text()) != words(text))
        wrong << QStringLiteral("%1 shows \"%2\" for \"%3\"")
                     .arg(widgetPath(label), label->text(), text);
    wrong << misfits(const_cast<QLabel *>(label), QSet<QString>{label->text()});
    for (const QString &line : linesOffTheMargin(label, NoticeFrame::LineInset))
        wrong << QStringLiteral("%1: %2").arg(widgetPath(label), line);
    for (const QString &near : buttonsNearTheLastLine(label, NoticeFrame::LineInset))
        wrong << QStringLiteral("%1: %2").arg(widgetPath(label), near);
    for (const QString &misfit : qAsConst(wrong))
        qWarning("language %d: %s", language, qPrintable(misfit));
    return wrong.size();
}

} // namespace

// Every text of both languages against the room its widget gives it, measured with the widget's
// own font: the whole window with every page, the panels the settings page keeps, and every notice
// and dialog the pages open.
class TestTextsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The forms' family is no font of a Linux desktop, and fontconfig picks another from what
        // is installed. The texts are measured in the one a desktop with only the program's own
        // font package shows (fonts-dejavu-core), so that a machine with more fonts measures the
        // same.
        QFont::insertSubstitution(Theme::FontFamily(), QStringLiteral("DejaVu Sans"));
        QVERIFY(QFontInfo(Theme::Font(10)).family().startsWith(QStringLiteral("DejaVu Sans")));
    }

    void everyTextFitsItsWidget()
    {
        HomeBench bench(OneReceiverSet);
        DialogMain window;
        std::vector<std::unique_ptr<QWidget>> forms;
        forms.emplace_back(new QuestiondialogB);
        forms.emplace_back(new LeftButtonOnly);
        forms.emplace_back(new RePair);
        forms.emplace_back(new DeleteConfirm);
        forms.emplace_back(new InportFail);
        forms.emplace_back(new LessThree);
        forms.emplace_back(new UpDateWarning);
        auto *buttonNotice = static_cast<UpDateWarning *>(forms.back().get());
        forms.emplace_back(new MouseOffLine);
        QWidget *offline = forms.back().get();
        forms.emplace_back(new Progress);
        forms.emplace_back(new FindNewVer);
        forms.emplace_back(new LanguageFileNotice({QStringLiteral("Language/Ukrainian.xml")}));
        forms.emplace_back(new QuestionDialog);
        forms.emplace_back(new GroupKey);
        forms.emplace_back(new addKey);
        forms.emplace_back(new AddDelayTime);
        forms.emplace_back(new ContainReset);
        forms.emplace_back(new FireKey);
        forms.emplace_back(new MakeMacro);
        forms.emplace_back(new GroupMaxThree);
        forms.emplace_back(new KeyNumberLimit);
        forms.emplace_back(new SameMacro);
        auto *macroNotice = static_cast<SameMacro *>(forms.back().get());
        forms.emplace_back(new Match);
        forms.emplace_back(new LampLight);

        int found = 0;
        int measured = 0;
        for (int language : {0, 1}) {
            DeviceState::instance()->CurrentLanguage = language;
            emit PostMsg::GetInstance()->SigAllLanguage(language);
            const QSet<QString> texts = languageTexts(language);
            QVERIFY2(texts.size() > 200, qPrintable(QString::number(texts.size())));
            const QString tag = language ? QStringLiteral("uk") : QStringLiteral("en");
            const auto measure = [&](QWidget *top) {
                for (QWidget *widget : top->findChildren<QWidget *>()) {
                    const QStringList wrong = misfits(widget, texts);
                    for (const QString &misfit : wrong)
                        qWarning("language %d: %s", language, qPrintable(misfit));
                    found += wrong.size();
                    measured += texts.contains(widget->property("text").toString());
                }
            };
            for (QWidget *top : QApplication::topLevelWidgets())
                measure(top);
            for (const std::unique_ptr<QWidget> &form : forms) {
                form->show();
                // A notice's message, centred over its buttons.
                const auto *message = form->findChild<QLabel *>(QStringLiteral("label"));
                if (message && message->wordWrap() && (message->alignment() & Qt::AlignVCenter)) {
                    const QStringList near =
                        buttonsNearTheLastLine(message, NoticeFrame::LineInset);
                    for (const QString &misfit : near)
                        qWarning("language %d: %s: %s", language, qPrintable(widgetPath(message)),
                                 qPrintable(misfit));
                    found += near.size();
                }
                ZR35_SAVE_SCREEN(form.get(),
                                 QStringLiteral("texts-%1-%2").arg(form->objectName(), tag));
            }
            // The offline notice shows one of its texts at a time: the others in turn.
            for (int mode : {OfflineNotice::RefreshTimedOut, OfflineNotice::MacroWaits,
                             OfflineNotice::MacroDeleted, OfflineNotice::MacroRenamed}) {
                DeviceState::instance()->MouseOffLineMode = mode;
                emit PostMsg::GetInstance()->SigAllLanguage(language);
                measure(offline);
                ZR35_SAVE_SCREEN(offline,
                                 QStringLiteral("texts-MouseOffLine-%1-%2").arg(mode).arg(tag));
            }
            DeviceState::instance()->MouseOffLineMode = OfflineNotice::NotAnswering;
            // The macro page's file notices show its texts in the same notice, one at a time; the
            // edit lost as the device page went names its file, a path of the user folder that
            // wraps at its separators: this test's, one under a home folder of a long user name
            // with a macro name as long as names go, and one with a folder name wider than a line.
            QList<int> macroEntries{EditNotListedText};
            for (int entry = NotMacroFileText; entry < EditLostText; ++entry)
                macroEntries << entry;
            for (int entry : qAsConst(macroEntries)) {
                const QString text = MacroTexts.text(language, entry, QString());
                macroNotice->SetText(text);
                found += messageMisfits(macroNotice, text, language);
                ZR35_SAVE_SCREEN(macroNotice,
                                 QStringLiteral("texts-SameMacro-%1-%2").arg(entry).arg(tag));
            }
            // The macro tab tells in it that a macro cannot be used, as the button page does.
            for (int entry : {MacroTooLargeText, MacroUnreadableText}) {
                const QString text = ButtoninterfaceTexts.text(language, entry, QString());
                macroNotice->SetText(text);
                found += messageMisfits(macroNotice, text, language);
                ZR35_SAVE_SCREEN(
                    macroNotice,
                    QStringLiteral("texts-SameMacro-buttons-%1-%2").arg(entry).arg(tag));
            }
            const QString longName = QString(MacroNameMaxBytes, QLatin1Char('m'));
            const QString macroFolderInHome =
                QStringLiteral("/AppData/Local/ZR35 Mouse Software/usersetting/MacroPage/");
            const QStringList lostFiles{MacroFolder() + QStringLiteral("/Greeting.ini"),
                                        QStringLiteral("/home/oleksandra.kovalenko-shevchenko") +
                                            macroFolderInHome + longName + QStringLiteral(".ini"),
                                        QStringLiteral("/home/") + QString(120, QLatin1Char('k')) +
                                            macroFolderInHome + longName + QStringLiteral(".ini")};
            for (int file = 0; file < lostFiles.size(); ++file) {
                const QString text =
                    MacroTexts.text(language, EditLostText, QString())
                        .arg(QDir::toNativeSeparators(lostFiles.at(file))
                                 .replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
                macroNotice->SetText(text);
                found += messageMisfits(macroNotice, text, language);
                ZR35_SAVE_SCREEN(macroNotice, QStringLiteral("texts-SameMacro-%1-%2-%3")
                                                  .arg(EditLostText)
                                                  .arg(file)
                                                  .arg(tag));
            }
            // The language-file notice names the files it could not read.
            {
                LanguageFileNotice both({QStringLiteral("Language/0-English.xml"),
                                         QStringLiteral("Language/Ukrainian.xml")});
                both.show();
                const QString text =
                    DialogChangeTexts.text(language, LanguageFileDamagedText, QString())
                        .arg(QDir::toNativeSeparators(QStringLiteral("Language/0-English.xml")) +
                             QStringLiteral(", ") +
                             QDir::toNativeSeparators(QStringLiteral("Language/Ukrainian.xml")));
                found += messageMisfits(&both, text, language);
                ZR35_SAVE_SCREEN(&both,
                                 QStringLiteral("texts-LanguageFileNotice-both-%1").arg(tag));
            }
            // The button page's notices, named by their text's entry: the settings file not
            // written, the macro picked gone, too large or unreadable, an import's macro files not
            // written yet.
            const QVector<QPair<QString, QString>> buttonNotices{
                {QString::number(ExportFailedText),
                 ButtoninterfaceTexts.text(language, ExportFailedText, QString())},
                {QString::number(MacroGoneText),
                 ButtoninterfaceTexts.text(language, MacroGoneText, QString())},
                {QString::number(MacroTooLargeText),
                 ButtoninterfaceTexts.text(language, MacroTooLargeText, QString())},
                {QString::number(MacroUnreadableText),
                 ButtoninterfaceTexts.text(language, MacroUnreadableText, QString())},
                {QStringLiteral("import"),
                 MacroTexts.text(language, ImportNotWrittenText, QString())}};
            // A choice not stored as Macro.ini could not be read, on the home page and on the
            // settings page: the notice names the file.
            const QString settingsFile = QStringLiteral("Macro.ini");
            const QVector<QPair<QString, QString>> notStoredNotices{
                {QStringLiteral("home-%1").arg(NotStoredTooLargeHome),
                 DialogChangeTexts.text(language, NotStoredTooLargeHome, QString())},
                {QStringLiteral("home-%1").arg(NotStoredTooLargeHome + 1),
                 DialogChangeTexts.text(language, NotStoredTooLargeHome + 1, QString())},
                {QStringLiteral("settings-%1").arg(NotStoredTooLargeSettings),
                 FormSettingTexts.text(language, NotStoredTooLargeSettings, QString())},
                {QStringLiteral("settings-%1").arg(NotStoredTooLargeSettings + 1),
                 FormSettingTexts.text(language, NotStoredTooLargeSettings + 1, QString())}};
            for (const QPair<QString, QString> &notice : notStoredNotices) {
                const QString text = notice.second.arg(settingsFile);
                buttonNotice->SetText(text);
                const QStringList wrong =
                    misfits(child<QLabel>(buttonNotice, "label"), QSet<QString>(texts) << text);
                for (const QString &misfit : wrong)
                    qWarning("language %d: %s", language, qPrintable(misfit));
                found += wrong.size();
                ZR35_SAVE_SCREEN(
                    buttonNotice,
                    QStringLiteral("texts-UpDateWarning-notstored-%1-%2").arg(notice.first, tag));
            }
            for (const QPair<QString, QString> &notice : buttonNotices) {
                buttonNotice->SetText(notice.second);
                found += messageMisfits(buttonNotice, notice.second, language);
                ZR35_SAVE_SCREEN(
                    buttonNotice,
                    QStringLiteral("texts-UpDateWarning-%1-%2").arg(notice.first, tag));
            }
        }
        // The forms show most of the files' texts at once.
        QVERIFY2(measured > 300, qPrintable(QString::number(measured)));
        QVERIFY2(found == 0, qPrintable(QStringLiteral("%1 texts do not fit").arg(found)));
    }
};

ZR35_TEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
