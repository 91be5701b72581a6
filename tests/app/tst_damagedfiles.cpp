#include "platform/inifile.h"
#include "tests/support/appprocess.h"
#include "tests/support/namedpipe.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// QSettings decodes this value as a serialized point list of 2^31 - 1 points: the program ended
// before its window showed, at every start, until the user found and deleted the file.
const QByteArray CrashValue = "@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)";

// Links `entry` of the build's program folder into `folder`, under the same name.
[[nodiscard]] bool makeLink(const QString &entry, const QString &folder)
{
    const QString target = QDir(folder).filePath(entry);
    return QDir().mkpath(QFileInfo(target).absolutePath()) &&
           QFile::link(QFileInfo(AppProcess::programPath()).dir().filePath(entry), target);
}

} // namespace

// The real program started on damaged files: a user's files that hold such a value, files of its
// own folder that are no files, and files far larger than any it reads.
class TestDamagedFiles : public QObject
{
    Q_OBJECT
private slots:
    void programStartsWithADamagedValue_data()
    {
        QTest::addColumn<QString>("file"); // below HOME
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("damagedKey");
        QTest::addColumn<QStringList>("keptKeys");
        QTest::newRow("Macro.ini")
            << "AppData/Local/ZR35 Mouse Software/Macro.ini"
            << "[AutoStart]\nEnable=1\n[Language]\nLanguage=" + CrashValue +
                   "\n[FindNew]\nIsShow=0\n"
            << "Language/Language" << QStringList{"AutoStart/Enable", "FindNew/IsShow"};
        QTest::newRow("registry")
            << ".config/ZR35 Mouse Software/registry.ini"
            << "[HKEY_CURRENT_USER]\n"
               "Software\\ZR35%20Mouse%20Software\\ZR35%20Mouse%20Software\\Mouse%20Drive%20Test"
               "\\MouseVer1210=v1.05\n"
               "Software\\ZR35%20Mouse%20Software\\ZR35%20Mouse%20Software\\ZR35%20Mouse%20Software"
               "\\LanguageIndex=" +
                   CrashValue + "\n"
            << "HKEY_CURRENT_USER/Software/ZR35 Mouse Software/ZR35 Mouse Software/"
               "ZR35 Mouse Software/LanguageIndex"
            << QStringList{"HKEY_CURRENT_USER/Software/ZR35 Mouse Software/ZR35 Mouse Software/"
                           "Mouse Drive Test/MouseVer1210"};
    }
    void programStartsWithADamagedValue()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, damagedKey);
        QFETCH(QStringList, keptKeys);
        AppProcess program;
        const QString path = QDir(program.home()).filePath(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }

        QVERIFY(program.start());
        QVERIFY2(program.waitForWindow(), program.standardError().right(4000).constData());
        // One line on standard error names the file and the key.
        const QString message = QString::fromLocal8Bit(program.standardError());
        QVERIFY2(message.contains(path + QStringLiteral(": ") + damagedKey + QLatin1Char(' ')),
                 qPrintable(message));
        QVERIFY(program.stop());

        const IniFile after(path);
        for (const QString &key : keptKeys)
            QVERIFY2(after.contains(key), qPrintable(key));
    }

    // A named pipe beside the real program where it reads a file of its own: its window comes at
    // once (a pipe nobody writes into would hold the start for good), and standard error names
    // the pipe once.
    void programStartsWithANamedPipe_data()
    {
        QTest::addColumn<QString>("file"); // in the program's folder
        QTest::newRow("English language file") << "Language/0-English.xml";
        QTest::newRow("sensor header") << "driver_sensor.h";
    }
    void programStartsWithANamedPipe()
    {
        QFETCH(QString, file);
        AppProcess program;
        QStringList shared{QStringLiteral("Picture"), QStringLiteral("usersetting"),
                           QStringLiteral("driver_sensor.h"), QStringLiteral("Language")};
        shared.removeOne(file.section(QLatin1Char('/'), 0, 0));
        const QString folder = program.useOwnProgramFolder(shared);
        QVERIFY(!folder.isEmpty());
        const QString pipe = QDir(folder).filePath(file);
        if (file.startsWith(QLatin1String("Language/"))) {
            // The other language files as shipped.
            for (const QString &name : {QStringLiteral("Ukrainian.xml"), QStringLiteral("Net.xml")})
                QVERIFY(makeLink(QStringLiteral("Language/") + name, folder));
        }
        QVERIFY(makeNamedPipe(pipe));

        const PipeWatch watch({pipe});
        QVERIFY(program.start());
        QVERIFY2(program.waitForWindow(), program.standardError().right(4000).constData());
        QVERIFY2(!watch.released(), "the start waited for the pipe's writer");
        const QString message = QString::fromLocal8Bit(program.standardError());
        const QStringList naming =
            message.split(QLatin1Char('\n')).filter(QDir::toNativeSeparators(pipe));
        QVERIFY2(naming.size() == 1, qPrintable(QStringLiteral("%1 lines name %2, expected 1:\n%3")
                                                    .arg(naming.size())
                                                    .arg(pipe, message)));
        QVERIFY2(naming.first().contains(QStringLiteral("a named pipe")), qPrintable(message));
        QVERIFY(program.stop());
    }

    // Files of gigabytes where the real program reads its settings, the registry file, the DPI
    // editor's level count, the model file and the sensor header (sparse: they take no room on
    // the disk). Each ended the program at every start, naming none; now its window comes,
    // standard error names each file once, and each stays as it was.
    void programStartsBesideHugeFiles()
    {
        constexpr qint64 Huge = qint64(3) << 30;
        AppProcess program;
        const QString folder =
            program.useOwnProgramFolder({QStringLiteral("Picture"), QStringLiteral("Language")});
        QVERIFY(!folder.isEmpty());
        const QDir home(program.home());
        const QStringList huge{
            home.filePath(QStringLiteral("AppData/Local/ZR35 Mouse Software/Macro.ini")),
            home.filePath(QStringLiteral(".config/ZR35 Mouse Software/registry.ini")),
            home.filePath(QStringLiteral(
                "AppData/Local/ZR35 Mouse Software/usersetting/SensorPage/Level.ini")),
            QDir(folder).filePath(QStringLiteral("usersetting/Config.ini")),
            QDir(folder).filePath(QStringLiteral("driver_sensor.h"))};
        for (const QString &path : huge) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY2(file.open(QIODevice::WriteOnly) && file.resize(Huge), qPrintable(path));
        }

        QVERIFY(program.start());
        QVERIFY2(program.waitForWindow(), program.standardError().right(4000).constData());
        QVERIFY(program.stop());
        const QStringList lines =
            QString::fromLocal8Bit(program.standardError()).split(QLatin1Char('\n'));
        for (const QString &path : huge) {
            const QStringList naming = lines.filter(QDir::toNativeSeparators(path));
            QVERIFY2(naming.size() == 1,
                     qPrintable(QStringLiteral("%1 lines name %2, expected 1:\n%3")
                                    .arg(naming.size())
                                    .arg(path, lines.join(QLatin1Char('\n')))));
            QCOMPARE(QFileInfo(path).size(), Huge);
        }
    }
};

ZR35_TEST_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
