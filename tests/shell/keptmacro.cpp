/*
 * Prepares the macro "Kept" for tests that leave the device page or close the program with an
 * unsaved edit. writeKeptMacro lays the file down before the window is built, and editKept changes
 * the macro on the macro tab. openWithAnEdit chains three steps: it opens the device page, binds
 * the macro on the mouse, then makes the edit. Each step returns false at the first check that
 * fails, so a caller can stop early.
 */
#include "tests/shell/keptmacro.h"

#include "core/devicewrite.h"
#include "core/record/recordcodes.h"
#include "core/startup.h"
#include "macro/macro.h"
#include "macro/model/macrofile.h"
#include "macro/model/macroname.h"
#include "platform/devicelib/simulationcontrol.h"
#include "shell/dialog.h"
#include "shell/dialogmain.h"
#include "tests/shell/homebench.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QToolButton>

const QByteArray KeptMacro = "5\n0x04 1 0\n10ms\n0x04 1 1\n10ms\n0x05 1 0\n10ms\n0x05 1 1\n";
const QByteArray KeptEdit = "5\n0x05 1 0\n10ms\n0x05 1 1\n";
const MacroEvents KeptEditEvents{MacroEvent::Key(0x05, 1, true), MacroEvent::Pause(10),
                                 MacroEvent::Key(0x05, 1, false)};

QString keptMacroPath()
{
    return QDir(MacroFolder()).filePath(QStringLiteral("Kept.ini"));
}

QByteArray keptMacroFile()
{
    QFile file(keptMacroPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeKeptMacro()
{
    // The whole folder is removed first, so "Kept" is its only file whatever an earlier test left
    // there.
    QDir(MacroFolder()).removeRecursively();
    ZR35_VERIFY(QDir().mkpath(MacroFolder()));
    QFile file(keptMacroPath());
    ZR35_VERIFY(file.open(QIODevice::WriteOnly));
    // The count of bytes written is compared with the text's length, so a short write fails the
    // step.
    ZR35_COMPARE(file.write(KeptMacro), qint64(KeptMacro.size()));
    return true;
}

Macro *macroPage(const DialogMain &window)
{
    return child<Macro>(window.devicePage(), QString());
}

bool editKept(DialogMain &window)
{
    child<QToolButton>(window.devicePage(), QStringLiteral("MacroButton"))->click();
    Macro *page = macroPage(window);
    auto *macros = child<QListWidget>(page, QStringLiteral("listWidgetHong"));
    const QList<QListWidgetItem *> kept =
        macros->findItems(QStringLiteral("Kept"), Qt::MatchExactly);
    // Exactly one list item must carry the name; none, or a second copy, fails the step.
    ZR35_COMPARE(kept.size(), 1);
    macros->setCurrentItem(kept.first());
    auto *events = child<QListWidget>(page, QStringLiteral("listWidgetKey"));
    for (int i = 0; i < 2; ++i) {
        // Row 0 is selected before each click, so the two clicks delete the list's top row twice
        // in turn.
        events->setCurrentRow(0);
        child<QToolButton>(page, QStringLiteral("DeleteKey"))->click();
    }
    ZR35_COMPARE(page->ShownEvents(), KeptEditEvents);
    ZR35_VERIFY(page->HasUnsavedChange());
    return true;
}

bool openWithAnEdit(DialogMain &window)
{
    ZR35_VERIFY(openDevicePage(window));
    // The mouse binds the macro as its file holds it: what the user does to it is to reach it.
    const ButtonFunction function{FunctionCategory::Macro, 3, 5};
    // The record is built from the events parsed out of KeptMacro itself, so before the edit the
    // mouse holds what the file holds. It is written as button 3's macro binding.
    const MacroRecord record =
        BuildMacroRecord(QStringLiteral("Kept"), ParseMacroFile(KeptMacro).events);
    ZR35_VERIFY(WriteButtonMacro(3, &function, &record));
    ZR35_VERIFY(editKept(window));
    // The log is cleared last, so it holds only the library calls made after the edit.
    SimulationControl::clearLog();
    return true;
}
