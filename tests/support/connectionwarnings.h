#pragma once

class QObject;

// Runs the test object's functions as QTest::qExec does, with one rule more: Qt's warning that it
// could not make a connection (a signal or slot that does not exist, arguments that do not match
// or that a queued call cannot carry, a by-name slot of a form with no such widget) fails the test
// function in which it came. The program says nothing of such a connection, by design, so without
// this a connection that went missing would only make a feature go quiet.
int execFailingOnConnectionWarnings(QObject *testObject, int argc, char *argv[]);
