#pragma once
// The gearbox catalogue commands on a sizing session, as CatalogueFiles has
// them for motors: opening a gearbox catalogue file (read whole or refused
// with its faults in a message box), finding again the one a project names,
// and the texts of a motor and gearhead pair that the Gearboxes page and
// both reports show.

#include <optional>
#include <string>
#include <vector>

#include "engine/Drivetrain.h"
#include "engine/SizingSession.h"
#include "files/CatalogueFiles.h"
#include "files/ProjectFile.h"

namespace harvel {

// Reads the gearbox catalogue file `path` whole (a regular file of at most
// kMaxGearboxBytes) and puts it in use under its file name and absolute
// path. A file that cannot be read or is refused changes nothing.
CatalogueFileLoad LoadGearboxFile(SizingSession& session, const std::string& path);

// Why a gearbox catalogue file was not used, as one text for a message box:
// the heading, the path and what is wrong (the first 20 faults of its
// content by row and column, then how many more). Empty when it is in use.
std::string GearboxRefusal(const SizingSession& session, const std::string& path,
                           const CatalogueFileLoad& load);

// LoadGearboxFile, and where the catalogue is not used a message box that
// says why. True when it is in use.
bool OpenGearboxFile(SizingSession& session, const std::string& path);

// The gearbox catalogue the project names, as a project file keeps it (the
// one in use, or the project's own while none of it is found); empty names
// none.
ProjectCatalogue GearboxesOfProject(const SizingSession& session);

// Puts in use the gearbox catalogue a project read from `projectPath` names:
// looked for by its file name among `recent` (newest first) and in the
// project's folder, a file of its digest first, else one of its name (said
// to have changed). Where none is found the project keeps naming it and the
// note says so. A project that names none leaves the catalogue in use as it
// is. Returns the note for the user, empty when nothing needs saying.
std::string UseProjectGearboxes(SizingSession& session, const ProjectCatalogue& gearboxes,
                                const std::string& projectPath, const std::vector<std::string>& recent);

// The name of a check in the language of the session's texts.
std::string GearboxCheckText(const SizingSession& session, GearboxCheck check);
// The unit of a check's figures ("rpm", "N·m"; empty for the inertia ratio).
std::string GearboxCheckUnit(GearboxCheck check, const std::optional<Limit>& motorLimit);

// The drive's current limits a pair asks for, in words (none needed: none).
std::vector<std::string> CurrentLimitAdvice(const SizingSession& session, const PairVerdict& verdict,
                                            const GearboxRow& gearbox, const CMOTORSPC& motor);

// A pair's verdict as lines: its margin and the governing check (or the
// check that fails it), every check with demand, limit and utilisation
// (with `markFailing`, the line of the check that fails marked "✗"), the
// current-limit advice, the service factor and what the efficiency means.
std::vector<std::string> PairCheckLines(const SizingSession& session, const PairVerdict& verdict,
                                        const GearboxDuty& duty, const GearboxRow& gearbox,
                                        const CMOTORSPC& motor, bool markFailing = false);

// The gearbox section of the reports: the pair in use with its checks;
// empty when no pair belongs to the inputs of the results.
std::vector<std::string> PairReportLines(const SizingSession& session);

}  // namespace harvel
