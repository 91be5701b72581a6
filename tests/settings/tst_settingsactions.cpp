#include "core/devicestate.h"
#include "core/languagetables.h"
#include "core/postmsg.h"
#include "core/registryvalues.h"
#include "core/settingsstore.h"
#include "platform/appdir.h"
#include "platform/desktop/urlopener.h"
#include "platform/desktopentry.h"
#include "platform/devicelib/simulationcontrol.h"
#include "platform/mousesettings.h"
#include "platform/registry.h"
#include "settings/formsetting.h"
#include "tests/settings/settingsbench.h"
#include "tests/support/child.h"
#include "tests/support/refusedwrites.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/workerthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <cstring>

namespace {

constexpr auto &state = State;

PostMsg *hub()
{
    return PostMsg::GetInstance();
}

// The page with the receiver LED section shown, mode 1 checked (as the receiver reported it).
bool showLedSection()
{
    state().CurrentDongleRGB.with([](DongleRGB &rgb) { rgb.Mode = 1; });
    return runOnWorkerThread([] { emit hub()->SigRGBValue(state().CurrentDongleRGB.get()); });
}

int calls(const char *operation)
{
    return SimulationControl::calls(QLatin1String(operation)).size();
}

// The notice dialogs on screen (they have no parent).
QWidget *shownNotice()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("UpDateWarning") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

FlashDataMap mouseRecord()
{
    FlashDataMap record{};
    const QByteArray bytes = SimulationControl::storedRecord(QStringLiteral("M"));
    if (bytes.size() == int(FlashDataMap::Size))
        std::memcpy(record.bytes(), bytes.constData(), FlashDataMap::Size);
    return record;
}

} // namespace

