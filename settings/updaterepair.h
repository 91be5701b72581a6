#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;

class Ui_UpDateRepair
{
public:
    QFrame *AutoRepair;
    QToolButton *CloseButton;
    QToolButton *NewHong;   // cancel
    QLabel *ToolText;       // the fixed notice
    QLabel *ToolText_2;     // the message line
    QToolButton *NewHong_2; // start, or OK when it only closes
    QProgressBar *progressBar_2;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The firmware update and repair dialog. The dialog shows states and routes its buttons; the
// settings page's update engine drives it with SigProgress, the repair flow (its own members,
// updaterepairflow.cpp, with the run in settings/repairrun.h) with SigAutoRepair,
// SigAutoRepairProgress and SigProgress. The settings page keeps one for the whole run
// (DeviceState::UpdateDialog); the main window builds one for a repair the user asked for, and
// the home page's device selection builds one to look for a receiver image. Every instance follows
// the hub.
class UpDateRepair : public QDialog
{
    Q_OBJECT
public:
    explicit UpDateRepair(QWidget *parent = nullptr);
    ~UpDateRepair() override;

    // The layouts (updaterepair.cpp).
    void ResetUi();
    void ShowReady();
    // After the message was put into the message line.
    void ShowNotice();
    void ShowRunning();
    // The message line's text; every text the line shows goes through here, to show whole
    // (NoticeFrame::fitMessage).
    void SetNoticeText(const QString &text);
    // A run that did not start: the failure record of its stage could not be written (the file is
    // named), and nothing was written to the device.
    void ShowNotStarted();
    // The device a failure record names already has its image, so nothing was written: its
    // record went, or, when `recordRemoved` is false, stays (the file is named) and keeps Repair
    // offered.
    void ShowDeviceCurrent(bool recordRemoved);
    // A failure record whose device answers in normal mode with another version and was never
    // written: its record went, or, when `recordRemoved` is false, stays (the file is named).
    void ShowDeviceUnchanged(bool recordRemoved);
    // A run that found no image it could read for `target` (the receiver, 211, or the mouse,
    // 210), while `files` under an image's name in the program folder cannot be read: the
    // installation is damaged, and the device keeps its firmware, whatever the other's stage did.
    void ShowImageUnread(int target, const QStringList &files);
    // No image for `target` to write: a notice that none was found, or, when something under an
    // image's name cannot be read, that the device is not updated, naming what.
    void NoticeNoImage(int target);
    // A start while a firmware transfer has not ended yet (UpgradeTransfer): nothing starts.
    void ShowPreviousNotEnded();

    // Whether an image is being written now, by a repair or by the settings page's update engine:
    // the dialog cannot be closed then.
    static bool ImageBeingWritten();
    // The owner's word on whether the run it started still goes on, also between its stages and
    // before the first image is handed over: from the start to the end layout nothing closes the
    // dialog while it does. Without one, the repair's and the engine's flags decide.
    void SetRunUnderWay(std::function<bool()> underWay);

    // The repair flow (updaterepairflow.cpp). True when the devices fit the failure record and its
    // image waits: the ready layout is to be shown. Otherwise a notice says why, or nothing is
    // shown when there is no record; a record whose device is already current is removed, and
    // the dialog says that the device needed nothing (or that the record stays).
    bool RepairCheck();
    // Writes the pending image: the receiver's first, then the mouse's.
    void StartUpgrade();
    // A repair the user asked for on the device the main window examined (the one entry of
    // HomeDeviceList), with the receiver image its lookup left in PendingImages; `index` is not
    // used. A dialog that has run a check repairs what the check found instead.
    void StartForced(int index);
    // The image lookup of FormSetting::FindFirmwareFile, keeping what it takes in PendingImages;
    // the image held for the update engine stays as it is.
    bool FindFirmwareFile(int target, const QString &deviceVersion, const QString &identifier,
                          int cid, int mid);

    quint8 ForcedStart = 0;
    int FailTarget = 0;
    // The Config.ini group of the repaired model, and its receiver image's model name.
    QString ModelSection;
    QString ReceiverImageName;
    // An image waits for the next start.
    quint8 ImagePending = 0;
    // The image the last lookup took: no entry or one (the whole file). A start writes a copy.
    QList<QByteArray> PendingImages;

