/*
 * Turns the raw bytes of a separated-text table into numbered lines, fields, headings, units and
 * numbers, and quotes and formats values for writing one. Bytes are first cut into lines; each
 * line can then be split at the separator found in it, and its cells parsed as headings or
 * numbers. Lines are views, so the input bytes and the decode buffer must outlive them. Faults
 * gather in a capped collector instead of stopping the read.
 */
#include "model/CsvTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "text/Utf8.h"

namespace harvel::csv {

// Counts every fault but stores only the first kMaxCsvMessages, so a badly broken file cannot grow
// the list without bound; Take reports the difference.
void Errors::Add(std::string text) {
    ++count_;
    if (list_.size() < kMaxCsvMessages) {
        list_.push_back(std::move(text));
    }
}

void Errors::At(std::size_t row, std::string_view column, std::string_view what) {
    Add("row " + std::to_string(row) + ", " + std::string(column) + ": " + std::string(what));
}

// Adds one closing line for the faults that were counted but not stored (7 beyond the cap give
// "... and 7 more"), then moves the list out.
std::vector<std::string> Errors::Take() {
    if (count_ > list_.size()) {
        list_.push_back("... and " + std::to_string(count_ - list_.size()) + " more");
    }
    return std::move(list_);
}

std::vector<Line> RowLines(std::string_view bytes, std::string& decoded, Errors& errors) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        // `decoded` belongs to the caller because the returned lines point into it for UTF-16
        // input. The mark FE FF means big-endian.
        decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        bytes = decoded;
    }
    std::vector<Line> lines;
    std::size_t number = 0;
    for (std::size_t start = 0; start <= bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        // Blank and '#' lines are counted too, so the row numbers in messages match those a text
        // editor shows.
        ++number;
        const std::string_view line = Trim(bytes.substr(start, end - start));
        if (!line.empty() && line.front() != '#') {
            if (const std::size_t bad = InvalidUtf8At(line); bad != std::string_view::npos) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                const auto byte = static_cast<unsigned char>(line[bad]);
                errors.Add("row " + std::to_string(number) + ": not UTF-8 text (byte 0x" + kHex[byte >> 4] +
                           kHex[byte & 0xF] + " at character " + std::to_string(bad + 1) +
                           "); save the file as UTF-8");
            } else {
                lines.push_back({number, line});
            }
        }
        // CR LF is stepped over as one break, else each such line would count as two rows. At the
        // end of the input this moves start past bytes.size(), which ends the loop.
        start = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Folds ASCII letters only, independent of the locale. The size check comes first because
// std::equal reads as many characters from b as a has.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// One semicolon outside quotes decides: "a,b;c" gives ';', while a line whose only semicolon is
// inside quotes gives ','.
char SeparatorOf(std::string_view line) {
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            return ';';
        }
    }
    return ',';
}

// On the plain path the strings already in `fields` are overwritten, so passing the same vector
// for row after row reuses their storage.
bool SplitFields(std::string_view line, char separator, std::vector<std::string>& fields) {
    std::size_t count = 0;
    auto push = [&](std::string_view field) {
        if (count < fields.size()) {
            fields[count].assign(field);
        } else {
            fields.emplace_back(field);
        }
        ++count;
    };
    // A plain line (no quote) is cut at its separators without copying.
    if (line.find('"') == std::string_view::npos) {
        for (std::size_t start = 0;;) {
            const std::size_t end = line.find(separator, start);
            push(Trim(line.substr(start, end == std::string_view::npos ? end : end - start)));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        // Drops fields left over from a longer earlier row.
        fields.resize(count);
        return true;
    }
    fields.clear();
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote character, so "a""b" in
            // quotes reads as a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && Trim(field).empty()) {
            quoted = true;
            wasQuoted = true;
            field.clear();
        } else if (c == separator) {
            // Blanks inside quotes are deliberate and kept; an unquoted field is trimmed.
            fields.push_back(wasQuoted ? field : std::string(Trim(field)));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    // The quote was never closed, so `fields` holds only the fields completed before it.
    if (quoted) {
        return false;
    }
    fields.push_back(wasQuoted ? field : std::string(Trim(field)));
    return true;
}

std::pair<std::string_view, std::string_view> SplitHeading(std::string_view heading) {
    std::string_view unit;
    const std::size_t open = heading.find('[');
    if (open != std::string_view::npos) {
        const std::size_t close = heading.find(']', open);
        // Without a closing bracket the unit is the rest of the heading.
        unit = Trim(heading.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
        heading = heading.substr(0, open);
    }
    return {Trim(heading), unit};
}

// Brings spellings of a unit to one lower-case form: "kg·m²" becomes "kg*m^2" and "N.m" becomes
// "n*m". Names compared with the result must be in that form.
std::string NormalUnit(std::string_view unit) {
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(unit[i]);
        if (c == ' ' || c == '\t') {
            continue;
        }
        // The sign is two bytes in UTF-8, hence the extra step of i.
        if (unit.substr(i, 2) == "\xC2\xB7") {  // ·
            out += '*';
            ++i;
        } else if (unit.substr(i, 2) == "\xC2\xB2") {  // ²
            out += "^2";
            ++i;
        } else if (c == '.') {
            out += '*';
        } else {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return out;
}

NumberRead Number(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes no leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1,5" stops at the comma and is refused. This also comes
    // before the range check, so "1e999x" counts as malformed, not as out of range.
    if (text.empty() || end != text.data() + text.size()) {
        return {};
    }
    if (error == std::errc::result_out_of_range) {
        return {std::nullopt, true};
    }
    // std::from_chars also parses "inf" and "nan", which are refused here.
    if (error != std::errc() || !std::isfinite(value)) {
        return {};
    }
    return {value};
}

std::string Echo(std::string_view text) {
    constexpr std::size_t kEchoCharacters = 200;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so the cut falls just before the
        // 201st character and never inside one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kEchoCharacters) {
            return std::string(text.substr(0, i)) + "...";
        }
    }
    return std::string(text);
}

std::string Shortest(double value) {
    std::array<char, 64> buffer{};
    // Without a precision, std::to_chars gives the shortest text that reads back to the same
    // double, which fits well within 64 characters.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string Quoted(const std::string& text) {
    // Quotes are also needed where reading would trim outer blanks, or where a leading '#' would
    // make RowLines skip the row as a comment.
    if (text.find_first_of(";,\"") == std::string::npos && Trim(text) == text && !text.starts_with('#')) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

}  // namespace harvel::csv
