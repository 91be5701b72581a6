/*
 * Builds the style sheet texts and the fonts the widgets share: picture URLs under the program's
 * Picture folder, colours read from the configuration by key, and one template per kind of
 * control. Most builders take a picture folder and file names and join them with Url. The colour
 * keys are looked up again on each call. SetComboView and UseComboList also swap a combo box's
 * list for another view, which then follows the pointer when it is scrolled.
 */
#include "shell/widgets/theme.h"

#include "core/configini.h"
#include "platform/appdir.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QListView>
#include <QScrollBar>

#include <memory>
#include <utility>

// Keeps the default font's other settings and sets only the family and the point size.
QFont Theme::Font(int points)
{
    QFont font;
    font.setFamily(FontFamily());
    font.setPointSize(points);
    return font;
}

QString Theme::FontFamily()
{
    return QStringLiteral("微软雅黑");
}

// The folder is joined as given, so it must end with a separator, as PictureFolder's result does.
QString Theme::Url(const QString &folder, const QString &picture)
{
    return Url(folder + picture);
}

QString Theme::Url(const QString &path)
{
    // The path goes in unquoted: "/a/b.png" gives url(/a/b.png).
    return QStringLiteral("url(") + path + QLatin1Char(')');
}

QString Theme::PictureFolder(const QString &form)
{
    // The form "WarningDialog" gives <program folder>/Picture/WarningDialog/, with the closing
    // slash that Url(folder, picture) relies on.
    return AppDir::path() + QStringLiteral("/Picture/") + form + QLatin1Char('/');
}

QString Theme::WarningFolder()
{
    return PictureFolder(QStringLiteral("WarningDialog"));
}

QString Theme::Rgb(const QString &colorKey)
{
    // The configured value goes between the parentheses as it stands, so it must hold the three
    // components: "255,255,255" gives rgb(255,255,255).
    return QStringLiteral("rgb(") + ConfigIni::instance()->color(colorKey) + QLatin1Char(')');
}

QString Theme::LabelStyle()
{
    return QStringLiteral("QLabel{color: %1;}").arg(Rgb(QStringLiteral("LabelColor")));
}

QString Theme::CheckBoxStyle(const QString &folder, const QString &checked,
                             const QString &unchecked)
{
    return QStringLiteral("QCheckBox{color: %1;}"
                          "QCheckBox::indicator:checked{image: %2;}"
                          "QCheckBox::indicator:unchecked{image: %3;}")
        .arg(Rgb(QStringLiteral("LabelColor")), Url(folder, checked), Url(folder, unchecked));
}

QString Theme::PictureButtonStyle(const QString &folder, const QString &normal,
                                  const QString &state, const QString &other)
{
    // %3 names a pseudo-state whose picture replaces the normal one while that state holds;
    // ConfirmButtonStyle passes pressed.
    return QStringLiteral("QToolButton{border:0px;background-position:center;"
                          "background-repeat:no-repeat;color: %1;border-image: %2;}"
                          "QToolButton:%3{border-image: %4;}")
        .arg(Rgb(QStringLiteral("ButtonColor")), Url(folder, normal), state, Url(folder, other));
}

QString Theme::ConfirmButtonStyle(const QString &folder, const QString &normal,
                                  const QString &pressed)
{
    return PictureButtonStyle(folder, normal, QStringLiteral("pressed"), pressed);
}

QString Theme::BackgroundButtonStyle(const QString &buttonClass, const QString &folder,
                                     const QString &picture, const QString &textColour)
{
    // buttonClass is the selector as the caller gives it, and the text colour is used as given
    // rather than looked up in the configuration.
    return QStringLiteral("%1{border:0px;background-position:center;background-repeat:no-repeat;"
                          "color: %2;background-image: %3;}")
        .arg(buttonClass, textColour, Url(folder, picture));
}

