#pragma once
// How much of each limit of a motor and its drive the axis uses: the peak
// torque against Tmax, the RMS torque against Ttyp, the speed against Nmax,
// the inertia ratio against the upper bound in force and the regenerative
// power against the drive's built-in resistor. Each is a fraction of its
// limit (1 is the limit itself); the margin is what is left (1 - fraction),
// and the smallest margin of a motor is its headroom at a glance.
//
// The figures are those of the last calculation run; the session records
// them for every motor before the final checks (SizingSession::utilisation).
// A motor rejected early has only the limits judged before it was rejected.

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/DutyCycle.h"
#include "model/Mechanism.h"
#include "model/MotorCatalogue.h"
#include "model/ParameterCatalogue.h"

namespace harvel {

// The limits a motor is judged against. The first eight are the
// utilisation's (kAllLimits): the five of the catalogue's flat figures and
// the three of the cycle's phases against the motor's real limits
// (MotorLimits.h: the torque-speed envelope, the drive's peak time and the
// motor's heating). The rated torque is the first screening's test Ttyp > TL
// (the elevator's TUP and TDN), which rejects a motor before its RMS torque
// is known, so it only names why a motor was rejected (the ratio explorer's
// closing limits), never a use of the motor.
enum class Limit {
    PeakTorque,
    RmsTorque,
    Speed,
    InertiaRatio,
    Regeneration,
    Envelope,
    PeakTime,
    Heating,
    RatedTorque
};
inline constexpr int kLimitCount = 8;
inline constexpr std::array<Limit, kLimitCount> kAllLimits = {
    Limit::PeakTorque,   Limit::RmsTorque, Limit::Speed,    Limit::InertiaRatio,
    Limit::Regeneration, Limit::Envelope,  Limit::PeakTime, Limit::Heating};
// Every limit that can reject a motor, kAllLimits and the rated torque.
inline constexpr int kRejectingLimitCount = 9;

// The symbols of a limit's demand and its bound, as the calculation text
// writes them ("Trms", "Ttyp").
struct LimitSymbols {
    const char* demand;
    const char* bound;
};
LimitSymbols SymbolsOf(Limit limit);

struct LimitUse {
    bool judged = false;  // the run worked out both figures
    // |T| peak, Trms, NV, JL/JM, Pr; |T| at the envelope's worst point, the
    // worst stretch's duration above Ttyp, the motor's largest thermal state
    double demand = 0;
    // Tmax, Ttyp, Nmax, max m, the resistor's power; the envelope at the
    // worst point's speed, the time the drive allows that stretch, 1
    double bound = 0;
    // The catalogue gives what the limit needs. A limit that is not rated
    // (the drive's peak time, the motor's heating without their data) is
    // never judged and never passed: the views say "not rated".
    bool rated = true;
    // The envelope's limit was estimated from Ttyp, Tmax and the speeds,
    // the catalogue giving no rated speed or no torque at the top speed.
    bool estimated = false;

