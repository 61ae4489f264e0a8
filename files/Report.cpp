#include "files/Report.h"

namespace harvel {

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
        for (std::string_view line : ReportLinesOf(text)) {
            bytes_.append(line);
            bytes_.append(kLineEnd);
        }
    }

    // The seven-line box that opens a section.
    void Box(std::string_view title, bool processBox, bool inputBox) {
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
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            auto cell = [&row](std::size_t c) -> std::string_view {
                return c < row.size() ? std::string_view(row[c]) : std::string_view();
            };
            Line("  " + PadRight(cell(0), 5) + " = " + PadRight(cell(1), 10) + "[" + PadRight(cell(2), 10) +
                 "]" + std::string(cell(3)));
        }
    }

    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// The motor of a data row: the catalogue row the run recorded for it. A row
// without one names no motor (never looked up by its model name: two series
// share model names).
const CMOTORSPC* MotorOfRow(const ReportSource& source, std::size_t dataRow) {
    if (source.motors == nullptr || dataRow < 1 || dataRow - 1 >= source.matchMotorRows.size()) {
        return nullptr;
    }
    const int index = source.matchMotorRows[dataRow - 1];
    if (index < 0 || static_cast<std::size_t>(index) >= source.motors->size()) {
        return nullptr;
    }
    return &(*source.motors)[static_cast<std::size_t>(index)];
}

}  // namespace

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
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

ReportSelection ReportSelection::Everything(int matchCount) {
    ReportSelection selection;
    const auto count = static_cast<std::size_t>(matchCount > 0 ? matchCount : 0);
    selection.matches.assign(count, true);
    selection.details.assign(count, true);
    return selection;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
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

    const std::size_t dataRows = source.matchRows.empty() ? 0 : source.matchRows.size() - 1;

    const bool anyMatch = selection.AnyMatchChosen(dataRows);
    if (selection.allMatches || anyMatch) {
        out.Box(source.titles.matches, false, false);
        if (anyMatch) {
            for (std::size_t r = 0; r < source.matchRows.size(); ++r) {
                if (r != 0 && !selection.MatchChosen(r)) {
                    continue;
                }
                std::string line = "  ";
                for (const std::string& cell : source.matchRows[r]) {
                    line += PadRight(cell, 20);
                }
                out.Line(line);
            }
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
                if (motor == nullptr) {
                    continue;
                }
                out.Line("");
                out.Line(std::string(69, '*'));
                out.Line("*******************[   " + motor->asModel + "   ]*******************");
                for (const std::string& line : source.reportLines) {
                    out.Line(line);
                }
                for (const std::string& line : source.MotorDetail(source.matchMotorRows[r - 1])) {
                    out.Line(line);
                }
            }
        }
    }
    return out.Take();
}

}  // namespace harvel
