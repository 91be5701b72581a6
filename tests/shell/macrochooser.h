#pragma once

#include <QString>
#include <QStringList>

class Dialog;
class QAbstractButton;
class QToolButton;
class QWidget;

// The button chooser's macro panel and the macro tab, as the user meets them on the device page
// of OneReceiverSet (homebench.h), with the macros "Kept" and "Spare" in the folder. Two test
// programs: tst_macrochooser, what the lists offer and check, and tst_macrosoutofreach, the macros
// that went from the folder or cannot be read, picked or chosen.
namespace MacroChooser {

// The button page's texts that the macro picked is no longer in the macro folder, that its file
// is far too large for a macro, and that its file cannot be read.
constexpr int MacroGoneText = 52;
constexpr int MacroTooLargeText = 53;
constexpr int MacroUnreadableText = 54;

// Where a notice may break a line.
constexpr QChar BreakHere(0x200B);

// The macro folder holding "Kept" and "Spare" alone, nothing waiting for a mouse. Before the
// window is built: its macro page lists the folder once.
[[nodiscard]] bool prepareFolder();
void setLanguage(int language);

QAbstractButton *button(const QWidget *parent, const char *name);
QWidget *buttonPage(const Dialog *page);
int shownTab(const Dialog *page);
QString shownPart(const QWidget *page, const char *stack);
QString macroPath(const QString &name);

// The macros the chooser offers, in its order (the placeholders are disabled).
QStringList chooserMacros(const Dialog *page);
QToolButton *chooserMacro(const Dialog *page, const QString &name);
// The chooser opened as the user opens it, with clicks of the user's own on the fifth row and its
// macro category: the macros it lists.
QStringList openChooser(const Dialog *page);

// The macros the macro tab lists, by name as the folder orders them (it adds a new one at the
// end).
QStringList macroTabList(const Dialog *page);
// Makes `name` the macro tab's current macro, as the keyboard does.
[[nodiscard]] bool chooseOnMacroTab(const Dialog *page, const QString &name);

} // namespace MacroChooser
