#pragma once

#include <QString>
#include <QStringList>

// The warnings the program and the toolkit give while this lives that contain a given text, in
// the order they came; every message still goes on to the handler before it (the test's log).
// One at a time. GUI thread.
class WarningsSeen
{
public:
    explicit WarningsSeen(const QString &containing);
    ~WarningsSeen();
    WarningsSeen(const WarningsSeen &) = delete;
    WarningsSeen &operator=(const WarningsSeen &) = delete;

    QStringList seen() const;
};
