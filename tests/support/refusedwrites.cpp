/*
 * Holds either a FileSizeLimit or a ReadOnlyFolder, chosen by whether a folder is given; failure()
 * asks whichever one is held.
 */
#include "tests/support/refusedwrites.h"

#include "tests/support/filesizelimit.h"
#include "tests/support/readonlyfolder.h"

namespace {
// Smaller than any settings file the program writes.
constexpr rlim_t FullDiskBytes = 8;
} // namespace

RefusedWrites::RefusedWrites(const QString &readOnlyFolder)
{
    if (readOnlyFolder.isEmpty())
        m_full = std::make_unique<FileSizeLimit>(FullDiskBytes);
    else
        m_readOnly = std::make_unique<ReadOnlyFolder>(readOnlyFolder);
}

RefusedWrites::~RefusedWrites() = default;

QString RefusedWrites::failure() const
{
    // The constructor sets exactly one pointer, so a null m_full means m_readOnly is the one set.
    if (m_full)
        return m_full->ok() ? QString() : QStringLiteral("the file-size limit could not be set");
    return m_readOnly->failure();
}
