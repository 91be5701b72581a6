#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The files the tables are read from, in reading order; a language file's index is its
// language's.
enum LanguageFileIndex
{
    EnglishFile = 0,
    UkrainianFile = 1,
    LinkFile = 2
};

// The texts of one section of the language files. Row r comes from the r-th occurrence of the
// section read to its end, over the files in reading order; with complete files row 0 is English
// and row 1 Ukrainian, so the row index is the language index. Forms address entries by their
// keys' places in the catalogue (LanguageCatalogue); a null entry is a key its file lacks.
//
// Filled once on the GUI thread before the first form exists, then only read; no lock needed.
class TextTable
{
public:
    // Entry `entry` of row `language`. Where that row of English or Ukrainian is missing, shorter
    // or lacks the entry (a language file missing or damaged), the entry of the row the
    // language's own file gave at another index, then of the English file's row, and where no
    // file gives it the program's own English text (the English file as the program ships it).
    // `fallback` only for an entry the program has no text of, or for an index of no language
    // without its row: the forms' own texts are placeholders in a script no usual desktop font
    // draws, never shown for a text of the program's languages.
    QString text(int language, int entry, const QString &fallback) const;
    // The language whose row `language` shows, as text() looks for it (a row added without its
    // file counts as the language of its index; the program's own texts are English); -1 for an
    // index of no language without its row: the form keeps its own texts. A language box names it
    // for the form it stands on: with a damaged or missing file the rows of one file move to
    // another index (a broken English file leaves the Ukrainian texts in row 0), and a file that
    // lacks a section shows the English texts on its forms only.
    int languageShown(int language) const;

    int rowCount() const { return rows.size(); }
    // Number of entries of row `language`; 0 when there is no such row.
    int entryCount(int language) const;

    // Only the language loader adds rows; `file` is the LanguageFileIndex of the file the row
    // came from, -1 when unknown.
    void appendRow(const QStringList &row, int file = -1)
    {
        rows.append(row);
        files.append(file);
    }
    void clear()
    {
        rows.clear();
        files.clear();
    }
    // The program's own texts of the section, in its row's places: set once by the language
    // loader, and kept by clear().
    void setOwnRow(const QStringList &row) { own = row; }

private:
    // The rows text() looks in for `language`, in turn; some may not be there.
    QVector<int> rowsFor(int language) const;
    // Whether `language` is one the program has its own texts for.
    static bool isProgramLanguage(int language);

    QVector<QStringList> rows;
    QVector<int> files;
    QStringList own;
};

// One table per section of the language files, named after the section; `NetTexts` holds the
// link file's section "English" (link texts for every language, read from row 0).
extern TextTable AddDelayTimeTexts;
extern TextTable AddKeyTexts;
extern TextTable AutoRepairTexts;
extern TextTable ButtoninterfaceTexts;
extern TextTable ButtonOnlyTexts;
extern TextTable ContainResetTexts;
extern TextTable DeleteConfirmTexts;
extern TextTable DialogChangeTexts;
extern TextTable DialogMainTexts;
extern TextTable NetTexts;
extern TextTable FireKeyTexts;
extern TextTable FormSettingTexts;
extern TextTable GroupKeyTexts;
extern TextTable InportFailTexts;
extern TextTable LessThreeTexts;
extern TextTable LightTexts;
extern TextTable LimitTexts;
extern TextTable MacroTexts;
extern TextTable MakeMacroTexts;
extern TextTable MatchTexts;
extern TextTable MaxThreeTexts;
extern TextTable MouseOffLineTexts;
extern TextTable NewVerTexts;
extern TextTable ProgressTexts;
extern TextTable QuestionTexts;
extern TextTable QuestionBTexts;
extern TextTable RePairTexts;
extern TextTable SameMacroTexts;
extern TextTable ScreenInfoTexts;
extern TextTable SensorTexts;
extern TextTable UpDataParamTexts;
