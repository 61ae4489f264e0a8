// The calculation run of the session: reset, dispatch to the mechanism, the
// final per-motor checks, the suggested matches, the status text and the line
// router that every calculation writes through.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/CheckedMath.h"
#include "engine/Evaluation.h"
#include "engine/Mechanisms.h"
#include "engine/MotionProfile.h"
#include "engine/MotorTemplate.h"
#include "engine/ProcessMessages.h"
#include "engine/RunContext.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"

namespace harvel {

void SizingSession::AddProcessLine(int code, std::string text) {
    const bool toMemo = ReachesMemo(code, diagnosticsOn_);
    if (ReachesReport(code)) {
        if (toMemo) {
            moRlt_.push_back(text);
        }
        vsReport_.push_back(std::move(text));
    } else if (toMemo) {
        moRlt_.push_back(std::move(text));
    }
}

bool SizingSession::RunCalculationSections(const MechanismCalculation& mechanism) {
    auto source = std::make_unique<DetailSource>();
    source->inputs = RunInputs();
    source->startFigures.assign(motors_.begin(), motors_.end());
    detailSource_ = std::move(source);
    bool calculated = false;
    WithRunContext([&](RunContext& run) { calculated = RunSections(run, mechanism); });
    return calculated;
}

void SizingSession::NoteFinalChecks(bool fourPeakTorques) {
    if (detailSource_) {
        detailSource_->finalChecks = true;
        detailSource_->fourPeakTorques = fourPeakTorques;
    }
}

const std::vector<std::string>& SizingSession::MotorDetail(int motor) const {
    static const std::vector<std::string> kNone;
    if (motor < 0 || motor >= MotorCount()) {
        return kNone;
    }
    if (!motorDetailComposed_[static_cast<size_t>(motor)]) {
        ComposeMotorDetails(motor);
    }
    return motorDetails_[static_cast<size_t>(motor)];
}

void SizingSession::ComposeMotorDetails(int motor) const {
    if (!detailSource_) {
        return;
    }
    if (motor >= 0 ? motorDetailComposed_[static_cast<size_t>(motor)]
                   : std::find(motorDetailComposed_.begin(), motorDetailComposed_.end(), false) ==
                         motorDetailComposed_.end()) {
        return;
    }
    MotorDetails lines =
        motor >= 0 ? ComposeDetailLines(motor, motor + 1) : ComposeDetailLines(0, MotorCount());
    for (int i = 0; i < MotorCount(); ++i) {
        const auto k = static_cast<size_t>(i);
        if ((motor < 0 || i == motor) && !motorDetailComposed_[k]) {
            motorDetails_[k] = std::move(lines[k]);
            motorDetailComposed_[k] = true;
        }
    }
}

MotorDetails SizingSession::ComposeDetailLines(int first, int end) const {
    MotorDetails lines(motors_.size());
    if (!detailSource_) {
        return lines;
    }
    // The run again, with only the detail lines written: the same inputs,
    // starting figures and steps give the lines the run would have written.
    const DetailSource& source = *detailSource_;
    first = std::clamp(first, 0, MotorCount());
    end = std::clamp(end, first, MotorCount());
    auto run = std::make_unique<NumericRun>();
    run->values = source.inputs.values;
    const DecimalSeparatorScope separator;
    const MechanismCalculation& mechanism = InfoOf(source.inputs.mechanism).calculation();
    if (source.finalChecks) {
        // A run that went through every step: a motor's lines follow from
        // the inputs and that motor alone, so the motors asked for are run
        // by themselves (a run that faulted part-way is run whole, since a
        // fault of one motor ends the lines of the others).
        const MotorCatalogue slice(motors_.begin() + first, motors_.begin() + end);
        SizingInputs inputs = source.inputs;
        inputs.motors = &slice;
        run->motors.assign(source.startFigures.begin() + first, source.startFigures.begin() + end);
        MotorDetails batch(slice.size());
        {
            RunContext context(inputs, *run, static_cast<const RunTexts&>(*this), -1, batch);
            try {
                if (RunSections(context, mechanism)) {
                    FinalMotorChecks(context, source.fourPeakTorques);
                }
            } catch (const CalculationFault&) {
                // The whole run had no fault; a part of it has none either.
            }
        }
        for (std::size_t k = 0; k < batch.size(); ++k) {
            lines[static_cast<std::size_t>(first) + k] = std::move(batch[k]);
        }
        return lines;
    }
    run->motors = source.startFigures;
    RunContext context(source.inputs, *run, static_cast<const RunTexts&>(*this), first, end, lines);
    try {
        if (RunSections(context, mechanism) && source.finalChecks) {
            FinalMotorChecks(context, source.fourPeakTorques);
        }
    } catch (const CalculationFault&) {
        // The run ended here too; its lines so far are the detail.
    }
    return lines;
}

void SizingSession::VisitMotorDetails(const std::function<void(int, const std::vector<std::string>&)>& visit,
                                      int batch) const {
    static const std::vector<std::string> kNone;
    batch = std::max(batch, 1);
    for (int first = 0; first < MotorCount(); first += batch) {
        const int end = std::min(MotorCount(), first + batch);
        bool kept = true;
        for (int i = first; i < end && kept; ++i) {
            kept = motorDetailComposed_[static_cast<size_t>(i)];
        }
        const MotorDetails lines = kept || !detailSource_ ? MotorDetails() : ComposeDetailLines(first, end);
        for (int i = first; i < end; ++i) {
            const auto k = static_cast<size_t>(i);
            visit(i, motorDetailComposed_[k] ? motorDetails_[k] : lines.empty() ? kNone : lines[k]);
        }
    }
}

void SizingSession::DropMotorDetails() {
    detailSource_.reset();
    for (std::vector<std::string>& detail : motorDetails_) {
        detail.clear();
    }
    std::fill(motorDetailComposed_.begin(), motorDetailComposed_.end(), false);
}

void SizingSession::AddDiagnosticLine(const std::string& text) {
    diagnosticMemo_.push_back(text);
}

RunEnd SizingSession::CalculateNow() {
    return RunMechanism(*this, InfoOf(mechanism_).calculation());
}

void SizingSession::ShowRunMessage(std::string text) {
    runMessages_.push_back(text);
    dialogs_.ShowMessage(std::move(text));
}

// While a run writes them (it has no result yet), its own lines.
const std::vector<std::string>& SizingSession::moRlt() const {
    return result_ ? result_->memo : moRlt_;
}

const std::vector<std::string>& SizingSession::vsReport() const {
    return result_ ? result_->reportLines : vsReport_;
}

std::string SizingSession::statusText() const {
    if (!statusNote_.empty()) {
        return statusNote_;
    }
    if (!result_) {
        return {};
    }
    switch (resultState()) {
        case ResultState::Current:
            return result_->status;
        case ResultState::Stale:
            return result_->Succeeded() ? result_->status : std::string();
        case ResultState::None:
            break;
    }
    return {};
}

bool SizingSession::bbCalculateClick() {
    // The run writes thousands of numbers; the locale's decimal separator is
    // read once for all of them.
    const DecimalSeparatorScope separator;
    lowerPage_ = kPageCalculation;
    // A new result replaces the last one whatever happens below.
    const InputState inputs = CurrentInputs();
    result_.reset();
    statusNote_.clear();
    moRlt_.clear();
    vsReport_.clear();
    runComputed_.reset();
    runMessages_.clear();
    for (CMOTORSPC& motor : motors_) {
        motor.ResetForRun();
    }
    DropMotorDetails();
    DropUtilisation();
    detailTabVisible_ = false;
    detailMotor_ = -1;
    inputCheckPassed_ = false;
    typingOpen_ = false;
    // The diagram of an earlier run never stands beside these results.
    profile_.reset();

    const Batch batch(*this);
    running_ = true;
    RunEnd end = RunEnd::Failed;
    try {
        end = CalculateNow();
    } catch (const std::exception& e) {
        // The calculations handle their own faults; this is the last guard of
        // the event handler.
        AddDiagnosticLine(std::string("Calculate failed: ") + e.what());
    }
    const bool succeeded = end == RunEnd::Succeeded;
    running_ = false;

    WriteMatchHeadings();
    auto result = std::make_shared<SizingResult>();
    int matchCount = 0;
    if (succeeded) {
        RefreshGridValues();
        RecordUtilisation();
        FinalChecks(InfoOf(mechanism_).calculation().variant.fourPeakTorques);
        matchCount = ListSuggestedMatches();
    } else {
        // Matches of an earlier run were never checked against these inputs.
        ClearMatchRows();
    }
    FillMotorResults();
    result->status = WriteStatus(matchCount);
    lowerPage_ = kPageResult;
    result->inputs = inputs;
    result->catalogueSha256 = catalogueSha256_;
    result->mechanismName = stModeName_;
    result->end = end;
    if (end != RunEnd::Refused) {
        if (!succeeded) {
            // What the user was told, where the run stopped and why; a run
            // that says nothing still says that it did not finish.
            for (const std::string& message : runMessages_) {
                result->failure += (result->failure.empty() ? "" : "\n") + message;
            }
            if (result->failure.empty()) {
                result->failure = Msg(kMsgRunFailed, "The calculation did not finish.");
            }
            result->status = Msg(kMsgRunFailedStatus, "Not calculated:") + " " +
                             result->failure.substr(0, result->failure.find('\n'));
        }
        for (const std::string& warning : RatioWarnings()) {
            result->status += "  " + warning;
        }
        // The figures the run worked out, and no others.
        const int bit = InfoOf(mechanism_).bit;
        for (size_t j = 0; j < items_.size(); ++j) {
            if (runComputed_[j] && (items_[j].FRltFlg & bit) != 0) {
                result->figures[j] = items_[j].dV;
            }
        }
    } else {
        // Nothing was calculated: no results, and the status says why where
        // the user looks; the process text lists the same reasons.
        result->refused = RefusedInputs();
        if (!result->refused.empty()) {
            result->status = RefusedInputsLine(result->refused);
        }
        lowerPage_ = kPageCalculation;
    }
    result->memo = std::move(moRlt_);
    result->reportLines = std::move(vsReport_);
    result->matchMotors = matchMotorRows_;
    result->profile = profile_;
    moRlt_.clear();
    vsReport_.clear();
    result_ = std::move(result);
    RefreshGridValues();
    Notify(Changed::Results | Changed::InputGrids | Changed::ResultState);
    return succeeded;
}

bool SizingSession::OpenMatchDetail(int gridRow) {
    const int motor = MatchMotorRow(gridRow);
    if (motor < 0 || motor >= MotorCount()) {
        return false;
    }
    const CMOTORSPC& m = motors_[static_cast<size_t>(motor)];
    meSingleRlt_.clear();
    meSingleRlt_.push_back(m.asModel);
    meSingleRlt_.insert(meSingleRlt_.end(), vsReport().begin(), vsReport().end());
    const std::vector<std::string>& detail = MotorDetail(motor);
    meSingleRlt_.insert(meSingleRlt_.end(), detail.begin(), detail.end());
    detailTabVisible_ = true;
    detailMotor_ = motor;
    lowerPage_ = kPageDetail;
    Notify(Changed::Detail | Changed::LowerPage);
    return true;
}

void SizingSession::WriteMatchHeadings() {
    const bool mi = unitSystem_ == UnitSystem::MI;
    if (sgMotorRlt_.RowCount() < 1) {
        sgMotorRlt_.SetRowCount(1);
    }
    sgMotorRlt_.SetColCount(7);
    sgMotorRlt_.SetCell(0, 0, Msg(10, "Servo"));
    sgMotorRlt_.SetCell(1, 0, Msg(11, "Motor"));
    sgMotorRlt_.SetCell(2, 0, Msg(12, "Watt(W)"));
    sgMotorRlt_.SetCell(3, 0,
                        mi ? Msg(18, "JM rated inertia(lb.ft^2)") : Msg(14, "JM rated inertia(Kg.m^2)"));
    sgMotorRlt_.SetCell(4, 0, mi ? Msg(19, "Ttyp rated torque(lb.ft)") : Msg(15, "Ttyp rated torque(N.m)"));
    sgMotorRlt_.SetCell(5, 0, Msg(21, "電容儲存能量(J)"));
    sgMotorRlt_.SetCell(6, 0, Msg(22, "Memo"));
    matchMotorRows_.resize(static_cast<size_t>(sgMotorRlt_.RowCount() - 1), -1);
}

void SizingSession::RecordUtilisation() {
    // What the utilisation reads is kept; each motor's is worked out when it
    // is first asked for (most never are).
    UtilisationRun run;
    for (size_t j = 0; j < items_.size(); ++j) {
        run.values[j] = items_[j].dV;
    }
    run.mechanism = mechanism_;
    run.move = runMove_;
    run.maxRatio = detailSource_ ? detailSource_->inputs.ratioRange.MaxInForce() : std::nullopt;
    utilisationRun_ = run;
    for (size_t i = 0; i < motors_.size(); ++i) {
        utilisationCandidate_[i] = motors_[i].nPass == 1;
    }
    std::fill(utilisationKnown_.begin(), utilisationKnown_.end(), false);
}

void SizingSession::DropUtilisation() {
    utilisationRun_.reset();
    std::fill(utilisation_.begin(), utilisation_.end(), MotorUtilisation{});
    std::fill(utilisationKnown_.begin(), utilisationKnown_.end(), true);
}

MotorUtilisation SizingSession::UtilisationLimits(int motor) const {
    if (motor < 0 || motor >= MotorCount()) {
        return {};
    }
    const auto k = static_cast<size_t>(motor);
    if (utilisationKnown_[k]) {
        return utilisation_.empty() ? MotorUtilisation{} : utilisation_[k];
    }
    return utilisationRun_ ? UtilisationOf(*utilisationRun_, motors_[k], utilisationCandidate_[k], false)
                           : MotorUtilisation{};
}

const MotorUtilisation& SizingSession::Utilisation(int motor) const {
    static const MotorUtilisation kNone;
    if (motor < 0 || motor >= MotorCount()) {
        return kNone;
    }
    // Room for every motor's is made when the first is asked for.
    if (utilisation_.size() != motors_.size()) {
        utilisation_.assign(motors_.size(), MotorUtilisation{});
    }
    const auto k = static_cast<size_t>(motor);
    if (!utilisationKnown_[k]) {
        utilisation_[k] = utilisationRun_
                              ? UtilisationOf(*utilisationRun_, motors_[k], utilisationCandidate_[k])
                              : MotorUtilisation{};
        utilisationKnown_[k] = true;
    }
    return utilisation_[k];
}

const std::vector<MotorUtilisation>& SizingSession::utilisation() const {
    for (int i = 0; i < MotorCount(); ++i) {
        Utilisation(i);
    }
    return utilisation_;
}

const MotorUtilisation* SizingSession::MatchUtilisation(int gridRow) const {
    const int motor = MatchMotorRow(gridRow);
    if (motor < 0 || motor >= MotorCount()) {
        return nullptr;
    }
    return &Utilisation(motor);
}

void SizingSession::ClearMatchRows() {
    sgMotorRlt_.SetRowCount(1);
    matchMotorRows_.clear();
}

int SizingSession::MatchMotorRow(int gridRow) const {
    if (gridRow < 1 || gridRow > static_cast<int>(matchMotorRows_.size())) {
        return -1;
    }
    return matchMotorRows_[static_cast<size_t>(gridRow - 1)];
}

int SizingSession::ListSuggestedMatches() {
    // The large drives of the built-in catalogue's series: offered only
    // beside another match of 2 kW or more.
    static constexpr std::string_view kLargeSeries = "Kelvo-R+";
    static constexpr int kPerSeries = 3;

    ClearMatchRows();
    std::fill(seriesListed_.begin(), seriesListed_.end(), 0);
    bool highPower = false;
    int appended = 0;
    for (int i = 0; i < MotorCount(); ++i) {
        const CMOTORSPC& m = motors_[static_cast<size_t>(i)];
        if (m.nPass == 0) {
            continue;
        }
        int& listed = seriesListed_[static_cast<size_t>(motorSeries_[static_cast<size_t>(i)])];
        if (listed >= kPerSeries) {
            continue;
        }
        ++listed;
        bool show = true;
        if (m.asDrive == kLargeSeries) {
            show = highPower;
        } else if (m.nWatt >= 2000) {
            highPower = true;
        }
        if (!show) {
            continue;
        }
        const int r = sgMotorRlt_.RowCount();
        sgMotorRlt_.SetRowCount(r + 1);
        sgMotorRlt_.SetCell(0, r, m.asDrive);
        sgMotorRlt_.SetCell(1, r, m.asModel);
        sgMotorRlt_.SetCell(2, r, FormatInteger(m.nWatt));
        sgMotorRlt_.SetCell(3, r, FormatNumber(m.dJM));
        sgMotorRlt_.SetCell(4, r, FormatNumber(m.dTtyp));
        sgMotorRlt_.SetCell(5, r, FormatNumber(m.dEP));
        sgMotorRlt_.SetCell(6, r, m.bNeedRes ? Msg(57, "需外加回升電阻") : std::string());
        matchMotorRows_.push_back(i);
        ++appended;
    }
    return appended;
}

std::string SizingSession::WriteStatus(int matchCount) {
    // The tables give the word of the count a leading blank for the total
    // lines of the calculation text; here the line has its own blank.
    std::string status = Msg(58, "Suggest Maches : Total") + "  " + FormatInteger(matchCount) + " " +
                         std::string(TrimBlanks(Msg(59, "Sets")));
    AddProcessLine(kMemo, "  ");
    AddProcessLine(kMemo, "==================================  ");
    AddProcessLine(kMemo, status);
    sgMotorRlt_.fixedRows = sgMotorRlt_.RowCount() > 1 ? 1 : 0;
    return status;
}

}  // namespace harvel
