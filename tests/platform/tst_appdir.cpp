/*
 * Checks that AppDir resolves paths against a folder set with setOverride, falling back to the
 * application's folder when the override is empty, and that UserDir builds its folder from HOME as
 * it is at each call.
 */
#include "platform/appdir.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

class TestAppDir : public QObject
{
    Q_OBJECT
private slots:
    void overrideAndReturn()
    {
        AppDir::setOverride(QStringLiteral("/tmp/fixture-app"));
        // filePath joins the relative name onto the override with a single '/'.
        QCOMPARE(AppDir::filePath(QStringLiteral("usersetting/Config.ini")),
                 QStringLiteral("/tmp/fixture-app/usersetting/Config.ini"));
        // An empty override is what makes path() fall back to the application's own folder.
        AppDir::setOverride(QString());
        QCOMPARE(AppDir::path(), QCoreApplication::applicationDirPath());
        // Sets the override back to ZR35_TEST_APP_DIR instead of leaving it empty, so later tests
        // do not resolve against the application folder.
        AppDir::setOverride(QStringLiteral(ZR35_TEST_APP_DIR));
    }

    // The user folder is the one under HOME as it is when asked.
    void userFolderFollowsHome()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        QVERIFY(first.isValid() && second.isValid());
        // HOME is saved and restored before the comparison, so a failing QCOMPARE cannot leave
        // HOME pointing at a temporary folder.
        const QByteArray testHome = qgetenv("HOME");
        QStringList asked;
        for (const QTemporaryDir *home : {&first, &second}) {
            qputenv("HOME", QFile::encodeName(home->path()));
            // Both values are taken while HOME names this folder, so a UserDir that kept the first
            // HOME would give the first folder twice.
            asked << UserDir::path() << UserDir::filePath(QStringLiteral("Macro.ini"));
        }
        qputenv("HOME", testHome);
        const QString folder = QStringLiteral("/AppData/Local/ZR35 Mouse Software");
        const QString macros = folder + QStringLiteral("/Macro.ini");
        QCOMPARE(asked, (QStringList{first.path() + folder, first.path() + macros,
                                     second.path() + folder, second.path() + macros}));
    }
};

ZR35_TEST_MAIN(TestAppDir)
#include "tst_appdir.moc"
