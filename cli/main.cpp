// harvel-cli: batch sizing of one machine axis from a project file.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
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

// Descriptors 0 to 2 that the caller closed are opened on the null device,
// so no file the program opens can take their place; a closed standard
// output stays unwritable (opened for reading), so writing to it fails and
// is reported instead of vanishing.
void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    GuardStandardDescriptors();
    // A pipe whose reader went away, or a file grown to the size limit
    // (ulimit -f), is a failed write with its message, not a killed program.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        // The tables lie beside the program, or in the installation's share folder.
        const std::string dataFolder = harvel::FindDataFolder(ProgramFolder(argc > 0 ? argv[0] : nullptr));
        return harvel::RunCli(arguments, dataFolder, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "harvel-cli: out of memory\n";
        return harvel::kExitRefused;
    } catch (const std::exception& e) {
        std::cerr << "harvel-cli: " << e.what() << '\n';
        return harvel::kExitRefused;
    }
}
