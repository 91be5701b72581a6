// The DPI editor: construction, styles and the operations the sensor page fills it with. The
// user's edits (selection, colours, marker drag, value, level count) are in sensordpiedit.cpp.
#include "sensor/sensordpi.h"

#include "core/configini.h"
#include "core/devicestate.h"
#include "sensor/levelcolordialog.h"
#include "sensor/model/sensorview.h"
#include "sensor/panelform.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/myslider.h"
#include "shell/widgets/theme.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The text is placed inside "rgb(%1)" in the style sheets below, so a key's value is used as
// comma-separated colour components.
QString rgb(const QString &colorKey)
{
    return ConfigIni::instance()->color(colorKey);
}

} // namespace

SensorDPI::SensorDPI(QWidget *parent) : QFrame(parent), ui(new Ui_SensorDPI)
{
    ui->setupUi(this);
    PictureDir = Theme::PictureFolder(QStringLiteral("Sensor"));
    // Each level's marker point is its table X on the shared marker row. Its colour text is the
    // table default until SetDefaultDPI or SetLevelColor replaces it. Both arrays are filled
    // before ApplyStyles, which reads neither, and before any bar style that uses the colours.
    for (int i = 0; i < DpiLevels::Count; ++i) {
        MarkPoints[i] = QPoint(DpiLevels::Table[i].MarkX, DpiLevels::MarkY);
        LevelColors[i] = QLatin1String(DpiLevels::Table[i].DefaultColor);
    }
    ButtonColorText = rgb(QStringLiteral("ButtonColor"));

    // Exclusive groups keep at most one level button and one bar checked. Checking another one
    // unchecks the previous one, so the toggle slots see both the old and the new level.
    LevelGroup = new QButtonGroup(this);
    BarGroup = new QButtonGroup(this);
    LevelGroup->setExclusive(true);
    BarGroup->setExclusive(true);
    ColorDialog = new LevelColorDialog(this);
    // A colour picked in the dialog reaches SetColor. The dialog is parented to the panel, which
    // owns it.
    connect(ColorDialog, &LevelColorDialog::ColourChosen, this, &SensorDPI::SetColor);

    ApplyStyles();
    for (int i = 0; i < DpiLevels::Count; ++i) {
        // Every later move of a level or bar is computed from where the form put it.
        LevelRects[i] = ui->LevelButtons[i]->geometry();
        BarRects[i] = ui->LevelBars[i]->geometry();
        LevelGroup->addButton(ui->LevelButtons[i]);
        BarGroup->addButton(ui->LevelBars[i]);
    }
    // A fixed area measured from the panel's top-left corner, not taken from the form.
    DragArea = QRect(0, 0, 728, 194);
    // Presses on the marker reach the panel, which drags it.
    ui->label_8->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The slider's mouse interactions are watched so that each is written once (SliderHeld).
    ui->horizontalSliderC->installEventFilter(this);
}

SensorDPI::~SensorDPI() = default;

