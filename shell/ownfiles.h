#pragma once

// Removes the temporaries that saves of the program's own files left when a run was killed in the
// middle of one (platform/saveleftovers.h), from the folders the program saves them in: Macro.ini
// and MacroWaiting.txt in the user folder, the macro files, the device caches, the import marks,
// the update log, the registry file, and the autostart entry of the start-up value. Once, at start,
// in the one instance that runs and before anything is saved.
void RemoveSaveLeftovers();
