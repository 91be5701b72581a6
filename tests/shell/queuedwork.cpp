/*
 * Shared pieces for the queued-work tests: a tool-button lookup, a predicate matching any widget,
 * a semaphore counting SigUpDataParam emissions, and per-test setup.
 */
#include "tests/shell/queuedwork.h"

#include "core/postmsg.h"
#include "platform/desktop/filedialogs.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/waitlimit.h"

#include <QToolButton>

namespace QueuedWork {

QToolButton *button(const QWidget *parent, const char *name)
{
    return child<QToolButton>(parent, QLatin1String(name));
}

bool anyDialog(QWidget *)
{
    return true;
}

Announcements::Announcements()
{
    // A direct connection releases in the emitting thread, and m_context bounds the connection's
    // lifetime.
    QObject::connect(
        PostMsg::GetInstance(), &PostMsg::SigUpDataParam, &m_context,
        [this](int) { m_made.release(); }, Qt::DirectConnection);
}

bool Announcements::madeAndQueued()
{
    // Waits up to ExpectedMs for one emission and consumes it, so each call needs an emission of
    // its own.
    return m_made.tryAcquire(1, WaitLimit::ExpectedMs);
}

void QueuedWorkTest::initTestCase()
{
    shortenFixedDelays();
}

void QueuedWorkTest::init()
{
    DialogMain::TrayAvailable = [] { return true; };
    FileDialogs::setHandler({});
}

} // namespace QueuedWork
