// harvel-cli: batch sizing of one machine axis from a project file.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "text/DataFolder.h"

namespace {

// The folder of the running program (where its language tables lie).
std::string ProgramFolder(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path().string();
    }
    const std::filesystem::path invoked = std::filesystem::absolute(argv0 != nullptr ? argv0 : "", error);
    return error ? std::string() : invoked.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        // The tables lie beside the program, or in the installation's share folder.
        const std::string dataFolder = harvel::FindDataFolder(ProgramFolder(argc > 0 ? argv[0] : nullptr));
        return harvel::RunCli(arguments, dataFolder, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "harvel-cli: " << e.what() << '\n';
        return harvel::kExitRefused;
    }
}
