#include "platform/endsignals.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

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
        const QList<int> watched{SIGTERM, SIGHUP, SIGINT};
        QList<void (*)(int)> before;
        for (int signal : watched)
            before << disposition(signal);
        auto context = std::make_unique<QObject>();
        QList<int> told;
        QVERIFY(EndSignals::install(context.get(), [&](int signal) { told << signal; }));
        for (int i = 0; i < watched.size(); ++i)
            QVERIFY(disposition(watched.at(i)) != before.at(i));
        QVERIFY(!EndSignals::install(context.get(), [](int) {}));

        raise(SIGTERM);
        raise(SIGHUP);
        raise(SIGINT);
        raise(SIGTERM);
        // The handler only wrote to the pipe: nothing is told before the loop runs.
        QCOMPARE(told, QList<int>());
        QTRY_COMPARE_EXPECTED(told, (QList<int>{SIGTERM, SIGHUP, SIGINT, SIGTERM}));

        context.reset();
        for (int i = 0; i < watched.size(); ++i)
            QVERIFY(disposition(watched.at(i)) == before.at(i));
    }

    // A process started ignoring a signal (SIGHUP under nohup, SIGINT in the background of a
    // shell without job control) goes on ignoring it; SIGTERM is watched.
    void anIgnoredSignalStaysIgnored_data()
    {
        QTest::addColumn<int>("ignored");
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void anIgnoredSignalStaysIgnored()
    {
        QFETCH(int, ignored);
        const auto termBefore = disposition(SIGTERM);
        struct sigaction ignoredBefore = {};
        sigaction(ignored, nullptr, &ignoredBefore);
        setDisposition(ignored, SIG_IGN);
        auto context = std::make_unique<QObject>();
        QList<int> told;
        QVERIFY(EndSignals::install(context.get(), [&](int signal) { told << signal; }));
        QVERIFY(disposition(ignored) == SIG_IGN);
        raise(ignored);
        raise(SIGTERM);
        QTRY_COMPARE_EXPECTED(told, QList<int>{SIGTERM});
        context.reset();
        QVERIFY(disposition(ignored) == SIG_IGN);
        QVERIFY(disposition(SIGTERM) == termBefore);
        sigaction(ignored, &ignoredBefore, nullptr);
    }
};

ZR35_TEST_MAIN(TestEndSignals)
#include "tst_endsignals.moc"
