/*
 * Covers macro names and device records without any widget. It checks which names may become a
 * file and how text is cut to a byte limit without splitting a character. It also checks how
 * BuildMacroRecord turns an event list into a record and how MacroFromRecord reads one back.
 * Take-over records are built by hand with recordNamed and setEvent, stored in data rows as raw
 * bytes and copied back into a MacroRecord. Builder rows come from a shared case table, and events
 * are compared through their notation text.
 */
#include "core/record/flashdatamap.h"
#include "macro/model/keyvocabulary.h"
#include "macro/model/macroevents.h"
#include "macro/model/macroname.h"
#include "tests/macro/macrobuildercases.h"
#include "tests/support/macroprinting.h"
#include "tests/support/testmain.h"

#include <QScopedArrayPointer>

#include <cstring>

namespace {

// Ten letters, each two bytes in UTF-8, so 20 bytes in all.
const QString Ukrainian = QStringLiteral("Привітання");

// Starts from a zeroed record and copies at most 30 name bytes with no terminator, so a 30-byte
// name fills the field; NameLength records the full size even when the copy was cut.
MacroRecord recordNamed(const QByteArray &name, int count)
{
    MacroRecord record{};
    std::memcpy(record.Name, name.constData(), size_t(qMin(name.size(), 30)));
    record.NameLength = std::uint8_t(name.size());
    record.EventCount = std::uint8_t(count);
    return record;
}

// index must lie within Events; code and delay go through the event's setters.
void setEvent(MacroRecord &record, int index, int action, int kind, int code, std::uint32_t delay)
{
    KeyEvent &event = record.Events[index];
    event.Action = std::uint8_t(action);
    event.Kind = std::uint8_t(kind);
    event.setCode(std::uint16_t(code));
    event.setDelay(delay);
}

} // namespace

