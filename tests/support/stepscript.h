#pragma once

#include "tests/support/waitlimit.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Drives the program over several steps as a user would, also while its windows run loops of
// their own (exec()): a timer on the GUI thread, which runs in whatever loop is running, waits for
// each step's condition and then takes its action. When a step's condition does not come within
// the time limit, failure() names the step and the window that shows, and the modal dialogs still
// open are rejected as they can be, so that the test fails instead of waiting in a loop nobody
// ends.
class StepScript : public QObject
{
public:
    explicit StepScript(int stepLimitMs = WaitLimit::ExpectedMs);

    // Adds a step; `what` names it in the failure.
    StepScript &then(const QString &what, std::function<bool()> ready,
                     std::function<void()> act = {});

    // Waits until every step has been taken, or one failed and no modal dialog is left open.
    // False when a step failed.
    [[nodiscard]] bool finish();
    QString failure() const { return m_failure; }

private:
    struct Step
    {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    bool finished() const { return m_next == m_steps.size(); }
    void poll();

    QList<Step> m_steps;
    int m_next = 0;
    int m_stepLimitMs;
    qint64 m_stepStarted = -1;
    QString m_failure;
    QTimer m_poll;
};