    // demand / bound. A demand of 0 or less uses nothing; a positive demand
    // on a bound of 0 or less (a drive without a built-in resistor) uses
    // infinitely much. (Inline: a sweep asks it of millions of motors.)
    double Fraction() const {
        if (demand <= 0) {
            return 0;
        }
        if (bound <= 0) {
            return std::numeric_limits<double>::infinity();
        }
        return demand / bound;
    }
    // (bound - demand) / bound: 9 of 10 leaves exactly 0.1, where 1 - 0.9
    // would leave a hair less.
    double Margin() const {
        if (demand <= 0) {
            return 1;
        }
        if (bound <= 0) {
            return -std::numeric_limits<double>::infinity();
        }
        return (bound - demand) / bound;
    }
};

// The motor's torque–speed field and the axis's operating points on it, in
// the torque unit of the unit system and rpm.
struct OperatingPoint {
    std::string name;  // "TA", "|TD|", "TL", "Trms", ...
    double speed = 0;
    double torque = 0;
    bool rms = false;  // the RMS point, at the cycle's mean speed
};

// A point of the cycle's path through the torque–speed field.
struct SpeedTorque {
    double speed = 0;   // rpm
    double torque = 0;  // |T|
};

struct TorqueSpeedChart {
    double ttyp = 0;
    double tmax = 0;
    double nmax = 0;
    double ratedSpeed = 0;  // rpm: the catalogue's, else derived as P / Ttyp
    bool ratedSpeedGiven = false;
    // The intermittent envelope (MotorLimits.h): Tmax flat up to
    // `envelopeCorner`, then a straight line to `envelopeAtMaxSpeed` at nmax;
    // estimated where the catalogue gives no rated speed or no torque at the
    // top speed (`atMaxSpeedGiven` tells which part it gave).
    double envelopeCorner = 0;      // rpm, at most nmax
    double envelopeAtMaxSpeed = 0;  // torque at nmax
    bool envelopeEstimated = true;
    bool atMaxSpeedGiven = false;
    std::string torqueUnit;  // "N.m" or "lb.ft"
    std::vector<OperatingPoint> points;
    // The cycle through the field, phase by phase in time order: speed and
    // |T| at each phase's ends and, where the speed is quadratic (a shaped
    // ramp), at points between; empty where the torques were not worked out.
    std::vector<SpeedTorque> path;
};

// One phase of the cycle (DutyCycle), its torque linear in time: "TA" while accelerating,
// "TL" at constant speed, "TD" while braking, "" at rest without torque; the
// elevator's "TMAU", "TUP", "TMAD" up, "TMDU", "TDN", "TMDD" down and "TW"
// holding the weight at rest.
struct TorqueStretch {
    std::string name;
    double from = 0, to = 0;  // seconds from the start of the cycle
    double torque = 0;        // signed, in the torque unit of the unit system, at `from`
    double torqueEnd = 0;     // at `to` (a shaped ramp's torque changes linearly)
};

// The motor torque through one cycle (tP), stretch by stretch as the RMS
// torque counts it, with the motor's limits to read it against.
struct TorqueTimeChart {
    std::vector<TorqueStretch> stretches;  // none when the torques were not worked out
    double cycle = 0;                      // tP, s
    double downFrom = 0;                   // the elevator's down move starts here; 0: one move
    double trms = 0;
    double ttyp = 0;
    double tmax = 0;
    std::string torqueUnit;
};

// The motor's thermal state x through one periodic cycle (1: the winding at
// its rated temperature), for the detail's chart. Not rated where the
// catalogue gives no thermal time constant; no samples where the torques
// were not worked out.
struct HeatingChart {
    struct Sample {
        double time = 0;  // s
        double x = 0;
    };
    bool rated = false;
    double cycle = 0;  // s, the cycle the samples run over
    std::vector<Sample> samples;
    double largest = 0;      // the largest x
    double largestTime = 0;  // s, where it is reached
};

struct MotorUtilisation {
    std::array<LimitUse, kLimitCount> uses{};
    std::string peakName;  // the largest peak torque: "TA", "TD", "TMAU", ...
    TorqueSpeedChart chart;
    TorqueTimeChart torqueTime;
    HeatingChart heating;
    // The motor's cycle as phases, which the RMS torque and the energies
    // were worked out from; empty where the torques were not.
    DutyCycle cycle;

