#pragma once

#include "tests/support/isolatedhome.h"
#include "tests/support/waitlimit.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// The real executable, started in an environment of its own: a temporary HOME with XDG folders
// (not the test's), the offscreen platform, and whatever variables the test adds. The program
// reports its first window on stdout (ZR35_REPORT_WINDOW), so the test waits for that instead of
// sleeping. The destructor ends a program that still runs.
class AppProcess
{
public:
    explicit AppProcess(const QStringList &arguments = QStringList());
    ~AppProcess();

    // The child's HOME; fill it before start() to give the program stored files.
    QString home() const { return m_home.path(); }
    // Set before start(); overrides the defaults above as well.
    void setEnv(const QString &name, const QString &value);
    // Set before start(): the child gets this process's HOME and XDG folders instead of its own,
    // to meet the test at a lock or a file.
    void shareTestHome();

    // Set before start(): the program runs from a folder of its own inside the child's HOME (its
    // executable linked there, or copied where it cannot be), with the `shared` entries of the
    // build's program folder ("Picture", "usersetting", ...) linked beside it, so that the test can
    // put what it likes in place of the others. Returns the folder; empty when it cannot be made.
    QString useOwnProgramFolder(const QStringList &shared);

    bool start();
    // True once the program printed "window-shown"; false when it ended first or time ran out.
    bool waitForWindow(int timeoutMs = WaitLimit::ExpectedMs);
    // True when the program ended (normally or by a crash) within the time limit.
    bool waitForExit(int timeoutMs = WaitLimit::ExpectedMs);
    // Only meaningful after waitForExit() returned true.
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    int exitCode() const { return m_process.exitCode(); }
    // Everything the program wrote so far.
    QByteArray standardOutput();
    QByteArray standardError();
    // Asks the program to end (SIGTERM), kills it after the time limit; true when it ended.
    bool stop(int timeoutMs = WaitLimit::ExpectedMs);
    // Ends the program at once (SIGKILL), as a crash or a power cut would; true when it ended.
    bool kill(int timeoutMs = WaitLimit::ExpectedMs);

    // The running program's process id, 0 when it does not run.
    qint64 processId() const { return m_process.processId(); }

    static QString programPath();

private:
    // Started as from a terminal: Ctrl+C and the terminal's hang-up (SIGINT, SIGHUP) reach the
    // program at their default, whatever this test was started with (in the background of a
    // shell without job control, or under nohup, which leave them ignored for every child).
    class TerminalChild : public QProcess
    {
    protected:
        void setupChildProcess() override;
    };

    void collect();

    IsolatedHome m_home{IsolatedHome::Scope::ChildOnly};
    TerminalChild m_process;
    QProcessEnvironment m_environment;
    QByteArray m_stdout;
    QByteArray m_stderr;
    int m_scanned = 0;
};
