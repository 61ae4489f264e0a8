#include "cli/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace harvel {

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 when the bytes there do
// not form one (overlong forms, surrogates and code points beyond U+10FFFF
// included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07u, smallest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string JsonQuote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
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
    return out;
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

void JsonWriter::NewLine(std::size_t depth) {
    out_.push_back('\n');
    out_.append(2 * depth, ' ');
}

void JsonWriter::BeforeValue(bool isContainer) {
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
    out_ += JsonQuote(name);
    out_ += ": ";
    keyPending_ = true;
}

void JsonWriter::Close(char bracket) {
    const bool broken = stack_.back().broken;
    stack_.pop_back();
    if (broken) {
        NewLine(stack_.size());
    }
    out_.push_back(bracket);
    if (stack_.empty()) {
        out_.push_back('\n');
    }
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
    out_ += JsonQuote(text);
}

void JsonWriter::Number(double value) {
    BeforeValue(false);
    out_ += JsonNumber(value);
}

void JsonWriter::Integer(long long value) {
    BeforeValue(false);
    out_ += std::to_string(value);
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
