#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class DialogMain;
class QWidget;

// The pairing dialog the device page opens belongs to the page: the page's leave takes it along,
// a pairing under way included, and the home page then follows the devices, whatever the order of
// the unplug, the plug and the dialog's end. Two test programs: tst_pairingleavesthepage (the
// settings tab's Pair button, and the pairings that stay where they were opened) and
// tst_spacepairingleavesthepage (the space bar). The mouse "M" of OneReceiverSet (homebench.h)
// behind the receiver "R", and the receiver "R2", unplugged, with the mouse "M2" of the same
// model: identical to R once plugged in.
namespace PairingLeavesThePage {

extern const QString Receiver;
extern const QString Mouse;
extern const QString IdenticalReceiver;
extern const QByteArray DeviceSet;

// How the user opens the pairing dialog on the device page.
enum class WayIn
{
    PairButton, // the settings tab's Pair
    Space       // the space bar
};

// When the receiver comes back.
enum class PlugBack
{
    // As the page is left, before the pairing dialog has gone.
    AsThePageIsLeft,
    // Once the dialog has gone.
    AfterTheDialogWent
};

// Drives the pairing dialog opened on the device page as a user would, and pulls the receiver
// out from under it: as soon as the dialog shows, its start is clicked (when `start`), and once
// it pairs (or at once) the receiver goes. As the window goes home, a dialog that paired nothing
// must have gone already; the user clicks the start of one still there ("Pairing failed" is a
// button too), and with PlugBack::AsThePageIsLeft the receiver comes back. The dialog must then go
// with the page: one still open over the home page after the wait limit is noted and closed (a
// pairing it runs ended first), and so is any other window open over the home page, so that the
// test fails instead of waiting in them.
class PairingUnplug : public QObject
{
public:
    PairingUnplug(const DialogMain &window, bool start, PlugBack plugBack);

    bool unplugged() const { return m_unplugged; }
    // What went wrong: the dialog not shown, no pairing, windows left open over the home page.
    QStringList failure() const { return m_failure; }

private:
    void poll();
    void pageLeft();
    void closeOverHome(QWidget *modal);

    const DialogMain &m_window;
    const bool m_start;
    const PlugBack m_plugBack;
    bool m_started = false;
    bool m_unplugged = false;
    QElapsedTimer m_home; // since the window went home
    QStringList m_failure;
    QTimer m_poll;
    QTimer m_limit;
};

// Opens the pairing dialog on the device page the way given; returns once the dialog's run is
// over (the space bar and the button run it modally).
void openPairing(DialogMain &window, WayIn way);

// The home page follows the devices once the pairing dialog has gone: the receiver back shows its
// tile; a second, identical receiver brings the notice of identical devices, and gone again, the
// tile again; the mouse falling asleep turns its tile offline.
[[nodiscard]] bool homePageFollowsTheDevices(const DialogMain &window);

// What the two test programs share: the fixed delays shortened, and each test function starting
// with the user's folders made and no cache of the mouse.
class PairingTest : public QObject
{
    Q_OBJECT

protected:
    // The columns of a table of unplugUnderThePairing: WayIn "way", bool "start" (a pairing is
    // started before the unplug), PlugBack "plugBack".
    static void addColumns();
    // The device page opened and a setting changed on it, the pairing dialog opened on it and
    // the receiver pulled out from under it (PairingUnplug): the dialog goes with the page,
    // nothing more is asked of the receiver, the mouse's cache holds the change, and the home
    // page follows the devices.
    void unplugUnderThePairing();

private slots:
    void initTestCase();
    void init();
};

} // namespace PairingLeavesThePage

Q_DECLARE_METATYPE(PairingLeavesThePage::WayIn)
Q_DECLARE_METATYPE(PairingLeavesThePage::PlugBack)
