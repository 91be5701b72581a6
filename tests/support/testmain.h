#pragma once

#include "platform/appdir.h"
#include "tests/support/connectionwarnings.h"
#include "tests/support/isolatedhome.h"
#include "tests/support/timelimit.h"

#include <QtTest>

// The application object the test's code needs, as QTEST_MAIN chooses it: the tests of the device
// side link no GUI library and get the core one.
#if defined(QT_WIDGETS_LIB)
#include "tests/support/unanswereddialogs.h"
#include "tests/support/waitlimit.h"

#include <QApplication>
using TestApplication = QApplication;
// A dialog nobody answers fails its test function instead of holding it (unanswereddialogs.h).
#define ZR35_WATCH_UNANSWERED_DIALOGS UnansweredDialogs unansweredDialogs(WaitLimit::StretchedMs);
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#if !defined(QT_WIDGETS_LIB)
#define ZR35_WATCH_UNANSWERED_DIALOGS
#endif

// Use instead of QTEST_MAIN: the test gets its own HOME and XDG folders before the application
// object exists, and AppDir points at the build's app folder (the authored files as shipped).
//
// Each test executable is one fixture process: its test functions share the one HOME, the one
// application object and every process-wide store (device state, hub, lists, language tables).
// Nothing resets those stores between test functions, so a test function either sets up the
// state it reads itself or relies on no other function having run; behaviour that needs a fresh
// process (start-up, the single-instance lock) gets a test executable of its own, or runs the
// real program through AppProcess (tests/support/appprocess.h). A test that nears its time limit
// says where it was (tests/support/timelimit.h); a test function in which Qt could not make a
// connection fails (tests/support/connectionwarnings.h), and so does one held in a dialog that
// nobody answers (tests/support/unanswereddialogs.h).
#define ZR35_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestTimeLimit timeLimit(#TestObject);                                                      \
        IsolatedHome isolatedHome;                                                                 \
        TestApplication app(argc, argv);                                                           \
        AppDir::setOverride(QStringLiteral(ZR35_TEST_APP_DIR));                                    \
        ZR35_WATCH_UNANSWERED_DIALOGS                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        timeLimit.running();                                                                       \
        const int result = execFailingOnConnectionWarnings(&tc, argc, argv);                       \
        timeLimit.exiting();                                                                       \
        return result;                                                                             \
    }
