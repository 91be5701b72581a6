/*
 * Defines the three on/off settings and the panel that shows one of them. setupUi places the
 * toggle and the title in the order the layout asks for, and the constructor styles them.
 * ShowHeldRecord reads the setting's record byte through its member pointer, and Clicked writes
 * through the setting's helper.
 */
#include "sensor/togglepanel.h"

#include "core/devicestate.h"
#include "core/devicewrite.h"
#include "sensor/panelform.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/theme.h"

#include <QLabel>
#include <QToolButton>

// Panels keep a reference to these constants, which have static storage and outlive every panel.
const ToggleSetting ToggleSettings::Ripple = {"RippeControl", "RippeControl_2", "波纹控制",
                                              &FlashDataMap::RippleControl, WriteRippleControl};
const ToggleSetting ToggleSettings::StraightLine = {"StraightLine", "StraightLine_2", "直线修正",
                                                    &FlashDataMap::StraightLine, WriteStraightLine};
const ToggleSetting ToggleSettings::MotionSync = {"MotionSync", "MotionSync_2", "motion sync",
                                                  &FlashDataMap::MotionSync, WriteMotionSync};

void Ui_TogglePanel::setupUi(QFrame *panel, const ToggleSetting &setting, ToggleLayout layout)
{
    const bool titleFirst = layout == ToggleLayout::TitleFirst;
    // The title-first form takes the name with a B appended, so RippeControl becomes
    // RippeControlB.
    const QByteArray name = QByteArray(setting.PanelName) + (titleFirst ? "B" : "");
    PanelForm::SetUp(panel, name.constData(), {204, 31}, titleFirst);

    // In the 204-wide form the title-first toggle spans x 165..201 at the right end; otherwise it
    // starts at 0.
    Toggle = FormParts::Make<QToolButton>(panel, QLatin1String(setting.ToggleName),
                                          {titleFirst ? 165 : 0, 0, 36, 18});
    Toggle->setFixedSize(36, 18);
    Toggle->setFocusPolicy(Qt::NoFocus);
    Toggle->setCheckable(true);
    Toggle->setAutoRaise(false);

    // Toggle-first puts the title 4 pixels right of the 36-wide toggle, at x 40. Title-first gives
    // it x 0..161, right-aligned up to the toggle at 165.
    label = FormParts::Label(panel, QStringLiteral("label"), {titleFirst ? 0 : 40, 0, 161, 31}, 11);
    if (titleFirst) {
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    } else {
        label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    }
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    retranslateUi(panel, setting);
}

void Ui_TogglePanel::retranslateUi(QFrame *panel, const ToggleSetting &setting)
{
    panel->setWindowTitle(QStringLiteral("Frame"));
    Toggle->setText(QString());
    label->setText(QString::fromUtf8(setting.DefaultTitle));
}

TogglePanel::TogglePanel(const ToggleSetting &setting, ToggleLayout layout, QWidget *parent)
    : QFrame(parent), Setting(setting), Layout(layout)
{
    ui.setupUi(this, setting, layout);
    PictureDir = Theme::PictureFolder(QStringLiteral("Sensor"));
    ui.label->setStyleSheet(Theme::LabelStyle());
    // Unchecked shows the switch off, checked the switch on.
    ui.Toggle->setStyleSheet(Theme::SwitchStyle(QLatin1String(setting.ToggleName), PictureDir));
}

TogglePanel::~TogglePanel() = default;

void TogglePanel::SetSwitch(bool on)
{
    ui.Toggle->setChecked(on);
}

void TogglePanel::SetTitle(const QString &text)
{
    ui.label->setText(text);
    // The title-first layout keeps its whole title, the toggle moving on beside it.
    if (Layout == ToggleLayout::TitleFirst)
        PanelForm::FitTitle(ui.label, this, {ui.Toggle});
}

void TogglePanel::SetTitleToolTip(const QString &text)
{
    ui.label->setToolTip(text);
}

void TogglePanel::ShowHeldRecord(const FlashDataMap &record)
{
    // Any non-zero byte shows on, so a byte of 2 checks the toggle just as 1 does.
    SetSwitch(record.*Setting.Field != 0);
}

void TogglePanel::Clicked(bool checked)
{
    // The check state is written as 1 or 0; a refused write lets HeldRecord show the stored state
    // again.
    if (DeviceState::instance()->WriteEnabled.load() != 0 && !Setting.Write(checked ? 1 : 0))
        HeldRecord::ShowAgain(this);
}
