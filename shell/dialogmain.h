#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class Dialog;
class DeferredPolish;
class DialogChange;
class LanguageFileNotice;
class OfflineNoticeGate;
class QAction;
class QFrame;
class QMenu;
class QStackedWidget;
class QTimer;
class UpDateWarning;

class Ui_DialogMain
{
public:
    QFrame *frame;
    QStackedWidget *stackedWidgetMain;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The program's one top-level window: frameless, 1020 x 700, with the home page (index 0) and the
// device page (index 1) in its page stack. It switches pages and minimises or closes on request
// through the hub, lives in the notification area while hidden, shows the device-offline notice,
// moves when dragged by a free area and gives Escape, F12, Return, Enter and Space their meaning.
class DialogMain : public QDialog
{
    Q_OBJECT
public:
    explicit DialogMain(QWidget *parent = nullptr);
    ~DialogMain() override;

    // Whether the desktop offers a notification area; tests replace the question.
    static std::function<bool()> TrayAvailable;

    QSystemTrayIcon *trayIcon() const { return SysTrayIcon; }
    QMenu *trayMenu() const { return TrayMenu; }
    DialogChange *homePage() const { return HomePage; }
    // The notice naming missing or damaged language files; null when every file was read whole.
    // A window of its own, shown over this one once it shows, that holds it until it is answered.
    LanguageFileNotice *languageNotice() const { return LanguageNotice.get(); }
    Dialog *devicePage() const { return DevicePage; }

    void setVisible(bool visible) override;

    // As the desktop session ends. The toolkit closes the windows that are shown; hidden in the
    // notification area this window is closed here, so that the program ends as it does when
    // shown: the device page is left (its edit kept, what it opened closed, its record cached)
    // and the device is let go. False when the close was refused (an edit that could not be
    // written, which the window then shows, or firmware being written): the session's end is to
    // be cancelled.
    bool closeAsTheSessionEnds();

    // The program is asked to end by a signal (SIGTERM, SIGHUP, SIGINT: a service manager stopping
    // it, a logout that ends the session so, Ctrl+C in its terminal). It closes as a close by the
    // desktop does, except that an edit that cannot be written does not keep it running: standard
    // error names the file. While firmware is written it ends once the update or repair has ended.
    void closeOnSignal();

public slots:
    void SlotChangeMainDialog(int page);
    void SlotChangeSize(int code);
    void SlotMouseOffLine(int mode);
    void SlotUpPageLight();
    void on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void slotActionMain();
    void slotActionExitApp();
    void SlotAllLanguage(int language);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool onDevicePage() const;
    void minimise();
    void showAgain();
    void showAgainLater();
    void runPairing(bool pairDeviceSet);
    void spaceOnHomePage();
    // Whether an update or repair goes on, which every way out waits for: an image is being
    // written, or a stage is to follow. A stage the library has ended is finished first.
    bool firmwareRunGoesOn();
    // A way out refused while firmware is written: the user is told why.
    void tellClosingWaits();
    // The program ends: the device is told the program is gone (from the device page), and the
    // hot-plug reports and the device server are stopped.
    void letDeviceGo();

    QMenu *TrayMenu = nullptr;
    QSystemTrayIcon *SysTrayIcon = nullptr;
    QAction *ActionMain = nullptr;
    QAction *ActionExit = nullptr;
    std::unique_ptr<Ui_DialogMain> ui;
    QPoint DragOffset;
    QPoint PressGlobal;
    QPoint PressWindow;
    DialogChange *HomePage = nullptr;
    Dialog *DevicePage = nullptr;
    // The device page waits behind the home page: its polish waits until the window has shown.
    DeferredPolish *DevicePagePolish = nullptr;
    QString ImageFolder;
    std::unique_ptr<LanguageFileNotice> LanguageNotice;
    bool LanguageNoticeShown = false;
    QString TrayTextMain;
    QString TrayTextExit;
    bool TrayConnected = false;
    // Minimised on a desktop without a notification area: coming back is the window system's
    // restore, which then tells the device the program is back.
    bool MinimisedWithoutTray = false;
    // The device-offline notice opens once per action of the user.
    OfflineNoticeGate *NoticeGate = nullptr;
    // Made at the first refused close; shown without waiting for it, so the refusal returns at
    // once and the firmware run goes on.
    std::unique_ptr<UpDateWarning> ClosingNotice;
    // The device page is being left (SlotChangeMainDialog).
    bool LeavingDevicePage = false;
    // Asked to end by a signal: closing goes on when the edit cannot be written.
    bool EndingOnSignal = false;
    // A close is under way: a signal does not wait for what the close waits in.
    bool Closing = false;
    // Asked to end by a signal while firmware is written: tries again until the run has ended.
    QTimer *EndAfterFirmware = nullptr;
};
