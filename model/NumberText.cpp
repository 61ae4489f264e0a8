#include "model/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace harvel {

namespace {

// The separator a DecimalSeparatorScope holds; 0 outside one.
thread_local char scopedSeparator = 0;

char LocaleDecimalSeparator() {
    if (scopedSeparator != 0) {
        return scopedSeparator;
    }
    const std::lconv* conv = std::localeconv();
    if (conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] != '\0') {
        return conv->decimal_point[0];
    }
    return '.';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The code point whose UTF-8 bytes start at `at`; 0 where they are not
// well formed.
char32_t DecodeUtf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
        return 0;
    }
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(at + static_cast<size_t>(k)) & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (byte(at + static_cast<size_t>(k)) & 0x3F);
    }
    return c;
}

// A letter or digit beyond ASCII that makes a number beside it part of a
// name: the letters of the scripts written with blanks between words (Latin,
// Greek, Cyrillic) and the full-width letters and digits. Punctuation,
// symbols and the scripts that set numbers right beside their words (Chinese,
// Japanese, Korean, Thai) do not.
bool IsNameLetter(char32_t c) {
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F) ||
           (c >= 0x1E00 && c <= 0x1FFF) || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
           (c >= 0xFF41 && c <= 0xFF5A);
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

namespace {

char* Copy(char* out, std::string_view text) {
    for (char c : text) {
        *out++ = c;
    }
    return out;
}

}  // namespace

namespace {

// Powers of ten that a long double holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 28;
constexpr std::array<long double, kExactPowers> kPowersOfTen = [] {
    std::array<long double, kExactPowers> powers{};
    long double p = 1;
    for (long double& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// a x 10^k in long double arithmetic: a few roundings of 2^-64 each.
long double ScaledByPowerOfTen(long double a, int k) {
    while (k >= kExactPowers) {
        a *= kPowersOfTen[kExactPowers - 1];
        k -= kExactPowers - 1;
    }
    while (k <= -kExactPowers) {
        a /= kPowersOfTen[kExactPowers - 1];
        k += kExactPowers - 1;
    }
    return k >= 0 ? a * kPowersOfTen[static_cast<std::size_t>(k)]
                  : a / kPowersOfTen[static_cast<std::size_t>(-k)];
}

// The 15 significant digits of `a` (> 0) rounded to nearest, as an integer
// in [1e14, 1e15), and the decimal exponent of the first one. The long
// double arithmetic is off by far less than 0.01 in the last digit, so where
// the value lies that close to halfway between two roundings, or to a power
// of ten, it cannot decide, and says so (false): the exact conversion
// decides those.
bool FifteenDigits(double a, std::uint64_t& digits, int& exponent) {
    if (!(a >= 1e-280 && a <= 1e280)) {
        return false;
    }
    // floor(log10(a)), or one less, from the binary exponent.
    int e = (std::ilogb(a) * 78913) >> 18;
    long double scaled = ScaledByPowerOfTen(a, 14 - e);
    if (scaled < 1e14L - 1 || scaled >= 1e15L + 1) {
        e += scaled < 1e14L ? -1 : 1;
        scaled = ScaledByPowerOfTen(a, 14 - e);
    }
    if (scaled < 1e14L || scaled >= 1e15L) {
        return false;
    }
    const long double whole = std::floor(scaled);
    const long double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5L) < 0.01L) {
        return false;
    }
    digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
    if (digits == 1000000000000000ULL) {
        digits = 100000000000000ULL;
        ++e;
    }
    exponent = e;
    return true;
}

// `value` (finite, not 0) as %.15G writes it, with the exponent as
// FormatNumberInto writes it; null where FifteenDigits cannot decide.
char* FastFifteenDigits(char* out, double value, char separator) {
    // Whole numbers of up to 15 digits are written as they are.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        return std::to_chars(out, out + kNumberTextSize, static_cast<long long>(value)).ptr;
    }
    std::uint64_t rounded = 0;
    int e = 0;
    if (!FifteenDigits(std::fabs(value), rounded, e)) {
        return nullptr;
    }
    char digits[15];
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    }
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    if (value < 0) {
        *out++ = '-';
    }
    if (e < -4 || e >= 15) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = separator;
            out = std::copy(digits + 1, digits + count, out);
        }
        *out++ = 'E';
        if (e < 0) {
            *out++ = '-';
        }
        return std::to_chars(out, out + 4, e < 0 ? -e : e).ptr;
    }
    if (e >= 0) {
        const int whole = e + 1;
        for (int i = 0; i < whole; ++i) {
            *out++ = i < count ? digits[i] : '0';
        }
        if (count > whole) {
            *out++ = separator;
            out = std::copy(digits + whole, digits + count, out);
        }
        return out;
    }
    *out++ = '0';
    *out++ = separator;
    for (int i = -1; i > e; --i) {
        *out++ = '0';
    }
    return std::copy(digits, digits + count, out);
}

}  // namespace

