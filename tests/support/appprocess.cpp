/*
 * Starts the built program as a child process with an isolated home and captures its output. The
 * constructor copies the system environment, overlays the isolated home's variables and the
 * offscreen platform, and sets the program and its arguments. setEnv, shareTestHome and
 * useOwnProgramFolder adjust that setup and must come before start, which hands the environment to
 * the process. collect appends output to m_stdout and m_stderr, and waitForWindow scans only the
 * complete lines past m_scanned. stop sends SIGTERM and kills the child after the limit; the
 * destructor calls stop on a child that still runs.
 */
#include "tests/support/appprocess.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <csignal>

AppProcess::AppProcess(const QStringList &arguments)
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    // Names and values are decoded from the local 8-bit encoding, as the isolated home reports
    // them.
    for (const auto &variable : m_home.environment())
        m_environment.insert(QString::fromLocal8Bit(variable.first),
                             QFile::decodeName(variable.second));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_environment.insert(QStringLiteral("ZR35_REPORT_WINDOW"), QStringLiteral("1"));
    m_process.setProgram(programPath());
    m_process.setArguments(arguments);
}

void AppProcess::TerminalChild::setupChildProcess()
{
    // Between fork and exec: only async-signal-safe calls.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    // Ignored dispositions survive exec, so they must be reset here; handled ones are reset by
    // exec itself.
    for (int signal : {SIGINT, SIGHUP})
        sigaction(signal, &byDefault, nullptr);
}

AppProcess::~AppProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        stop();
}

QString AppProcess::programPath()
{
    return QStringLiteral(ZR35_BINARY_DIR "/app/zr35-mouse-software");
}

void AppProcess::setEnv(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

void AppProcess::shareTestHome()
{
    // Unlike the constructor, the values come from this process's own environment, using only the
    // names the isolated home sets.
    for (const auto &variable : m_home.environment())
        m_environment.insert(QString::fromLocal8Bit(variable.first),
                             QFile::decodeName(qgetenv(variable.first.constData())));
}

QString AppProcess::useOwnProgramFolder(const QStringList &shared)
{
    const QString folder = m_home.path() + QStringLiteral("/program");
    const QFileInfo program(programPath());
    const QString linked = folder + QLatin1Char('/') + program.fileName();
    // The program finds its files beside the path it was started as: a hard link is that path,
    // where a symbolic link would lead it back to the build's folder.
    if (!QDir().mkpath(folder) || (::link(QFile::encodeName(program.filePath()).constData(),
                                          QFile::encodeName(linked).constData()) != 0 &&
                                   !QFile::copy(program.filePath(), linked)))
        return QString();
    // Each shared entry becomes a symbolic link into the build's program folder; any failure
    // returns an empty string, even though the executable may already be in place.
    for (const QString &entry : shared) {
        if (!QFile::link(program.dir().filePath(entry), folder + QLatin1Char('/') + entry))
            return QString();
    }
    // Only on success does the child start from the linked executable; on failure programPath
    // stays the program.
    m_process.setProgram(linked);
    return folder;
}

bool AppProcess::start()
{
    m_process.setProcessEnvironment(m_environment);
    m_process.start();
    // The environment is applied only here, so a setEnv after start does not reach the running
    // child.
    return m_process.waitForStarted();
}

void AppProcess::collect()
{
    m_stdout += m_process.readAllStandardOutput();
    m_stderr += m_process.readAllStandardError();
}

bool AppProcess::waitForWindow(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Read after taking the state, so that a line written just before the end is not lost.
        const bool running = m_process.state() != QProcess::NotRunning;
        collect();
        // Whole lines only: the report may arrive split across reads.
        const int end = m_stdout.lastIndexOf('\n');
        // True only when a newline lies at or past the scan position, and mid leaves that newline
        // out, so every piece is a whole line. With m_scanned 0 and "a\nwindow-shown\n", end is
        // 14, the pieces are "a" and "window-shown", and the next scan starts at 15.
        if (end >= m_scanned) {
            const QList<QByteArray> lines = m_stdout.mid(m_scanned, end - m_scanned).split('\n');
            m_scanned = end + 1;
            for (const QByteArray &line : lines) {
                if (line.trimmed() == "window-shown")
                    return true;
            }
        }
        if (!running || deadline.hasExpired()) {
            // The caller's check says only that no window came: here is why.
            qWarning().noquote()
                << (running
                        ? QStringLiteral("the program showed no window within %1 ms").arg(timeoutMs)
                        : QStringLiteral("the program ended (exit code %1) before its window")
                              .arg(m_process.exitCode()))
                << "; its standard error ends:\n"
                << QString::fromLocal8Bit(m_stderr.right(3000));
            return false;
        }
        // Clamped to at least 1 ms, because a negative value means waitForReadyRead would wait
        // without limit.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool AppProcess::waitForExit(int timeoutMs)
{
    // A child that has already ended counts as ended without waiting.
    const bool ended =
        m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    // Collects whatever is still buffered, even when the wait timed out.
    collect();
    return ended;
}

QByteArray AppProcess::standardOutput()
{
    collect();
    return m_stdout;
}

QByteArray AppProcess::standardError()
{
    collect();
    return m_stderr;
}

bool AppProcess::stop(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    if (waitForExit(timeoutMs))
        return true;
    // The kill gets the full limit again, so stop can take up to twice timeoutMs.
    m_process.kill();
    return waitForExit(timeoutMs);
}

bool AppProcess::kill(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.kill();
    return waitForExit(timeoutMs);
}
