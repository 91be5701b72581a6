#pragma once

#include "tests/shell/wayoff.h"

#include <QObject>
#include <QString>

#include <functional>

class DialogMain;

// The program ended from the device page while the macro page shows an edit not saved yet (the
// macro "Kept" of keptmacro.h). Two test programs: tst_endingwithanedit, and
// tst_endingwithanunwritableedit on an edit whose file cannot be written.
namespace EndingWithAnEdit {

// The macro page's text that the page stays with the edit, as its file could not be written, and
// how to leave.
constexpr int EditStaysText = 29;

// The edit as it stays when it could not be written: the window shows it on the macro page with
// Save active, and the macro's file does not have it. The mouse waits for the macro all the same:
// the save records that before it writes the file, and the wait sends what the file holds.
[[nodiscard]] bool editStaysUnwritten(const DialogMain &window, const QString &mouse);

// A row for each way out of the program from the device page but a signal (wayoff.h).
void addEndingRows();

// Runs the program's event loop with the way out as its first event: 0 when it ended the loop,
// 7 when the loop ran on after it.
int runEnding(const std::function<void()> &way);

// What the two test programs share: each function starts with the macro "Kept" in the user's
// folder, waiting for no mouse.
class EndingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
};

} // namespace EndingWithAnEdit
