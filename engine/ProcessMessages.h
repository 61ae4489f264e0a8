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

// The desktop's file commands: the status after a save, a recent project
// that is gone.
inline constexpr int kMsgProjectSaved = 480;
inline constexpr int kMsgRecentMissing = 481;

// The motor catalogues: choosing, exporting, what a project and its results
// were sized with.
inline constexpr int kMsgCatalogueLabel = 600;           // "Motor catalogue:"
inline constexpr int kMsgCatalogueBuiltIn = 601;         // "Built-in (%1 motors)"
inline constexpr int kMsgCatalogueOpen = 602;            // "Open Motor Catalogue..."
inline constexpr int kMsgCatalogueExport = 603;          // "Export Motor Catalogue..."
inline constexpr int kMsgCatalogueFacts = 604;           // "%1 motors in %2 drive series, SHA-256 %3"
inline constexpr int kMsgCatalogueOfResults = 605;       // "The matches come from the motor catalogue ..."
inline constexpr int kMsgCatalogueRefused = 606;         // "The motor catalogue was not used: ..."
inline constexpr int kMsgCatalogueMoreFaults = 607;      // "... and %1 more"
inline constexpr int kMsgCatalogueTooLarge = 608;        // "larger than %1 MiB ..."
inline constexpr int kMsgProjectCatalogueChanged = 609;  // the project's catalogue has changed
inline constexpr int kMsgProjectCatalogueMissing = 610;  // the project's catalogue was not found
inline constexpr int kMsgProjectBuiltInChanged = 611;    // sized with another built-in catalogue
inline constexpr int kMsgReportCatalogue = 612;          // "Motor catalogue: %1 (SHA-256 %2)"
inline constexpr int kMsgCatalogueExported = 613;        // "Motor catalogue exported:"
inline constexpr int kMsgCatalogueHint = 614;            // the Motor Data page's note
inline constexpr int kMsgRecentCatalogueMissing = 615;   // a recent catalogue that is gone
inline constexpr int kMsgProjectCatalogueOther = 616;    // another catalogue is in use (command line)
inline constexpr int kMsgCatalogueFile = 617;            // "File:"

// A result that cannot stand beside the inputs: a run that did not finish
// (its status, its report), and a report asked for without a result of the
// inputs on show or with refused inputs.
inline constexpr int kMsgRunFailed = 618;        // "The calculation did not finish."
inline constexpr int kMsgRunFailedStatus = 619;  // "Not calculated:"
inline constexpr int kMsgReportFailedRun = 620;  // "The calculation did not finish: ..."
inline constexpr int kMsgNoResultReport = 621;   // "There are no results of the inputs on show. ..."
inline constexpr int kMsgReportRefused = 622;    // "The report was not written: ..."

// The texts that complete the calculation text and the boxes: the title
// suffix of mechanism n is text kMsgTitleSuffix + n (341 to 347), the line
// after a passed input check, the speed warning, and the words of a value
// range ("%1 or more", "%1 to %2").
inline constexpr int kMsgTitleSuffix = 340;
inline constexpr int kMsgInputOk = 348;
inline constexpr int kMsgMotorTooFast = 349;
inline constexpr int kMsgAllowed = 350;
inline constexpr int kMsgRangeOrMore = 351;
inline constexpr int kMsgRangeTo = 352;
inline constexpr int kMsgRatioBoundNotNumber = 353;

// The arithmetic faults that end a calculation, as its error box names them.
inline constexpr int kMsgFaultDivisionByZero = 369;
inline constexpr int kMsgFaultInvalidOperation = 370;
inline constexpr int kMsgFaultOverflow = 371;
inline constexpr int kMsgFaultNotANumber = 372;
// The opening of the box when the first screening cannot judge a motor:
// "%1" is the motor's position in the catalogue, counted from 0.
inline constexpr int kMsgScreeningFailed = 373;

