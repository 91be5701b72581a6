/*
 * Helpers for the macro page tests: fixture text tables, macro-folder files, and device caches
 * that bind macros. They also render a page's event list as text, inject key presses, and drive
 * modal dialogs. Each entry of a fixture text table names its own table, language and entry, so a
 * test can tell what a widget shows. ModalAction polls the active modal widget and acts on the
 * first match, while a second timer rejects a dialog still open when the limit passes.
 */
#include "tests/macro/macrobench.h"

#include "core/devicecache.h"
#include "core/languagetables.h"
#include "core/record/recordcodes.h"
#include "macro/eventitem.h"
#include "macro/macro.h"
#include "macro/model/keyvocabulary.h"
#include "macro/model/macroevents.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"

#include "platform/desktop/keyhook.h"
#include "tests/support/helperchecks.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

namespace {
// One text table, with the name and the entry count that FillMacroTexts writes into each of its
// rows.
struct Named
{
    TextTable *table;
    const char *name;
    int entries;
};
const Named Tables[] = {
    {&MacroTexts, "Macro", 29},        {&ButtoninterfaceTexts, "Buttoninterface", 53},
    {&QuestionTexts, "Question", 4},   {&MakeMacroTexts, "MakeMacro", 1},
    {&SameMacroTexts, "SameMacro", 1}, {&MaxThreeTexts, "MaxThree", 1},
    {&LimitTexts, "Limit", 1},         {&GroupKeyTexts, "groupKey", 1},
    {&AddKeyTexts, "AddKey", 1},       {&AddDelayTimeTexts, "AddDelayTime", 1},
    {&FireKeyTexts, "FireKey", 3}};

QString keyText(const QListWidgetItem *item)
{
    return (EventItem::IsRelease(item) ? QStringLiteral("-") : QStringLiteral("+")) + item->text();
}
} // namespace

QString fixtureText(int language, const QString &table, int entry)
{
    // Language 0 is "en" and any other value "uk"; fixtureText(1, "Macro", 6) gives "uk Macro 6".
    return QStringLiteral("%1 %2 %3")
        .arg(language == 0 ? QStringLiteral("en") : QStringLiteral("uk"), table)
        .arg(entry);
}

void FillMacroTexts()
{
    for (const Named &t : Tables) {
        // Cleared first, so a second call replaces the two rows instead of adding more.
        t.table->clear();
        for (int language = 0; language < 2; ++language) {
            QStringList row;
            for (int entry = 0; entry < t.entries; ++entry)
                row << fixtureText(language, QLatin1String(t.name), entry);
            t.table->appendRow(row);
        }
    }
}

void selectNewMacro(Macro &page, const QString &name)
{
    // The file is made only when MacroFilePath returns a path for the name; the list entry is
    // added either way.
    if (const std::optional<QString> path = MacroFilePath(name))
        CreateEmptyMacroFile(*path);
    auto *macros = child<QListWidget>(&page, "listWidgetHong");
    macros->addItem(name);
    macros->setCurrentRow(macros->count() - 1);
}

QString events(const QListWidget *list)
{
    QStringList parts;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        parts << (EventItem::IsDelay(item) ? item->text() : keyText(item));
    }
    return parts.join(QLatin1Char(' '));
}

QString events(const Macro &page)
{
    return events(child<QListWidget>(&page, "listWidgetKey"));
}

QString eventData(const QListWidget *list)
{
    QStringList parts;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        if (EventItem::IsDelay(item)) {
            parts << QStringLiteral("%1[%2]").arg(item->text(),
                                                  item->data(EventItem::DelayRole).toString());
            continue;
        }
        const QVariant code = item->data(EventItem::CodeRole);
        const QVariant kind = item->data(EventItem::KindRole);
        parts << keyText(item) +
                     (code.isValid() && kind.isValid()
                          ? QStringLiteral("[%1/%2]").arg(CodeText(code.toInt())).arg(kind.toInt())
                          : QStringLiteral("[]"));
    }
    return parts.join(QLatin1Char(' '));
}

QString eventData(const Macro &page)
{
    return eventData(child<QListWidget>(&page, "listWidgetKey"));
}

