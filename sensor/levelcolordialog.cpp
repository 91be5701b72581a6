#include "sensor/levelcolordialog.h"

#include "core/devicestate.h"
#include "platform/desktop/openedwindows.h"

#include <QCoreApplication>
#include <QKeyEvent>

LevelColorDialog::LevelColorDialog(QWidget *editor) : QColorDialog(editor), Editor(editor)
{
    connect(this, &QColorDialog::colorSelected, this, [this](const QColor &colour) {
        if (State().Selection.continues(OpenedFor))
            emit ColourChosen(colour);
    });
}

void LevelColorDialog::Open()
{
    OpenedFor = State().Selection.generation();
    OpenedWindows::Record(this, Editor);
    show();
}

void LevelColorDialog::setVisible(bool visible)
{
    if (!visible && !EndingPick && QWidget::mouseGrabber() == this) {
        // The pick takes the Escape for itself: it puts back the colour shown before it, lets the
        // mouse and the keyboard go and gives the dialog its buttons again for the next opening.
        EndingPick = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &escape);
        EndingPick = false;
        // Whatever held them otherwise, a hidden dialog keeps neither.
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
        if (QWidget::keyboardGrabber() == this)
            releaseKeyboard();
    }
    QColorDialog::setVisible(visible);
}
