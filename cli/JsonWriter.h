#pragma once
// A small streaming JSON writer for the command line's output: UTF-8 text
// (invalid byte sequences become U+FFFD, so the output is always valid
// JSON), numbers with 17 significant digits so they read back as the same
// double, null for a number that is not finite. Object members go one to a
// line; arrays of plain values stay on one line.
//
// Without a sink the text is kept (Text()); with one, it is handed to the
// sink a piece at a time (about kPieceBytes each), so a document of any
// size needs no more memory than a piece.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace harvel {

class JsonWriter {
public:
    // Takes a piece of the text; false when it could not be written (the
    // writer then hands it nothing more).
    using Sink = std::function<bool(std::string_view)>;
    static constexpr std::size_t kPieceBytes = 64 * 1024;

    JsonWriter() = default;
    explicit JsonWriter(Sink sink) : sink_(std::move(sink)) { out_.reserve(kPieceBytes + 4096); }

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

    // The text written so far, with a final line break once complete
    // (without a sink).
    const std::string& Text() const { return out_; }

    // With a sink: hands it what is not handed yet. False when the sink
    // refused a piece, now or before.
    bool Flush();
    // Whether every piece so far reached the sink.
    bool Good() const { return good_; }

private:
    struct Frame {
        bool isObject = false;
        int count = 0;
        bool broken = false;  // holds a line break, so its end goes on a line of its own
    };
    void BeforeValue(bool isContainer);
    void NewLine(std::size_t depth);
    void Close(char bracket);

    // A piece is full: it goes to the sink.
    void MaybeFlush() {
        if (sink_ && out_.size() >= kPieceBytes) {
            Flush();
        }
    }

    Sink sink_;
    bool good_ = true;
    std::string out_;
    std::vector<Frame> stack_;
    bool keyPending_ = false;
};

// Appends `text` as a JSON string literal, quotes included, to `out`.
void AppendJsonQuoted(std::string& out, std::string_view text);
// Appends JsonNumber(value) to `out`.
void AppendJsonNumber(std::string& out, double value);

// The text as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view text);

// A finite number with 17 significant digits ("0.0050000000000000001"),
// otherwise "null".
std::string JsonNumber(double value);

}  // namespace harvel
