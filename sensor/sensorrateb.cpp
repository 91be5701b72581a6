/*
 * Builds the report-rate panel as a title and seven check boxes in one row, and hands every rate
 * operation to RateChoice. The constructor puts the boxes in one exclusive QButtonGroup and styles
 * them once the form exists. SetRate checks a box by program, while a user's click reaches
 * RateClicked through the by-name slots.
 */
#include "sensor/sensorrateb.h"

#include "sensor/panelform.h"
#include "sensor/ratechoice.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>

#include <iterator>

namespace {
// Entry i is the text of the box named RateChoice::ButtonNames[i], so both tables keep the order
// 125 to 8000 Hz.
const char *const BoxTexts[SensorCodes::RateButtons] = {"125HZ",  "250HZ",  "500HZ", "1000HZ",
                                                        "2000HZ", "4000HZ", "8000HZ"};
} // namespace

void Ui_SensorRateB::setupUi(QFrame *panel)
{
    PanelForm::SetUp(panel, "SensorRateB", {820, 38}, true);

    // The title takes x 0..100 and box i starts at 100 + 100·i. The 1000HZ box (i = 3) stands at x
    // 400, and the last box at 700, ending at 801 inside the 820-wide form.
    label = FormParts::Label(panel, QStringLiteral("label"), {0, 0, 100, 31}, 11);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));

    // One row, 100 pixels apart, right of the title.
    for (int i = 0; i < SensorCodes::RateButtons; ++i)
        RateBoxes[i] =
            PanelForm::AddChoiceBox(panel, RateChoice::ButtonNames[i], {100 + 100 * i, 7, 101, 20});
    retranslateUi(panel);
    // Runs after every box exists: connectSlotsByName ties each box, by its object name, to the
    // matching on_..._clicked slot.
    QMetaObject::connectSlotsByName(panel);
}

void Ui_SensorRateB::retranslateUi(QFrame *panel)
{
    panel->setWindowTitle(QStringLiteral("Frame"));
    label->setText(QStringLiteral("回报率"));
    for (int i = 0; i < SensorCodes::RateButtons; ++i)
        RateBoxes[i]->setText(QLatin1String(BoxTexts[i]));
}

SensorRateB::SensorRateB(QWidget *parent) : QFrame(parent), ui(new Ui_SensorRateB)
{
    ui->setupUi(this);
    PictureDir = Theme::PictureFolder(QStringLiteral("Sensor"));
    RateGroup = new QButtonGroup(this);
    // Exclusive: checking one box unchecks the box checked before, so SetRate needs no clearing of
    // its own.
    RateGroup->setExclusive(true);
    for (QCheckBox *box : ui->RateBoxes)
        RateGroup->addButton(box);
    ui->label->setStyleSheet(Theme::LabelStyle());
    const QString style = PanelForm::ChoiceBoxStyle(PictureDir);
    for (QCheckBox *box : ui->RateBoxes)
        box->setStyleSheet(style);
}

SensorRateB::~SensorRateB() = default;

void SensorRateB::SetRate(int index)
{
    // An index of 7 or -1 falls outside the seven boxes and leaves the check as it was.
    if (index >= 0 && index < SensorCodes::RateButtons)
        ui->RateBoxes[index]->setChecked(true);
}

void SensorRateB::ShowHighRates(int level)
{
    RateChoice::ShowHighRates(ui->RateBoxes, level);
}

// The row moves right of a title longer than the form's.
void SensorRateB::SetTitle(const QString &text)
{
    ui->label->setText(text);
    PanelForm::FitTitle(ui->label, this,
                        QVector<QWidget *>(std::begin(ui->RateBoxes), std::end(ui->RateBoxes)));
}

void SensorRateB::ShowHeldRecord(const FlashDataMap &record)
{
    RateChoice::ShowHeld(RateGroup, ui->RateBoxes, record);
}

void SensorRateB::RateClicked(int index, bool checked)
{
    RateChoice::Clicked(this, index, checked);
}
