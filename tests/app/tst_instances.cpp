#include "platform/singleinstance.h"
#include "tests/support/appprocess.h"
#include "tests/support/namedpipe.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>

namespace {

// The real program in this test's own HOME and runtime folder, so every copy started here and
// the test itself meet at the same single-instance lock; true once its first window is shown.
bool startInTestHome(AppProcess &program)
{
    program.shareTestHome();
    return program.start() && program.waitForWindow();
}

bool running(AppProcess &program)
{
    return !program.waitForExit(0);
}

bool lockIsHeldElsewhere()
{
    SingleInstance probe;
    return !probe.tryAcquire();
}
} // namespace

class TestInstances : public QObject
{
    Q_OBJECT
private slots:
    void aKilledInstanceDoesNotBlockTheNextStart()
    {
        QVERIFY(!lockIsHeldElsewhere());
        {
            AppProcess first;
            QVERIFY(startInTestHome(first));
            QVERIFY(lockIsHeldElsewhere());
            QVERIFY(first.kill());
            QVERIFY(first.crashed());
        }
        QVERIFY(!lockIsHeldElsewhere());

        AppProcess next;
        QVERIFY(startInTestHome(next));
        // The lock is only ever taken by a first instance; a second one shows its notice
        // without it.
        QVERIFY(lockIsHeldElsewhere());

        AppProcess another;
        QVERIFY(startInTestHome(another));
        QVERIFY(running(another));
        QVERIFY(next.kill());
        // The notice of the second copy is still waiting for its answer; it never took the lock.
        QVERIFY(!lockIsHeldElsewhere());
        QVERIFY(another.kill());
    }

    // The already-running notice reads its texts from the language file itself: a named pipe in
    // its place (nobody writes into it) must not hold the second start before its notice. The
    // test holds the lock, so the program it starts is the second one.
    void noticeComesOverANamedPipe()
    {
        SingleInstance first;
        QVERIFY(first.tryAcquire());
        AppProcess second;
        second.shareTestHome();
        const QString folder =
            second.useOwnProgramFolder({QStringLiteral("Picture"), QStringLiteral("usersetting"),
                                        QStringLiteral("driver_sensor.h")});
        QVERIFY(!folder.isEmpty());
        const QString pipe = QDir(folder).filePath(QStringLiteral("Language/0-English.xml"));
        QVERIFY(makeNamedPipe(pipe));

        // Well within the window's own wait: a start held by the pipe is let go before it.
        const PipeWatch watch({pipe}, 4000);
        QVERIFY(second.start());
        QVERIFY2(second.waitForWindow(), second.standardError().right(4000).constData());
        QVERIFY2(!watch.released(), "the notice waited for the pipe's writer");
        QVERIFY(second.stop());
    }
};

ZR35_TEST_MAIN(TestInstances)
#include "tst_instances.moc"