// The project file and the written files: why a file cannot be opened or
// written, and what of it could not be read.
inline constexpr int kMsgFileMissing = 354;
inline constexpr int kMsgCannotReadFile = 355;
inline constexpr int kMsgProjectTooLarge = 356;
inline constexpr int kMsgUnknownFileFormat = 357;
inline constexpr int kMsgUnknownModeType = 358;
inline constexpr int kMsgModeExpected = 359;
inline constexpr int kMsgUnknownUnitSystem = 360;
inline constexpr int kMsgUnitSystemExpected = 361;
inline constexpr int kMsgLoadFailed = 362;
inline constexpr int kMsgGivenTimes = 363;
inline constexpr int kMsgWriteFailed = 364;
inline constexpr int kMsgIsOpenProject = 365;

// The ratio explorer's name of the first screening's rated-torque test
// (Ttyp above TL) among the limits that close a motor's ratios.
inline constexpr int kMsgRatedTorqueLimit = 660;

// Why a calculation faulted, naming the input found to cause it ("%1" its
// abbreviation, "%2" its value as typed): a 0 that a step divides by, by
// the step, or a value so large or small that a figure leaves the range of
// numbers.
inline constexpr int kMsgCauseZeroAcceleration = 661;
inline constexpr int kMsgCauseZeroDeceleration = 662;
inline constexpr int kMsgCauseZeroEfficiency = 663;
inline constexpr int kMsgCauseZeroTravel = 664;
inline constexpr int kMsgCauseZeroSpeed = 665;
inline constexpr int kMsgCauseZeroRoller = 666;
inline constexpr int kMsgCauseTooLarge = 668;
inline constexpr int kMsgCauseTooSmall = 669;
inline constexpr int kMsgCauseOther = 670;

// What of a project did not load as written, entry by entry with why (the
// key and the text as written, and what is used instead), and an unreadable
// catalogue digest.
inline constexpr int kMsgEntryUnknownUnit = 630;  // "%1=%2: %3 is not a unit of %4; %5 is used."
inline constexpr int kMsgEntryNotANumber = 631;   // "%1=%2: %3 is not a number; %4 is used."
inline constexpr int kMsgEntryNoNumber = 632;     // "%1=%2: no number is given; %3 is used."
inline constexpr int kMsgEntryMissing = 633;      // "%1 is not in the file; %2 is used."
inline constexpr int kMsgDigestUnreadable = 634;  // "CatalogueSHA256=%1: not a SHA-256 digest ..."
// A catalogue file that was found but not used, and why: the project's one
// refused, a folder, not a regular file; the catalogue used in place of the
// project's one.
inline constexpr int kMsgProjectCatalogueRefused = 635;  // "... the file found for it was not used ..."
inline constexpr int kMsgIsAFolder = 636;                // "It is a folder, not a file."
inline constexpr int kMsgNotARegularFile = 637;          // "It is not a regular file (...)."
inline constexpr int kMsgCatalogueInPlaceOf = 638;       // "%1, in place of the project's \"%2\""

// The about box: its title, the program line and the licence lines.
inline constexpr int kMsgAboutTitle = 366;
inline constexpr int kMsgAboutProgram = 367;
inline constexpr int kMsgAboutLicences = 368;

// The inertia calculator's note on a gear pair whose ratio is not 1/RN; the
// explorer's button, naming the ratio it types; the report's explorer page,
// which lists the motors that pass somewhere.
// Short moves and shaped ramps (the motion times).
inline constexpr int kMsgShortMove = 639;         // "2.1 The move is too short to reach V ... a triangle"
inline constexpr int kMsgShortMoveRefused = 640;  // "The move is too short to reach V = %1 ..."
inline constexpr int kMsgJerk = 641;              // "2.2 Jerk limitation JK = %1 %: ..."
inline constexpr int kMsgZeroStroke = 642;        // "S = 0: there is no move to size."
inline constexpr int kMsgGearRatioDiffers = 690;
inline constexpr int kMsgExplorerUseRatio = 691;
inline constexpr int kMsgExplorerNeverLeftOut = 692;
// Qt's own words (the standard buttons, the file dialog) for a language Qt
// ships no translation of: one message a word, from the first to the last.
inline constexpr int kMsgQtWordsFirst = 693;
inline constexpr int kMsgQtWordsLast = 717;

