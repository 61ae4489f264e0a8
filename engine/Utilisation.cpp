#include "engine/Utilisation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/EngineConstants.h"
#include "engine/MotorLimits.h"
#include "model/NumberText.h"

namespace harvel {

LimitSymbols SymbolsOf(Limit limit) {
    switch (limit) {
        case Limit::PeakTorque:
            return {"|T|", "Tmax"};
        case Limit::RmsTorque:
            return {"Trms", "Ttyp"};
        case Limit::Speed:
            return {"NV", "Nmax"};
        case Limit::InertiaRatio:
            return {"JL/JM", "max m"};
        case Limit::Regeneration:
            return {"Pr", "Pbr"};
        case Limit::Envelope:
            return kEnvelopeSymbols;
        case Limit::PeakTime:
            return kPeakTimeSymbols;
        case Limit::Heating:
            return kHeatingSymbols;
        case Limit::RatedTorque:
            return {"TL", "Ttyp"};
    }
    return {"", ""};
}

std::optional<Limit> MotorUtilisation::Governing() const {
    std::optional<Limit> governing;
    double smallest = 0;
    for (Limit limit : kAllLimits) {
        const LimitUse& use = Use(limit);
        if (use.judged && (!governing || use.Margin() < smallest)) {
            governing = limit;
            smallest = use.Margin();
        }
    }
    return governing;
}

std::optional<double> MotorUtilisation::SmallestMargin() const {
    const std::optional<Limit> governing = Governing();
    if (!governing) {
        return std::nullopt;
    }
    return Use(*governing).Margin();
}

std::vector<Limit> MotorUtilisation::OverLimits() const {
    std::vector<Limit> over;
    for (Limit limit : kAllLimits) {
        const LimitUse& use = Use(limit);
        // An infinite fraction is beyond its limit, but for a positive Pr
        // on a drive without a resistor (NeedsExternalResistor).
        if (use.judged && use.Fraction() > 1 &&
            (std::isfinite(use.Fraction()) || limit != Limit::Regeneration)) {
            over.push_back(limit);
        }
    }
    return over;
}

bool MotorUtilisation::NeedsExternalResistor() const {
    const LimitUse& use = Use(Limit::Regeneration);
    return use.judged && std::isinf(use.Fraction());
}

bool MotorUtilisation::NoRegeneration() const {
    const LimitUse& use = Use(Limit::Regeneration);
    return use.judged && !(use.demand > 0);
}

MarginBand BandOf(double margin) {
    // The same hair as MarginPercentText: the colour agrees with the text.
    margin += 1e-9;
    if (margin >= 0.30) {
        return MarginBand::Green;
    }
    if (margin >= 0.10) {
        return MarginBand::Amber;
    }
    return MarginBand::Red;
}

std::string MarginPercentText(double margin) {
    if (std::isnan(margin)) {
        return "";
    }
    if (std::isinf(margin)) {
        return margin < 0 ? "-∞ %" : "∞ %";
    }
    // Rounded down, so the text never shows more headroom than there is and
    // agrees with the colour band; the hair added keeps an exact 10 % at 10
    // where the product lands a rounding step below it.
    const double percent = std::floor(margin * 100.0 + 1e-9);
    if (std::fabs(percent) > 1e9) {
        return margin < 0 ? "< -1e9 %" : "> 1e9 %";
    }
    return FormatInteger(static_cast<long long>(percent)) + " %";
}

double DerivedRatedSpeed(double watts, double ttypNm) {
    if (!(ttypNm > 0) || !(watts > 0)) {
        return 0;
    }
    // P = T·ω, ω in rad/s; 60 / 2π turns it into revolutions per minute.
    return watts / ttypNm * 60.0 / (2.0 * kPi);
}

namespace {

// The index of the largest peak torque in size, the first of equals.
std::size_t LargestPeak(const double* peaks, std::size_t count) {
    std::size_t largest = 0;
    for (std::size_t k = 1; k < count; ++k) {
        if (std::fabs(peaks[k]) > std::fabs(peaks[largest])) {
            largest = k;
        }
    }
    return largest;
}

// The stretches of the torque-over-time chart: the cycle's phases.
TorqueTimeChart TorqueTimeOf(const DutyCycle& cycle, const CMOTORSPC& m, bool elevator) {
    TorqueTimeChart c;
    c.trms = m.dTrms;
    c.ttyp = m.dTtyp;
    c.tmax = m.dTmax;
    c.cycle = cycle.period;
    bool finite = true;
    for (const CyclePhase& phase : cycle) {
        finite =
            finite && std::isfinite(phase.Duration()) && std::isfinite(phase.T0) && std::isfinite(phase.T1);
    }
    if (!finite) {
        return c;
    }
    c.stretches.reserve(cycle.size());
    for (const CyclePhase& phase : cycle) {
        c.stretches.push_back({phase.name, phase.t0, phase.t1, phase.T0, phase.T1});
        if (elevator && phase.stroke == 1 && c.downFrom == 0) {
            c.downFrom = phase.t0;
        }
    }
    return c;
}

// The cycle's path through the torque–speed field: each phase's ends, its
// torque's zero and, where its speed is quadratic, points between.
std::vector<SpeedTorque> PathOf(const DutyCycle& cycle) {
    std::vector<SpeedTorque> path;
    constexpr int kCurveSteps = 8;
    for (const CyclePhase& phase : cycle) {
        const double linearMid = (phase.n0 + phase.n1) / 2;
        const bool curved = std::fabs(phase.nMid - linearMid) >
                            1e-9 * std::max({std::fabs(phase.n0), std::fabs(phase.n1), 1.0});
        std::vector<double> at = {0.0};
        if (curved) {
            for (int k = 1; k < kCurveSteps; ++k) {
                at.push_back(static_cast<double>(k) / kCurveSteps);
            }
        }
        if ((phase.T0 < 0) != (phase.T1 < 0) && phase.T0 != phase.T1) {
            at.push_back(phase.T0 / (phase.T0 - phase.T1));
        }
        at.push_back(1.0);
        std::sort(at.begin(), at.end());
        for (double s : at) {
            // The speed through (0, n0), (1/2, nMid), (1, n1); the torque linear.
            const double n = phase.n0 * 2 * (s - 0.5) * (s - 1) - phase.nMid * 4 * s * (s - 1) +
                             phase.n1 * 2 * s * (s - 0.5);
            const double torque = phase.T0 + (phase.T1 - phase.T0) * s;
            if (!std::isfinite(n) || !std::isfinite(torque)) {
                return {};
            }
            path.push_back({std::fabs(n), std::fabs(torque)});
        }
    }
    return path;
}

// The heating chart of a candidate's cycle.
HeatingChart HeatingOf(const DutyCycle& cycle, const MotorRatings& ratings) {
    HeatingChart h;
    h.rated = ratings.thermalTimeConstant.has_value();
    h.cycle = std::max(cycle.period, cycle.End());
    if (!h.rated || cycle.empty()) {
        return h;
    }
    for (const HeatingSample& sample : HeatingCurve(cycle, ratings)) {
        if (!std::isfinite(sample.time) || !std::isfinite(sample.x)) {
            h.samples.clear();
            return h;
        }
        h.samples.push_back({sample.time, sample.x});
        if (h.samples.size() == 1 || sample.x > h.largest) {
            h.largest = sample.x;
            h.largestTime = sample.time;
        }
    }
    return h;
}

}  // namespace

std::array<LimitUse, kLimitCount> LimitUsesOf(const CMOTORSPC& c, const MotorFigures& m, double nv,
                                              std::optional<double> maxM, bool elevator,
                                              const CycleLoads* loads) {
    std::array<LimitUse, kLimitCount> uses;
    WriteLimitUses(uses, c, m, nv, maxM, elevator, loads);
    return uses;
}

namespace {

// The envelope's use as its check found it: judged where its figures are
// numbers (an infinite use is judged and fails).
void WriteEnvelopeUse(LimitUse& envelope, const EnvelopeCheck& e) {
    envelope.judged = !std::isnan(e.demand) && !std::isnan(e.limit) && !std::isnan(e.utilisation);
    envelope.demand = e.demand;
    envelope.bound = e.limit;
    envelope.rated = true;
    envelope.estimated = e.estimated;
}

}  // namespace

void WriteLimitUses(std::array<LimitUse, kLimitCount>& uses, const CMOTORSPC& c, const MotorFigures& m,
                    double nv, std::optional<double> maxM, bool elevator, const CycleLoads* loads) {
    uses.fill({});
    auto use = [&](Limit limit) -> LimitUse& { return uses[static_cast<std::size_t>(limit)]; };
    // Whether the catalogue rates a limit does not depend on the run: a
    // motor rejected early still says that its peak time is not rated.
    use(Limit::PeakTime).rated = c.dPeakTime.has_value() && c.overloadModel.has_value();
    use(Limit::Heating).rated = c.dThermalTau.has_value();
    use(Limit::Envelope).estimated = !(c.dNrated && c.dTmaxAtNmax);
    use(Limit::Speed) = {std::isfinite(nv), nv, c.dNmax};
    if (maxM) {
        // A ratio that overflowed (infinite) is judged: beyond the bound.
        use(Limit::InertiaRatio) = {!std::isnan(m.dM), m.dM, *maxM};
    }
    if (m.nPass != 1) {
        return;
    }
    // The candidates' torques and energies are worked out; the peak that
    // counts is the largest in size.
    const double fourPeaks[4] = {m.dTMAU, m.dTMAD, m.dTMDU, m.dTMDD};
    const double twoPeaks[2] = {m.dTA, m.dTD};
    const double* peaks = elevator ? fourPeaks : twoPeaks;
    const double peakTorque = std::fabs(peaks[LargestPeak(peaks, elevator ? 4 : 2)]);
    use(Limit::PeakTorque) = {std::isfinite(peakTorque), peakTorque, c.dTmax};
    use(Limit::RmsTorque) = {std::isfinite(m.dTrms), m.dTrms, c.dTtyp};
    use(Limit::Regeneration) = {std::isfinite(m.dPr), m.dPr, c.dPbr};
    if (loads == nullptr) {
        return;
    }
    if (c.dPeakTime || c.dThermalTau) {
        WriteCycleLimitUses(uses, c, MotorCycle(*loads, m));
        return;
    }
    // Only the envelope is rated (as in most catalogues): it is judged phase
    // by phase as the cycle is visited, and the cycle is not kept.
    EnvelopeScan scan(RatingsOf(c));
    VisitMotorCycle(*loads, m, [&scan](const CyclePhase& phase) { scan.Add(phase); });
    WriteEnvelopeUse(use(Limit::Envelope), scan.Result());
    use(Limit::PeakTime) = {};
    use(Limit::PeakTime).rated = false;
    use(Limit::Heating) = {};
    use(Limit::Heating).rated = false;
}

void WriteCycleLimitUses(std::array<LimitUse, kLimitCount>& uses, const CMOTORSPC& c,
                         const DutyCycle& cycle) {
    auto use = [&](Limit limit) -> LimitUse& { return uses[static_cast<std::size_t>(limit)]; };
    // Judged where both figures are numbers: an infinite demand (a cycle
    // above Ttyp from end to end) or an infinite use is judged and fails.
    auto write = [](LimitUse& u, const LimitCheck& check) {
        u.judged = !std::isnan(check.demand) && !std::isnan(check.limit) && !std::isnan(check.utilisation);
        u.demand = check.demand;
        u.bound = check.limit;
    };
    const MotorRatings ratings = RatingsOf(c);
    WriteEnvelopeUse(use(Limit::Envelope), CheckEnvelope(cycle, ratings));
    LimitUse& peakTime = use(Limit::PeakTime);
    peakTime = {};
    peakTime.rated = false;
    if (const std::optional<PeakTimeCheck> p = CheckPeakTime(cycle, ratings)) {
        write(peakTime, *p);
        peakTime.rated = true;
    }
    LimitUse& heating = use(Limit::Heating);
    heating = {};
    heating.rated = false;
    if (const std::optional<HeatingCheck> h = CheckHeating(cycle, ratings)) {
        write(heating, *h);
        heating.rated = true;
    }
}

bool HasRejectingCycleLimits(const CMOTORSPC& c) {
    return (c.dNrated && c.dTmaxAtNmax) || (c.dPeakTime && c.overloadModel) || c.dThermalTau;
}

MotorUtilisation UtilisationOf(const UtilisationRun& s, const CMOTORSPC& m, bool candidate, bool charts) {
    MotorUtilisation u;
    const double nv = s.Value(P::NV);
    const bool elevator = s.mechanism == Mechanism::Elevator;
    MotorFigures figures = m;
    figures.nPass = candidate ? 1 : 0;
    u.uses = LimitUsesOf(m, figures, nv, s.maxRatio, elevator);

    TorqueSpeedChart& chart = u.chart;
    chart.ttyp = m.dTtyp;
    chart.tmax = m.dTmax;
    chart.nmax = m.dNmax;
    const MotorRatings ratings = RatingsOf(m);
    chart.ratedSpeed = ratings.ratedSpeed;
    chart.ratedSpeedGiven = ratings.ratedSpeedGiven;
    const TorqueSpeedEnvelope envelope = EnvelopeOf(ratings);
    chart.envelopeCorner = envelope.ratedSpeed;
    chart.envelopeAtMaxSpeed = envelope.atMaxSpeed;
    chart.envelopeEstimated = envelope.estimated;
    chart.atMaxSpeedGiven = ratings.maxTorqueAtMaxSpeed.has_value();
    const std::string& unit = m.asNowUnit;
    chart.torqueUnit = unit.size() > 2 ? unit.substr(1, unit.size() - 2) : unit;
    u.heating.rated = ratings.thermalTimeConstant.has_value();
    if (!candidate) {
        return u;
    }

    struct Peak {
        const char* name;
        double torque;
    };
    const std::array<Peak, 4> peaks =
        elevator ? std::array<Peak, 4>{{{"TMAU", m.dTMAU},
                                        {"TMAD", m.dTMAD},
                                        {"TMDU", m.dTMDU},
                                        {"TMDD", m.dTMDD}}}
                 : std::array<Peak, 4>{{{"TA", m.dTA}, {"TD", m.dTD}, {"", 0}, {"", 0}}};
    const std::size_t peakCount = elevator ? 4 : 2;
    const double torques[4] = {peaks[0].torque, peaks[1].torque, peaks[2].torque, peaks[3].torque};
    u.peakName = peaks[LargestPeak(torques, peakCount)].name;
    u.cycle = MotorCycle(CycleLoadsOf(s.mechanism, s.move, s.values), m);
    WriteCycleLimitUses(u.uses, m, u.cycle);
    if (!charts) {
        return u;
    }

    chart.points.reserve(peakCount + 3);
    for (std::size_t k = 0; k < peakCount; ++k) {
        const Peak& peak = peaks[k];
        const std::string name = peak.torque < 0 ? "|" + std::string(peak.name) + "|" : peak.name;
        chart.points.push_back({name, nv, std::fabs(peak.torque), false});
    }
    if (elevator) {
        const double up = s.Value(P::TUP);
        const double down = s.Value(P::TDN);
        chart.points.push_back({up < 0 ? "|TUP|" : "TUP", nv, std::fabs(up), false});
        chart.points.push_back({down < 0 ? "|TDN|" : "TDN", nv, std::fabs(down), false});
    } else {
        const double tl = s.Value(P::TL);
        chart.points.push_back({tl < 0 ? "|TL|" : "TL", nv, std::fabs(tl), false});
    }
    // The RMS point at the cycle's mean speed: the turns spread over tP.
    const double meanSpeed = u.cycle.period > 0 ? SpeedIntegral(u.cycle) / u.cycle.period : 0;
    chart.points.push_back({"Trms", meanSpeed, m.dTrms, true});
    u.torqueTime = TorqueTimeOf(u.cycle, m, elevator);
    u.torqueTime.torqueUnit = chart.torqueUnit;
    chart.path = PathOf(u.cycle);
    u.heating = HeatingOf(u.cycle, ratings);
    return u;
}

}  // namespace harvel
