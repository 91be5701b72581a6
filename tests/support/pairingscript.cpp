/*
 * A 10 ms poll drives a list of steps against the active modal Match dialog. Each tick tests the
 * step at m_next; when its condition holds, its action runs and the next step's clock starts. A
 * step's limit counts from the previous action, or, for the first step, from the first tick that
 * saw the dialog. Past the limit the poll stops, failure() is set and the dialog is closed. With
 * no steps, finished() holds from the start and the poll never acts.
 */
#include "tests/support/pairingscript.h"

#include "core/devicestate.h"
#include "settings/match.h"
#include "tests/support/child.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

PairingScript::PairingScript(int stepLimitMs) : m_stepLimitMs(stepLimitMs)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &PairingScript::poll);
    m_poll.start();
}

PairingScript &PairingScript::then(const QString &what, Condition ready, Action act)
{
    m_steps.append({what, std::move(ready), std::move(act)});
    return *this;
}

PairingScript &PairingScript::close(const QString &what, Condition ready)
{
    return then(what, std::move(ready), PairingLook::clickClose);
}

void PairingScript::poll()
{
    auto *dialog = qobject_cast<Match *>(QApplication::activeModalWidget());
    if (!dialog || finished())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_stepStarted < 0)
        m_stepStarted = now;
    const Step &step = m_steps.at(m_next);
    if (step.ready(dialog)) {
        // The step advances and the clock resets before the action runs. Once the last step has
        // acted, the timer stops.
        ++m_next;
        m_stepStarted = now;
        step.act(dialog);
        if (finished())
            m_poll.stop();
        return;
    }
    if (now - m_stepStarted > m_stepLimitMs) {
        // Steps are numbered from 1 in the message, so a stall at m_next 0 reads "step 1".
        m_failure = QStringLiteral("step %1 (%2) did not come; the button showed \"%3\"")
                        .arg(m_next + 1)
                        .arg(step.what, PairingLook::buttonText(dialog));
        m_poll.stop();
        // A pairing still running would refuse the close.
        DeviceState::instance()->PairActive = 0;
        dialog->WindowClosedSet();
    }
}

QString PairingLook::buttonText(Match *dialog)
{
    return child<QPushButton>(dialog, QStringLiteral("MatchButton"))->text();
}

bool PairingLook::buttonEnabled(Match *dialog)
{
    return child<QPushButton>(dialog, QStringLiteral("MatchButton"))->isEnabled();
}

bool PairingLook::buttonShows(Match *dialog, const char *picture)
{
    // Looks for "/picture)", as in a url(...) of the style sheet, so "Pair.png" does not match a
    // sheet that names "/PairSuccess.png)".
    return child<QPushButton>(dialog, QStringLiteral("MatchButton"))
        ->styleSheet()
        .contains(QLatin1String("/") + QLatin1String(picture) + QLatin1Char(')'));
}

void PairingLook::clickStart(Match *dialog)
{
    child<QPushButton>(dialog, QStringLiteral("MatchButton"))->click();
}

void PairingLook::clickClose(Match *dialog)
{
    child<QToolButton>(dialog, QStringLiteral("CloseButton"))->click();
}

void PairingLook::pressKey(Match *dialog, int key)
{
    // Where the keyboard goes: the widget that has the focus in the dialog, if any.
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key(key));
}
