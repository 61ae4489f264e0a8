#pragma once
// Message numbers of section "Harvel_F" for the fixed words inside the
// calculation texts that have no number of their own among the mechanism
// names, headings and parameter names (0 to 161). Each is looked up with the
// text the calculation has always written as its default, so without a table
// the process text and the boxes stay as they were, and every language table
// can translate them.

namespace harvel {

// The rack and pinion's total line of the first screening: text 300, the
// count, text 301 (defaults "     共" and "組"; the blanks line it up).
inline constexpr int kMsgRackScreeningTotal = 300;
inline constexpr int kMsgRackScreeningSets = 301;

// The elevator's load torque lines: "  " + text 302 + " TUP ..." going up and
// "  " + text 303 + " TDN ..." going down (defaults "上升" and "下降").
inline constexpr int kMsgElevatorUp = 302;
inline constexpr int kMsgElevatorDown = 303;

// The elevator's box when the regenerative energy of one motor cannot be
// summed: text 304 + the motor's table index counted from 0.
inline constexpr int kMsgElevatorRegenerationError = 304;

// The headings of the value, unit and description columns of the parameter
// grids (defaults "Value", "Unit", "Description").
inline constexpr int kValueHeading = 305;
inline constexpr int kUnitHeading = 306;
inline constexpr int kDescriptionHeading = 307;

// The main window's own questions and notes: unsaved changes, the name of a
// project never saved, where a report was written.
inline constexpr int kMsgUnsavedChanges = 308;
inline constexpr int kMsgUntitled = 309;
inline constexpr int kMsgReportSavedAs = 310;

// The utilisation of a match: the margin column and its tooltip, the names
// of the five limits, the bars' and the torque-speed chart's words, and the
// page numbers of the PDF report.
inline constexpr int kMsgMargin = 311;
inline constexpr int kMsgPeakTorque = 312;
inline constexpr int kMsgRmsTorque = 313;
inline constexpr int kMsgSpeed = 314;
inline constexpr int kMsgInertiaRatio = 315;
inline constexpr int kMsgRegeneration = 316;
inline constexpr int kMsgTorqueSpeedChart = 317;
inline constexpr int kMsgContinuousLimit = 318;
inline constexpr int kMsgPeakLimit = 319;
inline constexpr int kMsgTorque = 320;
inline constexpr int kMsgRatedSpeedDerived = 321;
inline constexpr int kMsgRmsAtMeanSpeed = 322;
inline constexpr int kMsgNoResistor = 323;
inline constexpr int kMsgNotJudged = 324;
inline constexpr int kMsgUtilisation = 325;
inline constexpr int kMsgMarginTooltip = 326;
inline constexpr int kMsgOperatingPoints = 327;
inline constexpr int kMsgPage = 328;

// Refused inputs: the reasons in a cell's tooltip, the status line after a
// refused Calculate, and the note on a ratio above 1.
inline constexpr int kMsgInputBlank = 329;
inline constexpr int kMsgInputNotANumber = 330;
inline constexpr int kMsgInputComma = 331;
inline constexpr int kMsgInputOutOfRange = 332;
inline constexpr int kMsgRefusedInputs = 333;
inline constexpr int kMsgRatioSpeedUp = 334;

// Results that belong to earlier inputs: the line above every result view,
// the question before a report is written, its buttons; a project that
// cannot be saved.
inline constexpr int kMsgStaleResults = 335;
inline constexpr int kMsgStaleReport = 336;
inline constexpr int kMsgCalculateAndSave = 337;
inline constexpr int kMsgSaveRefused = 338;
inline constexpr int kMsgCancel = 339;

// Words in place of symbols where a match needs attention, and the torque
// through one cycle: "needs an external resistor" (with Pr), "no
// regeneration" (Pr 0 or less), "over limit" (with the limits gone beyond),
// the torque chart's title and the time axis's name.
inline constexpr int kMsgExternalResistor = 400;
inline constexpr int kMsgNoRegeneration = 401;
inline constexpr int kMsgOverLimit = 402;
inline constexpr int kMsgTorqueTimeChart = 403;
inline constexpr int kMsgTime = 404;

}  // namespace harvel
