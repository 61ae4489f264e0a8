// Texts from files and tables as the programs print them.

#include "text/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace harvel {
namespace {

TEST(TerminalText, EscapesWhatCouldDriveOrReorderTheTerminal) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Ball screw 1\n\tline 2", "Ball screw 1\n\tline 2"},  // line ends and tabs stay
        {"\x1B[2Jred\x07", "\\x1B[2Jred\\x07"},                // ESC and BEL
        {"name\0hidden"s, "name\\x00hidden"},                  // a NUL cuts nothing
        {"a\rb\x7F", "a\\x0Db\\x7F"},                          // CR, DEL
        {"x\xC2\x9B"
         "31m",
         "x\\u009B31m"},  // C1 control (CSI)
        {"\xE2\x80\xAE"
         "fdp.vzt",
         "\\u202Efdp.vzt"},                                                   // right-to-left override
        {"\xE2\x80\x8F\xE2\x81\xA6i\xE2\x81\xA9", "\\u200F\\u2066i\\u2069"},  // mark, isolates
        {"\xD8\x9C", "\\u061C"},                                              // Arabic letter mark
        {"滾珠螺桿 ρ=7850 kg/m³ – ไทย", "滾珠螺桿 ρ=7850 kg/m³ – ไทย"},       // printable text stays
        {"\xE2\x80", "\xE2\x80"},                                             // a cut sequence is left alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText(c.text), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace harvel
