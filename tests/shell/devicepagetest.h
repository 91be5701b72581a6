#pragma once

#include <QObject>
#include <QString>

// The device page in the real main window. Three test programs: tst_devicepage, and
// tst_devicepagebattery and tst_devicepagebackground on the battery indicator and the page's
// background picture.
namespace DevicePage {

// The cache of the mouse "M" of OneReceiverSet (homebench.h).
extern const QString CacheName;

// What the three test programs share: no notification area, and the mouse's cache gone at the
// start of each test function.
class DevicePageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
};

} // namespace DevicePage
