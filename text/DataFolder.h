#pragma once
// Where a program finds the files it reads at run time: the language tables
// and icons/. A freshly built program has them beside it; an installed one
// finds them in the installation's share folder.

#include <string>

namespace harvel {

// The share folder relative to the folder of the installed programs
// ("../share/harvel" for the usual bin/ and share/ of one prefix).
const char* RelativeDataFolder();

// True when the caption table "HarvelCaption.ini" lies in `folder`: a
// program there runs from its build folder or an unpacked copy with its
// tables beside it, not from an installation.
bool HoldsTables(const std::string& folder);

// For a program in `programFolder`: that folder when the caption table
// "HarvelCaption.ini" lies in it, else the share folder beside it when the
// table lies there, else `programFolder` itself (the built-in texts show).
std::string FindDataFolder(const std::string& programFolder);

}  // namespace harvel
