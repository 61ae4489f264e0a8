/*
 * Finds the folder of the run-time files by probing for one marker table: the program's own folder
 * wins over the share folder, and a probe that meets an error counts as not found.
 */
#include "text/DataFolder.h"

#include <filesystem>
#include <system_error>

#ifndef HARVEL_RELATIVE_DATA_DIR
#define HARVEL_RELATIVE_DATA_DIR "../share/harvel"
#endif

namespace harvel {

namespace {

bool HoldsTablesAt(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "HarvelCaption.ini", error);
}

}  // namespace

bool HoldsTables(const std::string& folder) {
    return !folder.empty() && HoldsTablesAt(folder);
}

const char* RelativeDataFolder() {
    return HARVEL_RELATIVE_DATA_DIR;
}

std::string FindDataFolder(const std::string& programFolder) {
    const std::filesystem::path program(programFolder);
    if (HoldsTablesAt(program)) {
        return programFolder;
    }
    const std::filesystem::path shared = (program / RelativeDataFolder()).lexically_normal();
    if (!programFolder.empty() && HoldsTablesAt(shared)) {
        std::string folder = shared.string();
        // The configured folder may end in a slash, which normalising keeps; the size test leaves
        // the root "/" whole.
        if (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    }
    return programFolder;
}

}  // namespace harvel
