#include "tests/support/librarycallbacks.h"

#include "platform/devicelib/simulationcontrol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

bool waitForLibraryCallbacks(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (SimulationControl::waitUntilNoCallbackRuns(5)) {
            // What the last callbacks handed to the GUI thread runs now; it may ask for more.
            QCoreApplication::processEvents();
            if (SimulationControl::waitUntilNoCallbackRuns(0))
                return true;
        }
        if (deadline.hasExpired())
            return false;
    }
}

namespace {

// Images the library took, and ends it sent, by its log.
bool everyTakenImageEnded()
{
    int taken = 0;
    for (const CallLog::Call &call : SimulationControl::calls(QStringLiteral("upgrade")))
        taken += call.arguments.contains(QLatin1String(" to v")) ? 1 : 0;
    int ended = 0;
    for (const CallLog::Call &call : SimulationControl::calls(QStringLiteral("upgrade callback")))
        ended += call.arguments.startsWith(QLatin1String("2 ")) ? 1 : 0;
    return ended >= taken;
}

} // namespace

bool waitForUpgradeEnds(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    return QTest::qWaitFor(everyTakenImageEnded, timeoutMs) &&
           waitForLibraryCallbacks(int(qMax<qint64>(0, deadline.remainingTime())));
}
