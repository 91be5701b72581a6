#include "sensor/levelcolordialog.h"

#include "core/devicestate.h"
#include "platform/desktop/openedwindows.h"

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
