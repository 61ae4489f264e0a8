#pragma once
// Where the program finds what it reads at run time and where it keeps its
// settings.
//
// A freshly built program, or a copied or unpacked folder, has its tables,
// pictures and "Harvel.ini" beside it. An installed one reads the tables and
// pictures from the installation's share folder and keeps its settings in the
// user's configuration folder: nothing is ever written beside it, not even by
// root (a file there would outlive the package).

#include <QString>

namespace harvel::ui {

// The folder with the language tables and icons/: the program's own folder
// when the tables lie beside it (a build tree), else the installation's
// share folder (<prefix>/share/harvel beside <prefix>/bin).
QString DataFolder();

// The folder of the settings file "Harvel.ini": the program's folder when
// the program runs with its tables beside it (a build or unpacked folder) and
// a "Harvel.ini" lies there or the folder can be written; else (an installed
// program, or one without its tables) the user's configuration folder (made
// when missing).
QString SettingsFolder();

// The same two choices for a program in `programFolder`, and with
// `userFolder` as the user's configuration folder.
QString DataFolderFor(const QString& programFolder);
QString SettingsFolderFor(const QString& programFolder, const QString& userFolder);

// The user's configuration folder for Harvel (<configuration>/Harvel), the
// same for every Harvel program.
QString UserSettingsFolder();

// True when a file can be created in `folder` (tried, not guessed from the
// permission bits, so a read-only file system counts too).
bool FolderIsWritable(const QString& folder);

}  // namespace harvel::ui
