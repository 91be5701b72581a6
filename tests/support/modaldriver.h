#pragma once

#include "tests/support/waitlimit.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Answers one modal dialog the way a user would. Made before the code under test runs exec();
// while that modal loop runs, a timer on the GUI thread watches the active modal widget and,
// when it is the expected dialog, presses the named child button or sends the key, once.
// When the time limit passes first, a modal dialog still open is rejected so the test does not
// hang, and fired() stays false; so is the expected dialog if it shows later, while the driver
// lives and no newer driver does. A pressed button or a sent key that leaves its dialog open past
// the same limit again gets the dialog rejected, and fired() turns false with "pressed, but the
// dialog stayed open": a broken button or key fails its test within seconds instead of blocking
// exec() until the test runner's own timeout.
class ModalDriver : public QObject
{
    Q_OBJECT
public:
    using Match = std::function<bool(QWidget *modal)>;

    // Matches a dialog by its class name (or a base class) or by its object name.
    static Match named(const QString &classOrObjectName);
    // Matches as named() does, and keeps the text of the dialog's message, its label "label", in
    // *text as the dialog is answered: what the notice told the user.
    static Match keepingText(const QString &classOrObjectName, QString *text);
    // Matches as named() does once the dialog has the keyboard (it is the active window and a
    // widget in it has the focus), so that a key sent goes where a user's would; keeps the object
    // name of the widget with the focus in *keyboardOn.
    static Match withTheKeyboard(const QString &classOrObjectName, QString *keyboardOn);
    // The dialog's class and what it says (its labels' texts, in order), as a failure names a
    // dialog: "Notice: The mouse is offline. | ...".
    static QString describe(const QWidget *dialog);

    ModalDriver(Match dialog, const QString &buttonObjectName,
                int timeoutMs = WaitLimit::ExpectedMs);
    ModalDriver(Match dialog, int key, int timeoutMs = WaitLimit::ExpectedMs);
    ~ModalDriver() override;

    bool fired() const { return m_fired; }
    // Why it did not fire (no dialog, another dialog, no such button); empty once it fired.
    QString failure() const { return m_failure; }

private:
    void poll();
    // Stops looking and arms the close limit, just before the key or the click.
    void answer(QWidget *modal);
    void giveUp();
    void checkClosed();
    // The drivers alive, oldest first.
    static QList<ModalDriver *> &liveDrivers();

    Match m_match;
    QString m_button;
    int m_key = 0;
    bool m_fired = false;
    // The time limit passed before the dialog showed.
    bool m_late = false;
    QString m_failure;
    QTimer m_poll;
    QTimer m_limit;
    QTimer m_closeLimit;
    int m_timeoutMs = 0;
    QPointer<QWidget> m_pressed;
};
