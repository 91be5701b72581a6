#pragma once

#include <QString>

class QWidget;

// Where a widget stands in its window, by object names (its class name for one without), from the
// window down: "UpDateRepair/AutoRepair/NewHong". A test names with it the widget it reports.
QString widgetPath(const QWidget *widget);
