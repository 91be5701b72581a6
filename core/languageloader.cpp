#include "core/languageloader.h"

#include "core/languagetables.h"
#include "platform/appdir.h"
#include "platform/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cstdio>

const QVector<LanguageSection> &LanguageCatalogue()
{
    // The idle-time choices and the lighting modes appear in more than one form.
    static const QStringList sleepTimeKeys{"StopCloseTime",  "StopCloseTime1", "StopCloseTime2",
                                           "StopCloseTime3", "StopCloseTime4", "StopCloseTime5",
                                           "StopCloseTime6", "StopCloseTime7", "StopCloseTime8",
                                           "StopCloseTime9", "StopCloseTime10"};
    static const QStringList lightModeKeys{"LightMod",  "LightMod1", "LightMod2", "LightMod3",
                                           "LightMod4", "LightMod5", "LightMod6"};
    // Forms read a key's text by its place here; the files list the keys in the same order.
    static const QVector<LanguageSection> catalogue = {
        {"AddDelayTime", &AddDelayTimeTexts, {"label"}},
        {"AddKey", &AddKeyTexts, {"label"}},
        {"AutoRepair",
         &AutoRepairTexts,
         {"ToolText", "Cancel", "NoDevice", "SameDevice", "NewHong_2", "NoRecieve", "NoUSB",
          "Error", "FileError", "Error2", "MultiMouse", "MultiDongle", "ReadyUpdate"}},
        // No "VolumeUp_8", which no file ever had: the button page reads entries 46 to 54 as the
        // texts of the keys after "VolumeDown_2" (wheel up and down, the macro and profile
        // prefixes, the debounce unit, the home-page key, a macro gone from the folder, one whose
        // file is too large, one whose file cannot be read).
        {"Buttoninterface",
         &ButtoninterfaceTexts,
         {"label_2",        "Reset",         "ImportData",
          "OutputData",     "FireKey",       "RightKey",
          "BackKey",        "StartPause",    "TopMusic",
          "BackMusic",      "DPI_2",         "DPI_3",
          "DPI_6",          "DPI_8",         "DPI_5",
          "DPI_13",         "DPI_11",        "DPI_10",
          "DPI_9",          "DPI_7",         "DPI_12",
          "DPI_4",          "Player",        "StartPause_2",
          "BackMusic_2",    "TopMusic_2",    "Mute",
          "VolumeUp",       "VolumeDown",    "VolumeDown_4",
          "VolumeDown_5",   "VolumeDown_6",  "VolumeDown_3",
          "VolumeDown_9",   "VolumeDown_7",  "VolumeDown_10",
          "VolumeDown_12",  "VolumeDown_13", "VolumeDown_11",
          "VolumeUp_4",     "VolumeUp_5",    "VolumeUp_6",
          "VolumeUp_7",     "checkBox",      "VolumeUp_2",
          "VolumeDown_2",   "VolumeUp_14",   "VolumeDown_14",
          "Macro_",         "Config",        "S1",
          "VolumeDown_8",   "MacroGone",     "MacroTooLarge",
          "MacroUnreadable"}},
        {"ButtonOnly", &ButtonOnlyTexts, {"label"}},
        {"ContainReset", &ContainResetTexts, {"label"}},
        {"DeleteConfirm", &DeleteConfirmTexts, {"label"}},
        {"DialogChange",
         &DialogChangeTexts,
         {"label_2", "label_3", "OfflineTips1", "OfflineTips2", "RepairDevice", "label", "NewHong",
          "NoApear", "MouseIsNewTips", "NotStored", "DamagedInstallation", "LanguageFileDamaged",
          "DamagedModels", "NotStoredTooLarge", "NotStoredUnreadable",
          "DamagedInstallationTooLarge", "DamagedInstallationUnreadable"}},
        {"DialogMain", &DialogMainTexts, {"MainForm", "Exit"}},
        {"English", &NetTexts, {"CompanyName", "CompanyNameCn", "CompanyWebcn", "CompanyWeben"}},
        {"FireKey", &FireKeyTexts, {"label", "label_2", "label_3"}},
        {"FormSetting", &FormSettingTexts,
         QStringList{"label",      "label_2",      "label_3",    "label_4",   "label_6",
                     "label_8",    "pushButton_2", "Receive",    "Mouse",     "label_9",
                     "label_10",   "pushButton",   "label_11",   "textEdit",  "WiredMode",
                     "NoDevice",   "NewLabel",     "SameDevice", "VerNew",    "label_14",
                     "textEdit_2", "textEdit_3",   "textEdit_4", "NoRecieve", "NoUSB",
                     "Error",      "MultiMouse",   "MultiDongle"} +
             sleepTimeKeys +
             QStringList{"label_12", "label_13", "RecieveInfo", "ScreenInfo", "LihghtMode",
                         "NotStored", "LinkNotOpened", "NotStoredTooLarge", "NotStoredUnreadable"}},
        {"groupKey", &GroupKeyTexts, {"label"}},
        {"InportFail", &InportFailTexts, {"label", "label_1"}},
        {"LessThree", &LessThreeTexts, {"label"}},
        {"Light", &LightTexts,
         QStringList{"label"} + lightModeKeys +
             QStringList{"label_2", "label_3", "label_4", "label_5"} + sleepTimeKeys +
             QStringList{"label_6", "label_8", "label_13", "label_11", "label_10", "label_12"}},
        {"Limit", &LimitTexts, {"label"}},
        // Three to a row, where the formatter would put a longer list one to a line.
        // clang-format off
        {"Macro", &MacroTexts, {"label",        "label_2",        "NewHong",
                                "DeleteHong",   "Amend",          "DeleteKey",
                                "StartRecord",  "StopRecord",     "AutoInsertDelay",
                                "DefaultDelay", "ReUntilLoose",   "ReUntilClick",
                                "ReUntil",      "ReNumber",       "label_3",
                                "ChooseEvent1", "ChooseEvent2",   "ChooseEvent3",
                                "Save",         "MacroReal",      "Key1",
                                "Key2",         "Key3",           "Key4",
                                "Key5",         "NotMacroFile",   "NameNotAllowed",
                                "NotWritten",   "NotKeptForMouse", "EditStays",
                                "EditLost",     "ImportNotWritten", "EditNotListed"}},
        // clang-format on
        {"MakeMacro", &MakeMacroTexts, {"label"}},
        {"Match",
         &MatchTexts,
         {"label", "textEdit", "MatchButton", "Matching", "MatchFail", "MatchSuccess"}},
        {"MaxThree", &MaxThreeTexts, {"label"}},
        {"MouseOffLine",
         &MouseOffLineTexts,
         {"label", "Timeout", "MacroSaved", "MacroDeleted", "MacroRenamed"}},
        {"NewVer", &NewVerTexts, {"label", "NoApear"}},
        {"Progress",
         &ProgressTexts,
         {"UpdateNotMove", "UpDateSuccess", "UpDateFail", "NotStarted", "MouseNotWritten",
          "CloseWaits", "MouseCurrent", "DeviceCurrent", "RecordKept", "MouseSilent",
          "ReceiverImageUnread", "PreviousNotEnded", "MouseImageUnread", "DeviceUnchanged",
          "ReceiverWritten", "MouseNeedsUpdate"}},
        {"Question", &QuestionTexts, {"label", "label_2", "NewHong", "NewHong_2"}},
        {"QuestionB", &QuestionBTexts, {"label"}},
        {"RePair", &RePairTexts, {"label"}},
        {"SameMacro", &SameMacroTexts, {"label"}},
        {"ScreenInfo", &ScreenInfoTexts,
         QStringList{"label", "label_2", "label_3", "Input", "Output", "Light"} + lightModeKeys +
             QStringList{"Bri", "Speed", "ColorPre", "LightColor", "SetColor", "R", "G", "B"}},
        {"Sensor",
         &SensorTexts,
         {"label_2",
          "label_3",
          "label_5",
          "label_11",
          "label_12",
          "Performance",
          "label",
          "label_6",
          "label_7",
          "PerformanceOpen",
          "PerformanceOpen1",
          "PerformanceOpen2",
          "PerformanceOpen3",
          "PerformanceOpen4",
          "PerformanceOpen5",
          "label_4",
          "Model",
          "Model1",
          "Model2",
          "label_14",
          "label_15",
          "ModeSelectDes",
          "LODDes",
          "FullPerformanceDes",
          "MotionSyncDes",
          "FixLineDes",
          "RippleDes"}},
        {"UpDataParam", &UpDataParamTexts, {"label", "label_1"}},
    };
    return catalogue;
}

