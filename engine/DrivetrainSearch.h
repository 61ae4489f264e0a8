#pragma once
// The motor x gearbox search on the sweep engine: every motor of the
// catalogue with every row of a gearbox catalogue, judged as CheckPair
// judges a pair, with one numeric evaluation of the motors per distinct
// gearhead point (ratio, input inertia, efficiency) and every row of that
// point judged from it while the block of motors is in the cache.
//
// The answer is kept small enough for the largest catalogues (10,000 motors
// x 10,000 rows): one byte a pair (whether it passes and the check that
// governs or fails it) and the passing pairs ranked series by series, 8
// bytes each, held once (the threads add theirs to one list, which is then
// ordered in place). A pair's whole verdict, with every check's figures, is worked
// out again when it is asked for (PairDetail).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Drivetrain.h"
#include "engine/SizingInputs.h"
#include "engine/SweepEngine.h"
#include "model/GearboxCatalogue.h"

namespace harvel {

// A passing pair in a series' ranking, 8 bytes (a catalogue file holds at
// most 10,000 motors and 10,000 gearbox rows; a search refuses more than
// 65,535 of either).
struct RankedPair {
    uint16_t motorRow = 0;
    uint16_t gearboxRow = 0;
    // The smallest margin over the checks that govern (-infinity where none),
    // to single precision: enough to rank by, while millions of pairs pass
    // (PairDetail gives every digit).
    float margin = 0;
};

// A drive series and where its passing pairs stand in
// DrivetrainRanking::passing.
struct SeriesRanking {
    std::string drive;
    std::size_t first = 0;
    std::size_t count = 0;
};

inline constexpr std::size_t kMaxSearchRows = 65535;

struct DrivetrainRanking {
    GearboxLoad load;  // not valid also where a catalogue holds more than kMaxSearchRows
    std::size_t motorCount = 0;
    std::size_t gearboxCount = 0;
    // Every drive series of the catalogue in the order its motors first name
    // it, with its passing pairs (none where nothing passes).
    std::vector<SeriesRanking> series;
    // The passing pairs series by series, each series ranked by the motor's
    // rated power, then the gearhead's size (T2N), then the larger margin
    // (then the catalogue rows).
    std::vector<RankedPair> passing;
    // The first pair of each series' ranking, for the series with one: of
    // the first pairs tied to single precision, the one of the largest
    // whole margin.
    std::vector<SmallestPair> smallest;

    bool Passes(std::size_t motor, std::size_t gearbox) const;
    // The check that fails the pair; none where it passes or was not judged
    // (the load could not be worked out).
    std::optional<GearboxCheck> Failing(std::size_t motor, std::size_t gearbox) const;
    // The check with the smallest margin of a passing pair.
    std::optional<GearboxCheck> Governing(std::size_t motor, std::size_t gearbox) const;
    // The ranked passing pairs of series `s`.
    const RankedPair* begin(std::size_t s) const { return passing.data() + series[s].first; }
    const RankedPair* end(std::size_t s) const { return begin(s) + series[s].count; }

    // Per pair, gearbox by gearbox (the motors of one row side by side):
    // kPasses with the governing check's number, or the failing check's
    // number; kNoCheck where none is named.
    static constexpr uint8_t kPasses = 0x80;
    static constexpr uint8_t kNoCheck = 0x7F;
    std::vector<uint8_t> checks;
};

// Searches every pair over `inputs.motors` and `gearboxes` on `threads`
// threads (0: one a core), the motors in blocks of `blockMotors`; the answer
// does not depend on either.
DrivetrainRanking RankDrivetrains(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                                  const DrivetrainOptions& options = {}, int threads = 0,
                                  std::size_t blockMotors = kSweepBlockMotors);

// The whole verdict of one pair (every check with its figures), worked out
// again as the search judged it.
PairVerdict PairDetail(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                       std::size_t motor, std::size_t gearbox, const DrivetrainOptions& options = {});

// A pair by its catalogue rows.
struct PairRows {
    std::size_t motor = 0;
    std::size_t gearbox = 0;
};

// The whole verdicts of many pairs, each as PairDetail gives it, in the
// order of `pairs`: the load worked out once and the motors evaluated once
// per gearhead point their pairs name, together (a motor's figures do not
// depend on the others of its run), so a list of pairs costs about what the
// search spent on them. A pair out of range gets an empty verdict, as from
// PairDetail.
std::vector<PairVerdict> PairDetails(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                                     const std::vector<PairRows>& pairs,
                                     const DrivetrainOptions& options = {});

}  // namespace harvel
