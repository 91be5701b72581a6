/*
 * A frameless progress notice: a label reading "prefix: N%" over a bar, and a confirm button
 * hidden until the work ends. SlotProgress drives it by kind: 0 reports a percentage, 1 a failure,
 * 2 a success, 3 hides the button, and 4 resets to zero. The button, Return, or the close button
 * (unless an update check is running) closes the notice. After a failure they emit
 * SigChangeMainDialog(0); otherwise they reset the notice and emit SigContinue(0).
 * SigCloseProgress closes and resets it unless an update check is running.
 */
#include "shell/dialogs/progress.h"

#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "shell/dialogs/noticeframe.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

void Ui_Progress::setupUi(QDialog *dialog)
{
    NoticeFrame::setUpWindow(dialog, QStringLiteral("Progress"));
    AddDelayTimeA = NoticeFrame::addPanel(dialog, QStringLiteral("AddDelayTimeA"));
    CloseButton = NoticeFrame::addCloseButton(AddDelayTimeA);
    label = NoticeFrame::addLabel(AddDelayTimeA, {10, 15, 281, 51});
    // Bottom alignment keeps the text just above the bar: the label spans y 15 to 66, and the bar
    // starts at y 70.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    progressBar_2 = new QProgressBar(AddDelayTimeA);
    progressBar_2->setObjectName(QStringLiteral("progressBar_2"));
    progressBar_2->setGeometry(QRect(30, 70, 241, 26));
    progressBar_2->setValue(0);
    progressBar_2->setInvertedAppearance(false);
    progressBar_2->setStyleSheet(
        QStringLiteral("QProgressBar{border:2px solid grey;border-radius:5px;"
                       "background-color:transparent;color:white;text-align:center;}"
                       "QProgressBar::chunk{background-color:rgb(80,240,0);width:20px;}"));
    NewHong = NoticeFrame::addButton(AddDelayTimeA, QStringLiteral("NewHong"), {110, 110});
    NewHong->setFocusPolicy(Qt::NoFocus);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_Progress::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label->setText(QString());
    // An empty format hides the bar's own text; the label carries the percentage instead.
    progressBar_2->setFormat(QString());
    NewHong->setText(QStringLiteral("确定"));
}

Progress::Progress(QWidget *parent) : QDialog(parent), ui(new Ui_Progress)
{
    ui->setupUi(this);
    NoticeFrame::applyLook(this, ui->AddDelayTimeA, ui->label, ui->CloseButton, {ui->NewHong});
    PostMsg *hub = PostMsg::GetInstance();
    connect(hub, &PostMsg::SigCloseProgress, this, &Progress::SlotCloseProgress);
    // This must run before showPercent, which reads PrefixText as set for the current language.
    NoticeFrame::followLanguage(this, &Progress::SlotAllLanguage);
    ui->NewHong->hide();
    // Return answers an end, which shows the button.
    NoticeFrame::pressOnKey(this, Qt::Key_Return, ui->NewHong);
    // For example, this shows "<prefix>: 1%" while the bar stays at 0.
    showPercent(1);
    NoticeFrame::finish(this);
}

Progress::~Progress() = default;

void Progress::showPercent(int percent)
{
    ui->label->setText(PrefixText + QStringLiteral(": ") + QString::number(percent) +
                       QLatin1Char('%'));
}

void Progress::SlotProgress(int value, int kind)
{
    // Every kind sets the bar first; kind 2 then overrides it with 100.
    ui->progressBar_2->setValue(value);
    switch (kind) {
    case 0:
        showPercent(value);
        break;
    // On failure the bar keeps the value it was given, and the button appears so the user can
    // acknowledge.
    case 1:
        ui->label->setText(FailText);
        ui->NewHong->show();
        break;
    case 2:
        ui->label->setText(SuccessText);
        ui->progressBar_2->setValue(100);
        ui->NewHong->show();
        break;
    case 3:
        ui->NewHong->hide();
        break;
    case 4:
        ui->NewHong->hide();
        showPercent(0);
        ui->progressBar_2->setValue(0);
        break;
    default:
        break;
    }
}

void Progress::SlotCloseProgress()
{
    // Closing while the settings page still polls for the update would lose its result.
    if (DeviceState::instance()->UpdateChecking.load())
        return;
    close();
    // The reset follows the close so that the next showing starts from 0%.
    showPercent(0);
    ui->progressBar_2->setValue(0);
}

void Progress::closeAndContinue()
{
    PostMsg *hub = PostMsg::GetInstance();
    // A failure is recognised only by the label showing FailText. The notice is then left unreset
    // and SigContinue is not sent.
    if (ui->label->text() == FailText) {
        emit hub->SigChangeMainDialog(0);
        close();
        return;
    }
    close();
    showPercent(0);
    ui->progressBar_2->setValue(0);
    emit hub->SigContinue(0);
}

void Progress::on_NewHong_clicked()
{
    closeAndContinue();
}

void Progress::on_CloseButton_clicked()
{
    if (DeviceState::instance()->UpdateChecking.load())
        return;
    closeAndContinue();
}

void Progress::SlotAllLanguage(int language)
{
    NoticeFrame::setText(ui->NewHong, DialogChangeTexts, language, 4);
    // Each entry passes the current text as its fallback, so a missing entry keeps it.
    PrefixText = ProgressTexts.text(language, 0, PrefixText);
    SuccessText = ProgressTexts.text(language, 1, SuccessText);
    FailText = ProgressTexts.text(language, 2, FailText);
}
