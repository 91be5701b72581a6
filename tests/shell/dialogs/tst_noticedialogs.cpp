/*
 * Builds each notice dialog by name and checks it against the test texts set up by
 * FillNoticeTexts. The checks cover shipped pictures, a dark face out to every edge, growth around
 * a long message, answers by button and by key, texts per language, causes of an import failure,
 * theme colours from a freshly written Config.ini, fonts scaled by screen dpi, and placement by a
 * caller's offset. DeviceState fields and the language broadcast through PostMsg are shared by the
 * whole process. So init() puts the language and the import result back to 0 before every test,
 * and the tests that switch language switch it back. Table-driven tests share a data function
 * where the same set of notices applies.
 */
#include "core/configini.h"
#include "core/devicestate.h"
#include "core/postmsg.h"
#include "platform/desktop/screenmetrics.h"
#include "shell/dialogs/deleteconfirm.h"
#include "shell/dialogs/inportfail.h"
#include "shell/dialogs/leftbuttononly.h"
#include "shell/dialogs/lessthree.h"
#include "shell/dialogs/noticeframe.h"
#include "shell/dialogs/questiondialogb.h"
#include "shell/dialogs/repair.h"
#include "shell/dialogs/updatewarning.h"
#include "tests/shell/dialogs/noticetexts.h"
#include "tests/support/child.h"
#include "tests/support/modaldriver.h"
#include "tests/support/picturecheck.h"
#include "tests/support/screens.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"
#include "tests/support/wrappedlines.h"

#include <QImage>
#include <QLabel>
#include <QToolButton>

#include <memory>

