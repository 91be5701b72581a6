#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the tests on a desktop of their own (traydesktop.h) click and look in the program's
// windows, in the coordinates of the window the point lies in. Each is worked out here once from
// the rectangle its form gives the widget and the places of the widget's parents, so that a form
// that moves a widget is followed in one place.
namespace WindowPoints {

// The forms' rectangles the points come from.
namespace Form {
// The home page fills the window: its minimise button, its Repair button and the stack of tile
// pages. A page of one tile puts its 284 x 360 card 305 into the stack.
constexpr QRect HomeMinButton{940, 10, 20, 20};
constexpr QRect RepairButton{740, 8, 36, 33};
constexpr QRect TileStack{65, 200, 894, 360};
constexpr QRect OneTileCard{305, 0, 284, 360};
// The device page fills the window too: the buttons of its header, and the page-change arrow in
// its frame at -10, 106.
constexpr QRect DeviceMinButton{940, 20, 20, 20};
constexpr QRect DeviceCloseButton{980, 20, 20, 20};
constexpr QRect SensorTabButton{323, 60, 30, 30};
constexpr QRect MacroTabButton{396, 60, 30, 30};
constexpr QPoint ArrowFrame{-10, 106};
constexpr QRect UpArrow{60, 30, 34, 30};
// The device page's pages: their stack, at most 605 high, lies in the middle of its 615-high
// frame at 140, 90.
constexpr QPoint Pages{140, 95};
// On the sensor page: the report-rate panel, whose buttons stand 100 apart, 250 Hz second.
constexpr QPoint RatePanel{80, 208};
constexpr QRect Rate250Button{100, 51, 74, 26};
// On the macro page: the list of macros, the record button (start and stop take turns in one
// place) and the Save and New buttons.
constexpr QRect MacroList{70, 87, 261, 421};
constexpr QRect RecordButton{637, 57, 190, 32};
constexpr QRect SaveButton{640, 477, 116, 30};
constexpr QRect NewMacroButton{70, 530, 116, 30};
// The macro name dialog, a notice of the shared frame: its field and its OK.
constexpr QRect NameField{30, 70, 241, 20};
constexpr QRect NameOkButton{50, 110, 90, 24};
// The update and repair dialog: its size and its start button.
constexpr QSize UpdateDialog{460, 289};
constexpr QRect StartButton{90, 240, 120, 24};
} // namespace Form

// The home page.
constexpr QPoint HomeMinimise = Form::HomeMinButton.center();
constexpr QPoint Repair = Form::RepairButton.center();
constexpr QRect TileCard = Form::OneTileCard.translated(Form::TileStack.topLeft());
constexpr QPoint OneTile = TileCard.center();
// Above the tile, on the page's empty band: where the pointer goes between two clicks on the tile.
constexpr QPoint AsideOfTile{OneTile.x(), 100};
// The card and the line below it.
constexpr QRect TileArea{TileCard.topLeft(), QSize(TileCard.width(), 420)};
// The title band, which tells the home page from the device page.
constexpr QRect TitleBand{0, 0, 760, 48};

// The device page.
constexpr QPoint DeviceMinimise = Form::DeviceMinButton.center();
constexpr QPoint DeviceClose = Form::DeviceCloseButton.center();
constexpr QPoint SensorTab = Form::SensorTabButton.center();
constexpr QPoint MacroTab = Form::MacroTabButton.center();
constexpr QPoint BackArrow = Form::UpArrow.translated(Form::ArrowFrame).center();
constexpr QPoint Rate250 = Form::Rate250Button.translated(Form::Pages + Form::RatePanel).center();
// The first row of the macro list.
constexpr QPoint FirstMacro = Form::Pages + Form::MacroList.topLeft() + QPoint(40, 10);
constexpr QPoint RecordButton = Form::RecordButton.translated(Form::Pages).center();
constexpr QPoint SaveMacro = Form::SaveButton.translated(Form::Pages).center();
constexpr QPoint NewMacro = Form::NewMacroButton.translated(Form::Pages).center();

// The macro name dialog.
constexpr QPoint NameField = Form::NameField.center();
constexpr QPoint NameOk = Form::NameOkButton.center();

// The update and repair dialog.
constexpr QSize UpdateDialogSize = Form::UpdateDialog;
constexpr QPoint StartUpdate = Form::StartButton.center();

} // namespace WindowPoints
