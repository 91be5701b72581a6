/*
 * Tracks every top-level QDialog through an application-wide event filter and rejects the active
 * modal one from a 10 ms poll. The filter keeps m_open, one entry per matching dialog now shown,
 * numbered in showing order so the first `answered` are exempt. The poll only reads and trims that
 * list, and m_swept keeps what it closed.
 */
#include "tests/support/modalsweeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <algorithm>

ModalSweeper::ModalSweeper(ModalDriver::Match dialog, int answered, int graceMs)
    : m_match(std::move(dialog)), m_answered(answered), m_graceMs(graceMs)
{
    // Showings are counted as the dialogs show: a dialog closed and shown again at once (some are
    // kept and reused) would look to the timer as if it had never closed.
    qApp->installEventFilter(this);
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalSweeper::poll);
    m_poll.start();
}

ModalSweeper::~ModalSweeper() = default;

QString ModalSweeper::sweptText() const
{
    return QStringLiteral("%1 dialog(s) showed past the %2 answered, left open and closed: %3")
        .arg(m_swept.size())
        .arg(m_answered)
        .arg(m_swept.join(QStringLiteral("; ")));
}

bool ModalSweeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    // Any Show or Hide drops the dialog's earlier entry, so a dialog hidden and shown again gets a
    // new number and a new grace period.
    const auto open = std::find_if(m_open.begin(), m_open.end(), [dialog](const Showing &showing) {
        return showing.dialog == dialog;
    });
    if (open != m_open.end())
        m_open.erase(open);
    if (event->type() == QEvent::Show && m_match(dialog)) {
        ++m_showings;
        // With answered 1, the first showing is exempt and the second can be swept.
        Showing shown{dialog, QElapsedTimer(), m_showings <= m_answered};
        shown.since.start();
        m_open.append(shown);
    }
    return false;
}

void ModalSweeper::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    const auto showing = std::find_if(m_open.begin(), m_open.end(), [dialog](const Showing &open) {
        return open.dialog == dialog;
    });
    if (showing == m_open.end() || showing->answered || showing->since.elapsed() < m_graceMs)
        return;
    // Described before the reject, while its texts still show. The entry is erased first because
    // reject() hides the dialog, and the Hide reaching eventFilter would otherwise erase the same
    // entry under the held iterator.
    m_swept << ModalDriver::describe(dialog);
    m_open.erase(showing);
    dialog->reject();
}
