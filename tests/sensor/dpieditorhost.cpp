/*
 * Test helpers that drive a DPI editor widget against simulated devices. selectShippedMouse()
 * gives the devices a fresh state folder, selects a device and loads the sensor model from the
 * drive's config group. filledEditor() then fills an editor from the device's current flash record
 * and shows it. The remaining functions find the editor's child widgets by object name, send it
 * synthetic mouse and wheel events, decode stages and count recorded sends. Both
 * selectShippedMouse() and filledEditor() clear the simulation log last, so the log holds only
 * what happens after them.
 */
#include "tests/sensor/dpieditorhost.h"

#include "core/configini.h"
#include "core/devicestate.h"
#include "platform/devicelib/simulationcontrol.h"
#include "sensor/model/dpicodec.h"
#include "sensor/model/sensorheader.h"
#include "sensor/sensordpi.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/myslider.h"
#include "tests/linksupport/linkfixture.h"
#include "tests/support/child.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace DpiEditorHost {

const QString Mouse = QStringLiteral("M1");

namespace {

// The config group is named by the one-based drive: DriveIndex 0 gives "Drive1".
QString modelGroup()
{
    return QStringLiteral("Drive%1").arg(state().CurrentDeviceInfo.get().DriveIndex + 1);
}

// Press and move report the left button as held and release reports none; a move names no button.
// sendEvent delivers the event before returning.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

bool selectShippedMouse(int kind, int driveIndex)
{
    // Each selection starts from the factory state: the devices keep what they were sent in
    // their state folder, and the next test must not find it there.
    static QScopedPointer<QTemporaryDir> stateFolder;
    // The static pointer keeps the folder alive after return; resetting it deletes the previous
    // test's folder before the new one is handed to the simulation.
    stateFolder.reset(new QTemporaryDir);
    SimulationControl::setStateFolder(stateFolder->path());
    if (!LinkFixture::loadDevices(LinkFixture::receiverWithMouse()) ||
        !LinkFixture::selectDevice(
            LinkFixture::deviceInfo(LinkFixture::receiverPath(), kind, 10, driveIndex)))
        return false;
    state().WriteEnabled = 1;
    loadModel();
    SimulationControl::clearLog();
    return true;
}

void loadModel()
{
    SensorModel &model = SensorModel::instance();
    // The sensor chip comes from the drive's group, so the current device must already be
    // selected.
    model.SensorChip = ConfigIni::instance()->value(modelGroup(), QStringLiteral("Sensor"));
    LoadDpiRanges();
    const SensorDefines defines = LoadSensorHeader();
    model.DefineNames = defines.DefineNames;
    model.DefineValues = defines.DefineValues;
}

void fill(SensorDPI *editor, const FlashDataMap &record)
{
    // Slider and count signals are blocked and SensorFilling is 1 while the editor is set from the
    // record; all are restored at the end.
    editor->ClearCountItems();
    editor->BlockSliderSignals(true);
    editor->SetSliderEnabled(true);
    state().SensorFilling = 1;
    editor->SetLevelCount(record.DpiStageCount);
    editor->SetCurrentLevel(record.CurrentDpiStage);
    // DPIMaxGrade is capped at 8: a value of 10 fills 8 levels. The levels filled come from this
    // cap, not from DpiStageCount.
    const int levels =
        qMin(ConfigIni::instance()->intValue(modelGroup(), QStringLiteral("DPIMaxGrade")), 8);
    editor->BlockCountSignals(true);
    for (int i = 0; i < levels; ++i) {
        const DpiStage &stage = record.DpiStages[i];
        editor->SetLevelColor(i, stageColour(stage));
        editor->InsertLevelItem(i, QString::number(i + 1));
    }
    editor->BlockCountSignals(false);
    editor->MarkCurrentBar(record.CurrentDpiStage);
    LoadDpiRanges();
    const DpiRanges &ranges = SensorModel::instance().DpiRangeTable;
    editor->SetSliderMaximum(ranges.DpiMaxText.toInt());
    editor->SetSliderMinimum(ranges.DpiMinText.toInt());
    for (int i = 0; i < levels; ++i) {
        const int dpi = stageDpi(record.DpiStages[i]);
        editor->SetLevelText(i, QString::number(dpi));
        if (i == record.CurrentDpiStage) {
            editor->SetSliderValue(dpi);
            editor->SetValueDisplay(dpi);
        }
    }
    // The count is passed zero-based and the mark one-based: with 4 stages and stage 2 current,
    // this passes 3, 3 and then 3.
    editor->ShowLevelButtons(record.DpiStageCount - 1);
    editor->SetCountIndex(record.DpiStageCount - 1);
    editor->MoveLevelMark(record.CurrentDpiStage + 1);
    editor->SelectLevel(record.CurrentDpiStage);
    editor->BlockSliderSignals(false);
    state().SensorFilling = 0;
}

void fillFromDevice(SensorDPI *editor)
{
    fill(editor, state().CurrentFlashData.get());
}

std::unique_ptr<SensorDPI> filledEditor()
{
    std::unique_ptr<SensorDPI> editor(new SensorDPI);
    fillFromDevice(editor.get());
    editor->show();
    // If the window is not exposed within the limit, the unique_ptr destroys the editor and null
    // is returned.
    if (!QTest::qWaitForWindowExposed(editor.get(), WaitLimit::ExpectedMs))
        return nullptr;
    SimulationControl::clearLog();
    return editor;
}

void showReportedStage(SensorDPI *editor, int stage)
{
    // WriteEnabled is 0 only while the stage is shown and is set to 1 afterwards, whatever it was
    // before. A stage outside 0..7 only moves the mark.
    state().WriteEnabled = 0;
    editor->MoveLevelMark(stage + 1);
    if (stage >= 0 && stage <= 7) {
        editor->SelectLevel(stage);
        editor->SetCurrentLevel(stage);
    }
    state().WriteEnabled = 1;
}

QToolButton *levelButton(SensorDPI *editor, int level)
{
    // The name is the level's table name plus "Button"; bars add "ButtonA". The level is not
    // range-checked.
    return child<QToolButton>(editor, QLatin1String(DpiLevels::Table[level].Name) +
                                          QLatin1String("Button"));
}

QToolButton *levelBar(SensorDPI *editor, int level)
{
    return child<QToolButton>(editor, QLatin1String(DpiLevels::Table[level].Name) +
                                          QLatin1String("ButtonA"));
}

QLabel *marker(SensorDPI *editor)
{
    return child<QLabel>(editor, QStringLiteral("label_8"));
}

MySlider *slider(SensorDPI *editor)
{
    return child<MySlider>(editor, QStringLiteral("horizontalSliderC"));
}

QSpinBox *valueBox(SensorDPI *editor)
{
    return child<QSpinBox>(editor, QStringLiteral("spinBoxA"));
}

MyConmboBox *countBox(SensorDPI *editor)
{
    return child<MyConmboBox>(editor, QStringLiteral("ChooseEvent"));
}

QToolButton *plusButton(SensorDPI *editor)
{
    return child<QToolButton>(editor, QStringLiteral("AddLevelA"));
}

QToolButton *minusButton(SensorDPI *editor)
{
    return child<QToolButton>(editor, QStringLiteral("ReduceLevelA"));
}

int sliderX(MySlider *slider, int value)
{
    // Takes the value's share of the slider range times the width, rounded up. With min 100, max
    // 1100 and width 200, value 601 gives 0.501 × 200 = 100.2, which becomes 101.
    const double share =
        double(value - slider->minimum()) / (slider->maximum() - slider->minimum());
    return int(std::ceil(share * slider->width()));
}

void press(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos);
}

