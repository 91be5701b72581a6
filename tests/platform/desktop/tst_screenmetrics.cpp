/*
 * Checks how ScreenMetrics picks the desktop width and horizontal DPI: an override set in code
 * beats an environment variable. When neither gives a usable number, the width comes from a real X
 * display, or is 1920 without one, and the DPI comes from the primary screen. ScopedEnv sets or
 * removes one variable per test row and puts it back when the row ends, so no row sees another's
 * environment. cleanup() clears both overrides, which are shared state across test functions.
 */
#include "platform/desktop/screenmetrics.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace {
// Sets (or, for a null value, removes) an environment variable for one scope.
class ScopedEnv
{
public:
    // Reads the old state before changing it, so the destructor can tell an unset variable from
    // one set to an empty value.
    ScopedEnv(const char *name, const char *value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        // Unsetting a variable that had been set, even to an empty value, would change the
        // environment for later tests; m_had keeps the two cases apart.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

class TestScreenMetrics : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Zero means no override, so the next test falls back to the environment or the screen.
        ScreenMetrics::setDesktopWidthOverride(0);
        ScreenMetrics::setHorizontalDpiOverride(0);
    }

    void desktopWidth_data()
    {
        QTest::addColumn<int>("override");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<int>("expected");
        // A null array makes ScopedEnv remove the variable, and DISPLAY is removed too, so only
        // the 1920 fallback is left.
        QTest::newRow("no display") << 0 << QByteArray() << 1920;
        QTest::newRow("environment") << 0 << QByteArray("3840") << 3840;
        QTest::newRow("override wins") << 2560 << QByteArray("3840") << 2560;
        QTest::newRow("not a number") << 0 << QByteArray("wide") << 1920;
        QTest::newRow("zero") << 0 << QByteArray("0") << 1920;
        QTest::newRow("negative") << 0 << QByteArray("-5") << 1920;
        // A negative override is not used: the row expects the same fallback as with no override.
        QTest::newRow("override removed") << -1 << QByteArray() << 1920;
    }
    void desktopWidth()
    {
        QFETCH(int, override);
        QFETCH(QByteArray, environment);
        QFETCH(int, expected);
        // Removing DISPLAY keeps the result from depending on the machine's own display.
        ScopedEnv display("DISPLAY", nullptr);
        // Only a null array unsets the variable; an empty, non-null array would set it to an empty
        // value.
        ScopedEnv width("ZR35_DESKTOP_WIDTH",
                        environment.isNull() ? nullptr : environment.constData());
        ScreenMetrics::setDesktopWidthOverride(override);
        QCOMPARE(ScreenMetrics::desktopWidth(), expected);
    }

    // The width comes from a real X display when one is there.
    void desktopWidthFromTheXDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("no virtual X server installed");
        QProcess server;
        // -displayfd 1: the server picks a free display and prints its number when ready.
        server.start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("2560x1440x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(server.waitForStarted());
        QByteArray number;
        // The server writes the display number followed by a newline, which may arrive over
        // several reads.
        while (!number.contains('\n') && server.waitForReadyRead(WaitLimit::ExpectedMs))
            number += server.readAllStandardOutput();
        // The emptiness check is needed because toInt() also returns 0 for empty input, and 0 is a
        // valid display number.
        QVERIFY2(number.trimmed().toInt() >= 0 && !number.trimmed().isEmpty(),
                 server.readAllStandardError().constData());
        {
            // For example, output "99\n" gives DISPLAY ":99"; the inner block restores both
            // variables before the server is stopped.
            ScopedEnv display("DISPLAY", (":" + number.trimmed()).constData());
            ScopedEnv width("ZR35_DESKTOP_WIDTH", nullptr);
            // Matches the 2560x1440 screen the server was started with.
            QCOMPARE(ScreenMetrics::desktopWidth(), 2560);
        }
        server.terminate();
        QVERIFY(server.waitForFinished(WaitLimit::ExpectedMs));
    }

    void horizontalDpi_data()
    {
        QTest::addColumn<int>("override");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<int>("expected");
        // The expected value is rounded the same way a whole-number DPI is compared, e.g. 96.0
        // gives 96.
        const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
        QTest::newRow("screen") << 0 << QByteArray() << screenDpi;
        QTest::newRow("environment") << 0 << QByteArray("144") << 144;
        QTest::newRow("override wins") << 120 << QByteArray("144") << 120;
        QTest::newRow("not a number") << 0 << QByteArray("high") << screenDpi;
    }
    void horizontalDpi()
    {
        QFETCH(int, override);
        QFETCH(QByteArray, environment);
        QFETCH(int, expected);
        ScopedEnv dpi("ZR35_SCREEN_DPI", environment.isNull() ? nullptr : environment.constData());
        ScreenMetrics::setHorizontalDpiOverride(override);
        QCOMPARE(ScreenMetrics::horizontalDpi(), expected);
    }
};

ZR35_TEST_MAIN(TestScreenMetrics)
#include "tst_screenmetrics.moc"
