#pragma once

#include "core/devicestate.h"
#include "lighting/lightmodeset.h"
#include "settings/inputpica.h"
#include "settings/inputpicb.h"
#include "settings/ledinfo.h"
#include "settings/receiverheld.h"
#include "settings/updaterun.h"

#include <QButtonGroup>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QTimer;
class Ui_FormSetting;
class UpDateRepair;
class UpDateWarning;

// The settings page of the device page: language, the firmware versions, pairing, the sleep
// time, start with the desktop session, the desktop's mouse settings, the long-range mode and the
// receiver LED mode, and two links. The two receiver sections show only for a device whose model
// and connection have them, once the device has reported them.
//
// The page also holds what the firmware update needs: the one update and repair dialog
// (DeviceState::UpdateDialog), a notice of its own, the two check timers of the update engine,
// and the panels it builds but never shows (LedInfo, InputPicA, InputPicB, LightModeSet).
//
// formsetting.cpp: construction, the hub's slots and the texts; formsettingactions.cpp: what the
// user does on the page; formsettingupdate.cpp: the firmware update engine and its start routines;
// formsettingcheck.cpp: the update check and the ways into the update dialog.
class FormSetting : public QWidget
{
    Q_OBJECT
public:
    explicit FormSetting(QWidget *parent = nullptr);
    ~FormSetting() override;

    // An image of `target` (210 mouse, 211 receiver) for the model named `identifier` whose
    // version differs from deviceVersion; the image found is held for the update engine.
    static bool FindFirmwareFile(int target, const QString &deviceVersion,
                                 const QString &identifier, int cid, int mid);
    // Whether an image is offered for the current device's model; receiverClass 1, 2, 4 or 8
    // names the receiver image, any other class gives false. Nothing is held.
    static bool CheckNewFirmware(int target, const QString &versionText, int receiverClass);

    // The update dialog's start (SigUpdateStart): the receiver's update, or the mouse's at once
    // when the receiver has nothing to install. Not a slot of the meta-object: the by-name
    // connection would look for a widget named "Start".
    void on_Start();

    // The update engine's start routines for the receiver and the mouse (formsettingupdate.cpp).
    // Plain functions, for the same reason: no widget carries these names.
    void on_Receive_clicked();
    void on_Mouse_clicked();

    // The device page opens: the update offer shows again, whatever it showed for before.
    void PageOpened();

    // A stage whose transfer the library has ended, and which the engine would finish at its
    // next ticks, is finished now: the next stage starts, or the run ends (UpdateIdle). Until
    // then the program counts as writing firmware, and a way out would wait for nothing. Nothing
    // happens while the stage is still written, or before its image was handed over.
    void FinishEndedStage();

    // Added to the y of the sections below the sleep time, of the links and to the page height.
    static constexpr int SectionOffset = 80;

    // Texts of the update engine and the update check, in the current language.
    QString UpdateCaption;
    QString UpToDateCaption;
    QString DeviceNotFoundText;
    QString SeveralDevicesText;
    QString DeviceMismatchText;
    QString WiredDeviceMissingText;
    QString NoMatchingDeviceText;
    QString SeveralWiredText;
    QString SeveralReceiversText;

