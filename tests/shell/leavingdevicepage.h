#pragma once

#include "tests/support/modaldriver.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class Dialog;
class DialogMain;
class QAbstractButton;
class QWidget;
class SensorDPI;

// Whatever takes the program off the device page, the page's part of leaving is the same: a
// recording ends, an edit not saved yet is kept for the mouse that was left, and what the page
// opened goes with it. Two test programs: tst_leavingdevicepage on what the page opened, and
// tst_leavingwithanedit on the recording and the edit. The mouse "M" of OneReceiverSet
// (homebench.h) behind the receiver "R", and the macro "Kept" (keptmacro.h).
namespace LeavingDevicePage {

extern const QString Receiver;
extern const QString Mouse;
// The fifth row of the button page holds button slot 3.
constexpr int KeptSlot = 3;
// The macro page's texts: the page stays with an edit that could not be written; the page went and
// the edit is lost, %1 the file.
constexpr int EditStaysText = 29;
constexpr int EditLostText = 30;

// The macro record the mouse holds in `slot`.
QByteArray storedMacro(int slot);
// The device record of the macro file "Kept" as it is now.
QByteArray keptRecord();

QAbstractButton *button(const QWidget *parent, const char *name);
int shownTab(const Dialog *page);
QString shownPart(const QWidget *page, const char *stack);
QWidget *buttonPage(const Dialog *page);

// Binds "Kept" to the fifth row as the user does: the row, the macro category, the macro.
[[nodiscard]] bool bindKept(Dialog *page);
// The window shown on the device page as a user finds it, the parameter update over, and active:
// keys typed go to it.
[[nodiscard]] Dialog *openAndActivate(DialogMain &window);
// Pulls the receiver out: the window goes home.
[[nodiscard]] bool unplugReceiver(const DialogMain &window);
// The receiver back and the device page opened again from its tile.
[[nodiscard]] Dialog *plugBackAndOpen(DialogMain &window);

// The sensor tab's DPI editor.
SensorDPI *dpiEditor(const Dialog *page);
// What the DPI editor shows of its levels' colours: each level's colour and its bar's style.
QStringList shownColours(const Dialog *page);

// Watches the modal dialogs while the receiver is pulled out from under one: as soon as the
// dialog `unplugUnder` shows (a class or object name; empty: at unplug()), the receiver goes.
// A modal dialog still or newly open once the window shows the home page is noted and rejected,
// so that the test fails instead of waiting in it; so is one still open on the device page after
// the limit for what will come (waitlimit.h).
class UnplugWatch : public QObject
{
public:
    UnplugWatch(const DialogMain &window, const QString &unplugUnder);

    // The library's log cleared, then the receiver pulled out.
    void unplug();
    bool unplugged() const { return m_unplugged; }
    // What went wrong: dialogs left open, or shown once the window was home.
    QStringList failure() const { return m_failure; }

private:
    static QString name(const QWidget *widget);
    void poll();

    const DialogMain &m_window;
    ModalDriver::Match m_dialog;
    QString m_under;
    bool m_unplugged = false;
    QStringList m_failure;
    QTimer m_poll;
    QTimer m_limit;
};

// A dialog the device page opens, and how the user opens it.
struct Opener
{
    QString dialog;
    std::function<void(Dialog *page)> open;
};

// What the two test programs share: each function starts with the macro "Kept" in the user's
// folder, waiting for no mouse.
class LeavingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
};

} // namespace LeavingDevicePage

Q_DECLARE_METATYPE(LeavingDevicePage::Opener)
