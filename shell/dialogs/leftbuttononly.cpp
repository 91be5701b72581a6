/*
 * Warns that the left mouse button must keep its function, on a notice with a close button and
 * nothing else. Its panel is set to 300 by 140 rather than the frame's default size.
 */
#include "shell/dialogs/leftbuttononly.h"

#include "core/languagetables.h"
#include "shell/dialogs/noticeframe.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

void Ui_LeftButtonOnly::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("LeftButtonOnly"));
    ButtonOnly = NoticeFrame::addPanel(dialog, QStringLiteral("ButtonOnly"), {300, 140});
    CloseButton = NoticeFrame::addCloseButton(ButtonOnly);
    // The label asks for 301 pixels but is cut to the panel: running from 0 to 301 inside a
    // 300-wide panel leaves it 300 wide.
    label = NoticeFrame::addLabel(ButtonOnly, {0, 19, 301, 91}, 11);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_LeftButtonOnly::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label->setText(QStringLiteral("Left button must be retained"));
}

LeftButtonOnly::LeftButtonOnly(QWidget *parent) : QDialog(parent), ui(new Ui_LeftButtonOnly)
{
    ui->setupUi(this);
    NoticeFrame::applyLook(this, ui->ButtonOnly, ui->label, ui->CloseButton, {});
    // It has no button but its close button: Return and Enter close it as that does, the
    // keyboard on the notice itself.
    NoticeFrame::answerOnReturn(this, ui->CloseButton, this);
    NoticeFrame::followLanguage(this, &LeftButtonOnly::SlotAllLanguage);
    NoticeFrame::finish(this);
}

LeftButtonOnly::~LeftButtonOnly() = default;

void LeftButtonOnly::on_CloseButton_clicked()
{
    close();
}

void LeftButtonOnly::SlotAllLanguage(int language)
{
    // Only the message follows the language, because there is no other text.
    NoticeFrame::setText(ui->label, ButtonOnlyTexts, language, 0);
}
