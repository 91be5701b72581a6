/*
 * Builds a page's not-saved notice from what the settings store's file is at the moment it is
 * asked for. A file that is too large, cannot be read or is not a file gets the page's matching
 * entry, with the file's bare name in %1.
 */
#include "core/notstorednotice.h"

#include "core/languagetables.h"
#include "core/settingsstore.h"
#include "platform/wholefile.h"

#include <QFileInfo>

QString NotStoredNotice::text(int language) const
{
    const QString path = SettingsStore::instance()->path();
    // Named as the user folder holds it: the notice is small, and standard error has the whole
    // path.
    const QString file = QFileInfo(path).fileName();
    switch (WholeFile::probe(path, WholeFile::LargestOwnFile, WholeFile::Told::ByCaller)) {
    case WholeFile::Found::TooLarge:
        return texts
            .text(language, tooLarge,
                  QStringLiteral("This change could not be saved: %1 is far larger than a "
                                 "settings file, so it was not read and is left as it is."))
            .arg(file);
    case WholeFile::Found::Unreadable:
    case WholeFile::Found::NotAFile:
        return texts
            .text(language, unreadable,
                  QStringLiteral("This change could not be saved: %1 cannot be read, so it is "
                                 "left as it is."))
            .arg(file);
    // The store could read this file or there is none, so nothing was refused; the write itself
    // failed, and the plain entry says so.
    case WholeFile::Found::File:
    case WholeFile::Found::Missing:
        break;
    }
    return texts.text(language, failed, QStringLiteral("This change could not be saved."));
}