// A motor and a gearhead together: the smallest pair of each drive series,
// what the entered efficiency means beside a gearbox list, the drive's
// current limits that protect the gearhead, and the name of each check of a
// pair (GearboxCheck, in its order).
inline constexpr int kMsgPairsHeading = 720;      // "... the smallest pair of each drive series (\"%1\"):"
inline constexpr int kMsgPairsNone = 721;         // "No motor passes with any gearhead of the catalogue."
inline constexpr int kMsgPairLine = 722;          // "%1: %2 with %3 (i = %4), margin %5, governed by the %6"
inline constexpr int kMsgPairEfficiency = 723;    // "The efficiency entered counts the mechanism without ..."
inline constexpr int kMsgPeakCurrentLimit = 724;  // "Limit the drive's peak current to %1 % ..."
inline constexpr int kMsgRatedCurrentLimit = 725;  // "Limit the drive's continuous current to %1 % ..."
inline constexpr int kMsgPairsNotChecked = 726;    // "The gearheads were not checked: the calculation ..."
inline constexpr int kMsgGearboxCheckFirst = 727;  // "input speed" ... to kMsgGearboxCheckFirst + 8
// The Gearboxes page: the gearbox catalogue in use, the ranked pairs, a
// pair's detail and "Use this pair"; the pair in the reports; a project's
// gearbox catalogue on Open.
inline constexpr int kMsgGearboxesTitle = 736;       // "Gearboxes"
inline constexpr int kMsgGearboxesInUse = 737;       // "Gearbox catalogue: %1, %2 gearheads, SHA-256 %3"
inline constexpr int kMsgGearboxesNone = 738;        // "No gearbox catalogue is open. ..."
inline constexpr int kMsgGearboxesRefused = 739;     // "The gearbox catalogue was not used; ..."
inline constexpr int kMsgGearboxesTooLarge = 740;    // "The file is larger than %1 MiB, ..."
inline constexpr int kMsgGearboxesOpen = 741;        // "Open Gearbox Catalogue..."
inline constexpr int kMsgUsePair = 742;              // "Use this pair"
inline constexpr int kMsgPairsBusy = 743;            // "Searching the pairs..."
inline constexpr int kMsgPairsCalculateFirst = 744;  // "Calculate (F9) to check ..."
inline constexpr int kMsgPairsHeadings = 745;  // "Drive|Motor|Gearhead|i|Margin|Governed by|Peak current"
inline constexpr int kMsgPairsCount = 746;     // "%1 of %2 pairs pass."
inline constexpr int kMsgPairCheckLine = 747;  // "%1: %2 of %3 %4 (%5 %)"
inline constexpr int kMsgPairCheckNotJudged = 748;  // "%1: not worked out"
inline constexpr int kMsgPairFails = 749;           // "fails on the %1"
inline constexpr int kMsgPairInUse = 750;           // "Motor and gearhead in use (gearbox catalogue ..."
inline constexpr int kMsgPairMargin = 751;          // "margin %1, governed by the %2"
inline constexpr int kMsgProjectGearboxesMissing =
    752;  // "The project was sized with the gearbox catalogue ..."
inline constexpr int kMsgProjectGearboxesChanged = 753;  // "... whose content has changed since. ..."
inline constexpr int kMsgGearboxesChoose = 754;          // "(no gearbox catalogue)"
inline constexpr int kMsgRecentGearboxesMissing = 755;  // "The gearbox catalogue file is no longer there ..."
inline constexpr int kMsgUsePairSets = 756;             // "Sets 1/RN = %1, JR = %2 and η = %3 ..."
inline constexpr int kMsgOutputTorqueTitle = 757;       // "Torque at the gearhead's output over one cycle"
inline constexpr int kMsgCubeMean = 758;                // "cube mean"
inline constexpr int kMsgPairsSearchedBefore =
    759;  // "Searched with the inputs before ... was put in place."
