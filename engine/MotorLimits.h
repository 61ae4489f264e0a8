#pragma once
// The limits a real motor and its drive have beyond a flat peak torque and
// an RMS torque, judged on the duty cycle of one motor (DutyCycle.h):
//
//  - the intermittent torque-speed envelope: the drive runs out of voltage
//    above the rated speed, so the torque it can give falls from Tmax to a
//    smaller torque at the top speed. An acceleration that ends near the top
//    speed can pass a flat Tmax and still stall.
//  - the drive's peak time: a drive gives Tmax only for a few seconds, and
//    a torque between Ttyp and Tmax for a time its overload model sets.
//  - the motor's heating: a first-order thermal model of the winding, run to
//    the cycle's periodic state. A long peak can overheat a motor whose RMS
//    torque passes, before the winding cools.
//
// Each check is a pure function of a cycle and the motor's ratings, gives
// its demand, its limit and the utilisation (demand / limit, 1 the limit
// itself), and is std::nullopt where the catalogue does not rate what it
// needs ("not rated", never "passed"). The checks allocate nothing, so the
// explorer and the gearbox search can judge every motor at every ratio.
//
// Units as the cycle's: torque in the torque unit of the unit system (N.m or
// lb.ft), speed in rpm, time in s. Within a phase the torque is linear in
// time and the speed linear or quadratic; each check is exact for that
// (no sampling): the envelope at the phase ends, where the speed crosses a
// corner of the envelope and where |T| / envelope has its interior maximum;
// the heating by integrating the first-order equation exactly over each
// phase, whose (T / Ttyp)^2 is quadratic in time.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/DutyCycle.h"
#include "engine/Utilisation.h"
#include "model/MotorCatalogue.h"

namespace harvel {

// What the checks read of a motor and its drive, in the cycle's units.
struct MotorRatings {
    double ttyp = 0;  // rated torque
    double tmax = 0;  // peak torque
    double nmax = 0;  // top speed, rpm
    // Where the intermittent torque starts to fall, rpm: the catalogue's
    // rated speed, else derived as P / Ttyp (ratedSpeedGiven false).
    double ratedSpeed = 0;
    bool ratedSpeedGiven = false;
    std::optional<double> maxTorqueAtMaxSpeed;  // the intermittent torque at nmax
    std::optional<double> peakTime;             // s, how long the drive gives tmax
    std::optional<OverloadModel> overloadModel;
    std::optional<double> thermalTimeConstant;  // s, the winding's
};

// The ratings of `motor` in its current unit system.
MotorRatings RatingsOf(const CMOTORSPC& motor);

// The intermittent torque a motor and its drive give at each speed: Tmax
// flat up to the rated speed, then a straight line to the torque at the top
// speed. Where the catalogue gives no rated speed or no torque at the top
// speed, the envelope is estimated (the derived rated speed, and Ttyp at the
// top speed), and every view that shows it says so. Beyond the top speed
// the envelope keeps its value there (the speed check judges that speed).
struct TorqueSpeedEnvelope {
    double tmax = 0;
    double ratedSpeed = 0;  // rpm, at most nmax
    double nmax = 0;        // rpm
    double atMaxSpeed = 0;  // the torque at nmax
    bool estimated = false;