    // The update engine's state (formsettingupdate.cpp), also read by the update check and the
    // update dialog. One step for both targets: only one target runs at a time.
    int UpdateStep = 0;
    // Receivers in normal mode that step 0 found for a receiver update.
    QStringList ReceiverPaths;
    // Receivers waiting in boot mode for the DM, D2M, D4M and D8M image.
    int BootCountDM = 0;
    int BootCountD2M = 0;
    int BootCountD4M = 0;
    int BootCountD8M = 0;
    // 1 when the failure record names the mouse: it waits in boot mode.
    int MouseBootPending = 0;
    // The update runs on its own (a second stage, a repair), not from the user's click.
    bool AutoContinue = false;
    // Why a target's marker shows: 0 it does not, 1 no device found, 2 several.
    int ReceiverMarkerReason = 0;
    int MouseMarkerReason = 0;
    // The last run found no image for the target: its start does nothing until SetVer(4).
    bool ReceiverUpToDate = false;
    bool MouseUpToDate = false;
    bool ReceiverUpdateRunning = false;
    bool MouseUpdateRunning = false;
    // Drive<N>/MID as a number, as step 0 read it.
    int ConfigMid = 0;
    // The update check's model group ("Drive" + (DriveIndex + 1)), the receiver image's model
    // name of the receiver listed beside the mouse, and that of the receiver class a failure
    // record names, which the start looks for.
    QString DriveGroup;
    QString ReceiverModelName;
    QString RepairReceiverModelName;

public slots:
    void SlotLanguageSameB(int language);
    void SetVerText();
    // A sleep time in seconds: selected when it is one of the list's times.
    void SlotLightToFrom(int seconds);
    // Blocking from the device-event callback, with a copy of the receiver LED record.
    void SlotRGBValue(const DongleRGB &rgb);
    void SlotLongRangeMode(bool on);
    void SlotForm();
    void SlotFormB();
    // 0: the version texts of the current device and, with a bin folder, whether an image of
    // another version waits for it (SigUpdateFrame); 1, 2: the receiver's or the mouse's marker
    // cleared; 3: the update caption; 4: the update flags reset; 5: 4 and the version texts; 6:
    // both version texts emptied.
    void SetVer(int what);
    void SlotLabelText(int which, const QString &version);
    void SlotLabelTextB(const QString &version, const QString &flag);
    void SlotFormResetForm();
    void SlotAllLanguage(int language);

    // Whether an update or a repair can start, and with how many targets (UpdateStageCount);
    // otherwise the update dialog holds the reason (formsettingcheck.cpp).
    bool ChechIsUpDate();
    // A hot-plug change while the update dialog shows: the check again, the ready layout when it
    // passes; the dialog is not shown here.
    void SlotCheckUpdate();
    // true: the update dialog opens on the check's result; false: it closes. Neither while an
    // update runs.
    void SlotUpdateFrame(bool show);
    // After one target's update: the other target's, when an image waits for it and the first
    // ended well or had nothing to install.
    void SlotContinue(int value);

private slots:
    void SlotScroolChange(int value);
    void onDongleCheckTimer();
    void onMouseCheckTimer();

    // formsettingactions.cpp
    void on_comboBox_activated(int index);
    void on_checkBox_clicked(bool checked);
    void on_ReUntil_toggled(bool checked);
    void on_ReUntil_2_toggled(bool checked);
    void on_ReUntil_3_toggled(bool checked);
    void on_checkBox_2_toggled(bool on);
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_Receive_2_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The sections the current device's model and connection allow, after a record was read from
    // the device (fromDevice) or restored from a file.
    void ApplyForm(bool fromDevice);
    void ShowSections(bool longRange, bool led);
    void HideLedSection(bool shortLayout);
    void SetSection(const QList<QWidget *> &section, bool visible);
    void ApplyLayout(bool led);
    void ApplyTheme();
    // One of the receiver LED radios changed (mode 1, 2 or 3).
    void LedModeToggled(int mode, bool checked);
    // The receiver did not take the user's change (the user has been told): the control shows
    // again what the receiver holds, or, while the page knows nothing of it, what it showed
    // before the click. Shown without the control's signals, so that showing it sends nothing.
    void ShowLongRangeAgain(bool before);
    void ShowLedModeAgain(int before);
    void ShowUpdateWarning(const QString &text);
    // A choice the user made could not be stored: a full disk or a read-only folder, or a Macro.ini
    // the program could not read, which the notice names.
    void ShowNotStored();
    // The update check's message in the update dialog's notice layout.
    void ShowCheckMessage(const QString &text);
    // The update dialog, placed over the page and shown on the check's result.
    void OpenUpdateDialog();
    // An update runs (or waits for its next step), or an image is being written: the update
    // dialog shows it and is left alone.
    bool UpdateUnderWay() const;
    // A run the update dialog started ended (no target runs any more) without telling the dialog
    // how: nothing to install, no single device to update, the mouse gone after the receiver.
    // The dialog would show its running layout for good; it shows the failure instead.
    void EndDialogRun();

