#include "cli/CliRun.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/JsonWriter.h"
#include "engine/MotionProfile.h"
#include "engine/ProcessMessages.h"
#include "files/CatalogueFiles.h"
#include "files/SessionFiles.h"
#include "model/CatalogueFile.h"
#include "model/GearboxCatalogue.h"
#include "model/NumberText.h"
#include "text/AtomicFile.h"
#include "text/IniFile.h"

namespace harvel {

namespace {

void WriteGrid(JsonWriter& json, std::string_view name, const TextGrid& grid) {
    json.Key(name);
    json.BeginArray();
    for (int r = 0; r < grid.RowCount(); ++r) {
        json.BeginArray();
        for (int c = 0; c < grid.ColCount(); ++c) {
            json.String(grid.Cell(c, r));
        }
        json.EndArray();
    }
    json.EndArray();
}

// The item an abbreviation names: the exact Abbr, else the one that matches
// without regard to letter case (the abbreviations differ in more than case).
int FindItem(const ParameterItems& items, std::string_view abbr) {
    const int exact = FindItemByAbbr(items, abbr);
    if (exact >= 0) {
        return exact;
    }
    for (int i = 0; i < kParameterCount; ++i) {
        if (EqualsIgnoreCase(items[static_cast<std::size_t>(i)].Abbr, abbr)) {
            return i;
        }
    }
    return -1;
}

std::string JoinChoices(const std::vector<std::string>& choices) {
    std::string text;
    for (const std::string& choice : choices) {
        text += (text.empty() ? "" : ", ") + ("\"" + choice + "\"");
    }
    return text;
}

// Applies one --set or --unit as the grid editors do; an error text when the
// edit cannot be made.
std::string ApplyEdit(SizingSession& session, const CliEdit& edit) {
    const int item = FindItem(session.items(), edit.abbr);
    if (item < 0) {
        return "unknown parameter abbreviation " + Quote(edit.abbr);
    }
    const CSIZEITEM& target = session.items()[static_cast<std::size_t>(item)];
    const std::optional<CellRef> cell = session.InputCellOf(item);
    if (!cell) {
        return "\"" + target.Abbr + "\" is a result of " + session.stModeName() + " and cannot be edited";
    }
    const GridId grid = cell->grid;
    const int row = cell->row;
    if (edit.kind == CliEdit::kValue) {
        session.TypeValue(grid, row, edit.text);
        return {};
    }
    const std::vector<std::string> choices = target.UnitChoices();
    if (std::find(choices.begin(), choices.end(), edit.text) == choices.end()) {
        return Quote(edit.text) + " is not a unit of \"" + target.Abbr +
               "\" (choices: " + JoinChoices(choices) + ")";
    }
    // The number on the command line is in this unit: declared, not converted.
    session.DeclareUnit(grid, row, edit.text);
    return {};
}

std::string PadToWidth(const std::string& text, std::size_t width) {
    const std::size_t shown = DisplayWidth(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

// The matches grid as a plain table, columns two blanks apart.
void PrintMatches(std::string& out, const TextGrid& grid) {
    std::vector<std::size_t> widths(static_cast<std::size_t>(grid.ColCount()), 0);
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.ColCount(); ++c) {
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], DisplayWidth(grid.Cell(c, r)));
        }
    }
    for (int r = 0; r < grid.RowCount(); ++r) {
        std::string line;
        for (int c = 0; c < grid.ColCount(); ++c) {
            line += (c == 0 ? "" : "  ") + PadToWidth(grid.Cell(c, r), widths[static_cast<std::size_t>(c)]);
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += TerminalText(line) + '\n';
    }
}

// A line of harvel-cli's own on the error stream, its texts (which may come
// from files and tables) made safe for a terminal; a text of several lines
// goes on with its further lines indented, so no line of it can pass for a
// line of the program's own.
// A line longer than this (a field of megabytes a message quotes whole) is
// cut with "...".
constexpr std::size_t kLongestLine = 1000;

void Say(std::ostream& err, std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    std::string lines;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        bool cut = false;
        if (line.size() > kLongestLine) {
            std::size_t at = kLongestLine;
            while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) {
                --at;  // not inside a UTF-8 sequence
            }
            line = line.substr(0, at);
            cut = true;
        }
        lines += (start == 0 ? "" : "\n    ") + TerminalText(line) + (cut ? "..." : "");
        start = end + 1;
    }
    err << "harvel-cli: " << lines << '\n';
}

// An error text of the file layer, which names `path` as it is: the path as
// a message of harvel-cli quotes it (its control characters shown, cut).
std::string WithPathEchoed(std::string error, const std::string& path) {
    const std::string raw = "\"" + path + "\"";
    if (const std::size_t at = error.find(raw); at != std::string::npos) {
        error.replace(at, raw.size(), Quote(path));
    }
    return error;
}

// The name of an open stream in a message.
std::string StreamName(int descriptor, std::string_view path) {
    switch (descriptor) {
        case 1:
            return "the standard output";
        case 2:
            return "the standard error";
        default:
            return "descriptor " + std::to_string(descriptor) + " (" + Quote(path) + ")";
    }
}

// Writes the bytes of `source` to `stream` and says whether every byte got
// there: the stream is flushed and its state checked, so a full disk, a
// closed output or a pipe nobody reads is a failure with the system's reason.
bool EmitTo(std::ostream& stream, const ByteSource& source, const std::string& name, std::ostream& err) {
    errno = 0;
    const bool made = source([&stream](std::string_view piece) {
        stream.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return static_cast<bool>(stream);
    });
    stream.flush();
    if (stream && made) {
        return true;
    }
    const int failure = errno;
    Say(err, "cannot write " + name + ": " +
                 std::string(failure != 0 ? std::strerror(failure) : "the stream refused the bytes"));
    stream.clear();
    return false;
}

