#pragma once

#include <QPoint>
#include <QRect>

class QSlider;

// Where the slider's handle is drawn now, in the slider's coordinates.
QRect sliderHandleRect(const QSlider *slider);
QPoint sliderHandleCentre(const QSlider *slider);
// A point of the handle where a user's press takes it, as the window routes the press: one the
// style places on the handle and no widget over the slider covers. (-1, -1) when there is none.
QPoint sliderHandleGrip(const QSlider *slider);
