#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QDialog;

// A modal dialog that the code under test runs with exec(), and that no helper of the test
// answers, holds the test function in exec(): nothing more of the test runs until the runner's
// time limit ends the whole program, saying no more than where it was. Made once for each test
// program that drives widgets (testmain.h), this watch rejects such a dialog once it has held the
// GUI thread for `limitMs` (WaitLimit::StretchedMs there: twice the limit for what will come, so
// that every helper that answers dialogs, ModalDriver, ModalSweeper, PairingScript, has had its go
// by then), and fails the test function that was running, naming the dialog and what it says. The
// test then goes on past it to its end.
//
// Only a dialog in a loop of its own counts: one shown modally without exec() holds nothing, and
// the test that showed it goes on beside it.
class UnansweredDialogs : public QObject
{
public:
    // `failTest` false: the dialogs are rejected and noted only, for the watch's own test.
    explicit UnansweredDialogs(int limitMs, bool failTest = true);
    ~UnansweredDialogs() override;

    // The dialogs rejected so far, as the failures name them.
    QStringList rejected() const { return m_rejected; }

private:
    struct Shown
    {
        QPointer<QDialog> dialog;
        // The depth of the GUI thread's event loops as the dialog showed: exec() runs its own
        // loop one deeper.
        int loopLevel = 0;
        // When the dialog began to hold the thread; -1 while it does not.
        qint64 holdingSince = -1;
    };

    bool eventFilter(QObject *watched, QEvent *event) override;
    void look();

    int m_limitMs;
    bool m_failTest;
    QElapsedTimer m_clock;
    QHash<const QObject *, Shown> m_shown;
    QStringList m_rejected;
    QTimer m_timer;
};
