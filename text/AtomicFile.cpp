#include "text/AtomicFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace harvel {

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = "Cannot write \"" + path + "\": " + reason;
        }
        return false;
    };
    const fs::path target(path);
    std::error_code ignored;
    if (fs::is_directory(target, ignored)) {
        return fail("it is a folder");
    }

    std::random_device random;
    fs::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        temp = target.parent_path() /
               ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
        file = std::fopen(temp.c_str(), "wbx");  // "x": never an existing file
        if (file == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (file == nullptr) {
        return fail(std::strerror(errno));
    }

    int writeError = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 ||
        ::fsync(::fileno(file)) != 0) {
        writeError = errno;
    }
    if (std::fclose(file) != 0 && writeError == 0) {
        writeError = errno;
    }
    if (writeError != 0) {
        fs::remove(temp, ignored);
        return fail(std::strerror(writeError));
    }

    // The new file keeps the permissions of the one it replaces.
    const auto status = fs::status(target, ignored);
    if (fs::is_regular_file(status)) {
        fs::permissions(temp, status.permissions(), ignored);
    }
    std::error_code renameError;
    fs::rename(temp, target, renameError);
    if (renameError) {
        fs::remove(temp, ignored);
        return fail(renameError.message());
    }
    return true;
}

}  // namespace harvel
