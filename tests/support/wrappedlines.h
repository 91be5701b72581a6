#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;

// One line a word-wrapped label draws: where, in the label's parent's coordinates, and what.
struct WrappedLine
{
    QRectF rect;
    QString text;
};

// The lines a word-wrapped label draws its plain text in: broken at the room its contents leave
// and placed as it aligns them, the way the style draws a label's plain text, measured with the
// label's own font.
QVector<WrappedLine> wrappedLines(const QLabel *label);

// Each line of `label`'s text that comes closer than `inset` px to a side of the label's parent
// (the frame the label stands in), and the label itself where it is wider than that frame, said
// in words.
QStringList linesOffTheMargin(const QLabel *label, int inset);

// Each button of the frame `label` stands in that stands under the label (a notice's OK or
// Cancel) and comes closer than `inset` px below the last line the label draws, said in words.
QStringList buttonsNearTheLastLine(const QLabel *label, int inset);
