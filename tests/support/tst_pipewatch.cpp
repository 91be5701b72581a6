#include "tests/support/namedpipe.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

class TestPipeWatch : public QObject
{
    Q_OBJECT
private slots:
    // A reader holds the watched path open past the limit: a pipe is released, as the program
    // under test would wait in it for a writer; a regular file in its place (as the rows that
    // watch no pipe have, and a slow start outlasts the limit) is not, as nothing waits in it.
    void releasesOnlyAPipeHeldOpen_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("regular file") << false;
    }
    void releasesOnlyAPipeHeldOpen()
    {
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("watched"));
        if (pipe) {
            QVERIFY(makeNamedPipe(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const int reader =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        {
            const PipeWatch watch({path}, 10);
            if (pipe)
                QTRY_VERIFY_EXPECTED(watch.released());
            else
                QTest::qWait(300);
            QCOMPARE(watch.released(), pipe);
        }
        ::close(reader);
    }
};

ZR35_TEST_MAIN(TestPipeWatch)
#include "tst_pipewatch.moc"