    // Texts of the current language.
    QString CancelText;
    QString NoDeviceText;
    QString ManyDevicesText;
    QString RepairButtonText;
    QString MouseRepairDeviceText;
    QString ReceiverRepairDeviceText;
    QString NoImageText;
    QString WiredConflictText;
    QString WirelessConflictText;
    QString ReadyText;
    QString RunningText;
    QString RepairDoneText;
    QString RepairFailText;
    // With the file's name for %1.
    QString NotStartedText;
    QString MouseNotWrittenText;
    // The receiver was repaired and the mouse needed nothing.
    QString MouseCurrentText;
    // The device of a failure record needed nothing; with the record's file for %1, the record
    // could not be removed.
    QString DeviceCurrentText;
    QString RecordKeptText;
    // The receiver was repaired and the mouse, whose stage was due, never answered.
    QString MouseSilentText;
    // The receiver, or the mouse, was not updated, as its image cannot be read; with the files
    // for %1.
    QString ReceiverImageUnreadText;
    QString MouseImageUnreadText;
    // A start while the previous transfer has not ended.
    QString PreviousNotEndedText;
    // The device of a failure record was never written and keeps its firmware.
    QString DeviceUnchangedText;
    // The update wrote the receiver and not the mouse, whose stage was to follow.
    QString ReceiverWrittenText;
    // The repair wrote the receiver and not the mouse, and no record keeps Repair offered for it.
    QString MouseNeedsUpdateText;
    QString OkText;

public slots:
    // Escape and the window's close request: as the close button, refused while an image is
    // being written.
    void reject() override;

private slots:
    void on_CloseButton_clicked();
    void on_NewHong_clicked();
    void SlotAutoRepair(int result);
    void SlotAutoRepairProgress(int value);
    void SlotAllLanguage(int language);
    // 0: the bar at `value`; 1: failed, OK to close; 2: done; 5: failed half way, the bar at 50;
    // 6: failed, the start button left as it is; any other type changes nothing.
    void SlotProgress(int value, int type);
    void on_NewHong_2_clicked();
    void SlotRepairCheckUpdate();
    void onRepairTimer();

private:
    // A notice with `text` in the message line.
    void Notice(const QString &text);
    // That `target`'s device was not updated, as `files` cannot be read.
    QString ImageUnreadText(int target, const QStringList &files) const;
    // The end of a run with `text` in the message line: the dialog can be closed again, and the
    // start button, when `offerOk`, says OK.
    void ShowEnded(const QString &text, bool offerOk);
    // The failure's end layout; its bar never says that the whole run went through.
    void ShowFailed(bool offerOk);
    // Nothing closes the dialog while an image is being written, nor while it shows a run that
    // goes on.
    bool Closable() const;
    // The close buttons' steps: nothing unless Closable; else the page is told how the update
    // ended, and the dialog closes.
    void CloseRequested();
    // What a forced start on a dialog that has run no check repairs; false (with a notice) when
    // there is not exactly one device.
    bool PrepareForcedRepair();

    std::unique_ptr<Ui_UpDateRepair> ui;
    QString ImageFolder;
    // The last check derived the model, names and ids of the repair (or a forced start did).
    bool RepairPrepared = false;
    // A forced start writes the caller's image as it is.
    bool ForcedImage = false;
    // While a repair this dialog started runs: watches the library's silence, and after the
    // receiver's stage looks for the mouse (RepairRun::Poll).
    QTimer *RepairTimer = nullptr;
    // The running layout shows: set by ShowRunning, cleared by every other layout and every end.
    bool RunShown = false;
    // The update wrote the receiver and not the mouse: the ready layout that follows, for the
    // mouse, says so in its message line. Any other layout lets it go.
    bool ReceiverWrittenNote = false;
    // The dialog shows the reset layout or what the checks found since: a device change checks
    // again (SlotRepairCheckUpdate). Set by ResetUi, cleared by a start and by every end; the
    // end's text stays until the dialog is closed and opened anew.
    bool ChecksFollowDevices = false;
    std::function<bool()> RunUnderWay;
};
