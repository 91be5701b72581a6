/*
 * Lets a test make files its own process cannot read, even under root. One call strips the
 * capabilities that read past permission bits, another removes read permission and checks that it
 * took effect, and fileIdentity describes a path without opening it.
 */
#include "tests/support/unreadablefile.h"

#include <QFile>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

bool PermissionsBindThisProcess()
{
    // The system's calls rather than a library's: the capabilities of this thread, which the
    // threads it starts inherit.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Both capabilities are numbered below 32, so they sit in data[0]. Clearing them from the
    // permitted set too means the thread cannot raise them again.
    const __u32 override = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~override;
    data[0].permitted &= ~override;
    data[0].inheritable &= ~override;
    return ::syscall(SYS_capset, &header, data) == 0;
}

bool makeUnreadable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::chmod(name.constData(), S_IWUSR) != 0)
        return false;
    // O_NONBLOCK keeps the open from waiting when the path is a named pipe. A failed open is the
    // wanted outcome, hence true.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

QString fileIdentity(const QString &path)
{
    struct stat info;
    // lstat describes a symbolic link itself, not its target.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("inode %1, %2 bytes, mode %3")
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mode, 0, 8);
}
