#pragma once
// RunContext: what the mechanism calculations compute on. It holds the values
// and the motors' figures of one run and, when Calculate runs, the session
// that its lines go to. The steps write each line through Line or MotorLine
// with a function that composes it; in a numeric evaluation (no session) the
// function is never called, so no text is composed. The formulas exist once
// and both runs take the same steps, faults included.

#include <string>
#include <string_view>
#include <utility>

#include "engine/Evaluation.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"

namespace harvel {

class RunContext {
public:
    // A numeric run when `session` is null.
    RunContext(const EvaluationInputs& inputs, NumericRun& run, SizingSession* session)
        : inputs_(inputs), run_(run), session_(session) {}

    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    Mechanism mechanism() const { return inputs_.mechanism; }
    UnitSystem unitSystem() const { return inputs_.unitSystem; }
    const Properties& properties() const { return inputs_.properties; }

    double Value(int item) const { return run_.values[static_cast<std::size_t>(item)]; }
    double& RunValue(int item) { return run_.values[static_cast<std::size_t>(item)]; }
    // The catalogue data of a motor, in the run's unit system.
    const CMOTORSPC& Motor(int motor) const { return (*inputs_.motors)[static_cast<std::size_t>(motor)]; }
    MotorFigures& RunMotor(int motor) { return run_.motors[static_cast<std::size_t>(motor)]; }
    NumericRun& run() { return run_; }

    // Whether the run writes its lines (Calculate) or only computes.
    bool Texts() const { return session_ != nullptr; }

    // A process line (routing code as AddProcessLine), composed only when
    // the run writes its lines.
    template <class Compose>
    void Line(int code, Compose&& compose) {
        if (session_ != nullptr) {
            session_->AddProcessLine(code, std::forward<Compose>(compose)());
        }
    }
    // A line of a motor's detail (and the process text by its code).
    template <class Compose>
    void MotorLine(int motor, int code, Compose&& compose) {
        if (session_ != nullptr) {
            session_->AddMotorLine(motor, code, std::forward<Compose>(compose)());
        }
    }
    // A message box, shown only by Calculate.
    template <class Compose>
    void ShowMessage(Compose&& compose) {
        if (session_ != nullptr) {
            session_->dialogs().ShowMessage(std::forward<Compose>(compose)());
        }
    }

    // ---- Texts, for the composing functions only (they need the session)
    std::string Msg(int number, std::string_view defaultText) const {
        return session_->Msg(number, defaultText);
    }
    std::string Delta() const { return session_->Delta(); }
    std::string Pi() const { return session_->Pi(); }
    std::string Rho() const { return session_->Rho(); }
    std::string Theta() const { return session_->Theta(); }
    std::string Mu() const { return session_->Mu(); }
    std::string Eta() const { return session_->Eta(); }
    const std::string& Unit(int item) const { return session_->Unit(item); }
    // value text + unit of an item, as the result lines end.
    std::string ValueWithUnit(int item) const { return FormatNumber(Value(item)) + Unit(item); }
    std::string RangeLine() const { return session_->RangeLine(); }
    std::string FaultText(std::string_view fault) const { return session_->FaultText(fault); }
    std::string ItemName(int item) const { return session_->items()[static_cast<std::size_t>(item)].Name; }

private:
    const EvaluationInputs& inputs_;
    NumericRun& run_;
    SizingSession* session_;
};

// ---- Steps every mechanism shares (SharedSteps.cpp)
// Section 2: tR, tE, tM and tP; false when tE is negative.
bool MotionTimes(RunContext& s);
// NV against every motor's maximum speed.
void MaxSpeedCheck(RunContext& s);
// The first screening: Ttyp > TL and the inertia ratio JL/JM in its range.
// False when a bound of the assigned range is no number (the torque test
// still judges every motor) or a motor's ratio cannot be worked out (it and
// every motor after it are no candidates).
bool FirstScreening(RunContext& s, double JL, double TL);
// The final checks of the candidates: Ttyp > Trms and every peak torque
// below Tmax; notes whether a passing motor needs an external resistor.
void FinalMotorChecks(RunContext& s, bool fourPeakTorques);
// Sections 1 to 9 of `mechanism`; false when the motion times stop it.
// Throws CalculationFault where a formula faults.
bool RunSections(RunContext& s, const MechanismCalculation& mechanism);

}  // namespace harvel
