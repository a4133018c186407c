#pragma once

// The state the backup window is steered by: one declaration each, defined in
// BackupState.cpp.

#include <QString>
#include <functional>

// The backup window's mode word, set before it is shown.
// 1 backup, 2 restore; 0 at program start and after Cancel.
extern int BackRestMode;

namespace Backup {

// Called each time a copy sets up the turn of its next map (the first one
// too); empty in the program. A test makes it throw, as a memory that runs
// short would, to stop a copy between two maps.
extern std::function<void()> CopyTurnSeam;

// Called each time a restore is about to read a map's file on the backup
// folder (its check as a whole tune map, then its copy), with the file's
// path; empty in the program. A test takes the stick away there, as a user
// may while a map is read.
extern std::function<void(const QString& path)> MapReadSeam;

// Puts every variable above back to its program-start value.
void ResetBackupState();

} // namespace Backup
