/*
 * Decodes, checks and writes UTF-8, and turns UTF-16 bytes into it. Measuring, decoding and
 * searching for bad bytes all go through the one check in SequenceAt, so they agree on what is
 * valid. The UTF-16 reader pairs the surrogates itself and hands finished code points to
 * AppendUtf8.
 */
#include "text/Utf8.h"

namespace harvel {

namespace {

struct Sequence {
    char32_t cp = 0;
    std::size_t length = 0;  // 0: not a valid sequence
};

// The caller must keep `i` below text.size(): the lead byte is read before any length is known.
Sequence SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t cp = 0;
    // The lowest code point that needs this length; a smaller result is an overlong form.
    char32_t smallest = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07u, smallest = 0x10000;
    } else {
        return {};
    }
    // This must come before the loop, which reads the following bytes without a check of its own.
    if (i + length > text.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return {};
        }
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // C0 80 decodes to 0, below the 0x80 that two bytes need, and is refused here.
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {};
    }
    return {cp, length};
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    return SequenceAt(text, i).length;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const Sequence sequence = SequenceAt(text, i);
    if (sequence.length == 0) {
        // Stepping over one byte only lets a valid sequence right behind the bad byte still be
        // found, and keeps a caller's loop moving.
        ++i;
        return kReplacementCharacter;
    }
    i += sequence.length;
    return sequence.cp;
}

std::size_t InvalidUtf8At(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceAt(text, i).length;
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

// Writes any value it is given: surrogates and values beyond U+10FFFF are not checked, so the
// caller must exclude them.
void AppendUtf8(std::string& out, char32_t cp) {
    auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    auto unit = [&](std::size_t k) -> char32_t {
        const auto b0 = static_cast<unsigned char>(bytes[k]);
        const auto b1 = static_cast<unsigned char>(bytes[k + 1]);
        return bigEndian ? (char32_t{b0} << 8 | b1) : (char32_t{b1} << 8 | b0);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t k = 0;
    for (; k + 1 < bytes.size(); k += 2) {
        const char32_t u = unit(k);
        // A pair needs four bytes, hence k + 3; without them the high surrogate falls through and
        // is replaced.
        if (u >= 0xD800 && u <= 0xDBFF && k + 3 < bytes.size()) {
            const char32_t low = unit(k + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's own step this passes all four bytes of the pair.
                k += 2;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacementCharacter : u);
    }
    if (k < bytes.size()) {
        AppendUtf8(out, kReplacementCharacter);  // an odd last byte
    }
    return out;
}

}  // namespace harvel