    // The update engine (formsettingupdate.cpp): one step per tick of the target's check timer.
    void PollUpdate(int step, int target, const QString &versionText);
    void PrepareUpdate(int target, const QString &versionText);
    void StartUpgrade(int target, const QString &versionText);
    void WaitForUpgrade(int target);
    void EndUpdate(int target);
    // What a step does when it finds no image, or not exactly one device.
    void NothingToInstall(int target);
    // What a step does when it finds no image it can read for its target, but something under an
    // image's name it cannot read (ReceiverImagesUnread, MouseImagesUnread).
    void ImageUnread(int target);
    // No image was taken for the target: ImageUnread when one may have been there unread, else
    // NothingToInstall.
    void NoImageTaken(int target);
    void NoSingleDevice(int target, int count);
    // The target's upgrade does not start: its failure record could not be written (nothing could
    // repair a device cut off in the middle of it; the dialog names the file), or another
    // transfer has not ended yet. The device keeps its firmware.
    void StageNotStarted(int target, UpdateRun::Began why);
    // What stands under an image's name in bin/ that cannot be read, when the current model's
    // mouse has no image that can: empty when it has one.
    QStringList UnreadMouseImages() const;
    void FinishReceiverUpdate();
    void FinishMouseUpdate();
    // Starts the target's update, unless a transfer has not ended yet.
    void StartUpdate(int target);
    // No transfer is open, so a run may start; otherwise the dialog says the previous transfer
    // has not ended yet, and nothing starts.
    bool TransferMayBegin();
    QString ConfirmStyle() const;
    QString WaitingStyle() const;

    std::unique_ptr<Ui_FormSetting> form;
    // The device whose receiver reported the LED mode shown; empty while the section is hidden.
    QString LedShownFor;
    ReceiverHeld Receiver;
    // The page shows what the receiver reported. The control's handler sends it back, as the
    // user's choice; a send that fails then is none of the user's, and the control shows the
    // report all the same.
    bool ShowingReport = false;
    // The LED mode shown before the user's click (0: none): the radio that goes off reports it,
    // just before the one that comes on.
    int LedModeBefore = 0;
    // Where the user had scrolled the page when the LED section went to wait for the receiver's
    // report (the shorter page pulls the view up); -1 when nothing is kept. The section's return
    // brings the view back there, unless the user has scrolled meanwhile.
    int ScrollKeptAt = -1;
    QString ImageFolder;
    QPoint LabelPos;
    QButtonGroup *LedGroup = nullptr;
    QString ButtonColorText;
    bool FontScaled = false;
    UpDateRepair *UpdateDialog = nullptr;
    // The versions (receiver/mouse) the update offer showed the dialog for since the device page
    // opened; empty when it has not, or when a check since found nothing to offer.
    QString OfferShownFor;
    std::unique_ptr<UpDateWarning> WarningDialog;
    QTimer *DongleCheckTimer = nullptr;
    QTimer *MouseCheckTimer = nullptr;
    // The update dialog's start began a run, and whether the run has shown its end in the dialog
    // (SigProgress of a failure or a success).
    bool DialogRun = false;
    bool DialogRunTold = false;
    // What the receiver's stage of the run found under an image's name in bin/ and could not read,
    // when it found no image it could: its end says the receiver was not updated. The same for the
    // mouse, looked at as the run starts.
    QStringList ReceiverImagesUnread;
    QStringList MouseImagesUnread;
    // The success of the stage under way ends the run (UpdateRun::Run::SuccessIsTheEnd).
    bool StageEndsRun = true;

    // Built with no parent and never shown.
    LedInfo LedInfoPanel;
    InputPicA InputPicAPanel;
    InputPicB InputPicBPanel;
    LightModeSet LightModeSetPanel;
};
