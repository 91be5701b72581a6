#pragma once

#include "tests/support/waitlimit.h"

#include <QtTest>

// QVERIFY, QCOMPARE and their kin for a test helper that returns whether it got through. A failing
// check is told as the test macros tell it, at the helper's line, and the helper returns false:
// its caller writes QVERIFY(helper(...)) and stops there. (The test macros return nothing, so in a
// void helper they would end the helper only, and the test would go on to a second failure that
// says nothing of the first.)

#define ZR35_VERIFY(statement)                                                                     \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))     \
            return false;                                                                          \
    } while (false)

#define ZR35_VERIFY2(statement, description)                                                       \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, description, __FILE__,       \
                            __LINE__))                                                             \
            return false;                                                                          \
    } while (false)

#define ZR35_COMPARE(actual, expected)                                                             \
    do {                                                                                           \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))            \
            return false;                                                                          \
    } while (false)

// As QTRY_VERIFY_EXPECTED and QTRY_COMPARE_EXPECTED: wait for the state, then check it.
#define ZR35_TRY_VERIFY(statement)                                                                 \
    do {                                                                                           \
        static_cast<void>(                                                                         \
            QTest::qWaitFor([&] { return static_cast<bool>(statement); }, WaitLimit::ExpectedMs)); \
        ZR35_VERIFY(statement);                                                                    \
    } while (false)

#define ZR35_TRY_COMPARE(actual, expected)                                                         \
    do {                                                                                           \
        static_cast<void>(                                                                         \
            QTest::qWaitFor([&] { return (actual) == (expected); }, WaitLimit::ExpectedMs));       \
        ZR35_COMPARE(actual, expected);                                                            \
    } while (false)

// In a test function, as QTRY_VERIFY2_WITH_TIMEOUT and QTRY_COMPARE_WITH_TIMEOUT without their
// second wait, of twice the time, on a failure (which only tells how long the state would have
// taken): a table whose rows all fail one way then fails each row at once and reaches its last row
// within the test's time limit.
#define ZR35_WAIT_VERIFY2(statement, description, timeoutMs)                                       \
    do {                                                                                           \
        static_cast<void>(                                                                         \
            QTest::qWaitFor([&] { return static_cast<bool>(statement); }, timeoutMs));             \
        QVERIFY2(statement, description);                                                          \
    } while (false)

#define ZR35_WAIT_COMPARE(actual, expected, timeoutMs)                                             \
    do {                                                                                           \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, timeoutMs));     \
        QCOMPARE(actual, expected);                                                                \
    } while (false)