namespace {
// Maps a row's dialog name to a new notice of that class. A name not listed gives null, which the
// tests that check for it report as a failure.
std::unique_ptr<QDialog> makeNotice(const QString &name)
{
    if (name == QLatin1String("QuestiondialogB"))
        return std::make_unique<QuestiondialogB>();
    if (name == QLatin1String("LeftButtonOnly"))
        return std::make_unique<LeftButtonOnly>();
    if (name == QLatin1String("RePair"))
        return std::make_unique<RePair>();
    if (name == QLatin1String("DeleteConfirm"))
        return std::make_unique<DeleteConfirm>();
    if (name == QLatin1String("InportFail"))
        return std::make_unique<InportFail>();
    if (name == QLatin1String("UpDateWarning"))
        return std::make_unique<UpDateWarning>();
    if (name == QLatin1String("LessThree"))
        return std::make_unique<LessThree>();
    return nullptr;
}

// Reads the Confirmed flag of the two notices that have one, RePair and DeleteConfirm. Every other
// notice counts as not confirmed, which is why the answers rows for the other five all expect
// false.
bool confirmedOf(QDialog *dialog)
{
    if (auto *d = qobject_cast<RePair *>(dialog))
        return d->Confirmed;
    if (auto *d = qobject_cast<DeleteConfirm *>(dialog))
        return d->Confirmed;
    return false;
}

// Looks the name up among labels first, then among tool buttons. A missing widget yields a text
// that names it, so a QCOMPARE fails with that name in its message instead of dereferencing a null
// pointer.
QString textOf(QDialog *dialog, const QString &objectName)
{
    if (auto *label = dialog->findChild<QLabel *>(objectName))
        return label->text();
    if (auto *button = dialog->findChild<QToolButton *>(objectName))
        return button->text();
    return QStringLiteral("<no widget %1>").arg(objectName);
}

// The state is set before the signal is emitted, so anything reading CurrentLanguage while the
// signal is handled already sees the new language.
void setLanguage(int language)
{
    DeviceState::instance()->CurrentLanguage = language;
    emit PostMsg::GetInstance()->SigAllLanguage(language);
}

// The points of `image`, clear of a notice's message in its middle, that show the toolkit's light
// window colour instead of the dark picture. The picture's accent line runs along its top, down to
// `top` when it is stretched. The points in `lines`, where a grown message draws its text, are left
// out.
QStringList lightPoints(const QImage &image, int top = 2, const QRect &lines = QRect())
{
    QStringList light;
    // Twelve sample points: four rows (the given top, row 70 and two rows near the bottom) by
    // three columns (two near the left edge, one near the right).
    for (int y : {top, 70, image.height() - 5, image.height() - 2}) {
        for (int x : {3, 20, image.width() - 4}) {
            // Lightness above 128 of 255 counts as light, and each point is recorded as "(x,y)" so
            // a failure message lists where the light shows. A default, empty `lines` contains no
            // point, so then every sample is checked.
            if (!lines.contains(x, y) && image.pixelColor(x, y).lightness() > 128)
                light << QStringLiteral("(%1,%2)").arg(x).arg(y);
        }
    }
    return light;
}

QString writeConfig(const QByteArray &option)
{
    // Overwrites Config.ini in the home directory with an [Option] section holding the given
    // lines. If the file cannot be opened nothing is written, but the path is still returned.
    const QString path = QDir::home().filePath(QStringLiteral("Config.ini"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("[Option]\n" + option);
    return path;
}
} // namespace

class TestNoticeDialogs : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before any data function, so rows that call noticeText, as in
    // importFailureNamesItsCause_data, run after it.
    void initTestCase() { FillNoticeTexts(); }
    // Runs before every row of every test function, putting back the language and import result
    // that several tests change.
    void init()
    {
        DeviceState::instance()->CurrentLanguage = 0;
        DeviceState::instance()->ImportResult = 0;
    }

    // The seven notices makeNotice can build; paintedToItsEdges reuses these rows.
    void picturesAreShipped_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char *name : {"QuestiondialogB", "LeftButtonOnly", "RePair", "DeleteConfirm",
                                 "InportFail", "UpDateWarning", "LessThree"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void picturesAreShipped()
    {
        QFETCH(QString, dialog);
        auto notice = makeNotice(dialog);
        // A notice built long before it shows takes its styles when first polished.
        notice->ensurePolished();
        // A notice that names no picture would pass the missing-picture check with nothing to
        // check, so at least one reference is required first.
        QVERIFY(!referencedPictures(notice.get()).isEmpty());
        QCOMPARE(missingPictures(notice.get()), QStringList());
    }

    // Every notice is its dark picture from edge to edge: no strip of the toolkit's light window
    // colour, whatever the size of its panel.
    void paintedToItsEdges_data() { picturesAreShipped_data(); }
    void paintedToItsEdges()
    {
        QFETCH(QString, dialog);
        auto notice = makeNotice(dialog);
        ZR35_SAVE_SCREEN(notice.get(), QStringLiteral("notice-%1").arg(dialog));
        // grab() renders the notice without it being shown. The image must have exactly the form's
        // size, since lightPoints picks its points relative to the image's edges.
        const QImage image = notice->grab().toImage();
        QCOMPARE(image.size(), QSize(NoticeFrame::Width, NoticeFrame::Height));
        const QStringList light = lightPoints(image);
        QVERIFY2(light.isEmpty(), qPrintable(light.join(QLatin1Char(' '))));
    }

    // A message longer than the form holds (a path of long folder names among many words) shows
    // whole: the notice grows downwards around the centre its caller gave it, its button under the
    // last line, painted to its edges; a word wider than a line wraps where the line ends. Given a
    // short message again, it has its form's size back.
    void aLongMessageGrowsTheNotice()
    {
        UpDateWarning notice;
        notice.move(250, 230);
        const QPoint centre = notice.geometry().center();
        // Six sentences plus a path whose folder name is 90 'w' characters, so the message needs
        // many lines and also a break inside one word.
        const QString message = QStringLiteral("The file could not be written. ").repeated(6) +
                                QStringLiteral("/home/") + QString(90, QLatin1Char('w')) +
                                QStringLiteral("/AppData/Greeting.ini");
        notice.SetText(message);
        notice.show();
        ZR35_SAVE_SCREEN(&notice, QStringLiteral("notice-grown"));
        const auto *label = child<QLabel>(notice, QStringLiteral("label"));
        const auto *ok = child<QToolButton>(notice, QStringLiteral("NewHong"));
        QCOMPARE(notice.width(), NoticeFrame::Width);
        QVERIFY2(notice.height() > NoticeFrame::Height,
                 qPrintable(QString::number(notice.height())));
        // Breaks inside words are made with U+200B zero-width spaces, so with those removed the
        // label must hold the message exactly, with nothing dropped or elided.
        QCOMPARE(QString(label->text()).remove(QChar(0x200B)), message);
        // heightForWidth gives the height the wrapped text needs at the label's width; needing
        // more than the label has would cut off its last lines.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px")
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
        // Splitting at whitespace and U+200B gives the pieces the label can lay out on separate
        // lines. Any piece wider than the label would run past its edge.
        for (const QString &word :
             label->text().split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+"))))
            QVERIFY2(label->fontMetrics().horizontalAdvance(word) <= label->width(),
                     qPrintable(word));
        // QRect's bottom is inclusive, so a button top strictly greater than it means the button
        // and the text do not overlap.
        QVERIFY(ok->geometry().top() > label->geometry().bottom());
        // As much room under the last line as beside the lines.
        const QStringList near = buttonsNearTheLastLine(label, NoticeFrame::LineInset);
        QVERIFY2(near.isEmpty(), qPrintable(near.join(QLatin1Char('\n'))));
        // The button must end inside the grown height, not be cut off by the notice's lower edge.
        QVERIFY(ok->geometry().bottom() < notice.height());
        // A rectangle's centre is a whole pixel, so growing by an odd number of pixels can shift
        // it by one even when the growth is split evenly above and below.
        QVERIFY2(qAbs(notice.geometry().center().y() - centre.y()) <= 1,
                 qPrintable(QStringLiteral("centre %1, was %2")
                                .arg(notice.geometry().center().y())
                                .arg(centre.y())));
        // Row 6 as the top sample, because the stretched accent line reaches further down. The
        // label's contents, mapped into notice coordinates, are left out because the grown
        // message's light text covers sample points.
        const QStringList light =
            lightPoints(notice.grab().toImage(), 6, label->contentsRect().translated(label->pos()));
        QVERIFY2(light.isEmpty(), qPrintable(light.join(QLatin1Char(' '))));

        // Back to a short message, the growth must be undone exactly, with no one-pixel leeway on
        // the centre this time.
        notice.SetText(QStringLiteral("Update the receiver first"));
        QCOMPARE(notice.size(), QSize(NoticeFrame::Width, NoticeFrame::Height));
        QCOMPARE(label->geometry(), QRect(5, 30, 291, 71));
        QCOMPARE(ok->geometry(), QRect(100, 110, 90, 24));
        QCOMPARE(notice.geometry().center(), centre);
    }

    // A word wider than a line (a path of long folder names) is broken where the line ends, its
    // pieces, as every line of that message, clear of the notice's edges, also where the message
    // stands the whole width of the notice. Given a message of whole words again, the message
    // keeps its place, its lines the same margin.
    void aBrokenWordKeepsClearOfTheEdges_data()
    {
        QTest::addColumn<QString>("dialog");
        // UpDateWarning's label sits inside the notice's edges, while InportFail's spans the
        // notice's full width, so for InportFail only the label's own text margin keeps broken
        // pieces off the edges.
        QTest::newRow("message inside the edges") << "UpDateWarning";
        QTest::newRow("message the notice's width") << "InportFail";
    }
    void aBrokenWordKeepsClearOfTheEdges()
    {
        QFETCH(QString, dialog);
        auto notice = makeNotice(dialog);
        QVERIFY(notice);
        auto *label = child<QLabel>(notice.get(), QStringLiteral("label"));
        // The form's label geometry, kept to compare with once a short message is fitted again.
        const QRect form = label->geometry();
        // Lines of short words after it, which fill a line to within a word of its ends.
        label->setText(QStringLiteral("Could not write /home/") + QString(90, QLatin1Char('w')) +
                       QStringLiteral("/AppData/Greeting.ini to its folder: ") +
                       QStringLiteral("w ").repeated(40));
        notice->show();
        ZR35_SAVE_SCREEN(notice.get(), QStringLiteral("notice-broken-word-%1").arg(dialog));
        // Without a broken word, the edge scan below would prove nothing about where the pieces of
        // a broken word land.
        QVERIFY2(label->text().contains(QChar(0x200B)), "no word was broken");
        const QImage image = notice->grab().toImage();
        // The message's light text, in the columns next to either edge of the notice (one
        // column of the margin is left to the glyphs' smoothing).
        QStringList nearAnEdge;
        const QRect message = label->geometry();
        // For every row of the label, columns 0 to LineInset−2 from the left edge and their
        // mirrors width−1−x from the right edge are sampled.
        for (int y = message.top(); y <= message.bottom(); ++y) {
            for (int x = 0; x < NoticeFrame::LineInset - 1; ++x) {
                for (int column : {x, image.width() - 1 - x}) {
                    if (image.pixelColor(column, y).lightness() > 128)
                        nearAnEdge << QStringLiteral("(%1,%2)").arg(column).arg(y);
                }
            }
        }
        QVERIFY2(nearAnEdge.isEmpty(),
                 qPrintable(QStringLiteral("the message's text comes within %1 px of the notice's "
                                           "edge at %2")
                                .arg(NoticeFrame::LineInset - 1)
                                .arg(nearAnEdge.join(QLatin1Char(' ')))));

        label->setText(QStringLiteral("Update the receiver first"));
        // After the short text, fitting must return the label to the form's geometry, with its
        // text room starting LineInset in from the left and ending at column Width−1−LineInset on
        // the right.
        NoticeFrame::fitMessage(label);
        QCOMPARE(label->geometry(), form);
        const QRect room = label->contentsRect().translated(label->pos());
        QCOMPARE(room.left(), NoticeFrame::LineInset);
        QCOMPARE(room.right(), NoticeFrame::Width - 1 - NoticeFrame::LineInset);
    }

    // A row either clicks a named button (key 0) or, with an empty button name, presses a key on
    // whatever holds the keyboard. confirmed is what Confirmed must read once the notice has
    // closed.
    void answers_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("RePair close") << "RePair"
                                      << "CloseButton" << 0 << false;
        QTest::newRow("RePair cancel") << "RePair"
                                       << "Cancel" << 0 << false;
        QTest::newRow("RePair escape") << "RePair"
                                       << "" << int(Qt::Key_Escape) << false;
        QTest::newRow("RePair ok") << "RePair"
                                   << "OK" << 0 << true;
        QTest::newRow("DeleteConfirm close") << "DeleteConfirm"
                                             << "CloseButton" << 0 << false;
        QTest::newRow("DeleteConfirm escape") << "DeleteConfirm"
                                              << "" << int(Qt::Key_Escape) << false;
        QTest::newRow("DeleteConfirm ok") << "DeleteConfirm"
                                          << "NewHong" << 0 << true;
        QTest::newRow("QuestiondialogB close") << "QuestiondialogB"
                                               << "CloseButton" << 0 << false;
        QTest::newRow("LeftButtonOnly escape") << "LeftButtonOnly"
                                               << "" << int(Qt::Key_Escape) << false;
        // InportFail and UpDateWarning have no Confirmed flag, so their answer button reads as not
        // confirmed.
        QTest::newRow("InportFail ok") << "InportFail"
                                       << "NewHong" << 0 << false;
        QTest::newRow("LessThree close") << "LessThree"
                                         << "CloseButton" << 0 << false;
        // A notice that only tells takes Return as its answer.
        QTest::newRow("QuestiondialogB return") << "QuestiondialogB"
                                                << "" << int(Qt::Key_Return) << false;
        QTest::newRow("QuestiondialogB enter") << "QuestiondialogB"
                                               << "" << int(Qt::Key_Enter) << false;
        QTest::newRow("LeftButtonOnly return") << "LeftButtonOnly"
                                               << "" << int(Qt::Key_Return) << false;
        QTest::newRow("LeftButtonOnly enter") << "LeftButtonOnly"
                                              << "" << int(Qt::Key_Enter) << false;
        QTest::newRow("InportFail return") << "InportFail"
                                           << "" << int(Qt::Key_Return) << false;
        QTest::newRow("LessThree return") << "LessThree"
                                          << "" << int(Qt::Key_Return) << false;
        QTest::newRow("UpDateWarning return") << "UpDateWarning"
                                              << "" << int(Qt::Key_Return) << false;
        QTest::newRow("UpDateWarning enter") << "UpDateWarning"
                                             << "" << int(Qt::Key_Enter) << false;
        QTest::newRow("UpDateWarning ok") << "UpDateWarning"
                                          << "NewHong" << 0 << false;
    }
    // Every button closes its notice, so exec() reports a rejection even after a confirmation:
    // callers read Confirmed.
    void answers()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        auto notice = makeNotice(dialog);
        QVERIFY(notice);
        // The key goes where the keyboard is once the notice has taken it.
        QString focused;
        // Key rows use withTheKeyboard, which is also handed `focused` to fill in; button rows
        // find the named button. The driver is set up before exec() because exec() blocks until
        // the notice closes, and the driver must act inside that loop.
        std::unique_ptr<ModalDriver> driver(
            key ? new ModalDriver(ModalDriver::withTheKeyboard(dialog, &focused), key,
                                  WaitLimit::ExpectedMs)
                : new ModalDriver(ModalDriver::named(dialog), button));
        QCOMPARE(notice->exec(), int(QDialog::Rejected));
        // The driver's failure text becomes the message when it did not fire.
        QVERIFY2(driver->fired(), qPrintable(driver->failure()));
        QVERIFY(!notice->isVisible());
        QCOMPARE(confirmedOf(notice.get()), confirmed);
        // Never on the close button, where Return and Enter do nothing: on the answer, or on the
        // notice itself when it has no button but the close button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A notice without a NewHong button must give the keyboard to itself, reported under
            // the dialog's own name.
            const bool answerButton = notice->findChild<QToolButton *>(QStringLiteral("NewHong"));
            QCOMPARE(focused, answerButton ? QStringLiteral("NewHong") : dialog);
        }
    }