// The resource of a static library is registered by hand, from the global namespace.
static void registerOwnTexts()
{
    Q_INIT_RESOURCE(owntexts);
}

namespace {

const char *const LanguageFileNames[] = {"0-English.xml", "Ukrainian.xml", "Net.xml"};
// The English file as the program ships it, built into the program: its own English texts.
const char OwnTextsFile[] = ":/language/0-English.xml";

QVector<LanguageFileProblem> problems;

// Walks one document. Every step leaves the stream just after what it consumed, so a broken
// section or key ends all loops over this file at once (the stream reports atEnd on an error).
class LanguageReader
{
public:
    // Where a section's texts go: a row of its table, or the table's own texts.
    enum class Into
    {
        Rows,
        OwnTexts
    };

    LanguageReader(QIODevice *file, int fileIndex, Into into = Into::Rows)
        : reader(file), fileIndex(fileIndex), into(into)
    {}

    void ReadDocument(const QString &rootName)
    {
        reader.readNext();
        while (!reader.atEnd()) {
            if (!reader.isStartElement()) {
                reader.readNext();
            } else if (reader.name() == rootName) {
                ReadLanguageSections();
            } else {
                // A link file read as a language file (or the reverse) must add no row.
                reader.raiseError(QStringLiteral("Not a labels file"));
            }
        }
    }

