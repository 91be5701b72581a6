#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class HomeDeviceWatch;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;

class Ui_Match
{
public:
    QFrame *MatchA;
    QToolButton *toolButton_2; // decorations
    QToolButton *CloseButton;
    QPushButton *MatchButton; // start; also shows the outcome
    QTextEdit *textEdit;      // the instructions
    QLabel *label;            // the wired-mode notice
    QToolButton *toolButton_3;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The pairing dialog: pairs a mouse held in its pairing state with a receiver. Callers build it
// without a parent, call PrepareMatch, place it and run it with exec(). Start (the button or the
// space bar) runs the device server on the receiver with the dialog's own callback and asks the
// receiver to pair mice of the product's customer id; the dialog then polls once a second until
// the receiver reports the outcome, the receiver disappears or PairTimeLimitMs pass. A pairing
// replaces the device server's callback: closed, the dialog gives the page that shows what it
// needs back (restartDeviceServer), so its callers have nothing to restart.
//
// While a pairing runs the dialog cannot be closed, by its close button, Escape or the window
// system. The pairing's state is the device state's PairResult, PairActive and PairPageRestore.
//
// Opened on the device page, the dialog pairs the page's device and belongs to the page: a
// pairing it starts holds the page (PairPageRestore), and once the page is left (its receiver
// unplugged, the program closing) the dialog starts nothing more and closes, ending a pairing
// still under way: the leave stopped the device server that pairing ran on, so no outcome comes;
// and the leave has handed the watch of the plugs on, so the dialog gives nothing back. Opened on
// the home page for a receiver of its list, the dialog goes the same way once the home page no
// longer lists that receiver (unplugged); the home page keeps the watch of the plugs.
class Match : public QDialog
{
    Q_OBJECT
public:
    // A receiver that keeps answering "pairing" ends as a failure after this long.
    static constexpr int PairTimeLimitMs = 30000;

    explicit Match(QWidget *parent = nullptr);
    ~Match() override;

    // Takes the device to pair: the current device on the device page (the dialog then belongs
    // to that page); otherwise PairDeviceInfo when PairDeviceSet is set; otherwise the first entry
    // of the home page's list, if there is one (with none, pairing stays disabled). Call once,
    // before exec().
    void PrepareMatch();

    // The device library's event callback of a pairing. Runs on a device-library thread.
    static void PairCallback(const unsigned char *header, int headerLength,
                             const unsigned char *payload, int payloadLength);

    // Tests only: another time limit for the dialogs made afterwards; 0 restores PairTimeLimitMs.
    static void setTimeLimitForTests(int milliseconds);

public slots:
    // The close button, Escape and the window system's close: refused while a pairing runs;
    // otherwise the dialog ends (End). The close of the page's leave ends it whatever runs.
    void WindowClosedSet();
    void reject() override;

private slots:
    void on_MatchButton_clicked();
    void onPairTimeupDestroy();
    void onUSBTimeupDestroy();
    void onTextTimeupDestroy();
    void onPairTimeLimit();
    void SlotStopTimer();
    void SlotButtonenable(int enable);
    void SlotAllLanguage(int language);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void StartPair();
    // The dialog's own end of a pairing (receiver gone, time limit): shown as a failure.
    void FailHere();
    // Whether what the dialog was opened for has gone since: the device page it belongs to has
    // been left, or the home page's receiver it pairs is no longer listed. Once gone, it stays
    // gone: a page opened again is another page, a receiver plugged in again another start.
    bool CauseGone();
    enum class Ending
    {
        Closed,    // by the user
        CauseGone, // with the device page it belongs to, or its receiver; see the class comment
        Destroyed, // gone without a close, as the program ends
    };
    // The dialog's one end, whichever way it comes; later calls do nothing. The timers stop, a
    // pairing still under way ends as failed, its hold on the page goes, and the dialog closes;
    // closed by the user, it gives the page that shows what the pairing took (restartDeviceServer).
    void End(Ending how);
    void SetButtonLook(const QString &picture, bool allowed = true);

    std::unique_ptr<Ui_Match> ui;
    quint8 PairAllowed = 0; // the device to pair is wireless
    QString CurrentPath;
    quint8 PairCid = 0;
    QString PairPath;
    QString PairVid;
    QString PairPid;
    quint8 PairWired = 0;
    bool ForDevicePage = false; // opened on the device page, for its device
    // Opened on the home page, for a device its list holds: goes with that device.
    HomeDeviceWatch *HomeWatch = nullptr;
    bool CauseLost = false; // see CauseGone: sticky
    bool Ended = false;
    QString StartText;
    QString PairingText;
    QString FailText;
    QString SuccessText;

    QTimer *PairStatusTimer; // 1000 ms while a pairing runs: status read and receiver check
    QTimer *PairUsbTimer;    // 100 ms from PrepareMatch on: wired or wireless
    QTimer *PairTextTimer;   // 500 ms while a pairing runs: the dots of the button text
    QTimer *PairLimitTimer;  // once per pairing: the time limit
    int PairDotCount = 0;
    QString PairImageFolder;
    QString PairButtonColor;
    QString ButtonStyle; // the style last given to MatchButton
};
