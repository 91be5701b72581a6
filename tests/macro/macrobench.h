#pragma once

#include "core/record/flashdatamap.h"

#include "tests/support/child.h"
#include "tests/support/waitlimit.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class Macro;
class QListWidget;

// Fills the text tables the macro page and its notices read with two rows, English and
// Ukrainian, each entry naming itself ("en Macro 6", "uk Buttoninterface 4").
void FillMacroTexts();
QString fixtureText(int language, const QString &table, int entry);

// A new macro in the list, selected: its empty file made in the macro folder, as New makes it, and
// the name added to the list, which the page read before.
void selectNewMacro(Macro &page, const QString &name = QStringLiteral("Recorded"));

// The event list as one line: "+A" a press, "-A" a release, "25ms" a delay.
QString events(const QListWidget *list);
QString events(const Macro &page);
// The same with what each row carries: "+A[0x04/1]", "-LCtrl[0x01/0]", "25ms[25]"; a key item
// without code shows "+name[]".
QString eventData(const QListWidget *list);
QString eventData(const Macro &page);

// Does what a user does in the next modal dialog: made before the code under test runs exec(),
// it waits for the active modal widget to be the dialog `objectName` names (its class or object
// name) and runs `action` on it, once. When the time limit passes first, the dialog still open is
// rejected so the test does not hang, and done() stays false; so it does when a check in `action`
// fails, which also rejects the dialog if the action left it open.
class ModalAction : public QObject
{
    Q_OBJECT
public:
    ModalAction(const QString &objectName, std::function<void(QWidget *dialog)> action,
                int timeoutMs = WaitLimit::ExpectedMs);
    bool done() const { return m_done; }

private:
    QString m_name;
    std::function<void(QWidget *)> m_action;
    bool m_done = false;
    QTimer m_poll;
    QTimer m_limit;
};

// The macro folder of the test's user folder, made and emptied.
void clearMacroFolder();
// Writes `content` to the file at `path`, replacing what it held.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &content);
// Writes `content` to the macro folder's file `fileName`.
[[nodiscard]] bool writeMacro(const QString &fileName, const QByteArray &content);
// A file's bytes, or "<missing>".
QByteArray macroFile(const QString &fileName);
QStringList macroFiles();
// The names the page's macro list shows, in order.
QStringList macroNames(const Macro &page);
// Clicks a macro of the list as a user does (the page must be shown).
[[nodiscard]] bool clickMacro(Macro &page, const QString &name);

// A record in which the mouse binds the macros `names`, one to each row's slot from slot 0 on.
FlashDataMap bindingRecord(const QStringList &names);
// The device cache of the mouse `device` (a device cache file name) as its page was last left:
// it binds the macros `names`. No names: the mouse has no cache in the folder.
[[nodiscard]] bool cacheBinding(const QString &device, const QStringList &names);

// Gives the keyboard hooks a key as typed into the program's window: a press, or a release.
void pressKey(int virtualKey);
void releaseKey(int virtualKey);
void typeKey(int virtualKey);
