#include "shell/widgets/unreadsettings.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace {
// Faint enough to read as unavailable on the dark pages, the texts still legible.
constexpr double UnreadOpacity = 0.35;
} // namespace

void UnreadSettings::Show(QWidget *part, bool unread)
{
    part->setEnabled(!unread);
    if (!unread) {
        // Deletes the effect: a page drawn through one costs an offscreen picture every paint.
        part->setGraphicsEffect(nullptr);
        return;
    }
    if (part->graphicsEffect())
        return;
    auto *faded = new QGraphicsOpacityEffect(part);
    faded->setOpacity(UnreadOpacity);
    part->setGraphicsEffect(faded);
}