char* FormatNumberInto(char* buffer, double value, char separator) {
    if (std::isnan(value)) {
        return Copy(buffer, "NAN");
    }
    if (std::isinf(value)) {
        return Copy(buffer, value > 0 ? "INF" : "-INF");
    }
    if (value == 0) {
        return Copy(buffer, "0");  // also for -0
    }
    // %g rules with 15 significant digits: exponent form when the decimal
    // exponent is below -4 or at least 15; trailing zeros dropped. Most
    // numbers take the fast way; the exact conversion decides the rest.
    if (char* fast = FastFifteenDigits(buffer, value, separator)) {
        return fast;
    }
    char* end = std::to_chars(buffer, buffer + kNumberTextSize, value, std::chars_format::general, 15).ptr;
    if (separator != '.') {
        std::replace(buffer, end, '.', separator);
    }
    // "6.18e-05" -> "6.18E-5", "1e+15" -> "1E15".
    char* e = std::find(buffer, end, 'e');
    if (e != end) {
        const char* digits = e + 1;
        const bool negative = *digits == '-';
        if (*digits == '+' || *digits == '-') {
            ++digits;
        }
        while (digits + 1 < end && *digits == '0') {
            ++digits;
        }
        // The exponent only gets shorter, so it can be moved forward in place.
        char* out = e;
        *out++ = 'E';
        if (negative) {
            *out++ = '-';
        }
        while (digits < end) {
            *out++ = *digits++;
        }
        end = out;
    }
    return end;
}

char DecimalSeparator() {
    return LocaleDecimalSeparator();
}

DecimalSeparatorScope::DecimalSeparatorScope() : previous_(scopedSeparator) {
    scopedSeparator = 0;
    scopedSeparator = LocaleDecimalSeparator();
}

DecimalSeparatorScope::~DecimalSeparatorScope() {
    scopedSeparator = previous_;
}

std::string FormatNumber(double value) {
    char buffer[kNumberTextSize];
    return {buffer, FormatNumberInto(buffer, value, LocaleDecimalSeparator())};
}

void AppendNumber(std::string& text, double value) {
    char buffer[kNumberTextSize];
    text.append(buffer, FormatNumberInto(buffer, value, LocaleDecimalSeparator()));
}

void AppendInteger(std::string& text, long long value) {
    char buffer[kNumberTextSize];
    text.append(buffer, std::to_chars(buffer, buffer + kNumberTextSize, value).ptr);
}

std::string FormatPortableNumber(double value) {
    char buffer[kNumberTextSize];
    return {buffer, FormatNumberInto(buffer, value, '.')};
}

std::string FormatInteger(long long value) {
    return std::to_string(value);
}

