#include "buttons/page/buttoninterface.h"
#include "core/devicestate.h"
#include "core/languageloader.h"
#include "core/settingsstore.h"
#include "platform/appdir.h"
#include "sensor/sensor.h"
#include "settings/formsetting.h"
#include "shell/dialog.h"
#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/dialogs/languagefilenotice.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/linksupport/linkbench.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/languagefileedit.h"
#include "tests/support/namedpipe.h"
#include "tests/support/screens.h"
#include "tests/support/standarderror.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/widgetpath.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QToolButton>

#include <memory>

namespace {

// What the data rows put in a file's place instead of its bytes.
const QByteArray NamedPipe = QByteArrayLiteral("\0named pipe");
const QByteArray Folder = QByteArrayLiteral("\0folder");
// A file that ends inside its first section.
const QByteArray Unfinished = QByteArrayLiteral("<?xml version=\"1.0\"?><Total><Damaged");

QByteArray shipped(const QString &name)
{
    QFile file(AppDir::filePath(QStringLiteral("Language/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `language` without the sections named, each with all it holds.
QByteArray withoutSections(QByteArray language, const QList<QByteArray> &sections)
{
    for (const QByteArray &section : sections) {
        const int start = language.indexOf("<" + section + ">");
        const QByteArray end = "</" + section + ">";
        const int stop = language.indexOf(end, start);
        if (start < 0 || stop < 0)
            return QByteArray("<no section ") + section + ">";
        language.remove(start, stop + end.size() - start);
    }
    return language;
}

// Gives `bench` an app folder of its own, sharing the build's pictures, settings and sensor
// header, whose language files are the shipped ones but those `damaged` names, each holding its
// content there (null: missing; NamedPipe, Folder: those); the tables then hold only what a start
// with these files loads. Returns the first damaged file's path, empty when the files could not be
// put there.
QString useLanguageFiles(DeviceSetBench &bench, const QMap<QString, QByteArray> &damaged)
{
    // Read before the bench's own app folder takes the shipped one's place.
    QMap<QString, QByteArray> files;
    for (const QString &name : {QStringLiteral("0-English.xml"), QStringLiteral("Ukrainian.xml"),
                                QStringLiteral("Net.xml")})
        files[name] = damaged.contains(name) ? damaged.value(name) : shipped(name);
    const QString app =
        bench.useAppFolder({QStringLiteral("Picture"), QStringLiteral("usersetting"),
                            QStringLiteral("driver_sensor.h")});
    const QString path = app + QStringLiteral("/Language/") + damaged.firstKey();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString file = app + QStringLiteral("/Language/") + it.key();
        if (it.value() == NamedPipe) {
            if (!makeNamedPipe(file))
                return QString();
        } else if (it.value() == Folder) {
            if (!QDir().mkpath(file + QStringLiteral("/inside")))
                return QString();
        } else if (!it.value().isNull()) {
            bench.writeFile(QStringLiteral("app/Language/") + it.key(), it.value());
        }
    }
    // The tables only grow as the program loads them; this start's files alone fill them.
    ReloadLanguageFilesForTest(bench.folder() + QStringLiteral("/none"));
    return path;
}

QString useLanguageFiles(DeviceSetBench &bench, const QString &damaged, const QByteArray &content)
{
    return useLanguageFiles(bench, {{damaged, content}});
}

// The window's page "home", "buttons" or "settings".
QWidget *pageOf(const DialogMain &window, const QString &name)
{
    if (name == QLatin1String("home"))
        return window.homePage();
    if (name == QLatin1String("buttons"))
        return window.devicePage()->findChild<Buttoninterface *>();
    if (name == QLatin1String("settings"))
        return window.devicePage()->findChild<FormSetting *>();
    return nullptr;
}

// What each control of the window shows, named "<page>/<control>" (pageOf), as
// "<page>/<control>=<text>"; "<page>/<control>: none" for one not there.
QStringList shownOn(const DialogMain &window, const QStringList &controls)
{
    QStringList seen;
    for (const QString &control : controls) {
        const QWidget *host = pageOf(window, control.section(QLatin1Char('/'), 0, 0));
        const QWidget *widget =
            host ? host->findChild<QWidget *>(control.section(QLatin1Char('/'), 1)) : nullptr;
        QString text = QStringLiteral(": none");
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            text = QLatin1Char('=') + label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = QLatin1Char('=') + button->text();
        seen << control + text;
    }
    return seen;
}

// The controls `shown` names ("<page>/<control>=<text>").
QStringList controlsOf(const QStringList &shown)
{
    QStringList controls;
    for (const QString &expected : shown)
        controls << expected.section(QLatin1Char('='), 0, 0);
    return controls;
}

} // namespace

// The program started with a language file missing or damaged: standard error and a notice over
// the window name the file, and the language boxes show the language whose texts the forms show,
// not the one that was chosen.
class TestDamagedLanguage : public QObject
{
    Q_OBJECT
private slots:
    void damagedFileIsNamed_data()
    {
        QTest::addColumn<QString>("file");       // the file damaged
        QTest::addColumn<QByteArray>("content"); // null: missing; NamedPipe, Folder: those
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("box"); // the home page's box as it shows
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("told"); // how standard error starts to name it, after the path
        const QString english = QStringLiteral("0-English.xml");
        const QString ukrainian = QStringLiteral("Ukrainian.xml");
        const QString ukrainianPrompt = QStringLiteral("Підключіть свій ігровий пристрій");
        const QString englishPrompt = QStringLiteral("Please connect your gaming device");
        // The Ukrainian rows become row 0: "English" would stand over Ukrainian texts.
        QTest::newRow("English file damaged")
            << english << Unfinished << 0 << "Ukrainian" << ukrainianPrompt << "damaged: ";
        QTest::newRow("English file cut in its first section")
            << english << shipped(english).left(600) << 0 << "Ukrainian" << ukrainianPrompt
            << "damaged: ";
        // No file read at all: the forms show the program's own English texts.
        QTest::newRow("English file missing")
            << english << QByteArray() << 0 << "English" << englishPrompt << "missing";
        // The English rows stand in for the Ukrainian ones.
        QTest::newRow("Ukrainian file missing, Ukrainian chosen")
            << ukrainian << QByteArray() << 1 << "English" << englishPrompt << "missing";
        QTest::newRow("Ukrainian file damaged, English chosen")
            << ukrainian << QByteArray("<Total>") << 0 << "English" << englishPrompt << "damaged: ";
        // No file at all, and the start goes on at once: a pipe nobody writes into would hold it
        // for good.
        QTest::newRow("English file a named pipe") << english << NamedPipe << 0 << "English"
                                                   << englishPrompt << "a named pipe, not a file";
        QTest::newRow("Ukrainian file a folder, Ukrainian chosen")
            << ukrainian << Folder << 1 << "English" << englishPrompt << "a folder, not a file";
        // Most forms show the English texts, but the home page and the settings page their own.
        QTest::newRow("Ukrainian file with most sections missing, Ukrainian chosen")
            << ukrainian
            << withoutSections(shipped(ukrainian),
                               {"AutoRepair", "Buttoninterface", "Light",         "Macro",
                                "Match",      "MouseOffLine",    "Progress",      "Question",
                                "ScreenInfo", "Sensor",          "AddDelayTime",  "AddKey",
                                "ButtonOnly", "ContainReset",    "DeleteConfirm", "DialogMain",
                                "FireKey",    "groupKey",        "InportFail",    "LessThree",
                                "Limit",      "MakeMacro",       "MaxThree"})
            << 1 << "Ukrainian" << ukrainianPrompt << "damaged: ";
    }
    void damagedFileIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, chosen);
        QFETCH(QString, box);
        QFETCH(QString, prompt);
        QFETCH(QString, told);
        LinkBench bench("");
        QVERIFY(bench.ok());
        const QString path = useLanguageFiles(bench, file, content);
        QVERIFY(!path.isEmpty());
        StoreLanguage(chosen);

        const PipeWatch watch({path});
        std::unique_ptr<DialogMain> window;
        const QString message =
            QString::fromLocal8Bit(standardError([&] { window = std::make_unique<DialogMain>(); }));
        QVERIFY2(!watch.released(), "the start waited for the pipe's writer");
        QVERIFY2(message.startsWith(path + QStringLiteral(": ") + told), qPrintable(message));
        QCOMPARE(message.count(QLatin1Char('\n')), 1);

        // The boxes: the language shown, not the one chosen.
        auto *languages = child<MyConmboBox>(window->homePage(), QStringLiteral("comboBox"));
        QCOMPARE(languages->currentText(), box);
        auto *settings = child<FormSetting>(window->devicePage(), QStringLiteral("FormSetting"));
        QCOMPARE(child<MyConmboBox>(settings, QStringLiteral("comboBox"))->currentText(), box);
        // Choosing the language again shows the same texts, and the box says so again.
        emit languages->activated(chosen);
        QCOMPARE(languages->currentText(), box);
        QCOMPARE(child<QLabel>(window->homePage(), QStringLiteral("label_2"))->text(), prompt);

        // The notice waits for the window, and then names the file.
        LanguageFileNotice *notice = window->languageNotice();
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());
        window->show();
        QTRY_VERIFY_EXPECTED(notice->isVisible());
        const QString said = child<QLabel>(notice, QStringLiteral("label"))->text();
        QVERIFY2(said.contains(QStringLiteral("Language/") + file), qPrintable(said));
        ZR35_SAVE_SCREEN(notice, QStringLiteral("language-file-notice-%1")
                                     .arg(QString::fromLatin1(QTest::currentDataTag())
                                              .replace(QLatin1Char(' '), QLatin1Char('-'))
                                              .remove(QLatin1Char(','))));
        ZR35_SAVE_SCREEN(window.get(), QStringLiteral("language-file-home-%1")
                                           .arg(QString::fromLatin1(QTest::currentDataTag())
                                                    .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                    .remove(QLatin1Char(','))));
        window.reset();
        StoreLanguage(0);
    }

