#pragma once
// RunContext: what the mechanism calculations compute on. It holds the inputs
// and the figures of one run and, when the run writes texts, what its lines
// are composed with (RunTexts) and, when Calculate runs, where they go
// (RunOutput); it knows nothing of the session. The steps write each line through Line or MotorLine
// with a function that composes it; in a numeric evaluation (no session) the
// function is never called, so no text is composed. The formulas exist once
// and both runs take the same steps, faults included.

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Evaluation.h"
#include "engine/RunTexts.h"
#include "model/NumberText.h"
#include "model/ParameterCatalogue.h"
#include "model/SizeItem.h"

namespace harvel {

class RunContext {
public:
    // A numeric run: no texts.
    RunContext(const SizingInputs& inputs, NumericRun& run) : inputs_(inputs), run_(run) {}
    // Calculate's run: its lines composed with `texts` go to `output`, which
    // also keeps every motor's detail lines in `details` when given.
    RunContext(const SizingInputs& inputs, NumericRun& run, const RunTexts& texts, RunOutput& output,
               MotorDetails* details = nullptr)
        : inputs_(inputs),
          run_(run),
          texts_(&texts),
          calculate_(&output),
          diagnostics_(output.DiagnosticsOn()),
          details_(details) {}
    // A run that writes only the detail lines of `motor` (of every motor when
    // negative) into `details`: the same steps as the Calculate it repeats,
    // so its lines are that run's. It shows no message.
    RunContext(const SizingInputs& inputs, NumericRun& run, const RunTexts& texts, int motor,
               MotorDetails& details)
        : inputs_(inputs),
          run_(run),
          texts_(&texts),
          detailFirst_(motor < 0 ? 0 : motor),
          detailEnd_(motor < 0 ? MotorCount() : motor + 1),
          details_(&details) {}
    // The same for the motors `first` to `end` (not included).
    RunContext(const SizingInputs& inputs, NumericRun& run, const RunTexts& texts, int first, int end,
               MotorDetails& details)
        : inputs_(inputs),
          run_(run),
          texts_(&texts),
          detailFirst_(first),
          detailEnd_(end),
          details_(&details) {}

    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    Mechanism mechanism() const { return inputs_.mechanism; }
    UnitSystem unitSystem() const { return inputs_.unitSystem; }
    const Properties& properties() const { return inputs_.properties; }
    const RatioRange& ratioRange() const { return inputs_.ratioRange; }

    double Value(int item) const { return run_.values[static_cast<std::size_t>(item)]; }
    // The item the run works out: its value from now on, and marked as computed.
    double& RunValue(int item) {
        run_.computed.set(static_cast<std::size_t>(item));
        return run_.values[static_cast<std::size_t>(item)];
    }
    // The catalogue data of a motor, in the run's unit system.
    const CMOTORSPC& Motor(int motor) const { return (*inputs_.motors)[static_cast<std::size_t>(motor)]; }
    MotorFigures& RunMotor(int motor) { return run_.motors[static_cast<std::size_t>(motor)]; }
    // The number of motors in the run's catalogue.
    int MotorCount() const { return static_cast<int>(inputs_.motors->size()); }
    NumericRun& run() { return run_; }

    // Whether the run writes lines (Calculate, or a motor's detail) or only
    // computes.
    bool Texts() const { return texts_ != nullptr; }
    // Whether lines of `motor` may be written: texts that only its lines use
    // are composed when this holds. Calculate writes a motor's lines only
    // where they reach the process text (its detail is composed when it is
    // asked for, SizingSession::MotorDetail).
    bool MotorTexts(int motor) const { return ToDetail(motor) || (calculate_ != nullptr && diagnostics_); }

    // A process line (routing code as AddProcessLine), composed only when
    // Calculate writes its lines.
    template <class Compose>
    void Line(int code, Compose&& compose) {
        if (calculate_ != nullptr) {
            calculate_->AddProcessLine(code, std::forward<Compose>(compose)());
        }
    }
    // A line of a motor's detail, which the process text also gets by its
    // code; composed only where it goes.
    template <class Compose>
    void MotorLine(int motor, int code, Compose&& compose) {
        // A numeric run writes no line: the test that says so stays small
        // enough to be inlined into the per-motor loops of the sweeps.
        if (details_ == nullptr && calculate_ == nullptr) {
            return;
        }
        WriteMotorLine(motor, code, std::forward<Compose>(compose));
    }
    template <class Compose>
    [[gnu::noinline]] void WriteMotorLine(int motor, int code, Compose&& compose) {
        const bool toDetail = ToDetail(motor);
        const bool toProcess = calculate_ != nullptr && ReachesProcessText(code, diagnostics_);
        if (!toDetail && !toProcess) {
            return;
        }
        std::string line = std::forward<Compose>(compose)();
        if (toDetail) {
            std::vector<std::string>& detail = (*details_)[static_cast<std::size_t>(motor)];
            if (detail.empty()) {
                detail.reserve(kDetailLinesReserved);
            }
            if (!toProcess) {
                detail.push_back(std::move(line));
                return;
            }
            detail.push_back(line);
        }
        if (toProcess) {
            calculate_->AddProcessLine(code, std::move(line));
        }
    }
    // A message box, shown only by Calculate.
    template <class Compose>
    void ShowMessage(Compose&& compose) {
        if (calculate_ != nullptr) {
            calculate_->ShowRunMessage(std::forward<Compose>(compose)());
        }
    }

