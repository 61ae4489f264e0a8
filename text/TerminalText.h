#pragma once
// Texts from files and tables written to a terminal or a log: the programs'
// printed lines (harvel-cli, the window's check) pass every such text
// through here.

#include <string>
#include <string_view>

namespace harvel {

// A text as the programs print it: control characters other than line ends
// and tabs (NUL among them) as \xNN, C1 controls and the marks that reorder
// text (direction marks, embeddings, overrides, isolates) as \uNNNN, so a
// text from a file or a table cannot drive the terminal nor hide what
// follows it.
std::string TerminalText(std::string_view text);

}  // namespace harvel
