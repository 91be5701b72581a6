#include "shell/dialogs/noticeframe.h"

#include "core/languagetables.h"
#include "platform/desktop/keyrepeat.h"
#include "platform/desktop/openedwindows.h"
#include "shell/widgets/fontscaling.h"
#include "shell/widgets/formparts.h"
#include "shell/widgets/stylewhenpolished.h"
#include "shell/widgets/theme.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr QSize ButtonSize{90, 24};
constexpr QSize CloseSize{20, 20};

// Where a line may break without a visible mark.
constexpr QChar BreakHere(0x200B);

// Properties of a notice's message: that it is one, and the height its form gives it; and of the
// notice, how much it has grown for its message.
const char MessageHeight[] = "zr35MessageHeight";
const char MessageGrowth[] = "zr35MessageGrowth";
// Of the notice's panel: its picture is stretched for a grown message, not by its form.
const char PictureStretched[] = "zr35PictureStretched";
} // namespace

void NoticeFrame::setUpWindow(QDialog *dialog, const QString &objectName, int minimumWidth)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(objectName);
    dialog->resize(Width, Height);
    dialog->setMinimumSize(minimumWidth, Height);
    dialog->setMaximumSize(Width, Height);
    dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dialog->setWindowTitle(QStringLiteral("Dialog"));
}

QFrame *NoticeFrame::addPanel(QDialog *dialog, const QString &name, const QSize &size)
{
    auto *panel = FormParts::Make<QFrame>(dialog, name, QRect(QPoint(0, 0), size));
    panel->setFixedSize(size);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

QToolButton *NoticeFrame::addCloseButton(QFrame *panel, const QPoint &at)
{
    auto *close =
        FormParts::Make<QToolButton>(panel, QStringLiteral("CloseButton"), QRect(at, CloseSize));
    close->setMaximumSize(CloseSize);
    close->setIconSize(QSize(30, 30));
    close->setAutoRaise(true);
    return close;
}

QLabel *NoticeFrame::addLabel(QFrame *panel, const QRect &geometry, int points)
{
    // The forms place their messages one pixel wider than the panel: kept inside it, the message
    // is centred on the notice.
    QLabel *label =
        FormParts::Label(panel, QStringLiteral("label"),
                         geometry.intersected(QRect(QPoint(0, 0), panel->size())), points);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

QToolButton *NoticeFrame::addButton(QFrame *panel, const QString &name, const QPoint &at)
{
    auto *button = FormParts::Make<QToolButton>(panel, name, QRect(at, ButtonSize));
    button->setFont(Theme::Font(11));
    button->setAutoRaise(true);
    return button;
}

namespace {

void applyStyles(QFrame *panel, QLabel *label, QToolButton *close,
                 const QList<QToolButton *> &confirms, const QString &confirmPicture,
                 const QString &confirmPressedPicture)
{
    const QString folder = Theme::WarningFolder();
    label->setStyleSheet(Theme::LabelStyle());
    const QString buttonStyle =
        Theme::ConfirmButtonStyle(folder, confirmPicture, confirmPressedPicture);
    for (QToolButton *button : confirms)
        button->setStyleSheet(buttonStyle);
    close->setStyleSheet(Theme::ThreeStateButtonStyle(folder, QStringLiteral("Close")));
    panel->setStyleSheet(Theme::PanelStyle(panel->objectName(), folder));
}

// Fits the message as the notice shows: by then its fonts are scaled and its styles applied, and
// its text is the one it shows.
class MessageFit : public QObject
{
public:
    MessageFit(QWidget *notice, QLabel *message) : QObject(notice), message(message) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent() && message)
            NoticeFrame::fitMessage(message);
        return false;
    }

private:
    QPointer<QLabel> message;
};

} // namespace

void NoticeFrame::fitWhenShown(QDialog *dialog, QLabel *label)
{
    if (!label->wordWrap())
        return;
    label->setProperty(MessageHeight, label->height());
    dialog->installEventFilter(new MessageFit(dialog, label));
}

void NoticeFrame::applyLook(QDialog *dialog, QFrame *panel, QLabel *label, QToolButton *close,
                            const QList<QToolButton *> &confirms, const QString &confirmPicture,
                            const QString &confirmPressedPicture)
{
    dialog->setWindowFlags(Theme::FloatingPanelFlags);
    applyStyles(panel, label, close, confirms, confirmPicture, confirmPressedPicture);
    fitWhenShown(dialog, label);
}

