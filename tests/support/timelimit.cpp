#include "tests/support/timelimit.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

enum class Stage
{
    StartingUp,
    Running,
    Exiting,
    PastMain
};

// Plain atomics, which no destructor ends: the watch reads them until the process is gone,
// through the destruction of every other object.
std::atomic<Stage> stage{Stage::StartingUp};
std::atomic<const char *> testClassName{nullptr};

// Just enough ahead of ctest's kill for the message to get out: a test that would still have made
// it in time must not be ended for the message's sake.
constexpr int MarginSeconds = 3;

void describeWhere(char *where, std::size_t size, const char *testClass)
{
    switch (stage.load()) {
    case Stage::StartingUp:
        std::snprintf(where, size, "still starting up, before its first test function");
        return;
    case Stage::Exiting:
        std::snprintf(where, size, "exiting after its last test function");
        return;
    case Stage::PastMain:
        std::snprintf(where, size,
                      "exiting after main returned (static destructors, exit handlers)");
        return;
    case Stage::Running:
        break;
    }
    // The function's name is read while the GUI thread may be changing it; the process ends right
    // after, and a name half set is still a pointer to one of the test's names.
    const char *function = QTest::currentTestFunction();
    const char *row = QTest::currentDataTag();
    if (function)
        std::snprintf(where, size, "running %s::%s(%s)", testClass, function, row ? row : "");
    else
        std::snprintf(where, size, "between two test functions of %s", testClass);
}

[[noreturn]] void watch(int limitSeconds)
{
    std::this_thread::sleep_for(std::chrono::seconds(std::max(1, limitSeconds - MarginSeconds)));
    // Before main names the class, the program's own name says which test it is.
    const char *named = testClassName.load();
    const char *testClass = named ? named : program_invocation_short_name;
    char where[512];
    describeWhere(where, sizeof where, testClass);
    std::fprintf(stderr,
                 "FAIL!  : %s still ran %d s before its time limit of %d s, %s; ended here so "
                 "that it can say so\n",
                 testClass, MarginSeconds, limitSeconds, where);
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(124);
}

// Started while the program is loaded: ctest's clock runs from the process's start, and the start
// (the libraries' own set-up, the application object, the test object) counts against the limit.
// Never joined: the exit is watched as well, and the process's end ends the thread.
[[maybe_unused]] const bool watching = [] {
    const char *value = std::getenv("ZR35_TEST_TIMEOUT");
    const int limit = value ? std::atoi(value) : 0;
    if (limit <= 0)
        return false;
    std::thread(watch, limit).detach();
    return true;
}();

} // namespace

TestTimeLimit::TestTimeLimit(const char *testClass)
{
    testClassName = testClass;
}

TestTimeLimit::~TestTimeLimit()
{
    stage = Stage::PastMain;
}

void TestTimeLimit::running()
{
    stage = Stage::Running;
}

void TestTimeLimit::exiting()
{
    stage = Stage::Exiting;
}
