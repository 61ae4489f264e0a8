// The one whole-file write: what it does to links, devices, FIFOs, read-only
// files and folders, and the file comparison the command line relies on.

#include "text/AtomicFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>

#include "TempFolder.h"

namespace harvel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

TEST(AtomicFile, ALinkStaysAndTheFileItPointsToIsWritten) {
    TempFolder folder;
    fs::create_directory(folder.File("real"));
    fs::create_directory(folder.File("links"));
    folder.Write("real/out.txt", "old");
    fs::create_symlink("../real/out.txt", folder.File("links/out.txt"));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder.File("links/out.txt"), "new", &error)) << error;
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("links/out.txt"))));
    EXPECT_EQ(folder.Read("real/out.txt"), "new");
    // No temporary file left in either folder.
    EXPECT_EQ(fs::directory_iterator(folder.File("real"))->path().filename(), "out.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("real")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("links")), fs::directory_iterator()), 1);

    // A link to a file not there yet (through a second link) creates that file.
    fs::create_symlink("links/new.txt", folder.File("chain"));
    fs::create_symlink("../real/new.txt", folder.File("links/new.txt"));
    ASSERT_TRUE(WriteFileAtomically(folder.File("chain"), "created", &error)) << error;
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("chain"))));
    EXPECT_EQ(folder.Read("real/new.txt"), "created");

    // Links that loop are refused.
    fs::create_symlink("loop2", folder.File("loop1"));
    fs::create_symlink("loop1", folder.File("loop2"));
    EXPECT_FALSE(WriteFileAtomically(folder.File("loop1"), "x", &error));
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("loop1"))));
}

TEST(AtomicFile, AFifoOrADeviceIsWrittenStraightAndStays) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Nobody reads it: refused at once, never waited for.
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(fifo, "lost", &error));
    EXPECT_NE(error.find("no program reads from it"), std::string::npos) << error;
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

    // A reader gets the bytes; the FIFO stays.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WriteFileAtomically(fifo, "through the pipe", &error)) << error;
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    EXPECT_EQ(std::string(buffer), "through the pipe");
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"pipe"});

    // A device node of the test's own (the null device), never the system's
    // /dev/null: a faulty write must not be able to replace that.
    const std::string device = folder.File("null");
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    EXPECT_TRUE(WriteFileAtomically(device, "discarded", &error)) << error;
    EXPECT_TRUE(S_ISCHR(ModeOf(device)));
}

TEST(AtomicFile, ARegularFileIsReplacedKeepingItsBitsAndAnyLegalNameWorks) {
    TempFolder folder;
    folder.Write("report.txt", "old");
    fs::permissions(folder.File("report.txt"), fs::perms(0640));
    const ino_t before = InodeOf(folder.File("report.txt"));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder.File("report.txt"), "new", &error)) << error;
    EXPECT_EQ(folder.Read("report.txt"), "new");
    EXPECT_EQ(ModeOf(folder.File("report.txt")) & 07777, 0640u);
    EXPECT_NE(InodeOf(folder.File("report.txt")), before);  // replaced, not rewritten
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"report.txt"});

    // A name of 249 bytes (the folder allows 255): the temporary name is short.
    const std::string longName = std::string(245, 'r') + ".txt";
    ASSERT_TRUE(WriteFileAtomically(folder.File(longName), "long", &error)) << error;
    ASSERT_TRUE(WriteFileAtomically(folder.File(longName), "longer", &error)) << error;
    EXPECT_EQ(folder.Read(longName), "longer");
}

TEST(AtomicFile, WhatTheUserMayNotWriteIsRefusedEvenForTheSuperuser) {
    TempFolder folder;
    folder.Write("readonly.txt", "keep");
    fs::permissions(folder.File("readonly.txt"), fs::perms(0444));
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.File("readonly.txt"), "lost", &error));
    EXPECT_NE(error.find("readonly.txt\": the file is read-only (mode r--r--r--, owned by this user)"),
              std::string::npos)
        << error;
    EXPECT_EQ(OutputRefusal(folder.File("readonly.txt")), error);
    EXPECT_EQ(folder.Read("readonly.txt"), "keep");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"readonly.txt"});

    // A file of another user that only its owner may write.
    if (::geteuid() == 0) {
        folder.Write("theirs.vzt", "keep");
        fs::permissions(folder.File("theirs.vzt"), fs::perms(0644));
        ASSERT_EQ(::chown(folder.File("theirs.vzt").c_str(), 65534, 65534), 0);
        fs::permissions(folder.File("theirs.vzt"), fs::perms(0600));
        EXPECT_FALSE(WriteFileAtomically(folder.File("theirs.vzt"), "lost", &error));
        EXPECT_NE(
            error.find("the file belongs to user 65534, group 65534 and its mode rw------- does not let "
                       "user 0 (neither its owner nor in its group) write it"),
            std::string::npos)
            << error;
        EXPECT_EQ(folder.Read("theirs.vzt"), "keep");
    }

    // A folder, also behind a link: refused, nothing in it touched.
    fs::create_directory(folder.File("dir"));
    fs::create_symlink("dir", folder.File("dirlink"));
    for (const char* name : {"dir", "dirlink"}) {
        EXPECT_NE(OutputRefusal(folder.File(name)).find("it is a folder"), std::string::npos) << name;
        EXPECT_FALSE(WriteFileAtomically(folder.File(name), "x", &error));
    }
    EXPECT_TRUE(fs::is_empty(folder.File("dir")));
    EXPECT_EQ(OutputRefusal(folder.File("not-there-yet.txt")), "");
}

