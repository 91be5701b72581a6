/*
 * Produces the single report line for a broken promise and the texts shown in it. describe quotes
 * texts and bytes through quoted, and firstDifference finds where two byte blocks part. broken
 * prints the line to standard error and aborts, so libFuzzer records the input as a finding.
 */
#include "fuzz/fuzzcheck.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Long inputs are cut: the line is for a reader, and the whole input is kept by libFuzzer.
constexpr int ShownBytes = 120;

QString quoted(const QByteArray &bytes)
{
    QString text = QStringLiteral("\"");
    for (int i = 0; i < qMin(bytes.size(), ShownBytes); ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        // Quote and backslash are escaped as well, so the closing quote is the only unescaped one;
        // for example, byte 0x22 shows as \x22.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\')
            text += QLatin1Char(char(byte));
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    text += QLatin1Char('"');
    if (bytes.size() > ShownBytes)
        text += QStringLiteral("... (%1 bytes)").arg(bytes.size());
    return text;
}

} // namespace

void Fuzz::broken(const char *file, int line, const char *promise, const QString &found,
                  const QString &expected)
{
    std::fprintf(stderr, "%s:%d: broken promise: %s\n  found:    %s\n  expected: %s\n", file, line,
                 promise, found.toLocal8Bit().constData(), expected.toLocal8Bit().constData());
    std::abort();
}

QString Fuzz::describe(const QString &text)
{
    return quoted(text.toUtf8());
}

QString Fuzz::describe(const QByteArray &bytes)
{
    return quoted(bytes);
}

Fuzz::Difference Fuzz::firstDifference(const void *found, const void *expected, std::size_t size)
{
    const auto *a = static_cast<const unsigned char *>(found);
    const auto *b = static_cast<const unsigned char *>(expected);
    // first starts at size to mean that no mismatch has been seen yet, so only the first
    // mismatch's index is kept while count keeps adding every later one.
    std::size_t first = size;
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] == b[i])
            continue;
        if (first == size)
            first = i;
        ++count;
    }
    // Equal blocks, including blocks of size zero, give an empty Difference, whose any() is false.
    if (count == 0)
        return {};
    const auto byteAt = [first](const unsigned char *bytes) {
        return QStringLiteral("byte %1: 0x%2")
            .arg(first)
            .arg(bytes[first], 2, 16, QLatin1Char('0'));
    };
    return {byteAt(a) + QStringLiteral(" (%1 of %2 bytes differ)").arg(count).arg(size), byteAt(b)};
}
