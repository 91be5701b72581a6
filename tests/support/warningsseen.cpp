/*
 * One static Watch is shared by every WarningsSeen. The constructor clears the list and installs
 * handle() ahead of the previous handler, and the destructor restores that handler, so only one
 * may live at a time.
 */
#include "tests/support/warningsseen.h"

#include <QtGlobal>

namespace {

struct Watch
{
    QString containing;
    QStringList seen;
    QtMessageHandler previous = nullptr;
};

Watch &watch()
{
    static Watch current;
    return current;
}

// Only warnings are collected, but every message is passed on to the earlier handler.
void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(watch().containing))
        watch().seen << message;
    if (watch().previous)
        watch().previous(type, context, message);
}

} // namespace

WarningsSeen::WarningsSeen(const QString &containing)
{
    watch().containing = containing;
    watch().seen.clear();
    watch().previous = qInstallMessageHandler(&handle);
}

WarningsSeen::~WarningsSeen()
{
    qInstallMessageHandler(watch().previous);
    watch().previous = nullptr;
}

QStringList WarningsSeen::seen() const
{
    return watch().seen;
}
