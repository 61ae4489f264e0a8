#pragma once
// An ini file held whole in memory. It serves the settings file, the
// language tables and the project files.
//
// Reading takes the whole file: a byte-order mark selects UTF-8, UTF-16 LE or
// UTF-16 BE; without one the bytes are taken as UTF-8. Section and key names
// compare without regard to ASCII letter case. Writing back keeps every line
// it did not touch where it was (foreign sections, keys, comments), updates
// changed keys in place and appends new keys at the end of their section.
// Save writes a temporary file in the target's folder and then replaces the
// target, so a failed write never destroys the previous file.
//
// Line ends: CR LF, LF and a lone CR all end a line. The file is written back
// with the line end it used first (CR LF for a new file), so a file with
// consistent line ends comes back byte for byte where nothing changed.
// Invalid UTF-16 (a lone surrogate, an odd last byte) reads as U+FFFD; UTF-8
// without a byte-order mark is kept as the bytes were, valid or not.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvel {

// Settings files and language tables are a few KiB; a file above this is no
// ini file of ours and is refused unread.
inline constexpr std::uintmax_t kMaxIniFileBytes = 4 * 1024 * 1024;

class IniFile {
public:
    enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

    IniFile() = default;

    // Reads `path` whole. A missing or unreadable file, one that is not a
    // regular file (a folder, a FIFO, a device) or one larger than
    // kMaxIniFileBytes leaves an empty ini and returns false; `error` then
    // names the file and says why (empty for a file that is not there).
    bool LoadFromFile(const std::string& path, std::string* error = nullptr);

    // Parses raw file bytes (with or without a byte-order mark).
    void LoadFromBytes(std::string_view bytes);

    // The whole file as bytes in the encoding it was read in.
    std::string ToBytes() const;

    // Writes the file through a temporary file in the same folder. On
    // failure returns false and leaves the previous file as it was;
    // `error` then says why.
    bool SaveToFile(const std::string& path, std::string* error = nullptr) const;

    bool HasSection(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // The value (blanks trimmed), or nullopt when the section or key is absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The value as a decimal integer (optional sign, digits only; no hex);
    // `defaultValue` when absent, not an integer or out of range.
    long long ReadInteger(std::string_view section, std::string_view key, long long defaultValue) const;

    // Sets a value (blanks trimmed; a line break becomes a blank, so a value
    // can never add lines to the file). A changed key keeps its spelling and
    // place; a new key goes after the last entry of its section; a new
    // section goes at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, long long value);

    // How many entries of `key` the section holds, in all its occurrences
    // (lookups take the first).
    int CountKey(std::string_view section, std::string_view key) const;

    // Section names in file order (a repeated section once; lookups use its
    // first occurrence, as they do for a repeated key).
    std::vector<std::string> Sections() const;
    // Key names of a section in file order.
    std::vector<std::string> Keys(std::string_view section) const;

    Encoding encoding() const { return encoding_; }
    void setEncoding(Encoding e) { encoding_ = e; }

private:
    struct Line {
        std::string raw;  // the line as read (used when not an entry or untouched)
        std::string key;  // empty for comments, blank lines and junk
        std::string value;
        bool isEntry = false;
        bool changed = false;
    };
    struct Section {
        std::string name;  // empty for lines before the first section header
        bool hasHeader = false;
        std::string headerRaw;  // the header line as read
        std::vector<Line> lines;
    };

    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    void AddReadLine(std::string raw);

    std::vector<Section> sections_;
    Encoding encoding_ = Encoding::Utf8;
    std::string lineEnd_ = "\r\n";
    bool finalLineEnd_ = true;  // whether the last line ends with a line end
};

// ASCII case-insensitive comparison used for sections and keys.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace harvel