// What a macro is, apart from any widget: its name as a file and as record bytes, and its events
// as a device record, built from the page's list and taken back from a device.
class TestMacroEvents : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetMouseButtonNames({"Left", "Right", "Middle", "Forward", "Back"}); }

    // The limit is 30 UTF-8 bytes: 30 ASCII letters pass and 31 do not; U+0457 takes two bytes, so
    // 15 letters make 30 and pass while 16 make 32 and fail. "." and ".." are refused but "..."
    // passes, and so does a four-byte emoji.
    void nameCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "Burst fire" << true;
        QTest::newRow("Ukrainian, 20 bytes") << Ukrainian << true;
        QTest::newRow("30 ASCII bytes") << QString(30, QLatin1Char('a')) << true;
        QTest::newRow("31 ASCII bytes") << QString(31, QLatin1Char('a')) << false;
        QTest::newRow("15 two-byte letters") << QString(15, QChar(0x0457)) << true;
        QTest::newRow("16 two-byte letters") << QString(16, QChar(0x0457)) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("three dots") << "..." << true;
        QTest::newRow("up a folder") << "../x" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000b", 3) << false;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
        QTest::newRow("emoji") << QString::fromUtf16(u"\U0001F600") << true;
    }
    void nameCheck()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(IsMacroNameAllowed(name), allowed);
        // A path exists exactly when the name is allowed, and it is the folder, a slash, the name
        // and ".ini".
        const std::optional<QString> path = MacroFilePath(QStringLiteral("/folder"), name);
        QCOMPARE(bool(path), allowed);
        if (allowed)
            QCOMPARE(*path, QStringLiteral("/folder/") + name + QStringLiteral(".ini"));
    }

    void macroFolderIsTheUsersMacroPage()
    {
        QCOMPARE(MacroFolder(), UserDir::filePath(QStringLiteral("usersetting/MacroPage")));
        // The one-argument form places the file in MacroFolder().
        QCOMPARE(*MacroFilePath(QStringLiteral("m")), MacroFolder() + QStringLiteral("/m.ini"));
    }

    // Ukrainian with a 9-byte limit keeps 4 letters (8 bytes), since a fifth would need 10. Eleven
    // three-byte letters make 33 bytes, so 10 are kept (30). "ab" plus the emoji is 2 + 4 = 6
    // bytes, so a limit of 5 drops the whole pair, never half of it.
    void cutOnACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("cut");
        QTest::newRow("fits") << "abc" << 30 << "abc";
        QTest::newRow("ASCII") << QString(31, QLatin1Char('a')) << 30
                               << QString(30, QLatin1Char('a'));
        // Each letter of the Ukrainian word is two bytes.
        QTest::newRow("Ukrainian, even") << Ukrainian << 8 << Ukrainian.left(4);
        QTest::newRow("Ukrainian, odd") << Ukrainian << 9 << Ukrainian.left(4);
        QTest::newRow("three-byte")
            << QString(11, QChar(0x4E2D)) << 30 << QString(10, QChar(0x4E2D));
        QTest::newRow("surrogate pair kept whole")
            << QString::fromUtf16(u"ab\U0001F600") << 5 << "ab";
        QTest::newRow("surrogate pair fits")
            << QString::fromUtf16(u"ab\U0001F600") << 6 << QString::fromUtf16(u"ab\U0001F600");
    }
    void cutOnACharacter()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, cut);
        QCOMPARE(CutToBytes(text, maxBytes), cut);
        // Whatever the cut leaves must also encode within the limit through MacroNameBytes.
        QVERIFY(MacroNameBytes(CutToBytes(text, maxBytes)).size() <= maxBytes);
    }

    void builder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MacroEvents>("events");
        QTest::addColumn<QString>("record");
        for (const BuilderCase &c : BuilderCases())
            QTest::newRow(qPrintable(c.tag)) << c.name << c.events << c.record;
    }
    // Each row's events are built into a record, and the record's description must match the
    // expected text.
    void builder()
    {
        QFETCH(QString, name);
        QFETCH(MacroEvents, events);
        QFETCH(QString, record);
        const MacroRecord built = BuildMacroRecord(name, events);
        QCOMPARE(DescribeRecord(built), record);
        // The name field holds nothing past the name, and no event past the count is set.
        for (size_t i = built.nameSize(); i < MacroRecord::NameCapacity; ++i)
            QCOMPARE(built.Name[i], std::uint8_t(0));
        // A zeroed record gives the reference for unset slots; every slot from EventCount up to
        // MaxEvents is compared byte for byte.
        const MacroRecord zero{};
        QVERIFY(std::memcmp(&built.Events[built.EventCount], &zero.Events[built.EventCount],
                            sizeof(KeyEvent) * (MacroRecord::MaxEvents - built.EventCount)) == 0);
    }

    void takeOver_data()
    {
        QTest::addColumn<QByteArray>("record"); // 592 bytes
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("events");

        MacroRecord abc = recordNamed("abc", 2);
        setEvent(abc, 0, 0, 4, 0x01, 20);
        setEvent(abc, 1, 1, 4, 0x01, 99); // the last event's delay has no item to go to
        // Each event's delay appears as the pause after it, so two events give one 20ms pause and
        // the 99 is dropped.
        QTest::newRow("mouse button")
            << QByteArray(reinterpret_cast<char *>(&abc), 592) << true << "abc"
            << "+#0x01/4 20ms -#0x01/4";

        // The vocabulary names each event: a code it names twice comes back as the row's own
        // (keypad Enter is Enter), a code it does not name as the key of the empty name.
        MacroRecord keys = recordNamed("keys", 5);
        setEvent(keys, 0, 0, 0, 0x04, 1); // LAlt
        setEvent(keys, 1, 0, 1, 0x04, 2); // A
        setEvent(keys, 2, 1, 1, 0x58, 3); // keypad Enter
        setEvent(keys, 3, 1, 2, 0xE9, 4); // a consumer usage
        setEvent(keys, 4, 0, 4, 0x20, 5); // no mouse button
        QTest::newRow("vocabulary")
            << QByteArray(reinterpret_cast<char *>(&keys), 592) << true << "keys"
            << "+LAlt 1ms +A 2ms -Enter 3ms -#0x00/1 4ms +#0x00/1";

        // EventCount claims 200, but only 70 events are set and at most 70 keys come back:
        // alternating presses and releases of B with 0ms pauses between them.
        MacroRecord many = recordNamed("many", 200);
        for (int k = 0; k < 70; ++k)
            setEvent(many, k, k % 2, 1, 0x05, 0);
        QStringList seventy;
        for (int k = 0; k < 70; ++k)
            seventy << (k % 2 ? "-B" : "+B") << "0ms";
        // Drops the pause after the last key, which has nothing to follow it.
        seventy.removeLast();
        QTest::newRow("count 200") << QByteArray(reinterpret_cast<char *>(&many), 592) << true
                                   << "many" << seventy.join(QLatin1Char(' '));

        // The name is the bytes up to the first zero, whatever NameLength says.
        MacroRecord length = recordNamed("ab", 0);
        length.NameLength = 30;
        QTest::newRow("NameLength not used")
            << QByteArray(reinterpret_cast<char *>(&length), 592) << true << "ab"
            << "";
        const QByteArray thirty(30, 'n');
        // Reuses the record variable; the name fills all 30 bytes with no zero after it and still
        // comes back whole.
        QTest::newRow("30 bytes, no zero")
            << QByteArray(reinterpret_cast<char *>(&(length = recordNamed(thirty, 0))), 592) << true
            << QString::fromLatin1(thirty) << "";

        // An empty name and one climbing out of the folder are refused, just as in nameCheck.
        MacroRecord empty = recordNamed("", 1);
        QTest::newRow("empty name")
            << QByteArray(reinterpret_cast<char *>(&empty), 592) << false << ""
            << "";
        MacroRecord up = recordNamed("../x", 1);
        QTest::newRow("../x") << QByteArray(reinterpret_cast<char *>(&up), 592) << false << ""
                              << "";
    }
    void takeOver()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QFETCH(QString, events);
        MacroRecord macro;
        // Copies sizeof(MacroRecord) bytes from the row back into a record before taking it over.
        std::memcpy(&macro, record.constData(), sizeof macro);
        const std::optional<TakenOverMacro> taken = MacroFromRecord(macro);
        QCOMPARE(bool(taken), accepted);
        if (!taken)
            return;
        QCOMPARE(taken->name, name);
        QCOMPARE(NotationOf(taken->events), events);
        // However large EventCount is, a take-over yields no more than 70 key events.
        QVERIFY(KeyEventCount(taken->events) <= 70);
    }

    // What the page builds, the device holds and a take-over gives back: the same events.
    void recordRoundTrip()
    {
        const MacroEvents events =
            EventsOf(QStringLiteral("+LShift 12ms +A 30ms -A 8ms -LShift 40ms +#0x02/4 10ms "
                                    "-#0x02/4 5ms +Enter 0ms -Enter"));
        // The page's list is built into a record and taken straight back, so the name and the
        // notation must come through unchanged.
        const std::optional<TakenOverMacro> back =
            MacroFromRecord(BuildMacroRecord(QStringLiteral("round"), events));
        QVERIFY(back);
        QCOMPARE(back->name, QStringLiteral("round"));
        QCOMPARE(NotationOf(back->events), NotationOf(events));
    }

    // A failing comparison of events prints them: each key by direction, code and kind, each pause
    // in milliseconds.
    void eventsArePrinted()
    {
        const MacroEvents events{MacroEvent::Key(0x04, 1, true), MacroEvent::Pause(10),
                                 MacroEvent::Key(0x10, 4, false)};
        // QTest's toString hands back an array allocated with new[], which QScopedArrayPointer
        // frees.
        const QScopedArrayPointer<char> text(toString(events));
        QCOMPARE(QByteArray(text.data()), QByteArray("[+0x4/1 10ms -0x10/4]"));
        const QScopedArrayPointer<char> none(toString(MacroEvents()));
        QCOMPARE(QByteArray(none.data()), QByteArray("[]"));
    }
};

ZR35_TEST_MAIN(TestMacroEvents)
#include "tst_macroevents.moc"
