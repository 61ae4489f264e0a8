/*
 * Turns a filled ReportSource and a ReportSelection into the bytes of a text report. BuildReport
 * writes the sections in a fixed order into one ReportText, and all text passes through its Line
 * method, which is where the line ends are added. In the grids row 0 is the heading, while the
 * per-match lists start with the first match, so grid row r reads them at r - 1. The result is
 * handed back as a string; writing it to disk is left to the caller.
 */
#include "files/Report.h"

#include <algorithm>

namespace harvel {

// The result is a reference, so the empty list is static: it outlives the call and a caller can
// loop over it directly.
const std::vector<std::string>& ReportSource::MotorDetail(int motor) const {
    static const std::vector<std::string> kNone;
    return motorDetail ? motorDetail(motor) : kNone;
}

namespace {

constexpr std::string_view kLineEnd = "\r\n";

class ReportText {
public:
    // One report line per part of `text` between its line breaks.
    void Line(std::string_view text) {
        // An empty text still has one part, so Line("") writes a blank line, and "a\nb" writes two
        // lines.
        for (std::string_view line : ReportLinesOf(text)) {
            bytes_.append(line);
            bytes_.append(kLineEnd);
        }
    }

    // The seven-line box that opens a section.
    void Box(std::string_view title, bool processBox, bool inputBox) {
        // The flags change only trailing blanks: `processBox` adds one after the top rule,
        // `inputBox` leaves two instead of three after the title.
        const std::string underscores(67, '_');
        Line("");
        Line("");
        Line(" " + underscores + (processBox ? " " : ""));
        Line("|" + std::string(67, ' ') + "|");
        Line("    " + std::string(title) + (inputBox ? "  " : "   "));
        Line("|" + underscores + "|");
        Line("");
    }

    void ParameterRows(const GridRows& rows) {
        // Starts below the heading row, so an empty grid or one with only a heading writes
        // nothing.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            auto cell = [&row](std::size_t c) -> std::string_view {
                // A row with fewer than four cells is legal; the absent ones read as empty text.
                return c < row.size() ? std::string_view(row[c]) : std::string_view();
            };
            // Cells "v", "12", "mm", " x" give "  v     = 12        [mm        ] x".
            Line("  " + PadRight(cell(0), 5) + " = " + PadRight(cell(1), 10) + "[" + PadRight(cell(2), 10) +
                 "]" + std::string(cell(3)));
        }
    }

    // Moves the text out, so this has to be the last call on the object.
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// The motor of a data row: the catalogue row the run recorded for it. A row
// without one names no motor (never looked up by its model name: two series
// share model names).
const CMOTORSPC* MotorOfRow(const ReportSource& source, std::size_t dataRow) {
    // The test for row 0 must come before the subtraction, which would wrap around for an unsigned
    // 0.
    if (source.motors == nullptr || dataRow < 1 || dataRow - 1 >= source.matchMotorRows.size()) {
        return nullptr;
    }
    const int index = source.matchMotorRows[dataRow - 1];
    // The sign is tested before the cast, since -1 stands for no motor and would turn into a huge
    // index.
    if (index < 0 || static_cast<std::size_t>(index) >= source.motors->size()) {
        return nullptr;
    }
    return &(*source.motors)[static_cast<std::size_t>(index)];
}

}  // namespace

// The parts are views into `text`, which must outlive them. There is at least one part, even for
// an empty text.
std::vector<std::string_view> ReportLinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one break, so "a\r\nb" has two parts; "a\n\rb" has three, the middle one
        // empty.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

ReportSelection ReportSelection::Everything(int matchCount) {
    ReportSelection selection;
    // A negative count is taken as no matches; cast directly it would ask for an enormous list.
    const auto count = static_cast<std::size_t>(matchCount > 0 ? matchCount : 0);
    selection.matches.assign(count, true);
    selection.details.assign(count, true);
    return selection;
}

