#pragma once

#include <QString>

class DialogMain;

// On the home page of `window`, the user picks the other language while it cannot be stored: the
// notice that says so is answered, its words in *shown. False when no such notice came.
[[nodiscard]] bool chooseALanguageNotStored(DialogMain &window, QString *shown);
