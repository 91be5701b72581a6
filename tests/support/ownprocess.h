#pragma once

#include "tests/support/waitlimit.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>

// What one test function of this test executable did, run alone in a process of its own: for the
// tests of what ends a process (a fatal message, a guard that aborts). `variable` is set in that
// process only, so that the function, which skips itself elsewhere, knows that it runs there.
struct OwnProcessRun
{
    bool finished = false; // within the limit
    bool failed = false;   // crashed or exited with a failure
    QByteArray output;     // standard output, then standard error
};

OwnProcessRun runTestFunctionAlone(const QString &function, const char *variable,
                                   int timeoutMs = WaitLimit::ExpectedMs);

// The same run, started and left running so that several go on at once; `environment` holds the
// variables set in that process only.
class OwnProcess
{
public:
    OwnProcess(const QString &function, const QMap<QString, QString> &environment);
    // A run that was not waited for (its test failed before) is killed.
    ~OwnProcess();
    OwnProcess(const OwnProcess &) = delete;
    OwnProcess &operator=(const OwnProcess &) = delete;
    // Waits for the run to end; kills it when it is still running after timeoutMs.
    OwnProcessRun finish(int timeoutMs = WaitLimit::ExpectedMs);

    // Waits until the run has written `word` on its standard output; false when it ended first or
    // the time ran out.
    bool waitForOutput(const QByteArray &word, int timeoutMs = WaitLimit::ExpectedMs);
    // What the run has written so far: standard output, then standard error.
    QByteArray outputSoFar();
    // Ends the run at once (SIGKILL), as a crash or a power cut would; true once it has ended.
    bool kill(int timeoutMs = WaitLimit::ExpectedMs);

private:
    void collect();

    QProcess m_process;
    QByteArray m_stdout;
    QByteArray m_stderr;
};
