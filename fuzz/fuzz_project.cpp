// Any bytes as a project file: the reader either refuses the file with a
// message or yields a candidate whose values are finite and whose mechanism
// and unit system are in range; applied to a session, the candidate sets up
// its grids; a project written from the candidate reads back to the same
// candidate.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/ProjectFile.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    static const ParameterItems catalogue = MakeParameterCatalogue();

    IniFile ini;
    ini.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const ProjectReadResult result = ReadProjectFile(ini, catalogue);
    if (!result.candidate) {
        Check(!result.error.empty());
        return 0;
    }
    const ProjectCandidate& candidate = *result.candidate;
    Check(MechanismFromIndex(IndexOf(candidate.mechanism)).has_value());
    Check(candidate.unitSystem == UnitSystem::SI || candidate.unitSystem == UnitSystem::MI);

    // One session for the whole run, as a window that opens file after file.
    static LanguageTables tables;
    static RecordingDialogs dialogs;
    static SizingSession session(tables, dialogs);
    dialogs.messages.clear();
    ApplyProject(session, candidate, "fuzz.vzt");
    Check(session.mechanism() == candidate.mechanism && session.unitSystem() == candidate.unitSystem);
    Check(session.sgPar1().RowCount() > 1 && session.sgPar3().RowCount() > 1);
    Check(dialogs.messages.size() == (candidate.loadFailures.empty() ? 0u : 1u));

    ParameterItems items = catalogue;
    for (int i = 0; i < kParameterCount; ++i) {
        const ProjectEntry& entry = candidate.entries[static_cast<std::size_t>(i)];
        CSIZEITEM& item = items[static_cast<std::size_t>(i)];
        item.SetUnitType(candidate.unitSystem);
        if (entry.value) {
            Check(std::isfinite(*entry.value));
            item.dV = *entry.value;
        } else {
            item.ResetToDefault();
        }
        item.asNowUnit = entry.unit;
    }

    // Everything read comes back through a written file.
    IniFile out;
    PutProject(out, items, candidate.mechanism, candidate.unitSystem, candidate.catalogue);
    IniFile back;
    back.LoadFromBytes(out.ToBytes());
    const ProjectReadResult again = ReadProjectFile(back, items);
    Check(again.candidate.has_value());
    Check(again.candidate->mechanism == candidate.mechanism);
    Check(again.candidate->unitSystem == candidate.unitSystem);
    // The catalogue's digest comes back as read; its name may lose a control character.
    Check(again.candidate->catalogue.sha256 == candidate.catalogue.sha256);
    for (int i = 0; i < kParameterCount; ++i) {
        const auto& a = candidate.entries[static_cast<std::size_t>(i)];
        const auto& b = again.candidate->entries[static_cast<std::size_t>(i)];
        const std::optional<double> expected = ParsePortableNumber(FormatPortableNumber(items[i].dV));
        Check(b.value == expected);
        Check(b.unit == a.unit);
    }
    return 0;
}
