#pragma once

#include <QByteArray>

// A language file's bytes with one section's keys changed, as a hand edit or a damaged copy may
// change them. Each returns a text that no loader reads as that section (it names what was not
// found) when the section or a key is not in `file`.

// `file` without the element of the key `key` of the section `section`.
QByteArray withKeyLeftOut(QByteArray file, const QByteArray &section, const QByteArray &key);
// `file` with the elements of the keys `key` and `other` of the section `section` in each other's
// places.
QByteArray withKeysSwapped(QByteArray file, const QByteArray &section, const QByteArray &key,
                           const QByteArray &other);
