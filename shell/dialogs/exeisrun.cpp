/*
 * Shows the notice given when the program is already running. Its texts are read straight from the
 * XML file of the language stored in the settings, not from the shared tables. The constructor
 * loads that file once. readTotal and readSection walk from its Total root to the EXEIsRun
 * section, setting the label and button at once. They also keep two other messages, which
 * UseSecondText and UsePleaseStopText later put in the label.
 */
#include "shell/dialogs/exeisrun.h"

#include "core/languageloader.h"
#include "core/postmsg.h"
#include "core/settingsstore.h"
#include "platform/appdir.h"
#include "shell/dialogs/noticeframe.h"

#include <QBuffer>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace {
// Any index other than 1 to 5 falls to the English file, so 0, a negative or an unknown index all
// read it.
QString languageFile(int language)
{
    switch (language) {
    case 1:
        return QStringLiteral("/Language/Ukrainian.xml");
    case 2:
        return QStringLiteral("/Language/2-繁体中文.xml");
    case 3:
        return QStringLiteral("/Language/3-Korea.xml");
    case 4:
        return QStringLiteral("/Language/4-Russia.xml");
    case 5:
        return QStringLiteral("/Language/5-Japanese.xml");
    default:
        return QStringLiteral("/Language/0-English.xml");
    }
}
} // namespace

void Ui_ExeIsRun::setupUi(QDialog *dialog)
{
    // A minimum width of 298; the window still cannot grow past NoticeFrame's Width and Height.
    NoticeFrame::setUpWindow(dialog, QStringLiteral("ExeIsRun"), 298);
    DeleteConfirmA = NoticeFrame::addPanel(dialog, QStringLiteral("DeleteConfirmA"));
    CloseButton = NoticeFrame::addCloseButton(DeleteConfirmA);
    label = NoticeFrame::addLabel(DeleteConfirmA, {0, 30, 301, 71});
    NewHong = NoticeFrame::addButton(DeleteConfirmA, QStringLiteral("NewHong"), {100, 110});
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_ExeIsRun::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    CloseButton->setText(QString());
    label->setText(QStringLiteral("Confirm Delete"));
    NewHong->setText(QStringLiteral("确定"));
}

ExeIsRun::ExeIsRun(QWidget *parent) : QDialog(parent), ui(new Ui_ExeIsRun)
{
    ui->setupUi(this);
    // Nothing emits SigChangeLanguage: the notice keeps the language it was built with.
    connect(PostMsg::GetInstance(), &PostMsg::SigChangeLanguage, this,
            &ExeIsRun::SlotChangeLanguage);
    NoticeFrame::applyLook(this, ui->DeleteConfirmA, ui->label, ui->CloseButton, {ui->NewHong});
    NoticeFrame::answerOnReturn(this, ui->NewHong);
    // From the settings file, not the current language: a second instance never sets that.
    LoadLanguageFile(StoredLanguage());
    NoticeFrame::finish(this);
}

ExeIsRun::~ExeIsRun() = default;

// The text is set without a refit: the message is fitted to it when the notice next shows.
void ExeIsRun::UseSecondText()
{
    ui->label->setText(SecondText);
}

void ExeIsRun::UsePleaseStopText()
{
    ui->label->setText(PleaseStopText);
}

void ExeIsRun::LoadLanguageFile(int language)
{
    QByteArray bytes;
    // A file that cannot be read leaves every text as the form set it.
    if (!ReadLanguageFileBytes(AppDir::path() + languageFile(language), &bytes))
        return;
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    xml.setDevice(&file);
    if (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Total"))
            readTotal();
        else
            xml.raiseError(QStringLiteral("Not a labels file"));
    }
    // The buffer dies with this call, so the reader must not keep pointing at it.
    xml.setDevice(nullptr);
}

void ExeIsRun::readTotal()
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("EXEIsRun"))
            readSection();
        else
            xml.skipCurrentElement();
    }
}

void ExeIsRun::readSection()
{
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        QString *stored = nullptr;
        if (name == QLatin1String("label_2"))
            stored = &SecondText;
        else if (name == QLatin1String("PleaseStop"))
            stored = &PleaseStopText;
        else if (name != QLatin1String("label") && name != QLatin1String("NewHong")) {
            // The entry is skipped with all its children, so the loop goes on at the next sibling.
            xml.skipCurrentElement();
            continue;
        }
        const QString text = xml.readElementText();
        // An entry holding elements of its own is a broken file: stop with what was read before.
        if (xml.hasError())
            return;
        // Only label and NewHong reach the widgets now; the other two wait in their fields, and an
        // entry missing from the file leaves its field as it was.
        if (stored)
            *stored = text;
        else if (name == QLatin1String("label"))
            ui->label->setText(text);
        else
            ui->NewHong->setText(text);
    }
}

void ExeIsRun::on_NewHong_clicked()
{
    close();
}

void ExeIsRun::on_CloseButton_clicked()
{
    close();
}

void ExeIsRun::SlotChangeLanguage(int language)
{
    LoadLanguageFile(language);
}