    // The notice holds the window until it is answered, as every other notice does: a click on
    // the device's tile while it shows opens nothing, so the notice never stays over the device
    // page or its tabs. Once answered, the tile opens the page. In both languages.
    void noticeHoldsTheWindowUntilAnswered_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Ukrainian") << 1;
    }
    void noticeHoldsTheWindowUntilAnswered()
    {
        QFETCH(int, language);
        LinkBench bench(OneReceiverSet);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        HomeBench::storeMouseVersion(QString());
        // The link file missing: the forms' texts are whole in both languages.
        QVERIFY2(!useLanguageFiles(bench, QStringLiteral("Net.xml"), QByteArray()).isEmpty(),
                 "the language files could not be put in place");
        StoreLanguage(language);
        std::unique_ptr<DialogMain> window;
        standardError([&] { window = std::make_unique<DialogMain>(); });
        window->show();
        LanguageFileNotice *notice = window->languageNotice();
        QVERIFY2(notice, "no notice names the missing file");
        QTRY_VERIFY_EXPECTED(notice->isVisible());
        QVERIFY2(waitForTiles(window->homePage(), 1), "the device's tile never showed");
        const QString tag = language ? QStringLiteral("uk") : QStringLiteral("en");
        ZR35_SAVE_SCREEN(notice, QStringLiteral("language-file-notice-holding-%1").arg(tag));

        // Clicked as the window system delivers a click: to the window under the pointer, on the
        // tile beside the notice, which stands over the tile's middle.
        const QWidget *tile = tileButton(window->homePage(), 0);
        const QPoint onTile = tile->mapTo(window.get(), QPoint(tile->width() / 2, 20));
        const QRect noticeOnWindow(
            notice->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), notice->size());
        QVERIFY2(!noticeOnWindow.contains(onTile),
                 "the point clicked on the tile lies under the notice");
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onTile);
        if (currentPage(*window) != 0)
            ZR35_SAVE_SCREEN(window.get(),
                             QStringLiteral("language-file-notice-over-page-%1").arg(tag));
        QVERIFY2(currentPage(*window) == 0,
                 qPrintable(QStringLiteral("the tile opened the device page while the notice "
                                           "showed; the notice is %1 over it")
                                .arg(notice->isVisible() ? QStringLiteral("still")
                                                         : QStringLiteral("no longer"))));
        QVERIFY2(notice->isVisible(), "the notice went without an answer");

        QTest::mouseClick(child<QToolButton>(notice, QStringLiteral("NewHong")), Qt::LeftButton);
        QTRY_VERIFY2_EXPECTED(!notice->isVisible(), "the notice stayed after its OK");
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onTile);
        QVERIFY2(currentPage(*window) == 1,
                 "the tile did not open the device page once the notice was answered");
        QVERIFY2(!notice->isVisible(), "the notice came back over the device page");
        // Answered once, for the run: the home page again brings nothing back.
        child<QToolButton>(window->devicePage(), QStringLiteral("UpArrow"))->click();
        QCOMPARE(currentPage(*window), 0);
        QVERIFY2(!notice->isVisible(), "the notice came back over the home page");
        window.reset();
        StoreLanguage(0);
    }

    // With Ukrainian chosen, a row that the Ukrainian file lacks shows the English file's texts,
    // and a damaged English file leaves the Ukrainian ones: the forms' own texts, which no usual
    // desktop font draws, show only where no file has the row. The boxes name the language shown.
    void devicePageShowsAnotherFilesTexts_data()
    {
        QTest::addColumn<QString>("file");       // the file damaged
        QTest::addColumn<QByteArray>("content"); // null: missing
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");    // the sensor tab's settings heading
        QTest::addColumn<QString>("debounce"); // the buttons tab's debounce box, fourth entry
        const QString english = QStringLiteral("0-English.xml");
        const QString ukrainian = QStringLiteral("Ukrainian.xml");
        QTest::newRow("Ukrainian file missing") << ukrainian << QByteArray() << "English"
                                                << "Sensor settings"
                                                << "4 ms";
        QTest::newRow("Ukrainian file without the sensor and button sections")
            << ukrainian << withoutSections(shipped(ukrainian), {"Sensor", "Buttoninterface"})
            << "Ukrainian"
            << "Sensor settings"
            << "4 ms";
        QTest::newRow("English file damaged") << english << Unfinished << "Ukrainian"
                                              << "Налаштування сенсора"
                                              << "4 мс";
    }
    void devicePageShowsAnotherFilesTexts()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, box);
        QFETCH(QString, title);
        QFETCH(QString, debounce);
        LinkBench bench(OneReceiverSet);
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        HomeBench::storeMouseVersion(QString());
        QVERIFY2(!useLanguageFiles(bench, file, content).isEmpty(),
                 "the language files could not be put in place");
        StoreLanguage(1);
        std::unique_ptr<DialogMain> window;
        standardError([&] { window = std::make_unique<DialogMain>(); });
        QVERIFY2(openDevicePage(*window), "the device page did not open");
        Dialog *page = window->devicePage();
        QTest::mouseClick(child<QToolButton>(page, QStringLiteral("SensorButton")), Qt::LeftButton);

        QCOMPARE(child<QLabel>(page->findChild<Sensor *>(), QStringLiteral("label_5"))->text(),
                 title);
        auto *buttons = page->findChild<Buttoninterface *>();
        QCOMPARE(child<QComboBox>(buttons, QStringLiteral("Debunce"))->itemText(4), debounce);
        QCOMPARE(child<MyConmboBox>(window->homePage(), QStringLiteral("comboBox"))->currentText(),
                 box);
        auto *settings = page->findChild<FormSetting *>();
        QCOMPARE(child<MyConmboBox>(settings, QStringLiteral("comboBox"))->currentText(), box);
        ZR35_SAVE_SCREEN(window.get(), QStringLiteral("language-file-sensor-tab-%1")
                                           .arg(QString::fromLatin1(QTest::currentDataTag())
                                                    .replace(QLatin1Char(' '), QLatin1Char('-'))));
        window.reset();
        StoreLanguage(0);
    }

    // A key left out of the middle of a section, or two keys in each other's places: every other
    // text still shows on its own control (the Buttons page's Import and Export buttons, the
    // Settings page's labels), the one left out in English, and the file is named as damaged.
    void everyTextShowsOnItsOwnControl_data()
    {
        QTest::addColumn<QByteArray>("content"); // the Ukrainian file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("shown"); // "<page>/<control>=<text>"
        const QByteArray ukrainian = shipped(QStringLiteral("Ukrainian.xml"));
        QTest::newRow("Buttons section without its Import key")
            << withKeyLeftOut(ukrainian, "Buttoninterface", "ImportData") << "Buttoninterface"
            << QStringList{"buttons/Reset=Скинути", "buttons/ImportData=Import",
                           "buttons/OutputData=Експорт"};
        QTest::newRow("Settings section without its language label")
            << withKeyLeftOut(ukrainian, "FormSetting", "label_2") << "FormSetting"
            << QStringList{"settings/label_2=Language", "settings/label_3=Відомості про пристрій",
                           "settings/label_4=Версія приймача:", "settings/label_6=Версія миші:",
                           "settings/pushButton_2=Сполучити"};
        QTest::newRow("Settings section with its version labels' keys swapped")
            << withKeysSwapped(ukrainian, "FormSetting", "label_4", "label_6") << "FormSetting"
            << QStringList{"settings/label_3=Відомості про пристрій",
                           "settings/label_4=Версія приймача:", "settings/label_6=Версія миші:",
                           "settings/label_8=Сполучення"};
    }
    void everyTextShowsOnItsOwnControl()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QStringList, shown);
        LinkBench bench("");
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        const QString path = useLanguageFiles(bench, QStringLiteral("Ukrainian.xml"), content);
        QVERIFY2(!path.isEmpty(), "the language files could not be put in place");
        StoreLanguage(1);
        std::unique_ptr<DialogMain> window;
        const QString message =
            QString::fromLocal8Bit(standardError([&] { window = std::make_unique<DialogMain>(); }));
        QCOMPARE(shownOn(*window, controlsOf(shown)).join(QStringLiteral(" | ")),
                 shown.join(QStringLiteral(" | ")));

        // The file is named, on standard error and in the notice over the window.
        QVERIFY2(message == path +
                                QStringLiteral(": damaged: sections with keys missing, repeated, "
                                               "unknown or out of order: ") +
                                section +
                                QStringLiteral(": not all Ukrainian texts can be shown\n"),
                 qPrintable(QStringLiteral("standard error said: ") + message));
        LanguageFileNotice *notice = window->languageNotice();
        QVERIFY2(notice, "no notice names the damaged file");
        window->show();
        QTRY_VERIFY_EXPECTED(notice->isVisible());
        const QString said = child<QLabel>(notice, QStringLiteral("label"))->text();
        QVERIFY2(said.contains(QStringLiteral("Language/Ukrainian.xml")), qPrintable(said));
        const QString tag = QString::fromLatin1(QTest::currentDataTag())
                                .replace(QLatin1Char(' '), QLatin1Char('-'))
                                .remove(QLatin1Char('\''));
        const QString host = shown.first().section(QLatin1Char('/'), 0, 0);
        ZR35_SAVE_SCREEN(pageOf(*window, host),
                         QStringLiteral("language-file-keys-%1-%2").arg(tag, host));
        window.reset();
        StoreLanguage(0);
    }

    // A text that neither language file gives shows the program's own English text in either
    // language, never the form's placeholder, which is in a script no usual desktop font draws.
    void aTextNoFileGivesShowsTheProgramsEnglish_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shown"); // "<page>/<control>=<text>"
        for (int language : {0, 1}) {
            const char *tag = language ? "Ukrainian" : "English";
            QTest::addRow("the Buttons page's Import button, %s", tag)
                << QByteArray("Buttoninterface") << QByteArray("ImportData") << language
                << "buttons/ImportData=Import";
            QTest::addRow("the home page's prompt, %s", tag)
                << QByteArray("DialogChange") << QByteArray("label_2") << language
                << "home/label_2=Please connect your gaming device";
            QTest::addRow("the Settings page's language label, %s", tag)
                << QByteArray("FormSetting") << QByteArray("label_2") << language
                << "settings/label_2=Language";
        }
    }
    void aTextNoFileGivesShowsTheProgramsEnglish()
    {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(int, language);
        QFETCH(QString, shown);
        LinkBench bench("");
        QVERIFY2(bench.ok(), "the simulated devices could not be set up");
        const QString english = QStringLiteral("0-English.xml");
        const QString ukrainian = QStringLiteral("Ukrainian.xml");
        QVERIFY2(!useLanguageFiles(bench,
                                   {{english, withKeyLeftOut(shipped(english), section, key)},
                                    {ukrainian, withKeyLeftOut(shipped(ukrainian), section, key)}})
                      .isEmpty(),
                 "the language files could not be put in place");
        StoreLanguage(language);
        std::unique_ptr<DialogMain> window;
        standardError([&] { window = std::make_unique<DialogMain>(); });
        QCOMPARE(shownOn(*window, controlsOf({shown})), QStringList{shown});
        window.reset();
        StoreLanguage(0);
    }

    void wholeFilesShowNoNotice()
    {
        LinkBench bench("");
        QVERIFY(bench.ok());
        bench.useAppFolder({QStringLiteral("Language"), QStringLiteral("Picture"),
                            QStringLiteral("usersetting"), QStringLiteral("driver_sensor.h")});
        ReloadLanguageFilesForTest(bench.folder() + QStringLiteral("/none"));
        StoreLanguage(1);
        std::unique_ptr<DialogMain> window;
        const QByteArray message = standardError([&] { window = std::make_unique<DialogMain>(); });
        QCOMPARE(message, QByteArray());
        QVERIFY(!window->languageNotice());
        QCOMPARE(child<MyConmboBox>(window->homePage(), QStringLiteral("comboBox"))->currentIndex(),
                 1);
        window.reset();
        StoreLanguage(0);
    }

    // Wherever the window lies on the screen, the notice shows centred over it and wholly inside
    // it, on top, in either language.
    void noticeShowsCentredOverTheWindow_data()
    {
        QTest::addColumn<QString>("damaged"); // the file damaged; the other's language shows
        QTest::addColumn<QPoint>("at");       // the window's place on the screen
        QTest::addColumn<QString>("said");    // how the notice's message starts
        QTest::newRow("English shown, window at 440,150")
            << QStringLiteral("Ukrainian.xml") << QPoint(440, 150)
            << QStringLiteral("The language file");
        QTest::newRow("Ukrainian shown, window at 130,480")
            << QStringLiteral("0-English.xml") << QPoint(130, 480) << QStringLiteral("Файл мови");
    }
    void noticeShowsCentredOverTheWindow()
    {
        QFETCH(QString, damaged);
        QFETCH(QPoint, at);
        QFETCH(QString, said);
        LinkBench bench("");
        QVERIFY(bench.ok());
        QVERIFY(!useLanguageFiles(bench, damaged, Unfinished).isEmpty());
        StoreLanguage(0);
        std::unique_ptr<DialogMain> window;
        standardError([&] { window = std::make_unique<DialogMain>(); });
        LanguageFileNotice *notice = window->languageNotice();
        QVERIFY(notice);

        window->move(at);
        window->show();
        QTRY_VERIFY_EXPECTED(notice->isVisible());
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        QCOMPARE(origin, at);
        const QRect shown(notice->mapToGlobal(QPoint(0, 0)) - origin, notice->size());
        const QPoint centred((window->width() - notice->width()) / 2,
                             (window->height() - notice->height()) / 2);
        QCOMPARE(shown.topLeft(), centred);
        QVERIFY(window->rect().contains(shown));
        // A window over the window, holding it: nothing of the window comes over it.
        QWidget *holding = QApplication::activeModalWidget();
        QVERIFY2(
            notice->isWindow() && holding == notice,
            qPrintable(QStringLiteral("the notice is %1 window, and %2 holds the window")
                           .arg(notice->isWindow() ? QStringLiteral("a") : QStringLiteral("no"))
                           .arg(holding ? widgetPath(holding) : QStringLiteral("nothing"))));
        const QString message = child<QLabel>(notice, QStringLiteral("label"))->text();
        QVERIFY2(message.startsWith(said) && message.count(QStringLiteral("Language/")) == 1 &&
                     message.contains(QStringLiteral("Language/") + damaged),
                 qPrintable(message));
        ZR35_SAVE_SCREEN(notice,
                         QStringLiteral("language-file-notice-over-window-%1")
                             .arg(QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 0)));
        window.reset();
    }
};

ZR35_TEST_MAIN(TestDamagedLanguage)
#include "tst_damagedlanguage.moc"