ModalAction::ModalAction(const QString &objectName, std::function<void(QWidget *)> action,
                         int timeoutMs)
    : m_name(objectName), m_action(std::move(action))
{
    // Polls every 10 ms, since the modal dialog appears only once the code under test enters
    // exec().
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !(modal->objectName() == m_name || modal->inherits(qPrintable(m_name))))
            return;
        // Both timers stop and done is set before the action runs. The action therefore fires
        // once, even when it clicks into a nested modal loop where the poll would fire again.
        m_poll.stop();
        m_limit.stop();
        m_done = true;
        // Guarded pointer: the action may close and delete the dialog, and the check below must
        // not touch a deleted widget.
        QPointer<QWidget> dialog = modal;
        m_action(modal);
        // A check that failed in the action ended it early, perhaps before it closed the dialog:
        // the test stops at done() instead of waiting on a dialog nobody will close.
        if (QTest::currentTestFailed()) {
            m_done = false;
            if (auto *open = qobject_cast<QDialog *>(dialog.data()); open && open->isVisible())
                open->reject();
        }
    });
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        m_poll.stop();
        // Only a QDialog is rejected; another kind of modal widget stays open.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    m_poll.start();
    m_limit.start(timeoutMs);
}

void pressKey(int virtualKey)
{
    KeyHook::inject(virtualKey, KeyHook::KeyDown);
}

void releaseKey(int virtualKey)
{
    KeyHook::inject(virtualKey, KeyHook::KeyUp);
}

void typeKey(int virtualKey)
{
    pressKey(virtualKey);
    releaseKey(virtualKey);
}

void clearMacroFolder()
{
    QDir folder(MacroFolder());
    // Removed with its contents and then made again, so the folder exists and is empty.
    folder.removeRecursively();
    QDir().mkpath(MacroFolder());
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // WriteOnly truncates an existing file; the size comparison catches a short write.
    ZR35_VERIFY(file.open(QIODevice::WriteOnly));
    ZR35_COMPARE(file.write(content), qint64(content.size()));
    return true;
}

bool writeMacro(const QString &fileName, const QByteArray &content)
{
    return writeFile(MacroFolder() + QLatin1Char('/') + fileName, content);
}

QByteArray macroFile(const QString &fileName)
{
    QFile file(MacroFolder() + QLatin1Char('/') + fileName);
    // "<missing>" tells a file that could not be opened apart from an empty one, which reads as an
    // empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList macroFiles()
{
    // Hidden entries are listed too, sorted by name, without "." and "..".
    return QDir(MacroFolder())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QStringList macroNames(const Macro &page)
{
    const auto *list = child<QListWidget>(&page, "listWidgetHong");
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

bool clickMacro(Macro &page, const QString &name)
{
    auto *list = child<QListWidget>(&page, "listWidgetHong");
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    // Exactly one item must carry the name; the name serves as the failure message.
    ZR35_VERIFY2(items.size() == 1, qPrintable(name));
    const QRect rect = list->visualItemRect(items.first());
    // The click goes to the viewport at the item's centre, where a list view takes mouse input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    return true;
}

FlashDataMap bindingRecord(const QStringList &names)
{
    // Value-initialised, so every slot not given a name stays zero.
    FlashDataMap record{};
    for (int slot = 0; slot < names.size(); ++slot) {
        record.ButtonFunctions[slot] = {FunctionCategory::Macro, std::uint8_t(slot), 1};
        // Slot i binds macro number i, whose record holds the name and one key event.
        record.Macros[slot] = BuildMacroRecord(names.at(slot), {MacroEvent::Key(0x04, 1, true)});
    }
    return record;
}

bool cacheBinding(const QString &device, const QStringList &names)
{
    if (names.isEmpty()) {
        // With no names the cache file is removed and must be gone afterwards.
        QFile::remove(DeviceCachePath(device));
        ZR35_VERIFY(!QFile::exists(DeviceCachePath(device)));
        return true;
    }
    // The cache file's parent folder is made before saving.
    ZR35_VERIFY(QDir().mkpath(QFileInfo(DeviceCachePath(device)).absolutePath()));
    ZR35_VERIFY(SaveDeviceCache(device, bindingRecord(names)));
    return true;
}