QString Theme::CheckablePictureButtonStyle(const QString &folder, const QString &normal,
                                           const QString &checked)
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;"
                          "background-repeat:no-repeat;color: %1;padding-left:0px;"
                          "background-image: %2;}"
                          "QToolButton:checked{padding-left:0px;background-image: %3; }")
        .arg(Rgb(QStringLiteral("ButtonColor")), Url(folder, normal), Url(folder, checked));
}

QString Theme::ThreeStateButtonStyle(const QString &folder, const QString &normal,
                                     const QString &hover, const QString &pressed)
{
    return QStringLiteral("QToolButton{border:0px;background-position:center;"
                          "background-repeat:no-repeat;background-image: %1;}"
                          "QToolButton:hover{background-image: %2;}"
                          "QToolButton:pressed{background-image: %3;}")
        .arg(Url(folder, normal), Url(folder, hover), Url(folder, pressed));
}

QString Theme::ThreeStateButtonStyle(const QString &folder, const QString &picture)
{
    // The file names follow one pattern: for "Save", the files are Save.png, SaveHover.png and
    // SaveClick.png in the folder.
    return ThreeStateButtonStyle(folder, picture + QStringLiteral(".png"),
                                 picture + QStringLiteral("Hover.png"),
                                 picture + QStringLiteral("Click.png"));
}

QString Theme::TabButtonStyle(const QString &folder, const QString &normal, const QString &hover,
                              const QString &checked)
{
    // Like ThreeStateButtonStyle, except that the third picture shows while the button is checked,
    // not while it is pressed.
    return QStringLiteral("QToolButton{border: 0px;background-position:center;background-repeat:"
                          "no-repeat;background-image: %1;}QToolButton:hover{background-"
                          "image:  %2;}QToolButton:checked{background-image: %3;}")
        .arg(Url(folder, normal), Url(folder, hover), Url(folder, checked));
}

QString Theme::SwitchStyle(const QString &name, const QString &folder)
{
    // Unchecked shows Close.png and checked shows Open.png; the text colour is a fixed white, not
    // read from the configuration.
    return QStringLiteral("#%1{color: rgb(255, 255, 255);border:0px;background-position:center;"
                          "background-repeat:no-repeat;background-image: %2;}"
                          "#%1:checked{background-image: %3;}")
        .arg(name, Url(folder, QStringLiteral("Close.png")),
             Url(folder, QStringLiteral("Open.png")));
}

QString Theme::PanelStyle(const QString &panelName, const QString &folder, const QString &picture)
{
    return QStringLiteral("#%1{border:0px;background-position:center;background-repeat:no-repeat;"
                          "background-image: %2;}")
        .arg(panelName, Url(folder, picture));
}

QString Theme::StretchedPanelStyle(const QString &panelName, const QString &folder,
                                   const QString &picture)
{
    // Same as PanelStyle, but with border-image, which stretches the picture over the whole panel
    // instead of drawing it once in the centre.
    return QStringLiteral("#%1{border:0px;background-position:center;background-repeat:no-repeat;"
                          "border-image: %2;}")
        .arg(panelName, Url(folder, picture));
}

QString Theme::BorderImageStyle(const QString &name, const QString &folder, const QString &picture)
{
    return QStringLiteral("#%1{border-image: %2;}").arg(name, Url(folder, picture));
}

QString Theme::ComboBoxStyle(const QString &folder)
{
    // %1 fills both the box's text colour and its list's.
    return QStringLiteral(
               "QComboBox{border: 1px solid gray; color: %1; border-image: %2;"
               "combobox-popup: 0;}"
               "QComboBox::drop-down:button{border-radius:5px; background:%3;} "
               "QComboBox::down-arrow{image: %4; right: 8px; }"
               "QComboBox::down-arrow:on{ image: %5;}"
               "QComboBox QAbstractItemView::item{height:25px;}"
               "QComboBox QAbstractItemView {outline: 0px solid gray; border: 1px  solid "
               "gray;color: %1; border-image: %6;selection-background-color: %7; }")
        .arg(Rgb(QStringLiteral("ComboxTextColor")),
             Url(folder, QStringLiteral("ComboboxBack.png")),
             Rgb(QStringLiteral("ComboxBackGroundColor")), Url(folder, QStringLiteral("Menu.png")),
             Url(folder, QStringLiteral("MenuClicked.png")),
             Url(folder, QStringLiteral("ComboboxTextBack.png")),
             Rgb(QStringLiteral("ComboxSelectColor")));
}