bool Emit(std::ostream& out, std::string_view bytes, std::ostream& err) {
    return EmitTo(
        out, [bytes](const ByteSink& sink) { return sink(bytes); }, "the standard output", err);
}

// An output as it was named: the standard output and error go to the
// streams of the run (as "-" does), another open descriptor straight to it
// (never opened again by its name, so nothing is truncated or replaced), a
// file atomically.
bool WriteOutput(const std::string& path, const ByteSource& source, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> descriptor = OutputDescriptor(path)) {
        if (*descriptor == 1 || *descriptor == 2) {
            return EmitTo(*descriptor == 1 ? out : err, source, StreamName(*descriptor, path), err);
        }
        int failure = 0;
        const bool made = source([&failure, descriptor](std::string_view piece) {
            if (failure == 0 && !WriteAllTo(*descriptor, piece)) {
                failure = errno;
            }
            return failure == 0;
        });
        if (failure == 0 && made) {
            return true;
        }
        Say(err, "cannot write " + StreamName(*descriptor, path) + ": " +
                     (failure != 0 ? std::strerror(failure) : "the bytes could not be made"));
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(path, source, &error)) {
        Say(err, WithPathEchoed(error, path));
        return false;
    }
    return true;
}

bool WriteOutput(const std::string& path, std::string_view bytes, std::ostream& out, std::ostream& err) {
    return WriteOutput(
        path, [bytes](const ByteSink& sink) { return sink(bytes); }, out, err);
}

// Outputs refused before anything is read or written: a folder or a file
// this user may not write, an output that is the project or the catalogue
// read, or two outputs one file (compared as files, whatever the path texts).
std::string RefusedOutputs(const CliOptions& options) {
    // An open descriptor is written as it is (OutputDescriptor).
    std::vector<std::pair<const char*, std::string>> outputs;
    if (options.reportPath && !OutputDescriptor(*options.reportPath)) {
        outputs.emplace_back("--report", *options.reportPath);
    }
    if (options.jsonPath && !OutputDescriptor(*options.jsonPath)) {
        outputs.emplace_back("--json", *options.jsonPath);
    }
    if (options.exportCataloguePath && !OutputDescriptor(*options.exportCataloguePath)) {
        outputs.emplace_back("--export-catalogue", *options.exportCataloguePath);
    }
    if (options.exportGearboxTemplatePath && !OutputDescriptor(*options.exportGearboxTemplatePath)) {
        outputs.emplace_back("--export-gearbox-template", *options.exportGearboxTemplatePath);
    }
    for (const auto& [option, path] : outputs) {
        if (!options.project.empty() && SameFile(path, options.project)) {
            return std::string(option) + " " + Quote(path) + " is the project file itself";
        }
        if (options.cataloguePath && SameFile(path, *options.cataloguePath)) {
            return std::string(option) + " " + Quote(path) + " is the catalogue file itself";
        }
        if (options.gearboxesPath && SameFile(path, *options.gearboxesPath)) {
            return std::string(option) + " " + Quote(path) + " is the gearbox catalogue file itself";
        }
        if (std::string refusal = OutputRefusal(path); !refusal.empty()) {
            return WithPathEchoed(refusal, path);
        }
    }
    for (std::size_t a = 0; a < outputs.size(); ++a) {
        for (std::size_t b = a + 1; b < outputs.size(); ++b) {
            if (SameFile(outputs[a].second, outputs[b].second)) {
                return std::string(outputs[a].first) + " " + Quote(outputs[a].second) + " and " +
                       outputs[b].first + " " + Quote(outputs[b].second) + " are the same file";
            }
        }
    }
    return {};
}

// Why the file `path` of an option was not read, as its message goes on
// after the file's name: not there, a folder or another kind of file, larger
// than `maxBytes` (the most `what`, "a catalogue file", may hold), or the
// system's reason `error` (0: none given) for a read that failed. Empty when
// it was read.
std::string ReadProblem(ReadStatus status, int error, const std::string& path, std::size_t maxBytes,
                        std::string_view what) {
    std::error_code ignored;
    switch (status) {
        case ReadStatus::Read:
            break;
        case ReadStatus::Missing:
            return "no such file";
        case ReadStatus::NotARegularFile:
            return std::filesystem::is_directory(path, ignored)
                       ? "a folder, not a regular file"
                       : "not a regular file (a device, a pipe or a socket)";
        case ReadStatus::TooLarge:
            return "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB, the most " +
                   std::string(what) + " may hold";
        case ReadStatus::Failed:
            return "cannot be read" + (error != 0 ? ": " + std::string(std::strerror(error)) : "");
    }
    return {};
}

// Reads the catalogue file of --catalogue into the session; the reasons
// it is refused otherwise, each a line.
std::vector<std::string> UseCatalogueOption(SizingSession& session, const std::string& path) {
    const std::string quoted = "catalogue " + Quote(path) + ": ";
    CatalogueFileLoad load = LoadCatalogueFile(session, path);
    if (const std::string problem =
            ReadProblem(load.status, load.error, path, kMaxCatalogueBytes, "a catalogue file");
        !problem.empty()) {
        return {quoted + problem};
    }
    for (std::string& fault : load.faults) {
        fault = quoted + fault;
    }
    return std::move(load.faults);
}

// Reads the gearbox catalogue file of --gearboxes into `catalogue`; the
// reasons it is refused otherwise, each a line.
std::vector<std::string> ReadGearboxOption(const std::string& path, GearboxCatalogue& catalogue) {
    const std::string quoted = "gearboxes " + Quote(path) + ": ";
    std::string bytes;
    errno = 0;
    const ReadStatus status = ReadRegularFile(path, bytes, kMaxGearboxBytes);
    const int error = status == ReadStatus::Failed ? errno : 0;
    if (const std::string problem =
            ReadProblem(status, error, path, kMaxGearboxBytes, "a gearbox catalogue file");
        !problem.empty()) {
        return {quoted + problem};
    }
    GearboxRead read = ReadGearboxCatalogue(bytes);
    if (!read.ok()) {
        for (std::string& fault : read.errors) {
            fault = quoted + fault;
        }
        return std::move(read.errors);
    }
    catalogue.rows = std::move(read.rows);
    catalogue.name = std::filesystem::path(path).filename().string();
    catalogue.sha256 = Sha256Hex(bytes);
    return {};
}

