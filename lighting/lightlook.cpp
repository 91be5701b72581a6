/*
 * Supplies the per-mode visibility table, the preset colours and letters, and the style-sheet text
 * for the lighting controls. The style text is filled in through QString::arg.
 */
#include "lighting/lightlook.h"

#include "shell/widgets/theme.h"

bool LightLook::ModeLookOf(int mode, ModeLook *look)
{
    //                                 line   line_2 colours brightness speed
    static const ModeLook looks[Modes] = {
        {true, true, false, false, false}, {false, false, false, true, true},
        {false, false, true, true, true},  {false, true, true, true, false},
        {false, false, false, true, true}, {false, false, false, true, true}};
    // Rows follow the mode list's order. Mode 2, for example, shows the colours, brightness and
    // speed and neither line. An out-of-range mode leaves *look unwritten.
    if (mode < 0 || mode >= Modes)
        return false;
    *look = looks[mode];
    return true;
}

QColor LightLook::PresetColour(int index)
{
    static const QColor colours[Presets] = {
        {255, 0, 0},     {0, 255, 255},  {0, 255, 0},    {255, 0, 255},  {255, 255, 0},
        {255, 80, 0},    {0, 0, 255},    {227, 0, 127},  {46, 166, 223}, {96, 25, 133},
        {255, 255, 255}, {139, 178, 36}, {255, 155, 51}, {208, 113, 173}};
    // Outside 0..Presets-1 the result is an invalid QColor, which callers can test with isValid().
    return index >= 0 && index < Presets ? colours[index] : QColor();
}

QString LightLook::PresetLetter(int index)
{
    // Letters count up from A: index 0 gives "A", and index 13, the last preset, gives "N".
    return QString(QLatin1Char(char('A' + index)));
}

QString LightLook::PreviewStyle(int red, int green, int blue)
{
    return QStringLiteral(
               "QLabel{background-color: rgb(%1,%2,%3);border: 2px solid  rgb(220,220,220);}")
        .arg(red)
        .arg(green)
        .arg(blue);
}

QString LightLook::PreviewPictureStyle(const QString &folder)
{
    return Theme::PanelStyle(QStringLiteral("labelPreView"), folder,
                             QStringLiteral("PreviewColor.png"));
}

QString LightLook::SliderStyle(const QString &folder, const QString &handle, int handleMargin)
{
    // The first arg fills both %1 with the negated margin, so a handleMargin of 3 gives a
    // margin-left and margin-right of -3px. The two-string arg then fills %2 with the handle
    // picture's url and %3 with the sub-page colour.
    return QStringLiteral(
               "QSlider::groove:horizontal { border-radius: 2px;  height: 5px;background:#ffffff}"
               "QSlider:handle:horizontal{ border-radius: 2px;width:  6px;height: 18px;  "
               "margin-top: -9px;margin-left: %1px; margin-bottom: -9px;margin-right: %1px; "
               "border-image: %2;} "
               "QSlider:sub-page:horizontal{border-radius: 2px;background-color: %3;}"
               "QSlider:add-page:horizontal{border-radius: 2px;background-color: rgb(255, 255, "
               "255);}")
        .arg(-handleMargin)
        .arg(Theme::Url(folder, handle), Theme::Rgb(QStringLiteral("SliderColor")));
}

QString LightLook::ColourBoxStyle()
{
    const QString colour = Theme::Rgb(QStringLiteral("LinEditColorSecond"));
    // %1 appears twice, so one arg sets the text colour for both the normal and the hover state.
    return QStringLiteral("QSpinBox{background-color: rgb(0,0,0);color: %1;border: 1px  solid "
                          "gray;}QSpinBox:hover{background-color: transparent;color: %1;border: "
                          "1px  solid gray;}")
        .arg(colour);
}

QString LightLook::CloseStyle(const QString &folder)
{
    return Theme::ThreeStateButtonStyle(folder, QStringLiteral("CloseButton.png"),
                                        QStringLiteral("CloseHover.png"),
                                        QStringLiteral("CloseClick.png"));
}
