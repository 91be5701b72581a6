/*
 * Builds the delete-confirmation notice on the shared NoticeFrame layout and records which of its
 * two buttons closed it. The OK button sets Confirmed and the close button clears it; each then
 * closes the window, so whoever opened it can read Confirmed once it is gone.
 */
#include "shell/dialogs/deleteconfirm.h"

#include "core/languagetables.h"
#include "shell/dialogs/noticeframe.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

void Ui_DeleteConfirm::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("DeleteConfirm"));
    DeleteConfirmA = NoticeFrame::addPanel(dialog, QStringLiteral("DeleteConfirmA"));
    CloseButton = NoticeFrame::addCloseButton(DeleteConfirmA);
    label = NoticeFrame::addLabel(DeleteConfirmA, {5, 30, 291, 71}, 11);
    NewHong = NoticeFrame::addButton(DeleteConfirmA, QStringLiteral("NewHong"), {100, 110});
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_DeleteConfirm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label->setText(QStringLiteral("Confirm Delete"));
    NewHong->setText(QStringLiteral("确定"));
}

DeleteConfirm::DeleteConfirm(QWidget *parent) : QDialog(parent), ui(new Ui_DeleteConfirm)
{
    ui->setupUi(this);
    // This must come after setupUi: applyLook records the label's form height, and without that
    // fitMessage leaves the message unfitted.
    NoticeFrame::applyLook(this, ui->DeleteConfirmA, ui->label, ui->CloseButton, {ui->NewHong});
    NoticeFrame::followLanguage(this, &DeleteConfirm::SlotAllLanguage);
    NoticeFrame::finish(this);
}

DeleteConfirm::~DeleteConfirm() = default;

void DeleteConfirm::on_NewHong_clicked()
{
    // Any other way out, such as Escape, leaves Confirmed as it was.
    Confirmed = true;
    close();
}

void DeleteConfirm::on_CloseButton_clicked()
{
    Confirmed = false;
    close();
}

void DeleteConfirm::SlotAllLanguage(int language)
{
    NoticeFrame::setText(ui->label, DeleteConfirmTexts, language, 0);
    NoticeFrame::setText(ui->NewHong, QuestionTexts, language, 2);
}
