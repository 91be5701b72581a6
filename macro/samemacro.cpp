#include "macro/samemacro.h"

#include "core/languagetables.h"
#include "shell/dialogs/noticeframe.h"

#include <QLabel>

SameMacro::SameMacro(QWidget *parent)
    // The page's file notices show long texts here: five lines, the first below the close
    // button, which stands a little higher to leave them the room.
    : MacroNotice({QStringLiteral("SameMacro"), QStringLiteral("SameMacroA"), QRect(0, 23, 301, 87),
                   100, QStringLiteral("Already have a same name macro"), &SameMacroTexts,
                   QPoint(275, 3)},
                  parent)
{}

void SameMacro::SetText(const QString &text)
{
    Message()->setText(text);
    NoticeFrame::fitMessage(Message());
}