    const LimitUse& Use(Limit limit) const { return uses[static_cast<std::size_t>(limit)]; }
    LimitUse& Use(Limit limit) { return uses[static_cast<std::size_t>(limit)]; }
    // The judged limit with the smallest margin (the first of equals).
    std::optional<Limit> Governing() const;
    // Its margin; none when no limit was judged. May be -infinity.
    std::optional<double> SmallestMargin() const;
    // The judged limits the axis goes beyond (fraction above 1), in list
    // order. A positive Pr on a drive without a built-in resistor is not
    // among them: it asks for an external resistor (NeedsExternalResistor).
    std::vector<Limit> OverLimits() const;
    // Regenerative power to dissipate on a drive that has no resistor of
    // its own.
    bool NeedsExternalResistor() const;
    // The cycle returns no energy to the drive (Pr 0 or less).
    bool NoRegeneration() const;
};

// The colour band of a margin: green from 30 %, amber from 10 %, red below.
enum class MarginBand { Green, Amber, Red };
MarginBand BandOf(double margin);

// A margin as a whole percentage ("42 %", "-7 %", "-∞ %").
std::string MarginPercentText(double margin);

// The rated speed in rpm of `watts` at rated torque `ttypNm` (N·m), as
// P = T·ω gives it; 0 when the torque is 0.
double DerivedRatedSpeed(double watts, double ttypNm);

// What the utilisation reads of a run besides the motor: every item's value
// after the run, the mechanism and the inertia-ratio bound in force.
struct UtilisationRun {
    std::array<double, kParameterCount> values{};
    Mechanism mechanism = Mechanism::BallScrew;
    MoveShape move;  // the move as the run made it
    std::optional<double> maxRatio;

    double Value(int item) const { return values[static_cast<std::size_t>(item)]; }
};
// The utilisation of `motor` in `run` after its screening and torque
// sections, before the final checks. Speed is judged for every motor; the
// inertia ratio for every motor when the upper bound is a number; the
// torques and the regeneration for the motors still candidates, which alone
// get the chart's operating points: the peak and load torques at NV (the
// elevator's four peak torques, TUP and |TDN|) and Trms at the mean speed
// of the cycle. `candidate` tells whether it was still one before the final
// checks. Without `charts` only the limits and the name of the largest peak
// are worked out (the chart's limits too, but no points and no torque-time
// stretches).
MotorUtilisation UtilisationOf(const UtilisationRun& run, const CMOTORSPC& motor, bool candidate,
                               bool charts = true);

// The limits of UtilisationOf alone, from a motor's catalogue data `c` and
// its figures `m` in a run whose speed is `nv` and whose inertia-ratio bound
// in force is `maxM` (none: not judged). With `loads` (the run's, CycleLoadsOf)
// a candidate's cycle is built from them and its envelope, peak time and
// heating are judged (WriteCycleLimitUses); without, they are not judged.
// Whether the peak time and the heating are rated is said for every motor.
std::array<LimitUse, kLimitCount> LimitUsesOf(const CMOTORSPC& c, const MotorFigures& m, double nv,
                                              std::optional<double> maxM, bool elevator,
                                              const CycleLoads* loads = nullptr);
// The same written into `uses`. Allocates nothing.
void WriteLimitUses(std::array<LimitUse, kLimitCount>& uses, const CMOTORSPC& c, const MotorFigures& m,
                    double nv, std::optional<double> maxM, bool elevator, const CycleLoads* loads = nullptr);
// The envelope, the drive's peak time and the motor's heating of `c` on the
// motor's `cycle` (MotorLimits.h), written into `uses`: the envelope always
// (estimated where the catalogue gives no data), the other two where rated.
// A figure that is not a number leaves its limit not judged. Allocates nothing.
void WriteCycleLimitUses(std::array<LimitUse, kLimitCount>& uses, const CMOTORSPC& c, const DutyCycle& cycle);

// Whether a limit of the cycle rejects a motor in the final checks: the
// envelope where the catalogue gives it (an estimated one only warns, in the
// margins), the drive's peak time and the motor's heating where rated.
// Such a limit, judged, rejects unless within it (fraction 1 or less); the
// final checks also reject a candidate whose limit could not be judged.
// (Inline: a sweep asks it of every limit of millions of motors.)
inline bool CycleLimitRejects(Limit limit, const LimitUse& use) {
    const bool given = limit == Limit::Envelope                              ? !use.estimated
                       : limit == Limit::PeakTime || limit == Limit::Heating ? use.rated
                                                                             : false;
    return given && use.judged && !(use.Fraction() <= 1);
}
// Whether `c` has any limit of the cycle that can reject it.
bool HasRejectingCycleLimits(const CMOTORSPC& c);

}  // namespace harvel
