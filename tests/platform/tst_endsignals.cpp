#include "platform/endsignals.h"
#include "tests/support/testmain.h"

#include <QObject>

#include <csignal>
#include <memory>

namespace {

// What `signal` does now: a handler (the test library's own, for some), SIG_DFL or SIG_IGN.
void (*disposition(int signal))(int)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

void setDisposition(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

// The signals that ask the program to end reach it through its event loop.
class TestEndSignals : public QObject
{
    Q_OBJECT

private slots:
    // Each signal is told once, from the event loop, with its number; when the watch's object
    // goes, the signals do what they did before.
    void signalsComeThroughTheEventLoop()
    {
        const auto termBefore = disposition(SIGTERM);
        const auto hupBefore = disposition(SIGHUP);
        auto context = std::make_unique<QObject>();
        QList<int> told;
        QVERIFY(EndSignals::install(context.get(), [&](int signal) { told << signal; }));
        QVERIFY(disposition(SIGTERM) != termBefore);
        QVERIFY(!EndSignals::install(context.get(), [](int) {}));

        raise(SIGTERM);
        raise(SIGHUP);
        raise(SIGTERM);
        // The handler only wrote to the pipe: nothing is told before the loop runs.
        QCOMPARE(told, QList<int>());
        QTRY_COMPARE(told, (QList<int>{SIGTERM, SIGHUP, SIGTERM}));

        context.reset();
        QVERIFY(disposition(SIGTERM) == termBefore);
        QVERIFY(disposition(SIGHUP) == hupBefore);
    }

    // A process started ignoring SIGHUP (under nohup) goes on ignoring it; SIGTERM is watched.
    void anIgnoredSignalStaysIgnored()
    {
        const auto termBefore = disposition(SIGTERM);
        struct sigaction hupBefore = {};
        sigaction(SIGHUP, nullptr, &hupBefore);
        setDisposition(SIGHUP, SIG_IGN);
        auto context = std::make_unique<QObject>();
        QList<int> told;
        QVERIFY(EndSignals::install(context.get(), [&](int signal) { told << signal; }));
        QVERIFY(disposition(SIGHUP) == SIG_IGN);
        raise(SIGHUP);
        raise(SIGTERM);
        QTRY_COMPARE(told, QList<int>{SIGTERM});
        context.reset();
        QVERIFY(disposition(SIGHUP) == SIG_IGN);
        QVERIFY(disposition(SIGTERM) == termBefore);
        sigaction(SIGHUP, &hupBefore, nullptr);
    }
};

ZR35_TEST_MAIN(TestEndSignals)
#include "tst_endsignals.moc"
