#pragma once

#include <QEvent>

// The user's input as the toolkit hands it to a widget: the mouse's presses, moves and releases,
// the wheel, the keys and touches. One list for every part of the program that tells the user's
// input from the rest.
namespace UserInput {

// Any part of the user's input, a press's moves and release included.
bool IsInput(QEvent::Type type);

// Input that begins an action of the user's: a press of a mouse button or a key, a turn of the
// wheel, a touch. What follows it (the moves, the release) belongs to that action.
bool BeginsAnAction(QEvent::Type type);

} // namespace UserInput
