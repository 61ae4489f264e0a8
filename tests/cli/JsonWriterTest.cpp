/*
 * Pins the exact text that JsonQuote, JsonNumber and JsonWriter produce. The first two are checked
 * as free functions on single values, the writer through whole documents built by nested Begin and
 * End calls. A writer made without a sink hands its result over through Text(), while one made
 * with a sink passes it on during writing and needs a final Flush().
 */
#include "cli/JsonWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace harvel {
namespace {

TEST(JsonWriter, QuotesTextAsValidUtf8) {
    EXPECT_EQ(JsonQuote("ΔS \"a\\b\"\n\r\t\x01"), "\"ΔS \\\"a\\\\b\\\"\\n\\r\\t\\u0001\"");
    // Bytes that are not UTF-8 (a stray continuation, a cut sequence, an
    // overlong form, a surrogate) become U+FFFD; valid neighbours stay.
    EXPECT_EQ(JsonQuote("a\x80z"), "\"a\xEF\xBF\xBDz\"");
    // The replacement is per byte, not per broken sequence: E6 B8 lacks its third byte and gives
    // two U+FFFD, and the three bytes of the surrogate below give three.
    EXPECT_EQ(JsonQuote("\xE6\xB8"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(JsonQuote("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(JsonQuote("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(JsonQuote("𝄞減"), "\"𝄞減\"");
}

TEST(JsonWriter, NumbersReadBackExactlyAndNonFiniteIsNull) {
    // The last two values are the smallest subnormal and the largest finite double, the ends of
    // the range.
    for (double value : {0.005, 1.0 / 3.0, 6.18E-5, 2400.0, -1E15, 5E-324, 1.7976931348623157E308}) {
        const std::string text = JsonNumber(value);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
    EXPECT_EQ(JsonNumber(2400), "2400");
    // 17 significant digits are enough to restore any double, so the text is longer than the
    // shortest form, 0.005.
    EXPECT_EQ(JsonNumber(0.005), "0.0050000000000000001");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonWriter, MembersOnTheirOwnLinesPlainArraysInline) {
    JsonWriter json;
    json.BeginObject();
    json.Member("a", 1);
    json.Member("b", std::vector<std::string>{"x", "y"});
    json.Key("c");
    json.BeginArray();
    json.BeginArray();
    json.Integer(1);
    json.Integer(2);
    json.EndArray();
    json.BeginObject();
    json.Member("d", true);
    json.EndObject();
    json.EndArray();
    json.Key("e");
    json.BeginArray();
    json.EndArray();
    json.EndObject();
    // An array holding only scalars stays on one line, but "c" contains an array and an object, so
    // its elements each start a new line.
    EXPECT_EQ(
        json.Text(),
        "{\n  \"a\": 1,\n  \"b\": [\"x\", \"y\"],\n  \"c\": [\n    [1, 2],\n    {\n      \"d\": true\n    }\n"
        "  ],\n  \"e\": []\n}\n");
}

// With a sink the same text goes out a piece at a time, none much larger
// than a piece; a sink that refuses a piece gets nothing more.
TEST(JsonWriter, ASinkTakesTheSameTextPieceByPiece) {
    auto write = [](JsonWriter& json) {
        json.BeginObject();
        json.Key("lines");
        json.BeginArray();
        for (int i = 0; i < 20000; ++i) {
            json.String("line " + std::to_string(i) + " ΔS \"quoted\"");
            json.Number(i / 7.0);
        }
        json.EndArray();
        json.EndObject();
    };
    JsonWriter whole;
    write(whole);
    std::string joined;
    std::size_t pieces = 0;
    std::size_t largest = 0;
    JsonWriter pieceByPiece([&](std::string_view piece) {
        joined.append(piece);
        ++pieces;
        largest = std::max(largest, piece.size());
        return true;
    });
    write(pieceByPiece);
    // Flush comes before the comparison because the tail of the text may not have reached the sink
    // yet.
    EXPECT_TRUE(pieceByPiece.Flush());
    EXPECT_EQ(joined, whole.Text());
    EXPECT_GT(pieces, 5u);
    EXPECT_LT(largest, JsonWriter::kPieceBytes + 4096);

    std::size_t offered = 0;
    JsonWriter refused([&](std::string_view) {
        ++offered;
        return false;
    });
    // All 40000 values are still written after the refusal, yet neither they nor Flush offer a
    // second piece.
    write(refused);
    EXPECT_FALSE(refused.Flush());
    EXPECT_FALSE(refused.Good());
    EXPECT_EQ(offered, 1u);
}

}  // namespace
}  // namespace harvel
