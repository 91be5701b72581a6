#include "core/blockingconnect.h"
#include "core/postmsg.h"

#include "tests/support/ownprocess.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

namespace {
const char GuardChildVariable[] = "ZR35_POSTMSG_GUARD_CHILD";

// A page that fills itself from a record, slowly enough that an emitter that did not wait would
// return before it is done.
class RecordPage : public QObject
{
    Q_OBJECT

public:
    std::atomic<int> filled{0};
    std::atomic<bool> ranOnGuiThread{false};
    std::atomic<bool> recordIntact{false};
    std::atomic<int> modeSeen{-1};
    unsigned char expected = 0;

public slots:
    void SlotRecord(const FlashDataMap &record)
    {
        ranOnGuiThread = QThread::currentThread() == qApp->thread();
        const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
        bool intact = true;
        for (size_t i = 0; i < sizeof record; ++i)
            intact = intact && bytes[i] == expected;
        recordIntact = intact;
        QThread::msleep(30);
        ++filled;
    }

    void SlotRGBValue(const DongleRGB &record) { modeSeen = record.Mode; }

    void SlotForm() {}
};
// Whether the hub has a signal of that name.
bool hubSignalNamed(const QByteArray &name)
{
    const QMetaObject &hub = PostMsg::staticMetaObject;
    for (int i = hub.methodOffset(); i < hub.methodCount(); ++i) {
        const QMetaMethod method = hub.method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name)
            return true;
    }
    return false;
}
} // namespace

class TestPostMsg : public QObject
{
    Q_OBJECT

private slots:
    // The pages, the dialogs and the device link connect to the hub by naming its signals as
    // members (&PostMsg::SigX), which the compiler checks: a signal renamed or given other
    // arguments fails the build instead of leaving a connection that Qt refuses at run time with
    // no more than a warning. No source of the program names a hub signal in a signature string.
    void everyHubConnectionIsCompileChecked()
    {
        const QDir root(QStringLiteral(ZR35_TEST_SOURCE_DIR "/../.."));
        const QRegularExpression byString(QStringLiteral(R"((SIGNAL|SLOT)\s*\(\s*Sig\w*)"));
        const QRegularExpression byMember(QStringLiteral(R"(&PostMsg::(Sig\w+))"));
        int named = 0;
        for (const char *folder : {"core", "platform", "shell", "sensor", "macro", "buttons",
                                   "lighting", "settings", "app"}) {
            QDirIterator files(root.filePath(QLatin1String(folder)),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
                const QString text = QString::fromUtf8(file.readAll());
                const QRegularExpressionMatch string = byString.match(text);
                QVERIFY2(!string.hasMatch(),
                         qPrintable(file.fileName() + QLatin1String(": ") + string.captured()));
                auto members = byMember.globalMatch(text);
                while (members.hasNext()) {
                    const QByteArray name = members.next().captured(1).toLatin1();
                    QVERIFY2(hubSignalNamed(name), qPrintable(file.fileName() + ": " + name));
                    ++named;
                }
            }
        }
        // The hub is how the lower layers reach the pages: far more than a handful are named.
        QVERIFY2(named > 20, qPrintable(QString::number(named)));
    }

    // The device-event callback emits a full record to three pages; the emission returns only
    // after every page has filled itself, on the GUI thread, from an intact copy.
    void blockingEmissionReturnsAfterEverySlotRan()
    {
        RecordPage pages[3];
        for (RecordPage &page : pages) {
            page.expected = 0x5A;
            QVERIFY(
                ConnectBlocking(&PostMsg::SigUpDataLightSensor, &page, &RecordPage::SlotRecord));
        }

        std::atomic<bool> done{false};
        std::atomic<int> filledWhenEmitReturned{-1};
        std::thread callback([&] {
            FlashDataMap record;
            std::memset(&record, 0x5A, sizeof record);
            emit PostMsg::GetInstance()->SigUpDataLightSensor(record);
            filledWhenEmitReturned = pages[0].filled + pages[1].filled + pages[2].filled;
            done = true;
        });
        QTRY_VERIFY_EXPECTED(done.load());
        callback.join();

        QCOMPARE(filledWhenEmitReturned.load(), 3);
        for (RecordPage &page : pages) {
            QVERIFY(page.ranOnGuiThread);
            QVERIFY(page.recordIntact);
        }
    }

    // The receiver-LED record travels as a copy, like every record: the page reads its own while
    // the emitter waits, never the shared record behind the lock.
    void receiverLedRecordTravelsAsACopy()
    {
        RecordPage settingsPage;
        QVERIFY(ConnectBlocking(&PostMsg::SigRGBValue, &settingsPage, &RecordPage::SlotRGBValue));
        DeviceState *state = DeviceState::instance();
        state->CurrentDongleRGB.with([](DongleRGB &record) { record.Mode = 1; });

        std::atomic<int> modeAfterEmit{-1};
        std::thread callback([&] {
            emit PostMsg::GetInstance()->SigRGBValue(state->CurrentDongleRGB.get());
            modeAfterEmit = state->CurrentDongleRGB.get().Mode;
        });
        QTRY_COMPARE_EXPECTED(modeAfterEmit.load(), 1);
        callback.join();
        QCOMPARE(settingsPage.modeSeen.load(), 1);
    }

    void blockingEmissionOnGuiThreadFailsLoudly()
    {
        const OwnProcessRun child = runTestFunctionAlone(
            QStringLiteral("emitBlockingOnGuiThreadInChild"), GuardChildVariable);
        QVERIFY(child.finished);
        QVERIFY(child.failed);
        const QByteArray &output = child.output;
        QVERIFY2(output.contains("blocking signal SigForm() emitted on the GUI thread"),
                 output.constData());
    }

    // Runs only inside the child of the test above: the guard must end the process before the
    // emission waits for its own thread.
    void emitBlockingOnGuiThreadInChild()
    {
        if (!qEnvironmentVariableIsSet(GuardChildVariable))
            QSKIP("runs in the child process of blockingEmissionOnGuiThreadFailsLoudly");
        RecordPage settingsPage;
        QVERIFY(ConnectBlocking(&PostMsg::SigForm, &settingsPage, &RecordPage::SlotForm));
        emit PostMsg::GetInstance()->SigForm();
        QFAIL("the blocking emission on the GUI thread was not stopped");
    }
};

ZR35_TEST_MAIN(TestPostMsg)
#include "tst_postmsg.moc"
