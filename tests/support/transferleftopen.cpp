#include "tests/support/transferleftopen.h"

#include "settings/upgradetransfer.h"
#include "tests/support/librarycallbacks.h"

#include <QTest>

void FailIfTransferLeftOpen()
{
    if (UpgradeTransfer::OpenTransfers().isEmpty())
        return;
    waitForUpgradeEnds();
    const QString open = UpgradeTransfer::OpenTransfers();
    if (open.isEmpty())
        return;
    // A test that failed already said why; what it left open follows from that.
    if (!QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("%1 left a firmware transfer open: %2")
                                    .arg(QLatin1String(QTest::currentTestFunction()), open)),
                     __FILE__, __LINE__);
    UpgradeTransfer::ForgetForTests();
}