    // Each row names a widget and the table entry it must show. The OK and Cancel captions of
    // several notices come from the shared QuestionTexts entries 2 and 3.
    void texts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("entry");
        QTest::newRow("QuestiondialogB") << "QuestiondialogB"
                                         << "label"
                                         << "QuestionBTexts" << 0;
        QTest::newRow("LeftButtonOnly") << "LeftButtonOnly"
                                        << "label"
                                        << "ButtonOnlyTexts" << 0;
        QTest::newRow("RePair label") << "RePair"
                                      << "label"
                                      << "RePairTexts" << 0;
        QTest::newRow("RePair OK") << "RePair"
                                   << "OK"
                                   << "QuestionTexts" << 2;
        QTest::newRow("RePair Cancel") << "RePair"
                                       << "Cancel"
                                       << "QuestionTexts" << 3;
        QTest::newRow("DeleteConfirm") << "DeleteConfirm"
                                       << "label"
                                       << "DeleteConfirmTexts" << 0;
        QTest::newRow("DeleteConfirm OK") << "DeleteConfirm"
                                          << "NewHong"
                                          << "QuestionTexts" << 2;
        QTest::newRow("InportFail OK") << "InportFail"
                                       << "NewHong"
                                       << "QuestionTexts" << 2;
        QTest::newRow("UpDateWarning OK") << "UpDateWarning"
                                          << "NewHong"
                                          << "QuestionTexts" << 2;
        QTest::newRow("LessThree") << "LessThree"
                                   << "label"
                                   << "LessThreeTexts" << 0;
        QTest::newRow("LessThree OK") << "LessThree"
                                      << "NewHong"
                                      << "QuestionTexts" << 2;
    }
    void texts()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, widget);
        QFETCH(QString, table);
        QFETCH(int, entry);
        auto notice = makeNotice(dialog);
        // Language 0 at construction, then language 1 by broadcast, each compared with its table
        // row.
        QCOMPARE(textOf(notice.get(), widget), noticeText(0, table, entry));
        setLanguage(1);
        QCOMPARE(textOf(notice.get(), widget), noticeText(1, table, entry));
        // A language without a row keeps what the widget shows.
        setLanguage(5);
        QCOMPARE(textOf(notice.get(), widget), noticeText(1, table, entry));
        // The language is broadcast back to 0 as well, since init() only resets the state and
        // emits nothing.
        setLanguage(0);
    }

    void importFailureNamesItsCause_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("expected");
        // Result 1 gives InportFailTexts entry 0 and result 2 gives entry 1. Result 0, no failure,
        // gives a fixed English text instead of a table entry.
        QTest::newRow("unreadable") << 1 << noticeText(0, QStringLiteral("InportFailTexts"), 0);
        QTest::newRow("other sensor") << 2 << noticeText(0, QStringLiteral("InportFailTexts"), 1);
        QTest::newRow("no failure") << 0 << QStringLiteral("Config does not match the device");
    }
    void importFailureNamesItsCause()
    {
        QFETCH(int, result);
        QFETCH(QString, expected);
        // Set before construction, because no signal follows: the notice has to take the result
        // when it is built.
        DeviceState::instance()->ImportResult = result;
        InportFail notice;
        QCOMPARE(textOf(&notice, QStringLiteral("label")), expected);
    }

    // A text given through SetText must survive a language change, while the button caption, which
    // comes from a table, follows the change.
    void updateWarningKeepsTheCallersMessage()
    {
        UpDateWarning notice;
        notice.SetText(QStringLiteral("Update the receiver first"));
        setLanguage(1);
        QCOMPARE(textOf(&notice, QStringLiteral("label")),
                 QStringLiteral("Update the receiver first"));
        QCOMPARE(textOf(&notice, QStringLiteral("NewHong")),
                 noticeText(1, QStringLiteral("QuestionTexts"), 2));
        setLanguage(0);
    }

    void themeColours()
    {
        // Points ConfigIni at a freshly written file with white label text and black button text
        // before any notice is built.
        ConfigIni::resetForTests(writeConfig("LabelColor=255,255,255\nButtonColor=0,0,0\n"));
        DeleteConfirm notice;
        // Style sheet colours reach a widget's palette when it is polished, so the notice and both
        // children are polished before their palettes are read.
        notice.ensurePolished();
        auto *label = child<QLabel>(notice, QStringLiteral("label"));
        auto *button = child<QToolButton>(notice, QStringLiteral("NewHong"));
        label->ensurePolished();
        button->ensurePolished();
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::black));

        // A short colour falls back to the theme's default instead of an unusable style sheet.
        ConfigIni::resetForTests(writeConfig("LabelColor=255,255\n"));
        RePair other;
        auto *otherLabel = child<QLabel>(other, QStringLiteral("label"));
        // Any rgb(r,g,b) with three numbers passes: the check is that a complete colour reaches
        // the style sheet, not which colour.
        QVERIFY(otherLabel->styleSheet().contains(QRegularExpression("rgb\\(\\d+,\\d+,\\d+\\)")));
        ConfigIni::resetForTests(QString());
    }

    void fontsFollowTheScreen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("points");
        // The expected sizes scale by 96/dpi: 11 points at 96 dpi becomes 11 × 96 / 120 = 8.8 at
        // 120 dpi, and LessThree's 7.2 is 9 points at 96 dpi scaled the same way.
        QTest::newRow("96") << "DeleteConfirm" << 96 << 11.0;
        QTest::newRow("120") << "DeleteConfirm" << 120 << 8.8;
        QTest::newRow("LessThree 120") << "LessThree" << 120 << 7.2;
    }
    void fontsFollowTheScreen()
    {
        QFETCH(QString, dialog);
        QFETCH(int, dpi);
        QFETCH(double, points);
        ScreenMetrics::setHorizontalDpiOverride(dpi);
        auto notice = makeNotice(dialog);
        // Cleared right after construction so no later test sees the override. The font, read only
        // afterwards, must therefore have been fixed when the notice was built.
        ScreenMetrics::setHorizontalDpiOverride(0);
        const auto *label = child<QLabel>(notice.get(), QStringLiteral("label"));
        // Compared with a tolerance because 8.8 and 7.2 have no exact binary floating-point form.
        QVERIFY(qAbs(label->font().pointSizeF() - points) < 1e-4);
    }

    void placedByTheCallersOffset()
    {
        QWidget caller;
        caller.setGeometry(100, 50, 1020, 700);
        LeftButtonOnly notice;
        NoticeFrame::place(&notice, &caller, NoticeOffset::LeftButtonOnly);
        // With the caller at (100, 50), the expected position works out to (410, 260).
        QCOMPARE(notice.pos(), QPoint(100 + 360 - 50, 50 + 280 - 70));
        // Halves are truncated toward zero, also for a caller narrower than the notice.
        caller.setGeometry(0, 0, 299, 139);
        NoticeFrame::place(&notice, &caller, NoticeOffset::LessThree);
        // With the caller at the origin, the notice lands at (−409, −202), left of and above the
        // caller.
        QCOMPARE(notice.pos(), QPoint(0 - 409, 0 - 202));
    }
};

ZR35_TEST_MAIN(TestNoticeDialogs)
#include "tst_noticedialogs.moc"
