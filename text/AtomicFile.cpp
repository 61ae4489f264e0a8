#include "text/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// "rw-r--r--".
std::string ModeText(mode_t mode) {
    std::string text = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) {
        if ((mode & (0400u >> bit)) == 0) {
            text[static_cast<std::size_t>(bit)] = '-';
        }
    }
    return text;
}

// What the owner and the permission bits of a file or folder say about this
// user's write access, as the system holds them.
std::string AccessFacts(const struct stat& st, const char* what) {
    const std::string mode = ModeText(st.st_mode);
    if (st.st_uid == ::geteuid()) {
        return std::string(what) + " is read-only (mode " + mode + ", owned by this user)";
    }
    const std::string owner = "user " + std::to_string(st.st_uid) + ", group " + std::to_string(st.st_gid);
    const std::string user = "user " + std::to_string(::geteuid());
    if (InGroup(st.st_gid)) {
        return std::string(what) + " belongs to " + owner + " and its mode " + mode +
               " gives that group, which " + user + " is in, no write permission";
    }
    return std::string(what) + " belongs to " + owner + " and its mode " + mode + " does not let " + user +
           " (neither its owner nor in its group) write it";
}

std::string RefusalOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        return "it is a folder";
    }
    if (S_ISSOCK(st.st_mode)) {
        return "it is a socket, not a file";
    }
    if (!BitsAllow(st, S_IWUSR)) {
        return AccessFacts(st, "the file");
    }
    return {};
}

// Why replacing a file in `folder` was not permitted, from the folder's
// owner, bits and sticky bit; the system's own text when those do not tell.
std::string ReplaceRefusal(const fs::path& folder, const struct stat* existing, int failure) {
    struct stat folderStat {};
    if ((failure == EACCES || failure == EPERM) && ::stat(folder.c_str(), &folderStat) == 0) {
        if (!BitsAllow(folderStat, S_IWUSR | S_IXUSR)) {
            return AccessFacts(folderStat, "the folder");
        }
        if ((folderStat.st_mode & S_ISVTX) != 0 && existing != nullptr && existing->st_uid != ::geteuid() &&
            folderStat.st_uid != ::geteuid()) {
            return "the folder is sticky (mode " + ModeText(folderStat.st_mode) +
                   "+t) and the file belongs to user " + std::to_string(existing->st_uid) +
                   ", so only that user may replace it";
        }
    }
    return std::strerror(failure);
}

// The bytes of a write: held whole, or made piece by piece by a source.
struct Bytes {
    std::string_view whole;
    const ByteSource* source = nullptr;

    // Every byte into `fd`; false with errno set when a write failed (or
    // the source could not make its bytes: ECANCELED).
    bool WriteTo(int fd) const {
        if (source == nullptr) {
            return WriteAllTo(fd, whole);
        }
        int failure = 0;
        const bool made = (*source)([&](std::string_view piece) {
            if (failure == 0 && !WriteAllTo(fd, piece)) {
                failure = errno;
            }
            return failure == 0;
        });
        if (failure == 0 && !made) {
            failure = ECANCELED;
        }
        errno = failure;
        return failure == 0;
    }

    // Every byte in memory; none when the source could not make them.
    std::optional<std::string> Gathered() const {
        if (source == nullptr) {
            return std::string(whole);
        }
        std::string all;
        if (!(*source)([&all](std::string_view piece) {
                all.append(piece);
                return true;
            })) {
            return std::nullopt;
        }
        return all;
    }
};

// Writes into an open descriptor and closes it; the errno of the first
// failure, 0 on success.
int WriteAndClose(int fd, const Bytes& bytes, bool sync) {
    int failure = 0;
    if (!bytes.WriteTo(fd) || (sync && ::fsync(fd) != 0)) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    return failure;
}

// A device or a FIFO: no temporary file, no truncation. A FIFO that no
// program reads yet is refused instead of waiting for a reader forever.
std::string WriteStraight(const fs::path& target, const Bytes& bytes) {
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

// Makes room for `size` bytes at the end of a file of `oldSize` bytes
// without touching those: the file system's own reservation where it has
// one, else zero bytes written past the old end. On failure the file is cut
// back to its old size and the errno is returned; 0 on success.
int Reserve(int fd, off_t oldSize, off_t size) {
    if (size <= oldSize) {
        return 0;
    }
    int failure = 0;
    if (::fallocate(fd, 0, oldSize, size - oldSize) != 0) {
        failure = errno;
        if (failure == EOPNOTSUPP || failure == ENOSYS) {
            failure = 0;
            static const char kZeros[65536] = {};
            for (off_t at = oldSize; at < size && failure == 0;) {
                const auto chunk = static_cast<std::size_t>(std::min<off_t>(size - at, sizeof kZeros));
                const ssize_t written = ::pwrite(fd, kZeros, chunk, at);
                if (written < 0 && errno != EINTR) {
                    failure = errno;
                } else if (written > 0) {
                    at += written;
                }
            }
        }
    }
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize);
    }
    return failure;
}

