#include "shell/dialogmain.h"

#include "core/configini.h"
#include "core/connectionkind.h"
#include "core/devicediscovery.h"
#include "core/devicelink.h"
#include "core/devicestate.h"
#include "core/hotplug.h"
#include "core/languageloader.h"
#include "core/languagetables.h"
#include "core/pagepause.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/updatefailinfo.h"
#include "core/worker.h"
#include "macro/containreset.h"
#include "platform/appdir.h"
#include "platform/appinfo.h"
#include "platform/delayms.h"
#include "platform/desktop/keyrepeat.h"
#include "platform/desktop/openedwindows.h"
#include "platform/devicelib/devicelib.h"
#include "platform/diagnostics.h"
#include "platform/sleep.h"
#include "settings/match.h"
#include "settings/updaterepair.h"
#include "shell/deferredpolish.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogs/homedevicewatch.h"
#include "shell/dialogs/languagefilenotice.h"
#include "shell/dialogs/mouseoffline.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/dialogs/updatewarning.h"
#include "shell/firmwareoffer.h"
#include "shell/offlinenoticegate.h"
#include "shell/pagebackground.h"
#include "shell/pixmapprefetch.h"
#include "shell/widgets/theme.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

std::function<bool()> DialogMain::TrayAvailable = [] {
    return QSystemTrayIcon::isSystemTrayAvailable();
};

namespace {

enum Page
{
    HomePageIndex = 0,
    DevicePageIndex = 1
};

// The firmware-writing texts: the notice of a close refused while firmware is written.
constexpr int ClosingWaitsEntry = 5;

// Asked to end on a signal while firmware is written: how often the end is tried again.
constexpr int EndAfterFirmwareCheckMs = 500;

} // namespace

void Ui_DialogMain::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("DialogMain"));
    dialog->resize(1020, 700);
    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 1020, 700);
    frame->setMaximumSize(1020, 700);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    stackedWidgetMain = new QStackedWidget(frame);
    stackedWidgetMain->setObjectName(QStringLiteral("stackedWidgetMain"));
    stackedWidgetMain->setGeometry(0, 0, 1020, 700);
    stackedWidgetMain->setMaximumSize(1020, 700);
    stackedWidgetMain->setStyleSheet(QString());
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_DialogMain::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QLatin1String(ApplicationName));
}