void SensorDPI::ApplyStyles()
{
    ui->label->setStyleSheet(Theme::LabelStyle());
    ui->label_8->setStyleSheet(
        QStringLiteral("#label_8{border:0px;background-position:center;"
                       "background-repeat:no-repeat;background-image: %1;}"
                       "#label_8:hover{border:0px;background-position:center;"
                       "background-repeat:no-repeat;background-image: %2;}")
            .arg(Theme::Url(PictureDir, QStringLiteral("Level.png")),
                 Theme::Url(PictureDir, QStringLiteral("LevelHover.png"))));

    // The count box and its pop-up list get their own sheets. The list's sheet is set before
    // SetComboView hands it to the box.
    ui->ChooseEvent->setStyleSheet(Theme::ComboBoxStyle(PictureDir));
    // Its sheet is set before it enters the pop-up, unlike Theme::UseComboList: so its open list
    // keeps the application's font, not the box's.
    auto *list = new QListView;
    list->setStyleSheet(Theme::ComboListStyle());
    Theme::SetComboView(ui->ChooseEvent, list);
    ui->ChooseEvent->setMaxVisibleItems(5);

    ui->horizontalSliderC->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal{background: rgb(255,255,255); height: 5px; "
                       "border-radius: 2px;}"
                       "QSlider::handle:horizontal{width: 6px; height: 18px; margin: -9px 0px; "
                       "border-image: %1;}"
                       "QSlider::sub-page:horizontal{background: rgb(%2); border-radius: 2px;}"
                       "QSlider::add-page:horizontal{background: rgb(255,255,255); "
                       "border-radius: 2px;}")
            .arg(Theme::Url(PictureDir, QStringLiteral("HuaKuai.png")),
                 rgb(QStringLiteral("SliderColor"))));
    ui->spinBoxA->setStyleSheet(PanelForm::ValueBoxStyle());
    ui->ReduceLevelA->setStyleSheet(PanelForm::StepButtonStyle(
        QStringLiteral("ReduceLevelA"), PictureDir, QStringLiteral("Reduce.png")));
    ui->AddLevelA->setStyleSheet(PanelForm::StepButtonStyle(QStringLiteral("AddLevelA"), PictureDir,
                                                            QStringLiteral("Add.png")));

    // Every level button starts with the small image and the configured text colour. Each bar's
    // selector is its table name plus "ButtonA", which matches the object names of the bar slots
    // (e.g. BlueButtonA).
    for (int i = 0; i < DpiLevels::Count; ++i) {
        ui->LevelButtons[i]->setStyleSheet(Theme::BackgroundButtonStyle(
            QStringLiteral("QToolButton"), PictureDir, QStringLiteral("MinA.png"),
            QStringLiteral("rgb(%1)").arg(ButtonColorText)));
        // Until the page tells the levels' colours, every bar is red.
        ui->LevelBars[i]->setStyleSheet(
            QStringLiteral("#%1ButtonA{border:0px;border-radius:3px;background-position:center;"
                           "background-repeat:no-repeat;background-color: rgb(255, 0, 0);"
                           "background-image: %2;}")
                .arg(QLatin1String(DpiLevels::Table[i].Name),
                     Theme::Url(PictureDir, QStringLiteral("MinB.png"))));
    }
}

// Identical for every level; only the image marks a button selected (MaxA) or normal (MinA).
QString SensorDPI::LevelStyle(const QString &image) const
{
    return QStringLiteral("QToolButton{border:0px;border-radius:3px;background-position:center;"
                          "background-repeat:no-repeat;color: rgb(%1);"
                          "background-image: %2;}")
        .arg(ButtonColorText, Theme::Url(PictureDir, image));
}

// The background is the level's stored "r,g,b" text. A changed colour therefore shows only when
// the bar is restyled through this function.
QString SensorDPI::BarStyle(int level, const QString &image) const
{
    return QStringLiteral("QToolButton{border:0px;border-radius:3px;background-position:center;"
                          "background-repeat:no-repeat;background-color:rgb(%1);"
                          "background-image: %2;}")
        .arg(LevelColors[level], Theme::Url(PictureDir, image));
}

// A selected level button is 7 pixels larger on every side, a selected bar 8 pixels wider on each
// side and lower, across the enlarged button's edge.
void SensorDPI::ShowLevelSelected(int level, bool selected)
{
    const QRect &r = LevelRects[level];
    QToolButton *button = ui->LevelButtons[level];
    button->setGeometry(selected ? QRect(r.x() - 7, r.y() - 7, 68, 70) : r);
    button->setStyleSheet(
        LevelStyle(selected ? QStringLiteral("MaxA.png") : QStringLiteral("MinA.png")));
}

// For example, a bar saved at (100, 80) becomes (92, 86, 66×14) when selected.
void SensorDPI::ShowBarSelected(int level, bool selected)
{
    const QRect &r = BarRects[level];
    QToolButton *bar = ui->LevelBars[level];
    bar->setGeometry(selected ? QRect(r.x() - 8, r.y() + 6, 66, 14) : r);
    bar->setStyleSheet(
        BarStyle(level, selected ? QStringLiteral("MaxB.png") : QStringLiteral("MinB.png")));
}

// Keeps the bar's geometry and picks the image from its checked state. This suits a colour change
// that must not alter the selection.
void SensorDPI::RefreshBarStyle(int level)
{
    ui->LevelBars[level]->setStyleSheet(BarStyle(level, ui->LevelBars[level]->isChecked()
                                                            ? QStringLiteral("MaxB.png")
                                                            : QStringLiteral("MinB.png")));
}

// An index outside 0..7 yields an empty string.
QString SensorDPI::GetLevelColor(int level) const
{
    return ValidLevel(level) ? LevelColors[level] : QString();
}

