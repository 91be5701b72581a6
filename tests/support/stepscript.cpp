#include "tests/support/stepscript.h"

#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTest>

StepScript::StepScript(int stepLimitMs) : m_stepLimitMs(stepLimitMs)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &StepScript::poll);
}

StepScript &StepScript::then(const QString &what, std::function<bool()> ready,
                             std::function<void()> act)
{
    m_steps.append({what, std::move(ready), std::move(act)});
    m_poll.start();
    return *this;
}

bool StepScript::finish()
{
    // The steps' own limits end the wait; this one only keeps a script that never got to run its
    // first step from holding the test.
    static_cast<void>(QTest::qWaitFor(
        [this] {
            return finished() || (!m_failure.isEmpty() && !QApplication::activeModalWidget());
        },
        (m_steps.size() + 1) * m_stepLimitMs));
    if (!finished() && m_failure.isEmpty())
        m_failure = QStringLiteral("the steps did not run");
    return finished();
}

void StepScript::poll()
{
    if (!m_failure.isEmpty()) {
        // Rejected again at each look: a dialog that refuses its close (a firmware run under way)
        // takes it once the run has ended.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
        return;
    }
    if (finished()) {
        m_poll.stop();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_stepStarted < 0)
        m_stepStarted = now;
    const Step &step = m_steps.at(m_next);
    if (step.ready()) {
        ++m_next;
        m_stepStarted = now;
        if (step.act)
            step.act();
        return;
    }
    if (now - m_stepStarted > m_stepLimitMs) {
        const QWidget *modal = QApplication::activeModalWidget();
        m_failure =
            QStringLiteral("step %1 (%2) did not come; %3")
                .arg(m_next + 1)
                .arg(step.what, modal ? QStringLiteral("showing: ") + ModalDriver::describe(modal)
                                      : QStringLiteral("no dialog showed"));
    }
}