namespace {

// The columns `text` takes in a fixed-width font: one per character, two
// for the wide characters of East Asian scripts.
std::size_t ColumnsOf(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 sequence. A stray continuation byte (0x80 to
        // 0xBF) counts as one narrow character, so the walk always moves on.
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 1;
        char32_t code = lead;
        // A sequence cut off by the end of the text is not decoded, which keeps the reads below
        // inside it; its lead byte counts as one column.
        if (length > 1 && i + length <= text.size()) {
            // Keeps the payload bits of the lead byte. For E8 A8 88 the mask is 0x0F, leaving 8,
            // and the loop builds 0x8A08, a wide character of two columns.
            code = lead & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k) {
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
        }
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                          (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                          (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

}  // namespace

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
    // Text already wide enough is left whole, and the unsigned subtraction cannot wrap.
    if (padded.size() < width) {
        padded.append(width - padded.size(), ' ');
    }
    return padded;
}

std::string BuildReport(const ReportSource& source, const ReportSelection& selection) {
    ReportText out;
    out.Line(source.mechanismName);
    if (!source.builtInCatalogue && !source.catalogueLine.empty()) {
        out.Line(source.catalogueLine);
    }
    if (!source.failureLine.empty()) {
        out.Line(source.failureLine);
    }

    if (selection.inputs) {
        out.Box(source.titles.inputs, false, true);
        out.ParameterRows(source.inputRows);
    }
    if (selection.process) {
        out.Box(source.titles.process, true, false);
        for (const std::string& line : source.memo) {
            out.Line(line);
        }
    }
    if (selection.results) {
        out.Box(source.titles.results, false, false);
        out.ParameterRows(source.resultRows);
    }

    // An empty grid lacks even the heading row, and subtracting 1 from its size would wrap around.
    const std::size_t dataRows = source.matchRows.empty() ? 0 : source.matchRows.size() - 1;

    const bool anyMatch = selection.AnyMatchChosen(dataRows);
    // The "all" flag alone only opens the section with its box; which rows are listed depends on
    // the per-match flags.
    if (selection.allMatches || anyMatch) {
        out.Box(source.titles.matches, false, false);
        if (anyMatch) {
            // The grid's columns and the margin, each as wide as its widest
            // text and two blanks, so that no two headings run together.
            std::vector<std::vector<std::string>> rows;
            for (std::size_t r = 0; r < source.matchRows.size(); ++r) {
                rows.push_back(source.matchRows[r]);
                if (!source.marginHeading.empty()) {
                    // The heading row gets the margin heading; a match without a recorded margin
                    // gets an empty cell.
                    rows.back().push_back(r == 0                               ? source.marginHeading
                                          : r - 1 < source.matchMargins.size() ? source.matchMargins[r - 1]
                                                                               : std::string());
                }
            }
            std::vector<std::size_t> widths;
            for (const std::vector<std::string>& row : rows) {
                widths.resize(std::max(widths.size(), row.size()), 0);
                for (std::size_t c = 0; c < row.size(); ++c) {
                    // Measured over all rows, also those not chosen, so the columns do not shift
                    // with the selection. A widest text of 4 columns gives a width of 6.
                    widths[c] = std::max(widths[c], ColumnsOf(row[c]) + 2);
                }
            }
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // The heading row is written whatever is chosen.
                if (r != 0 && !selection.MatchChosen(r)) {
                    continue;
                }
                std::string line = "  ";
                for (std::size_t c = 0; c < rows[r].size(); ++c) {
                    line += rows[r][c];
                    if (c + 1 < rows[r].size()) {
                        // At least two blanks, as the width includes them for the widest text. The
                        // last cell gets none, so no line ends in padding.
                        line.append(widths[c] - ColumnsOf(rows[r][c]), ' ');
                    }
                }
                out.Line(line);
            }
        }
    }

    // The gearhead in use, beside the matches it was chosen for.
    if (!source.pairLines.empty()) {
        out.Line("");
        for (const std::string& line : source.pairLines) {
            out.Line(line);
        }
    }

    const bool anyDetail = selection.AnyDetailChosen(dataRows);
    if (selection.allDetails || anyDetail) {
        out.Box(source.titles.details, false, false);
        if (anyDetail) {
            // Row 0 holds the headings and names no motor.
            for (std::size_t r = 1; r < source.matchRows.size(); ++r) {
                if (!selection.DetailChosen(r)) {
                    continue;
                }
                const CMOTORSPC* motor = MotorOfRow(source, r);
                // Without a motor there is no model to head the block, so the whole block is left
                // out.
                if (motor == nullptr) {
                    continue;
                }
                out.Line("");
                out.Line(std::string(69, '*'));
                out.Line("*******************[   " + motor->asModel + "   ]*******************");
                for (const std::string& line : source.reportLines) {
                    out.Line(line);
                }
                // The index is in range here: MotorOfRow returned a motor only after checking it.
                for (const std::string& line : source.MotorDetail(source.matchMotorRows[r - 1])) {
                    out.Line(line);
                }
                if (r - 1 < source.matchUtilisation.size()) {
                    for (const std::string& line : source.matchUtilisation[r - 1]) {
                        out.Line(line);
                    }
                }
            }
        }
    }
    return out.Take();
}

}  // namespace harvel
