#pragma once
// The pieces every catalogue file of Harvel reads and writes its CSV with:
// the lines of the file (byte-order marks, UTF-16, LF, CR LF or CR, blank and
// "#" lines passed over, rows that are not UTF-8 refused), fields between
// ";" or "," with double quotes, numbers with a decimal point, headings with
// their unit in brackets, and the list of faults "row N, column: what is
// wrong" (at most kMaxCsvMessages, then "... and N more").
//
// The motor catalogue and the gearbox catalogue readers use them, so both
// files follow one set of rules.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harvel::csv {

inline constexpr std::size_t kMaxCsvMessages = 50;

// The faults of one read, in the order found; the first kMaxCsvMessages are
// kept and the rest counted.
class Errors {
public:
    void Add(std::string text);
    void At(std::size_t row, std::string_view column, std::string_view what);
    bool any() const { return count_ > 0; }
    std::vector<std::string> Take();

private:
    std::vector<std::string> list_;
    std::size_t count_ = 0;
};

// One line of the file that holds a row, with its number (from 1, counting
// every line as an editor does).
struct Line {
    std::size_t number = 0;
    std::string_view text;
};

// The lines of `bytes` that hold rows: a UTF-8 byte-order mark is skipped, a
// UTF-16 one read as UTF-16 into `decoded` (which the lines then point
// into); blank lines and lines starting with "#" are passed over; a line
// that is not UTF-8 is a fault in `errors` ("row 4: not UTF-8 text (byte
// 0xE9 at character 4); save the file as UTF-8").
std::vector<Line> RowLines(std::string_view bytes, std::string& decoded, Errors& errors);

// `text` without blanks, tabs and a carriage return at either end.
std::string_view Trim(std::string_view text);

// Two names equal but for the letter case of ASCII letters.
bool SameName(std::string_view a, std::string_view b);

// The separator of a heading line: ";" where one stands outside quotes,
// else ",".
char SeparatorOf(std::string_view line);

// The fields of one line into `fields` (its strings reused): `separator`
// between them, a field in double quotes may hold the separator and "" for
// a quote; unquoted fields are trimmed. False for an open quote.
bool SplitFields(std::string_view line, char separator, std::vector<std::string>& fields);

// A heading "name [unit]" as its name and its unit (both trimmed; the unit
// empty without brackets).
std::pair<std::string_view, std::string_view> SplitHeading(std::string_view heading);

// A unit as the unit tables write it: blanks gone, lower case, "·" and "."
// as "*", "²" as "^2" ("kg·m²" and "kg*m^2" are one unit).
std::string NormalUnit(std::string_view unit);

// A number field: its value, or why it is none.
struct NumberRead {
    std::optional<double> value;
    bool outOfRange = false;  // a number, but beyond what a double holds (1e400, 1e-400)
};
NumberRead Number(std::string_view text);

// A text of the file as a message quotes it: at most 200 characters (never
// cut inside a UTF-8 sequence), then "...".
std::string Echo(std::string_view text);

// The shortest text of `value` that reads back as the same double.
std::string Shortest(double value);

// A text field as the writer puts it: in quotes where it holds a separator
// or a quote, has blanks at an end or starts with "#".
std::string Quoted(const std::string& text);

}  // namespace harvel::csv