namespace {

// `separator` or `otherSeparator` (the same character when only one is allowed).
std::optional<double> ParseWith(std::string_view text, char separator, char otherSeparator) {
    text = TrimBlanks(text);

    // Validate the whole text: [sign] digits [sep digits] [(e|E) [sign] digits],
    // with at least one digit in the mantissa. Copy it with a '.' separator
    // for from_chars, which neither takes a '+' nor knows the locale.
    std::string plain;
    plain.reserve(text.size());
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            plain.push_back('-');
        }
        ++i;
    }
    size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        plain.push_back(text[i++]);
        ++mantissaDigits;
    }
    if (i < text.size() && (text[i] == separator || text[i] == otherSeparator)) {
        plain.push_back('.');
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            plain.push_back(text[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain.push_back(text[i++]);
        }
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            plain.push_back(text[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // from_chars wants no '+' in the exponent either.
    const size_t plus = plain.find('+');
    if (plus != std::string::npos) {
        plain.erase(plus, 1);
    }
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value)) {
        return std::nullopt;  // out of range ("1e999") is not a usable number
    }
    return value;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    const char separator = LocaleDecimalSeparator();
    return ParseWith(text, separator, separator);
}

std::optional<double> ParsePortableNumber(std::string_view text) {
    return ParseWith(text, '.', ',');
}

std::optional<double> ParseDecimal(std::string_view text, bool commaToo) {
    return ParseWith(text, '.', commaToo ? ',' : '.');
}

std::optional<long long> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

namespace {

// Significant digits of a plain number text written with a point ("0.0420"
// has 3, "1591.5" has 5, "6.18E-5" has 3).
int SignificantDigits(std::string_view text) {
    int count = 0;
    bool leading = true;
    int trailingZeros = 0;
    for (char c : text) {
        if (c == 'e' || c == 'E') {
            break;
        }
        if (!IsDigit(c)) {
            continue;
        }
        if (leading && c == '0') {
            continue;
        }
        leading = false;
        ++count;
        trailingZeros = c == '0' ? trailingZeros + 1 : 0;
    }
    // Zeros at the end of a text with a point are significant as typed, but
    // they add nothing to round away.
    return count - trailingZeros;
}

}  // namespace

std::string RoundedNumber(std::string_view text, int digits) {
    const std::string_view number = TrimBlanks(text);
    if (digits < 1 || number.empty() || number.find(',') != std::string_view::npos) {
        return std::string(text);
    }
    const std::optional<double> value = ParsePortableNumber(number);
    if (!value || !std::isfinite(*value) || SignificantDigits(number) <= digits) {
        return std::string(text);
    }
    const double magnitude = std::fabs(*value);
    int kept = digits;
    // A number written with an exponent (from 1E15) has no digits before a
    // point to keep: its mantissa is rounded as any other.
    if (magnitude >= 1 && magnitude < 1e15) {
        kept = std::max(kept, static_cast<int>(std::floor(std::log10(magnitude))) + 1);
    }
    kept = std::min(kept, 15);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", kept - 1, *value);
    const std::optional<double> rounded = ParsePortableNumber(buffer);
    return rounded ? FormatPortableNumber(*rounded) : std::string(text);
}

std::string RoundNumbersInText(std::string_view text, int digits) {
    if (digits < 1) {
        return std::string(text);
    }
    const auto isWordChar = [](char c) {
        return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
    };
    // A number touches a name where the character before or after it is a
    // letter or digit; full-width punctuation ("：", "（"), ideographs and
    // kana are not, so "：82.5252525" and "82.5252525秒" are numbers.
    const auto nameBefore = [&](size_t at) {
        if (at == 0) {
            return false;
        }
        if (static_cast<unsigned char>(text[at - 1]) < 0x80) {
            return isWordChar(text[at - 1]);
        }
        size_t start = at - 1;
        while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        return IsNameLetter(DecodeUtf8(text, start));
    };
    const auto nameAfter = [&](size_t at) {
        if (at >= text.size()) {
            return false;
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            return isWordChar(text[at]);
        }
        return IsNameLetter(DecodeUtf8(text, at));
    };
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const bool starts = IsDigit(text[i]) && !nameBefore(i);
        if (!starts) {
            out.push_back(text[i++]);
            continue;
        }
        // digits [. digits] [(e|E) [sign] digits]
        size_t end = i;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
        }
        bool decimal = false;
        if (end + 1 < text.size() && text[end] == '.' && IsDigit(text[end + 1])) {
            decimal = true;
            ++end;
            while (end < text.size() && IsDigit(text[end])) {
                ++end;
            }
        }
        if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
            size_t exponent = end + 1;
            if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
                ++exponent;
            }
            if (exponent < text.size() && IsDigit(text[exponent])) {
                decimal = true;
                end = exponent;
                while (end < text.size() && IsDigit(text[end])) {
                    ++end;
                }
            }
        }
        const std::string_view token = text.substr(i, end - i);
        if (!decimal || nameAfter(end)) {
            out.append(token);
            i = end;
            continue;
        }
        std::string rounded = RoundedNumber(token, digits);
        const bool columnGap = end + 1 < text.size() && text[end] == ' ' && text[end + 1] == ' ';
        if (columnGap && rounded.size() < token.size()) {
            rounded.append(token.size() - rounded.size(), ' ');
        }
        out += rounded;
        i = end;
    }
    return out;
}

}  // namespace harvel