DialogMain::DialogMain(QWidget *parent) : QDialog(parent), ui(new Ui_DialogMain)
{
    ui->setupUi(this);
    LoadLanguageFiles();
    RegistryValues::MigrateLanguageIndex();
    State().CurrentLanguage = StoredLanguage();
    ImageFolder = Theme::PictureFolder(QStringLiteral("Dialog"));

    // The home page shows its window-sized background at once: it is decoded beside the GUI
    // thread while the device page is built.
    PixmapPrefetch background(DialogChange::BackgroundPicture());

    // The device page first: its button page creates the device service the home page starts.
    // Both are made inside the stack that shows them: adding a page made elsewhere moves its
    // whole tree, which resolves every widget's style sheet again.
    // The device page's own stack shows its first page as it is added, which polishes that
    // page: held back like the rest of the hidden page's polish. The stack stands for the device
    // page while it is built (the home page is not made yet).
    DevicePagePolish = new DeferredPolish(ui->stackedWidgetMain, this);
    DevicePagePolish->holdWhile([this] { DevicePage = new Dialog(ui->stackedWidgetMain); });
    DevicePagePolish->setPart(DevicePage);
    background.deliver();
    HomePage = new DialogChange(ui->stackedWidgetMain);
    ui->stackedWidgetMain->addWidget(HomePage);
    ui->stackedWidgetMain->addWidget(DevicePage);
    ui->stackedWidgetMain->setCurrentIndex(HomePageIndex);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(width(), height());
    // While hidden the program lives in the notification area; see closeEvent.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before a key can reach the window: a held key is one press here and in every dialog, so
    // that the repeats of a Return or a Space that opened a dialog, or that answered one, neither
    // act in it nor open it again once it has gone.
    KeyRepeat::Watch();
    NoticeGate = new OfflineNoticeGate(this);
    PostMsg *hub = PostMsg::GetInstance();
    connect(hub, &PostMsg::SigChangeMainDialog, this, &DialogMain::SlotChangeMainDialog);
    connect(hub, &PostMsg::SigChangeSize, this, &DialogMain::SlotChangeSize);
    connect(hub, &PostMsg::SigMouseOffLineo, this, &DialogMain::SlotMouseOffLine);
    connect(hub, &PostMsg::SigUpPageLight, this, &DialogMain::SlotUpPageLight);
    connect(hub, &PostMsg::SigAllLanguage, this, &DialogMain::SlotAllLanguage);
    // Direct: the session manager waits for the answer inside the toolkit's call.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &manager) {
            if (!closeAsTheSessionEnds() && manager.allowsInteraction())
                manager.cancel();
        },
        Qt::DirectConnection);

    SysTrayIcon = new QSystemTrayIcon(QIcon(ImageFolder + QStringLiteral("Logo.png")));
    SysTrayIcon->setToolTip(QLatin1String(ApplicationName));

    const int language = State().CurrentLanguage.load();
    emit hub->SigLanguageSameA(language);
    emit hub->SigLanguageSameB(language);
    emit hub->SigAllLanguage(language);

    // Shown over the window once it shows (setVisible), without holding up the start. As every
    // other notice, it holds the window until it is answered: a notice within the window stayed
    // over the pages the window went on to.
    QStringList damagedFiles;
    for (const LanguageFileProblem &problem : LanguageFileProblems())
        damagedFiles << QDir(AppDir::path()).relativeFilePath(problem.path);
    if (!damagedFiles.isEmpty()) {
        LanguageNotice = std::make_unique<LanguageFileNotice>(damagedFiles);
        LanguageNotice->setWindowModality(Qt::ApplicationModal);
    }
}

DialogMain::~DialogMain()
{
    delete SysTrayIcon;
    delete TrayMenu;
    // The pages before the form: the device page's destructor stops the device service. The
    // stack is hidden first: removing the page it shows would show the next one, and a device
    // page shown for the first time decodes its background only to be deleted.
    ui->stackedWidgetMain->hide();
    delete HomePage;
    delete DevicePage;
}

void DialogMain::setVisible(bool visible)
{
    // Showing a window polishes every widget in it: the hidden device page's pages would parse
    // their style sheets and decode their pictures before the window appears.
    if (visible && !onDevicePage())
        DevicePagePolish->holdWhile([this] { QDialog::setVisible(true); });
    else
        QDialog::setVisible(visible);
    if (visible && LanguageNotice && !LanguageNoticeShown) {
        LanguageNoticeShown = true;
        NoticeFrame::place(LanguageNotice.get(), this, QPoint(0, 0));
        LanguageNotice->show();
    }
}

bool DialogMain::onDevicePage() const
{
    return ui->stackedWidgetMain->currentIndex() == DevicePageIndex;
}

void DialogMain::SlotChangeMainDialog(int page)
{
    DeviceState &s = State();
    s.WriteEnabled = 1;
    PostMsg *hub = PostMsg::GetInstance();
    if (page == HomePageIndex) {
        // A way off the page that comes while the page is being left (a dialog closed by the
        // leaving that goes home itself) is served by the leaving under way.
        if (LeavingDevicePage)
            return;
        const QScopedValueRollback<bool> leaving(LeavingDevicePage, true);
        // Whatever took the program off the page, the page is left (once: the back arrow has left
        // it already), and a pass or a device event still busy for it gives up.
        if (onDevicePage())
            DevicePage->LeavePage(DevicePageExit::Forced);
        else
            DeviceLink::PageLeft();
        emit hub->SigSecondPageChange();
        s.OnDevicePage = 0;
        emit hub->SigMainPageChange();
        DeviceLink::StopServer();
        // The home page gave its background up while the device page showed: decoded beside
        // the GUI thread's wait, in the cache before the page shows and sets its sheet.
        const std::unique_ptr<PixmapPrefetch> background = HomePage->background().prefetch();
        Sleep(PagePause::Scaled(100));
        if (background)
            background->deliver();
        ui->stackedWidgetMain->setCurrentIndex(HomePageIndex);
        DevicePage->background().release();
        FollowHomeDevices();
    } else if (page == DevicePageIndex) {
        // Decoded beside the page's first polish; the page sets its sheet as it shows.
        const std::unique_ptr<PixmapPrefetch> background = DevicePage->background().prefetch();
        // Before the polish: what the page rebuilds is polished with the rest.
        DevicePage->OpenPage();
        DevicePagePolish->release();
        if (background)
            background->deliver();
        ui->stackedWidgetMain->setCurrentIndex(DevicePageIndex);
        HomePage->background().release();
        StartUsbChangedFor(DeviceUsbChanged);
    }
}

