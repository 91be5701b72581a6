/*
 * Helpers for the macro chooser tests. They prepare a macro folder holding "Kept" and a
 * byte-identical "Spare", and switch the program's language. They also read or drive the button
 * page's macro panel and the macro tab's list, skipping disabled buttons and sorting the tab's
 * names so the lists compare directly.
 */
#include "tests/shell/macrochooser.h"

#include "core/devicestate.h"
#include "core/postmsg.h"
#include "core/startup.h"
#include "macro/macro.h"
#include "macro/macrosync.h"
#include "macro/model/macroname.h"
#include "platform/desktop/filedialogs.h"
#include "shell/dialog.h"
#include "tests/shell/keptmacro.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace MacroChooser {

bool prepareFolder()
{
    PrepareUserFolder();
    ZR35_VERIFY(writeKeptMacro());
    // Spare gets the same bytes as KeptMacro, so the two differ only by file name.
    QFile spare(macroPath(QStringLiteral("Spare")));
    ZR35_VERIFY(spare.open(QIODevice::WriteOnly));
    // A short write fails the preparation just as a failed open does.
    ZR35_VERIFY(spare.write(KeptMacro) == KeptMacro.size());
    MacroSync::Clear();
    FileDialogs::setHandler({});
    return true;
}

void setLanguage(int language)
{
    // The state is set before the signal, so any slot reading CurrentLanguage during the emit
    // already sees the new value.
    State().CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

QAbstractButton *button(const QWidget *parent, const char *name)
{
    return child<QAbstractButton>(parent, QLatin1String(name));
}

QWidget *buttonPage(const Dialog *page)
{
    return child<QWidget>(page, QStringLiteral("Buttoninterface"));
}

int shownTab(const Dialog *page)
{
    return child<QStackedWidget>(page, QStringLiteral("stackedWidgetDialog"))->currentIndex();
}

QString shownPart(const QWidget *page, const char *stack)
{
    return child<QStackedWidget>(page, QLatin1String(stack))->currentWidget()->objectName();
}

QString macroPath(const QString &name)
{
    return QDir(MacroFolder()).filePath(name + QStringLiteral(".ini"));
}

QStringList chooserMacros(const Dialog *page)
{
    const auto *panel = child<QWidget>(buttonPage(page), QStringLiteral("MacroButtonPanel"));
    QStringList names;
    for (const QToolButton *macro :
         panel->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (macro->isEnabled())
            names << macro->text();
    }
    return names;
}

QToolButton *chooserMacro(const Dialog *page, const QString &name)
{
    const auto *panel = child<QWidget>(buttonPage(page), QStringLiteral("MacroButtonPanel"));
    for (QToolButton *macro :
         panel->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Returns the first enabled button whose text matches exactly, or null when none does.
        if (macro->isEnabled() && macro->text() == name)
            return macro;
    }
    return nullptr;
}

QStringList openChooser(const Dialog *page)
{
    QWidget *buttons = buttonPage(page);
    // Real mouse events rather than click(), as the user opens it: first the fifth row, then its
    // macro category.
    QTest::mouseClick(button(buttons, "TopMusic"), Qt::LeftButton);
    QTest::mouseClick(button(buttons, "DPI_10"), Qt::LeftButton);
    // When the macro list page is not shown, a one-entry marker list comes back, so a comparison
    // with expected names fails visibly.
    if (shownPart(buttons, "stackedWidget_2") != QLatin1String("page_5"))
        return {QStringLiteral("<no macro list>")};
    return chooserMacros(page);
}

QStringList macroTabList(const Dialog *page)
{
    const auto *list = child<QListWidget>(child<Macro>(page, QString()), "listWidgetHong");
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    // Sorted without regard to case, so the result does not depend on the order the widget shows.
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool chooseOnMacroTab(const Dialog *page, const QString &name)
{
    auto *list = child<QListWidget>(child<Macro>(page, QString()), "listWidgetHong");
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    // Exactly one exact match is required; a missing or duplicated name fails.
    ZR35_COMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
    return true;
}

} // namespace MacroChooser
