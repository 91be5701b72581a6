/*
 * Splits at line feeds, drops the empty tail after a final one, and chops each line's trailing
 * carriage return.
 */
#include "macro/model/textlines.h"

QList<QByteArray> TextLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}