void DialogMain::SlotChangeSize(int code)
{
    if (code < 0 || code > 3)
        return;
    if (code == 1 || code == 3) {
        // The device is let go in closeEvent, which every way out passes through.
        close();
        return;
    }
    if (code == 0)
        UsbServer_SetPCDriverStatus(0);
    minimise();
}

void DialogMain::letDeviceGo()
{
    // Nothing may tell the device it is attached again on the way out.
    DeviceLink::PageLeft();
    if (onDevicePage())
        UsbServer_SetPCDriverStatus(0);
    qCDebug(lcDiagnostics) << "close";
    StopUsbChanged();
    DelayMs(PagePause::Scaled(200));
    DeviceLink::StopServer();
}

void DialogMain::minimise()
{
    if (!TrayAvailable()) {
        // No notification area: a hidden window could never be shown again.
        MinimisedWithoutTray = true;
        showMinimized();
        return;
    }
    hide();
    delete TrayMenu;
    TrayMenu = new QMenu;
    ActionMain = new QAction(TrayTextMain, TrayMenu);
    ActionExit = new QAction(TrayTextExit, TrayMenu);
    connect(ActionMain, &QAction::triggered, this, &DialogMain::slotActionMain);
    connect(ActionExit, &QAction::triggered, this, &DialogMain::slotActionExitApp);
    TrayMenu->addAction(ActionMain);
    TrayMenu->addSeparator();
    TrayMenu->addAction(ActionExit);
    SysTrayIcon->setContextMenu(TrayMenu);
    if (!TrayConnected) {
        connect(SysTrayIcon, &QSystemTrayIcon::activated, this,
                &DialogMain::on_activatedSysTrayIcon);
        TrayConnected = true;
    }
    SysTrayIcon->show();
}

void DialogMain::showAgain()
{
    // Only while hidden in the notification area: a second click queued before the first one
    // ran must not announce the program to the device twice.
    if (isVisible() && !SysTrayIcon->isVisible())
        return;
    show();
    if (onDevicePage())
        UsbServer_SetPCDriverStatus(1);
    SysTrayIcon->hide();
}

// The icon and its menu report a click from inside their own event handlers, and hiding the icon
// deletes the toolkit's widget behind it (on an X11 tray). So the window comes back once those
// handlers have returned, from the event loop.
void DialogMain::showAgainLater()
{
    QMetaObject::invokeMethod(this, &DialogMain::showAgain, Qt::QueuedConnection);
}

void DialogMain::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger:
        showAgainLater();
        break;
    default:
        // A right click (Context) opens the icon's context menu by itself: the toolkit pops it
        // up before it reports the click, so running it here as well would nest a second run of
        // the same menu inside the icon's event handler.
        break;
    }
}

void DialogMain::slotActionMain()
{
    showAgainLater();
}

void DialogMain::slotActionExitApp()
{
    // A device cut off in the middle of its firmware waits in boot mode: the program stays until
    // the update or repair has ended.
    if (firmwareRunGoesOn()) {
        tellClosingWaits();
        return;
    }
    // Leave as the page's own close button does, so the page is left (its record cached), the
    // device is told and the device library's threads are stopped before the process ends. A
    // close refused for a macro edit that could not be kept leaves the program running.
    if (close())
        QCoreApplication::exit(0);
}

