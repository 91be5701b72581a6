#pragma once

#include "tests/support/modaldriver.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QDialog;

// Closes the modal dialogs a test does not answer itself. While it lives, a timer on the GUI
// thread watches the active modal widget and counts the showings of the dialogs that `dialog`
// matches. The first `answered` showings are the test's own (a ModalDriver answers them, however
// long it takes); a later one still open `graceMs` after it showed is rejected, as a user would
// close it, and noted with its class and its texts. A notice that comes once too often, or one
// nobody closes, so ends its exec() within seconds: the test goes on and fails on swept(), saying
// what showed, instead of waiting in it until the runner's own time limit, which runs no later
// row.
class ModalSweeper : public QObject
{
    Q_OBJECT
public:
    explicit ModalSweeper(ModalDriver::Match dialog, int answered = 0, int graceMs = 2000);
    ~ModalSweeper() override;

    // The dialogs closed, in the order they showed: "MouseOffLine: The mouse is offline. ...".
    QStringList swept() const { return m_swept; }
    // swept() in one line, for a failure message.
    QString sweptText() const;

private:
    struct Showing
    {
        QPointer<QDialog> dialog;
        QElapsedTimer since;
        bool answered;
    };

    bool eventFilter(QObject *watched, QEvent *event) override;
    void poll();

    ModalDriver::Match m_match;
    int m_answered;
    int m_graceMs;
    int m_showings = 0;
    QTimer m_poll;
    // The matching dialogs shown and not hidden since.
    QList<Showing> m_open;
    QStringList m_swept;
};
