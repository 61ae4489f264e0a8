/*
 * Parses an ini file into sections of lines and writes it back so that untouched lines keep their
 * text. LoadFromBytes turns the bytes into UTF-8, notes the encoding and the first line end, and
 * passes each line to AddReadLine, which appends to the last section. Find, Keys and WriteString
 * go through FindSection, so they agree on which of several equal sections counts. A write alters
 * only memory and marks the line as changed; ToBytes then rebuilds the text in the noted encoding
 * for SaveToFile.
 */
#include "text/IniFile.h"

#include "model/NumberText.h"
#include "text/AtomicFile.h"
#include "text/Utf8.h"

#include <cerrno>
#include <cstring>

#include <cstdio>

namespace harvel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";

// One line of text: line breaks become blanks, blanks at the ends go.
std::string OneLine(std::string_view text) {
    std::string line(TrimBlanks(text));
    for (char& c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    // Trimmed again, since a line break at an end may only now have become a blank.
    return std::string(TrimBlanks(line));
}

// DecodeUtf8 moves `i` on, so the loop has no step of its own. A code point from 0x10000 up
// becomes two units: 0x1F600 leaves 0xF600, whose upper bits give 0xD83D and whose low ten bits
// give 0xDE00. ToBytes puts the byte-order mark in front.
std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&](char32_t u) {
        const auto high = static_cast<char>(u >> 8);
        const auto low = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

bool IsBlankLine(const std::string& raw) {
    return TrimBlanks(raw).empty();
}

}  // namespace

// Only A to Z are folded, whatever the locale; the bytes of any other UTF-8 letter must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool IniFile::LoadFromFile(const std::string& path, std::string* error) {
    // Emptied first, so that a failure below leaves no entries of an earlier load.
    LoadFromBytes({});
    std::string bytes;
    std::string reason;
    switch (ReadRegularFile(path, bytes, kMaxIniFileBytes)) {
        case ReadStatus::Read:
            LoadFromBytes(bytes);
            return true;
        case ReadStatus::Missing:
            // No reason is set, so `error` comes out empty and a caller can tell an absent file
            // from an unreadable one.
            break;
        case ReadStatus::NotARegularFile:
            reason = "it is not a regular file";
            break;
        case ReadStatus::TooLarge:
            reason = "it is larger than " + std::to_string(kMaxIniFileBytes >> 20) + " MiB";
            break;
        case ReadStatus::Failed:
            reason = std::strerror(errno);
            break;
    }
    if (error != nullptr) {
        *error = reason.empty() ? std::string() : "Cannot read \"" + path + "\": " + reason;
    }
    return false;
}

// Walks all sections instead of using FindSection, so a result above 1 reveals entries that Find
// passes over.
int IniFile::CountKey(std::string_view section, std::string_view key) const {
    int count = 0;
    for (const Section& each : sections_) {
        if (!each.hasHeader || !EqualsIgnoreCase(each.name, section))
            continue;
        for (const Line& line : each.lines)
            count += line.isEntry && EqualsIgnoreCase(line.key, key) ? 1 : 0;
    }
    return count;
}

// Resets everything a former load left, the encoding included. The one headerless section made
// here gives AddReadLine a last section to append to, even before any header is seen.
void IniFile::LoadFromBytes(std::string_view bytes) {
    sections_.assign(1, Section{});  // the lines before the first header
    lineEnd_ = "\r\n";
    finalLineEnd_ = true;

    std::string text;
    if (bytes.starts_with(kUtf8Bom)) {
        encoding_ = Encoding::Utf8Bom;
        text = bytes.substr(kUtf8Bom.size());
    } else if (bytes.starts_with(kUtf16LEBom)) {
        encoding_ = Encoding::Utf16LE;
        text = Utf16ToUtf8(bytes.substr(kUtf16LEBom.size()), false);
    } else if (bytes.starts_with(kUtf16BEBom)) {
        encoding_ = Encoding::Utf16BE;
        text = Utf16ToUtf8(bytes.substr(kUtf16BEBom.size()), true);
    } else {
        encoding_ = Encoding::Utf8;
        text = bytes;
    }

    bool lineEndSeen = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            AddReadLine(text.substr(pos));
            // The last line had no line end; ToBytes must not add one.
            finalLineEnd_ = false;
            break;
        }
        // CR LF counts as one end, or each such line would be followed by an empty one. The bound
        // check covers a CR that is the last byte.
        const std::size_t endLength =
            (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        // The first line end decides for the whole file: "a\nb\r\n" is written back with LF
        // throughout.
        if (!lineEndSeen) {
            lineEnd_ = text.substr(end, endLength);
            lineEndSeen = true;
        }
        AddReadLine(text.substr(pos, end - pos));
        pos = end + endLength;
    }
}

// `text` looks into `raw`, so name, key and value are copied out before `raw` is moved away. The
// first "=" splits an entry: "a = b=c" has the key "a" and the value "b=c". A line without "=" or
// with nothing before it is kept as plain text, so that it is written back unchanged.
void IniFile::AddReadLine(std::string raw) {
    const std::string_view text = TrimBlanks(raw);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        Section section;
        section.name = TrimBlanks(text.substr(1, text.size() - 2));
        section.hasHeader = true;
        section.headerRaw = std::move(raw);
        sections_.push_back(std::move(section));
        return;
    }
    Line line;
    if (!text.empty() && text.front() != ';') {
        const auto equals = text.find('=');
        if (equals != std::string_view::npos && !TrimBlanks(text.substr(0, equals)).empty()) {
            line.isEntry = true;
            line.key = TrimBlanks(text.substr(0, equals));
            line.value = TrimBlanks(text.substr(equals + 1));
        }
    }
    line.raw = std::move(raw);
    sections_.back().lines.push_back(std::move(line));
}

