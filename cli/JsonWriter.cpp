/*
 * Turns a sequence of calls into indented JSON text that grows in one buffer. A value first passes
 * through BeforeValue and a member's name through Key; both settle commas and line breaks from the
 * innermost open frame, which the closing calls pop again. A pending key ties a name to the value
 * after it, so a caller follows each Key with one value and matches each Begin with its End. With
 * a sink, the buffer is handed over and emptied once it has reached the piece size.
 */
#include "cli/JsonWriter.h"

#include "text/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>

namespace harvel {

std::string JsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendJsonQuoted(out, text);
    return out;
}

void AppendJsonQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    // The bytes that stand for themselves: printable ASCII but the quote
    // and the backslash.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int b = 0x20; b < 0x80; ++b) {
            plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
        }
        return plain;
    }();
    for (std::size_t i = 0; i < text.size();) {
        // A run of plain characters is copied in one go.
        std::size_t plain = i;
        while (plain < text.size() && kPlain[static_cast<unsigned char>(text[plain])]) {
            ++plain;
        }
        if (plain > i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            continue;
        }
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            // Only the one bad byte is replaced, so the scan resumes at the next byte, which may
            // start a valid character.
            if (length == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Control characters without a short form take four hex digits: byte 0x1f ends in
                // 001f, its high and then its low half.
                if (u < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[u >> 4]);
                    out.push_back(kHex[u & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
        ++i;
    }
    out.push_back('"');
}

std::string JsonNumber(double value) {
    std::string out;
    AppendJsonNumber(out, value);
    return out;
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    // The longest result has 24 characters, as in -1.7976931348623157e+308, so the buffer suffices
    // and the error code needs no check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

bool JsonWriter::Flush() {
    if (!sink_) {
        return good_;
    }
    if (good_ && !out_.empty()) {
        good_ = sink_(out_);
    }
    // The buffer is emptied even after a refusal, so a failed sink does not make the rest of the
    // document pile up in memory.
    out_.clear();
    return good_;
}

void JsonWriter::NewLine(std::size_t depth) {
    out_.push_back('\n');
    out_.append(2 * depth, ' ');
}

void JsonWriter::BeforeValue(bool isContainer) {
    // Key has already counted this member and written its comma and line break.
    if (keyPending_) {
        keyPending_ = false;
        return;
    }
    if (stack_.empty()) {
        return;
    }
    Frame& frame = stack_.back();
    if (frame.count++ > 0) {
        out_.push_back(',');
        if (!isContainer) {
            out_.push_back(' ');
        }
    }
    // A container inside a container starts on its own line, and the outer one must then close on
    // its own line too; plain values follow on as in [1, 2].
    if (isContainer) {
        frame.broken = true;
        NewLine(stack_.size());
    }
}

void JsonWriter::Key(std::string_view name) {
    Frame& frame = stack_.back();
    if (frame.count++ > 0) {
        out_.push_back(',');
    }
    frame.broken = true;
    NewLine(stack_.size());
    AppendJsonQuoted(out_, name);
    out_ += ": ";
    keyPending_ = true;
}

void JsonWriter::Close(char bracket) {
    // The flag is read before the frame goes, and the bracket is indented by the depth that
    // remains. An empty object has no break and closes as {}.
    const bool broken = stack_.back().broken;
    stack_.pop_back();
    if (broken) {
        NewLine(stack_.size());
    }
    out_.push_back(bracket);
    if (stack_.empty()) {
        out_.push_back('\n');
    }
    MaybeFlush();
}

void JsonWriter::BeginObject() {
    BeforeValue(true);
    out_.push_back('{');
    stack_.push_back(Frame{true});
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::BeginArray() {
    BeforeValue(true);
    out_.push_back('[');
    stack_.push_back(Frame{false});
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::String(std::string_view text) {
    BeforeValue(false);
    AppendJsonQuoted(out_, text);
    MaybeFlush();
}

// Numbers do not check the piece size, so a long array of them stays in the buffer until its
// closing bracket.
void JsonWriter::Number(double value) {
    BeforeValue(false);
    AppendJsonNumber(out_, value);
}

void JsonWriter::Integer(long long value) {
    BeforeValue(false);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue(false);
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue(false);
    out_ += "null";
}

void JsonWriter::Member(std::string_view name, const std::vector<std::string>& texts) {
    Key(name);
    BeginArray();
    for (const std::string& text : texts) {
        String(text);
    }
    EndArray();
}

}  // namespace harvel
