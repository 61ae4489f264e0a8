#pragma once
// The result report: a plain text file of the chosen sections of the last
// calculation, for reading only.
//
// The writer works on plain inputs (the grids as rows of cell texts, the
// memo lines, the report line list, the motor records), so it runs the same
// for the window, the command line and the tests. Every line ends with CR LF;
// padded fields count UTF-8 bytes and never cut a longer text. A match's
// motor is found by the catalogue row recorded for its grid row, so two
// series that share a model name still get their own detail lines; a row
// without a recorded catalogue row has no detail block.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/MotorCatalogue.h"

namespace harvel {

using GridRows = std::vector<std::vector<std::string>>;  // row 0 is the header

// Which sections and matches go into the report.
struct ReportSelection {
    bool inputs = true;      // "輸入參數"
    bool process = true;     // "計算過程"
    bool results = true;     // "計算結果"
    bool allMatches = true;  // "全部建議選配"
    bool allDetails = true;  // "全部選配詳細內容"
    // One flag per data row of the matches grid (row r at index r - 1):
    // chosen for the matches section, and for the details section.
    std::vector<bool> matches;
    std::vector<bool> details;

    // Everything checked, as the command line writes it.
    static ReportSelection Everything(int matchCount);

    // Whether the match in grid row `gridRow` (1 for the first) is chosen
    // for the matches section, or for the details section.
    bool MatchChosen(std::size_t gridRow) const { return Chosen(matches, gridRow); }
    bool DetailChosen(std::size_t gridRow) const { return Chosen(details, gridRow); }
    // Whether any of the grid's `dataRows` matches is chosen for the section.
    bool AnyMatchChosen(std::size_t dataRows) const { return AnyChosen(matches, dataRows); }
    bool AnyDetailChosen(std::size_t dataRows) const { return AnyChosen(details, dataRows); }

private:
    static bool Chosen(const std::vector<bool>& flags, std::size_t gridRow) {
        return gridRow >= 1 && gridRow - 1 < flags.size() && flags[gridRow - 1];
    }
    static bool AnyChosen(const std::vector<bool>& flags, std::size_t dataRows) {
        for (std::size_t i = 0; i < flags.size() && i < dataRows; ++i) {
            if (flags[i]) {
                return true;
            }
        }
        return false;
    }
};

// The five section titles, as looked up in the message table.
struct ReportTitles {
    std::string inputs = "使用者輸入參數";  // message 98
    std::string process = "計算過程";       // message 95
    std::string results = "計算結果參數";   // message 96
    std::string matches = "建議選配";       // message 97
    std::string details = "選配詳細內容";   // message 99
};

struct ReportSource {
    std::string mechanismName;  // stModeName
    // A run that did not finish: the line saying so, where and why, below
    // the title; empty for a run that succeeded.
    std::string failureLine;
    GridRows inputRows;             // sgPar1
    std::vector<std::string> memo;  // moRlt
    GridRows resultRows;            // sgPar3
    GridRows matchRows;             // sgMotorRlt
    // The matches table's last column: its heading and, for each data row of
    // matchRows (index r - 1), the margin the window shows ("42 % (Trms)",
    // "over limit: |TA|", ...). No column where the heading is empty.
    std::string marginHeading;
    std::vector<std::string> matchMargins;
    std::vector<int> matchMotorRows;  // catalogue row of each data row of matchRows
                                      // (grid row r at index r - 1; -1: no motor)
    // For each data row of matchRows (index r - 1), the match's use of
    // every limit, written below its detail: a heading and one line a limit
    // ("Peak torque: |TA| 0.5 / Tmax 1 N.m = 50 %", "Drive peak time: not
    // rated"). None where empty.
    std::vector<std::vector<std::string>> matchUtilisation;
    std::vector<std::string> reportLines;  // vsReport
    const MotorCatalogue* motors = nullptr;
    // The catalogue the matches come from, named with its digest; the text
    // report names a catalogue other than the built-in one below the title.
    std::string catalogueLine;
    bool builtInCatalogue = true;
    // The motor and gearhead pair in use: its heading, then its checks and
    // the drive's current limit (none where no pair belongs to the results).
    std::vector<std::string> pairLines;
    // The detail lines of a catalogue row (none when not set).
    std::function<const std::vector<std::string>&(int motor)> motorDetail;
    ReportTitles titles;

    // The detail lines of catalogue row `motor`.
    const std::vector<std::string>& MotorDetail(int motor) const;
};

// The report's lines of `text`: one per part between line breaks (CR LF,
// CR or LF), so a text holding breaks never makes one line of the file.
std::vector<std::string_view> ReportLinesOf(std::string_view text);

// `text` left-aligned in at least `width` bytes ("%-0<width>s").
std::string PadRight(std::string_view text, std::size_t width);

// The report as the bytes of the file.
std::string BuildReport(const ReportSource& source, const ReportSelection& selection);

// Fixed texts of the report command.
inline constexpr std::string_view kReportFileFilter = "*.txt|*.txt|ALL|*.*";
inline constexpr std::string_view kReportFileExtension = "txt";
inline constexpr std::string_view kWriteFileFailed = "Write File Failed !";

}  // namespace harvel
