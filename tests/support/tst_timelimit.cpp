#include "tests/support/ownprocess.h"
#include "tests/support/testmain.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Where the child process of saysWhereTheTestWas stalls.
const char *const StallVariable = "ZR35_TIME_LIMIT_STALL";

// Far beyond the child's limit: only the watch (or the parent, failing) ends it.
void stall()
{
    std::this_thread::sleep_for(std::chrono::minutes(5));
}

bool stallsAt(const char *where)
{
    return qgetenv(StallVariable) == where;
}

} // namespace

class TestTimeLimitWatch : public QObject
{
    Q_OBJECT
public:
    TestTimeLimitWatch()
    {
        if (stallsAt("start-up"))
            stall();
        // Runs after main has returned, when no object of the test is left to watch anything.
        if (stallsAt("past main"))
            std::atexit(stall);
    }
    ~TestTimeLimitWatch() override
    {
        if (stallsAt("exit"))
            stall();
    }

private slots:
    // A child of this program stalls, with a limit of 8 s, before its test functions, in one of
    // them, while its objects go and after main returned: each time the watch ends it before ctest
    // would and says where it was. The children run at once, each taking 5 s.
    void saysWhereTheTestWas()
    {
        struct Case
        {
            const char *stall;
            QByteArray where;
        };
        const Case cases[] = {
            {"start-up", "still starting up, before its first test function"},
            {"function", "running TestTimeLimitWatch::stallInChild(the row)"},
            {"exit", "exiting after its last test function"},
            {"past main", "exiting after main returned"},
        };
        std::vector<std::unique_ptr<OwnProcess>> children;
        for (const Case &c : cases)
            children.push_back(std::make_unique<OwnProcess>(
                QStringLiteral("stallInChild"),
                QMap<QString, QString>{{QString::fromLatin1(StallVariable), c.stall},
                                       {QStringLiteral("ZR35_TEST_TIMEOUT"), "8"}}));
        for (std::size_t i = 0; i < children.size(); ++i) {
            const OwnProcessRun run = children[i]->finish();
            QVERIFY2(run.finished, cases[i].stall);
            QVERIFY(run.failed);
            const QByteArray said =
                "FAIL!  : TestTimeLimitWatch still ran 3 s before its time limit of 8 s, " +
                cases[i].where;
            QVERIFY2(run.output.contains(said), run.output.constData());
        }
    }

    void stallInChild_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("the row") << 0;
    }
    // Runs only inside the child processes of the test above.
    void stallInChild()
    {
        if (!qEnvironmentVariableIsSet(StallVariable))
            QSKIP("runs in the child processes of saysWhereTheTestWas");
        if (stallsAt("function"))
            stall();
    }
};

ZR35_TEST_MAIN(TestTimeLimitWatch)
#include "tst_timelimit.moc"
