#pragma once

// The state the backup window is steered by: one declaration each, defined in
// BackupState.cpp.

#include <functional>

// The backup window's mode word, set before it is shown.
// 1 backup, 2 restore; 0 at program start and after Cancel.
extern int BackRestMode;

namespace Backup {

// Called each time a copy sets up the turn of its next map (the first one
// too); empty in the program. A test makes it throw, as a memory that runs
// short would, to stop a copy between two maps.
extern std::function<void()> CopyTurnSeam;

// Puts every variable above back to its program-start value.
void ResetBackupState();

} // namespace Backup
