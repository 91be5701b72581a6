#include "core/languageloader.h"
#include "core/languagetables.h"
#include "tests/support/helperchecks.h"
#include "tests/support/languagefileedit.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using Rows = QVector<QStringList>;
Q_DECLARE_METATYPE(Rows)

namespace {

const char *const englishName = "0-English.xml";
const char *const ukrainianName = "Ukrainian.xml";
const char *const linkName = "Net.xml";

QByteArray languageFile(const QByteArray &sections, const QByteArray &root = "Total")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + sections + "\n</" +
           root + ">\n";
}

QByteArray mainSection(const QByteArray &show, const QByteArray &exit)
{
    return "<DialogMain><MainForm>" + show + "</MainForm><Exit>" + exit + "</Exit></DialogMain>";
}

QByteArray linkFile(const QByteArray &root = "Profile")
{
    return languageFile("<English><CompanyName>Name</CompanyName><CompanyNameCn>Назва</"
                        "CompanyNameCn><CompanyWebcn>https://example.org/uk</CompanyWebcn>"
                        "<CompanyWeben>https://example.org/en</CompanyWeben></English>",
                        root);
}

// Every form section of the catalogue with every key, each text `text`; `leftOut` is not written.
QByteArray wholeLanguageFile(const QByteArray &text, const QString &leftOut = QString())
{
    QByteArray sections;
    for (const LanguageSection &section : LanguageCatalogue()) {
        if (section.table == &NetTexts || section.name == leftOut)
            continue;
        sections += "<" + section.name.toUtf8() + ">";
        for (const QString &key : section.keys)
            sections += "<" + key.toUtf8() + ">" + text + "</" + key.toUtf8() + ">";
        sections += "</" + section.name.toUtf8() + ">\n";
    }
    return languageFile(sections);
}

// What a form asks for where the program has no text either.
const QString NoText = QStringLiteral("<no text>");
// The program's own English texts of the main window's section, as the English file ships them:
// what a form reads from an entry that no file has.
const QString OwnMainForm = QStringLiteral("Show window");
const QString OwnExit = QStringLiteral("Exit");

Rows rowsOf(const TextTable &table)
{
    Rows rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        for (int e = 0; e < table.entryCount(r); ++e)
            row << table.text(r, e, NoText);
        rows << row;
    }
    return rows;
}

} // namespace

// The loader as the main window runs it, on files written here into a temporary folder.
class TestLanguageLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    [[nodiscard]] bool write(const char *name, const QByteArray &content)
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ZR35_VERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ZR35_COMPARE(file.write(content), qint64(content.size()));
        return true;
    }

    void load() { ReloadLanguageFilesForTest(folder.path()); }

