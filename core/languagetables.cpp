#include "core/languagetables.h"

bool TextTable::isProgramLanguage(int language)
{
    return language == EnglishFile || language == UkrainianFile;
}

QVector<int> TextTable::rowsFor(int language) const
{
    // The forms read the row of the language's index; only where a language of the program lacks
    // a text do they look further, as their own texts are in a script no usual desktop font
    // draws. An index of no language (a stored setting) finds its row or nothing, and the forms
    // keep what they show.
    QVector<int> candidates{language};
    if (isProgramLanguage(language))
        candidates << files.indexOf(language) << files.indexOf(EnglishFile);
    return candidates;
}

QString TextTable::text(int language, int entry, const QString &fallback) const
{
    if (entry < 0)
        return fallback;
    for (const int row : rowsFor(language)) {
        if (row >= 0 && row < rows.size() && entry < rows.at(row).size() &&
            !rows.at(row).at(entry).isNull())
            return rows.at(row).at(entry);
    }
    if (isProgramLanguage(language) && entry < own.size() && !own.at(entry).isNull())
        return own.at(entry);
    return fallback;
}

int TextTable::languageShown(int language) const
{
    for (const int row : rowsFor(language)) {
        if (row >= 0 && row < rows.size())
            return isProgramLanguage(files.at(row)) ? files.at(row) : row;
    }
    return isProgramLanguage(language) && !own.isEmpty() ? int(EnglishFile) : -1;
}

int TextTable::entryCount(int language) const
{
    if (language < 0 || language >= rows.size())
        return 0;
    return rows.at(language).size();
}

TextTable AddDelayTimeTexts;
TextTable AddKeyTexts;
TextTable AutoRepairTexts;
TextTable ButtoninterfaceTexts;
TextTable ButtonOnlyTexts;
TextTable ContainResetTexts;
TextTable DeleteConfirmTexts;
TextTable DialogChangeTexts;
TextTable DialogMainTexts;
TextTable NetTexts;
TextTable FireKeyTexts;
TextTable FormSettingTexts;
TextTable GroupKeyTexts;
TextTable InportFailTexts;
TextTable LessThreeTexts;
TextTable LightTexts;
TextTable LimitTexts;
TextTable MacroTexts;
TextTable MakeMacroTexts;
TextTable MatchTexts;
TextTable MaxThreeTexts;
TextTable MouseOffLineTexts;
TextTable NewVerTexts;
TextTable ProgressTexts;
TextTable QuestionTexts;
TextTable QuestionBTexts;
TextTable RePairTexts;
TextTable SameMacroTexts;
TextTable ScreenInfoTexts;
TextTable SensorTexts;
TextTable UpDataParamTexts;
