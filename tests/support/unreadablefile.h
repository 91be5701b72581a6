#pragma once

#include <QFileDevice>
#include <QString>

#include <linux/capability.h>

// A file this process cannot read while the object lives, as a user may find one whose read
// permission was taken away or that belongs to another user. The permission bits alone do not
// bind root, under whom CI runs: then the calling thread also lays down, for the object's life,
// the capabilities that let root read any file. The program reads its files on the GUI thread,
// which runs the test. The destructor gives both back.
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString &path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    // Empty when the file cannot be read any more; otherwise why it still can.
    QString failure() const { return m_failure; }

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_capabilitiesLaidDown = false;
    __user_cap_data_struct m_capabilities[_LINUX_CAPABILITY_U32S_3] = {};
    QString m_failure;
};
