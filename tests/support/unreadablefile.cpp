#include "tests/support/unreadablefile.h"

#include <QFile>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

__user_cap_header_struct thisThread()
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    return header;
}

bool readable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

UnreadableFile::UnreadableFile(const QString &path)
    : m_path(path), m_permissions(QFile::permissions(path))
{
    if (!QFile::setPermissions(path, QFileDevice::Permissions())) {
        m_failure = QStringLiteral("cannot change the permissions of %1").arg(path);
        return;
    }
    if (!readable(path))
        return;
    __user_cap_header_struct header = thisThread();
    if (syscall(SYS_capget, &header, m_capabilities) != 0) {
        m_failure = QStringLiteral("cannot read this thread's capabilities");
        return;
    }
    __user_cap_data_struct laidDown[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(m_capabilities), std::end(m_capabilities), std::begin(laidDown));
    laidDown[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    header = thisThread();
    m_capabilitiesLaidDown = syscall(SYS_capset, &header, laidDown) == 0;
    if (!m_capabilitiesLaidDown || readable(path))
        m_failure = QStringLiteral("%1 stays readable (neither its permissions nor this thread's "
                                   "capabilities bind this user)")
                        .arg(path);
}

UnreadableFile::~UnreadableFile()
{
    if (m_capabilitiesLaidDown) {
        __user_cap_header_struct header = thisThread();
        syscall(SYS_capset, &header, m_capabilities);
    }
    QFile::setPermissions(m_path, m_permissions);
}
