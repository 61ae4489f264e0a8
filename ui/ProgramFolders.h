#pragma once
// Where the program finds what it reads at run time and where it keeps its
// settings.

#include <QString>

namespace harvel::ui {

// The folder with the language tables and icons/: the program's own folder
// when the tables lie beside it (a build tree), else the installation's
// share folder.
QString DataFolder();

// The folder of the settings file "Harvel.ini".
QString SettingsFolder();

}  // namespace harvel::ui