    // The envelope at `speed` (rpm, its size is read).
    double At(double speed) const;
};
TorqueSpeedEnvelope EnvelopeOf(const MotorRatings& ratings);

// The figures every check gives. utilisation = demand / limit; a positive
// demand on a limit of 0 uses infinitely much.
struct LimitCheck {
    double demand = 0;
    double limit = 0;
    double utilisation = 0;
};

// The envelope's check: the worst point of the cycle, its |T| (demand), the
// envelope at its speed (limit) and their ratio.
struct EnvelopeCheck : LimitCheck {
    double speed = 0;  // rpm, of the worst point
    double time = 0;   // s from the start of the cycle
    bool estimated = false;
};

// The drive's peak time: the worst stretch of the cycle above Ttyp (the one
// using the largest share of the time its drive allows), its duration
// (demand) and the time allowed at its RMS torque (limit). A cycle that
// never goes above Ttyp has no stretch: demand 0 and the peak time as limit.
struct PeakTimeCheck : LimitCheck {
    double from = 0;        // s, where the worst stretch starts (it may run over the cycle's end)
    double torque = 0;      // the stretch's RMS torque
    int stretches = 0;      // stretches above Ttyp in the cycle
    double startState = 0;  // the first-order model's state at the stretch's start (0 for area)
    OverloadModel model = OverloadModel::Area;
};

// The motor's heating: the largest thermal state x over the periodic cycle
// (demand; 1 is the limit, the winding at its rated temperature) and where
// it is reached.
struct HeatingCheck : LimitCheck {
    double time = 0;        // s, where x is largest
    double startState = 0;  // x at the start of the periodic cycle
};

// The symbols of the three checks' demand and limit, as the calculation text
// writes them.
inline constexpr LimitSymbols kEnvelopeSymbols = {"|T|", "Tenv(n)"};
inline constexpr LimitSymbols kPeakTimeSymbols = {"tpk", "tallow"};
inline constexpr LimitSymbols kHeatingSymbols = {"xmax", "1"};

// Every point of every phase inside the envelope. Always judged: a motor
// without the catalogue's data has the estimated envelope.
EnvelopeCheck CheckEnvelope(const DutyCycle& cycle, const MotorRatings& ratings);
// The same check phase by phase, for a cycle that is visited and not kept
// (VisitMotorCycle): Add every phase in the cycle's order, then Result().
class EnvelopeScan {
public:
    explicit EnvelopeScan(const MotorRatings& ratings);
    void Add(const CyclePhase& phase);
    EnvelopeCheck Result() const;

private:
    TorqueSpeedEnvelope envelope_;
    bool sloped_ = false;
    double slope_ = 0;
    // The worst point of the phases that reach the corner, and the largest
    // |T| of those below it, each with its place among the candidates.
    EnvelopeCheck worst_;
    int worstOrder_ = -1;
    double flatTorque_ = 0, flatSpeed_ = 0, flatTime_ = 0;
    int flatOrder_ = -1;
    int order_ = 0;
};
// Every stretch above Ttyp within the time the drive allows; not rated
// without the peak time and its overload model.
std::optional<PeakTimeCheck> CheckPeakTime(const DutyCycle& cycle, const MotorRatings& ratings);
// The winding's thermal state below 1 throughout the periodic cycle; not
// rated without the thermal time constant.
std::optional<HeatingCheck> CheckHeating(const DutyCycle& cycle, const MotorRatings& ratings);

// The heating through one periodic cycle for a chart: x at `samples` evenly
// spaced times from 0 to the cycle time, at every phase's ends and at the
// largest x, in time order. Empty when not rated. (Allocates: for the
// detail, not the sweeps.)
struct HeatingSample {
    double time = 0;
    double x = 0;
};
std::vector<HeatingSample> HeatingCurve(const DutyCycle& cycle, const MotorRatings& ratings,
                                        std::size_t samples = 120);

// The building blocks, for the checks and their tests.

// The area model: a drive that gives Tmax for `peakTime` gives `torque`
// (above Ttyp) for (Tmax - Ttyp) x peakTime / (torque - Ttyp); infinitely
// long at Ttyp or below.
double AreaAllowedTime(double torque, double ttyp, double tmax, double peakTime);
// The first-order model's time constant from "Tmax for peakTime" from cold:
// peakTime / ln(r^2 / (r^2 - 1)), r = Tmax / Ttyp; 0 when Tmax is Ttyp (the
// drive gives nothing above Ttyp).
double FirstOrderTimeConstant(double ttyp, double tmax, double peakTime);
// How long `torque` lasts from the state `start` until the first-order
// state x' = ((T / Ttyp)^2 - x) / tau reaches 1: tau ln((u - start) / (u -
// 1)), u = (torque / Ttyp)^2; infinite when u <= 1, 0 when start >= 1.
double FirstOrderAllowedTime(double torque, double ttyp, double tau, double start);
// The first-order state after `duration` from `start` under a torque that
// runs linearly from `torque0` to `torque1` (x' = ((T / Ttyp)^2 - x) / tau),
// integrated exactly.
double FirstOrderAdvance(double start, double torque0, double torque1, double ttyp, double duration,
                         double tau);
// The state at the start of the cycle that the cycle brings back to itself,
// with the cycle time max(cycle.period, cycle.End()) (the time after the
// last phase at rest without torque).
double PeriodicStartState(const DutyCycle& cycle, double ttyp, double tau);

}  // namespace harvel
