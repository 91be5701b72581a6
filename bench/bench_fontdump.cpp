// Dumps every widget of the main window with its font, built and scaled as the executable builds
// and scales it: right after the start-up font scaling (with the number of font changes each
// widget received during it), and again after the window has shown and polished. Two builds that
// must not differ in what a user sees give the same dump ("changes" aside). Run it on the X
// server at the DPI to check (the scaling does nothing at 96). With FONTDUMP_BEFORE set, the
// fonts before the scaling are dumped first.
// Usage: bench_fontdump > dump.txt
#include "core/startup.h"
#include "platform/appdir.h"
#include "platform/desktop/screenmetrics.h"
#include "shell/dialogmain.h"
#include "shell/toolkitlanguage.h"
#include "shell/widgets/dialogbuttonicons.h"
#include "shell/widgets/fontscaling.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHash>
#include <QTextStream>
#include <QToolTip>
#include <QWidget>

namespace {

// Counts the font changes delivered to each object while installed.
class FontChanges : public QObject
{
public:
    QHash<QObject *, int> count;
    int total = 0;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange) {
            ++count[object];
            ++total;
        }
        return false;
    }
};

// One line per widget, parents first: its path of class and object names, its font, the
// attributes the toolkit keeps with it, what the font resolves to on this screen, and the font
// the style sheet style saved when the widget's font was last set.
void dump(QTextStream &out, QWidget *widget, const QString &path, const FontChanges *changes)
{
    const QString here = path + QLatin1Char('/') +
                         QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(':') +
                         widget->objectName();
    const QFont font = widget->font();
    const QFontInfo info(font);
    out << here << " | " << font.toString() << " | mask " << Qt::hex << font.resolve() << Qt::dec
        << " | own " << widget->testAttribute(Qt::WA_SetFont) << " | sheet "
        << widget->testAttribute(Qt::WA_StyleSheet) << " | info " << info.family() << ' '
        << info.pointSizeF() << ' ' << info.pixelSize() << " | saved "
        << widget->property("_q_styleSheetWidgetFont").value<QFont>().toString();
    if (changes)
        out << " | changes " << changes->count.value(widget);
    out << '\n';
    for (QObject *child : widget->children())
        if (auto *childWidget = qobject_cast<QWidget *>(child))
            dump(out, childWidget, here, changes);
}

} // namespace

int main(int argc, char **argv)
{
    // As ProgramMain starts, with the build's app folder.
    AppDir::setOverride(QStringLiteral(ZR35_APP_DIR));
    PrepareUserFolder();
    PrepareScaling(ScreenMetrics::desktopWidth());
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    DialogButtonIcons::install(app);
    const double factor = ScreenFontFactor();
    FollowLanguageInToolkitDialogs();
    DialogMain window(nullptr);

    QTextStream out(stdout);
    if (qEnvironmentVariableIsSet("FONTDUMP_BEFORE")) {
        out << "before scaling\n";
        dump(out, &window, QString(), nullptr);
    }
    FontChanges changes;
    app.installEventFilter(&changes);
    ScaleWidgetFont(&window, factor);
    app.removeEventFilter(&changes);
    out << "factor " << factor << ", font changes " << changes.total << '\n';
    out << "tool tips " << QToolTip::font().toString() << '\n';
    dump(out, &window, QString(), &changes);

    window.show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500)
        app.processEvents(QEventLoop::AllEvents, 50);
    out << "after showing\n";
    out << "tool tips " << QToolTip::font().toString() << '\n';
    dump(out, &window, QString(), nullptr);
    return 0;
}
