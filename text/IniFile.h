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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvel {

class IniFile {
public:
    enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

    IniFile() = default;

    // Reads `path` whole. A missing or unreadable file leaves an empty ini
    // and returns false.
    bool LoadFromFile(const std::string& path);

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
    // The value as a decimal integer; `defaultValue` when absent or not an integer.
    long long ReadInteger(std::string_view section, std::string_view key, long long defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, long long value);

    // Section names in file order.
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
        std::vector<Line> lines;
    };

    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> sections_;
    Encoding encoding_ = Encoding::Utf8;
};

// ASCII case-insensitive comparison used for sections and keys.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace harvel