void NoticeFrame::applyLookWhenPolished(QDialog *dialog, QFrame *panel, QLabel *label,
                                        QToolButton *close, const QList<QToolButton *> &confirms)
{
    dialog->setWindowFlags(Theme::FloatingPanelFlags);
    Theme::StyleWhenPolished(dialog, [=] {
        applyStyles(panel, label, close, confirms, QStringLiteral("Confirm.png"),
                    QStringLiteral("ConfirmClick.png"));
    });
    fitWhenShown(dialog, label);
}

void NoticeFrame::finish(QDialog *dialog)
{
    ScaleFormFont(dialog, ScreenFontFactor());
}

void NoticeFrame::setText(QLabel *widget, const TextTable &table, int language, int entry)
{
    widget->setText(table.text(language, entry, widget->text()));
    fitMessage(widget);
}

void NoticeFrame::setText(QToolButton *widget, const TextTable &table, int language, int entry)
{
    widget->setText(table.text(language, entry, widget->text()));
}

void NoticeFrame::place(QWidget *dialog, const QWidget *caller, const QPoint &offset)
{
    QPoint topLeft = caller->mapToGlobal(QPoint(0, 0));
    // A notice given a parent stays a widget inside that parent's window and moves in its
    // parent's coordinates: placed by the screen's, it would be off by the window's position.
    if (!dialog->isWindow() && dialog->parentWidget())
        topLeft = dialog->parentWidget()->mapFromGlobal(topLeft);
    dialog->move(topLeft.x() + (caller->width() - dialog->width()) / 2 + offset.x(),
                 topLeft.y() + (caller->height() - dialog->height()) / 2 + offset.y());
    OpenedWindows::Record(dialog, caller);
}

namespace {

// `text` with a break after each piece of a word as wide as `room` allows, for the words wider
// than `room`: a path of long folder names wraps instead of running out of the message.
QString breakLongWords(const QString &text, const QFontMetrics &metrics, int room)
{
    QString broken;
    QString word;
    const auto endWord = [&] {
        if (metrics.horizontalAdvance(word) <= room) {
            broken += word;
            word.clear();
            return;
        }
        QString piece;
        for (int at = 0; at < word.size();) {
            // A character outside the basic plane stays whole.
            const int length = word.at(at).isHighSurrogate() && at + 1 < word.size() ? 2 : 1;
            const QString character = word.mid(at, length);
            if (!piece.isEmpty() && metrics.horizontalAdvance(piece + character) > room) {
                broken += piece + BreakHere;
                piece.clear();
            }
            piece += character;
            at += length;
        }
        broken += piece;
        word.clear();
    };
    for (const QChar character : text) {
        if (character.isSpace() || character == BreakHere) {
            endWord();
            broken += character;
        } else {
            word += character;
        }
    }
    endWord();
    return broken;
}

// The label's side margins that keep its lines LineInset clear of the panel's edges.
QMargins insetFromEdges(const QLabel *label, const QWidget *panel)
{
    const int left = label->x();
    const int right = panel->width() - (label->x() + label->width());
    return QMargins(qMax(0, NoticeFrame::LineInset - left), 0,
                    qMax(0, NoticeFrame::LineInset - right), 0);
}

void setHeight(QWidget *widget, int height)
{
    if (height > widget->maximumHeight()) {
        widget->setMaximumHeight(height);
        widget->setMinimumHeight(height);
    } else {
        widget->setMinimumHeight(height);
        widget->setMaximumHeight(height);
    }
    widget->resize(widget->width(), height);
}

} // namespace

