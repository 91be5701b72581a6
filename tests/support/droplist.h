#pragma once

#include <QPoint>

class QAbstractItemView;
class QComboBox;

// A drop-down list of more rows than it shows, opened on its last row, shows where it is: open,
// with its scroll bar at the end and the current row in view. False, told as a test failure, when
// it does not.
[[nodiscard]] bool opensAtItsEnd(QComboBox *box);

// A turn of the mouse wheel up over the rows of `list`, at `at` of its viewport, where the pointer
// rests.
void turnWheelUp(QAbstractItemView *list, const QPoint &at);
