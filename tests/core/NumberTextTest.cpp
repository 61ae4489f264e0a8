#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/NumberText.h"

using namespace harvel;

TEST(NumberText, GeneralFormatWithFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {200, "200"},
        {0.257, "0.257"},
        {0.0001, "0.0001"},
        {0.0000618, "6.18E-5"},
        {5E-7, "5E-7"},
        {-2.5E-6, "-2.5E-6"},
        {0.6283185307179586, "0.628318530717959"},
        {1E15, "1E15"},
        {999999999999999, "999999999999999"},
        {-3.5, "-3.5"},
        {123456789012345678.0, "1.23456789012346E17"},
        {3.0 / 70.0, "0.0428571428571429"},
        {2400, "2400"},
        {1e-300, "1E-300"},
        {0.1 + 0.2, "0.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.text);
        const auto back = ParseNumber(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(FormatNumber(*back), c.text);
    }
}

TEST(NumberText, ParseAcceptsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"  12.5 ", true, 12.5}, {"+3", true, 3},       {"-0.5", true, -0.5},
        {"1e3", true, 1000},     {"1E-3", true, 0.001}, {"2.5e+2", true, 250},
        {".5", true, 0.5},       {"5.", true, 5},       {"6.18E-5", true, 6.18e-5},
        {"", false, 0},          {"   ", false, 0},     {"-", false, 0},
        {"1e", false, 0},        {"12,5", false, 0},    {"abc", false, 0},
        {"5mm", false, 0},       {"1 2", false, 0},     {"nan", false, 0},
        {"inf", false, 0},       {"1e999", false, 0},   {"--1", false, 0},
        {"+-1", false, 0},       {"0x10", false, 0},    {"e5", false, 0},
        {".", false, 0},
    };
    for (const Case& c : cases) {
        const auto v = ParseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumberText, NonFiniteValuesAreNeverShownAsNumbers) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_FALSE(ParseNumber("NAN").has_value());
    EXPECT_FALSE(ParseNumber("INF").has_value());
}

TEST(NumberText, Integers) {
    EXPECT_EQ(FormatInteger(2000), "2000");
    EXPECT_EQ(ParseInteger(" 6 ").value_or(-1), 6);
    EXPECT_EQ(ParseInteger("-2").value_or(0), -2);
    EXPECT_FALSE(ParseInteger("1.5").has_value());
    EXPECT_FALSE(ParseInteger("").has_value());
    EXPECT_FALSE(ParseInteger("x").has_value());
}

TEST(NumberText, LocaleDecimalSeparator) {
    // Only where the machine has a comma locale; the run pins "C" otherwise.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE locale";
    }
    EXPECT_EQ(FormatNumber(0.257), "0,257");
    EXPECT_EQ(FormatNumber(6.18e-5), "6,18E-5");
    EXPECT_DOUBLE_EQ(ParseNumber("12,5").value_or(0), 12.5);
    EXPECT_FALSE(ParseNumber("12.5").has_value());
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, RoundedNumberKeepsTheIntegerPartAndShortTexts) {
    struct Case {
        const char* text;
        int digits;
        const char* shown;
    };
    const Case cases[] = {
        {"0.0428571428571429", 5, "0.042857"},
        {"1591.54943091895", 5, "1591.5"},
        {"0.000456090943297876", 5, "0.00045609"},
        {"4.56090943297876E-5", 5, "4.5609E-5"},
        {"1.34285714285714", 3, "1.34"},
        {"99999.96", 5, "100000"},          // the carry reaches a new digit
        {"-1.57632", 3, "-1.58"},           // the sign stays
        {"123456789.123", 5, "123456789"},  // digits before the point are never rounded away
        // Shown with an exponent: the mantissa keeps the digits asked for.
        {"3.14159265358979E26", 5, "3.1416E26"},
        {"-2.71828182845905E20", 3, "-2.72E20"},
        {"1.23456789012345E15", 4, "1.235E15"},
        {"9.99996E15", 5, "1E16"},  // the carry moves the exponent
        {"2.5E-300", 5, "2.5E-300"},
        {"0.20", 5, "0.20"},  // short enough: as typed
        {"15.748031496063", 15, "15.748031496063"},
        {"15.748031496063", 0, "15.748031496063"},  // 0: every digit
        {"QM-104", 5, "QM-104"},
        {"abc", 5, "abc"},
        {"", 5, ""},
        {"0,123456", 5, "0,123456"},  // not a number text the core writes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundedNumber(c.text, c.digits), c.shown) << c.text << " to " << c.digits;
    }
}

