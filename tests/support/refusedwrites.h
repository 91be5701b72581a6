#pragma once

#include <QString>

#include <memory>

class FileSizeLimit;
class ReadOnlyFolder;

// Writes refused as a user may meet them, while an object lives: with no folder given a full disk
// (no file of this process grows past a few bytes, FileSizeLimit), otherwise that folder made
// read-only (ReadOnlyFolder). Lifted when the object goes.
class RefusedWrites
{
public:
    explicit RefusedWrites(const QString &readOnlyFolder = QString());
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites &) = delete;
    RefusedWrites &operator=(const RefusedWrites &) = delete;

    // Empty when the writes are refused; otherwise why they are not.
    QString failure() const;

private:
    std::unique_ptr<FileSizeLimit> m_full;
    std::unique_ptr<ReadOnlyFolder> m_readOnly;
};