// A writable file in a folder where no temporary file can be made. The new
// size is reserved before the first old byte is overwritten, so a full disk
// or a file size limit refuses the write with the old file whole.
std::string WriteInPlace(const fs::path& target, const Bytes& made) {
    const std::optional<std::string> gathered = made.Gathered();
    if (!gathered) {
        return std::strerror(ECANCELED);
    }
    const std::string_view bytes = *gathered;
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    struct stat st {};
    const auto size = static_cast<off_t>(bytes.size());
    int failure = ::fstat(fd, &st) != 0 ? errno : Reserve(fd, st.st_size, size);
    if (failure == 0) {
        off_t at = 0;
        while (failure == 0 && at < size) {
            const ssize_t written = ::pwrite(fd, bytes.data() + at, static_cast<std::size_t>(size - at), at);
            if (written < 0 && errno != EINTR) {
                failure = errno;
            } else if (written > 0) {
                at += written;
            }
        }
        if (failure == 0 && ::ftruncate(fd, size) != 0) {
            failure = errno;
        }
        if (failure == 0 && ::fsync(fd) != 0) {
            failure = errno;
        }
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    return failure == 0 ? std::string() : std::strerror(failure);
}

// A temporary file with a short name beside `target`, so that any name the
// folder accepts for the target can be written.
fs::path TemporaryName(const fs::path& folder) {
    static std::random_device random;
    char name[16];
    std::snprintf(name, sizeof name, ".hv%08x.tmp", static_cast<unsigned>(random()));
    return folder / name;
}

int CreateTemporary(const fs::path& folder, fs::path& temp) {
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TemporaryName(folder);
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

// Gives the temporary file the target's permission bits and, where
// allowed, its owner.
void TakeOverBits(int fd, const struct stat* existing) {
    if (existing == nullptr) {
        return;
    }
    ::fchmod(fd, existing->st_mode & 07777);
    struct stat tempStat {};
    if (::fstat(fd, &tempStat) == 0 &&
        (tempStat.st_uid != existing->st_uid || tempStat.st_gid != existing->st_gid)) {
        [[maybe_unused]] const int ignored = ::fchown(fd, existing->st_uid, existing->st_gid);
    }
}

enum class Unnamed { Written, Unavailable };

// The bytes go to a file without a name in `folder` (O_TMPFILE), which gets
// one only once it is complete: a program killed while writing leaves
// nothing behind. A new target is linked in under its own name; an existing
// one is replaced through a short temporary name. Unavailable when the file
// system or the system has no unnamed files (the named path is taken then);
// otherwise `reason` is empty on success or says why the write failed.
Unnamed WriteUnnamed(const fs::path& target, const fs::path& folder, const struct stat* existing,
                     const Bytes& bytes, std::string& reason) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int failure = errno;
        if (failure == EOPNOTSUPP || failure == EISDIR || failure == EINVAL || failure == ENOENT ||
            failure == EACCES || failure == EPERM) {
            return Unnamed::Unavailable;  // the named path says what is wrong
        }
        reason = ReplaceRefusal(folder, existing, failure);
        return Unnamed::Written;
    }
    TakeOverBits(fd, existing);
    int failure = 0;
    if (!bytes.WriteTo(fd) || ::fsync(fd) != 0) {
        failure = errno;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (failure == 0 && existing == nullptr &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        ::close(fd);
        SyncFolder(folder);
        return Unnamed::Written;
    }
    fs::path temp;
    for (int attempt = 0; attempt < 16 && failure == 0; ++attempt) {
        temp = TemporaryName(folder);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            break;
        }
        if (errno != EEXIST) {
            failure = errno;
        }
        temp.clear();
    }
    ::close(fd);
    if (failure == ENOENT) {
        return Unnamed::Unavailable;  // no /proc to name the open file by
    }
    if (failure == 0 && temp.empty()) {
        failure = EEXIST;
    }
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        failure = errno;
        ::unlink(temp.c_str());
    }
    if (failure != 0) {
        reason = ReplaceRefusal(folder, existing, failure);
        return Unnamed::Written;
    }
    SyncFolder(folder);
    return Unnamed::Written;
}

// A regular file, or one not there yet: through a temporary file.
std::string WriteReplacing(const fs::path& target, const struct stat* existing, const Bytes& bytes) {
    const fs::path folder = FolderOf(target);
    struct stat folderStat {};
    if (existing != nullptr && ::stat(folder.c_str(), &folderStat) == 0 &&
        !BitsAllow(folderStat, S_IWUSR | S_IXUSR)) {
        return WriteInPlace(target, bytes);
    }
    std::string reason;
    if (WriteUnnamed(target, folder, existing, bytes, reason) == Unnamed::Written) {
        return reason;
    }
    fs::path temp;
    const int fd = CreateTemporary(folder, temp);
    if (fd < 0) {
        const int failure = errno;
        if (existing != nullptr && (failure == EACCES || failure == EPERM)) {
            return WriteInPlace(target, bytes);
        }
        return ReplaceRefusal(folder, existing, failure);
    }
    TakeOverBits(fd, existing);
    int failure = WriteAndClose(fd, bytes, true);
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(temp.c_str());
        return ReplaceRefusal(folder, existing, failure);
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

bool WriteBytes(const std::string& path, const Bytes& bytes, std::string* error);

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

bool WriteAllTo(int fd, std::string_view bytes) {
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

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteBytes(path, Bytes{bytes, nullptr}, error);
}

bool WriteFileAtomically(const std::string& path, const ByteSource& source, std::string* error) {
    return WriteBytes(path, Bytes{{}, &source}, error);
}

namespace {

bool WriteBytes(const std::string& path, const Bytes& bytes, std::string* error) {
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

}  // namespace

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
        bytes.reserve(static_cast<std::size_t>(st.st_size));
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
