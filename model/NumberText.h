#pragma once
// The one pair of conversions between numbers and their texts, used by the
// grids, the process lines, the project files and the report.
//
// FormatNumber writes the shortest general form with at most 15 significant
// digits, exponent form below 1E-4 and from 1E15 ("6.18E-5", "1E15"), with
// the decimal separator of the current C locale. ParseNumber accepts blanks
// around the text, an optional sign, the locale's separator and an optional
// exponent; the whole text must be a number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace harvel {

std::string FormatNumber(double value);
// FormatNumber's text appended to `text`, without a text of its own.
void AppendNumber(std::string& text, double value);
// `value` in decimal digits appended to `text` (FormatInteger's text).
void AppendInteger(std::string& text, long long value);
// FormatNumber's text with `separator`, written into `buffer` (at least
// kNumberTextSize characters); returns the end of the text.
inline constexpr int kNumberTextSize = 32;
char* FormatNumberInto(char* buffer, double value, char separator);

// The decimal separator of the current C locale, or within a
// DecimalSeparatorScope the one it read when it began.
char DecimalSeparator();
// Reads the locale's decimal separator once; until the scope ends,
// FormatNumber and ParseNumber on this thread use it without asking the
// locale for every number (a calculation run writes thousands). A locale
// change inside the scope is not seen.
class DecimalSeparatorScope {
public:
    DecimalSeparatorScope();
    ~DecimalSeparatorScope();
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    char previous_;
};

// Counts and watts: a plain integer.
std::string FormatInteger(long long value);

std::optional<double> ParseNumber(std::string_view text);

// The same forms for files that must read the same in every locale (the
// project file): written with a decimal point whatever the locale, read with
// a point or a comma.
std::string FormatPortableNumber(double value);
std::optional<double> ParsePortableNumber(std::string_view text);

// A number typed into a value cell, whatever the locale: a point is the
// decimal separator, and a comma as well where `commaToo` (a language that
// writes a decimal comma); otherwise a text with a comma is no number, so
// "1,500" is never read as 1.5.
std::optional<double> ParseDecimal(std::string_view text, bool commaToo);

// The readable form of a number text for the window: a text that is one
// number with more than `digits` significant digits is rounded to `digits`
// of them, except that the digits before the decimal point are never
// rounded away (1591.54943091895 -> "1591.5", 0.0428571428571429 ->
// "0.042857", 123456789 stays); a number shown with an exponent keeps
// `digits` in its mantissa ("3.1416E26"). Any other text, and a number already short
// enough ("0.20" as typed), comes back unchanged. `digits` < 1 keeps every text.
std::string RoundedNumber(std::string_view text, int digits);

// RoundedNumber applied to every number with a decimal point or an exponent
// inside a line of text ("tR = 3 / KP = 0.0428571428571429 (s)"); parts of
// names such as "QM-104" or "v1.2" are not numbers. A number followed by a
// column gap (two or more blanks) keeps its width, so tables stay aligned.
std::string RoundNumbersInText(std::string_view text, int digits);

// Integer text (blanks trimmed, optional sign, digits only).
std::optional<long long> ParseInteger(std::string_view text);

// Blanks (spaces and tabs) trimmed at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace harvel
