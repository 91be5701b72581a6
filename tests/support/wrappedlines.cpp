/*
 * Lays a word-wrapped label's plain text out again with QTextLayout and places each line where the
 * label draws it, in the label's parent's coordinates. The text is broken at the width of the
 * contents rect less the margin on each side, and lines are placed by the label's alignment. The
 * two checks build on that list. One compares each line's ends, and the label's own geometry, with
 * the sides of the parent. The other compares the last line's bottom with the top of each visible
 * button under the label. Both return their findings as sentences, and the list is empty when
 * nothing is found.
 */
#include "tests/support/wrappedlines.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QTextLayout>
#include <QTextOption>

QVector<WrappedLine> wrappedLines(const QLabel *label)
{
    // A negative margin counts as none, so the room is never larger than the contents rect.
    const int inset = qMax(0, label->margin());
    const QRectF room = QRectF(label->contentsRect()).adjusted(inset, inset, -inset, -inset);
    const QString text = label->text();
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(label->font()).leading();
    QVector<QTextLine> lines;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines << line;
    }
    layout.endLayout();
    const Qt::Alignment align = label->alignment();
    qreal top = room.top();
    if (align & Qt::AlignVCenter)
        top += (room.height() - height) / 2;
    else if (align & Qt::AlignBottom)
        top += room.height() - height;
    QVector<WrappedLine> placed;
    for (const QTextLine &line : qAsConst(lines)) {
        // naturalTextWidth is the width the line's glyphs take, not the line width set above, so
        // centred and right-aligned lines are placed by what they draw.
        const qreal width = line.naturalTextWidth();
        qreal left = room.left();
        if (align & Qt::AlignHCenter)
            left += (room.width() - width) / 2;
        else if (align & Qt::AlignRight)
            left += room.width() - width;
        // Line y values are relative to the label, so translating by its pos gives parent
        // coordinates, comparable with the frame's rect. The text is trimmed so the space the line
        // broke at does not show.
        placed << WrappedLine{
            QRectF(left, top + line.y(), width, line.height()).translated(label->pos()),
            text.mid(line.textStart(), line.textLength()).trimmed()};
    }
    return placed;
}

QStringList linesOffTheMargin(const QLabel *label, int inset)
{
    QStringList found;
    const QWidget *frame = label->parentWidget();
    // A label with no parent has no frame to measure against, so nothing is reported.
    if (!frame)
        return found;
    // geometry is in the parent's coordinates, as frame->rect() is, so this catches a label that
    // sticks out of the frame on any side.
    if (!frame->rect().contains(label->geometry())) {
        found << QStringLiteral("the label (x %1 to %2) is wider than its frame (0 to %3)")
                     .arg(label->geometry().left())
                     .arg(label->geometry().right())
                     .arg(frame->width() - 1);
    }
    for (const WrappedLine &line : wrappedLines(label)) {
        const qreal left = line.rect.left();
        // QRectF::right() is left plus width, so this is the gap from the line's drawn end to the
        // frame's right edge. A frame 300 wide and a line ending at 290 leaves 10.
        const qreal right = frame->width() - line.rect.right();
        if (left < inset || right < inset) {
            found << QStringLiteral("the line \"%1\" keeps %2 px from the frame's left edge and "
                                    "%3 px from its right, of %4")
                         .arg(line.text)
                         .arg(left, 0, 'f', 1)
                         .arg(right, 0, 'f', 1)
                         .arg(inset);
        }
    }
    return found;
}

QStringList buttonsNearTheLastLine(const QLabel *label, int inset)
{
    QStringList found;
    const QWidget *frame = label->parentWidget();
    const QVector<WrappedLine> lines = wrappedLines(label);
    // Without a frame or any drawn line there is no last line to measure from.
    if (!frame || lines.isEmpty())
        return found;
    const WrappedLine &last = lines.last();
    for (const QAbstractButton *button :
         frame->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only buttons whose top lies below the label's top are measured, and hidden buttons are
        // skipped.
        if (button->y() <= label->y() || button->isHidden())
            continue;
        // This is negative when the button's top is above the last line's bottom, and that counts
        // as too close as well.
        const qreal room = button->y() - last.rect.bottom();
        if (room < inset) {
            found << QStringLiteral("the last line \"%1\" ends at y %2, %3 px above the button "
                                    "%4 at y %5, less than the %6 px the lines keep from the "
                                    "sides")
                         .arg(last.text)
                         .arg(last.rect.bottom(), 0, 'f', 1)
                         .arg(room, 0, 'f', 1)
                         .arg(button->objectName())
                         .arg(button->y())
                         .arg(inset);
        }
    }
    return found;
}
