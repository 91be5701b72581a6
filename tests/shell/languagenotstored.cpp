/*
 * Selects the home page's second language entry and checks that the notice named UpDateWarning
 * comes and is answered through NewHong, with its text kept in *shown.
 */
#include "tests/shell/languagenotstored.h"

#include "shell/dialogchange.h"
#include "shell/dialogmain.h"
#include "shell/widgets/myconmbobox.h"
#include "tests/support/child.h"
#include "tests/support/helperchecks.h"
#include "tests/support/modaldriver.h"
#include "tests/support/waitlimit.h"

#include <QLabel>

bool chooseALanguageNotStored(DialogMain &window, QString *shown)
{
    // The driver is set up before the choice, since the notice may show and run inside the emit
    // below.
    ModalDriver notStored(ModalDriver::keepingText(QStringLiteral("UpDateWarning"), shown),
                          QStringLiteral("NewHong"), WaitLimit::ExpectedMs);
    auto *languages = child<MyConmboBox>(window.homePage(), QStringLiteral("comboBox"));
    languages->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so the
    // signal is emitted by hand.
    emit languages->activated(1);
    ZR35_VERIFY2(notStored.fired(), qPrintable(notStored.failure()));
    return true;
}
