#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char ScriptPath[] = ZR35_TEST_SOURCE_DIR "/../../tools/ensure-deps.sh";

bool writeScript(const QString &path, const QByteArray &text)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return false;
    out.close();
    // The script runs these by name from PATH, so each must be executable by its owner.
    return out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
}

// A package system of its own in a temporary folder: dpkg-query finds nothing installed,
// apt-config names the folder's locks, apt-get writes down how it was called. The locks are held
// the way apt and dpkg hold theirs, with fcntl.
class FakePackageSystem
{
public:
    bool setUp()
    {
        if (!folder.isValid())
            return false;
        const QDir dir(folder.path());
        for (const char *sub : {"bin", "dpkg", "lists", "archives"})
            dir.mkpath(QString::fromLatin1(sub));
        const QByteArray root = folder.path().toUtf8();
        // dpkg-query exits 1, so every package looks missing and an install follows. sudo just
        // runs its arguments. apt-config points lists, archives and the dpkg status into the
        // folder, which puts the lock under its dpkg folder. apt-get appends each call's arguments
        // to apt-get.log.
        return writeScript(dir.filePath("bin/dpkg-query"), "#!/bin/sh\nexit 1\n") &&
               writeScript(dir.filePath("bin/sudo"), "#!/bin/sh\nexec \"$@\"\n") &&
               writeScript(dir.filePath("bin/apt-config"),
                           "#!/bin/sh\necho \"lists='" + root + "/lists/'\"\necho \"archives='" +
                               root + "/archives/'\"\necho \"status='" + root +
                               "/dpkg/status'\"\n") &&
               writeScript(dir.filePath("bin/apt-get"),
                           "#!/bin/sh\necho \"$*\" >> '" + root + "/apt-get.log'\n");
    }

    // Holds dpkg's front-end lock until release().
    bool hold()
    {
        // The file is created if it is missing. The lock lasts as long as this descriptor stays
        // open, because fcntl locks go when the process closes it.
        lockFd = ::open(QFile::encodeName(folder.filePath("dpkg/lock-frontend")).constData(),
                        O_RDWR | O_CREAT, 0640);
        // A zeroed flock with l_len 0 covers the whole file, and F_SETLK fails at once rather than
        // waiting if the lock is taken.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return lockFd >= 0 && fcntl(lockFd, F_SETLK, &lock) == 0;
    }
    void release()
    {
        if (lockFd >= 0)
            ::close(lockFd);
        // Resetting to -1 makes a second release, or the destructor after release, do nothing.
        lockFd = -1;
    }
    ~FakePackageSystem() { release(); }

    void start(QProcess &script, const QString &wait)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The fake bin goes before the real PATH, so its commands shadow the system's.
        env.insert(QStringLiteral("PATH"),
                   folder.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value("PATH"));
        env.insert(QStringLiteral("ZR35_APT_LOCK_WAIT"), wait);
        script.setProcessEnvironment(env);
        script.start(QStringLiteral("bash"),
                     {QString::fromUtf8(ScriptPath), QStringLiteral("run")});
    }

    QString aptCalls() const
    {
        QFile log(folder.filePath(QStringLiteral("apt-get.log")));
        // A missing log means apt-get was never called, and that reads as an empty string.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString lockPath() const { return folder.filePath(QStringLiteral("dpkg/lock-frontend")); }

private:
    QTemporaryDir folder;
    int lockFd = -1;
};

} // namespace

// tools/ensure-deps.sh while another package manager holds the package locks, as a desktop's
// automatic updates do after boot.
class TestEnsureDeps : public QObject
{
    Q_OBJECT
private slots:
    void waitsForTheLockAndSaysSo()
    {
        FakePackageSystem packages;
        QVERIFY(packages.setUp());
        QVERIFY(packages.hold());
        QProcess script;
        packages.start(script, QStringLiteral("600"));
        QByteArray out;
        // Output is gathered as it arrives until the waiting message shows, retried up to the
        // expected wait. The message must also name the lock's path.
        QTRY_VERIFY_EXPECTED((out += script.readAllStandardOutput()).contains("Waiting"));
        QVERIFY2(out.contains(packages.lockPath().toUtf8()), out.constData());
        // While the lock is held, apt-get must not have run.
        QCOMPARE(packages.aptCalls(), QString());

        packages.release();
        QVERIFY(script.waitForFinished(WaitLimit::ExpectedMs));
        QCOMPARE(script.exitCode(), 0);
        const QStringList calls = packages.aptCalls().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Once the lock is released there must be exactly two calls, an update and then an
        // install. Each passes a dpkg lock timeout option.
        QCOMPARE(calls.size(), 2);
        QVERIFY2(calls[0].startsWith("-o DPkg::Lock::Timeout=") && calls[0].endsWith("update -qq"),
                 qPrintable(calls[0]));
        QVERIFY2(calls[1].startsWith("-o DPkg::Lock::Timeout=") && calls[1].contains(" install "),
                 qPrintable(calls[1]));
    }

    void givesUpWithAClearMessage()
    {
        FakePackageSystem packages;
        QVERIFY(packages.setUp());
        QVERIFY(packages.hold());
        QProcess script;
        packages.start(script, QStringLiteral("1"));
        QVERIFY(script.waitForFinished(WaitLimit::ExpectedMs));
        // Giving up is exit code 1 with a message on standard error, and apt-get is never called.
        QCOMPARE(script.exitCode(), 1);
        const QString message = QString::fromUtf8(script.readAllStandardError());
        QVERIFY2(message.contains(QStringLiteral("Another package manager still holds ") +
                                  packages.lockPath()),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("then run this again")), qPrintable(message));
        QCOMPARE(packages.aptCalls(), QString());
    }
};

ZR35_TEST_MAIN(TestEnsureDeps)
#include "tst_ensuredeps.moc"
