#include "tests/support/ownprocess.h"
#include "tests/support/testmain.h"

#include <QWidget>

namespace {
const char *const ConnectChildVariable = "ZR35_CONNECTION_WARNING_CHILD";

// A type no queued call can carry: it is not known to Qt's meta-type system.
struct Unregistered
{
    int value = 0;
};

class Emitter : public QObject
{
    Q_OBJECT
signals:
    void carried(Unregistered value);
};

// A form's by-name slot whose widget was renamed.
class RenamedForm : public QWidget
{
    Q_OBJECT
private slots:
    void on_OkButton_clicked() {}
};

enum class Mistake
{
    NoSuchSignal,
    NoSuchSlot,
    ArgumentsNotQueueable,
    ByNameSlotWithoutWidget,
};

void connectionMistakes()
{
    QTest::addColumn<int>("mistake");
    QTest::newRow("no such signal") << int(Mistake::NoSuchSignal);
    QTest::newRow("no such slot") << int(Mistake::NoSuchSlot);
    QTest::newRow("arguments a queued call cannot carry") << int(Mistake::ArgumentsNotQueueable);
    QTest::newRow("by-name slot without its widget") << int(Mistake::ByNameSlotWithoutWidget);
}
} // namespace

class TestConnectionWarnings : public QObject
{
    Q_OBJECT
private slots:
    // Qt only warns about a connection it could not make, and the program is quiet: every test
    // function in which that happens fails, naming Qt's warning.
    void connectionNotMadeFailsTheTest_data() { connectionMistakes(); }
    void connectionNotMadeFailsTheTest()
    {
        const QString function =
            QStringLiteral("makeConnectionInChild:") + QLatin1String(QTest::currentDataTag());
        const OwnProcessRun child = runTestFunctionAlone(function, ConnectChildVariable);
        QVERIFY(child.finished);
        QVERIFY(child.failed);
        const QByteArray &output = child.output;
        QVERIFY2(output.contains("FAIL!  : TestConnectionWarnings::makeConnectionInChild(" +
                                 QByteArray(QTest::currentDataTag()) + ")"),
                 output.constData());
        QVERIFY2(output.contains("Qt could not make a connection: "), output.constData());
    }

    // Runs only inside the child process of the test above; the mistake alone must fail it.
    void makeConnectionInChild_data() { connectionMistakes(); }
    void makeConnectionInChild()
    {
        if (!qEnvironmentVariableIsSet(ConnectChildVariable))
            QSKIP("runs in the child process of connectionNotMadeFailsTheTest");
        QFETCH(int, mistake);
        Emitter emitter;
        RenamedForm form;
        switch (Mistake(mistake)) {
        case Mistake::NoSuchSignal:
            QObject::connect(&emitter, SIGNAL(finished()), &emitter, SLOT(deleteLater()));
            break;
        case Mistake::NoSuchSlot:
            QObject::connect(&emitter, SIGNAL(destroyed()), &emitter, SLOT(finish()));
            break;
        case Mistake::ArgumentsNotQueueable:
            QObject::connect(
                &emitter, &Emitter::carried, &emitter, [](Unregistered) {}, Qt::QueuedConnection);
            emit emitter.carried(Unregistered());
            break;
        case Mistake::ByNameSlotWithoutWidget:
            QMetaObject::connectSlotsByName(&form);
            break;
        }
    }
};

ZR35_TEST_MAIN(TestConnectionWarnings)
#include "tst_connectionwarnings.moc"