class TestSettingsActions : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        UrlOpener::setHandler(nullptr);
        MouseSettings::setRunner(nullptr);
        state().CurrentLanguage = 0;
    }

    // The choice is stored and announced: every form first, then the home page's box.
    void languageChoice()
    {
        SettingsBench bench(ReceiverWithMouse);
        FormSetting page;
        QStringList heard;
        const auto a = connect(hub(), &PostMsg::SigAllLanguage,
                               [&](int l) { heard << QStringLiteral("All(%1)").arg(l); });
        const auto b = connect(hub(), &PostMsg::SigLanguageSameA,
                               [&](int l) { heard << QStringLiteral("SameA(%1)").arg(l); });
        emit child<QComboBox>(&page, "comboBox")->activated(1);
        disconnect(a);
        disconnect(b);
        QCOMPARE(heard, QStringList({"All(1)", "SameA(1)"}));
        QCOMPARE(SettingsStore::instance()->value(QStringLiteral("Language"),
                                                  QStringLiteral("Language")),
                 QStringLiteral("1"));
        QCOMPARE(state().CurrentLanguage.load(), 1);
        QCOMPARE(child<QLabel>(&page, "label_2")->text(), FormSettingTexts.text(1, 1, "?"));
        StoreLanguage(0);
    }

    // Ticking the box makes the desktop's autostart entry that starts this program under its own
    // name and stores "1"; unticking removes it and stores "0", also when there was no entry to
    // remove.
    void startWithTheDesktop()
    {
        SettingsBench bench(ReceiverWithMouse);
        const QString entry = Registry::autostartFilePath(QCoreApplication::applicationName());
        QFile::remove(entry);
        StoreAutoStartEnabled(true);
        FormSetting page;
        auto *box = child<QCheckBox>(&page, "checkBox");
        QVERIFY(box->isChecked()); // the stored choice, although the entry is gone

        box->click();
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(
            SettingsStore::instance()->value(QStringLiteral("AutoStart"), QStringLiteral("Enable")),
            QStringLiteral("0"));

        box->click();
        QFile file(entry);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(entry));
        const QByteArray content = file.readAll();
        QCOMPARE(DesktopEntry::execCommand(content), QCoreApplication::applicationFilePath());
        // The desktop lists the entry by the program's name, not by the executable's.
        QVERIFY2(content.contains("\nName=ZR35 Mouse Software\n"), content.constData());
        QCOMPARE(
            SettingsStore::instance()->value(QStringLiteral("AutoStart"), QStringLiteral("Enable")),
            QStringLiteral("1"));

        box->click();
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!AutoStartEnabled());
    }

    // A choice that cannot be stored is not shown as made: the box goes back to what is stored,
    // the program keeps its language, and the page's notice says so. Starting with the session is
    // stored in two places; when the second refuses, the first goes back.
    void refusedChoiceKeepsWhatIsStored_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("readOnly"); // "user", "autostart" or empty: a full disk
        QTest::newRow("language, full disk") << "language" << QString();
        QTest::newRow("language, read-only user folder") << "language"
                                                         << "user";
        QTest::newRow("start on, full disk") << "start on" << QString();
        QTest::newRow("start on, read-only user folder") << "start on"
                                                         << "user";
        QTest::newRow("start on, read-only autostart folder") << "start on"
                                                              << "autostart";
        QTest::newRow("start off, read-only autostart folder") << "start off"
                                                               << "autostart";
    }
    void refusedChoiceKeepsWhatIsStored()
    {
        QFETCH(QString, choice);
        QFETCH(QString, readOnly);
        SettingsBench bench(ReceiverWithMouse);
        const QString entry = Registry::autostartFilePath(QCoreApplication::applicationName());
        const bool startsBefore = choice == QLatin1String("start off");
        QVERIFY(RegistryValues::SetStartWithSystem(startsBefore));
        QCOMPARE(QFile::exists(entry), startsBefore);
        QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
        QVERIFY(StoreLanguage(1));
        state().CurrentLanguage = 1;
        FormSetting page;
        page.show();
        // As the main window announces the stored language once its pages are built.
        emit hub()->SigLanguageSameB(1);
        auto *languages = child<QComboBox>(&page, "comboBox");
        auto *starts = child<QCheckBox>(&page, "checkBox");
        QCOMPARE(languages->currentIndex(), 1);
        QCOMPARE(starts->isChecked(), startsBefore);
        QSignalSpy announced(hub(), &PostMsg::SigAllLanguage);
        QString folder; // stays empty for a full disk
        if (readOnly == QLatin1String("user"))
            folder = UserDir::path();
        else if (readOnly == QLatin1String("autostart"))
            folder = QFileInfo(entry).path();
        {
            RefusedWrites refused(folder);
            QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
            if (choice == QLatin1String("language")) {
                languages->setCurrentIndex(0);
                emit languages->activated(0);
            } else {
                starts->click();
            }
        }
        QCOMPARE(StoredLanguage(), 1);
        QCOMPARE(languages->currentIndex(), 1);
        QCOMPARE(state().CurrentLanguage.load(), 1);
        QCOMPARE(announced.size(), 0);
        QCOMPARE(child<QLabel>(&page, "label_2")->text(), FormSettingTexts.text(1, 1, "?"));
        QCOMPARE(AutoStartEnabled(), startsBefore);
        QCOMPARE(starts->isChecked(), startsBefore);
        QCOMPARE(QFile::exists(entry), startsBefore);
        QWidget *notice = shownNotice();
        QVERIFY(notice);
        QCOMPARE(child<QLabel>(notice, "label")->text(), FormSettingTexts.text(1, 44, "?"));
        if (QTest::currentDataTag() == QLatin1String("language, full disk"))
            ZR35_SAVE_SCREEN(notice, QStringLiteral("formsetting-not-stored"));
        notice->close();
        QVERIFY(RegistryValues::SetStartWithSystem(false));
        QVERIFY(StoreLanguage(0));
    }

    // A radio the user picks sends its mode to the receiver, which keeps it.
    void ledModeReachesTheReceiver()
    {
        SettingsBench bench(ReceiverWithMouse);
        SettingsBench::select(receiverPath(), 1);
        FormSetting page;
        QVERIFY(showLedSection());
        SimulationControl::clearLog();
        child<QCheckBox>(&page, "ReUntil_3")->click();
        QCOMPARE(calls("UsbFinderC_Set4KDongleRGB"), 1);
        QCOMPARE(receiverLedMode(), 3);
        QCOMPARE(int(state().CurrentDongleRGB.get().Mode), 3);
        QVERIFY(!child<QCheckBox>(&page, "ReUntil")->isChecked());
    }

    // With the mouse asleep a change of radio asks once, for the radio that came on: one offline
    // notice, nothing sent, and the radios show again the mode the receiver reported. With writes
    // disabled nothing happens at all: the radio stays as the user gave it.
    void offlineOrDisabledRadioSendsNothing_data()
    {
        QTest::addColumn<bool>("writesEnabled");
        QTest::addColumn<int>("notices");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mouse asleep") << true << 1 << QStringLiteral("ReUntil");
        QTest::newRow("writes disabled") << false << 0 << QStringLiteral("ReUntil_2");
    }
    void offlineOrDisabledRadioSendsNothing()
    {
        QFETCH(bool, writesEnabled);
        QFETCH(int, notices);
        QFETCH(QString, shown);
        SettingsBench bench(ReceiverWithMouse);
        SettingsBench::select(receiverPath(), 1);
        FormSetting page;
        QVERIFY(showLedSection());
        QVERIFY(SimulationControl::setOnline(QStringLiteral("M"), false));
        state().WriteEnabled = writesEnabled ? 1 : 0;
        SimulationControl::clearLog();
        QSignalSpy offline(hub(), &PostMsg::SigMouseOffLineo);
        child<QCheckBox>(&page, "ReUntil_2")->click();
        QCOMPARE(offline.size(), notices);
        for (const QList<QVariant> &notice : offline)
            QCOMPARE(notice.at(0).toInt(), 0);
        QCOMPARE(calls("UsbFinderC_Set4KDongleRGB"), 0);
        for (const char *radio : {"ReUntil", "ReUntil_2", "ReUntil_3"})
            QCOMPARE(child<QCheckBox>(&page, radio)->isChecked(), shown == QLatin1String(radio));
        QCOMPARE(calls("UsbFinderC_GetDeviceOnLine"), notices);
    }

    // Both states of the box reach the receiver; asleep, the mouse gets the offline notice, the
    // receiver nothing, and the box shows again what the receiver holds.
    void longRangeReachesTheReceiver()
    {
        SettingsBench bench(ReceiverWithMouse);
        SettingsBench::select(receiverPath(), 1);
        FormSetting page;
        auto *box = child<QCheckBox>(&page, "checkBox_2");
        box->click();
        QCOMPARE(receiverLongRange(), 1);
        box->click();
        QCOMPARE(receiverLongRange(), 0);

        QVERIFY(SimulationControl::setOnline(QStringLiteral("M"), false));
        SimulationControl::clearLog();
        QSignalSpy offline(hub(), &PostMsg::SigMouseOffLineo);
        box->click();
        QCOMPARE(offline.size(), 1);
        QCOMPARE(calls("UsbFinderC_SetLongRangeMode"), 0);
        QCOMPARE(receiverLongRange(), 0);
        QVERIFY(!box->isChecked());
    }

    // A change of a receiver setting that the receiver does not take, because the mouse sleeps
    // or because the receiver does not answer the change: one offline notice for the click, and
    // the control shows again what the receiver holds (as it reported it, or, before any report,
    // as the control showed it), without sending anything for showing it.
    void refusedReceiverChangeShowsWhatItHolds_data()
    {
        QTest::addColumn<QString>("control"); // "long range" or "light"
        QTest::addColumn<bool>("asleep");     // otherwise the receiver does not answer the change
        QTest::addColumn<bool>("reported");   // the receiver reported the setting to the page
        for (bool asleep : {true, false}) {
            const char *cause = asleep ? "mouse asleep" : "no answer";
            QTest::addRow("long range, reported on, %s", cause)
                << QStringLiteral("long range") << asleep << true;
            QTest::addRow("long range, not reported, %s", cause)
                << QStringLiteral("long range") << asleep << false;
            QTest::addRow("light, reported mode 1, %s", cause)
                << QStringLiteral("light") << asleep << true;
        }
    }
    void refusedReceiverChangeShowsWhatItHolds()
    {
        QFETCH(QString, control);
        QFETCH(bool, asleep);
        QFETCH(bool, reported);
        SettingsBench bench(ReceiverWithMouse);
        SettingsBench::select(receiverPath(), 1);
        FormSetting page;
        const bool longRange = control == QLatin1String("long range");
        if (longRange && reported) {
            QVERIFY(SimulationControl::setLongRange(QStringLiteral("R"), true));
            QVERIFY(runOnWorkerThread([] { emit hub()->SigLongRangeMode(true); }));
        } else if (!longRange) {
            QVERIFY(showLedSection());
        }
        auto *box = child<QCheckBox>(&page, "checkBox_2");
        const bool heldOn = longRange && reported;
        QCOMPARE(box->isChecked(), heldOn);
        if (asleep)
            QVERIFY(SimulationControl::setOnline(QStringLiteral("M"), false));
        else
            SimulationControl::setNoAnswer(longRange ? QStringLiteral("UsbFinderC_SetLongRangeMode")
                                                     : QStringLiteral("UsbFinderC_Set4KDongleRGB"),
                                           1);
        const int longRangeHeld = receiverLongRange();
        const int ledHeld = receiverLedMode();
        SimulationControl::clearLog();
        QSignalSpy offline(hub(), &PostMsg::SigMouseOffLineo);
        QSignalSpy toggled(box, &QCheckBox::toggled);
        if (longRange)
            box->click();
        else
            child<QCheckBox>(&page, "ReUntil_3")->click();
        QCOMPARE(offline.size(), 1);
        QCOMPARE(offline.first().at(0).toInt(), 0);
        if (longRange) {
            QCOMPARE(box->isChecked(), heldOn);
            QCOMPARE(receiverLongRange(), longRangeHeld);
            // The click's toggle only: showing the held state again toggled nothing.
            QCOMPARE(toggled.size(), 1);
        } else {
            QVERIFY(child<QCheckBox>(&page, "ReUntil")->isChecked());
            QVERIFY(!child<QCheckBox>(&page, "ReUntil_2")->isChecked());
            QVERIFY(!child<QCheckBox>(&page, "ReUntil_3")->isChecked());
            QCOMPARE(receiverLedMode(), ledHeld);
            QCOMPARE(int(state().CurrentDongleRGB.get().Mode), 1);
        }
        // Asleep the receiver is not asked; otherwise it was, and did not answer.
        QCOMPARE(calls(longRange ? "UsbFinderC_SetLongRangeMode" : "UsbFinderC_Set4KDongleRGB") > 0,
                 !asleep);
    }

    // The link opens only a web address: the link table is a file beside the program, and an
    // address of another kind (a local file, a program's scheme) is refused.
    void linkOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("http with a path") << "http://example.org/uk/" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.org/" << true;
        QTest::newRow("a local file") << "file:///etc/passwd" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
        QTest::newRow("no scheme") << "example.org" << false;
        QTest::newRow("another scheme") << "ftp://example.org/" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linkOpensOnlyWebAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        SettingsBench bench(ReceiverWithMouse);
        FormSetting page;
        QList<QUrl> opened;
        UrlOpener::setHandler([&](const QUrl &url) {
            opened << url;
            return true;
        });
        auto *link = child<QPushButton>(&page, "pushButton_3");
        link->setText(text);
        link->click();
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opened.first(), QUrl(text, QUrl::TolerantMode));
    }

    // The shipped link of each language is one the page opens.
    void shippedLinksOpen()
    {
        SettingsBench bench(ReceiverWithMouse);
        for (int language : {0, 1}) {
            state().CurrentLanguage = language;
            FormSetting page;
            int opened = 0;
            UrlOpener::setHandler([&](const QUrl &) { return ++opened > 0; });
            child<QPushButton>(&page, "pushButton_3")->click();
            QCOMPARE(opened, 1);
        }
    }

    // A link the desktop cannot open (no browser) is told in the page's own notice, in the page's
    // language, as the missing mouse settings are; an opened link shows nothing.
    void linkThatDoesNotOpenIsTold_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("language");
        QTest::newRow("opened") << true << 0;
        QTest::newRow("no browser, English") << false << 0;
        QTest::newRow("no browser, Ukrainian") << false << 1;
    }
    void linkThatDoesNotOpenIsTold()
    {
        QFETCH(bool, opens);
        QFETCH(int, language);
        SettingsBench bench(ReceiverWithMouse);
        state().CurrentLanguage = language;
        FormSetting page;
        page.show();
        int asked = 0;
        UrlOpener::setHandler([&](const QUrl &) {
            ++asked;
            return opens;
        });
        child<QPushButton>(&page, "pushButton_3")->click();
        QCOMPARE(asked, 1);
        QWidget *notice = shownNotice();
        QCOMPARE(notice != nullptr, !opens);
        if (!notice)
            return;
        const QString text = child<QLabel>(notice, "label")->text();
        QCOMPARE(text, FormSettingTexts.text(language, 45, "?"));
        QVERIFY(text != FormSettingTexts.text(1 - language, 45, text));
        QVERIFY(notice->isModal());
        ZR35_SAVE_SCREEN(notice, QStringLiteral("settings_link_not_opened_%1").arg(language));
        notice->close();
    }

    // Without a mouse settings program on the desktop (none installed, or none that starts) the
    // page says so in its own notice; with one, the program starts and nothing is shown.
    void mouseSettings_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("starts");
        QTest::newRow("a program starts") << true << true;
        QTest::newRow("the program does not start") << true << false;
        QTest::newRow("no program") << false << false;
    }
    void mouseSettings()
    {
        QFETCH(bool, installed);
        QFETCH(bool, starts);
        SettingsBench bench(ReceiverWithMouse);
        const QByteArray path = qgetenv("PATH");
        QFile program(bench.folder() + QStringLiteral("/gnome-control-center"));
        if (installed) {
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write("#!/bin/sh\nexit 0\n");
            program.close();
            program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bench.folder()));
        state().CurrentLanguage = 1;
        FormSetting page;
        page.show();
        QStringList started;
        MouseSettings::setRunner([&](const QString &name, const QStringList &arguments) {
            started << QFileInfo(name).fileName() + QLatin1Char(' ') + arguments.join(' ');
            return starts;
        });
        child<QPushButton>(&page, "pushButton")->click();
        qputenv("PATH", path);
        QCOMPARE(started, installed ? QStringList{"gnome-control-center mouse"} : QStringList());
        QWidget *notice = shownNotice();
        QCOMPARE(notice != nullptr, !starts);
        if (notice) {
            QCOMPARE(child<QLabel>(notice, QStringLiteral("label"))->text(),
                     FormSettingTexts.text(1, 8, "?"));
            QVERIFY(notice->isModal());
            notice->close();
        }
    }

    // The sleep-time list writes the chosen time to the mouse, in units of 10 seconds.
    void sleepTimeReachesTheMouse_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stored");
        QTest::newRow("10 s") << 0 << 1;
        QTest::newRow("1 min") << 2 << 6;
        QTest::newRow("40 min") << 10 << 240;
    }
    void sleepTimeReachesTheMouse()
    {
        QFETCH(int, index);
        QFETCH(int, stored);
        SettingsBench bench(ReceiverWithMouse);
        SettingsBench::select(receiverPath(), 1);
        QVERIFY(SettingsBench::readDevice());
        FormSetting page;
        emit child<QComboBox>(&page, "StopClose")->activated(index);
        QCOMPARE(int(mouseRecord().SleepTime), stored);

        // With writes disabled the choice is only shown.
        state().WriteEnabled = 0;
        emit child<QComboBox>(&page, "StopClose")->activated(index == 0 ? 1 : 0);
        QCOMPARE(int(mouseRecord().SleepTime), stored);
    }
};

ZR35_TEST_MAIN(TestSettingsActions)
#include "tst_settingsactions.moc"
