#pragma once

#include "macro/model/macroevents.h"
#include "tests/support/records.h"

#include <QByteArray>
#include <QVector>
#include <QtTest>

// What a failing QCOMPARE prints for a macro's events and for the records a simulated mouse
// received (SimulationControl::receivedRecords), so that it says what differs. QTest's comparison
// calls toString unqualified and finds these through the arguments' namespace, the global one.
// Header only: the macro and button tests that compare these include it.

// "[+0x4/1 10ms -0x4/1]": each key by its direction, code and kind; each pause in milliseconds.
inline char *toString(const MacroEvents &events)
{
    QByteArray text = "[";
    for (const MacroEvent &event : events) {
        if (text.size() > 1)
            text += ' ';
        if (event.type == MacroEvent::Delay)
            text += QByteArray::number(event.delay) + "ms";
        else
            text += QByteArray(event.type == MacroEvent::Press ? "+0x" : "-0x") +
                    QByteArray::number(event.code, 16) + '/' + QByteArray::number(event.kind);
    }
    text += ']';
    return qstrdup(text.constData());
}

// describeRecords (tests/support/records.h).
inline char *toString(const QVector<QByteArray> &records)
{
    return qstrdup(describeRecords(records).toUtf8().constData());
}
