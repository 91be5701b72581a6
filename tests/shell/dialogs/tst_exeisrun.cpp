/*
 * Tests how the ExeIsRun notice takes its texts from the language file that the stored setting
 * picks, under a temporary application folder. Each init() rewrites an English and a Ukrainian
 * file, so every test function starts from the same two files. The cases change the stored
 * language, delete or rewrite the English file, or switch to the shipped folder. The expected
 * results show the parsing rules: only an EXEIsRun section under Total counts, unknown elements
 * are skipped, and an element nested in a text entry ends the reading.
 */
#include "core/settingsstore.h"
#include "platform/appdir.h"
#include "shell/dialogs/exeisrun.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/picturecheck.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

namespace {
// Every text carries the language tag, so a result shows which file it came from; for example
// section("en") gives label "en running" and NewHong "en OK".
QByteArray section(const QByteArray &language)
{
    return "<EXEIsRun><label>" + language + " running</label><NewHong>" + language +
           " OK</NewHong><label_2>" + language + " second</label_2><PleaseStop>" + language +
           " stop</PleaseStop></EXEIsRun>";
}

QString labelText(ExeIsRun &notice)
{
    return child<QLabel>(notice, QStringLiteral("label"))->text();
}

QString buttonText(ExeIsRun &notice)
{
    return child<QToolButton>(notice, QStringLiteral("NewHong"))->text();
}
} // namespace

class TestExeIsRun : public QObject
{
    Q_OBJECT
private:
    // One folder serves the whole test object; init() clears only its Language folder.
    QTemporaryDir app;

    // Makes the Language folder if it is missing and puts the XML declaration before the given
    // text.
    [[nodiscard]] bool writeLanguage(const QString &file, const QByteArray &xml)
    {
        QDir().mkpath(app.filePath(QStringLiteral("Language")));
        QFile f(app.filePath(QStringLiteral("Language/") + file));
        ZR35_VERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml);
        return true;
    }

private slots:
    void init()
    {
        // Removing and rewriting in each init() undoes any deletion or rewrite made by an earlier
        // test function.
        QDir(app.filePath(QStringLiteral("Language"))).removeRecursively();
        AppDir::setOverride(app.path());
        // The English file holds a decoy label under Other; expecting "en running" shows that only
        // the EXEIsRun section is read.
        QVERIFY(writeLanguage(QStringLiteral("0-English.xml"),
                              "<Total><Other><label>not this</label></Other>" + section("en") +
                                  "</Total>"));
        QVERIFY(
            writeLanguage(QStringLiteral("Ukrainian.xml"), "<Total>" + section("uk") + "</Total>"));
    }
    void cleanupTestCase() { AppDir::setOverride(QStringLiteral(ZR35_TEST_APP_DIR)); }

    // Indexes 0 and 1 select the two written files; 7 and 3 both fall back to English.
    void languageComesFromTheSettingsFile_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("button");
        QTest::newRow("English") << 0 << "en running"
                                 << "en OK";
        QTest::newRow("Ukrainian") << 1 << "uk running"
                                   << "uk OK";
        QTest::newRow("unknown index reads English") << 7 << "en running"
                                                     << "en OK";
        // The program has no language 3: it counts as English, as a missing one does.
        QTest::newRow("language the program does not have") << 3 << "en running"
                                                            << "en OK";
    }
    void languageComesFromTheSettingsFile()
    {
        QFETCH(int, stored);
        QFETCH(QString, label);
        QFETCH(QString, button);
        // The language is stored before the notice is built, because the notice reads its texts
        // when it is constructed.
        QVERIFY(StoreLanguage(stored));
        ExeIsRun notice;
        QCOMPARE(labelText(notice), label);
        QCOMPARE(buttonText(notice), button);
        // Resets to English for the next row; the result is not checked.
        StoreLanguage(0);
    }

    void missingFileKeepsDefaults()
    {
        QVERIFY(QFile::remove(app.filePath(QStringLiteral("Language/0-English.xml"))));
        ExeIsRun notice;
        QCOMPARE(labelText(notice), QStringLiteral("Confirm Delete"));
        QCOMPARE(buttonText(notice), QStringLiteral("确定"));
    }

    void shippedFileAndPictures()
    {
        AppDir::setOverride(QStringLiteral(ZR35_TEST_APP_DIR));
        // Language 1 only needs to be stored while the notice is constructed, since the texts are
        // read then.
        StoreLanguage(1);
        ExeIsRun notice;
        StoreLanguage(0);
        QVERIFY(labelText(notice) != QLatin1String("Confirm Delete"));
        QVERIFY(!labelText(notice).isEmpty());
        QCOMPARE(missingPictures(&notice), QStringList());
    }

    void furtherTexts()
    {
        ExeIsRun notice;
        // Each call replaces label in place, first from label_2 and then from PleaseStop of the
        // same file.
        notice.UseSecondText();
        QCOMPARE(labelText(notice), QStringLiteral("en second"));
        notice.UsePleaseStopText();
        QCOMPARE(labelText(notice), QStringLiteral("en stop"));
    }

    // A section under Profile instead of Total is ignored: label keeps its default, and
    // UseSecondText sets an empty text.
    void foreignFileChangesNothing()
    {
        QVERIFY(writeLanguage(QStringLiteral("0-English.xml"),
                              "<Profile>" + section("en") + "</Profile>"));
        ExeIsRun notice;
        QCOMPARE(labelText(notice), QStringLiteral("Confirm Delete"));
        notice.UseSecondText();
        QCOMPARE(labelText(notice), QString());
    }

    // Extra (with children and an empty b) and Odd are passed over, and all four known entries are
    // still read.
    void unknownEntriesAreSkipped()
    {
        QVERIFY(writeLanguage(QStringLiteral("0-English.xml"),
                              "<Total><EXEIsRun><Extra><a>x</a><b/></Extra><label>one</label>"
                              "<Odd>y</Odd><NewHong>two</NewHong><label_2>three</label_2>"
                              "<PleaseStop>four</PleaseStop></EXEIsRun></Total>"));
        ExeIsRun notice;
        QCOMPARE(labelText(notice), QStringLiteral("one"));
        QCOMPARE(buttonText(notice), QStringLiteral("two"));
        notice.UsePleaseStopText();
        QCOMPARE(labelText(notice), QStringLiteral("four"));
    }

    // The element inside NewHong stops the reading. label, read before it, is kept; NewHong keeps
    // its default; label_2 is never read, so the second text is empty.
    void nestedEntryEndsTheReading()
    {
        QVERIFY(writeLanguage(QStringLiteral("0-English.xml"),
                              "<Total><EXEIsRun><label>kept</label><NewHong>bad<b>x</b></NewHong>"
                              "<label_2>lost</label_2></EXEIsRun></Total>"));
        ExeIsRun notice;
        QCOMPARE(labelText(notice), QStringLiteral("kept"));
        QCOMPARE(buttonText(notice), QStringLiteral("确定"));
        notice.UseSecondText();
        QCOMPARE(labelText(notice), QString());
    }
};

ZR35_TEST_MAIN(TestExeIsRun)
#include "tst_exeisrun.moc"
