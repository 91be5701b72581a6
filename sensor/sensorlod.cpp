/*
 * Builds the lift-off distance list and keeps the stored code and the list index apart. Whether
 * "0.7mm" sits at index 0 changes what each index means. So `SensorCodes::LodIndex` and `LodCode`
 * always take the current item count. A user's choice is written only while writes are on and no
 * fill runs. A failed write makes the panel show the held record again.
 */
#include "sensor/sensorlod.h"

#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "sensor/model/sensorcodes.h"
#include "sensor/panelform.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/theme.h"

#include <QLabel>

void Ui_SensorLOD::setupUi(QFrame *panel)
{
    PanelForm::SetUp(panel, "SensorLOD", {131, 61}, true);

    label = FormParts::Label(panel, QStringLiteral("label"), {0, 0, 151, 17}, 11);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("#label_12{\ncolor: rgb(255, 255, 255);\n}"));

    LOD = new MyConmboBox(panel);
    LOD->setObjectName(QStringLiteral("LOD"));
    // The list starts disabled until the page calls `SetComboEnabled`.
    LOD->setEnabled(false);
    LOD->setGeometry(0, 30, 130, 30);
    LOD->setMinimumSize(0, 0);
    LOD->setMaximumSize(130, 30);
    LOD->setFont(Theme::Font(11));
    LOD->setFocusPolicy(Qt::NoFocus);
    retranslateUi(panel);
    QMetaObject::connectSlotsByName(panel);
}

void Ui_SensorLOD::retranslateUi(QFrame *panel)
{
    panel->setWindowTitle(QStringLiteral("Frame"));
    label->setText(QStringLiteral(" LOD"));
    // Clearing and inserting the two entries also drops a "0.7mm" entry added earlier. After a
    // retranslate the page must call `AddShortDistance` again.
    LOD->clear();
    LOD->insertItems(0, {QStringLiteral("1mm"), QStringLiteral("2mm")});
}

SensorLOD::SensorLOD(QWidget *parent) : QFrame(parent), ui(new Ui_SensorLOD)
{
    ui->setupUi(this);
    PictureDir = Theme::PictureFolder(QStringLiteral("Sensor"));
    ui->label->setStyleSheet(Theme::LabelStyle());
    PanelForm::StyleList(ui->LOD, PictureDir);
}

SensorLOD::~SensorLOD() = default;

void SensorLOD::AddShortDistance()
{
    // The count checks make repeated calls harmless. A second add finds three entries and does
    // nothing.
    if (ui->LOD->count() == 2)
        ui->LOD->insertItem(0, QStringLiteral("0.7mm"));
}

void SensorLOD::RemoveShortDistance()
{
    if (ui->LOD->count() == 3)
        ui->LOD->removeItem(0);
}

void SensorLOD::SetComboEnabled(bool enabled)
{
    ui->LOD->setEnabled(enabled);
}

void SensorLOD::SetLod(int value)
{
    const int index = SensorCodes::LodIndex(value, ui->LOD->count());
    // With three entries only the three distances select; a two-entry list takes the value as
    // its index, as the form's list always has.
    if (ui->LOD->count() == 3 && index < 0)
        return;
    ui->LOD->setCurrentIndex(index);
}

void SensorLOD::ShowHeldRecord(const FlashDataMap &record)
{
    // The record holds the code. `SetLod` takes the code minus one, so a held 2 becomes 1.
    SetLod(int(record.Lod) - 1);
}

void SensorLOD::SetTitle(const QString &text)
{
    ui->label->setText(text);
}

void SensorLOD::SetTitleToolTip(const QString &text)
{
    ui->label->setToolTip(text);
}

void SensorLOD::on_LOD_currentIndexChanged(int index)
{
    const DeviceState &state = *DeviceState::instance();
    // The fill and `SlotUpDataDPI` change the list with one of these flags set, so the device's
    // own value is not written back.
    if (state.WriteEnabled.load() == 0 || state.SensorFilling.load() != 0)
        return;
    // An emptied selection (-1) is no distance and writes nothing.
    const int code = SensorCodes::LodCode(index, ui->LOD->count());
    // A code of 0 or less, such as the one for an emptied list, writes nothing. If the write
    // fails, the panel shows the held record again.
    if (code > 0 && !WriteLod(code))
        HeldRecord::ShowAgain(this);
}