void SensorDPI::SetDefaultDPI()
{
    // DriveIndex counts from 0 and the groups from 1: DriveIndex 0 reads group "Drive1".
    const int driveIndex = DeviceState::instance()->CurrentDeviceInfo.get().DriveIndex;
    const QString group = QStringLiteral("Drive%1").arg(driveIndex + 1);
    const ConfigIni *config = ConfigIni::instance();
    // Whole triples only: a list cut short leaves the last level's colour as it was.
    const QStringList colours = config->valueList(group, QStringLiteral("DPIColor"));
    // For example, seven entries "255,0,0,0,255,0,0" give level 0 "255,0,0" and level 1 "0,255,0".
    // At k = 6 the test 8 < 7 fails, so level 2 keeps its colour. Entries beyond eight triples are
    // ignored.
    for (int k = 0; k + 2 < colours.size() && k / 3 < DpiLevels::Count; k += 3)
        LevelColors[k / 3] = colours.mid(k, 3).join(QLatin1Char(','));
    const QStringList grades = config->valueList(group, QStringLiteral("DPIGrade"));
    // With fewer than eight grades the new colours are stored, but the bars are not restyled here
    // and keep their old look.
    if (grades.size() < DpiLevels::Count)
        return;
    // Every bar is put back to its form geometry and normal image. Button geometry and the checked
    // state are left as they are.
    for (int i = 0; i < DpiLevels::Count; ++i) {
        ui->LevelBars[i]->setGeometry(BarRects[i]);
        ui->LevelBars[i]->setStyleSheet(BarStyle(i, QStringLiteral("MinB.png")));
        ui->LevelButtons[i]->setText(grades.at(i));
    }
}

void SensorDPI::MarkCurrentBar(int level)
{
    // Only the chosen bar gets the large image, and it is not moved. Every other bar is reset to
    // its form rectangle. For a level outside 0..7 all bars are normal.
    for (int i = 0; i < DpiLevels::Count; ++i) {
        if (i == level) {
            ui->LevelBars[i]->setStyleSheet(BarStyle(i, QStringLiteral("MaxB.png")));
        } else {
            ui->LevelBars[i]->setGeometry(BarRects[i]);
            ui->LevelBars[i]->setStyleSheet(BarStyle(i, QStringLiteral("MinB.png")));
        }
    }
}

void SensorDPI::SelectLevel(int level)
{
    if (!ValidLevel(level))
        return;
    // Inside the exclusive group this unchecks whichever level button was checked before.
    ui->LevelButtons[level]->setChecked(true);
    // The bar, slider and value box follow even when the level was checked already.
    LevelBarToggled(level, true);
}

void SensorDPI::SetLevelText(int level, const QString &text)
{
    if (ValidLevel(level))
        ui->LevelButtons[level]->setText(text);
}

void SensorDPI::SetLevelColor(int level, const QString &colour)
{
    // Only "#" followed by six hex digits in either case is accepted. For example, "#1E90FF" is
    // stored as "30,144,255".
    if (!ValidLevel(level) || colour.size() != 7 || !colour.startsWith(QLatin1Char('#')))
        return;
    QStringList parts;
    for (int at = 1; at < 7; at += 2) {
        bool ok = false;
        const int part = colour.midRef(at, 2).toInt(&ok, 16);
        // A bad pair drops the whole colour. The parts parsed so far are never stored, so the
        // level keeps its previous colour.
        if (!ok)
            return;
        parts.append(QString::number(part));
    }
    LevelColors[level] = parts.join(QLatin1Char(','));
}

// Both setters only record the values, with no range check and no change to what is shown.
void SensorDPI::SetCurrentLevel(int level)
{
    CurrentLevel = level;
}

void SensorDPI::SetLevelCount(int count)
{
    LevelCount = count;
}

void SensorDPI::ShowLevelButtons(int n)
{
    if (!ValidLevel(n))
        return;
    for (int i = 0; i < DpiLevels::Count; ++i) {
        // For example, n = 3 shows levels 0..3 and hides 4..7.
        ui->LevelButtons[i]->setVisible(i <= n);
        ui->LevelBars[i]->setVisible(i <= n);
    }
}

void SensorDPI::MoveLevelMark(int position)
{
    // Position 1 uses MarkPoints[0]. Values outside 1..8 leave the marker where it is.
    if (position >= 1 && position <= DpiLevels::Count)
        ui->label_8->move(MarkPoints[position - 1]);
}

void SensorDPI::InsertLevelItem(int index, const QString &text)
{
    ui->ChooseEvent->insertItem(index, text);
}

void SensorDPI::ClearCountItems()
{
    // The blocker restores the box's earlier blocked state when it goes out of scope. It does not
    // simply unblock.
    const QSignalBlocker blocker(ui->ChooseEvent);
    ui->ChooseEvent->clear();
}

