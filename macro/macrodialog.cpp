#include "macro/macrodialog.h"

#include "shell/widgets/fontscaling.h"
#include "shell/widgets/theme.h"

#include <QDialog>
#include <QFont>

QString MacroDialog::FieldStyle(const QString &type, const QString &colorKey)
{
    return QStringLiteral("%1{color: %2;background-color: rgb(42,46,53);"
                          "border: 1px solid rgb(72,78,88);border-radius: 3px;}")
        .arg(type, Theme::Rgb(colorKey));
}

void MacroDialog::ScaleFonts(QDialog *dialog, const QStringList &skipped)
{
    ScaleFormFont(dialog, ScreenFontFactor(), skipped);
    // A field left out sets only its family and shows the size of its scaled parent. A parent
    // with a style sheet (every dialog panel has one) hands no font down, so that size is given.
    for (const QString &name : skipped) {
        auto *field = dialog->findChild<QWidget *>(name);
        if (!field || !field->parentWidget())
            continue;
        QFont font = field->font();
        font.setPointSizeF(field->parentWidget()->font().pointSizeF());
        field->setFont(font);
    }
}