TEST(AtomicFile, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
    TempFolder folder;
    fs::create_directory(folder.File("locked"));
    folder.Write("locked/out.txt", "old");
    const ino_t before = InodeOf(folder.File("locked/out.txt"));
    fs::permissions(folder.File("locked"), fs::perms(0555));
    std::string error;
    const bool written = WriteFileAtomically(folder.File("locked/out.txt"), "new", &error);
    const bool created = WriteFileAtomically(folder.File("locked/other.txt"), "x");
    fs::permissions(folder.File("locked"), fs::perms(0755));
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(folder.Read("locked/out.txt"), "new");
    EXPECT_EQ(InodeOf(folder.File("locked/out.txt")), before);
    if (::geteuid() != 0) {
        EXPECT_FALSE(created);  // a new file needs the folder
    }
    (void)created;
}

// Runs `write` in a child process whose files may grow to `limit` bytes at
// most; `killed`: the limit ends the child as it would by default, else the
// write sees the failure. The child's wait status.
int WriteUnderSizeLimit(rlim_t limit, bool killed, const std::function<bool()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// A write that fails half way (file size limit: what a full disk does) or a
// program killed while writing: the old file is whole afterwards, on every
// path, and no temporary file stays behind.
TEST(AtomicFile, AFailedOrKilledWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old(200, 'o');
    const std::string large(5000, 'n');
    struct Case {
        const char* name;
        bool lockedFolder;  // the in-place path
        bool exists;
        bool killed;
    };
    for (const Case& c :
         {Case{"replaced, write fails", false, true, false}, Case{"in place, write fails", true, true, false},
          Case{"replaced, killed while writing", false, true, true},
          Case{"in place, killed while writing", true, true, true},
          Case{"new file, killed while writing", false, false, true}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directory(folder.File("d"));
        if (c.exists) {
            folder.Write("d/out.txt", old);
        }
        if (c.lockedFolder) {
            fs::permissions(folder.File("d"), fs::perms(0555));
        }
        std::string error;
        const int status = WriteUnderSizeLimit(1024, c.killed, [&] {
            const bool written = WriteFileAtomically(folder.File("d/out.txt"), large, &error);
            // The reason reaches the parent as the exit status only.
            return !written && error.find("File too large") != std::string::npos;
        });
        fs::permissions(folder.File("d"), fs::perms(0755));
        if (c.killed) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not refused with its reason";
        }
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(folder.File("d"))) {
            entries.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(entries, c.exists ? std::vector<std::string>{"out.txt"} : std::vector<std::string>{});
        if (c.exists) {
            EXPECT_EQ(folder.Read("d/out.txt"), old);
        }
    }
}

// In place, a shorter content is cut to its length and a longer one grows.
// Bytes made piece by piece go to the file as they come, on every path, and
// give the file the same bytes as when handed whole; a source that stops
// (its bytes could not be made) or a piece that cannot be written leaves the
// old file whole and no temporary file.
TEST(AtomicFile, BytesMadePieceByPieceAreWrittenAsTheyCome) {
    TempFolder folder;
    const std::vector<std::string> pieces = {"first ", std::string(100000, 'x'), " last\n"};
    std::string whole;
    for (const std::string& piece : pieces) {
        whole += piece;
    }
    const ByteSource source = [&](const ByteSink& sink) {
        for (const std::string& piece : pieces) {
            if (!sink(piece)) {
                return false;
            }
        }
        return true;
    };
    fs::create_directory(folder.File("locked"));
    folder.Write("locked/kept.txt", "old");
    folder.Write("existing.txt", "old");
    for (const char* name : {"new.txt", "existing.txt", "locked/kept.txt"}) {
        SCOPED_TRACE(name);
        if (std::string(name).starts_with("locked/")) {
            fs::permissions(folder.File("locked"), fs::perms(0555));  // written in place
        }
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(folder.File(name), source, &error)) << error;
        fs::permissions(folder.File("locked"), fs::perms(0755));
        EXPECT_EQ(folder.Read(name), whole);
    }
    // A device takes the pieces straight.
    EXPECT_TRUE(WriteFileAtomically("/dev/null", source));

    // A source that gives up half way: nothing of it replaces the file.
    folder.Write("existing.txt", "old");
    const ByteSource stops = [](const ByteSink& sink) {
        sink("new, but ");
        return false;
    };
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.File("existing.txt"), stops, &error));
    EXPECT_NE(error.find("Cannot write \"" + folder.File("existing.txt") + "\""), std::string::npos) << error;
    EXPECT_EQ(folder.Read("existing.txt"), "old");
    EXPECT_EQ(folder.Entries().size(), 3u) << "a temporary file stayed";  // locked, new.txt, existing.txt

    // A piece beyond the file size limit: the sink says so, the source stops.
    const int status = WriteUnderSizeLimit(4096, false, [&] {
        int offered = 0;
        const ByteSource endless = [&](const ByteSink& sink) {
            for (;;) {
                ++offered;
                if (!sink(std::string(1000, 'y'))) {
                    return true;
                }
            }
        };
        return !WriteFileAtomically(folder.File("existing.txt"), endless) && offered <= 6;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(folder.Read("existing.txt"), "old");
}

TEST(AtomicFile, InPlaceWritesTakeTheNewLength) {
    TempFolder folder;
    fs::create_directory(folder.File("locked"));
    folder.Write("locked/out.txt", "a rather long old content");
    fs::permissions(folder.File("locked"), fs::perms(0555));
    std::string error;
    const bool shorter = WriteFileAtomically(folder.File("locked/out.txt"), "short", &error);
    const std::string afterShorter = folder.Read("locked/out.txt");
    const bool longer = WriteFileAtomically(folder.File("locked/out.txt"), std::string(70000, 'x'), &error);
    fs::permissions(folder.File("locked"), fs::perms(0755));
    EXPECT_TRUE(shorter && longer) << error;
    EXPECT_EQ(afterShorter, "short");
    EXPECT_EQ(folder.Read("locked/out.txt"), std::string(70000, 'x'));
}

TEST(AtomicFile, SameFileComparesFilesNotPathTexts) {
    TempFolder folder;
    folder.Write("a.vzt", "x");
    folder.Write("b.vzt", "x");
    fs::create_hard_link(folder.File("a.vzt"), folder.File("hard.vzt"));
    fs::create_symlink("a.vzt", folder.File("soft.vzt"));
    fs::create_directory(folder.File("sub"));
    EXPECT_TRUE(SameFile(folder.File("a.vzt"), folder.File("sub/../a.vzt")));
    EXPECT_TRUE(SameFile(folder.File("a.vzt"), folder.File("hard.vzt")));
    EXPECT_TRUE(SameFile(folder.File("soft.vzt"), folder.File("a.vzt")));
    EXPECT_FALSE(SameFile(folder.File("a.vzt"), folder.File("b.vzt")));
    // Files not there yet: the same folder and name.
    EXPECT_TRUE(SameFile(folder.File("o.json"), folder.File("sub/../o.json")));
    EXPECT_FALSE(SameFile(folder.File("o.json"), folder.File("o.txt")));
    EXPECT_TRUE(SameFile(folder.File("none/o.json"), folder.File("none/./o.json")));
    EXPECT_FALSE(SameFile(folder.File("none/o.json"), folder.File("o.json")));
}

TEST(AtomicFile, ReadsOnlyRegularFilesUpToALimit) {
    TempFolder folder;
    folder.Write("t.ini", "12345");
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(folder.File("t.ini"), bytes), ReadStatus::Read);
    EXPECT_EQ(bytes, "12345");
    EXPECT_EQ(ReadRegularFile(folder.File("t.ini"), bytes, 5), ReadStatus::Read);
    EXPECT_EQ(ReadRegularFile(folder.File("t.ini"), bytes, 4), ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadRegularFile(folder.File("none.ini"), bytes), ReadStatus::Missing);
    EXPECT_EQ(ReadRegularFile(folder.path(), bytes), ReadStatus::NotARegularFile);
    // A FIFO without a writer would block a plain open for ever.
    ASSERT_EQ(::mkfifo(folder.File("fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(ReadRegularFile(folder.File("fifo.ini"), bytes), ReadStatus::NotARegularFile);
}

}  // namespace
}  // namespace harvel