// `value` as the member `name`, or null where the run gave no figure.
void NumberOrNull(JsonWriter& json, std::string_view name, double value, bool none) {
    json.Key(name);
    if (none) {
        json.Null();
    } else {
        json.Number(value);
    }
}

std::string_view RunEndName(RunEnd end) {
    switch (end) {
        case RunEnd::Succeeded:
            return "succeeded";
        case RunEnd::Refused:
            return "refused";
        case RunEnd::Stopped:
            return "stopped";
        case RunEnd::Failed:
            break;
    }
    return "failed";
}

std::string_view LimitName(Limit limit) {
    static constexpr std::string_view kNames[kRejectingLimitCount] = {
        "peakTorque", "rmsTorque", "speed",   "inertiaRatio", "regeneration",
        "envelope",   "peakTime",  "heating", "ratedTorque"};
    return kNames[static_cast<int>(limit)];
}

// A fraction, or null when its limit was not judged or when it is not
// finite (a positive regenerative power on a drive without a resistor).
void FractionMember(JsonWriter& json, std::string_view name, const LimitUse& use) {
    json.Key(name);
    if (use.judged) {
        json.Number(use.Fraction());
    } else {
        json.Null();
    }
}

// A limit of the motor's cycle (the envelope, the drive's peak time, the
// motor's heating) as {"demand", "limit", "utilisation"}, null where it is
// not rated or was not judged. A figure that is not finite is null, and
// "reason" says why: the cycle is above Ttyp from end to end (the stretch
// has no end), or the limit is 0 (a drive already at its limit when the
// stretch starts allows no time).
void CycleLimitMember(JsonWriter& json, std::string_view name, Limit limit, const LimitUse& use) {
    json.Key(name);
    if (!use.rated || !use.judged) {
        json.Null();
        return;
    }
    const double fraction = use.Fraction();
    json.BeginObject();
    json.Member("demand", use.demand);
    json.Member("limit", use.bound);
    json.Member("utilisation", fraction);
    if (limit == Limit::Envelope) {
        json.Member("estimated", use.estimated);
    }
    if (!std::isfinite(use.demand)) {
        json.Member("reason", "aboveRatedTorqueThroughout");
    } else if (!std::isfinite(fraction)) {
        json.Member("reason", "noLimit");
    }
    json.EndObject();
}

void WriteUtilisation(JsonWriter& json, const MotorUtilisation& u) {
    static constexpr std::pair<Limit, std::string_view> kNames[] = {{Limit::PeakTorque, "peakTorque"},
                                                                    {Limit::RmsTorque, "rmsTorque"},
                                                                    {Limit::Speed, "speed"},
                                                                    {Limit::InertiaRatio, "inertiaRatio"},
                                                                    {Limit::Regeneration, "regeneration"}};
    json.Key("utilisation");
    json.BeginObject();
    for (const auto& [limit, name] : kNames) {
        FractionMember(json, name, u.Use(limit));
    }
    CycleLimitMember(json, "envelope", Limit::Envelope, u.Use(Limit::Envelope));
    CycleLimitMember(json, "peakTime", Limit::PeakTime, u.Use(Limit::PeakTime));
    CycleLimitMember(json, "heating", Limit::Heating, u.Use(Limit::Heating));
    json.Key("notRated");
    json.BeginArray();
    for (Limit limit : {Limit::PeakTime, Limit::Heating}) {
        if (!u.Use(limit).rated) {
            json.String(LimitName(limit));
        }
    }
    json.EndArray();
    json.Key("smallestMargin");
    if (const std::optional<double> margin = u.SmallestMargin()) {
        json.Number(*margin);
    } else {
        json.Null();
    }
    json.Key("governing");
    if (const std::optional<Limit> governing = u.Governing()) {
        json.String(LimitName(*governing));
    } else {
        json.Null();
    }
    json.Member("peak", u.peakName);
    json.EndObject();
}

// The motor's cycle as phases: seconds, rpm and the torque unit of the unit
// system; null where the run did not work out its torques.
void WriteCycle(JsonWriter& json, const DutyCycle& cycle) {
    json.Key("cycle");
    if (cycle.empty()) {
        json.Null();
        return;
    }
    json.BeginArray();
    for (const CyclePhase& phase : cycle) {
        json.BeginObject();
        json.Member("t0", phase.t0);
        json.Member("t1", phase.t1);
        json.Member("n0", phase.n0);
        json.Member("n1", phase.n1);
        json.Member("T0", phase.T0);
        json.Member("T1", phase.T1);
        json.Member("name", std::string_view(phase.name));
        json.EndObject();
    }
    json.EndArray();
}

void LimitOrNull(JsonWriter& json, const std::optional<Limit>& limit) {
    if (limit) {
        json.String(LimitName(*limit));
    } else {
        json.Null();
    }
}

void NumberOrNull(JsonWriter& json, const std::optional<double>& number) {
    if (number && std::isfinite(*number)) {
        json.Number(*number);
    } else {
        json.Null();
    }
}

// A check of a pair: its demand, its limit and their ratio; null where it
// was not judged (not rated, or the run did not reach it).
void WriteCheck(JsonWriter& json, const LimitUse& use) {
    if (!use.judged) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("demand");
    NumberOrNull(json, std::optional<double>(use.demand));
    json.Key("limit");
    NumberOrNull(json, std::optional<double>(use.bound));
    json.Key("utilisation");
    NumberOrNull(json, std::optional<double>(use.Fraction()));
    json.EndObject();
}

