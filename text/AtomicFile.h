#pragma once
// Writing a whole file so that it is either completely there or not changed
// at all: the bytes go to a temporary file in the target's folder, which then
// replaces the target.

#include <string>
#include <string_view>

namespace harvel {

// On failure returns false, removes the temporary file, leaves any previous
// file as it was and, when `error` is given, says which file and why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace harvel
