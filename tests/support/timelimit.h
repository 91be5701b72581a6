#pragma once

// ctest kills a test that outlasts its time limit without a word from the test. Shortly before
// that limit (ZR35_TEST_TIMEOUT, in seconds, which the build sets from the test's TIMEOUT), a
// watch ends the process itself and says where it was: still starting up, the test function and
// data row that were running, between two functions, exiting after the last one, or past the end
// of main (static destructors, exit handlers, the sanitizers' checks at exit). Without the
// variable nothing is watched.
//
// The watch starts as the test program is loaded, before main, so that its clock runs with
// ctest's, and watches until the process is gone: no object's life ends it. This object only
// tells it how far the test has come. Made first in main.
class TestTimeLimit
{
public:
    explicit TestTimeLimit(const char *testClass);
    // Main returns: what follows is the end of the process.
    ~TestTimeLimit();

    TestTimeLimit(const TestTimeLimit &) = delete;
    TestTimeLimit &operator=(const TestTimeLimit &) = delete;

    // QTest::qExec starts running the test functions.
    void running();
    // The test functions have all run (QTest::qExec returned): what follows is the exit.
    void exiting();
};
