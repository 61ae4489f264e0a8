#pragma once
// UTF-8 as every reader and writer of Harvel's files checks and makes it:
// one definition of a valid sequence (no overlong form, no surrogate,
// nothing beyond U+10FFFF), and UTF-16 with a byte-order mark read as UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace harvel {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the valid UTF-8 sequence at `i`, or 0 when the bytes there do
// not form one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// The code point at `i`, moving past it; a byte that does not start a valid
// sequence gives U+FFFD and is skipped alone.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// The offset of the first byte that does not belong to valid UTF-8; npos
// when it is all valid.
std::size_t InvalidUtf8At(std::string_view text);

void AppendUtf8(std::string& out, char32_t cp);

// UTF-16 (after its byte-order mark) as UTF-8: a lone surrogate or an odd
// last byte reads as U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

}  // namespace harvel
