#include "platform/toldonce.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

// Never destroyed: a library thread may read a file while the process ends.
struct Told
{
    QMutex mutex;
    QSet<QString> things;
};

Told &told()
{
    static Told *instance = new Told;
    return *instance;
}

} // namespace

bool ToldOnce::First(const QString &what)
{
    QMutexLocker lock(&told().mutex);
    if (told().things.contains(what))
        return false;
    told().things.insert(what);
    return true;
}
