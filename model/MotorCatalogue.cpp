/*
 * Builds the built-in list of motors from a constant table and switches each motor's figures
 * between SI and MI units. A motor holds its inertia and torques three times: an SI copy, an MI
 * copy and the active figure without a suffix, which is a copy of one of the two. Changing units
 * only selects another copy, so repeated switching adds no rounding error. The results of a
 * calculation run live in the same object and are cleared separately from the catalogue figures.
 */
#include "model/MotorCatalogue.h"

#include <utility>

namespace harvel {

CMOTORSPC::CMOTORSPC(std::string model, std::string drive, int32_t watt, double jm, double ttyp, double tmax,
                     double ep, double pbr, double nmax)
    : asModel(std::move(model)),
      asDrive(std::move(drive)),
      nWatt(watt),
      dJM(jm),
      dJM_SI(jm),
      dJM_MI(jm * kInertiaSItoMI),
      dTtyp(ttyp),
      dTtyp_SI(ttyp),
      dTtyp_MI(ttyp * kTorqueSItoMI),
      dTmax(tmax),
      dTmax_SI(tmax),
      dTmax_MI(tmax * kTorqueSItoMI),
      dNmax(nmax),
      dPbr(pbr),
      dEP(ep) {}

// Takes N·m whatever unit system is active, and nullopt for a motor without this figure, which
// then empties all three copies.
void CMOTORSPC::SetTmaxAtNmax(std::optional<double> torqueNm) {
    dTmaxAtNmax_SI = torqueNm;
    dTmaxAtNmax_MI = torqueNm ? std::optional<double>(*torqueNm * kTorqueSItoMI) : std::nullopt;
    // Follows the current unit type, so this may be called before or after SetUnitType. Any type
    // other than MI gets the SI figure.
    dTmaxAtNmax = nUnitType == NumberOf(UnitSystem::MI) ? dTmaxAtNmax_MI : dTmaxAtNmax_SI;
}

// Overwrites the active figures from the stored copies, so a value assigned straight to dJM, dTtyp
// or dTmax is lost at the next call. A new figure that depends on the unit needs its own pair of
// copies and a line in both branches, or it would keep the old unit after a switch.
void CMOTORSPC::SetUnitType(UnitSystem n) {
    nUnitType = NumberOf(n);
    if (n == UnitSystem::SI) {
        asUnit = asUnit_SI;
        dJM = dJM_SI;
        dTtyp = dTtyp_SI;
        dTmax = dTmax_SI;
        dTmaxAtNmax = dTmaxAtNmax_SI;
    } else if (n == UnitSystem::MI) {
        asUnit = asUnit_MI;
        dJM = dJM_MI;
        dTtyp = dTtyp_MI;
        dTmax = dTmax_MI;
        dTmaxAtNmax = dTmaxAtNmax_MI;
    } else {
        // For a value that is neither SI nor MI the unit texts become empty, while the active
        // figures stay as they were.
        asUnit.clear();
    }
    // Turns the bracketed part of the unit text into one in parentheses: in "[kg]" the brackets
    // stand at 0 and 3, so two characters from position 1 are taken and the result is "(kg)". Text
    // without a proper pair gives an empty string. The order test is needed because `close - open
    // - 1` is unsigned and would wrap to a huge length if "]" came first.
    const size_t open = asUnit.find('[');
    const size_t close = asUnit.find(']');
    asNowUnit = open == std::string::npos || close == std::string::npos || close < open
                    ? std::string()
                    : "(" + asUnit.substr(open + 1, close - open - 1) + ")";
}

// Puts back only the pass mark and leaves the figures of the last run in place; ClearRunResults
// resets both.
void CMOTORSPC::ResetForRun() {
    nPass = 1;
}

// Brings the run figures to 0 and the pass mark to 1, without touching the catalogue figures,
// their unit copies or the chosen unit system. A result member added to the run has to be added
// here too, or it would carry over from the previous run.
void CMOTORSPC::ClearRunResults() {
    ResetForRun();
    dPr = dTrms = dTA = dTD = 0;
    dEA = dED = dEE = dER = 0;
    dTMAU = dTMAD = dTMDU = dTMDD = 0;
    dEAU = dEAD = dEAE = 0;
    dEDU = dEDD = dEDE = 0;
    dM = 0;
}

namespace {

// Plain literals in SI units, in the order of the table's columns. `ep` and `pbr` come before
// `nmax`, as in the constructor; since all of them are doubles, the compiler would not notice two
// swapped values.
struct MotorRow {
    const char* model;
    const char* drive;
    int32_t watt;
    double jm;    // kg*m^2
    double ttyp;  // N.m
    double tmax;  // N.m
    double ep;    // J
    double pbr;   // W
    double nmax;  // rpm
};

// Six drive series in blocks; a model sold under several series recurs with
// its own drive data.
const MotorRow kMotorRows[kBuiltInMotorCount] = {
    {"QM-101", "Kelvo-R", 100, 0.000003, 0.318, 0.95, 3, 30, 5000},
    {"QM-102", "Kelvo-R", 200, 0.000018, 0.64, 1.91, 4, 30, 5000},
    {"QM-103", "Kelvo-R", 400, 0.000034, 1.27, 3.82, 8, 30, 5000},
    {"QM-104", "Kelvo-R", 750, 0.000108, 2.39, 7.16, 14, 30, 5000},
    {"QM-105", "Kelvo-R", 1000, 0.00026, 3.3, 9.9, 18, 30, 5000},
    {"QM-106", "Kelvo-R", 2000, 0.00047, 6.8, 19.2, 21, 60, 4500},
    {"QM-107", "Kelvo-R", 3000, 0.00116, 9.5, 31.5, 28, 60, 4500},
    {"QM-108", "Kelvo-R", 1000, 0.000598, 4.8, 15.7, 18, 30, 3000},
    {"QM-109", "Kelvo-R", 1500, 0.000879, 7.16, 21.5, 18, 30, 3000},
    {"QM-110", "Kelvo-R", 2000, 0.00158, 9.4, 23.5, 21, 60, 3000},
    {"QM-111", "Kelvo-R", 3000, 0.00433, 14.3, 35.8, 28, 60, 3000},
    {"QM-112", "Kelvo-RT", 100, 0.0000037, 0.32, 0.96, 3, 30, 5000},
    {"QM-113", "Kelvo-RT", 200, 0.0000177, 0.64, 1.92, 4, 30, 5000},
    {"QM-114", "Kelvo-RT", 400, 0.0000277, 1.27, 3.82, 8, 30, 5000},
    {"QM-115", "Kelvo-RT", 400, 0.000068, 1.27, 3.82, 8, 30, 5000},
    {"QM-116", "Kelvo-RT", 750, 0.000113, 2.39, 7.16, 14, 30, 5000},
    {"QM-117", "Kelvo-RT", 1000, 0.000265, 3.18, 9.54, 18, 30, 5000},
    {"QM-118", "Kelvo-RT", 2000, 0.000445, 6.37, 19.11, 21, 60, 5000},
    {"QM-119", "Kelvo-RT", 500, 0.000817, 2.39, 7.16, 8, 30, 3000},
    {"QM-120", "Kelvo-RT", 1000, 0.000841, 4.77, 14.3, 18, 30, 3000},
    {"QM-121", "Kelvo-RT", 1500, 0.001118, 7.16, 21.48, 18, 30, 3000},
    {"QM-122", "Kelvo-RT", 2000, 0.001459, 9.55, 28.65, 21, 60, 3000},
    {"QM-123", "Kelvo-RT", 2000, 0.003468, 9.55, 28.65, 21, 60, 3000},
    {"QM-124", "Kelvo-RT", 3000, 0.005495, 9.55, 28.65, 22.5, 30, 3000},
    {"QM-125", "Kelvo-RT", 300, 0.000817, 2.86, 8.59, 8, 30, 2000},
    {"QM-126", "Kelvo-RT", 600, 0.000841, 5.73, 17.19, 14, 30, 2000},
    {"QM-127", "Kelvo-RT", 900, 0.001118, 8.59, 21.48, 18, 30, 2000},
    {"QM-112", "Kelvo-T", 100, 0.0000037, 0.32, 0.96, 3.11, 0, 5000},
    {"QM-113", "Kelvo-T", 200, 0.0000177, 0.64, 1.92, 4.5, 0, 5000},
    {"QM-114", "Kelvo-T", 400, 0.0000277, 1.27, 3.82, 6.22, 0, 5000},
    {"QM-115", "Kelvo-T", 400, 0.000068, 1.27, 3.82, 6.22, 0, 5000},
    {"QM-116", "Kelvo-T", 750, 0.000113, 2.39, 7.16, 11.07, 30, 5000},
    {"QM-117", "Kelvo-T", 1000, 0.000265, 3.18, 9.54, 13.5, 30, 5000},
    {"QM-118", "Kelvo-T", 2000, 0.000445, 6.37, 19.1, 22.5, 30, 5000},
    {"QM-119", "Kelvo-T", 500, 0.000817, 2.39, 7.16, 6.22, 0, 3000},
    {"QM-120", "Kelvo-T", 1000, 0.000841, 4.77, 14.3, 13.5, 30, 3000},
    {"QM-121", "Kelvo-T", 1500, 0.001118, 7.16, 21.48, 18.18, 30, 3000},
    {"QM-122", "Kelvo-T", 2000, 0.001459, 9.55, 28.65, 22.5, 30, 3000},
    {"QM-123", "Kelvo-T", 2000, 0.003468, 9.55, 28.65, 22.5, 30, 3000},
    {"QM-125", "Kelvo-T", 300, 0.000817, 2.86, 8.59, 6.22, 0, 2000},
    {"QM-126", "Kelvo-T", 600, 0.000841, 5.73, 17.19, 11.7, 30, 2000},
    {"QM-127", "Kelvo-T", 900, 0.001118, 8.59, 21.48, 13.5, 30, 2000},
    {"QM-128", "Kelvo-R+", 3000, 0.005495, 19.1, 57.29, 28, 60, 3000},
    {"QM-129", "Kelvo-R+", 4500, 0.007775, 28.65, 71.62, 28, 60, 3000},
    {"QM-130", "Kelvo-R5", 100, 0.0000037, 0.32, 0.96, 3, 0, 5000},
    {"QM-131", "Kelvo-R5", 200, 0.0000177, 0.64, 1.92, 4, 0, 5000},
    {"QM-132", "Kelvo-R5", 400, 0.0000277, 1.27, 3.82, 8, 0, 5000},
    {"QM-133", "Kelvo-R5", 400, 0.000068, 1.27, 3.82, 8, 0, 5000},
    {"QM-134", "Kelvo-R5", 750, 0.000113, 2.39, 7.16, 14, 50, 5000},
    {"QM-135", "Kelvo-R5", 1000, 0.000265, 3.18, 9.54, 18, 60, 5000},
    {"QM-136", "Kelvo-R5", 2000, 0.000445, 6.37, 19.1, 21, 60, 5000},
    {"QM-137", "Kelvo-R5", 1000, 0.000914, 4.77, 14.3, 18, 60, 3000},
    {"QM-138", "Kelvo-R5", 2000, 0.001588, 9.55, 28.65, 21, 100, 3000},
    {"QM-139", "Kelvo-R5", 500, 0.000817, 2.39, 7.16, 8, 0, 3000},
    {"QM-140", "Kelvo-R5", 1500, 0.001118, 7.16, 21.48, 18, 60, 3000},
    {"QM-141", "Kelvo-R5", 2000, 0.003786, 9.55, 28.65, 21, 100, 3000},
    {"QM-142", "Kelvo-R5", 3000, 0.005706, 19.1, 57.29, 28, 100, 3000},
    {"QM-143", "Kelvo-R5", 4500, 0.007775, 28.65, 71.62, 25, 100, 3000},
    {"QM-144", "Kelvo-R5", 5500, 0.009978, 35.01, 87.53, 27, 0, 3000},
    {"QM-145", "Kelvo-R5", 7500, 0.01427, 47.74, 119.36, 93, 0, 3000},
    {"QM-146", "Kelvo-R5", 300, 0.000817, 2.86, 8.59, 8, 0, 2000},
    {"QM-147", "Kelvo-R5", 600, 0.000841, 5.73, 17.19, 14, 0, 2000},
    {"QM-148", "Kelvo-R5", 900, 0.001118, 8.59, 21.48, 18, 0, 2000},
    {"QM-149", "Kelvo-R5", 750, 0.000113, 2.39, 7.16, 42.43, 100, 5000},
    {"QM-150", "Kelvo-R5", 1000, 0.000841, 4.77, 14.32, 51.17, 100, 3000},
    {"QM-151", "Kelvo-R5", 1500, 0.001118, 7.16, 21.48, 57.41, 100, 3000},
    {"QM-152", "Kelvo-R5", 2000, 0.001459, 9.55, 28.65, 34.94, 0, 3000},
    {"QM-153", "Kelvo-R5", 3000, 0.005495, 19.1, 57.29, 42.43, 0, 3000},
    {"QM-154", "Kelvo-R5", 4500, 0.007775, 28.65, 71.62, 51.17, 0, 3000},
    {"QM-155", "Kelvo-R5", 5500, 0.009978, 35, 87.53, 57.41, 0, 3000},
    {"QM-156", "Kelvo-R5", 7500, 0.01427, 47.75, 119.38, 62.4, 0, 3000},
    {"QM-157", "Kelvo-T5", 100, 0.0000037, 0.32, 0.96, 3, 0, 5000},
    {"QM-158", "Kelvo-T5", 200, 0.0000177, 0.64, 1.92, 4, 0, 5000},
    {"QM-159", "Kelvo-T5", 400, 0.0000277, 1.27, 3.82, 8, 0, 5000},
    {"QM-160", "Kelvo-T5", 400, 0.000068, 1.27, 3.82, 8, 0, 5000},
    {"QM-161", "Kelvo-T5", 750, 0.000113, 2.39, 7.16, 14, 60, 5000},
    {"QM-162", "Kelvo-T5", 750, 0.000193, 2.38, 7.14, 14, 60, 3000},
    {"QM-163", "Kelvo-T5", 1000, 0.000262, 3.18, 8.78, 18, 60, 3000},
    {"QM-164", "Kelvo-T5", 1000, 0.000265, 3.18, 9.54, 18, 60, 5000},
    {"QM-165", "Kelvo-T5", 2000, 0.000445, 6.37, 19.11, 21, 60, 5000},
    {"QM-166", "Kelvo-T5", 500, 0.000817, 2.39, 7.16, 8, 0, 3000},
    {"QM-167", "Kelvo-T5", 1000, 0.000841, 4.77, 14.32, 18, 60, 3000},
    {"QM-168", "Kelvo-T5", 1500, 0.001118, 7.16, 21.48, 18, 60, 3000},
    {"QM-169", "Kelvo-T5", 2000, 0.001459, 9.55, 28.65, 21, 60, 3000},
    {"QM-170", "Kelvo-T5", 2000, 0.003468, 9.55, 28.65, 21, 100, 3000},
    {"QM-171", "Kelvo-T5", 3000, 0.005495, 14.32, 42.97, 28, 100, 3000},
    {"QM-128", "Kelvo-T5", 3000, 0.005495, 19.1, 57.29, 28, 100, 3000},
    {"QM-172", "Kelvo-T5", 300, 0.000817, 2.86, 8.59, 8, 0, 2000},
    {"QM-173", "Kelvo-T5", 600, 0.000841, 5.73, 17.19, 14, 0, 2000},
    {"QM-174", "Kelvo-T5", 900, 0.001118, 8.59, 21.48, 18, 0, 2000},
};

}  // namespace

// Builds a new list on each call, in table order, with every motor starting on SI figures. The
// model name alone does not identify an entry: QM-128 is listed under Kelvo-R+ with a `pbr` of 60
// W and under Kelvo-T5 with 100 W, so a lookup needs the drive as well.
MotorCatalogue MakeMotorCatalogue() {
    MotorCatalogue motors;
    motors.reserve(kBuiltInMotorCount);
    // Visits all kBuiltInMotorCount elements, so that constant must change together with the rows.
    // With too few rows the rest of the array would be zero-filled, and a null `model` can't be
    // made into a std::string; too many rows do not compile.
    for (const MotorRow& r : kMotorRows) {
        motors.emplace_back(r.model, r.drive, r.watt, r.jm, r.ttyp, r.tmax, r.ep, r.pbr, r.nmax);
    }
    return motors;
}

}  // namespace harvel