private slots:
    void init()
    {
        for (const char *name : {englishName, ukrainianName, linkName})
            QFile::remove(folder.filePath(QString::fromLatin1(name)));
    }

    void rowIndexIsLanguageIndex()
    {
        QVERIFY(write(englishName, languageFile(mainSection("Show", "Exit"))));
        QVERIFY(write(ukrainianName, languageFile(mainSection("Показати", "Вийти"))));
        QVERIFY(write(linkName, linkFile()));
        load();
        QCOMPARE(rowsOf(DialogMainTexts), Rows({{"Show", "Exit"}, {"Показати", "Вийти"}}));
        QCOMPARE(NetTexts.rowCount(), 1);
        QCOMPARE(NetTexts.text(0, 1, QString()), QStringLiteral("Назва"));
    }

    void missingFile_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("formRows");
        QTest::addColumn<int>("linkRows");
        // The files are read in a fixed order and the first one missing ends the loading.
        QTest::newRow("no English file") << QStringList{ukrainianName, linkName} << 0 << 0;
        QTest::newRow("no Ukrainian file") << QStringList{englishName, linkName} << 1 << 0;
        QTest::newRow("no link file") << QStringList{englishName, ukrainianName} << 2 << 0;
        QTest::newRow("no file at all") << QStringList{} << 0 << 0;
    }

    void missingFile()
    {
        QFETCH(QStringList, present);
        if (present.contains(englishName))
            QVERIFY(write(englishName, languageFile(mainSection("Show", "Exit"))));
        if (present.contains(ukrainianName))
            QVERIFY(write(ukrainianName, languageFile(mainSection("Показати", "Вийти"))));
        if (present.contains(linkName))
            QVERIFY(write(linkName, linkFile()));
        load();
        QTEST(DialogMainTexts.rowCount(), "formRows");
        QTEST(NetTexts.rowCount(), "linkRows");
        // A form asking for the Ukrainian row takes the English file's where that is all there is,
        // and without the English file the program's own English text, never its own placeholder.
        QString shown = QStringLiteral("Show window");
        if (present.contains(englishName))
            shown = present.contains(ukrainianName) ? QStringLiteral("Показати")
                                                    : QStringLiteral("Show");
        QCOMPARE(DialogMainTexts.text(1, 0, QStringLiteral("default")), shown);
    }

    void wrongRootAddsNothingAndTheNextFileIsRead()
    {
        QVERIFY(write(englishName, languageFile(mainSection("Show", "Exit"), "Profile")));
        QVERIFY(write(ukrainianName, languageFile(mainSection("Показати", "Вийти"))));
        QVERIFY(write(linkName, linkFile("Total")));
        load();
        QCOMPARE(rowsOf(DialogMainTexts), Rows({{"Показати", "Вийти"}}));
        QCOMPARE(NetTexts.rowCount(), 0);
    }

    void section_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("keys in file order")
            << QByteArray("<MainForm>a</MainForm><Exit>b</Exit>") << Rows{{"a", "b"}};
        // Each text at its key's place, whatever the file's order or what it lacks.
        QTest::newRow("keys in another order")
            << QByteArray("<Exit>b</Exit><MainForm>a</MainForm>") << Rows{{"a", "b"}};
        QTest::newRow("the first key left out")
            << QByteArray("<Exit>b</Exit>") << Rows{{OwnMainForm, "b"}};
        QTest::newRow("the last key left out")
            << QByteArray("<MainForm>a</MainForm>") << Rows{{"a", OwnExit}};
        QTest::newRow("no key at all") << QByteArray("") << Rows{{OwnMainForm, OwnExit}};
        QTest::newRow("a key twice keeps its first text")
            << QByteArray(
                   "<MainForm>a</MainForm><Exit>b</Exit><Exit>c</Exit><MainForm>d</MainForm>")
            << Rows{{"a", "b"}};
        QTest::newRow("unknown element skipped with its content")
            << QByteArray("<Other><MainForm>x</MainForm><Exit>y</Exit></Other>"
                          "<MainForm>a</MainForm><Exit>b</Exit>")
            << Rows{{"a", "b"}};
        QTest::newRow("names differing in case are unknown")
            << QByteArray(
                   "<mainform>x</mainform><MainForm>a</MainForm><EXIT>y</EXIT><Exit>b</Exit>")
            << Rows{{"a", "b"}};
        QTest::newRow("text kept as written")
            << QByteArray("<MainForm>  two\n  lines </MainForm><Exit/>")
            << Rows{{"  two\n  lines ", ""}};
        QTest::newRow("CR LF reads as LF")
            << QByteArray("<MainForm>a\r\nb</MainForm><Exit>c</Exit>") << Rows{{"a\nb", "c"}};
        QTest::newRow("references, CDATA, comments")
            << QByteArray("<MainForm>a &amp; &#x0432;<![CDATA[<b>]]><!-- no --><?pi x?>c</MainForm>"
                          "<Exit attr=\"ignored\">d</Exit>")
            << Rows{{"a & в<b>c", "d"}};
        // The section never closes: none of its texts counts, as any may be cut.
        QTest::newRow("element inside a key ends the file")
            << QByteArray("<MainForm>a<b/>c</MainForm><Exit>d</Exit>") << Rows{};
        QTest::newRow("element inside the last key ends the file")
            << QByteArray("<MainForm>a</MainForm><Exit>b<i>c</i></Exit>") << Rows{};
    }

    void section()
    {
        QFETCH(QByteArray, body);
        QVERIFY(write(englishName, languageFile("<DialogMain>" + body + "</DialogMain>")));
        load();
        QTEST(rowsOf(DialogMainTexts), "rows");
    }

    void sectionsCountOnlyDirectlyUnderTheRoot()
    {
        QVERIFY(
            write(englishName,
                  languageFile("<Wrapper>" + mainSection("x", "y") +
                               "</Wrapper>"
                               "<DialogMain><InportFail><label>x</label><label_1>y</label_1>"
                               "</InportFail><MainForm>a</MainForm><Exit>b</Exit></DialogMain>")));
        load();
        QCOMPARE(rowsOf(DialogMainTexts), Rows({{"a", "b"}}));
        QCOMPARE(InportFailTexts.rowCount(), 0);
    }

    void sectionOrderDoesNotMatter()
    {
        const QByteArray failure = "<InportFail><label>f</label><label_1>g</label_1></InportFail>";
        QVERIFY(write(englishName, languageFile(failure + mainSection("a", "b"))));
        QVERIFY(write(ukrainianName, languageFile(mainSection("в", "г") + failure)));
        load();
        QCOMPARE(rowsOf(DialogMainTexts), Rows({{"a", "b"}, {"в", "г"}}));
        QCOMPARE(rowsOf(InportFailTexts), Rows({{"f", "g"}, {"f", "g"}}));
    }

    void brokenFileKeepsItsRowsAndTheNextFileIsRead()
    {
        QVERIFY(write(englishName, "<?xml version=\"1.0\"?><Total>" + mainSection("a", "b") +
                                       "<InportFail><label>f</Total>"));
        QVERIFY(write(ukrainianName, languageFile(mainSection("в", "г"))));
        load();
        QCOMPARE(rowsOf(DialogMainTexts), Rows({{"a", "b"}, {"в", "г"}}));
        QCOMPARE(InportFailTexts.rowCount(), 0);
    }

    void duplicateSectionMovesLaterRowsUp()
    {
        QVERIFY(write(englishName, languageFile(mainSection("a", "b") + mainSection("c", "d"))));
        QVERIFY(write(ukrainianName, languageFile(mainSection("в", "г"))));
        load();
        QCOMPARE(rowsOf(DialogMainTexts), Rows({{"a", "b"}, {"c", "d"}, {"в", "г"}}));
        QCOMPARE(DialogMainTexts.text(1, 0, QString()), QStringLiteral("c"));
    }

    void linkSectionInALanguageFileComesFirst()
    {
        QVERIFY(
            write(englishName, languageFile("<English><CompanyName>x</CompanyName><CompanyNameCn>y"
                                            "</CompanyNameCn><CompanyWebcn>z</CompanyWebcn>"
                                            "<CompanyWeben>w</CompanyWeben></English>")));
        QVERIFY(write(ukrainianName, languageFile(mainSection("в", "г"))));
        QVERIFY(write(linkName, linkFile()));
        load();
        QCOMPARE(NetTexts.rowCount(), 2);
        QCOMPARE(NetTexts.text(0, 0, QString()), QStringLiteral("x"));
        QCOMPARE(NetTexts.text(1, 0, QString()), QStringLiteral("Name"));
    }

    // Each file that cannot be used whole is named with what is wrong with it; and the language
    // boxes are told which language the forms then show for each index.
    void damagedFilesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("english"); // empty: no file
        QTest::addColumn<QByteArray>("ukrainian");
        QTest::addColumn<QStringList>("problems"); // "<file>: <start of the problem>"
        QTest::addColumn<QVector<int>>("shown");   // for language 0 and 1
        const QByteArray english = wholeLanguageFile("en");
        const QByteArray ukrainian = wholeLanguageFile("uk");
        QTest::newRow("both whole") << english << ukrainian << QStringList{} << QVector<int>{0, 1};
        // No file is read: the program's own texts, English.
        QTest::newRow("no English file")
            << QByteArray() << ukrainian << QStringList{"0-English.xml: missing"}
            << QVector<int>{0, 0};
        // Ukrainian shows the English file's rows.
        QTest::newRow("no Ukrainian file")
            << english << QByteArray() << QStringList{"Ukrainian.xml: missing"}
            << QVector<int>{0, 0};
        // The Ukrainian rows become row 0: English shows Ukrainian texts, and so does Ukrainian.
        QTest::newRow("English file not XML")
            << QByteArray("garbage") << ukrainian << QStringList{"0-English.xml: damaged: "}
            << QVector<int>{1, 1};
        // Cut before the home page's section.
        QTest::newRow("English file cut short")
            << english.left(english.size() / 10) << ukrainian
            << QStringList{"0-English.xml: damaged: "} << QVector<int>{1, 1};
        QTest::newRow("Ukrainian file without a section")
            << english << wholeLanguageFile("uk", QStringLiteral("Macro"))
            << QStringList{"Ukrainian.xml: damaged: sections missing or repeated: Macro"}
            << QVector<int>{0, 1};
        // The home page shows its own section's texts in Ukrainian, however few others do.
        const int home = ukrainian.indexOf("<DialogChange>");
        const QByteArray homeEnd = "</DialogChange>";
        QTest::newRow("Ukrainian file with the home page's section alone")
            << english
            << languageFile(ukrainian.mid(home, ukrainian.indexOf(homeEnd) + homeEnd.size() - home))
            << QStringList{"Ukrainian.xml: damaged: sections missing or repeated: AddDelayTime, "}
            << QVector<int>{0, 1};
        const QString keysDamaged = QStringLiteral("Ukrainian.xml: damaged: sections with keys "
                                                   "missing, repeated, unknown or out of order: ");
        QTest::newRow("Ukrainian file with a key left out")
            << english << withKeyLeftOut(ukrainian, "Macro", "NewHong")
            << QStringList{keysDamaged + "Macro"} << QVector<int>{0, 1};
        QTest::newRow("Ukrainian file with two keys in each other's places")
            << english << withKeysSwapped(ukrainian, "Macro", "NewHong", "Amend")
            << QStringList{keysDamaged + "Macro"} << QVector<int>{0, 1};
        QTest::newRow("Ukrainian file with a key twice")
            << english << QByteArray(ukrainian).replace("<Macro>", "<Macro><Amend>uk</Amend>")
            << QStringList{keysDamaged + "Macro"} << QVector<int>{0, 1};
        QTest::newRow("Ukrainian file with a key no form reads, in two sections")
            << english
            << QByteArray(ukrainian)
                   .replace("<Macro>", "<Macro><Unknown>uk</Unknown>")
                   .replace("<Match>", "<Match><label_9>uk</label_9>")
            << QStringList{keysDamaged + "Macro, Match"} << QVector<int>{0, 1};
        // Named with the section that is missing, in the same line.
        QTest::newRow("Ukrainian file with a key left out and a section missing")
            << english
            << withKeyLeftOut(wholeLanguageFile("uk", QStringLiteral("Macro")), "Match",
                              "MatchFail")
            << QStringList{"Ukrainian.xml: damaged: sections missing or repeated: Macro; " +
                           keysDamaged.section(QStringLiteral("damaged: "), 1) + "Match"}
            << QVector<int>{0, 1};
    }
    void damagedFilesAreNamed()
    {
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, ukrainian);
        QFETCH(QStringList, problems);
        QFETCH(QVector<int>, shown);
        if (!english.isEmpty())
            QVERIFY(write(englishName, english));
        if (!ukrainian.isEmpty())
            QVERIFY(write(ukrainianName, ukrainian));
        QVERIFY(write(linkName, linkFile()));
        load();
        QStringList named;
        for (const LanguageFileProblem &problem : LanguageFileProblems())
            named << QFileInfo(problem.path).fileName() + QStringLiteral(": ") + problem.problem;
        QVERIFY2(named.size() == problems.size(),
                 qPrintable(QStringLiteral("named: %1").arg(named.join(QStringLiteral(" | ")))));
        for (int i = 0; i < problems.size(); ++i)
            QVERIFY2(named[i].startsWith(problems[i]), qPrintable(named[i]));
        // As the home page's language box names it.
        QCOMPARE(DialogChangeTexts.languageShown(0), shown[0]);
        QCOMPARE(DialogChangeTexts.languageShown(1), shown[1]);
    }

    // A text the Ukrainian file lacks is the English file's, at its own key's place; one the
    // English file lacks is the program's own English text, never the form's placeholder.
    void keyLeftOutTakesTheEnglishText()
    {
        QVERIFY(write(englishName, languageFile("<FireKey><label>a</label><label_3>c</label_3>"
                                                "</FireKey>")));
        QVERIFY(write(ukrainianName,
                      languageFile("<FireKey><label_3>в</label_3><label_2>б</label_2></FireKey>")));
        load();
        QCOMPARE(rowsOf(FireKeyTexts), Rows({{"a", "Interval (10-255)", "c"}, {"a", "б", "в"}}));
        // An index of no language keeps the form's text.
        QCOMPARE(FireKeyTexts.text(5, 1, NoText), NoText);
    }

    // The program's start names each such file on standard error, with its whole path; a file far
    // larger than any language file is refused before it is read.
    void startNamesDamagedFilesOnStandardError()
    {
        QVERIFY(write(englishName, wholeLanguageFile("en")));
        QFile huge(folder.filePath(QString::fromLatin1(ukrainianName)));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(300 * 1024 * 1024)); // sparse: no disk space taken
        huge.close();
        QVERIFY(write(linkName, linkFile()));
        QTemporaryDir app;
        QVERIFY(QFile::link(folder.path(), app.filePath(QStringLiteral("Language"))));
        AppDir::setOverride(app.path());
        const QString message = QString::fromLocal8Bit(standardError([] { LoadLanguageFiles(); }));
        AppDir::setOverride(QStringLiteral(ZR35_TEST_APP_DIR));
        QVERIFY2(message.contains(app.filePath(QStringLiteral("Language/Ukrainian.xml")) +
                                  QStringLiteral(": larger than any language file")),
                 qPrintable(message));
        QCOMPARE(message.count(QLatin1Char('\n')), 1);
        QCOMPARE(LanguageFileProblems().size(), 1);
        QVERIFY(!LanguageFileProblems()[0].problem.contains(QStringLiteral("damaged")));
    }

    // A row or an entry that the language lacks, its file missing or damaged, is taken from the
    // row its own file gave at another index, then from the English file's row; the form keeps
    // its own text only when none of them has it.
    void lookupTakesAnotherFilesRow_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QVector<int>>("files"); // each row's file
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("shown"); // the language the row shows
        const Rows both{{"a", "b"}, {"в"}};
        const QVector<int> englishThenUkrainian{0, 1};
        QTest::newRow("the language's own") << both << englishThenUkrainian << 1 << 0 << "в" << 1;
        QTest::newRow("its row short") << both << englishThenUkrainian << 1 << 1 << "b" << 1;
        QTest::newRow("no row of its own")
            << Rows{{"a", "b"}} << QVector<int>{0} << 1 << 1 << "b" << 0;
        // A stored index of no language: the form keeps what it shows.
        QTest::newRow("an index no language has")
            << Rows{{"a", "b"}} << QVector<int>{0} << 5 << 0 << "fallback" << -1;
        // A damaged English file: the Ukrainian row stands at index 0.
        QTest::newRow("its own file's row at another index")
            << Rows{{"в", "г"}} << QVector<int>{1} << 1 << 1 << "г" << 1;
        QTest::newRow("another language's row at its index")
            << Rows{{"в", "г"}} << QVector<int>{1} << 0 << 1 << "г" << 1;
        QTest::newRow("only the link file's row")
            << Rows{{"x"}} << QVector<int>{2} << 1 << 0 << "fallback" << -1;
        QTest::newRow("no entry anywhere")
            << both << englishThenUkrainian << 1 << 2 << "fallback" << 1;
        QTest::newRow("negative entry")
            << both << englishThenUkrainian << 1 << -1 << "fallback" << 1;
    }
    void lookupTakesAnotherFilesRow()
    {
        QFETCH(Rows, rows);
        QFETCH(QVector<int>, files);
        QFETCH(int, language);
        QFETCH(int, entry);
        TextTable table;
        for (int r = 0; r < rows.size(); ++r)
            table.appendRow(rows[r], files[r]);
        QTEST(table.text(language, entry, QStringLiteral("fallback")), "expected");
        QTEST(table.languageShown(language), "shown");
    }

    void lookupOutsideTheTableGivesTheFallback_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("present") << 1 << 1 << "d";
        QTest::newRow("short row") << 0 << 1 << "fallback";
        QTest::newRow("no such language") << 2 << 0 << "fallback";
        QTest::newRow("negative language") << -1 << 0 << "fallback";
        QTest::newRow("negative entry") << 0 << -1 << "fallback";
    }

    void lookupOutsideTheTableGivesTheFallback()
    {
        QFETCH(int, language);
        QFETCH(int, entry);
        TextTable table;
        table.appendRow({"a"});
        table.appendRow({"c", "d"});
        QTEST(table.text(language, entry, QStringLiteral("fallback")), "expected");
    }
};

ZR35_TEST_MAIN(TestLanguageLoader)
#include "tst_languageloader.moc"
