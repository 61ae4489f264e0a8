#pragma once
// Floating-point checks for the sizing formulas.
//
// The hardware does not trap, so a division by zero or an overflow would
// quietly give INF or NaN and travel into the results. The formulas instead
// pass each step through these helpers, which throw CalculationFault at the
// first step that divides by zero, overflows, takes the root of a negative
// number or yields NaN. A mechanism calculation catches the fault at its
// boundary and takes its error path; a few per-motor steps catch it earlier
// and go on with the next motor.

#include <cmath>
#include <stdexcept>
#include <string>

namespace harvel {

class CalculationFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kFaultDivisionByZero = "Floating point division by zero";
inline constexpr const char* kFaultInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kFaultOverflow = "Floating point overflow";

// The fault of a value that is no finite number: an invalid operation for
// NaN, an overflow for an infinity. Kept out of line: it is the rare way.
[[noreturn, gnu::cold, gnu::noinline]] inline void ThrowNotFinite(double value) {
    if (std::isnan(value)) {
        throw CalculationFault(kFaultInvalidOperation);
    }
    throw CalculationFault(kFaultOverflow);
}

// `value` unchanged when it is a finite number; otherwise a fault.
inline double Finite(double value) {
    if (!std::isfinite(value)) [[unlikely]] {
        ThrowNotFinite(value);
    }
    return value;
}

// a / b with the faults of a trapping division: 0/0 is an invalid operation,
// x/0 a division by zero, a quotient beyond the double range an overflow.
inline double Div(double a, double b) {
    Finite(a);
    Finite(b);
    if (b == 0) {
        throw CalculationFault(a == 0 ? kFaultInvalidOperation : kFaultDivisionByZero);
    }
    return Finite(a / b);
}

inline double Sqrt(double value) {
    Finite(value);
    if (value < 0) {
        throw CalculationFault(kFaultInvalidOperation);
    }
    return std::sqrt(value);
}

}  // namespace harvel
