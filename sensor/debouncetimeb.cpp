/*
 * Builds the slider-and-box debounce panel and routes the slider to the write path. SetValue and
 * ShowHeldRecord move both widgets while the slider's signals are blocked, so they write nothing.
 * A move of the user's first updates only the box; the slider's valueChanged updates the box,
 * writes the value and, when the mouse refuses it, shows the held record again. The box only
 * mirrors the slider.
 */
#include "sensor/debouncetimeb.h"

#include "core/devicewrite.h"
#include "sensor/panelform.h"
#include "sensor/writeguards.h"
#include "shell/widgets/theme.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

void Ui_DebouncetimeB::setupUi(QFrame *panel)
{
    PanelForm::SetUp(panel, "DebouncetimeB", {280, 27}, false);
    Debunce = PanelForm::AddValueSlider(panel, "Debunce", {0, 5, 201, 20}, 1, 20);
    spinBoxA = PanelForm::AddValueBox(panel, {210, 5, 66, 20}, 1, 20);
    retranslateUi(panel);
    QMetaObject::connectSlotsByName(panel);
}

void Ui_DebouncetimeB::retranslateUi(QFrame *panel)
{
    panel->setWindowTitle(QStringLiteral("Frame"));
}

DebouncetimeB::DebouncetimeB(QWidget *parent) : QFrame(parent), ui(new Ui_DebouncetimeB)
{
    ui->setupUi(this);
    PictureDir = Theme::PictureFolder(QStringLiteral("Sensor"));
    ui->spinBoxA->setStyleSheet(PanelForm::ValueBoxStyle());
    ui->Debunce->setStyleSheet(PanelForm::ThinSliderStyle(PictureDir));
}

DebouncetimeB::~DebouncetimeB() = default;

void DebouncetimeB::SetValue(int value)
{
    // Blocking the slider keeps on_Debunce_valueChanged from firing, so a value shown from the
    // record is never written back; the box has no slot here and needs no blocker.
    const QSignalBlocker blocker(ui->Debunce);
    ui->Debunce->setValue(value);
    ui->spinBoxA->setValue(value);
}

void DebouncetimeB::ShowHeldRecord(const FlashDataMap &record)
{
    SetValue(record.DebounceTime);
}

void DebouncetimeB::SetItemText(int, const QString &unit)
{
    ui->spinBoxA->setSuffix(unit);
}

void DebouncetimeB::on_Debunce_sliderMoved(int value)
{
    // Only the box follows the handle here; the write waits for valueChanged.
    ui->spinBoxA->setValue(value);
}

// The slider's values 1..20 are the stored debounce time itself.
void DebouncetimeB::on_Debunce_valueChanged(int value)
{
    ui->spinBoxA->setValue(value);
    // With writes disabled the value is only shown; on a refused write the nearest view is this
    // panel, which redraws through SetValue without writing.
    if (WriteGuards::WritesEnabled() && !WriteDebounceTime(value))
        HeldRecord::ShowAgain(this);
}
