#pragma once

#include <functional>

// The level-count change both DPI editors make when the user picks count index n (n + 1 levels)
// while level `current` is in use. When the current level lies beyond the new count, `exchange`
// shows levels current and n trading places in the editor (and checks level n, which writes it as
// the current stage), and the record's two stages are exchanged with
// n made current; then `showLevels` shows levels 0..n, and the count is written. Up to three sends,
// in this order: the current stage, the exchange, the count.
//
// The result is false when the mouse did not take the whole change: the caller shows again what
// it holds. With writes enabled and the device not answering nothing changes and one offline
// notice is raised. A send the device answers for but refuses stops the sends that follow, and
// the device's record is read again once it answers.
bool ChangeDpiLevelCount(int n, int current, const std::function<void()> &exchange,
                         const std::function<void()> &showLevels);
