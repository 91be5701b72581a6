#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the tests on a desktop of their own (traydesktop.h) click and look in the program's
// windows, in the coordinates of the window the point lies in. Each is worked out here once from
// the rectangle its form gives the widget and the places of the widget's parents, so that a form
// that moves a widget is followed in one place.
namespace WindowPoints {

// The home page fills the window. Its tile pages lie in a stack at 65, 200; a page of one tile
// puts its 284 x 360 card 305 into it.
constexpr QPoint HomeMinimise = QRect(940, 10, 20, 20).center();
constexpr QPoint Repair = QRect(740, 8, 36, 33).center();
constexpr QRect TileCard = QRect(305, 0, 284, 360).translated(65, 200);
constexpr QPoint OneTile = TileCard.center();
// Above the tile, on the page's empty band: where the pointer goes between two clicks on the tile.
constexpr QPoint AsideOfTile{OneTile.x(), 100};
// The card and the line below it.
constexpr QRect TileArea{TileCard.topLeft(), QSize(TileCard.width(), 420)};
// The title band, which tells the home page from the device page; on the home page, the part of
// it left of the Repair button, which comes and goes with the record of a failed update.
constexpr QRect TitleBand{0, 0, 760, 48};
constexpr QRect TitleLeftOfRepair{0, 0, 738, 48};

// The device page fills the window too: the buttons of its header, and the page-change arrow in
// its frame at -10, 106.
constexpr QPoint DeviceMinimise = QRect(940, 20, 20, 20).center();
constexpr QPoint DeviceClose = QRect(980, 20, 20, 20).center();
constexpr QPoint SensorTab = QRect(323, 60, 30, 30).center();
constexpr QPoint MacroTab = QRect(396, 60, 30, 30).center();
constexpr QPoint BackArrow = QRect(60, 30, 34, 30).translated(-10, 106).center();
// Its pages: their stack, at most 605 high, lies in the middle of its 615-high frame at 140, 90.
constexpr QPoint Pages{140, 95};
// On the sensor page, the report-rate panel at 80, 208, whose buttons stand 100 apart: 250 Hz is
// the second.
constexpr QPoint Rate250 = QRect(100, 51, 74, 26).translated(Pages + QPoint(80, 208)).center();
// On the macro page: the first row of the list of macros, the record button (start and stop take
// turns in one place), and the Save and New buttons.
constexpr QPoint FirstMacro = Pages + QPoint(70, 87) + QPoint(40, 10);
constexpr QPoint RecordButton = QRect(637, 57, 190, 32).translated(Pages).center();
constexpr QPoint SaveMacro = QRect(640, 477, 116, 30).translated(Pages).center();
constexpr QPoint NewMacro = QRect(70, 530, 116, 30).translated(Pages).center();

// The macro name dialog, a notice of the shared frame: its field and its OK.
constexpr QPoint NameField = QRect(30, 70, 241, 20).center();
constexpr QPoint NameOk = QRect(50, 110, 90, 24).center();

// The update and repair dialog: its size, its start button, and its message line, which tells
// its layouts apart (ready, running, a notice, the end).
constexpr QSize UpdateDialogSize{460, 289};
constexpr QPoint StartUpdate = QRect(90, 240, 120, 24).center();
constexpr QRect UpdateMessage{80, 130, 300, 51};

} // namespace WindowPoints