// The Gearboxes page's choice of the pairs listed (the passing ones, every
// failing one, those that fail on one check), its pages of a long list, a
// failing pair's detail and why it is not offered for use.
inline constexpr int kMsgShowPairs = 760;           // "Show:"
inline constexpr int kMsgPassingPairs = 761;        // "Passing pairs (%1)"
inline constexpr int kMsgFailingPairs = 762;        // "Failing pairs (%1)"
inline constexpr int kMsgFailingOnCheck = 763;      // "Fails on the %1: %2 pairs"
inline constexpr int kMsgPairsFailsOn = 764;        // "Fails on"
inline constexpr int kMsgPairsPage = 765;           // "Pairs %1 to %2 of %3"
inline constexpr int kMsgPairsEarlier = 766;        // "Earlier pairs"
inline constexpr int kMsgPairsLater = 767;          // "Later pairs"
inline constexpr int kMsgFailingPairLine = 768;     // "%1: %2 with %3 (i = %4) fails on the %5"
inline constexpr int kMsgFailingPairNotUsed = 769;  // "This pair fails on the %1: only a passing pair ..."
// The limits real motors and drives have (engine/MotorLimits.h): the names of
// the three checks, the word for a check whose data the catalogue does not
// give, the envelope on the torque-speed chart, the heating chart, and the
// lines that say what each check found.
inline constexpr int kMsgEnvelopeCheck = 770;      // "Torque–speed envelope"
inline constexpr int kMsgPeakTimeCheck = 771;      // "Drive peak time"
inline constexpr int kMsgHeatingCheck = 772;       // "Motor heating"
inline constexpr int kMsgNotRated = 773;           // "not rated"
inline constexpr int kMsgIntermittentLimit = 774;  // "Intermittent limit"
inline constexpr int kMsgEstimated = 775;          // "estimated"
inline constexpr int kMsgEnvelopeEstimate = 776;   // "estimated: Tmax up to the rated speed, then ..."
inline constexpr int kMsgHeatingChart = 777;       // "Motor heating through one cycle"
inline constexpr int kMsgThermalLoad = 778;        // "Thermal load (1 = limit)"
inline constexpr int kMsgEnvelopeWorstPoint =
    779;  // "Worst point: %1 at %2 rpm, where the envelope gives %3"
inline constexpr int kMsgPeakTimeWorstStretch =
    780;                                            // "Worst stretch above Ttyp: %1 s at %2 (RMS); ... %3 s"
inline constexpr int kMsgHeatingLargest = 781;      // "Largest heating: %1 at %2 s (1 is the limit)"
inline constexpr int kMsgOverloadArea = 782;        // "area model"
inline constexpr int kMsgOverloadFirstOrder = 783;  // "first-order model"
inline constexpr int kMsgNeverAboveRatedTorque = 784;   // "never above Ttyp"
inline constexpr int kMsgAlwaysAboveRatedTorque = 785;  // "above Ttyp all through the cycle"
inline constexpr int kMsgNotRatedFor = 786;             // "not rated: the catalogue gives no %1"
// The detail's torque-speed chart: the rated speed the catalogue gives, the
// estimate of an envelope whose rated speed alone is derived, and the
// cycle's path through the field.
inline constexpr int kMsgRatedSpeedGiven = 800;  // "rated speed"
inline constexpr int kMsgEnvelopeRatedSpeedEstimate =
    801;                                   // "estimated: Tmax up to the rated speed derived ..."
inline constexpr int kMsgCyclePath = 802;  // "Path through the cycle"

}  // namespace harvel
