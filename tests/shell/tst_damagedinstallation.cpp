#include "core/configini.h"
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/postmsg.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/namedpipe.h"
#include "tests/support/oversizedfile.h"
#include "tests/support/screens.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

namespace {

QByteArray shippedConfig()
{
    QFile shipped(AppDir::filePath(QStringLiteral("usersetting/Config.ini")));
    return shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray();
}

// The shipped Config.ini up to its first model section, as a file cut short leaves it.
QByteArray shippedOptionsOnly()
{
    const QByteArray text = shippedConfig();
    return text.left(text.indexOf("[Drive1]"));
}

// Loads `content` as the program's Config.ini, from a file in `dir`; null content: no file.
bool useConfig(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("Config.ini"));
    if (!content.isNull()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    ConfigIni::resetForTests(path);
    return true;
}

QString screenTag(int language)
{
    return QStringLiteral("%1-%2")
        .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '-'))
        .arg(language);
}

} // namespace

// The home page with a Config.ini that recognises no device, while the mouse is plugged in: it
// names the file and says the installation is damaged, instead of asking for a device or a click
// on a tile that cannot open it.
class TestDamagedInstallation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ReloadLanguageFilesForTest(AppDir::filePath(QStringLiteral("Language")));
    }
    void cleanupTestCase() { ConfigIni::resetForTests(QString()); }

    void homePageNamesTheFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<int>("tiles");
        QTest::newRow("missing") << QByteArray() << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("no models") << QByteArray("[Option]\nDeviceTotal=0\n") << 0;
        // The identifiers still find the receiver; its model is unknown.
        QTest::newRow("cut before its models") << shippedOptionsOnly() << 1;
    }
    void homePageNamesTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, tiles);
        QVERIFY(content.isNull() || content.isEmpty() || content.contains("[Option]"));
        QTemporaryDir dir;
        QVERIFY(useConfig(dir, content));
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());

        for (int language : {0, 1}) {
            DeviceState::instance()->CurrentLanguage = language;
            DialogChange page;
            page.show();
            QVERIFY(waitForTiles(&page, tiles));
            // The line that shows: the prompt without tiles, the line under them with tiles.
            auto *shown =
                child<QLabel>(&page, tiles ? QStringLiteral("label_3") : QStringLiteral("label_2"));
            QTRY_VERIFY_EXPECTED(shown->isVisible());
            QVERIFY2(shown->text().contains(QStringLiteral("usersetting/Config.ini")),
                     qPrintable(shown->text()));
            QVERIFY2(shown->text().contains(language ? QStringLiteral("Встановлення пошкоджене")
                                                     : QStringLiteral("installation is damaged")),
                     qPrintable(shown->text()));
            // A change of language keeps the file named.
            emit PostMsg::GetInstance()->SigAllLanguage(1 - language);
            QVERIFY(shown->text().contains(QStringLiteral("usersetting/Config.ini")));
            emit PostMsg::GetInstance()->SigAllLanguage(language);
            ZR35_SAVE_SCREEN(&page, QStringLiteral("home-damaged-config-") + screenTag(language));
        }
        DeviceState::instance()->CurrentLanguage = 0;
    }

    // A Config.ini the program did not read is named with what it found there, in each language:
    // a file far larger than a model file, or something it cannot read (a folder), rather than a
    // file that is missing or incomplete.
    void homePageSaysWhatItFound_data()
    {
        QTest::addColumn<bool>("tooLarge"); // else a folder
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("ukrainian");
        QTest::newRow("far too large") << true << "far larger than a model file"
                                       << "набагато більший за файл моделей";
        QTest::newRow("folder") << false << "cannot be read"
                                << "неможливо прочитати";
    }
    void homePageSaysWhatItFound()
    {
        QFETCH(bool, tooLarge);
        QFETCH(QString, english);
        QFETCH(QString, ukrainian);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        QVERIFY(tooLarge ? makeOversizedFile(path, WholeFile::LargestOwnFile + 1, shippedConfig())
                         : QDir().mkpath(path));
        standardError([&] { ConfigIni::resetForTests(path); });
        const auto shipped = qScopeGuard([] { ConfigIni::resetForTests(QString()); });
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());

        for (int language : {0, 1}) {
            DeviceState::instance()->CurrentLanguage = language;
            DialogChange page;
            page.show();
            QVERIFY(waitForTiles(&page, 0));
            auto *shown = child<QLabel>(&page, QStringLiteral("label_2"));
            QTRY_VERIFY_EXPECTED(shown->isVisible());
            QVERIFY2(shown->text().contains(QStringLiteral("usersetting/Config.ini")),
                     qPrintable(shown->text()));
            QVERIFY2(shown->text().contains(language ? ukrainian : english),
                     qPrintable(shown->text()));
            QVERIFY2(!shown->text().contains(language ? QStringLiteral("відсутній")
                                                      : QStringLiteral("missing")),
                     qPrintable(shown->text()));
            ZR35_SAVE_SCREEN(&page, QStringLiteral("home-unread-config-") + screenTag(language));
        }
        DeviceState::instance()->CurrentLanguage = 0;
    }

    // A file cut inside a model section, or a model without a default function for each of its
    // buttons: the mouse of the first model, whose section is whole, is recognised and opens, and
    // the home page names the sections that are damaged instead of saying that no device can be
    // recognised.
    void damagedModelSectionsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("sections");
        const QByteArray shipped = shippedConfig();
        const int second = shipped.indexOf("[Drive2]");
        QTest::newRow("cut inside the second model")
            << shipped.left(shipped.indexOf("KeyParam4", second)) << "Drive2, Drive3";
        QByteArray rowless = shipped;
        rowless.replace(rowless.indexOf("KeyParam6", second), int(qstrlen("KeyParam6")),
                        "KeyParam9");
        QTest::newRow("a button without its row") << rowless << "Drive2";
    }
    void damagedModelSectionsAreNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sections);
        QTemporaryDir dir;
        QVERIFY(useConfig(dir, content));
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        DialogMain window;
        window.show();
        QVERIFY(waitForTiles(window.homePage(), 1));
        auto *shown = child<QLabel>(window.homePage(), QStringLiteral("label_3"));
        QTRY_VERIFY_EXPECTED(shown->isVisible());
        for (int language : {0, 1}) {
            DeviceState::instance()->CurrentLanguage = language;
            emit PostMsg::GetInstance()->SigAllLanguage(language);
            const QString text = shown->text();
            QVERIFY2(text.contains(QStringLiteral("usersetting/Config.ini")), qPrintable(text));
            QVERIFY2(text.contains(QLatin1Char('(') + sections + QLatin1Char(')')),
                     qPrintable(text));
            QVERIFY2(text.contains(language ? QStringLiteral("Встановлення пошкоджене")
                                            : QStringLiteral("installation is damaged")),
                     qPrintable(text));
            QVERIFY2(!text.contains(language ? QStringLiteral("не розпізнаються")
                                             : QStringLiteral("no device can be recognised")),
                     qPrintable(text));
            ZR35_SAVE_SCREEN(window.homePage(),
                             QStringLiteral("home-damaged-model-") + screenTag(language));
        }
        DeviceState::instance()->CurrentLanguage = 0;
        emit PostMsg::GetInstance()->SigAllLanguage(0);
        QVERIFY(openDevicePage(window));
        QCOMPARE(currentPage(window), 1);
    }

    // driver_sensor.h beside the program is a named pipe or a folder: the start goes on at once
    // (a pipe nobody writes into would hold it for good), standard error names it once though two
    // pages read it, and the mouse's page opens as it does without the file.
    void sensorHeaderNotAFileIsNamedOnce_data()
    {
        QTest::addColumn<bool>("pipe"); // else a folder
        QTest::newRow("named pipe") << true;
        QTest::newRow("folder") << false;
    }
    void sensorHeaderNotAFileIsNamedOnce()
    {
        QFETCH(bool, pipe);
        ConfigIni::resetForTests(QString());
        HomeBench bench(OneReceiverSet);
        QVERIFY(bench.ok());
        const QString header = bench.appFolder() + QStringLiteral("/driver_sensor.h");
        QVERIFY(QFile::remove(header));
        QVERIFY(pipe ? makeNamedPipe(header) : QDir().mkpath(header + QStringLiteral("/inside")));

        const PipeWatch watch({header});
        std::unique_ptr<DialogMain> window;
        const QString message =
            QString::fromLocal8Bit(standardError([&] { window = std::make_unique<DialogMain>(); }));
        QVERIFY2(!watch.released(), "the start waited for the pipe's writer");
        const QStringList naming = message.split(QLatin1Char('\n')).filter(header);
        QVERIFY2(naming.size() == 1, qPrintable(QStringLiteral("%1 lines name it, expected 1:\n%2")
                                                    .arg(naming.size())
                                                    .arg(message)));
        QVERIFY2(naming.first().contains(pipe ? QStringLiteral("a named pipe, not a file")
                                              : QStringLiteral("a folder, not a file")),
                 qPrintable(message));
        window->show();
        QVERIFY(waitForTiles(window->homePage(), 1));
        QVERIFY(openDevicePage(*window));
        QCOMPARE(currentPage(*window), 1);
    }

    void usableFileAsksForTheDevice()
    {
        ConfigIni::resetForTests(QString());
        HomeBench bench("");
        QVERIFY(bench.ok());
        DeviceState::instance()->CurrentLanguage = 0;
        DialogChange page;
        page.show();
        auto *prompt = child<QLabel>(&page, QStringLiteral("label_2"));
        QTRY_VERIFY_EXPECTED(prompt->isVisible());
        QCOMPARE(prompt->text(), QStringLiteral("Please connect your gaming device"));
    }
};

ZR35_TEST_MAIN(TestDamagedInstallation)
#include "tst_damagedinstallation.moc"