void DialogMain::SlotUpPageLight() {}

void DialogMain::SlotAllLanguage(int language)
{
    TrayTextMain = DialogMainTexts.text(language, 0, TrayTextMain);
    TrayTextExit = DialogMainTexts.text(language, 1, TrayTextExit);
}

void DialogMain::SlotMouseOffLine(int mode)
{
    DeviceState &s = State();
    // About the mouse the device page shows: once the page has been left (a report queued before,
    // arriving while a close or the back arrow waits for the device) nothing more is told of it.
    if (s.DevicePageLeft.load()) {
        if (!OfflineNoticeGate::IsOpen())
            s.KeepOfflineNotice = 0;
        return;
    }
    if (!NoticeGate->MayOpen()) {
        // The user has read the notice of this action. One still open stays until the user
        // closes it, as this write's own would have.
        RereadOnceItAnswers(s.Selection.generation());
        if (!OfflineNoticeGate::IsOpen())
            s.KeepOfflineNotice = 0;
        return;
    }
    s.MouseOffLineMode = mode;
    MouseOffLine notice;
    NoticeFrame::place(&notice, this, NoticeOffset::MouseOffLine);
    // About the device the device page shows: it goes with the page.
    if (onDevicePage())
        OpenedWindows::Record(&notice, DevicePage);
    RereadOnceItAnswers(s.Selection.generation());
    const OnlineCheckKept onlineCheck;
    notice.exec();
    NoticeGate->Closed();
    s.KeepOfflineNotice = 0;
}

void DialogMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && MinimisedWithoutTray && !isMinimized()) {
        MinimisedWithoutTray = false;
        if (onDevicePage())
            UsbServer_SetPCDriverStatus(1);
    }
    QDialog::changeEvent(event);
}

void DialogMain::closeEvent(QCloseEvent *event)
{
    // Every way out passes here: the close buttons, the notification area's Exit, and the end of
    // the desktop session, which the toolkit turns into a close of this window. The program runs
    // as long as this window: hidden in the notification area it must not end when a notice
    // closes, so the toolkit's quit on the last window is off and closing here ends the event
    // loop instead. Not while an update or repair runs.
    if (firmwareRunGoesOn()) {
        event->ignore();
        tellClosingWaits();
        return;
    }
    const QScopedValueRollback<bool> closing(Closing, true);
    // The device page is left as going home leaves it, before the device is let go: an edit of
    // the shown macro not saved yet is kept. When it cannot be written, the program stays as it
    // was, the edit on its page to be saved, rather than end with it; the macro page has told the
    // user why. Ending on a signal, it ends all the same, and standard error names the file: also
    // when the signal came while the user was being told.
    const DevicePageExit way = EndingOnSignal ? DevicePageExit::BySignal : DevicePageExit::ByUser;
    bool left = !onDevicePage() || DevicePage->LeavePage(way);
    if (!left && EndingOnSignal)
        left = DevicePage->LeavePage(DevicePageExit::BySignal);
    if (!left) {
        event->ignore();
        showAgain();
        return;
    }
    letDeviceGo();
    QDialog::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

bool DialogMain::firmwareRunGoesOn()
{
    // The update engine finishes a stage the library has ended only at its next ticks, a second
    // or two later; nothing is written meanwhile, unless its finish starts the next stage.
    if (DevicePage)
        DevicePage->FinishEndedFirmwareStage();
    return FirmwareRunUnderWay();
}

void DialogMain::closeOnSignal()
{
    // A device cut off in the middle of its firmware waits in boot mode: the program ends once the
    // update or repair has ended, as asked.
    if (firmwareRunGoesOn()) {
        if (!EndAfterFirmware) {
            qWarning() << "asked to end: the program ends once the firmware has been written";
            EndAfterFirmware = new QTimer(this);
            connect(EndAfterFirmware, &QTimer::timeout, this, [this] {
                if (!firmwareRunGoesOn())
                    closeOnSignal();
            });
            EndAfterFirmware->start(EndAfterFirmwareCheckMs);
        }
        return;
    }
    if (EndAfterFirmware)
        EndAfterFirmware->stop();
    EndingOnSignal = true;
    // A close under way waits in something (a notice of the page's edit for the user): the toolkit
    // would ignore a second close. Every run of the event loop ends instead, the notice's with it,
    // and the close goes on as a close on a signal does.
    if (Closing) {
        QCoreApplication::exit(0);
        return;
    }
    close();
}

bool DialogMain::closeAsTheSessionEnds()
{
    // Shown, the toolkit closes the window itself once this request has been answered.
    return isVisible() || close();
}

void DialogMain::tellClosingWaits()
{
    if (!ClosingNotice)
        ClosingNotice = std::make_unique<UpDateWarning>();
    ClosingNotice->SetText(ProgressTexts.text(
        State().CurrentLanguage.load(), ClosingWaitsEntry,
        QStringLiteral("The firmware is being written. The program can be closed once it has "
                       "finished.")));
    ClosingNotice->setWindowModality(Qt::ApplicationModal);
    NoticeFrame::place(ClosingNotice.get(), this, NoticeOffset::UpDateWarning);
    ClosingNotice->show();
    ClosingNotice->raise();
}

void DialogMain::mousePressEvent(QMouseEvent *event)
{
    PressGlobal = event->globalPos();
    PressWindow = pos();
    DragOffset = PressGlobal - PressWindow;
}

void DialogMain::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton && !isMaximized() && !DragOffset.isNull())
        move(event->globalPos() - DragOffset);
}