void moveTo(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseMove, pos);
}

void release(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseButtonRelease, pos);
}

void dragMarker(SensorDPI *editor, int x)
{
    // Presses at the centre of the marker's geometry, then moves and releases at x on the same
    // height.
    const QPoint start = marker(editor)->geometry().center();
    press(editor, start);
    moveTo(editor, QPoint(x, start.y()));
    release(editor, QPoint(x, start.y()));
}

void wheelUp(QWidget *widget)
{
    const QPoint pos = widget->rect().center();
    // An angle delta of 120 on y is one wheel notch upward.
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

int stageDpi(const DpiStage &stage)
{
    return DecodeDpiStage(stage.CodeX, stage.Flags);
}

QString stageColour(const DpiStage &stage)
{
    // Each channel becomes two lowercase hex digits: Red 255, Green 0, Blue 16 give "#ff0010".
    return QStringLiteral("#%1%2%3")
        .arg(stage.Red, 2, 16, QLatin1Char('0'))
        .arg(stage.Green, 2, 16, QLatin1Char('0'))
        .arg(stage.Blue, 2, 16, QLatin1Char('0'));
}

int sends()
{
    // Counts the ProtocolDataUpdate calls that the link fixture recorded.
    return LinkFixture::calls(QStringLiteral("ProtocolDataUpdate"));
}

} // namespace DpiEditorHost
