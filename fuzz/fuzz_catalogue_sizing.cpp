// Any bytes as a motor catalogue that a sizing then uses: the first byte
// picks the mechanism and the unit system, the rest is the catalogue file.
// A catalogue the reader takes is put in use and Calculate runs on the
// mechanism's default inputs; then
// - no motor's fault drops another: each motor passes or fails in the whole
//   catalogue exactly as it does in a catalogue of its own (for small
//   catalogues), and the run ends as every one-motor run does;
// - every match listed is a motor that passes, and the figures of a passing
//   motor are finite;
// - the ratio explorer judges every motor at a few ratios without a fault
//   that another motor caused.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/Evaluation.h"
#include "engine/RatioExplorer.h"
#include "engine/SizingSession.h"
#include "model/CatalogueFile.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Catalogues up to this size are also sized a motor at a time.
constexpr std::size_t kSizedAlone = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    if (size < 1) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!ReadCatalogue(bytes).ok()) {
        return 0;
    }

    // One session for the whole run, as a window that opens file after file.
    static LanguageTables tables;
    static RecordingDialogs dialogs;
    static SizingSession session(tables, dialogs);
    dialogs.messages.clear();
    session.NewProject();
    session.SelectMechanism(*MechanismFromIndex(data[0] % 7));
    session.SetUnitSystem((data[0] / 7) % 2 == 0 ? UnitSystem::SI : UnitSystem::MI);
    Check(session.UseCatalogueFile(bytes, "fuzz.csv").empty());
    const bool succeeded = session.bbCalculateClick();

    // The matches are motors that pass every check.
    for (int r = 1; r < session.sgMotorRlt().RowCount(); ++r) {
        const int motor = session.MatchMotorRow(r);
        if (motor >= 0) {
            Check(succeeded && session.motors()[static_cast<std::size_t>(motor)].nPass == 1);
            Check(std::isfinite(session.motors()[static_cast<std::size_t>(motor)].dTrms));
        }
    }

    // The same inputs, evaluated for the whole catalogue and for each motor alone.
    SizingInputs inputs;
    if (!session.SizingInputsNow(inputs)) {
        return 0;
    }
    const NumericRun all = Evaluate(inputs, std::nan(""));
    Check(all.outcome != RunOutcome::Calculated || succeeded);
    if (session.motors().size() <= kSizedAlone) {
        for (std::size_t k = 0; k < session.motors().size(); ++k) {
            const MotorCatalogue one{session.motors()[k]};
            SizingInputs alone = inputs;
            alone.motors = &one;
            const NumericRun single = Evaluate(alone, std::nan(""));
            // A fault of the inputs ends both; no motor's fault ends the others' run.
            Check(single.outcome == all.outcome);
            if (all.outcome == RunOutcome::Calculated) {
                Check(single.Passes(0) == all.Passes(static_cast<int>(k)));
            }
        }
        // The explorer's oracle at a few ratios: a verdict for every motor.
        if (const RatioOracle oracle = NumericOracle(session)) {
            std::vector<RatioVerdict> verdicts(session.motors().size());
            for (double ratio : {1.0, 3.0, 10.0, 100.0}) {
                oracle(ratio, verdicts);
                for (const RatioVerdict& v : verdicts) {
                    Check(!v.passes || v.smallestMargin.has_value() || !v.governing.has_value());
                }
            }
        }
    }
    return 0;
}
