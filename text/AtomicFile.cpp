#include "text/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

namespace harvel {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;

// The file a path finally names: symbolic links followed one by one (a link
// to a file that is not there yet names that file). nullopt with `reason`
// filled when the links loop or cannot be read.
std::optional<fs::path> FollowLinks(const fs::path& path, std::string& reason) {
    fs::path current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            reason = error.message();
            return std::nullopt;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    reason = std::strerror(ELOOP);
    return std::nullopt;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool InGroup(gid_t gid) {
    if (::getegid() == gid) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid) {
            return true;
        }
    }
    return false;
}

// Whether the permission bits of the owner, the group or the others (the
// class this user falls in) hold all of `owner`'s bits shifted to that class.
// The superuser is judged like anyone else: a read-only file stays read-only.
bool BitsAllow(const struct stat& st, mode_t ownerBits) {
    if (st.st_uid == ::geteuid()) {
        return (st.st_mode & ownerBits) == ownerBits;
    }
    if (InGroup(st.st_gid)) {
        return (st.st_mode & (ownerBits >> 3)) == (ownerBits >> 3);
    }
    return (st.st_mode & (ownerBits >> 6)) == (ownerBits >> 6);
}

std::string RefusalOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        return "it is a folder";
    }
    if (S_ISSOCK(st.st_mode)) {
        return "it is a socket, not a file";
    }
    if (!BitsAllow(st, S_IWUSR)) {
        return "the file is read-only for this user";
    }
    return {};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes into an open descriptor and closes it; the errno of the first
// failure, 0 on success.
int WriteAndClose(int fd, std::string_view bytes, bool sync) {
    int failure = 0;
    if (!WriteAll(fd, bytes) || (sync && ::fsync(fd) != 0)) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    return failure;
}

// A device or a FIFO: no temporary file, no truncation. A FIFO that no
// program reads yet is refused instead of waiting for a reader forever.
std::string WriteStraight(const fs::path& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENXIO ? "no program reads from it" : std::strerror(errno);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    const int failure = WriteAndClose(fd, bytes, false);
    return failure == 0 ? std::string() : std::strerror(failure);
}

// A writable file in a folder where no temporary file can be made.
std::string WriteInPlace(const fs::path& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    const int failure = WriteAndClose(fd, bytes, true);
    return failure == 0 ? std::string() : std::strerror(failure);
}

// A temporary file with a short name beside `target`, so that any name the
// folder accepts for the target can be written.
int CreateTemporary(const fs::path& folder, fs::path& temp) {
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, ".hv%08x.tmp", static_cast<unsigned>(random()));
        temp = folder / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    return fd;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A regular file, or one not there yet: through a temporary file.
std::string WriteReplacing(const fs::path& target, const struct stat* existing, std::string_view bytes) {
    const fs::path folder = FolderOf(target);
    struct stat folderStat {};
    if (existing != nullptr && ::stat(folder.c_str(), &folderStat) == 0 &&
        !BitsAllow(folderStat, S_IWUSR | S_IXUSR)) {
        return WriteInPlace(target, bytes);
    }
    fs::path temp;
    const int fd = CreateTemporary(folder, temp);
    if (fd < 0) {
        const int failure = errno;
        if (existing != nullptr && (failure == EACCES || failure == EPERM)) {
            return WriteInPlace(target, bytes);
        }
        return std::strerror(failure);
    }
    if (existing != nullptr) {
        // The replacement keeps the target's permission bits and, where
        // allowed, its owner.
        ::fchmod(fd, existing->st_mode & 07777);
        struct stat tempStat {};
        if (::fstat(fd, &tempStat) == 0 &&
            (tempStat.st_uid != existing->st_uid || tempStat.st_gid != existing->st_gid)) {
            [[maybe_unused]] const int ignored = ::fchown(fd, existing->st_uid, existing->st_gid);
        }
    }
    int failure = WriteAndClose(fd, bytes, true);
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(temp.c_str());
        return std::strerror(failure);
    }
    SyncFolder(folder);
    return {};
}

std::string CannotWrite(const std::string& path, const std::string& reason) {
    return "Cannot write \"" + path + "\": " + reason;
}

// Device and inode of a file, or of the folder of a file not yet there
// (with its name).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // empty when the file exists
    bool known = false;

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && name == other.name;
    }
};

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity id;
    std::string reason;
    const std::optional<fs::path> target = FollowLinks(path, reason);
    if (!target) {
        return id;
    }
    struct stat st {};
    if (::stat(target->c_str(), &st) == 0) {
        id = {st.st_dev, st.st_ino, {}, true};
    } else if (errno == ENOENT && ::stat(FolderOf(*target).c_str(), &st) == 0) {
        id = {st.st_dev, st.st_ino, target->filename().string(), true};
    }
    return id;
}

}  // namespace

std::string OutputRefusal(const std::string& path) {
    std::string reason;
    const std::optional<fs::path> target = FollowLinks(path, reason);
    struct stat st {};
    if (target) {
        if (::stat(target->c_str(), &st) != 0) {
            return {};  // not there yet: the write says what goes wrong, if anything
        }
        reason = RefusalOf(st);
    }
    return reason.empty() ? std::string() : CannotWrite(path, reason);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = CannotWrite(path, reason);
        }
        return false;
    };
    std::string reason;
    const std::optional<fs::path> target = FollowLinks(path, reason);
    if (!target) {
        return fail(reason);
    }
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (exists) {
        reason = RefusalOf(st);
        if (reason.empty()) {
            reason =
                S_ISREG(st.st_mode) ? WriteReplacing(*target, &st, bytes) : WriteStraight(*target, bytes);
        }
    } else if (errno == ENOENT) {
        reason = WriteReplacing(*target, nullptr, bytes);
    } else {
        reason = std::strerror(errno);
    }
    return reason.empty() || fail(reason);
}

bool SameFile(const std::string& a, const std::string& b) {
    const FileIdentity first = IdentityOf(a);
    const FileIdentity second = IdentityOf(b);
    if (first.known && second.known) {
        return first == second;
    }
    // Neither the file nor its folder is there: only the paths can tell.
    std::error_code ignored;
    return fs::absolute(a, ignored).lexically_normal() == fs::absolute(b, ignored).lexically_normal();
}

ReadStatus ReadRegularFile(const std::string& path, std::string& bytes, std::uintmax_t maxBytes) {
    bytes.clear();
    // Opened without waiting (a FIFO would block the open until a writer
    // comes), then checked on the open file itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat st {};
    ReadStatus status = ReadStatus::Read;
    if (::fstat(fd, &st) != 0) {
        status = ReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        status = ReadStatus::NotARegularFile;
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        status = ReadStatus::TooLarge;
    } else {
        char buffer[65536];
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                status = ReadStatus::Failed;
                break;
            }
            if (got == 0) {
                break;
            }
            if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
                status = ReadStatus::TooLarge;  // grew while being read
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (status != ReadStatus::Read) {
        bytes.clear();
    }
    return status;
}

}  // namespace harvel