    // The sections read whole with a key missing, repeated, unknown or out of order, in reading
    // order.
    const QStringList &DamagedSections() const { return damagedSections; }

    // Why the document did not read to its end; empty when it did.
    QString Error() const
    {
        if (!reader.hasError())
            return QString();
        QString error = reader.errorString();
        if (error.endsWith(QLatin1Char('.')))
            error.chop(1);
        return QStringLiteral("%1 (line %2)").arg(error).arg(reader.lineNumber());
    }

private:
    void ReadLanguageSections()
    {
        reader.readNext();
        while (NextChild()) {
            if (const LanguageSection *section = FindSection())
                ReadSectionTexts(*section);
            else
                SkipElement();
        }
    }

    // Each text goes to its key's place, whatever the order of the keys in the file. A key the
    // section lacks stays a null text, which the tables take from the English file's row; a key
    // it repeats keeps its first text, and a child that is none of its keys is skipped. Each of
    // them makes the section damaged, and so do keys out of the catalogue's order, which a
    // reader of the file by position would take for one another. A section the stream breaks
    // off in adds no row.
    void ReadSectionTexts(const LanguageSection &section)
    {
        reader.readNext();
        QStringList row;
        for (int i = 0; i < section.keys.size(); ++i)
            row.append(QString());
        QVector<bool> read(section.keys.size());
        int lastKey = -1;
        bool damaged = false;
        while (NextChild()) {
            const int key = section.keys.indexOf(reader.name().toString());
            if (key < 0) {
                damaged = true;
                SkipElement();
                continue;
            }
            // An element inside a key stops the stream with an error.
            QString text = reader.readElementText();
            // An empty key is a text of its own, not a missing one.
            if (text.isNull())
                text = QLatin1String("");
            damaged = damaged || read[key] || key < lastKey;
            if (!read[key])
                row[key] = text;
            read[key] = true;
            lastKey = key;
            reader.readNext();
        }
        if (reader.hasError())
            return;
        if (into == Into::OwnTexts) {
            section.table->setOwnRow(row);
            return;
        }
        section.table->appendRow(row, fileIndex);
        if (damaged || read.contains(false))
            damagedSections.append(section.name);
    }

    // Moves to the next child element of the element being read. False when that element closes
    // (the stream is then just after its end tag) or the stream ends or fails.
    bool NextChild()
    {
        while (!reader.atEnd()) {
            if (reader.isStartElement())
                return true;
            const bool closing = reader.isEndElement();
            reader.readNext();
            if (closing)
                return false;
        }
        return false;
    }

    void SkipElement()
    {
        reader.skipCurrentElement();
        reader.readNext();
    }

    const LanguageSection *FindSection() const
    {
        for (const LanguageSection &section : LanguageCatalogue()) {
            if (reader.name() == section.name)
                return &section;
        }
        return nullptr;
    }

    QXmlStreamReader reader;
    int fileIndex;
    Into into;
    QStringList damagedSections;
};

// Once: the tables keep them whatever files are read later.
void LoadOwnTexts()
{
    static const bool loaded = [] {
        registerOwnTexts();
        QFile file{QString::fromLatin1(OwnTextsFile)};
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            LanguageReader reader(&file, EnglishFile, LanguageReader::Into::OwnTexts);
            reader.ReadDocument(QStringLiteral("Total"));
        }
        return true;
    }();
    Q_UNUSED(loaded);
}

// The sections a file is read for: the forms' in a language file, the links' in the link file.
bool IsSectionOf(const LanguageSection &section, int fileIndex)
{
    return (section.table == &NetTexts) == (fileIndex == LinkFile);
}

// Each of the file's sections must have added exactly one row: a missing section leaves its forms
// without texts of the file's language, and one that stands twice moves the next file's rows.
// A section read with its keys wrong shows some texts of another language.
QString SectionDamage(const QVector<int> &rowsBefore, int fileIndex,
                      const QStringList &damagedSections)
{
    const QVector<LanguageSection> &catalogue = LanguageCatalogue();
    QStringList wrong;
    for (int i = 0; i < catalogue.size(); ++i) {
        if (IsSectionOf(catalogue[i], fileIndex) &&
            catalogue[i].table->rowCount() - rowsBefore[i] != 1)
            wrong << catalogue[i].name;
    }
    QStringList wrongKeys = damagedSections;
    wrongKeys.removeDuplicates();
    QStringList said;
    if (!wrong.isEmpty())
        said << QStringLiteral("sections missing or repeated: ") + wrong.join(QStringLiteral(", "));
    if (!wrongKeys.isEmpty())
        said << QStringLiteral("sections with keys missing, repeated, unknown or out of order: ") +
                    wrongKeys.join(QStringLiteral(", "));
    return said.join(QStringLiteral("; "));
}

