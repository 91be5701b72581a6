/*
 * Builds the warning notice: a panel with a message label, a close button and a confirm button,
 * laid out by NoticeFrame's helpers. Both buttons only close the dialog. The message comes from
 * SetText, and the confirm button's text follows the language through SlotAllLanguage.
 */
#include "shell/dialogs/updatewarning.h"

#include "core/languagetables.h"
#include "shell/dialogs/noticeframe.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

void Ui_UpDateWarning::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("UpDateWarning"));
    WarningFrame = NoticeFrame::addPanel(dialog, QStringLiteral("WarningFrame"));
    CloseButton = NoticeFrame::addCloseButton(WarningFrame);
    label = NoticeFrame::addLabel(WarningFrame, {5, 30, 291, 71}, 11);
    NewHong = NoticeFrame::addButton(WarningFrame, QStringLiteral("NewHong"), {100, 110});
    retranslateUi(dialog);
    // The slots named on_<object>_clicked are bound by object name, so NewHong must keep the name
    // given to it above, or its click closes nothing.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_UpDateWarning::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label->setText(QStringLiteral(""));
    NewHong->setText(QStringLiteral("确定"));
}

UpDateWarning::UpDateWarning(QWidget *parent) : QDialog(parent), ui(new Ui_UpDateWarning)
{
    ui->setupUi(this);
    // The settings page builds its warning at start-up, long before it may show.
    NoticeFrame::applyLookWhenPolished(this, ui->WarningFrame, ui->label, ui->CloseButton,
                                       {ui->NewHong});
    NoticeFrame::followLanguage(this, &UpDateWarning::SlotAllLanguage);
    NoticeFrame::answerOnReturn(this, ui->NewHong);
    NoticeFrame::finish(this);
}

UpDateWarning::~UpDateWarning() = default;

void UpDateWarning::on_NewHong_clicked()
{
    close();
}

void UpDateWarning::on_CloseButton_clicked()
{
    close();
}

void UpDateWarning::SlotAllLanguage(int language)
{
    // The confirm button's text is entry 2 of QuestionTexts in `language`.
    NoticeFrame::setText(ui->NewHong, QuestionTexts, language, 2);
}

void UpDateWarning::SetText(const QString &text)
{
    // Any text is shown as given; an empty one leaves the label blank.
    ui->label->setText(text);
    // The settings page's warning may show as its text changes.
    NoticeFrame::fitMessage(ui->label);
}
