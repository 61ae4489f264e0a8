#pragma once
// The one way the program writes a whole file (the settings file, a project,
// the result report, the outputs of the command line), so that a failed write
// never destroys what was there:
//
// - a regular file: the bytes go to a temporary file in the target's folder,
//   which then replaces the target and takes its permission bits. Where the
//   file system allows, that file has no name until it is complete (so a
//   killed program leaves nothing behind); else it has a short hidden name.
//   When the folder may not be written (no temporary file can be made
//   there) but the file may, the file is written in place, with the new size
//   reserved before any old byte is overwritten, so a full disk or a file
//   size limit refuses the write and leaves the old file whole;
// - a symbolic link: the file it points to is written as above, in that
//   file's folder, and the link stays;
// - a device or a FIFO: written straight into it, no temporary file (a FIFO
//   that no program reads is refused rather than waited for);
// - a folder, a socket, or a file this user may not write by its permission
//   bits and owner: refused, whoever the user is (also the superuser), so a
//   read-only file is never replaced behind the user's back. The message
//   says what the owner and the bits of the file (or of its folder, or a
//   sticky folder) are.
//
// Also reading: the program reads settings, tables and projects only from
// regular files, so a FIFO or a device under such a name cannot hang it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace harvel {

// Why `path` cannot take an output at all (a folder, a socket, a file this
// user may not write), checked before any overwrite question is asked, as
// the same text a failed write gives; empty when writing may be tried.
// Links are followed.
std::string OutputRefusal(const std::string& path);

// On failure returns false, leaves any previous file as it was, leaves no
// temporary file and, when `error` is given, says which file and why
// ("Cannot write \"<path>\": <reason>").
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Bytes made piece by piece: a ByteSource hands each piece to the sink it
// is given, in order, and stops when the sink returns false (the piece could
// not be written); it returns false when it could not make its bytes.
using ByteSink = std::function<bool(std::string_view)>;
using ByteSource = std::function<bool(const ByteSink&)>;

// The same, for bytes made while they are written, so that a large file
// need never be held whole: the pieces go straight to the temporary file
// (or the device). Only a file written in place (its folder may not be
// written) is gathered first, since its new size must be reserved before
// any old byte is overwritten.
bool WriteFileAtomically(const std::string& path, const ByteSource& source, std::string* error = nullptr);

// Writes every byte to the open descriptor `fd` (retrying after a signal);
// false with errno set when a write fails.
bool WriteAllTo(int fd, std::string_view bytes);

// Whether two paths name the same file: compared by device and inode (links
// followed), and for a file not yet there by its folder and its name.
bool SameFile(const std::string& a, const std::string& b);

// Reading a whole regular file.
enum class ReadStatus { Read, Missing, NotARegularFile, TooLarge, Failed };
ReadStatus ReadRegularFile(const std::string& path, std::string& bytes,
                           std::uintmax_t maxBytes = UINTMAX_MAX);

}  // namespace harvel