void DialogMain::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    DragOffset = QPoint();
}

void DialogMain::keyPressEvent(QKeyEvent *event)
{
    if (State().MacroRecording.load() != 0)
        return;
    // Presses anew: the repeats of a held Return or Space never come here (KeyRepeat).
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F12:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit PostMsg::GetInstance()->SigEnterKey();
        return;
    case Qt::Key_Space:
        // Not for a page being left while its close or the back arrow waits for the device.
        if (State().DevicePageShown())
            runPairing(true);
        else if (!onDevicePage())
            spaceOnHomePage();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DialogMain::runPairing(bool pairDeviceSet)
{
    // Closed, the dialog gives the page that shows what the pairing took.
    Match pairing;
    State().PairDeviceSet = pairDeviceSet ? 1 : 0;
    pairing.PrepareMatch();
    NoticeFrame::place(&pairing, this, QPoint(0, 0));
    // Opened for the device the device page shows, as the dialog asks it: it goes with that page.
    if (State().DevicePageShown())
        OpenedWindows::Record(&pairing, DevicePage);
    pairing.exec();
}

void DialogMain::spaceOnHomePage()
{
    const QList<DeviceAllInfo> listed = DeviceLists::instance()->HomeDeviceList.get();
    if (listed.size() != 1 || listed.first().Wired != 0)
        return;
    const DeviceAllInfo device = listed.first();

    UpDateRepair repair;
    NoticeFrame::place(&repair, this, QPoint(0, 0));
    const FirmwareOffer offer =
        CheckFirmwareOffer(device, ReceiverImageKey(ReceiverClass(device.Kind)), repair);
    if (offer.MouseVersion.isEmpty() || offer.MouseImage == offer.ReceiverImage) {
        runPairing(false);
    } else if (offer.ReceiverImage) {
        // About the receiver listed: the question goes with it, as the pairing window does.
        ContainReset question;
        HomeDeviceWatch receiver(&question, device.Path);
        question.SetText(State().HomeNoticeText.get());
        NoticeFrame::place(&question, this, NoticeOffset::ContainResetMainWindow);
        question.exec();
        if (question.Confirmed && !receiver.Gone()) {
            repair.StartForced(0);
            repair.exec();
        }
    } else {
        UpDateWarning warning;
        HomeDeviceWatch receiver(&warning, device.Path);
        warning.SetText(State().UpdateWarningText.get());
        NoticeFrame::place(&warning, this, NoticeOffset::UpDateWarning);
        warning.exec();
    }
}