void CheckNameOrNull(JsonWriter& json, const std::optional<GearboxCheck>& check) {
    if (check) {
        json.String(GearboxCheckName(*check));
    } else {
        json.Null();
    }
}

void CountMember(JsonWriter& json, std::string_view name, std::size_t count) {
    json.Key(name);
    json.Integer(static_cast<long long>(count));
}

// The pairs whose verdicts are worked out together (PairDetails), about
// 1.5 MB of them.
constexpr std::size_t kDetailBatch = 4096;

// The margin a listed pair is ranked by: none (a pair no check governs) and
// NaN last, as the search ranks them.
double RankingMargin(const PairVerdict& v) {
    return v.margin && !std::isnan(*v.margin) ? *v.margin : -INFINITY;
}

// Whether two passing pairs of a series tie in the ranking, which holds the
// margins to single precision: the same rated power, the same T2N and the
// same margin there.
bool TiedInRanking(const DrivetrainOutput& d, const RankedPair& a, const RankedPair& b) {
    const MotorCatalogue& motors = *d.inputs.motors;
    const std::vector<GearboxRow>& rows = d.catalogue->rows;
    return motors[a.motorRow].nWatt == motors[b.motorRow].nWatt &&
           rows[a.gearboxRow].T2N == rows[b.gearboxRow].T2N && a.margin == b.margin;
}

// Whether of two tied pairs the first ranks before the second: the larger
// whole margin, then the rows.
bool RanksBefore(const PairRows& a, const PairVerdict& va, const PairRows& b, const PairVerdict& vb) {
    const double ma = RankingMargin(va);
    const double mb = RankingMargin(vb);
    if (ma != mb) {
        return ma > mb;
    }
    return std::tie(a.motor, a.gearbox) < std::tie(b.motor, b.gearbox);
}

// Hands `write` the first `limit` pairs of the search in the order "pairs"
// lists them, each with its whole verdict: per drive series the ranked
// passing pairs, then every pair that fails, by motor row and gearbox row.
// The verdicts are worked out a batch at a time and not kept. The ranking
// holds each margin to single precision; pairs whose margins agree there
// (and in the motor's power and the gearhead's T2N) are ranked by their
// whole margins, then their rows, as the plain search ranks them.
template <class Write>
void ForEachListedPair(const DrivetrainOutput& d, std::size_t limit, const Write& write) {
    const DrivetrainRanking& r = *d.ranking;
    const std::vector<GearboxRow>& rows = d.catalogue->rows;
    std::size_t listed = 0;
    std::vector<PairRows> batch;
    std::vector<RankedPair> ranked;  // a batch of passing pairs as the ranking holds them
    std::vector<std::size_t> order;
    const auto tied = [&d](const RankedPair& a, const RankedPair& b) { return TiedInRanking(d, a, b); };
    const auto flush = [&] {
        const std::vector<PairVerdict> verdicts = PairDetails(d.inputs, rows, batch, d.options);
        order.resize(batch.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            order[k] = k;
        }
        for (std::size_t first = 0; first < ranked.size();) {
            std::size_t end = first + 1;
            while (end < ranked.size() && tied(ranked[first], ranked[end])) {
                ++end;
            }
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                      order.begin() + static_cast<std::ptrdiff_t>(end), [&](std::size_t a, std::size_t b) {
                          return RanksBefore(batch[a], verdicts[a], batch[b], verdicts[b]);
                      });
            first = end;
        }
        for (std::size_t k : order) {
            if (listed == limit) {
                break;
            }
            write(batch[k], verdicts[k]);
            ++listed;
        }
        batch.clear();
        ranked.clear();
    };
    // The passing pairs, series by series; a batch ends where the next pair
    // does not tie with its last (or at twice its size), so that ties are
    // ranked together, also where the limit cuts them.
    for (std::size_t s = 0; s < r.series.size() && listed < limit; ++s) {
        for (const RankedPair* p = r.begin(s); p != r.end(s); ++p) {
            bool tie = !ranked.empty() && tied(ranked.back(), *p);
            if ((batch.size() >= kDetailBatch && !tie) || batch.size() >= 2 * kDetailBatch) {
                flush();
                tie = false;
            }
            if (listed + batch.size() >= limit && !tie) {
                break;
            }
            batch.push_back({p->motorRow, p->gearboxRow});
            ranked.push_back(*p);
        }
        flush();
    }
    // The pairs that fail.
    for (std::size_t m = 0; m < r.motorCount && listed + batch.size() < limit; ++m) {
        for (std::size_t g = 0; g < r.gearboxCount && listed + batch.size() < limit; ++g) {
            if (!r.Passes(m, g)) {
                batch.push_back({m, g});
                if (batch.size() == kDetailBatch) {
                    flush();
                }
            }
        }
    }
    flush();
}

