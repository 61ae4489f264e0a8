#pragma once
// CMOTORSPC: one servo motor of a catalogue (the built-in one or a user's)
// with its drive data in both unit systems, and the results the current
// calculation run works out for it. Unlike the parameter items, a motor switches its numbers when the
// unit system changes, because it holds both sets.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/SizeItem.h"

namespace harvel {

// The motors of the built-in catalogue; a user catalogue holds any number
// up to kMaxCatalogueMotors (model/CatalogueFile.h).
inline constexpr int kBuiltInMotorCount = 90;

// 1 N.m in lbf.ft, and 1 kg*m^2 in lb*ft^2, exactly.
inline constexpr double kTorqueSItoMI = 1.0 / (kPoundForceInNewtons * kFootInMetres);
inline constexpr double kInertiaSItoMI = 1.0 / (kPoundInKilograms * kFootInMetres * kFootInMetres);

// What a calculation run works out for one motor: whether it is still a
// candidate and its figures. Plain numbers, so that a numeric evaluation can
// hold one for every motor without allocating.
struct MotorFigures {
    int32_t nPass = 0;  // 1 while still a candidate in the current run
    double dPr = 0;     // regenerative power required, W
    bool bNeedRes = false;
    double dTrms = 0;
    double dTA = 0;
    double dTD = 0;
    double dEA = 0, dED = 0, dEE = 0, dER = 0;
    double dTMAU = 0, dTMAD = 0, dTMDU = 0, dTMDD = 0;  // elevator peak torques
    double dEAU = 0, dEAD = 0, dEAE = 0;                // elevator energies, upwards
    double dEDU = 0, dEDD = 0, dEDE = 0;                // elevator energies, downwards
    double dM = 0;                                      // inertia ratio JL / JM

    bool operator==(const MotorFigures&) const = default;
};

// How a drive limits its overload current, and so how long it delivers a
// torque above the rated one: `Area` gives the same excess charge (T - Ttyp)
// x t as Tmax for the peak time; `FirstOrder` heats a first-order model
// with (T / Ttyp)^2 until it reaches 1, its time constant set so that Tmax
// from cold lasts the peak time. The two differ (300 % for 3 s allows 6 s at
// 200 % by area, 7.3 s as first order), so a catalogue says which.
enum class OverloadModel { Area, FirstOrder };

struct CMOTORSPC : MotorFigures {
    std::string asModel;
    std::string asDrive;
    int32_t nWatt = 0;
    double dJM = 0, dJM_SI = 0, dJM_MI = 0;
    double dTtyp = 0, dTtyp_SI = 0, dTtyp_MI = 0;
    double dTmax = 0, dTmax_SI = 0, dTmax_MI = 0;
    double dNmax = 0;
    double dPbr = 0;  // built-in regenerative resistor power, W (0: none)
    double dEP = 0;   // capacitor energy of the drive, J (EC in the formulas)
    // The limits a catalogue file may rate besides (none in the built-in
    // catalogue; none: not rated). The rated speed sets where the
    // intermittent torque starts to fall, the torque at Nmax where that line
    // ends (without both the envelope is estimated); the peak time and the
    // overload model say how long the drive gives Tmax; the thermal time
    // constant how fast the winding heats.
    std::optional<double> dNrated;  // rpm
    std::optional<double> dTmaxAtNmax, dTmaxAtNmax_SI, dTmaxAtNmax_MI;
    std::optional<double> dPeakTime;  // s
    std::optional<OverloadModel> overloadModel;
    std::optional<double> dThermalTau;  // s
    int32_t nUnitType = 1;
    std::string asUnit = "[N.m]";
    std::string asUnit_SI = "[N.m]";
    std::string asUnit_MI = "[lb.ft]";
    std::string asNowUnit = "(N.m)";

    CMOTORSPC() = default;
    CMOTORSPC(std::string model, std::string drive, int32_t watt, double jm, double ttyp, double tmax,
              double ep, double pbr, double nmax);

    // Sets the torque at Nmax (N.m) in both unit systems and the current one.
    void SetTmaxAtNmax(std::optional<double> torqueNm);

    // Switches the current torque and inertia values to unit system n.
    void SetUnitType(UnitSystem n);

    // Start of a calculation run: a candidate again.
    void ResetForRun();
    // The figures of a run gone (another project): as the catalogue gives it.
    void ClearRunResults();
};

// A catalogue: its motors in their order, which is the order of the motor
// table, of the screening and of the matches.
using MotorCatalogue = std::vector<CMOTORSPC>;

// The built-in catalogue.
MotorCatalogue MakeMotorCatalogue();

}  // namespace harvel
