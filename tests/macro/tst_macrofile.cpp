/*
 * Checks how macro files are read and written. ParseMacroFile and RepeatValueOf get raw bytes, and
 * WriteMacroFile, WriteNewMacroFile and ReadMacroFile work on real files in a temporary folder.
 * The parse rows fix the expected text format: a repeat line, then one line per event. An event
 * line is either a hexadecimal code, a kind and a direction, or a delay ending in "ms". Events are
 * compared through NotationOf, so "+A 10ms -A" stands for the lines "0x04 1 0", "10ms" and "0x04 1
 * 1". A line of neither shape is counted in unreadableLines and skipped, and the lines after it
 * still read.
 */
#include "macro/model/macrofile.h"
#include "tests/macro/macrobench.h"
#include "tests/macro/macrobuildercases.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/macroprinting.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Opening the file for reading decides the result: a file that cannot be opened gives a marker
// rather than empty bytes, so an absent file never equals an expected empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The macro file as text: what reads, what is skipped, and what is written.
class TestMacroFile : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the raw file, the repeat line expected verbatim, the expected events in
    // notation, and how many lines must be counted as unreadable.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("unreadable");
        QTest::newRow("the four lines") << QByteArray("3\n0x04 1 0\n10ms\n0x04 1 1\n") << "3"
                                        << "+A 10ms -A" << 0;
        // CR LF line ends read the same as LF: the repeat is "255", not "255\r", and the events
        // match the first row.
        QTest::newRow("carriage returns")
            << QByteArray("255\r\n0x04 1 0\r\n10ms\r\n0x04 1 1\r\n") << "255"
            << "+A 10ms -A" << 0;
        // Empty input has no repeat line at all; parse() checks hasRepeat against file.isEmpty(),
        // so this is the only row that expects hasRepeat to be false.
        QTest::newRow("new macro, empty") << QByteArray() << ""
                                          << "" << 0;
        QTest::newRow("repeat line only") << QByteArray("254\n") << "254"
                                          << "" << 0;
        // A final line with no line feed is still read as an event.
        QTest::newRow("last line without line feed")
            << QByteArray("1\n0x04 1 0\n15ms\n0x04 1 1") << "1"
            << "+A 15ms -A" << 0;
        QTest::newRow("modifier and mouse button")
            << QByteArray("1\n0x01 0 0\n0x10 4 0\n0x10 4 1\n0x01 0 1\n") << "1"
            << "+LCtrl +#0x10/4 -#0x10/4 -LCtrl" << 0;
        // Empty and blank-only lines are neither events nor unreadable, so this row counts 0.
        QTest::newRow("blank lines carry nothing") << QByteArray("1\n\n0x04 1 0\n   \n") << "1"
                                                   << "+A" << 0;
        QTest::newRow("extra blanks between parts") << QByteArray("1\n0x04  1   0\n") << "1"
                                                    << "+A" << 0;
        // Lines of neither shape: they are counted, skipped, and the rest still reads.
        QTest::newRow("abc") << QByteArray("1\n0x04 1 0\nabc\n0x04 1 1\n") << "1"
                             << "+A -A" << 1;
        // Each of these rows breaks one part of an event line and is counted once. The faults are:
        // a direction of 2, a lower-case code, a one-digit code, a kind of 2 (the rows above read
        // kinds 0, 1 and 4), and a part count other than three.
        QTest::newRow("direction 2") << QByteArray("1\n0x04 1 2\n") << "1"
                                     << "" << 1;
        QTest::newRow("lower-case code") << QByteArray("1\n0x0a 1 0\n") << "1"
                                         << "" << 1;
        QTest::newRow("one hexadecimal digit") << QByteArray("1\n0xA 1 0\n") << "1"
                                               << "" << 1;
        QTest::newRow("kind 2") << QByteArray("1\n0x04 2 0\n") << "1"
                                << "" << 1;
        QTest::newRow("two parts") << QByteArray("1\n0x04 1\n") << "1"
                                   << "" << 1;
        QTest::newRow("four parts") << QByteArray("1\n0x04 1 0 0\n") << "1"
                                    << "" << 1;
        // A line that holds only a number reads neither as an event nor as a delay, so "0" and "1"
        // count 2 together.
        QTest::newRow("bare direction, as a code-less key was once saved")
            << QByteArray("1\n0\n1\n") << "1"
            << "" << 2;
        // A delay needs digits before "ms", and the minus sign of "-5ms" is not one, so both lines
        // are unreadable.
        QTest::newRow("delay without digits") << QByteArray("1\nms\n-5ms\n") << "1"
                                              << "" << 2;
        // 4294967295 is the largest unsigned 32-bit value and reads as a delay; one more is
        // counted as unreadable instead of wrapping.
        QTest::newRow("delay beyond 32 bits")
            << QByteArray("1\n4294967295ms\n4294967296ms\n") << "1"
            << "4294967295ms" << 1;
    }
    void parse()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, repeat);
        QFETCH(QString, events);
        QFETCH(int, unreadable);
        // Parsing works on bytes alone, with no file involved.
        const MacroFileContent content = ParseMacroFile(file);
        QCOMPARE(content.repeat, repeat);
        // hasRepeat follows from the input alone: even "254\n" with no events has a repeat line.
        QCOMPARE(content.hasRepeat, !file.isEmpty());
        QCOMPARE(NotationOf(content.events), events);
        QCOMPARE(content.unreadableLines, unreadable);
    }

    // Leading digits give the value. A trailing blank is allowed, and text with no number or an
    // empty line gives 0.
    void repeatValue_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("value");
        QTest::newRow("count") << "3" << 3;
        QTest::newRow("while held") << "254" << 254;
        QTest::newRow("blank after") << "12 " << 12;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void repeatValue()
    {
        QFETCH(QString, line);
        QFETCH(int, value);
        QCOMPARE(RepeatValueOf(line), value);
    }

    // The save writes one line per notation item, including a 0ms delay and the largest 32-bit
    // delay. "+RWin" becomes "0x80 0 0".
    void writtenAndReadBack()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("m.ini"));
        const MacroEvents events =
            EventsOf(QStringLiteral("+A 10ms -A 0ms +#0x08/4 4294967295ms -#0x08/4 +RWin"));
        QVERIFY(WriteMacroFile(path, QStringLiteral("255"), events));
        // Expected bytes: the repeat line first, then the items in order, each ending with a line
        // feed.
        QCOMPARE(readAll(path), QByteArray("255\n0x04 1 0\n10ms\n0x04 1 1\n0ms\n0x08 4 0\n"
                                           "4294967295ms\n0x08 4 1\n0x80 0 0\n"));
        MacroFileContent content;
        QVERIFY(ReadMacroFile(path, &content));
        QCOMPARE(content.repeat, QStringLiteral("255"));
        // Reading the file back gives the same notation as the events written, so nothing is lost
        // in the round trip.
        QCOMPARE(NotationOf(content.events), NotationOf(events));
        // Only m.ini is left in the folder, so a save leaves no side file behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"m.ini"});
    }

    // A failed read must not keep old content: the stale repeat set before the call has to be
    // cleared.
    void missingFileReadsNothing()
    {
        QTemporaryDir folder;
        MacroFileContent content;
        content.repeat = QStringLiteral("stale");
        QVERIFY(!ReadMacroFile(folder.filePath(QStringLiteral("none.ini")), &content));
        QVERIFY(content.repeat.isEmpty());
        QVERIFY(content.events.isEmpty());
    }

    // A macro from the mouse is written only where there is no file: an existing file, even an
    // empty one, is the user's and stays as it is.
    void newFileOnly()
    {
        // This is the order the check needs: a first write, a refused overwrite of a real file,
        // then a refused overwrite of an empty one.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("m.ini"));
        QVERIFY(
            WriteNewMacroFile(path, QStringLiteral("253"), EventsOf(QStringLiteral("+A 10ms -A"))));
        // With no file at the path, WriteNewMacroFile writes the macro like WriteMacroFile does.
        QCOMPARE(readAll(path), QByteArray("253\n0x04 1 0\n10ms\n0x04 1 1\n"));
        QVERIFY(!WriteNewMacroFile(path, QStringLiteral("1"), EventsOf(QStringLiteral("+B"))));
        QCOMPARE(readAll(path), QByteArray("253\n0x04 1 0\n10ms\n0x04 1 1\n"));
        // The empty file still exists, so readAll returns empty bytes here rather than its marker,
        // which the last comparison relies on.
        QVERIFY(writeFile(path, ""));
        QVERIFY(!WriteNewMacroFile(path, QStringLiteral("1"), EventsOf(QStringLiteral("+B"))));
        QCOMPARE(readAll(path), QByteArray());
    }

    // The disk fills while a macro is saved: the macro keeps its old file.
    void fullDiskKeepsTheOldFile()
    {
        // The old file has different content from the new save ("253" against "7"), so any partial
        // write would show.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("m.ini"));
        QVERIFY(writeFile(path, "253\n0x04 1 0\n10ms\n0x04 1 1\n"));
        const MacroEvents events = EventsOf(QStringLiteral("+A 10ms -A 20ms +B 30ms -B 40ms +C"));
        // FailedSaveKeepsTheFile is given the path, the number 40 and the save to run; it returns
        // a message, and an empty one means the check passed.
        const QString failure = FailedSaveKeepsTheFile(
            path, 40, [&] { return WriteMacroFile(path, QStringLiteral("7"), events); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

ZR35_TEST_MAIN(TestMacroFile)
#include "tst_macrofile.moc"
