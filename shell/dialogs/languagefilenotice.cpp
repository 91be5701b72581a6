/*
 * Builds the start-up notice that lists the language files that could not be read, with its text
 * taken from the home page's table. It has no retranslateUi: setupUi gives the button a fixed
 * text, and SlotAllLanguage writes both texts, using an English default where the table lacks the
 * message.
 */
#include "shell/dialogs/languagefilenotice.h"

#include "core/languagetables.h"
#include "shell/dialogs/noticeframe.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace {

// The home page's text table: the notice's message (%1, the files); the notices' OK button.
constexpr int MessageEntry = 11;
constexpr int ConfirmEntry = 2;
// Shown when the table has no row for the language, which a damaged language file may well cause.
const char DefaultMessage[] =
    "The language file %1 is missing or damaged, so some texts may show in another language. "
    "Please install the program again.";

} // namespace

void Ui_LanguageFileNotice::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("LanguageFileNotice"));
    LanguageFileA = NoticeFrame::addPanel(dialog, QStringLiteral("LanguageFileA"));
    CloseButton = NoticeFrame::addCloseButton(LanguageFileA);
    label = NoticeFrame::addLabel(LanguageFileA, {10, 22, 281, 84}, 10);
    NewHong = NoticeFrame::addButton(LanguageFileA, QStringLiteral("NewHong"), {105, 110});
    // The table's text replaces this once SlotAllLanguage runs.
    NewHong->setText(QStringLiteral("OK"));
    QMetaObject::connectSlotsByName(dialog);
}

LanguageFileNotice::LanguageFileNotice(const QStringList &files, QWidget *parent)
    : QDialog(parent), ui(new Ui_LanguageFileNotice), Files(files)
{
    ui->setupUi(this);
    NoticeFrame::applyLook(this, ui->LanguageFileA, ui->label, ui->CloseButton, {ui->NewHong});
    NoticeFrame::answerOnReturn(this, ui->NewHong);
    NoticeFrame::followLanguage(this, &LanguageFileNotice::SlotAllLanguage);
    NoticeFrame::finish(this);
}

LanguageFileNotice::~LanguageFileNotice() = default;

void LanguageFileNotice::on_CloseButton_clicked()
{
    close();
}

void LanguageFileNotice::on_NewHong_clicked()
{
    close();
}

void LanguageFileNotice::SlotAllLanguage(int language)
{
    QStringList names;
    // Paths use the platform's own separators, so "Language/Ukrainian.xml" shows as
    // "Language\Ukrainian.xml" on Windows.
    for (const QString &file : qAsConst(Files))
        names << QDir::toNativeSeparators(file);
    // Two files fill %1 as "first, second", and an empty list leaves it empty. Because the text is
    // set directly, the message is fitted only as the notice shows.
    ui->label->setText(DialogChangeTexts.text(language, MessageEntry, QLatin1String(DefaultMessage))
                           .arg(names.join(QStringLiteral(", "))));
    // The OK text in the user's language, the same entry the other notices use.
    NoticeFrame::setText(ui->NewHong, QuestionTexts, language, ConfirmEntry);
}
