/*
 * Checks and input for drop-down list tests. opensAtItsEnd fails as a test failure and returns
 * false at the first check that does not hold. turnWheelUp sends one synthetic wheel event
 * straight to a list's viewport.
 */
#include "tests/support/droplist.h"

#include "tests/support/helperchecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QScrollBar>
#include <QWheelEvent>

bool opensAtItsEnd(QComboBox *box)
{
    // This is a precondition: the box must already be on its last row, or the scroll checks below
    // would prove nothing.
    ZR35_COMPARE(box->currentIndex(), box->count() - 1);
    box->showPopup();
    QAbstractItemView *list = box->view();
    ZR35_TRY_VERIFY(list->isVisible());
    QScrollBar *bar = list->verticalScrollBar();
    ZR35_VERIFY(bar->isVisible());
    ZR35_VERIFY(bar->width() > 0);
    ZR35_VERIFY(bar->value() > 0);
    ZR35_COMPARE(bar->value(), bar->maximum());
    // The current row's rectangle must overlap the viewport, so the row is actually on screen and
    // not just scrolled toward.
    ZR35_VERIFY(list->visualRect(list->currentIndex()).intersects(list->viewport()->rect()));
    return true;
}

void turnWheelUp(QAbstractItemView *list, const QPoint &at)
{
    QWidget *rows = list->viewport();
    // The pointer is moved there first, so anything that reads the cursor position finds it where
    // the wheel turned.
    QCursor::setPos(rows->mapToGlobal(at));
    // An angle delta of (0, 120) is one standard wheel notch, and the positive y means up; the
    // pixel delta stays empty.
    QWheelEvent wheel(at, rows->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rows, &wheel);
}
