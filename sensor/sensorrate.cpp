/*
 * Builds the report-rate row of seven checkable buttons in one exclusive group. It leaves the
 * rules to `RateChoice`: which high rates are shown, what a held record checks, and what a click
 * does. `SetRate` only checks a button. It is used by the fill, the reset and a reported rate,
 * which all run with `SensorFilling` set.
 */
#include "sensor/sensorrate.h"

#include "sensor/panelform.h"
#include "sensor/ratechoice.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/theme.h"

#include <QButtonGroup>
#include <QLabel>
#include <QToolButton>

namespace {
// Button `i` shows `ButtonTexts[i]` and is named `RateChoice::ButtonNames[i]`, so both arrays must
// keep the same rate order.
const char *const ButtonTexts[SensorCodes::RateButtons] = {"125Hz",  "250Hz",  "500Hz", "1000Hz",
                                                           "2000Hz", "4000Hz", "8000Hz"};
} // namespace

void Ui_SensorRate::setupUi(QFrame *panel)
{
    PanelForm::SetUp(panel, "SensorRate", {725, 82}, true);

    label = FormParts::Label(panel, QStringLiteral("label"), {0, 0, 161, 31}, 11);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));

    // 100 pixels apart, each 74 x 26.
    for (int i = 0; i < SensorCodes::RateButtons; ++i) {
        // Button `i` stands at x = `100*i`. The last, `i = 6`, starts at 600 and ends at 674,
        // inside the 725-pixel panel.
        auto *button = FormParts::Make<QToolButton>(
            panel, QLatin1String(RateChoice::ButtonNames[i]), {100 * i, 51, 74, 26});
        button->setFixedSize(74, 26);
        button->setFont(Theme::Font(10));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        button->setArrowType(Qt::NoArrow);
        RateButtons[i] = button;
    }
    retranslateUi(panel);
    QMetaObject::connectSlotsByName(panel);
}

void Ui_SensorRate::retranslateUi(QFrame *panel)
{
    panel->setWindowTitle(QStringLiteral("Frame"));
    label->setText(QStringLiteral("回报率"));
    for (int i = 0; i < SensorCodes::RateButtons; ++i)
        RateButtons[i]->setText(QLatin1String(ButtonTexts[i]));
}

SensorRate::SensorRate(QWidget *parent) : QFrame(parent), ui(new Ui_SensorRate)
{
    ui->setupUi(this);
    PictureDir = Theme::PictureFolder(QStringLiteral("Sensor"));
    RateGroup = new QButtonGroup(this);
    // With an exclusive group, `SetRate` only checks the new button and the old one unchecks
    // itself.
    RateGroup->setExclusive(true);
    for (QToolButton *button : ui->RateButtons)
        RateGroup->addButton(button);

    ui->label->setStyleSheet(Theme::LabelStyle());
    const QString style = Theme::CheckablePictureButtonStyle(
        PictureDir, QStringLiteral("ReportRate.png"), QStringLiteral("ReportRateClick.png"));
    for (QToolButton *button : ui->RateButtons)
        button->setStyleSheet(style);
}

SensorRate::~SensorRate() = default;

void SensorRate::SetRate(int index)
{
    // An index outside `0..RateButtons-1`, such as -1, leaves the current check as it is.
    if (index >= 0 && index < SensorCodes::RateButtons)
        ui->RateButtons[index]->setChecked(true);
}

void SensorRate::ShowHighRates(int level)
{
    RateChoice::ShowHighRates(ui->RateButtons, level);
}

void SensorRate::SetTitle(const QString &text)
{
    ui->label->setText(text);
}

void SensorRate::ShowHeldRecord(const FlashDataMap &record)
{
    RateChoice::ShowHeld(RateGroup, ui->RateButtons, record);
}

void SensorRate::RateClicked(int index, bool checked)
{
    RateChoice::Clicked(this, index, checked);
}
