#pragma once

#include "core/record/flashdatamap.h"
#include "core/record/recordcodes.h"
#include "macro/model/macroevents.h"
#include "tests/support/records.h"

#include <QByteArray>
#include <QVector>
#include <QtTest>

#include <cstring>

// What a failing QCOMPARE prints for a macro's events, for a button's macro record and for the
// records a simulated mouse received (SimulationControl::receivedRecords), so that it says what
// differs. QTest's comparison calls toString unqualified and finds these through the arguments'
// namespace, the global one. Header only: the macro and button tests that compare these include
// it.

// "[+0x4/1 10ms -0x4/1]": each key by its direction, code and kind; each pause in milliseconds.
inline QByteArray describeMacroEvents(const MacroEvents &events)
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
    return text;
}

inline char *toString(const MacroEvents &events)
{
    return qstrdup(describeMacroEvents(events).constData());
}

// describeRecords (tests/support/records.h).
inline char *toString(const QVector<QByteArray> &records)
{
    return qstrdup(describeRecords(records).toUtf8().constData());
}

// A button's macro record as bytes, as a simulated mouse stores it or a test builds it: compared
// by its bytes, and printed by a failing QCOMPARE as the macro it holds instead of as escaped
// bytes.
struct MacroRecordBytes
{
    QByteArray bytes;

    static MacroRecordBytes of(const MacroRecord &record)
    {
        return {QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record))};
    }
    bool operator==(const MacroRecordBytes &other) const { return bytes == other.bytes; }
    bool operator!=(const MacroRecordBytes &other) const { return bytes != other.bytes; }
};

// "\"Greeting\" 2 events [+0x4/1 10ms, -0x4/1 0ms]": the name (bytes outside printable ASCII as
// \xNN), then each event in use by its action, code, kind and delay; a byte set beyond them (in
// the name's field or an event past the count) is counted, so that records differing only there
// do not print alike.
inline QByteArray describeMacroRecord(const MacroRecord &record)
{
    QByteArray text = "\"";
    for (std::size_t i = 0; i < record.nameSize(); ++i) {
        const char c = char(record.Name[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
            text += c;
        else
            text += "\\x" + QByteArray::number(record.Name[i], 16).rightJustified(2, '0');
    }
    text += "\"";
    if (record.NameLength > MacroRecord::NameCapacity)
        text += " (name length " + QByteArray::number(record.NameLength) + ")";
    text += ' ' + QByteArray::number(record.EventCount) + " events [";
    const std::size_t used = qMin<std::size_t>(record.EventCount, MacroRecord::MaxEvents);
    for (std::size_t i = 0; i < used; ++i) {
        const KeyEvent &event = record.Events[i];
        if (i > 0)
            text += ", ";
        text += event.Action == KeyEventAction::Press ? QByteArray("+")
                : event.Action == KeyEventAction::Release
                    ? QByteArray("-")
                    : "action " + QByteArray::number(event.Action) + ' ';
        text += "0x" + QByteArray::number(event.code(), 16) + '/' + QByteArray::number(event.Kind) +
                ' ' + QByteArray::number(event.delay()) + "ms";
    }
    text += ']';
    int stray = 0;
    for (std::size_t i = record.nameSize(); i < MacroRecord::NameCapacity; ++i)
        stray += record.Name[i] != 0;
    const auto *events = reinterpret_cast<const std::uint8_t *>(record.Events);
    for (std::size_t i = used * sizeof(KeyEvent); i < sizeof record.Events; ++i)
        stray += events[i] != 0;
    if (stray > 0)
        text += " and " + QByteArray::number(stray) + " bytes set beyond them";
    return text;
}

inline char *toString(const MacroRecordBytes &macro)
{
    if (macro.bytes.size() != int(sizeof(MacroRecord)))
        return qstrdup(
            QByteArray("not a macro record: " + QByteArray::number(macro.bytes.size()) + " bytes")
                .constData());
    MacroRecord record;
    std::memcpy(&record, macro.bytes.constData(), sizeof record);
    return qstrdup(describeMacroRecord(record).constData());
}
