#include "shell/widgets/myconmbobox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>

MyConmboBox::MyConmboBox(QWidget *parent) : QComboBox(parent) {}

void MyConmboBox::mousePressEvent(QMouseEvent *event)
{
    pressIndex = currentIndex();
    QComboBox::mousePressEvent(event);
}

void MyConmboBox::showPopup()
{
    // The list opens as wide as the box, which would cut a longer row short (a language's longer
    // words, a scroll bar taking its share): it opens as wide as its widest row, with its frame
    // and the scroll bar it shows, and the box keeps its own width.
    QAbstractItemView *list = view();
    int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    if (count() > maxVisibleItems()) {
        QScrollBar *bar = list->verticalScrollBar();
        bar->ensurePolished();
        width += bar->sizeHint().width();
    }
    list->setMinimumWidth(width);
    QComboBox::showPopup();
}

void MyConmboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (isEditable()) {
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        return;
    }
    painter.end();

    // A push-button label centres its text, which the combo box label does not.
    QStyleOptionButton label;
    label.initFrom(this);
    label.text = option.currentText;
    label.icon = option.currentIcon;
    label.iconSize = option.iconSize;
    label.rect =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QPainter labelPainter(this);
    style()->drawControl(QStyle::CE_PushButtonLabel, &label, &labelPainter, this);
}
