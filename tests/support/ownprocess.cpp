/*
 * Runs one test function of this executable in a child QProcess. The executable starts again with
 * the function's name as its only argument, and with the system environment plus the given
 * variables. Output is drained into m_stdout and m_stderr only through collect(), so
 * waitForOutput, outputSoFar and finish all see everything written so far.
 */
#include "tests/support/ownprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

OwnProcessRun runTestFunctionAlone(const QString &function, const char *variable, int timeoutMs)
{
    return OwnProcess(function, {{QString::fromLatin1(variable), QStringLiteral("1")}})
        .finish(timeoutMs);
}

OwnProcess::OwnProcess(const QString &function, const QMap<QString, QString> &environment)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        variables.insert(it.key(), it.value());
    m_process.setProcessEnvironment(variables);
    m_process.start(QCoreApplication::applicationFilePath(), {function});
}

OwnProcess::~OwnProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

OwnProcessRun OwnProcess::finish(int timeoutMs)
{
    OwnProcessRun run;
    run.finished = m_process.waitForFinished(timeoutMs);
    if (!run.finished) {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Computed after the kill, so a run stopped at the limit ends with a crash exit and counts as
    // failed.
    run.failed = m_process.exitStatus() == QProcess::CrashExit || m_process.exitCode() != 0;
    run.output = outputSoFar();
    return run;
}

void OwnProcess::collect()
{
    m_stdout += m_process.readAllStandardOutput();
    m_stderr += m_process.readAllStandardError();
}

bool OwnProcess::waitForOutput(const QByteArray &word, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        collect();
        if (m_stdout.contains(word))
            return true;
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0 || m_process.state() == QProcess::NotRunning)
            return false;
        // Waits in slices of at most 100 ms so that a finished process or the limit is noticed:
        // with 250 ms the slices are 100, 100 and 50. A word split across two reads is still
        // found, because m_stdout accumulates.
        m_process.waitForReadyRead(int(qMin<qint64>(left, 100)));
    }
}

QByteArray OwnProcess::outputSoFar()
{
    collect();
    return m_stdout + m_stderr;
}

bool OwnProcess::kill(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.kill();
    return m_process.waitForFinished(timeoutMs);
}