TEST(NumberText, RoundNumbersInTextTouchesOnlyNumbers) {
    EXPECT_EQ(RoundNumbersInText("  tR = 3 / KP = 0.0428571428571429 (s)", 5),
              "  tR = 3 / KP = 0.042857 (s)");
    EXPECT_EQ(RoundNumbersInText("JL = 0.000456090943297876(kg*m^2)", 4), "JL = 0.0004561(kg*m^2)");
    EXPECT_EQ(RoundNumbersInText("Pr = -1.57632101 W", 3), "Pr = -1.58 W");
    // Names, versions and integers stay as they are.
    EXPECT_EQ(RoundNumbersInText("(V)1 : QM-101, 5000RPM v1.23456789 x2.345678", 3),
              "(V)1 : QM-101, 5000RPM v1.23456789 x2.345678");
    // A number before a column gap keeps its width; elsewhere the text closes up.
    EXPECT_EQ(RoundNumbersInText("1.23456789  next|1.23456789 (s)", 3), "1.23        next|1.23 (s)");
    EXPECT_EQ(RoundNumbersInText("6.18E-5 and 1.2345678E+12", 3), "6.18E-5 and 1234567800000");
    EXPECT_EQ(RoundNumbersInText("ρ = 7870.123456 kg/m³", 0), "ρ = 7870.123456 kg/m³");
}

TEST(NumberText, RoundNumbersInTextBesideWordsOfEveryScript) {
    // Full-width punctuation, ideographs, kana, Hangul and Thai letters sit
    // right beside a number in their languages: the number is rounded.
    // Letters of the scripts written with blanks between words make it part
    // of a name, as ASCII letters do.
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c : {
             Case{"输入转速：82.5252525252 / 3000 rpm（25 %）", "输入转速：82.525 / 3000 rpm（25 %）"},
             Case{"（82.5252525252）", "（82.525）"},
             Case{"所需时间0.123456789秒", "所需时间0.12346秒"},
             Case{"시간 1.23456789초", "시간 1.2346초"},
             Case{"ระยะ1.23456789เมตร", "ระยะ1.2346เมตร"},
             Case{"90.1234567°", "90.123°"},
             Case{"Ø1.23456789 α2.3456789 Б3.456789", "Ø1.23456789 α2.3456789 Б3.456789"},
             Case{"Ｘ1.23456789", "Ｘ1.23456789"},
         }) {
        EXPECT_EQ(RoundNumbersInText(c.text, 5), c.shown) << c.text;
    }
}

TEST(NumberText, IntoABufferWithAnySeparator) {
    // The buffer form is FormatNumber's text with the separator it is given.
    struct Case {
        double value;
        char separator;
        const char* text;
    };
    for (const Case& c : {Case{1.5, ',', "1,5"}, Case{6.18e-05, ',', "6,18E-5"}, Case{1e15, '.', "1E15"},
                          Case{-2.5e-300, '.', "-2.5E-300"},
                          Case{0.0428571428571429, '.', "0.0428571428571429"}, Case{-0.0, ',', "0"}}) {
        char buffer[kNumberTextSize];
        EXPECT_EQ(std::string(buffer, FormatNumberInto(buffer, c.value, c.separator)), c.text) << c.text;
    }
    std::string line = "NV = ";
    AppendNumber(line, 1500);
    EXPECT_EQ(line, "NV = 1500");
}

// The C library's "%.15G", rewritten as the program writes exponents
// ("6.18E-05" -> "6.18E-5", "1E+15" -> "1E15"): the reference for every
// number, whichever way FormatNumberInto takes to it.
std::string ReferenceText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    std::string out(text);
    const std::size_t e = out.find('E');
    if (e == std::string::npos) {
        return out;
    }
    std::string exponent = out.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, 1);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return out.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}

TEST(NumberText, EveryKindOfNumberAsTheCLibraryWritesIt) {
    std::mt19937_64 random(20261217);
    std::vector<double> values;
    // Any bit pattern of a finite double.
    for (int i = 0; i < 200000; ++i) {
        const double v = std::bit_cast<double>(random());
        if (std::isfinite(v)) {
            values.push_back(v);
        }
    }
    // Results of engineering sizes: ratios and products across the decades.
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> decade(-12, 18);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, decade(random)) / 7.0);
    }
    // Short decimals, the neighbours of powers of ten, and halfway cases at
    // the 16th digit (x.5 after 15 digits) and their neighbours.
    for (int k = -20; k <= 20; ++k) {
        const double p = std::pow(10.0, k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 9.99999999999999 * p,
                         9.999999999999995 * p, 9.9999999999999949 * p, 1.000000000000005 * p, 0.1 * p,
                         0.3 * p, 2.5 * p}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (double half : {123456789012345.5, 100000000000000.5, 999999999999999.5, 0.1234567890123455,
                        2.0000000000000005, 1.5e-5, 4503599627370495.5}) {
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
            values.push_back(v);
        }
    }
    int mismatches = 0;
    for (double v : values) {
        char buffer[kNumberTextSize];
        const std::string text(buffer, FormatNumberInto(buffer, v, '.'));
        if (text != ReferenceText(v) && ++mismatches <= 10) {
            ADD_FAILURE() << std::hexfloat << v << ": " << text << " instead of " << ReferenceText(v);
        }
    }
    EXPECT_EQ(mismatches, 0);
}
