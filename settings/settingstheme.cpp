/*
 * Builds style-sheet strings for settings widgets by passing fixed picture names to the shared
 * Theme helpers; the text-box sheet clears border and background and takes its colour from the
 * LabelColor theme entry.
 */
#include "settings/settingstheme.h"

#include "shell/widgets/theme.h"

QString SettingsTheme::TitleStyle(const QString &name, const QString &folder)
{
    return Theme::BorderImageStyle(name, folder, QStringLiteral("Title.png"));
}

QString SettingsTheme::RadioStyle(const QString &folder)
{
    return Theme::CheckBoxStyle(folder, QStringLiteral("CheckBoxCheck.png"),
                                QStringLiteral("CheckBox2.png"));
}

QString SettingsTheme::TextBoxStyle(const QString &name)
{
    return QStringLiteral("#%1{border: transparent;background-color: transparent;color: %2;}")
        .arg(name, Theme::Rgb(QStringLiteral("LabelColor")));
}
