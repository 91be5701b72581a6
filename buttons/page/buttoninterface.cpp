// The button page: construction, button groups and teardown (the form sets its style sheets).
#include "buttons/page/buttoninterface.h"

#include "buttons/model/dpicodes.h"
#include "buttons/page/ui_buttoninterface.h"
#include "core/blockingconnect.h"
#include "core/configini.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/worker.h"
#include "platform/appdir.h"
#include "platform/devicelib/devicelib.h"
#include "sensor/model/sensorheader.h"
#include "shell/widgets/myconmbobox.h"
#include "shell/widgets/mytoolbutton.h"
#include "shell/widgets/theme.h"

#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

Buttoninterface::Buttoninterface(QWidget *parent) : QWidget(parent), ui(new Ui_Buttoninterface())
{
    // setupUi builds every widget the steps below use. It also connects the on_*_clicked slots to
    // their widgets by name.
    ui->setupUi(this);
    // The page offers five rows whatever the model's key count; the others keep working hidden,
    // so that code may still check or relabel them.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             ui->BackMusic, ui->Button7,  ui->Button8,  ui->Button9,  ui->Button10, ui->Button11,
             ui->Button12,  ui->label_13, ui->label_16, ui->label_17, ui->label_18, ui->label_19,
             ui->label_20,  ui->label_21, ui->Number6,  ui->Number7,  ui->Number8,  ui->Number9,
             ui->Number10,  ui->Number11, ui->Number12})
        hidden->hide();

    PostMsg *hub = PostMsg::GetInstance();
    connect(hub, &PostMsg::SigMouseIndex, this, &Buttoninterface::SlotMouseIndex);
    ImageFolder = Theme::PictureFolder(QStringLiteral("Buttoninterface"));
    // Kept for the layout of the user folder; the page stores nothing there.
    QDir().mkpath(UserDir::filePath(QStringLiteral("usersetting/MainPage")));

    // The groups are children of the page, so they go with it. Being exclusive, each keeps one
    // row, category, option or mark checked at a time.
    RowGroup = new QButtonGroup(this);
    CategoryGroup = new QButtonGroup(this);
    OptionGroup = new QButtonGroup(this);
    NumberGroup = new QButtonGroup(this);
    for (QButtonGroup *group : {RowGroup, CategoryGroup, OptionGroup, NumberGroup})
        group->setExclusive(true);
    // SetupButtonGroups must run after the groups exist, since it fills them.
    SetupButtonGroups();
    ButtonColorText = ConfigIni::instance()->color(QStringLiteral("ButtonColor"));

    // The saved macros' buttons, one per macro file.
    BuildMacroButtonList();

    // Hidden, DPI_3 and DPI_9 still stay in CategoryGroup and keep their texts.
    ui->DPI_3->hide();
    ui->DPI_9->hide();
    ui->scrollArea_11->setFrameShape(QFrame::NoFrame);
    Theme::SetComboView(ui->ProjectChoose, new QListView);
    // Set once the list is in place: moved there with its own sheet, it would be styled at once.
    ui->ProjectChoose->view()->setStyleSheet(Theme::ComboListStyle());
    // These definitions serve DpiToCode and CodeToDpi. SensorName, the other half of each lookup,
    // is set each time a record fills the page.
    LoadSensorDefinitions();

    // The device-event callback and the service pass wait until the page has taken the record
    // or reset its model.
    ConnectBlocking(&PostMsg::SigUpDataLightUIButton, this,
                    &Buttoninterface::SlotUpDataButtonUIButton);
    // Cache and import records connect without blocking, unlike the device's record, the reset and
    // the profile answer.
    connect(hub, &PostMsg::SigUpDataButtonUIC, this, &Buttoninterface::SlotUpDataButtonUIB);
    ConnectBlocking(&PostMsg::SigFormReset, this, &Buttoninterface::SlotFormResetButton);
    ConnectBlocking(&PostMsg::SigUpDataConfigUI, this, &Buttoninterface::SlotUpDataConfigUI);
    connect(hub, &PostMsg::SigAddMacroButton, this, &Buttoninterface::SlotAddMacroButton);
    connect(hub, &PostMsg::SigDeleteMacroButton, this, &Buttoninterface::SlotDeleteMacroButton);
    connect(hub, &PostMsg::SigMacroRename, this, &Buttoninterface::SlotMacroRename);
    connect(hub, &PostMsg::SigUpDataMacro, this, &Buttoninterface::SlotUpDataMacro);
    connect(hub, &PostMsg::SigSettingsImporting, this, &Buttoninterface::SlotSettingsImporting);
    connect(hub, &PostMsg::SigSettingsImported, this, &Buttoninterface::SlotSettingsImported);

    // Created after the connections and stopped in the destructor.
    DeviceService = std::make_unique<WorkerThreadOwner>();

    // The page opens on the same page pair that ShowRow and the reset return to.
    ui->stackedWidget->setCurrentWidget(ui->page);
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
    // The main window announces the language once every page exists; until then the form's own
    // texts stand.
    connect(hub, &PostMsg::SigAllLanguage, this, &Buttoninterface::SlotAllLanguage);
}

