#pragma once

#include <QtTest>

// How long a test waits. A test fails for a fault, never for the time a busy machine takes: what
// a test waits for and expects to come gets one limit, far above the time it takes on a machine
// running twice as many tests as it has cores beside a build. Only a wait that checks that
// something does not happen is short, and says so with a limit of its own.
namespace WaitLimit {

// For what will come: a window, a notice, a page, a device's answer, a file written.
constexpr int ExpectedMs = 30000;

// For a wait of the program that a test checks it does not sit out (a wait it must leave early,
// or must not enter): the test stretches that wait to this through the program's test hook, and
// fails when what it times took ExpectedMs or more. Only a program that sits the wait out gets
// there, however busy the machine.
constexpr int StretchedMs = 2 * ExpectedMs;

} // namespace WaitLimit

// QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE with the limit for what will come.
#define QTRY_VERIFY_EXPECTED(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, WaitLimit::ExpectedMs)
#define QTRY_VERIFY2_EXPECTED(expr, messageExpression)                                             \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, WaitLimit::ExpectedMs)
#define QTRY_COMPARE_EXPECTED(actual, expected)                                                    \
    QTRY_COMPARE_WITH_TIMEOUT(actual, expected, WaitLimit::ExpectedMs)
