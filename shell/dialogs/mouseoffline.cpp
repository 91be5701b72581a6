#include "shell/dialogs/mouseoffline.h"

#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "shell/dialogs/noticeframe.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

void Ui_MouseOffLine::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("MouseOffLine"));
    MouseOffLineA = NoticeFrame::addPanel(dialog, QStringLiteral("MouseOffLineA"));
    CloseButton = NoticeFrame::addCloseButton(MouseOffLineA, {275, 3});
    label = NoticeFrame::addLabel(MouseOffLineA, {0, 20, 301, 71});
    NewHong = NoticeFrame::addButton(MouseOffLineA, QStringLiteral("NewHong"), {100, 100});
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_MouseOffLine::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label->setText(QStringLiteral("   The mouse is offline. Please move first"));
    NewHong->setText(QStringLiteral("确定"));
}

namespace {
// The notices built and not yet gone: each is built for its modal run and destroyed after it.
int noticesOpen = 0;
quint64 noticesEnded = 0;
} // namespace

MouseOffLine::MouseOffLine(QWidget *parent) : QDialog(parent), ui(new Ui_MouseOffLine)
{
    ++noticesOpen;
    ui->setupUi(this);
    // This notice's button pictures are ConFirm.png / ConFirmClick.png, not the Confirm.png of
    // the other notices; both sets ship.
    NoticeFrame::applyLook(this, ui->MouseOffLineA, ui->label, ui->CloseButton, {ui->NewHong},
                           QStringLiteral("ConFirm.png"), QStringLiteral("ConFirmClick.png"));
    NoticeFrame::answerOnReturn(this, ui->NewHong);
    PostMsg *hub = PostMsg::GetInstance();
    connect(hub, &PostMsg::SigCloseOffOnline, this, &MouseOffLine::on_CloseButton_clicked);
    NoticeFrame::followLanguage(this, &MouseOffLine::SlotAllLanguage);
    NoticeFrame::finish(this);
}

MouseOffLine::~MouseOffLine()
{
    --noticesOpen;
    ++noticesEnded;
}

int MouseOffLine::NoticesOpen()
{
    return noticesOpen;
}

quint64 MouseOffLine::NoticesEnded()
{
    return noticesEnded;
}

void MouseOffLine::on_NewHong_clicked()
{
    close();
}

void MouseOffLine::on_CloseButton_clicked()
{
    close();
}

void MouseOffLine::SlotAllLanguage(int language)
{
    // The texts of the section are in the order of the modes; another mode keeps the form's text.
    const int mode = DeviceState::instance()->MouseOffLineMode.load();
    if (mode == OfflineNotice::NotAnswering)
        NoticeFrame::setText(ui->label, MouseOffLineTexts, language, mode);
    NoticeFrame::setText(ui->NewHong, QuestionTexts, language, 2);
    if (mode == OfflineNotice::RefreshTimedOut || mode == OfflineNotice::MacroWaits ||
        mode == OfflineNotice::MacroDeleted || mode == OfflineNotice::MacroRenamed)
        NoticeFrame::setText(ui->label, MouseOffLineTexts, language, mode);
}
