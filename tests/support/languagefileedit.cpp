/*
 * Edits a language file's raw bytes by plain substring search, with no XML parsing. keyElement
 * finds a key's whole element after a section's opening tag. The two public functions cut it out
 * or swap two of them, and return a readable "not found" marker instead of the file when a lookup
 * fails.
 */
#include "tests/support/languagefileedit.h"

#include <utility>

namespace {

// A start of -1 means not found; size spans the element including both tags.
struct Place
{
    int start = -1;
    int size = 0;
};

// The element of `key` after the start of `section`.
Place keyElement(const QByteArray &file, const QByteArray &section, const QByteArray &key)
{
    const int sectionStart = file.indexOf("<" + section + ">");
    if (sectionStart < 0)
        return {};
    // This is the first opening tag of the key at or after the section's opening tag.
    const int start = file.indexOf("<" + key + ">", sectionStart);
    const QByteArray end = "</" + key + ">";
    const int stop = file.indexOf(end, start);
    if (start < 0 || stop < 0)
        return {};
    // Example: for "<a>x</a>" at 0, stop is 4 and the end tag is 4 bytes, so the size is 4 + 4 − 0
    // = 8.
    return {start, stop + end.size() - start};
}

QByteArray notFound(const QByteArray &section, const QByteArray &key)
{
    return "<no key " + key + " in " + section + ">";
}

} // namespace

QByteArray withKeyLeftOut(QByteArray file, const QByteArray &section, const QByteArray &key)
{
    const Place place = keyElement(file, section, key);
    if (place.start < 0)
        return notFound(section, key);
    return file.remove(place.start, place.size);
}

QByteArray withKeysSwapped(QByteArray file, const QByteArray &section, const QByteArray &key,
                           const QByteArray &other)
{
    Place first = keyElement(file, section, key);
    Place second = keyElement(file, section, other);
    // When both lookups fail, the first key is the one named.
    if (first.start < 0 || second.start < 0)
        return notFound(section, first.start < 0 ? key : other);
    // After this, first is the earlier element in the file, which the replacement order below
    // relies on.
    if (second.start < first.start)
        std::swap(first, second);
    const QByteArray earlier = file.mid(first.start, first.size);
    const QByteArray later = file.mid(second.start, second.size);
    // The later one first, so that the earlier one's place stays where it was.
    return file.replace(second.start, second.size, earlier).replace(first.start, first.size, later);
}
