#include "tests/shell/devicepagetest.h"

#include "core/devicecache.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace DevicePage {

const QString CacheName = QStringLiteral("Device_CID0C_MID0A.bin");

void DevicePageTest::initTestCase()
{
    shortenFixedDelays();
}

void DevicePageTest::init()
{
    DialogMain::TrayAvailable = [] { return false; };
    // The start-up makes the cache folder; these tests start no program.
    QVERIFY(QDir().mkpath(QFileInfo(DeviceCachePath(CacheName)).absolutePath()));
    QFile::remove(DeviceCachePath(CacheName));
}

} // namespace DevicePage