void SensorDPI::SetCountIndex(int index)
{
    ui->ChooseEvent->setCurrentIndex(index);
}

void SensorDPI::BlockCountSignals(bool block)
{
    // Unlike the blockers, this sets the state outright, so callers must pair a true call with a
    // false call.
    ui->ChooseEvent->blockSignals(block);
}

void SensorDPI::BlockSliderSignals(bool block)
{
    ui->horizontalSliderC->blockSignals(block);
}

void SensorDPI::SetSliderEnabled(bool enabled)
{
    ui->horizontalSliderC->setEnabled(enabled);
}

void SensorDPI::SetSliderMinimum(int value)
{
    // Narrowing the range can clamp the slider's value. The blocker keeps that clamp from reaching
    // valueChanged and being written.
    const QSignalBlocker blocker(ui->horizontalSliderC);
    ui->horizontalSliderC->setMinimum(value);
}

void SensorDPI::SetSliderMaximum(int value)
{
    const QSignalBlocker blocker(ui->horizontalSliderC);
    ui->horizontalSliderC->setMaximum(value);
}

void SensorDPI::SetSliderValue(int value)
{
    const QSignalBlocker blocker(ui->horizontalSliderC);
    ui->horizontalSliderC->setValue(value);
}

void SensorDPI::SetValueDisplay(int value)
{
    ui->spinBoxA->setValue(value);
}

void SensorDPI::ShowLevels(const SensorView &view)
{
    ClearCountItems();
    // The slider stays blocked for the whole fill, including the SelectLevel at the end that moves
    // it to the current level's value. None of these moves is written.
    BlockSliderSignals(true);
    SetSliderEnabled(true);
    SetLevelCount(view.LevelCount);
    SetCurrentLevel(view.CurrentLevel);

    BlockCountSignals(true);
    // Colours and count entries come only for the view's Levels. Levels above that keep their
    // earlier colour and value text.
    for (int i = 0; i < view.Levels; ++i) {
        SetLevelColor(i, view.LevelColors[i]);
        InsertLevelItem(i, QString::number(i + 1));
    }
    BlockCountSignals(false);
    MarkCurrentBar(view.CurrentLevel);

    SetSliderMaximum(view.SliderMaximum);
    SetSliderMinimum(view.SliderMinimum);
    for (int i = 0; i < view.Levels; ++i)
        SetLevelText(i, QString::number(view.LevelValues[i]));
    if (view.SliderValueKnown) {
        SetSliderValue(view.SliderValue);
        SetValueDisplay(view.SliderValue);
    }
    // For example, LevelCount 4 shows levels 0..3 and selects the count entry "4". That index
    // change is not blocked, so the host's SensorFilling is what keeps it from being written.
    ShowLevelButtons(view.LevelCount - 1);
    SetCountIndex(view.LevelCount - 1);
    // A current level of -1 moves no marker and selects nothing, and the earlier
    // MarkCurrentBar(-1) left every bar normal.
    if (view.CurrentLevel >= 0) {
        MoveLevelMark(view.CurrentLevel + 1);
        SelectLevel(view.CurrentLevel);
    }
    BlockSliderSignals(false);
}

void SensorDPI::ShowHeldRecord(const FlashDataMap &record)
{
    // The view is worked out by PlanSensorFill from the selected device's context, so it matches
    // what the page itself shows for that record.
    const SensorContext context = LoadSensorContext(State().CurrentDeviceInfo.get(), {});
    ShowLevels(PlanSensorFill(record, context, SensorModel::instance()));
}

void SensorDPI::SetTitle(const QString &title)
{
    ui->label->setText(title);
}

void SensorDPI::SetValueDisplayVisible(bool visible)
{
    ui->spinBoxA->setVisible(visible);
}

void SensorDPI::BlockLevelSignals(bool block)
{
    // Both helpers set the state outright and do not restore it. This one also covers the value
    // box, while BlockEditSignals covers the count box instead.
    for (int i = 0; i < DpiLevels::Count; ++i) {
        ui->LevelButtons[i]->blockSignals(block);
        ui->LevelBars[i]->blockSignals(block);
    }
    ui->horizontalSliderC->blockSignals(block);
    ui->spinBoxA->blockSignals(block);
}

void SensorDPI::BlockEditSignals(bool block)
{
    ui->horizontalSliderC->blockSignals(block);
    ui->ChooseEvent->blockSignals(block);
    for (int i = 0; i < DpiLevels::Count; ++i) {
        ui->LevelButtons[i]->blockSignals(block);
        ui->LevelBars[i]->blockSignals(block);
    }
}
