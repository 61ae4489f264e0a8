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

// Integer text (blanks trimmed, optional sign, digits only).
std::optional<long long> ParseInteger(std::string_view text);

// Blanks (spaces and tabs) trimmed at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace harvel
