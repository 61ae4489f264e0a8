#pragma once
// A sizing session with built-in texts (language tables from an empty folder
// of its own) and recorded dialogs, under the "C" locale; its motion profile
// painted on a recording canvas when asked.

#include <clocale>
#include <filesystem>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "engine/RunContext.h"
#include "engine/SizingSession.h"

namespace harvel {

// The steps of a run and the state they work on, for the tests that judge
// one step on a prepared catalogue (the screening, the final checks, the
// listing of matches). Nothing outside the tests reaches them.
class SessionInternals {
public:
    static MotorCatalogue& Motors(SizingSession& s) { return s.motors_; }
    static Properties& PropertiesOf(SizingSession& s) { return s.properties_; }
    static std::vector<std::string>& Memo(SizingSession& s) { return s.moRlt_; }
    static const std::vector<int>& MatchRows(const SizingSession& s) { return s.matchMotorRows_; }
    static void FinalChecks(SizingSession& s, bool fourPeakTorques, MotorDetails* details = nullptr) {
        s.FinalChecks(fourPeakTorques, details);
    }
    // Runs `step` as Calculate does, with every motor's detail lines kept.
    static MotorDetails WithDetails(SizingSession& s, const std::function<void(RunContext&)>& step) {
        MotorDetails details;
        s.WithRunContext(step, &details);
        return details;
    }
    static int ListSuggestedMatches(SizingSession& s) { return s.ListSuggestedMatches(); }
};

}  // namespace harvel

namespace harvel::test {

// A project of examples/.
inline std::string Example(const char* name) {
    return (std::filesystem::path(HARVEL_SOURCE_DIR) / "examples" / name).string();
}

struct CLocale {
    CLocale() { std::setlocale(LC_ALL, "C"); }
};

struct SessionHarness {
    CLocale locale;
    TempFolder folder;
    LanguageTables tables{folder.path()};
    RecordingDialogs dialogs;
    SizingSession session{tables, dialogs};

    SessionHarness() { tables.LoadLanguageTables(); }

    int Row(int item) const { return session.sgPar1().RowOfItem(item); }

    // The motion profile as a view paints it now.
    RecordingCanvas Painted() const {
        RecordingCanvas canvas;
        session.PaintProfile(canvas);
        return canvas;
    }

    // Types `text` into the value cell of input `item`, after choosing `unit`
    // when one is given.
    void Type(int item, const std::string& text, const std::string& unit = {}) {
        const int row = Row(item);
        if (!unit.empty()) {
            session.ChooseUnit(GridId::Par1, row, unit);
        }
        session.TypeValue(GridId::Par1, row, text);
    }

    // Lines of the memo that contain `piece`.
    int CountMemoLines(const std::string& piece) const {
        int n = 0;
        for (const std::string& line : session.moRlt()) {
            n += line.find(piece) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

}  // namespace harvel::test
