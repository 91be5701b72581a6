/*
 * Asks the user to wait while a setting is updated, on the shared notice layout with an OK button.
 * OK and the close button both only close it. Return presses OK, and its texts follow the
 * language.
 */
#include "shell/dialogs/lessthree.h"

#include "core/languagetables.h"
#include "shell/dialogs/noticeframe.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

void Ui_LessThree::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("LessThree"));
    LessThreeframe = NoticeFrame::addPanel(dialog, QStringLiteral("LessThreeframe"));
    CloseButton = NoticeFrame::addCloseButton(LessThreeframe);
    // At 9 points the message fits more words on a line before fitMessage has to grow the notice.
    label = NoticeFrame::addLabel(LessThreeframe, {2, 30, 300, 61}, 9);
    NewHong = NoticeFrame::addButton(LessThreeframe, QStringLiteral("NewHong"), {100, 110});
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_LessThree::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label->setText(QStringLiteral("Please wait, we are updating the setting"));
    NewHong->setText(QStringLiteral("确定"));
}

LessThree::LessThree(QWidget *parent) : QDialog(parent), ui(new Ui_LessThree)
{
    ui->setupUi(this);
    // This must come after setupUi, so that the label's form height is recorded for fitMessage.
    NoticeFrame::applyLook(this, ui->LessThreeframe, ui->label, ui->CloseButton, {ui->NewHong});
    NoticeFrame::answerOnReturn(this, ui->NewHong);
    NoticeFrame::followLanguage(this, &LessThree::SlotAllLanguage);
    NoticeFrame::finish(this);
}

LessThree::~LessThree() = default;

void LessThree::on_NewHong_clicked()
{
    close();
}

void LessThree::on_CloseButton_clicked()
{
    close();
}

void LessThree::SlotAllLanguage(int language)
{
    NoticeFrame::setText(ui->label, LessThreeTexts, language, 0);
    // Entry 2 of QuestionTexts, which DeleteConfirm, FindNewVer and InportFail also use for OK.
    NoticeFrame::setText(ui->NewHong, QuestionTexts, language, 2);
}
