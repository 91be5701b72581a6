#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <type_traits>

// A fuzz target's promises. One that breaks ends the run, as libFuzzer expects a finding to, after
// one line on standard error that names where it stands, what it promised, what was found and
// what was expected: the input alone, which libFuzzer keeps, says neither which promise broke nor
// how.
namespace Fuzz {

[[noreturn]] void broken(const char *file, int line, const char *promise, const QString &found,
                         const QString &expected);

// Values as the line shows them: numbers in decimal, texts and bytes quoted (bytes outside
// printable ASCII as \xNN, long ones cut with their size), lists in braces.
template <typename T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, int> = 0>
QString describe(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_enum_v<T>)
        return QString::number(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return QString::number(double(value));
    else if constexpr (std::is_signed_v<T>)
        return QString::number(static_cast<long long>(value));
    else
        return QString::number(static_cast<unsigned long long>(value));
}
QString describe(const QString &text);
QString describe(const QByteArray &bytes);

template <typename List>
QString describeList(const List &list)
{
    QStringList shown;
    for (const auto &item : list)
        shown << describe(item);
    return QLatin1Char('{') + shown.join(QStringLiteral(", ")) + QLatin1Char('}');
}
template <typename T>
QString describe(const QList<T> &list)
{
    return describeList(list);
}
template <typename T>
QString describe(const QVector<T> &list)
{
    return describeList(list);
}
inline QString describe(const QStringList &texts)
{
    return describeList(texts);
}

// Where two blocks of `size` bytes first differ, as "byte N: 0xAA" for each side and how many
// bytes differ in all; empty when they hold the same bytes.
struct Difference
{
    QString found;
    QString expected;
    bool any() const { return !found.isEmpty(); }
};
Difference firstDifference(const void *found, const void *expected, std::size_t size);

} // namespace Fuzz

// The promise must hold; `found` and `expected` are texts that say what the values were and
// what they should have been.
#define FUZZ_EXPECT(promise, found, expected)                                                      \
    do {                                                                                           \
        if (!(promise))                                                                            \
            ::Fuzz::broken(__FILE__, __LINE__, #promise, (found), (expected));                     \
    } while (false)

// `found` must equal `expected`; both are shown with Fuzz::describe. Both are copied first: one
// may be a reference to a temporary, as qMin gives.
#define FUZZ_EXPECT_EQ(found, expected)                                                            \
    do {                                                                                           \
        const auto found_ = (found);                                                               \
        const auto expected_ = (expected);                                                         \
        if (!(found_ == expected_))                                                                \
            ::Fuzz::broken(__FILE__, __LINE__, #found " == " #expected, ::Fuzz::describe(found_),  \
                           ::Fuzz::describe(expected_));                                           \
    } while (false)

// Two blocks of `size` bytes must be equal; the first difference is shown.
#define FUZZ_EXPECT_SAME_BYTES(foundBytes, expectedBytes, size)                                    \
    do {                                                                                           \
        const ::Fuzz::Difference difference_ =                                                     \
            ::Fuzz::firstDifference((foundBytes), (expectedBytes), size);                          \
        if (difference_.any())                                                                     \
            ::Fuzz::broken(__FILE__, __LINE__, #foundBytes " holds the bytes of " #expectedBytes,  \
                           difference_.found, difference_.expected);                               \
    } while (false)
