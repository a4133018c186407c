#pragma once

// The main window's menu entries and button whose windows live in this folder:
// Load Tune Map, Save (Ctrl+S), Save As, Change Library Names and View Map Name.

#include <QString>

namespace Library {

// Loads and shows the library window.
void mnuLoadLib_Click();
// Save: asks for a file name only while there is no current one; errors are
// told and leave the map unsaved under the file name it had.
void mnuSave_Click();
// Save As: always asks for the file name.
void mnuSaveAS_Click();
// Both save nothing while the image holds no map (SendRule::No_Map_Held) and say
// so, naming the way to a map: off-line, and on-line after a locked read-out.
inline const QString NoMapToSave = QStringLiteral(
    "There is no map loaded and no unit on-line: nothing was saved. File > Load Tune Map loads "
    "one.");
inline const QString NoUnitMapToSave =
    QStringLiteral("Not saved: the unit's maps were not read while it was locked; nothing was "
                   "written. Tools > Upload reads them.");
// The start of both: the file-information record takes the current map's
// names and the file name to save under, and the map-file editor opens in its
// save layout. The map keeps the file name it has (TuneFileName, panel 1) until
// the editor has written the file: an editor closed without saving, or a save
// that failed, leaves it as it was.
void Save_File_Start(const QString& fileName);
// Shows the map names dialog.
void Show_Names();

} // namespace Library