void WriteDrivetrains(JsonWriter& json, const DrivetrainOutput& d) {
    json.Key("drivetrains");
    json.BeginObject();
    json.Key("catalogue");
    json.BeginObject();
    json.Member("name", d.catalogue->name);
    json.Member("sha256", d.catalogue->sha256);
    json.Member("rows", static_cast<int>(d.catalogue->rows.size()));
    json.EndObject();
    json.Member("shockFactor", d.options.shockFactor);
    json.Member("cyclesPerHourLimit", d.options.cyclesPerHourLimit);
    const bool checked = d.ranking && d.ranking->load.valid;
    json.Member("checked", checked);
    json.Member("why", checked ? std::string() : (d.ranking ? d.ranking->load.why : d.why));

    // The whole answer in counts: every pair judged, those that pass, and
    // those that fail by the check that fails them.
    std::size_t judged = 0;
    std::size_t passing = 0;
    std::array<std::size_t, kGearboxCheckCount> failing{};
    if (checked) {
        for (const uint8_t byte : d.ranking->checks) {
            if (byte == DrivetrainRanking::kNoCheck) {
                continue;
            }
            ++judged;
            if ((byte & DrivetrainRanking::kPasses) != 0) {
                ++passing;
            } else if (byte < kGearboxCheckCount) {
                ++failing[byte];
            }
        }
    }
    CountMember(json, "judged", judged);
    CountMember(json, "passing", passing);
    json.Key("failing");
    json.BeginObject();
    for (int c = 0; c < kGearboxCheckCount; ++c) {
        CountMember(json, GearboxCheckName(static_cast<GearboxCheck>(c)),
                    failing[static_cast<std::size_t>(c)]);
    }
    json.EndObject();
    json.Key("series");
    json.BeginArray();
    if (checked) {
        for (const SeriesRanking& series : d.ranking->series) {
            json.BeginObject();
            json.Member("drive", series.drive);
            CountMember(json, "passing", series.count);
            json.EndObject();
        }
    }
    json.EndArray();
    const std::size_t total = checked ? d.ranking->motorCount * d.ranking->gearboxCount : 0;
    CountMember(json, "maxPairs", d.maxPairs);
    CountMember(json, "listed", std::min(total, d.maxPairs));
    json.Member("truncated", total > d.maxPairs);

    json.Key("pairs");
    json.BeginArray();
    if (checked) {
        ForEachListedPair(d, d.maxPairs, [&](const PairRows& pair, const PairVerdict& v) {
            json.BeginObject();
            json.Member("motorRow", static_cast<int>(pair.motor));
            json.Member("gearbox", static_cast<int>(pair.gearbox));
            json.Member("ratio", d.catalogue->rows[pair.gearbox].ratio);
            json.Member("pass", v.passes);
            json.Key("margin");
            NumberOrNull(json, v.margin);
            json.Key("governing");
            CheckNameOrNull(json, v.governing);
            json.Key("failing");
            CheckNameOrNull(json, v.failing);
            json.Key("checks");
            json.BeginObject();
            for (int c = 0; c < kGearboxCheckCount; ++c) {
                json.Key(GearboxCheckName(static_cast<GearboxCheck>(c)));
                WriteCheck(json, v.checks[static_cast<std::size_t>(c)]);
            }
            json.EndObject();
            json.Key("motorLimit");
            LimitOrNull(json, v.motorLimit);
            json.Key("currentLimit");
            NumberOrNull(json, v.currentLimits.peak);
            json.Key("ratedCurrentLimit");
            NumberOrNull(json, v.currentLimits.rated);
            json.EndObject();
        });
    }
    json.EndArray();
    json.Key("smallest");
    json.BeginArray();
    if (checked) {
        for (const SmallestPair& s : d.ranking->smallest) {
            json.BeginObject();
            json.Member("drive", s.drive);
            json.Member("motorRow", s.motorRow);
            json.Member("gearbox", s.gearboxRow);
            json.EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
}

void WriteRatioExplorer(JsonWriter& json, const RatioExploration& e) {
    json.Key("ratioExplorer");
    json.BeginObject();
    json.Member("from", e.from);
    json.Member("to", e.to);
    json.Key("motors");
    json.BeginArray();
    for (const MotorRatios& m : e.motors) {
        json.BeginObject();
        json.Member("row", m.row);
        json.Key("intervals");
        json.BeginArray();
        for (const RatioInterval& interval : m.intervals) {
            json.BeginObject();
            json.Member("from", interval.from.ratio);
            json.Member("to", interval.to.ratio);
            json.Key("closedBy");
            json.BeginArray();
            for (const IntervalEnd* end : {&interval.from, &interval.to}) {
                json.String(end->closedBy ? LimitName(*end->closedBy) : std::string_view("range"));
            }
            json.EndArray();
            json.EndObject();
        }
        json.EndArray();
        json.Key("best");
        NumberOrNull(json, m.best);
        json.Key("matchingRatio");
        NumberOrNull(json, m.matchingRatio);
        json.Key("never");
        if (m.never) {
            json.String(LimitName(*m.never));
        } else if (m.neverJudged) {
            json.String("notCalculated");
        } else {
            json.Null();
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("standard");
    json.BeginArray();
    for (const StandardRatio& s : e.standard) {
        json.BeginObject();
        json.Member("ratio", s.ratio);
        json.Key("smallest");
        json.BeginArray();
        for (const StandardChoice& c : s.smallest) {
            json.BeginObject();
            json.Member("drive", c.drive);
            json.Member("row", c.row);
            json.Key("margin");
            NumberOrNull(json, c.margin);
            json.Key("governing");
            LimitOrNull(json, c.governing);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t cp = lead;
        if (lead >= 0xF0 && i + 3 < text.size()) {
            length = 4;
            cp = ((lead & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
        } else if (lead >= 0xE0 && i + 2 < text.size()) {
            length = 3;
            cp = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        } else if (lead >= 0xC0 && i + 1 < text.size()) {
            length = 2;
            cp = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        }
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

namespace {

void WriteSession(JsonWriter& json, const SizingSession& session, bool succeeded,
                  const std::vector<std::string>& messages, const RatioExploration* ratios,
                  const DrivetrainOutput* drivetrains) {
    json.BeginObject();
    json.Member("mechanism", session.mechanismIndex());
    json.Member("mechanismName", session.stModeName());
    json.Member("unitSystem", NumberOf(session.unitSystem()));
    json.Member("succeeded", succeeded);
    const SizingResult* result = session.result();
    json.Key("end");
    if (result != nullptr) {
        json.String(RunEndName(result->end));
    } else {
        json.Null();
    }
    json.Member("failure", result != nullptr ? result->failure : std::string());
    json.Member("status", session.statusText());
    json.Member("memo", session.moRlt());
    json.Member("report", session.vsReport());
    json.Member("messages", messages);
    json.Key("catalogue");
    json.BeginObject();
    json.Member("name", session.catalogueName());
    json.Member("sha256", session.catalogueSha256());
    json.Member("motors", session.MotorCount());
    json.EndObject();

    json.Key("grids");
    json.BeginObject();
    WriteGrid(json, "sgPar1", session.sgPar1());
    WriteGrid(json, "sgPar3", session.sgPar3());
    WriteGrid(json, "sgAll", session.sgAll());
    WriteGrid(json, "sgMotorRlt", session.sgMotorRlt());
    json.EndObject();

    // The catalogue row of each match, looked up as the report and the
    // detail view do.
    json.Key("matchRows");
    json.BeginArray();
    for (int r = 1; r < session.sgMotorRlt().RowCount(); ++r) {
        const int row = session.MatchMotorRow(r);
        if (row >= 0) {
            json.Integer(row);
        } else {
            json.Null();
        }
    }
    json.EndArray();

    json.Key("items");
    json.BeginArray();
    const int resultBit = InfoOf(session.mechanism()).bit;
    for (const CSIZEITEM& item : session.items()) {
        json.BeginObject();
        json.Member("index", static_cast<int>(item.nIdx));
        json.Member("abbr", item.Abbr);
        json.Member("name", item.Name);
        // A result the run did not work out has no figure.
        const bool noFigure =
            (item.FRltFlg & resultBit) != 0 && (result == nullptr || !result->Figure(item.nIdx).has_value());
        NumberOrNull(json, "dV", item.dV, noFigure);
        NumberOrNull(json, "dV_U", item.dV_U, noFigure);
        NumberOrNull(json, "dV_O", item.dV_O, noFigure);
        json.Member("unit", item.asNowUnit);
        json.Member("iErCode", static_cast<int>(item.iErCode));
        json.EndObject();
    }
    json.EndArray();

    // Each motor's utilisation and detail are worked out once, a batch of
    // motors at a time, and written as they come.
    json.Key("motors");
    json.BeginArray();
    session.VisitMotorDetails([&](int motor, const std::vector<std::string>& detail) {
        const auto row = static_cast<std::size_t>(motor);
        const CMOTORSPC& m = session.motors()[row];
        json.BeginObject();
        json.Member("row", static_cast<int>(row));
        json.Member("model", m.asModel);
        json.Member("drive", m.asDrive);
        json.Member("watt", static_cast<int>(m.nWatt));
        json.Member("nPass", static_cast<int>(m.nPass));
        // The figures of a run that succeeded; a run that did not has none.
        const bool noFigures = result == nullptr || !result->Succeeded();
        const std::pair<std::string_view, double> figures[] = {
            {"dM", m.dM},   {"dTA", m.dTA}, {"dTD", m.dTD}, {"dTrms", m.dTrms}, {"dEA", m.dEA},
            {"dED", m.dED}, {"dEE", m.dEE}, {"dER", m.dER}, {"dPr", m.dPr},
        };
        for (const auto& [name, value] : figures) {
            NumberOrNull(json, name, value, noFigures);
        }
        json.Member("bNeedRes", m.bNeedRes);
        const std::pair<std::string_view, double> elevatorFigures[] = {
            {"dTMAU", m.dTMAU}, {"dTMAD", m.dTMAD}, {"dTMDU", m.dTMDU}, {"dTMDD", m.dTMDD}, {"dEAU", m.dEAU},
            {"dEAD", m.dEAD},   {"dEAE", m.dEAE},   {"dEDU", m.dEDU},   {"dEDD", m.dEDD},   {"dEDE", m.dEDE},
        };
        for (const auto& [name, value] : elevatorFigures) {
            NumberOrNull(json, name, value, noFigures);
        }
        const MotorUtilisation use = session.UtilisationLimits(motor);
        WriteUtilisation(json, use);
        WriteCycle(json, use.cycle);
        json.Member("vsDetail", detail);
        json.EndObject();
    });
    json.EndArray();

    // The speed curves of the run's motion profile, in the diagram's pixels.
    json.Key("profile");
    json.BeginArray();
    std::vector<std::vector<CanvasPoint>> polylines;
    if (const std::optional<ProfileFigures>& figures = session.profileFigures()) {
        polylines = SpeedPolylines(figures->times, figures->elevator);
    }
    for (const std::vector<CanvasPoint>& polyline : polylines) {
        json.BeginArray();
        for (const CanvasPoint& p : polyline) {
            json.BeginArray();
            json.Integer(p.x);
            json.Integer(p.y);
            json.EndArray();
        }
        json.EndArray();
    }
    json.EndArray();

    if (ratios != nullptr) {
        WriteRatioExplorer(json, *ratios);
    }
    if (drivetrains != nullptr && drivetrains->catalogue != nullptr) {
        WriteDrivetrains(json, *drivetrains);
    }
    json.EndObject();
}

// The smallest pair of each drive series as lines of the printout, in the
// language of the session's texts.
std::string DrivetrainLines(const SizingSession& session, const DrivetrainOutput& d) {
    const auto checkName = [&session](GearboxCheck check) {
        static constexpr const char* kDefaults[kGearboxCheckCount] = {
            "input speed",       "peak output torque",
            "motor overload",    "emergency-stop torque",
            "mean input speed",  "mean output torque",
            "inertia ratio",     "peak torque under the current limit",
            "motor's own checks"};
        const int c = static_cast<int>(check);
        return session.Msg(kMsgGearboxCheckFirst + c, kDefaults[c]);
    };
    std::string text = FillIn(session.Msg(kMsgPairsHeading,
                                          "Motor and gearhead, the smallest pair of each drive series "
                                          "(gearbox catalogue \"%1\"):"),
                              {d.catalogue->name}) +
                       '\n';
    if (!d.ranking || !d.ranking->load.valid) {
        return text + "  " +
               session.Msg(kMsgPairsNotChecked,
                           "The gearheads were not checked: the calculation did not succeed.") +
               '\n';
    }
    text += "  " +
            session.Msg(kMsgPairEfficiency,
                        "The efficiency entered counts the mechanism without the reducer; the gearhead's own "
                        "efficiency multiplies it.") +
            '\n';
    const std::vector<SmallestPair>& smallest = d.ranking->smallest;
    if (smallest.empty()) {
        return text + "  " +
               session.Msg(kMsgPairsNone, "No motor passes with any gearhead of the catalogue.") + '\n';
    }
    std::vector<PairRows> pairs;
    for (const SmallestPair& s : smallest) {
        pairs.push_back({static_cast<std::size_t>(s.motorRow), static_cast<std::size_t>(s.gearboxRow)});
    }
    const std::vector<PairVerdict> verdicts = PairDetails(d.inputs, d.catalogue->rows, pairs, d.options);
    for (std::size_t k = 0; k < smallest.size(); ++k) {
        const SmallestPair& s = smallest[k];
        const PairVerdict& v = verdicts[k];
        const GearboxRow& g = d.catalogue->rows[static_cast<std::size_t>(s.gearboxRow)];
        const CMOTORSPC& m = session.motors()[static_cast<std::size_t>(s.motorRow)];
        text += "  " +
                FillIn(session.Msg(kMsgPairLine, "%1: %2 with %3 (i = %4), margin %5, governed by the %6"),
                       {s.drive, m.asModel, g.model, FormatNumber(g.ratio),
                        v.margin ? MarginPercentText(*v.margin) : std::string("-"),
                        v.governing ? checkName(*v.governing) : std::string("-")}) +
                '\n';
        if (v.currentLimits.peak) {
            text +=
                "    " +
                FillIn(session.Msg(kMsgPeakCurrentLimit,
                                   "Limit the drive's peak current to %1 % of the motor's: at full current "
                                   "the motor puts %2 N·m on the gearhead, more than its %3 N·m (T2B)."),
                       {RoundedNumber(FormatNumber(*v.currentLimits.peak * 100), 3),
                        FormatNumber(v.Check(GearboxCheck::MotorOverload).demand), FormatNumber(g.T2B)}) +
                '\n';
        }
        if (v.currentLimits.rated) {
            text += "    " +
                    FillIn(session.Msg(kMsgRatedCurrentLimit,
                                       "Limit the drive's continuous current to %1 % of the motor's rated "
                                       "current: at rated torque the motor puts %2 N·m on the gearhead, more "
                                       "than its %3 N·m (T2N)."),
                           {RoundedNumber(FormatNumber(*v.currentLimits.rated * 100), 3),
                            FormatNumber(m.dTtyp_SI * g.ratio * g.efficiency), FormatNumber(g.T2N)}) +
                    '\n';
        }
    }
    return text;
}

}  // namespace

std::string SessionJson(const SizingSession& session, bool succeeded,
                        const std::vector<std::string>& messages, const RatioExploration* ratios,
                        const DrivetrainOutput* drivetrains) {
    JsonWriter json;
    WriteSession(json, session, succeeded, messages, ratios, drivetrains);
    return json.Text();
}

bool WriteSessionJson(const SizingSession& session, bool succeeded, const std::vector<std::string>& messages,
                      const RatioExploration* ratios, const DrivetrainOutput* drivetrains,
                      const ByteSink& sink) {
    JsonWriter json(sink);
    WriteSession(json, session, succeeded, messages, ratios, drivetrains);
    return json.Flush();
}

int RunCli(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
           std::ostream& err) {
    const CliParseResult parsed = ParseCliArguments(arguments);
    if (!parsed.options) {
        Say(err, parsed.error);
        err << "Try 'harvel-cli --help'.\n";
        return kExitRefused;
    }
    const CliOptions& options = *parsed.options;
    if (options.help) {
        return Emit(out, CliUsage(), err) ? kExitSucceeded : kExitRefused;
    }

    if (const std::string refusal = RefusedOutputs(options); !refusal.empty()) {
        Say(err, refusal);
        return kExitRefused;
    }

    // English from the tables by default, as the window starts; the
    // built-in texts only when asked for. Tables are read from the
    // program's folder only, never from the working folder.
    LanguageTables tables(programFolder);
    if (options.language) {
        tables.LanguageIndex = *options.language;
        std::error_code ignored;
        const std::string messageFile =
            JoinPath(programFolder, LanguageTables::MessageFileName(tables.LanguageIndex));
        if (programFolder.empty() || !std::filesystem::exists(messageFile, ignored)) {
            Say(err, "no language tables found" +
                         (programFolder.empty() ? std::string() : " in " + Quote(programFolder)) +
                         "; the built-in texts are used (--language builtin asks for them)");
        } else {
            tables.LoadLanguageTables();
            for (const std::string& problem : tables.loadProblems()) {
                Say(err, problem);
            }
        }
    }
    if (options.exportCataloguePath) {
        if (!WriteOutput(*options.exportCataloguePath, WriteCatalogue(BuiltInCatalogueMotors()), out, err)) {
            return kExitRefused;
        }
    }
    if (options.exportGearboxTemplatePath) {
        if (!WriteOutput(*options.exportGearboxTemplatePath, GearboxCatalogueTemplate(), out, err)) {
            return kExitRefused;
        }
    }
    if (options.project.empty()) {
        return kExitSucceeded;
    }
    RecordingDialogs dialogs;
    SizingSession session(tables, dialogs);
    session.Activate();
    if (options.cataloguePath) {
        const std::vector<std::string> errors = UseCatalogueOption(session, *options.cataloguePath);
        if (!errors.empty()) {
            for (const std::string& error : errors) {
                Say(err, error);
            }
            return kExitRefused;
        }
    }

    GearboxCatalogue gearboxes;
    if (options.gearboxesPath) {
        const std::vector<std::string> errors = ReadGearboxOption(*options.gearboxesPath, gearboxes);
        if (!errors.empty()) {
            for (const std::string& error : errors) {
                Say(err, error);
            }
            return kExitRefused;
        }
    }

    // Each box as "harvel-cli: message: <first line>", its further lines indented.
    auto printMessages = [&](std::size_t from) {
        for (std::size_t i = from; i < dialogs.messages.size(); ++i) {
            Say(err, "message: " + dialogs.messages[i]);
        }
    };

    const std::optional<std::string> loadFailures = OpenProjectFileWithNotes(session, options.project);
    if (!loadFailures) {
        Say(err, "cannot open " + Quote(options.project));
        printMessages(0);
        return kExitRefused;
    }
    if (options.strict) {
        std::string refusal;
        if (!loadFailures->empty()) {
            // What did not load, entry by entry: a default used, a key repeated.
            refusal = Quote(options.project) + " did not load exactly as written:\n" + *loadFailures;
        } else if (!RatioRangeOf({.cbAssignMrange = options.assignRange,
                                  .edMinM = options.minRatio,
                                  .edMaxM = options.maxRatio})
                        .Readable()) {
            refusal = "--assign-range " + Quote(options.minRatio) + " " + Quote(options.maxRatio) +
                      ": a bound is not a number";
        }
        if (!refusal.empty()) {
            Say(err, "--strict: " + refusal);
            return kExitRefused;
        }
    }
    if (options.unitSystem) {
        session.SetUnitSystem(*options.unitSystem);
    }
    for (const CliEdit& edit : options.edits) {
        const std::string error = ApplyEdit(session, edit);
        if (!error.empty()) {
            Say(err, (edit.kind == CliEdit::kValue ? "--set " : "--unit ") +
                         Echo(edit.abbr + '=' + edit.text) + ": " + error);
            return kExitRefused;
        }
    }
    Properties properties = session.properties();
    properties.cbAssignMrange = options.assignRange;
    if (options.assignRange) {
        properties.edMinM = options.minRatio;
        properties.edMaxM = options.maxRatio;
    }
    properties.cbShowNoMatchM = options.showNoMatch;
    properties.cbStopShortMove = options.stopShortMove;
    session.SetProperties(properties);
    session.SetDiagnostics(options.debug);

    const bool succeeded = session.bbCalculateClick();
    printMessages(0);
    // The input check reports a rejected cell only in the process text; say
    // which value was refused and why.
    if (!session.inputCheckPassed()) {
        for (const RefusedInput& refused : session.RefusedInputs()) {
            const std::optional<ValueRange> range = InputRange(refused.item);
            std::string why = "is not a number";
            if (refused.problem == InputProblem::OutOfRange && range) {
                why = "is outside the allowed range " + range->Text();
            } else if (refused.problem == InputProblem::Comma) {
                why = "is not a number: use a point as the decimal separator";
            }
            Say(err, session.items()[static_cast<size_t>(refused.item)].Abbr + " = " + Quote(refused.text) +
                         " " + why);
        }
    }

    // Every motor with every gearhead, on the inputs just calculated.
    std::optional<DrivetrainOutput> drivetrains;
    if (options.gearboxesPath) {
        drivetrains.emplace();
        drivetrains->catalogue = &gearboxes;
        if (options.shockFactor) {
            drivetrains->options.shockFactor = *options.shockFactor;
        }
        drivetrains->maxPairs = options.maxPairs;
        if (succeeded && session.SizingInputsNow(drivetrains->inputs)) {
            // The session's motors stay as they are until the outputs are written.
            drivetrains->inputs.motors = &session.motors();
            drivetrains->ranking = RankDrivetrains(drivetrains->inputs, gearboxes.rows, drivetrains->options);
        } else {
            drivetrains->why = "the calculation did not succeed";
        }
    }
    const DrivetrainOutput* drivetrainOutput = drivetrains ? &*drivetrains : nullptr;

    bool written = true;
    if (options.reportPath && (session.result() == nullptr || !session.result()->Reportable())) {
        // Refused inputs are no inputs to report on: nothing is written.
        Say(err, "report " + Quote(*options.reportPath) + " not written: the inputs were refused");
    } else if (options.reportPath) {
        const int matchCount = std::max(0, session.sgMotorRlt().RowCount() - 1);
        const std::string report =
            BuildReport(ReportSourceOf(session), ReportSelection::Everything(matchCount));
        written = WriteOutput(*options.reportPath, report, out, err) && written;
    }
    if (options.jsonPath) {
        std::vector<std::string> messages = dialogs.messages;
        messages.insert(messages.end(), dialogs.questions.begin(), dialogs.questions.end());
        std::optional<RatioExploration> ratios;
        if (options.ratios && succeeded) {
            ratios = ExploreRatios(ExplorerMotorsWithMatching(session), ExplorerOracle(session));
        }
        const RatioExploration* explored = ratios ? &*ratios : nullptr;
        written =
            WriteOutput(
                *options.jsonPath,
                [&](const ByteSink& sink) {
                    return WriteSessionJson(session, succeeded, messages, explored, drivetrainOutput, sink);
                },
                out, err) &&
            written;
    }
    if (!options.reportPath && !options.jsonPath) {
        std::string text = TerminalText(session.statusText()) + '\n';
        if (succeeded && session.sgMotorRlt().RowCount() > 1) {
            PrintMatches(text, session.sgMotorRlt());
        }
        if (drivetrains) {
            text += TerminalText(DrivetrainLines(session, *drivetrains));
        }
        written = Emit(out, text, err);
    }
    if (!written) {
        return kExitRefused;
    }
    return succeeded ? kExitSucceeded : kExitCalculationFailed;
}

}  // namespace harvel