// Members go in reverse declaration order, so DeviceService is destroyed before ui. Stopping it
// here first ends any pass while the form and the page still exist.
Buttoninterface::~Buttoninterface()
{
    ClearReadAllPending();
    DeviceService->stop();
    StopUsbChanged();
}

void Buttoninterface::SetupButtonGroups()
{
    // The order here fixes each row's index for ShowRow and CheckRowMacro: FireKey is row 0 and
    // Button12 is row 11.
    for (QToolButton *row :
         {ui->FireKey, ui->RightKey, ui->BackKey, ui->StartPause, ui->TopMusic, ui->BackMusic,
          ui->Button7, ui->Button8, ui->Button9, ui->Button10, ui->Button11, ui->Button12})
        RowGroup->addButton(row);
    // DPI_6 and DPI_8 are cast so that the braced list has a single element type.
    for (QToolButton *category :
         {ui->LeftKey_3, ui->RightKey_3, ui->MidKey, ui->BackKey_2, ui->ForWardKey, ui->DPI_2,
          ui->DPI_3, ui->DPI_4, ui->DPI_5, static_cast<QToolButton *>(ui->DPI_6), ui->DPI_7,
          static_cast<QToolButton *>(ui->DPI_8), ui->DPI_9, ui->DPI_10, ui->DPI_11, ui->DPI_12,
          ui->DPI_13})
        CategoryGroup->addButton(category);
    for (QToolButton *option :
         {ui->Player,        ui->StartPause_2,  ui->BackMusic_2,   ui->TopMusic_2,
          ui->Mute,          ui->VolumeUp,      ui->VolumeDown,    ui->VolumeDown_3,
          ui->VolumeDown_4,  ui->VolumeDown_5,  ui->VolumeDown_6,  ui->VolumeDown_7,
          ui->VolumeDown_8,  ui->VolumeDown_9,  ui->VolumeDown_10, ui->VolumeDown_11,
          ui->VolumeDown_12, ui->VolumeDown_13, ui->VolumeUp_4,    ui->VolumeUp_5,
          ui->VolumeUp_6,    ui->VolumeUp_7,    ui->VolumeUp_11,   ui->VolumeUp_12,
          ui->VolumeUp_13,   ui->VolumeUp_15,   ui->VolumeUp_16,   ui->VolumeUp_18,
          ui->VolumeUp_19,   ui->VolumeUp_20,   ui->VolumeUp_21,   ui->VolumeUp_22,
          ui->VolumeUp_23,   ui->VolumeUp_24,   ui->VolumeDown_2,  ui->VolumeUp_2,
          ui->VolumeUp_10,   ui->VolumeUp_8,    ui->VolumeUp_9,    ui->VolumeUp_14,
          ui->VolumeDown_14})
        OptionGroup->addButton(option);
    // Number1 to Number12 parallel the twelve rows; SelectRowOfMark maps mark `number` to its row.
    for (QToolButton *mark :
         {ui->Number1, ui->Number2, ui->Number3, ui->Number4, ui->Number5, ui->Number6, ui->Number7,
          ui->Number8, ui->Number9, ui->Number10, ui->Number11, ui->Number12})
        NumberGroup->addButton(mark);
}

// The names and values are appended together from one header and paired by index for the DPI
// lookups.
void Buttoninterface::LoadSensorDefinitions()
{
    const SensorDefines defines = LoadSensorHeader();
    DefineNames += defines.DefineNames;
    DefineValues += defines.DefineValues;
}

// The result depends on the sensor of the last filled record, so the same DPI can give another
// code after a different model's record.
int Buttoninterface::DpiToCode(int dpi) const
{
    return ::DpiToCode(dpi, SensorName, DefineNames, DefineValues);
}

// This is the inverse lookup for the same sensor, used for DPI-lock labels and the chooser's DPI
// position.
int Buttoninterface::CodeToDpi(int code) const
{
    return ::CodeToDpi(code, SensorName, DefineNames, DefineValues);
}
