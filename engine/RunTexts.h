#pragma once
// What a calculation's lines are written with and where they go, as two
// small interfaces, so that the steps of a calculation (RunContext and the
// mechanisms) know nothing of the session that runs them.
//
// RunTexts gives the texts a line is composed of: messages and symbols of
// the language in use, the items' names and shown units, the range line and
// a fault's description. RunOutput takes what Calculate writes: the process
// lines by their routing codes and the message boxes. The session implements
// both; a numeric evaluation has neither and composes no text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/SizingInputs.h"

namespace harvel {

// Routing codes of the process lines: code mod 100 = 10 reaches the memo,
// code mod 100 = 1 reaches it while diagnostics are on, (code mod 1000) div
// 100 = 1 reaches the report lines. A motor's line (RunContext::MotorLine)
// also belongs to that motor's detail (SizingSession::MotorDetail).
inline constexpr int kDetailOnly = 0;
inline constexpr int kDiagnostic = 1;
inline constexpr int kMemo = 10;
inline constexpr int kMemoAndReport = 110;

inline bool ReachesMemo(int code, bool diagnosticsOn) {
    return code % 100 == kMemo || (code % 100 == kDiagnostic && diagnosticsOn);
}
inline bool ReachesReport(int code) {
    return (code % 1000) / 100 == 1;
}
// Whether a line with routing code `code` reaches the process text or the
// report.
inline bool ReachesProcessText(int code, bool diagnosticsOn) {
    return ReachesMemo(code, diagnosticsOn) || ReachesReport(code);
}

// The detail lines of every motor of the catalogue.
using MotorDetails = std::vector<std::vector<std::string>>;

class RunTexts {
public:
    virtual ~RunTexts() = default;
    // Message `number` of the main window's section, else `defaultText`.
    virtual std::string Msg(int number, std::string_view defaultText) const = 0;
    // Symbol `number` of section "ABB" (Δ, π, ρ, θ, μ, η), else `defaultText`.
    virtual std::string Symbol(int number, std::string_view defaultText) const = 0;
    // The unit item `item` shows, "(mm)", and its name.
    virtual const std::string& Unit(int item) const = 0;
    virtual std::string ItemName(int item) const = 0;
    // The inertia-ratio line of the first screening's heading.
    virtual std::string RangeLine(const Properties& properties) const = 0;
    // An arithmetic fault's description in the language in use.
    virtual std::string FaultText(std::string_view fault) const = 0;
};

class RunOutput {
public:
    virtual ~RunOutput() = default;
    virtual bool DiagnosticsOn() const = 0;
    virtual void AddProcessLine(int code, std::string text) = 0;
    // A message box of the run, kept as what the run told.
    virtual void ShowRunMessage(std::string text) = 0;
};

}  // namespace harvel
