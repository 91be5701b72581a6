/*
 * Tests tools/check-layers.sh by running it with bash over a temporary tree that holds a single
 * file, and reading its exit code and merged output. Each data row pairs a path and its text with
 * whether the script must refuse that file. A refusal is exit code 1 with output that starts with
 * the path and a colon. A second test runs the script with --list and checks that the folders of
 * the README's Layout list match its output, in the same order.
 */
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Both paths come from the source directory the build passes in, so the tests read the checked-out
// script and README.
const char CheckerPath[] = ZR35_TEST_SOURCE_DIR "/../../tools/check-layers.sh";
const char ReadmePath[] = ZR35_TEST_SOURCE_DIR "/../../README.md";

// The defaults are what a failed setup or run returns. An exit code of -1 fails the test's check
// for 0 or 1 and shows the empty output.
struct Verdict
{
    int exitCode = -1;
    QString output;
};

// Runs the layer check over a tree that holds the one file `path` with `text`.
Verdict checkTree(const QString &path, const QByteArray &text)
{
    QTemporaryDir tree;
    if (!tree.isValid())
        return {};
    const QString file = tree.filePath(path);
    // The file's folders are made first, for example platform/devicelib for
    // platform/devicelib/probe.cpp, because the script judges a file by the folder it sits in.
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return {};
    out.close();
    QProcess checker;
    // With channels merged, whatever the script prints on either stream lands in the one output
    // the test checks for the path prefix.
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(QStringLiteral("bash"), {QString::fromUtf8(CheckerPath), tree.path()});
    // A run that does not end in time, or ends by a crash, gives the default verdict rather than a
    // code a row could match.
    if (!checker.waitForFinished(WaitLimit::ExpectedMs) ||
        checker.exitStatus() != QProcess::NormalExit)
        return {};
    return {checker.exitCode(), QString::fromUtf8(checker.readAll())};
}

// The folders of the first list under the README's "Layout" heading, in order: each bullet's
// first name in backquotes, without its trailing slash.
QStringList readmeLayers(const QByteArray &readme)
{
    QStringList folders;
    bool inLayout = false;
    for (const QByteArray &line : readme.split('\n')) {
        // Every second-level heading resets the state. Only one reading exactly "## Layout" turns
        // it on, so bullets under other headings are never collected.
        if (line.startsWith("## ")) {
            inLayout = line.trimmed() == "## Layout";
            continue;
        }
        if (!inLayout)
            continue;
        if (line.startsWith("- `")) {
            // The name runs from after "- `" to the next backquote; with no closing backquote, mid
            // takes the rest of the line. For example, "- `core/record/` the record" gives
            // core/record.
            const int end = line.indexOf('`', 3);
            QString folder = QString::fromUtf8(line.mid(3, end < 0 ? -1 : end - 3));
            if (folder.endsWith(QLatin1Char('/')))
                folder.chop(1);
            folders << folder;
        } else if (!folders.isEmpty() && !line.startsWith("  ")) {
            break; // a bullet's own lines are indented; anything else ends the list
        }
    }
    return folders;
}

// Where the README's list first parts from the script's, and both lists; empty when they agree.
QString layerListDifference(const QStringList &readme, const QStringList &script)
{
    if (readme == script)
        return QString();
    // at stops at the first place where the lists differ or one of them runs out. README "core
    // platform shell" against script "core shell" gives at 1, reported as layer 2.
    int at = 0;
    while (at < readme.size() && at < script.size() && readme.at(at) == script.at(at))
        ++at;
    const QString none = QStringLiteral("nothing");
    // A list that ended first is reported as having nothing at that place.
    const QString readmeHas = at < readme.size() ? readme.at(at) : none;
    const QString scriptHas = at < script.size() ? script.at(at) : none;
    return QStringLiteral("layer %1 is %2 in the README's layout but %3 in tools/check-layers.sh\n"
                          "README: %4\nscript: %5")
        .arg(at + 1)
        .arg(readmeHas, scriptHas, readme.join(QLatin1Char(' ')), script.join(QLatin1Char(' ')));
}

} // namespace