QString Theme::ComboListStyle()
{
    // The same colour marks hovered and selected rows, so the row under the pointer looks chosen.
    return QStringLiteral("QListView::item:selected{background-color: %1;}"
                          "QListView::item:hover{background-color: %1;}")
        .arg(Rgb(QStringLiteral("ComboxSelectColor")));
}

void Theme::UseComboList(QComboBox *box)
{
    // The box's own list is replaced by a plain list view, so that ComboListStyle's QListView
    // rules apply to it.
    SetComboView(box, new QListView(box));
    box->view()->setStyleSheet(ComboListStyle());
}

namespace {

// While a box's list is open the row under the pointer is the chosen one: the toolkit moves the
// choice as the pointer moves. A turn of the wheel or a drag of the bar moves the rows instead, and
// the choice would stay marked on a row that has moved away from the pointer; it follows.
void chooseUnderPointerWhenScrolled(QAbstractItemView *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    // Told before the rows move (the action's new position is not yet the value); an action at
    // the end of the range moves nothing and is not waited for.
    auto scrolledByUser = std::make_shared<bool>(false);
    // Each scroll bar action records whether it will move the rows. The flag is shared with the
    // value handler below, and both connections end when the view is destroyed.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, view, [bar, scrolledByUser] {
        *scrolledByUser = bar->sliderPosition() != bar->value();
    });
    QObject::connect(bar, &QAbstractSlider::valueChanged, view, [view, scrolledByUser] {
        // The exchange clears the flag, so only one value change follows each action. A value
        // change with no user action before it, such as the view scrolling itself, moves no
        // choice.
        if (!std::exchange(*scrolledByUser, false) || !view->isVisible())
            return;
        // A pointer outside the viewport, or over no row, picks nothing, and the choice stays
        // where it was.
        const QPoint at = view->viewport()->mapFromGlobal(QCursor::pos());
        const QModelIndex under = view->indexAt(at);
        if (view->viewport()->rect().contains(at) && under.isValid())
            view->setCurrentIndex(under);
    });
}

} // namespace

void Theme::SetComboView(QComboBox *box, QAbstractItemView *view)
{
    // The box makes its pop-up, with a list of its own, when first asked for its list; that list
    // leaves again in setView.
    view->setParent(box->view()->parentWidget());
    box->setView(view);
    // The lists open under their box (combobox-popup: 0), which draws no scroll arrows; the box
    // took the view while the style's own pop-up was still in force, which scrolls with those
    // arrows and turns the view's scroll bar off. Without either, a list longer than its rows
    // would open at the current row with no sign of the rows above it.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chooseUnderPointerWhenScrolled(view);
}

QString Theme::PageScrollBarStyle()
{
    // Fixed colours, not read from the configuration: a vertical bar 13 px wide, whose 25 px
    // margins at top and bottom hold the step buttons, with a handle at least 30 px tall.
    return QStringLiteral(
        "QScrollBar:vertical{width:13px;background:rgb(30,30,30);margin:25px 0px 25px 0px;}"
        "QScrollBar::handle:vertical{background:rgb(117,117,117);border-radius:3px;"
        "min-height:30px;}"
        "QScrollBar::sub-line:vertical{height:25px;subcontrol-position:top;"
        "subcontrol-origin:margin;}"
        "QScrollBar::add-line:vertical{height:25px;subcontrol-position:bottom;"
        "subcontrol-origin:margin;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
        "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical{background:transparent;}");
}