std::string IniFile::ToBytes() const {
    std::string text;
    bool first = true;
    // The line end goes before each line but the first, which leaves the end of the last line to
    // finalLineEnd_. A file without lines stays empty.
    auto emit = [&](const std::string& line) {
        if (!first)
            text += lineEnd_;
        text += line;
        first = false;
    };
    for (const Section& section : sections_) {
        if (section.hasHeader)
            emit(section.headerRaw);
        // Only a changed entry is rebuilt, which drops the blanks around its "=": " Key = 1" set
        // to 2 becomes "Key=2".
        for (const Line& line : section.lines)
            emit(line.changed ? line.key + "=" + line.value : line.raw);
    }
    if (!first && finalLineEnd_)
        text += lineEnd_;

    switch (encoding_) {
        case Encoding::Utf8:
            return text;
        case Encoding::Utf8Bom:
            return std::string(kUtf8Bom) + text;
        case Encoding::Utf16LE:
            return std::string(kUtf16LEBom) + Utf8ToUtf16(text, false);
        case Encoding::Utf16BE:
            return std::string(kUtf16BEBom) + Utf8ToUtf16(text, true);
    }
    return text;
}

bool IniFile::SaveToFile(const std::string& path, std::string* error) const {
    return WriteFileAtomically(path, ToBytes(), error);
}

// The header test keeps the lines before the first header from matching an empty name. The pointer
// goes into sections_, so adding a section makes it invalid.
IniFile::Section* IniFile::FindSection(std::string_view name) {
    for (Section& section : sections_) {
        if (section.hasHeader && EqualsIgnoreCase(section.name, name))
            return &section;
    }
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    return const_cast<IniFile*>(this)->FindSection(name);
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    return Find(section, key).has_value();
}

// Searches the first matching section only; a key that stands just in a later section of the same
// name is not found. An entry "key=" yields an empty string, not nullopt, so ReadString does not
// use its default for it.
std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (!found)
        return std::nullopt;
    for (const Line& line : found->lines) {
        if (line.isEntry && EqualsIgnoreCase(line.key, key))
            return line.value;
    }
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    auto value = Find(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key, long long defaultValue) const {
    const auto value = Find(section, key);
    return value ? ParseInteger(*value).value_or(defaultValue) : defaultValue;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string name = OneLine(section);
    const std::string keyName = OneLine(key);
    const std::string text = OneLine(value);
    // A default-constructed ini that was never loaded has no sections at all, and back() below
    // needs one.
    if (sections_.empty())
        sections_.assign(1, Section{});

    Section* target = FindSection(name);
    if (!target) {
        // A blank line parts the new section from the one before it.
        const Section& last = sections_.back();
        // Only the first section can lack a header, so this holds just when the file has no lines.
        const bool fileEmpty = !last.hasHeader && last.lines.empty();
        const bool endsBlank =
            !last.lines.empty() && !last.lines.back().isEntry && IsBlankLine(last.lines.back().raw);
        if (!fileEmpty && !endsBlank)
            sections_.back().lines.push_back(Line{});
        Section added;
        added.name = name;
        added.hasHeader = true;
        added.headerRaw = "[" + name + "]";
        sections_.push_back(std::move(added));
        target = &sections_.back();
        finalLineEnd_ = true;
    }

    // Ends up just past the last entry, so comments and blank lines that close the section stay
    // below a new key. For "a=1", "; note" it is 1; in a section without entries it is 0, right
    // under the header.
    std::size_t insertAt = 0;
    for (std::size_t i = 0; i < target->lines.size(); ++i) {
        Line& line = target->lines[i];
        if (!line.isEntry)
            continue;
        if (EqualsIgnoreCase(line.key, keyName)) {
            // Setting the same value again leaves the line unmarked, so it keeps its original
            // bytes.
            if (line.value != text) {
                line.value = text;
                line.changed = true;
            }
            return;
        }
        insertAt = i + 1;
    }
    Line added;
    added.key = keyName;
    added.value = text;
    added.isEntry = true;
    added.changed = true;
    target->lines.insert(target->lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(added));
    // The new entry is now the last line of the file and gets a line end. Anywhere else the old
    // last line stays last and keeps its ending.
    if (target == &sections_.back() && insertAt == target->lines.size() - 1)
        finalLineEnd_ = true;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
    WriteString(section, key, std::to_string(value));
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) {
        // Comparing addresses drops repeats: FindSection returns the first section of that name,
        // so a later one is not equal to it.
        if (section.hasHeader && FindSection(section.name) == &section)
            names.push_back(section.name);
    }
    return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const Section* found = FindSection(section);
    if (!found)
        return keys;
    for (const Line& line : found->lines) {
        if (!line.isEntry)
            continue;
        bool seen = false;
        // A repeated key is listed once, in the spelling of its first entry, which is the one Find
        // reads.
        for (const std::string& key : keys)
            seen = seen || EqualsIgnoreCase(key, line.key);
        if (!seen)
            keys.push_back(line.key);
    }
    return keys;
}

}  // namespace harvel