// False only when the file cannot be opened; what the document holds does not matter here.
bool ReadLanguageFile(const QString &path, int fileIndex, const QString &rootName)
{
    QByteArray bytes;
    QString refusal;
    if (!ReadLanguageFileBytes(path, &bytes, &refusal)) {
        problems.append({path, fileIndex, refusal, true});
        return false;
    }
    // In text mode, as the file itself would be read: a CR LF pair reads as LF.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    QVector<int> rowsBefore;
    for (const LanguageSection &section : LanguageCatalogue())
        rowsBefore << section.table->rowCount();
    LanguageReader reader(&file, fileIndex);
    reader.ReadDocument(rootName);
    QString damage = reader.Error();
    if (damage.isEmpty())
        damage = SectionDamage(rowsBefore, fileIndex, reader.DamagedSections());
    if (!damage.isEmpty())
        problems.append({path, fileIndex, QStringLiteral("damaged: ") + damage, false});
    return true;
}

void LoadLanguageFilesFrom(const QString &folder)
{
    LoadOwnTexts();
    problems.clear();
    // Row index equals language index only because English is read before Ukrainian; the link
    // file comes last, so a missing Ukrainian file also leaves the link texts empty.
    const QDir dir(folder);
    const QString total = QStringLiteral("Total");
    if (ReadLanguageFile(dir.filePath(LanguageFileNames[EnglishFile]), EnglishFile, total) &&
        ReadLanguageFile(dir.filePath(LanguageFileNames[UkrainianFile]), UkrainianFile, total))
        ReadLanguageFile(dir.filePath(LanguageFileNames[LinkFile]), LinkFile,
                         QStringLiteral("Profile"));
}

// What the user then misses, after the file and its fault.
QString Consequence(const LanguageFileProblem &problem)
{
    static const char *const missed[] = {"not all English texts can be shown",
                                         "not all Ukrainian texts can be shown",
                                         "the settings page's links have no texts"};
    QString consequence = QString::fromLatin1(missed[problem.fileIndex]);
    // The files are read in order, and one that cannot be opened ends the reading.
    if (problem.notRead && problem.fileIndex == EnglishFile)
        consequence += QStringLiteral(", and no other language file is read");
    else if (problem.notRead && problem.fileIndex == UkrainianFile)
        consequence += QStringLiteral(", and the link file is not read");
    return consequence;
}

void ReportProblems()
{
    for (const LanguageFileProblem &problem : qAsConst(problems))
        std::fprintf(stderr, "%s: %s: %s\n", qPrintable(QDir::toNativeSeparators(problem.path)),
                     qPrintable(problem.problem), qPrintable(Consequence(problem)));
}

} // namespace

bool ReadLanguageFileBytes(const QString &path, QByteArray *bytes, QString *refusal)
{
    // The shipped files hold a few tens of KiB; a reader keeps a key's whole text, so a huge file
    // would take twice its size in memory before anything is shown.
    constexpr qint64 MaxLanguageFileSize = 4 * 1024 * 1024;
    QString why;
    switch (WholeFile::read(path, bytes, MaxLanguageFileSize, WholeFile::Told::ByCaller)) {
    case WholeFile::Found::File:
        break;
    case WholeFile::Found::Missing:
        why = QStringLiteral("missing");
        break;
    case WholeFile::Found::NotAFile:
        // Named by what stands there, as the user folder's files are.
        why = WholeFile::kindAt(path);
        why += why.isEmpty() ? QStringLiteral("not a file") : QStringLiteral(", not a file");
        break;
    case WholeFile::Found::TooLarge:
        why = QStringLiteral("larger than any language file (%1 bytes), not read")
                  .arg(QFileInfo(path).size());
        break;
    case WholeFile::Found::Unreadable:
        why = QStringLiteral("cannot be read");
        break;
    }
    if (refusal)
        *refusal = why;
    return why.isEmpty();
}

void LoadLanguageFiles()
{
    LoadLanguageFilesFrom(AppDir::filePath(QStringLiteral("Language")));
    ReportProblems();
}

const QVector<LanguageFileProblem> &LanguageFileProblems()
{
    return problems;
}

void ReloadLanguageFilesForTest(const QString &languageFolder)
{
    for (const LanguageSection &section : LanguageCatalogue())
        section.table->clear();
    LoadLanguageFilesFrom(languageFolder);
}
