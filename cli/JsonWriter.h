#pragma once
// A small streaming JSON writer for the command line's output: UTF-8 text
// (invalid byte sequences become U+FFFD, so the output is always valid
// JSON), numbers with 17 significant digits so they read back as the same
// double, null for a number that is not finite. Object members go one to a
// line; arrays of plain values stay on one line.

#include <string>
#include <string_view>
#include <vector>

namespace harvel {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the current object.
    void Key(std::string_view name);

    void String(std::string_view text);
    void Number(double value);
    void Integer(long long value);
    void Bool(bool value);
    void Null();

    // Shorthands for one member.
    void Member(std::string_view name, std::string_view text) { Key(name), String(text); }
    void Member(std::string_view name, const char* text) { Key(name), String(text); }
    void Member(std::string_view name, double value) { Key(name), Number(value); }
    void Member(std::string_view name, int value) { Key(name), Integer(value); }
    void Member(std::string_view name, bool value) { Key(name), Bool(value); }
    void Member(std::string_view name, const std::vector<std::string>& texts);

    // The text written so far, with a final line break once complete.
    const std::string& Text() const { return out_; }

private:
    struct Frame {
        bool isObject = false;
        int count = 0;
        bool broken = false;  // holds a line break, so its end goes on a line of its own
    };
    void BeforeValue(bool isContainer);
    void NewLine(std::size_t depth);
    void Close(char bracket);

    std::string out_;
    std::vector<Frame> stack_;
    bool keyPending_ = false;
};

// The text as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view text);

// A finite number with 17 significant digits ("0.0050000000000000001"),
// otherwise "null".
std::string JsonNumber(double value);

}  // namespace harvel
