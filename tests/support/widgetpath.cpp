/*
 * Walks from the widget up to its window and prepends each name, so the window comes first; a null
 * widget gives an empty string.
 */
#include "tests/support/widgetpath.h"

#include <QStringList>
#include <QWidget>

QString widgetPath(const QWidget *widget)
{
    QStringList names;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
        if (w->isWindow())
            break;
    }
    return names.join(QLatin1Char('/'));
}
