#include "tests/support/connectionwarnings.h"

#include <QString>
#include <QtTest>

namespace {

// The test library's own handler, which logs every message for the test's output.
QtMessageHandler testLibraryHandler = nullptr;

bool aboutAConnectionNotMade(const QString &message)
{
    // Qt's own tray icon connects to a signal of the platform's native interface that only the
    // X11 platform has; on the tests' offscreen platform that connection is Qt's, not ours.
    if (message.contains(QLatin1String("QPlatformNativeInterface::")))
        return false;
    return message.startsWith(QLatin1String("QObject::connect")) ||
           message.startsWith(QLatin1String("QMetaObject::connectSlotsByName")) ||
           message.contains(QLatin1String("No such signal")) ||
           message.contains(QLatin1String("No such slot"));
}

void failOnConnectionWarnings(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    testLibraryHandler(type, context, message);
    if (type == QtWarningMsg && aboutAConnectionNotMade(message)) {
        const QByteArray failure = "Qt could not make a connection: " + message.toLocal8Bit();
        QTest::qFail(failure.constData(), context.file ? context.file : "Unknown file",
                     context.line);
    }
}

} // namespace

int execFailingOnConnectionWarnings(QObject *testObject, int argc, char *argv[])
{
    QTest::qInit(testObject, argc, argv);
    // Installed over the test library's handler, which exists from qInit on.
    testLibraryHandler = qInstallMessageHandler(failOnConnectionWarnings);
    const int result = QTest::qRun();
    qInstallMessageHandler(testLibraryHandler);
    QTest::qCleanup();
    return result;
}
