#pragma once

#include "macro/macrosync.h"

#include <QWidget>

#include <memory>
#include <optional>

class Buttoninterface;
class FormSetting;
class Macro;
class PageBackground;
class QButtonGroup;
class QFrame;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Sensor;
class UpDataParam;

// The ways off the device page.
enum class DevicePageExit
{
    // The user leaves: the back arrow, the close button, the notification area's Exit, a close by
    // the desktop.
    ByUser,
    // The page goes whatever happens: the device went away, a firmware update closed unfinished.
    Forced,
    // The program ends on a signal (SIGTERM, SIGHUP, SIGINT).
    BySignal
};

class Ui_Dialog
{
public:
    QFrame *frame_2;
    QFrame *frame_3;
    QToolButton *UpArrow;
    QFrame *frame;
    QLabel *BatteryButtonC;
    QToolButton *ButtonMain;
    QToolButton *SensorButton;
    QToolButton *MacroButton;
    QToolButton *SetButton;
    QToolButton *CloseButton;
    QToolButton *MinButton;
    QProgressBar *progressBar;
    QLabel *label;   // charging mark
    QLabel *label_2; // battery text
    QToolButton *FormSetting;
    QLabel *label_3;
    QToolButton *LightsButton;
    QFrame *line;
    QFrame *line_2;
    QFrame *line_3;
    QFrame *line_4;
    QFrame *line_5;
    QFrame *line_6;
    QFrame *frame_4;
    QVBoxLayout *verticalLayout_4;
    QStackedWidget *stackedWidgetDialog;

    void setupUi(QWidget *page);
    void retranslateUi(QWidget *page);
};

// The device page: the tab buttons over the selected device's pages (buttons, sensor, macro,
// settings), its battery, back to the home page, minimise and close. It also opens the
// parameter-update notice when the device service asks for it, and installs the crash handler.
// The lighting tab and the small settings button are never shown.
class Dialog : public QWidget
{
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr);
    ~Dialog() override;

    // The one parameter-update notice the device service's requests run (tests read its mode).
    UpDataParam *parameterDialog() const { return ParamDialog.get(); }

    // The page's window-sized background, shown from the page's showing on; given up while the
    // page is hidden behind the home page.
    static QString BackgroundPicture();
    PageBackground &background() const { return *Background; }

    // The one way off the page, whatever leaves it, once for each device opened; each way does
    // the rest of its device's part (the status, the server) itself. In this order: a recording
    // ends and an edit not saved yet is kept, its name waiting for the mouse the page was left
    // from (macro page); the page counts as left (DeviceState::DevicePageLeft, until it opens
    // again); a press the user still holds on one of its controls ends, the rest of it reaching
    // none of them; what the page opened (dialogs, notices, file dialogs with their own questions,
    // the colour dialog, menus and the button chooser) closes, each one's caller seeing it
    // cancelled and a late answer changing nothing; the record read from that mouse is saved to
    // its device cache; the device link lets the page go (DeviceLink::PageLeft). A way the user
    // chose asks first: false, and nothing else done, when the edit could not be written; the page
    // stays with the edit and the user has been told. The other ways go on, and say that it was
    // lost.
    bool LeavePage(DevicePageExit way);
    // The page's part of opening it, whatever opens it: it shows its buttons tab, and what it
    // lists from the macro folder (the macro tab's list, the button chooser's macros) is read
    // again, as the folder may have changed while the page was closed. The device's record comes
    // with the device service's pass.
    void OpenPage();
    // The settings page's update engine finishes a stage the library has ended
    // (FormSetting::FinishEndedStage).
    void FinishEndedFirmwareStage();

public slots:
    void WindowClosed();
    void WindowMin();

private slots:
    void on_ButtonMain_clicked();
    void on_SensorButton_clicked();
    void on_MacroButton_clicked();
    void on_LightsButton_clicked();
    void on_UpArrow_clicked();
    void on_SetButton_clicked();
    // No form object answers to these names: connecting by name would look for one and complain.
    void MouseBClicked();
    void MouseCClicked();
    void SlotSecondDialog();
    void SlotUpDataParam(int mode);
    void SlotStartRecord(int state);
    void SlotBattery(bool charging, int level, bool showPercent);
    void SlotMouseIndex(int index);
    void on_CloseButton_clicked();
    void on_FormSetting_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // No level: empty text, the grey fill, no charging mark.
    void ShowNoBatteryLevel();
    void ApplyPictures();
    QList<QToolButton *> Tabs() const;
    // The popups, and the windows the pages opened (rejected when they are dialogs).
    void CloseWhatThePageOpened();

    std::unique_ptr<Ui_Dialog> ui;
    QButtonGroup *ButtonGroupA;
    QButtonGroup *ButtonGroupB;
    Buttoninterface *buttonPage;
    Macro *macroPage;
    Sensor *sensorPage;
    FormSetting *settingPage;
    // Reused for every request of the device service; lives as long as the page.
    std::unique_ptr<UpDataParam> ParamDialog;
    // From its modal run's start until the run has returned.
    bool ParamRunUnderWay = false;
    QString ImageFolder;
    std::unique_ptr<PageBackground> Background;
    // The device went away: the mouse the page showed, kept from before the selection let it go,
    // for the leaving that follows.
    bool DeviceGone = false;
    std::optional<MacroSync::OpenMouse> GoneMouse;
};
