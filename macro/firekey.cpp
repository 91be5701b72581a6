/*
 * Asks how many times a key fires and the interval between firings, in a dialog larger than the
 * other notices. Local helpers make the centred captions and the number boxes, setupUi places
 * them, and the constructor styles them and binds Return to OK. OK copies both values into
 * Interval and Count before closing; the other two buttons only clear Confirmed.
 */
#include "macro/firekey.h"

#include "core/languagetables.h"
#include "macro/macrodialog.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/theme.h"

#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Used for the window size, its fixed size and the panel, so all three change together.
constexpr QSize Size{406, 170};

QLabel *addCaption(QFrame *panel, const char *name, const QRect &geometry)
{
    QLabel *label = FormParts::Label(panel, name, geometry, 11);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The range is set before the value, so the starting value is clamped into minimum..maximum.
QSpinBox *addNumber(QFrame *panel, const char *name, const QRect &geometry, int minimum,
                    int maximum, int value)
{
    auto *box = FormParts::Make<QSpinBox>(panel, name, geometry);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    box->setFont(arial);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

} // namespace

void Ui_FireKey::setupUi(QDialog *dialog)
{
    // A name already set by the caller is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("FireKey"));
    dialog->resize(Size);
    dialog->setFixedSize(Size);
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    FireKeyA = NoticeFrame::addPanel(dialog, QStringLiteral("FireKeyA"), Size);
    CloseButton = NoticeFrame::addCloseButton(FireKeyA, {380, 5});
    // Each caption centred over its box and wide enough for the longer translations.
    label_2 = addCaption(FireKeyA, "label_2", {205, 30, 181, 16});
    label = addCaption(FireKeyA, "label", {5, 30, 181, 16});
    // Count takes 0 to 3 and starts at 3; Time takes 10 to 255 and starts at 10, matching the
    // ranges in the captions.
    Count = addNumber(FireKeyA, "Count", {60, 50, 71, 27}, 0, 3, 3);
    Time = addNumber(FireKeyA, "Time", {255, 50, 81, 27}, 10, 255, 10);
    label_3 = addCaption(FireKeyA, "label_3", {0, 79, 401, 61});
    label_3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label_3->setWordWrap(true);
    // The notices' button size, so that every caption of the buttons fits.
    NewHong = NoticeFrame::addButton(FireKeyA, QStringLiteral("NewHong"), {56, 137});
    NewHong_2 = NoticeFrame::addButton(FireKeyA, QStringLiteral("NewHong_2"), {256, 137});
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_FireKey::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label_2->setText(QStringLiteral("间隔 (10-255)"));
    label->setText(QStringLiteral("次数 (0-3)"));
    // The note says that a count of 0 makes the key fire for as long as it is held and stop on
    // release.
    label_3->setText(QStringLiteral("次数设置为0时, 按下按键一直发, 松开按键结束"));
    NewHong->setText(QStringLiteral("确认"));
    NewHong_2->setText(QStringLiteral("取消"));
}

FireKey::FireKey(QWidget *parent) : QDialog(parent), ui(new Ui_FireKey)
{
    ui->setupUi(this);
    NoticeFrame::applyLook(this, ui->FireKeyA, ui->label, ui->CloseButton,
                           {ui->NewHong, ui->NewHong_2});
    // applyLook styles only ui->label, so the other two captions get the label style here.
    for (QLabel *caption : {ui->label_2, ui->label_3})
        caption->setStyleSheet(Theme::LabelStyle());
    const QString number = MacroDialog::FieldStyle(QStringLiteral("QSpinBox"));
    ui->Count->setStyleSheet(number);
    ui->Time->setStyleSheet(number);
    // The panel picture is drawn for the notices' size: stretched over this larger dialog.
    ui->FireKeyA->setStyleSheet(
        Theme::StretchedPanelStyle(QStringLiteral("FireKeyA"), Theme::WarningFolder()));
    // Return after typing the values takes them, as OK does.
    NoticeFrame::answerOnReturn(this, ui->NewHong, ui->Count);
    NoticeFrame::followLanguage(this, &FireKey::SlotAllLanguage);
    MacroDialog::ScaleFonts(this);
}

FireKey::~FireKey() = default;

void FireKey::SetInterval(int value)
{
    // QSpinBox clamps to its range, so SetInterval(300) shows 255 and SetCount(5) shows 3.
    ui->Time->setValue(value);
}

void FireKey::SetCount(int value)
{
    ui->Count->setValue(value);
}

void FireKey::on_CloseButton_clicked()
{
    Confirmed = false;
    close();
}

void FireKey::on_NewHong_2_clicked()
{
    Confirmed = false;
    close();
}

void FireKey::on_NewHong_clicked()
{
    Confirmed = true;
    // Interval and Count are written only on OK; otherwise they keep their earlier values.
    Interval = ui->Time->value();
    Count = ui->Count->value();
    close();
}

void FireKey::SlotAllLanguage(int language)
{
    // The three captions take consecutive FireKeyTexts entries, so the table's order must be
    // count, interval, then the note.
    NoticeFrame::setText(ui->label, FireKeyTexts, language, 0);
    NoticeFrame::setText(ui->label_2, FireKeyTexts, language, 1);
    NoticeFrame::setText(ui->label_3, FireKeyTexts, language, 2);
    NoticeFrame::setText(ui->NewHong, QuestionTexts, language, 2);
    NoticeFrame::setText(ui->NewHong_2, QuestionTexts, language, 3);
}
