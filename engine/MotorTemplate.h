#pragma once
// The common frame of a mechanism calculation and the per-motor template
// (sections 5 to 9), written once for all mechanisms and shaped by each
// mechanism's MechanismVariant.

#include <string>

#include "engine/MechanismVariant.h"
#include "engine/SizingResult.h"

namespace harvel {

class SizingSession;
class RunContext;

// The whole calculation of one mechanism: memo cleared, title, input check,
// sections 1 to 9, motion profile. Returns how it ended: refused by the
// input check, stopped by the motion times, failed on an arithmetic fault
// (CalculationFault), or succeeded; the fault shows the mechanism's error box. Lines written before a stop
// stay. A mechanism without its steps shows its error box at once.
RunEnd RunMechanism(SizingSession& session, const MechanismCalculation& mechanism);

// The end of section 1: ΔP := 0.0001 x ΔS (10000 pulses per revolution) and
// its line, after the mechanism has set ΔS and written its line.
void TravelPerPulse(RunContext& session);
// Section 5: NV = V / ΔS, the maximum speed check and the speed listing.
void MotorSpeedSection(RunContext& session, const MechanismVariant& variant);
// Section 6: the first screening (FirstCheckMotor) and its listing.
void ScreeningSection(RunContext& session, const MechanismVariant& variant);
// The listing after a screening: one numbered line per candidate, a "(x)"
// line per rejected motor while cbShowNoMatchM is checked. Returns the count.
int ScreeningListing(RunContext& session);
// Section 7: TA and TD of every candidate.
void PeakTorqueSection(RunContext& session, const MechanismVariant& variant);
// The end of a motor's Pr line: the power in W, or where the capacitors take
// up all the energy a cycle returns (Pr below 0) the words the utilisation
// shows, "no regeneration".
std::string RegenerativePowerText(const RunContext& s, double pr);
// Section 8: Trms of every candidate; a motor whose RMS torque cannot be
// evaluated gets the error line and is rejected.
void RmsSection(RunContext& session, const MechanismVariant& variant);
// Section 9: regenerative energies and power of every candidate.
void RegenerationSection(RunContext& session, const MechanismVariant& variant);

}  // namespace harvel