void NoticeFrame::fitMessage(QLabel *label)
{
    const QVariant formHeight = label->property(MessageHeight);
    auto *panel = qobject_cast<QFrame *>(label->parentWidget());
    QWidget *notice = panel ? panel->parentWidget() : nullptr;
    if (!formHeight.isValid() || !notice)
        return;
    const QString text = label->text();
    // Every line keeps clear of the notice's edges: a message as wide as the notice ran its lines
    // to within a few pixels of them, and a glyph at the end of a line was cut.
    const QMargins inset = insetFromEdges(label, panel);
    label->setContentsMargins(inset);
    if (!Qt::mightBeRichText(text)) {
        // A word wider than a line is cut into pieces as wide as the line.
        const int room =
            label->width() - inset.left() - inset.right() - 2 * qMax(0, label->margin());
        const QString broken = breakLongWords(text, label->fontMetrics(), room);
        if (broken != text)
            label->setText(broken);
    }
    const int grown = notice->property(MessageGrowth).toInt();
    const int top = label->y();
    const int form = formHeight.toInt();
    const int textHeight = label->heightForWidth(label->width());
    int growth = qMax(0, textHeight - form);
    // A message centred in its place keeps as much room under its last line as beside its lines,
    // down to what the form puts under it (its buttons) or else the notice's lower edge: however
    // many lines it has, they stay centred with that room kept. A prompt set on the field under it
    // (aligned to its bottom) stands on the field as its form places it.
    if (label->alignment() & Qt::AlignVCenter) {
        int under = panel->height() - grown;
        for (const QWidget *widget :
             panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (widget != label && widget->y() > top)
                under = qMin(under, widget->y() - grown);
        }
        const int room = under - LineInset - top;
        growth = qMax(growth, form + textHeight - 2 * room);
    }
    const int change = growth - grown;
    if (change != 0) {
        label->resize(label->width(), form + growth);
        for (QWidget *widget :
             panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (widget != label && widget->y() > top)
                widget->move(widget->x(), widget->y() + change);
        }
        setHeight(panel, panel->height() + change);
        setHeight(notice, notice->height() + change);
        notice->move(notice->x(), notice->y() - change / 2);
        notice->setProperty(MessageGrowth, growth);
    }
    // The picture is drawn for the form's size: a taller panel has it stretched, edge to edge.
    // Set again as it shows: a notice styled at its first polish has its own sheet by then. A
    // form that stretches its picture itself keeps its sheet.
    const QString folder = Theme::WarningFolder();
    const QString own = Theme::PanelStyle(panel->objectName(), folder);
    const QString stretched = Theme::StretchedPanelStyle(panel->objectName(), folder);
    if (growth > 0 && panel->styleSheet() == own) {
        panel->setStyleSheet(stretched);
        panel->setProperty(PictureStretched, true);
    } else if (growth == 0 && panel->property(PictureStretched).toBool()) {
        panel->setStyleSheet(own);
        panel->setProperty(PictureStretched, false);
    }
}

namespace {

class KeyboardOnShow : public QObject
{
public:
    KeyboardOnShow(QDialog *dialog, QWidget *field) : QObject(dialog), dialog(dialog), field(field)
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == dialog && event->type() == QEvent::Show) {
            // After the show is done: the window must be mapped before it can take the keyboard.
            QTimer::singleShot(0, this, [this] {
                if (!dialog || !dialog->isVisible())
                    return;
                dialog->activateWindow();
                if (field && field->isEnabled())
                    field->setFocus(Qt::ActiveWindowFocusReason);
            });
        }
        return false;
    }

private:
    QPointer<QDialog> dialog;
    QPointer<QWidget> field;
};

// Return and Enter reach the dialog from the widget that has the focus when it does not take them
// (a button, a spin box once it has taken what was typed).
class ReturnAnswers : public QObject
{
public:
    ReturnAnswers(QDialog *dialog, QAbstractButton *answer) : QObject(dialog), answer(answer) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress || !answer)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            modifiers != Qt::NoModifier)
            return false;
        QAbstractButton *pressed = answer;
        auto *focused =
            qobject_cast<QAbstractButton *>(static_cast<QWidget *>(watched)->focusWidget());
        if (focused && !focused->isCheckable())
            pressed = focused;
        if (pressed->isVisible() && pressed->isEnabled())
            pressed->click();
        return true;
    }

private:
    QPointer<QAbstractButton> answer;
};

class KeyPressesButton : public QObject
{
public:
    KeyPressesButton(QDialog *dialog, Qt::Key key, QAbstractButton *button)
        : QObject(dialog), key(key), button(button)
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress || !button)
            return false;
        const auto *press = static_cast<QKeyEvent *>(event);
        if (press->key() != key || (press->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            !button->isVisible() || !button->isEnabled())
            return false;
        // As its shortcut would: shown pressed for a moment, then clicked.
        button->animateClick();
        return true;
    }

private:
    const Qt::Key key;
    QPointer<QAbstractButton> button;
};

} // namespace

void NoticeFrame::answerOnReturn(QDialog *dialog, QAbstractButton *answer, QWidget *focus)
{
    KeyRepeat::Watch();
    if (auto *close = dialog->findChild<QAbstractButton *>(QStringLiteral("CloseButton")))
        close->setFocusPolicy(Qt::NoFocus);
    dialog->installEventFilter(new ReturnAnswers(dialog, answer));
    takeKeyboardWhenShown(dialog, focus ? focus : answer);
}

void NoticeFrame::takeKeyboardWhenShown(QDialog *dialog, QWidget *field)
{
    dialog->installEventFilter(new KeyboardOnShow(dialog, field));
}

void NoticeFrame::pressOnKey(QDialog *dialog, Qt::Key key, QAbstractButton *button)
{
    KeyRepeat::Watch();
    dialog->installEventFilter(new KeyPressesButton(dialog, key, button));
}