class TestCheckLayers : public QObject
{
    Q_OBJECT
private slots:
    void includesAndLinksAreJudged_data()
    {
        // Each row writes one file into an otherwise empty tree, so the verdict rests only on that
        // file's path and text.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("refused");

        // Qt Widgets below shell/widgets, outside platform/desktop.
        QTest::newRow("widgets in devicelib")
            << "platform/devicelib/probe.cpp" << QByteArray("#include <QLabel>\n") << true;
        QTest::newRow("widgets in devicelib, quoted")
            << "platform/devicelib/probe.cpp" << QByteArray("#include \"QWidget\"\n") << true;
        // Spacing after the hash and the QtWidgets/ module prefix must not hide a Widgets include.
        QTest::newRow("widgets module path in core")
            << "core/probe.h" << QByteArray("#  include <QtWidgets/QApplication>\n") << true;
        QTest::newRow("widgets module in platform")
            << "platform/probe.cpp" << QByteArray("#include <QtWidgets>\n") << true;
        // A lowercase header name counts as a Widgets include too.
        QTest::newRow("widgets in the record")
            << "core/record/probe.h" << QByteArray("#include <qwidget.h>\n") << true;
        QTest::newRow("widgets in a page's model")
            << "macro/model/probe.cpp" << QByteArray("#include <QPushButton>\n") << true;
        // Linking Qt5::Widgets in a CMake file is judged like including it.
        QTest::newRow("platform links widgets")
            << "platform/CMakeLists.txt"
            << QByteArray("zr35_folder_library(zr35_platform DEPS Qt5::Widgets)\n") << true;
        QTest::newRow("widgets in desktop")
            << "platform/desktop/probe.cpp" << QByteArray("#include <QWidget>\n") << false;
        QTest::newRow("widgets in shell/widgets")
            << "shell/widgets/probe.cpp" << QByteArray("#include <QLabel>\n") << false;
        QTest::newRow("widgets in a page")
            << "sensor/probe.cpp" << QByteArray("#include <QSlider>\n") << false;
        QTest::newRow("desktop links widgets")
            << "platform/desktop/CMakeLists.txt"
            << QByteArray("zr35_folder_library(zr35_platform_desktop DEPS Qt5::Widgets)\n")
            << false;
        // Core and GUI headers and system headers pass in devicelib; only Widgets are refused
        // there.
        QTest::newRow("core and gui in devicelib")
            << "platform/devicelib/probe.cpp"
            << QByteArray("#include <QString>\n#include <QImage>\n#include <sys/stat.h>\n")
            << false;

        // A later layer, however the include is written.
        QTest::newRow("later layer, quoted")
            << "platform/probe.cpp" << QByteArray("#include \"core/startup.h\"\n") << true;
        QTest::newRow("later layer, angled")
            << "platform/probe.cpp" << QByteArray("#include <core/startup.h>\n") << true;
        QTest::newRow("desktop from core")
            << "core/probe.cpp" << QByteArray("#include <platform/desktop/keyhook.h>\n") << true;
        // An include that reaches back to an earlier layer passes, even when it is written with
        // angle brackets.
        QTest::newRow("earlier layer, angled")
            << "shell/widgets/probe.cpp" << QByteArray("#include <platform/desktop/keyhook.h>\n")
            << false;
    }
    void includesAndLinksAreJudged()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, text);
        QFETCH(bool, refused);
        const Verdict verdict = checkTree(path, text);
        // Any code but 0 or 1 means the script itself failed or the run did not finish; its output
        // is shown.
        QVERIFY2(verdict.exitCode == 0 || verdict.exitCode == 1, qPrintable(verdict.output));
        QCOMPARE(verdict.exitCode == 1, refused);
        // A refusal must name this file first, which tells it apart from a complaint about
        // anything else.
        QCOMPARE(verdict.output.startsWith(path + QLatin1Char(':')), refused);
    }

    // The layout a newcomer reads is the one the check enforces: the README names the script's
    // layers, in its order.
    void readmeListsTheCheckedLayers()
    {
        QFile readme(QString::fromUtf8(ReadmePath));
        QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.errorString()));
        QProcess lister;
        lister.start(QStringLiteral("bash"),
                     {QString::fromUtf8(CheckerPath), QStringLiteral("--list")});
        // A script that hangs fails here instead of holding up the run.
        QVERIFY(lister.waitForFinished(WaitLimit::ExpectedMs));
        QCOMPARE(lister.exitCode(), 0);
        // --list prints one folder per line. Empty parts are dropped, so a trailing newline adds
        // no layer.
        const QStringList script = QString::fromUtf8(lister.readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Without this, an empty script list would match a README with no Layout list.
        QVERIFY(!script.isEmpty());
        const QString difference = layerListDifference(readmeLayers(readme.readAll()), script);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

ZR35_TEST_MAIN(TestCheckLayers)
#include "tst_checklayers.moc"
