/*
 * Builds a value box between two picture step buttons and turns each click into a one-step change
 * that is shown, then written. SetValue and ShowHeldRecord only set the box, which has no slot
 * connected, so they never write. Only the two click handlers reach ShowAndWrite, which writes
 * what the box ends up holding and, on a refused write, has this panel show the held record again.
 */
#include "sensor/debouncetimec.h"

#include "core/devicewrite.h"
#include "sensor/panelform.h"
#include "sensor/writeguards.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/theme.h"

#include <QSpinBox>
#include <QToolButton>

namespace {

// Step buttons are flat and take no focus, so a click leaves keyboard focus where it was; the
// minimum size keeps them at their full geometry.
QToolButton *stepButton(QFrame *panel, const char *name, const QRect &geometry)
{
    auto *button = FormParts::Make<QToolButton>(panel, name, geometry);
    button->setMinimumSize(geometry.size());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void Ui_DebouncetimeC::setupUi(QFrame *panel)
{
    PanelForm::SetUp(panel, "DebouncetimeC", {165, 37}, true);
    AddLevelA = stepButton(panel, "AddLevelA", {140, 15, 14, 14});
    AddLevelA->setMaximumSize(14, 14);
    ReduceLevelA = stepButton(panel, "ReduceLevelA", {20, 22, 14, 4});
    spinBoxA = PanelForm::AddValueBox(panel, {40, 5, 91, 31}, 0, 20);
    retranslateUi(panel);
    QMetaObject::connectSlotsByName(panel);
}

void Ui_DebouncetimeC::retranslateUi(QFrame *panel)
{
    panel->setWindowTitle(QStringLiteral("Frame"));
    AddLevelA->setText(QString());
    ReduceLevelA->setText(QStringLiteral("..."));
    spinBoxA->setSuffix(QString());
}

DebouncetimeC::DebouncetimeC(QWidget *parent) : QFrame(parent), ui(new Ui_DebouncetimeC)
{
    ui->setupUi(this);
    PictureDir = Theme::PictureFolder(QStringLiteral("Sensor"));
    ui->spinBoxA->setStyleSheet(PanelForm::ValueBoxStyle());
    // The pictures stand in for the buttons' texts.
    ui->AddLevelA->setStyleSheet(PanelForm::StepButtonStyle(QStringLiteral("AddLevelA"), PictureDir,
                                                            QStringLiteral("Add.png")));
    ui->ReduceLevelA->setStyleSheet(PanelForm::StepButtonStyle(
        QStringLiteral("ReduceLevelA"), PictureDir, QStringLiteral("Reduce.png")));
}

DebouncetimeC::~DebouncetimeC() = default;

void DebouncetimeC::SetValue(int value)
{
    ui->spinBoxA->setValue(value);
}

void DebouncetimeC::ShowHeldRecord(const FlashDataMap &record)
{
    SetValue(record.DebounceTime);
}

void DebouncetimeC::SetItemText(int, const QString &unit)
{
    ui->spinBoxA->setSuffix(unit);
}

// The box keeps the value within 0..20; what it then shows is what is written.
void DebouncetimeC::ShowAndWrite(int value)
{
    ui->spinBoxA->setValue(value);
    // Reading the box back rather than using `value` makes a step past the range write the clamped
    // number: from 0, minus passes -1, the box keeps 0, and 0 is written.
    if (WriteGuards::WritesEnabled() && !WriteDebounceTime(ui->spinBoxA->value()))
        HeldRecord::ShowAgain(this);
}

void DebouncetimeC::on_AddLevelA_clicked()
{
    const int value = ui->spinBoxA->value();
    // Compared with the box's own maximum (20 from setupUi), so at the top plus neither shows nor
    // writes anything.
    if (value != ui->spinBoxA->maximum())
        ShowAndWrite(value + 1);
}

void DebouncetimeC::on_ReduceLevelA_clicked()
{
    const int value = ui->spinBoxA->value();
    // The floor is 1, not the box's minimum 0, so minus never steps from 1 down to 0.
    if (value != 1)
        ShowAndWrite(value - 1);
}
