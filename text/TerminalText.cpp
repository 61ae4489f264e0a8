/*
 * Copies a text byte by byte and writes a visible escape in place of anything that could steer a
 * terminal. Looking ahead up to two bytes lets multi-byte marks be matched whole, and a match
 * skips the bytes it used; other bytes, ordinary UTF-8 among them, pass through unchanged.
 */
#include "text/TerminalText.h"

#include <cstdio>

namespace harvel {

std::string TerminalText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    char escape[16];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Past the end the lookahead reads as 0, which fits no pattern below, so a sequence cut
        // off by the end is copied as it stands.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // A C1 control character (U+0080 to U+009F).
            std::snprintf(escape, sizeof escape, "\\u%04X", next);
            shown += escape;
            ++i;
        } else if ((byte == 0xE2 && next == 0x80 &&
                    ((third >= 0x8E && third <= 0x8F) || (third >= 0xAA && third <= 0xAE))) ||
                   (byte == 0xE2 && next == 0x81 && third >= 0xA6 && third <= 0xA9) ||
                   (byte == 0xD8 && next == 0x9C)) {
            // A direction mark, embedding, override or isolate: it would
            // reorder what the terminal shows after it.
            const char32_t cp = byte == 0xD8 ? 0x061C : 0x2000 + ((next & 0x3Fu) << 6) + (third & 0x3Fu);
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
            shown += escape;
            i += byte == 0xD8 ? 1 : 2;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

}  // namespace harvel
