#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class TextTable;

// One section of the language files: its element name, the table it fills and its keys, each at
// the place of its text in the table's rows. A section adds its row as it closes, each text at its
// key's place whatever their order in the file; a key it lacks takes the English file's text
// (TextTable::text), and a section with a key missing, repeated, unknown or out of order is
// named as damaged.
struct LanguageSection
{
    QString name;
    TextTable *table;
    QStringList keys;
};

// The 31 sections the program knows. "EXEIsRun" is not among them: the already-running notice
// reads that section from the file itself, because a second instance never loads the tables.
const QVector<LanguageSection> &LanguageCatalogue();

// A language file the program could not use whole: its path, its index in reading order
// (0 English, 1 Ukrainian, 2 the link file), what is wrong with it, and whether it was read at all
// (a file that is not read ends the loading).
struct LanguageFileProblem
{
    QString path;
    int fileIndex;
    QString problem;
    bool notRead;
};

// Reads Language/0-English.xml (root "Total"), Language/Ukrainian.xml (root "Total") and
// Language/Net.xml (root "Profile") from the program's folder into the tables, in that order.
// The first file that cannot be opened ends the loading; a file with a wrong root or broken XML
// keeps the rows it completed and the next file is still read. A form whose row or entry is
// missing takes it from another file where one has it, and else the program's own English text,
// the English file as it ships, built into the program (TextTable::text). Each file that is
// missing, refused, broken or incomplete gets one line on standard error and is kept in
// LanguageFileProblems for the notice the main window shows. GUI thread, once at start-up.
void LoadLanguageFiles();

// The files of the last loading that could not be used whole; empty when all were.
const QVector<LanguageFileProblem> &LanguageFileProblems();

// Reads the language file at `path` whole into *bytes: a regular file only, opened without
// blocking (a named pipe put in its place would hold the start for good), and none far larger than
// any language file. False with the reason ("missing", "a named pipe, not a file", ...) when it is
// not to be read; nothing is said on standard error.
bool ReadLanguageFileBytes(const QString &path, QByteArray *bytes, QString *refusal = nullptr);

// Tests only: empties every table, then loads the three files from `languageFolder`; nothing is
// reported on standard error.
void ReloadLanguageFilesForTest(const QString &languageFolder);