    // ---- Texts, for the composing functions only (they need RunTexts)
    std::string Msg(int number, std::string_view defaultText) const {
        return texts_->Msg(number, defaultText);
    }
    std::string Delta() const { return texts_->Symbol(999, "Δ"); }
    std::string Pi() const { return texts_->Symbol(998, "π"); }
    std::string Rho() const { return texts_->Symbol(1009, "ρ"); }
    std::string Theta() const { return texts_->Symbol(1010, "θ"); }
    std::string Mu() const { return texts_->Symbol(1011, "μ"); }
    std::string Eta() const { return texts_->Symbol(1012, "η"); }
    const std::string& Unit(int item) const { return texts_->Unit(item); }
    // value text + unit of an item, as the result lines end.
    std::string ValueWithUnit(int item) const { return FormatNumber(Value(item)) + Unit(item); }
    // The value of an input in the first unit it is offered in (the run
    // computes in base units; the cell may show another): "1(mm)".
    std::string InputValueWithUnit(int item) const { return InputValueWithUnit(item, Value(item)); }
    std::string InputValueWithUnit(int item, double value) const {
        const std::string unit =
            FirstUnitOf(UnitListFor(item, inputs_.mechanism, inputs_.unitSystem)).value_or(std::string());
        const double factor = BaseUnitFactor(inputs_.unitSystem, unit).value_or(1.0);
        return FormatNumber(value / factor) + (unit.empty() ? std::string() : "(" + unit + ")");
    }
    std::string RangeLine() const { return texts_->RangeLine(inputs_.properties); }
    std::string FaultText(std::string_view fault) const { return texts_->FaultText(fault); }
    std::string ItemName(int item) const { return texts_->ItemName(item); }

private:
    // A motor's detail has about this many lines; room for them is made at once.
    static constexpr std::size_t kDetailLinesReserved = 48;

    bool ToDetail(int motor) const {
        return details_ != nullptr && motor >= detailFirst_ && motor < detailEnd_ && motor < MotorCount();
    }

    const SizingInputs& inputs_;
    NumericRun& run_;
    const RunTexts* texts_ = nullptr;  // what lines are composed with (Calculate and detail runs)
    RunOutput* calculate_ = nullptr;   // where Calculate's lines and messages go
    bool diagnostics_ = false;
    // The motors whose detail lines are written (when `details_` is given):
    // first to end (not included); every motor unless a detail run says.
    int detailFirst_ = 0;
    int detailEnd_ = std::numeric_limits<int>::max();
    MotorDetails* details_ = nullptr;
};

// ---- Steps every mechanism shares (SharedSteps.cpp)
// Section 2: tR, tE, tM and tP; false when tE is negative.
bool MotionTimes(RunContext& s);
// NV against every motor's maximum speed.
void MaxSpeedCheck(RunContext& s);
// The first screening: Ttyp > TL and the inertia ratio JL/JM in its range.
// False when a bound of the assigned range is no number (the torque test
// still judges every motor) or a motor's ratio cannot be worked out (that
// motor is no candidate; the others are judged as ever).
bool FirstScreening(RunContext& s, double JL, double TL);
// The diagnostic line of a motor's inertia ratio `ratioText` against the
// range: verdict 1 above max m, 0 inside, -1 below min m.
std::string RatioVerdictLine(int verdict, const std::string& ratioText, double maxM, double minM);
// The final checks of the candidates: Ttyp > Trms, every peak torque below
// Tmax, and the limits of the motor's cycle that can reject it
// (CycleLimitRejects: the envelope the catalogue gives, the rated peak time
// and heating); notes whether a passing motor needs an external resistor.
// `limits` (one per motor, from WriteLimitUses with the run's loads) saves
// judging the cycle again; without, it is judged here where it can reject.
void FinalMotorChecks(RunContext& s, bool fourPeakTorques,
                      const std::vector<std::array<LimitUse, kLimitCount>>* limits = nullptr);
// Sections 1 to 9 of `mechanism`; false when the motion times stop it.
// Throws CalculationFault where a formula faults.
bool RunSections(RunContext& s, const MechanismCalculation& mechanism);

}  // namespace harvel
