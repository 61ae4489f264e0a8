/*
 * Loads motor catalogues into a sizing session, words the reasons for a refusal, exports the
 * built-in catalogue and settles which catalogue a project gets. When the user opens a file, the
 * chosen path is read, handed to the session as bytes, and any failure goes through
 * CatalogueRefusal into a message box. For a project, candidate files are read first and then
 * tried on the session one by one, and the outcome comes back as a note instead of a dialog. Both
 * routes share the session's state: the catalogue in use and the project's own one kept beside it,
 * which the naming functions consult first.
 */
#include "files/CatalogueFiles.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/ProcessMessages.h"
#include "files/SessionFiles.h"
#include "model/CatalogueFile.h"
#include "text/AtomicFile.h"

namespace harvel {

// Works on the text of the path alone, so the file need not exist. A path ending in a separator
// gives an empty name, which ProjectCatalogueCandidates has to check for.
std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string AbsoluteOf(const std::string& path) {
    std::error_code ignored;
    // The error_code overload reports failure as an empty path instead of throwing; the next line
    // then falls back to the path as given.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // Normalising is purely lexical: "/a/b/../m.csv" becomes "/a/m.csv" without asking the file
    // system, so a symbolic link at b is not followed.
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

namespace {

// The faults a refusal lists; the rest are counted.
constexpr std::size_t kShownFaults = 20;

// Whether the session already uses what the project names. An empty name counts as the built-in
// catalogue. The digest of a built-in catalogue is not compared here, so UseProjectCatalogue
// checks it separately to notice a changed built-in one.
bool SameCatalogue(const SizingSession& session, const ProjectCatalogue& catalogue) {
    const bool projectBuiltIn = catalogue.name.empty() || catalogue.name == kBuiltInCatalogueName;
    // Once either side is built-in, they match only if both are; names and digests matter only
    // between two catalogue files.
    if (projectBuiltIn || session.builtInCatalogue()) {
        return projectBuiltIn && session.builtInCatalogue();
    }
    // A project without a digest matches on the file name alone.
    return catalogue.name == session.catalogueName() &&
           (catalogue.sha256.empty() || catalogue.sha256 == session.catalogueSha256());
}

}  // namespace

CatalogueFileLoad LoadCatalogueFile(SizingSession& session, const std::string& path) {
    CatalogueFileLoad load;
    std::string bytes;
    // Cleared so that a failed read that sets no errno reports 0 rather than a value left by an
    // earlier call.
    errno = 0;
    load.status = ReadRegularFile(path, bytes, kMaxCatalogueBytes);
    if (load.status != ReadStatus::Read) {
        // errno is taken straight after the read, before another library call can overwrite it.
        load.error = load.status == ReadStatus::Failed ? errno : 0;
        return load;
    }
    const std::string absolute = AbsoluteOf(path);
    // The name is cut from the normalised path, so the name and path given to the session agree.
    // The faults returned decide used(): an empty list means the motors are in use.
    load.faults = session.UseCatalogueFile(bytes, FileNameOf(absolute), absolute);
    return load;
}

std::vector<std::string> CatalogueRefusal(const SizingSession& session, const std::string& path,
                                          const CatalogueFileLoad& load) {
    // Every status but Read returns exactly one line, which OpenCatalogueFile relies on when it
    // takes front(). Read leaves the switch to list the content's faults.
    switch (load.status) {
        case ReadStatus::Read:
            break;
        case ReadStatus::Missing:
            return {session.Msg(kMsgFileMissing, "File not Existed !")};
        case ReadStatus::NotARegularFile: {
            std::error_code ignored;
            // A fresh look at the path, since the read status does not tell a folder from a
            // device. If the look itself fails, the result is false and the general wording is
            // used.
            return {std::filesystem::is_directory(path, ignored)
                        ? session.Msg(kMsgIsAFolder, "It is a folder, not a file.")
                        : session.Msg(kMsgNotARegularFile,
                                      "It is not a regular file (a device, a pipe or a socket).")};
        }
        case ReadStatus::TooLarge:
            return {
                FillIn(session.Msg(kMsgCatalogueTooLarge,
                                   "The file is larger than %1 MiB, the most a motor catalogue may hold."),
                       {std::to_string(kMaxCatalogueBytes / (1024 * 1024))})};
        case ReadStatus::Failed:
            return {session.Msg(kMsgCannotReadFile, "Cannot read the file") +
                    (load.error != 0 ? ": " + std::string(std::strerror(load.error)) : std::string())};
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < load.faults.size() && i < kShownFaults; ++i) {
        lines.push_back(load.faults[i]);
    }
    // With 25 faults, 20 are listed and a last line says 5 more; with exactly 20 there is no such
    // line.
    if (load.faults.size() > kShownFaults) {
        lines.push_back(FillIn(session.Msg(kMsgCatalogueMoreFaults, "... and %1 more"),
                               {std::to_string(load.faults.size() - kShownFaults)}));
    }
    return lines;
}

bool OpenCatalogueFile(SizingSession& session, const std::string& path) {
    const CatalogueFileLoad load = LoadCatalogueFile(session, path);
    if (load.used()) {
        return true;
    }
    const std::vector<std::string> why = CatalogueRefusal(session, path, load);
    std::string text;
    if (load.status != ReadStatus::Read) {
        text = why.front() + "\n" + path;
    } else {
        text =
            session.Msg(kMsgCatalogueRefused, "The motor catalogue was not used; nothing of it was loaded:") +
            "\n" + path;
        for (const std::string& line : why) {
            text += "\n" + line;
        }
    }
    session.dialogs().ShowMessage(text);
    return false;
}

std::optional<std::string> OpenCatalogue(SizingSession& session) {
    const std::optional<std::string> path = session.dialogs().ChooseOpenFile(
        std::string(kCatalogueFileFilter), std::string(kCatalogueFileExtension));
    // A cancelled choice and a refused file both return nothing, but only the refused file has
    // shown a message.
    if (!path || !OpenCatalogueFile(session, *path)) {
        return std::nullopt;
    }
    return session.cataloguePath();
}

std::optional<std::string> ExportCatalogue(SizingSession& session) {
    const std::optional<std::string> path =
        ChooseOutputFile(session, ResultFileKind{kCatalogueFileFilter, kCatalogueFileExtension});
    if (!path) {
        return std::nullopt;
    }
    std::string error;
    // Writes the built-in motors whichever catalogue the session is using.
    if (!WriteFileAtomically(*path, WriteCatalogue(BuiltInCatalogueMotors()), &error)) {
        session.dialogs().ShowMessage(session.Msg(kMsgWriteFailed, "Write File Failed !") + "\n" + error);
        return std::nullopt;
    }
    return path;
}

std::string CatalogueDisplayName(const SizingSession& session) {
    const std::string inUse = session.builtInCatalogue()
                                  ? session.Msg(kMsgCatalogueBuiltIn, "Built-in catalogue")
                                  : session.catalogueName();
    // A kept project catalogue means another one stands in for it, so both are named.
    if (const auto& kept = session.projectCatalogueKept()) {
        return FillIn(session.Msg(kMsgCatalogueInPlaceOf, "%1, in place of the project's \"%2\""),
                      {inUse, kept->name});
    }
    return inUse;
}

ProjectCatalogue CatalogueOfProject(const SizingSession& session) {
    if (const auto& kept = session.projectCatalogueKept()) {
        return ProjectCatalogue{kept->name, kept->sha256};
    }
    return ProjectCatalogue{session.catalogueName(), session.catalogueSha256()};
}

std::vector<CatalogueCandidate> ProjectCatalogueCandidates(const std::string& name,
                                                           const std::string& projectPath,
                                                           const std::vector<std::string>& recent,
                                                           std::size_t maxBytes) {
    // Drops any folders in the project's name: "old/place/motors.csv" is looked for as
    // "motors.csv".
    const std::string file = FileNameOf(name);
    std::vector<std::string> places;
    for (const std::string& path : recent) {
        if (FileNameOf(path) == file) {
            places.push_back(path);
        }
    }
    // An empty name, "." or ".." would point at a folder instead of a file in it.
    if (!file.empty() && file != "." && file != "..") {
        // Made absolute first, because a bare project file name has an empty parent path.
        const std::filesystem::path folder = std::filesystem::path(AbsoluteOf(projectPath)).parent_path();
        places.push_back((folder / file).string());
    }
    std::vector<CatalogueCandidate> candidates;
    for (const std::string& place : places) {
        CatalogueCandidate candidate;
        errno = 0;
        candidate.load.status = ReadRegularFile(place, candidate.bytes, maxBytes);
        candidate.load.error = candidate.load.status == ReadStatus::Failed ? errno : 0;
        // Files that exist but could not be read stay in the list with their status, so the caller
        // can say why they were not used.
        if (candidate.load.status != ReadStatus::Missing) {
            candidate.place = place;
            candidate.path = AbsoluteOf(place);
            candidates.push_back(std::move(candidate));
        }
    }
    return candidates;
}

// Runs as a chain of early returns: leave the catalogue alone, use the built-in one, keep a match
// already in use, search for files, and finally fall back to the built-in one. Only the fallback
// keeps the project's own name and digest in the session.
std::string UseProjectCatalogue(SizingSession& session, const ProjectCatalogue& catalogue,
                                const std::string& projectPath, const CatalogueLookup& lookup) {
    // A project's own catalogue kept for the project before is no longer.
    if (session.projectCatalogueKept()) {
        session.KeepProjectCatalogue(std::nullopt);
    }
    const bool builtIn = catalogue.name.empty() || catalogue.name == kBuiltInCatalogueName;
    const std::string builtInChanged =
        session.Msg(kMsgProjectBuiltInChanged,
                    "The project was sized with another version of the built-in motor catalogue; this "
                    "version's built-in catalogue is in use.");
    if (!lookup.follow) {
        // A project written before projects named their catalogue says nothing.
        if (!catalogue.name.empty() && !SameCatalogue(session, catalogue)) {
            return FillIn(
                session.Msg(kMsgProjectCatalogueOther,
                            "The project was sized with the motor catalogue \"%1\"; the catalogue "
                            "\"%2\" is in use."),
                {builtIn ? std::string(kBuiltInCatalogueName) : catalogue.name, session.catalogueName()});
        }
        // SameCatalogue ignores the digest of built-in catalogues, so a differing built-in one is
        // caught here.
        const bool otherBuiltIn =
            builtIn && !catalogue.sha256.empty() && catalogue.sha256 != session.catalogueSha256();
        return otherBuiltIn ? builtInChanged : std::string();
    }

    if (builtIn) {
        if (!session.builtInCatalogue()) {
            session.UseBuiltInCatalogue();
        }
        return !catalogue.sha256.empty() && catalogue.sha256 != BuiltInCatalogueSha256() ? builtInChanged
                                                                                         : std::string();
    }
    // The right catalogue is already loaded, so no file is searched for or read.
    if (SameCatalogue(session, catalogue)) {
        return {};
    }

    const std::string name = FileNameOf(catalogue.name);
    struct Found {
        std::string path;
        std::string bytes;
    };
    std::vector<Found> found;
    // The files there that are refused, each with why (said when none is used).
    std::vector<std::pair<std::string, std::vector<std::string>>> refused;
    // Reading comes before trying, so the content of all candidates can be compared before one is
    // chosen.
    for (CatalogueCandidate& file :
         ProjectCatalogueCandidates(catalogue.name, projectPath, lookup.recent, kMaxCatalogueBytes)) {
        if (file.load.status == ReadStatus::Read) {
            found.push_back(Found{std::move(file.path), std::move(file.bytes)});
        } else {
            refused.emplace_back(file.path, CatalogueRefusal(session, file.place, file.load));
        }
    }
    // A file with the project's content first (any file of its name where the
    // project keeps no digest), then any usable one of its name.
    for (const bool wantSame : {true, false}) {
        for (const Found& file : found) {
            const bool same = catalogue.sha256.empty() || Sha256Hex(file.bytes) == catalogue.sha256;
            if (same != wantSame) {
                continue;
            }
            CatalogueFileLoad load;
            // load.status keeps its default of Read, so a refusal below lists the content's
            // faults. A refused file falls through to the next candidate.
            load.faults = session.UseCatalogueFile(file.bytes, name, file.path);
            if (!load.faults.empty()) {
                refused.emplace_back(file.path, CatalogueRefusal(session, file.path, load));
                continue;
            }
            if (same) {
                return {};
            }
            return FillIn(session.Msg(kMsgProjectCatalogueChanged,
                                      "The project was sized with the motor catalogue \"%1\", whose content "
                                      "has changed since. The changed file is in use; calculate to see what "
                                      "it gives now:"),
                          {name}) +
                   "\n" + file.path;
        }
    }
    // No candidate was accepted, so a catalogue file still in use from before must not pass for
    // the project's.
    if (!session.builtInCatalogue()) {
        session.UseBuiltInCatalogue();
    }
    // The project keeps naming its own catalogue until the user picks one.
    session.KeepProjectCatalogue(SizingSession::NamedCatalogue{catalogue.name, catalogue.sha256});
    // By now each candidate has either been used, which returned, or been added to refused; an
    // empty list therefore means no file was found at all.
    if (refused.empty()) {
        return FillIn(
            session.Msg(kMsgProjectCatalogueMissing,
                        "The project was sized with the motor catalogue \"%1\", which is neither in the "
                        "project's folder nor among the recent catalogues. The built-in catalogue is in "
                        "use; open \"%1\" on the Motor Data page to size with it."),
            {catalogue.name});
    }
    std::string text = FillIn(session.Msg(kMsgProjectCatalogueRefused,
                                          "The project was sized with the motor catalogue \"%1\"; the file "
                                          "found for it was not used, so the built-in catalogue is in use:"),
                              {catalogue.name});
    for (const auto& [path, why] : refused) {
        text += "\n" + path;
        for (const std::string& line : why) {
            text += "\n    " + line;
        }
    }
    return text;
}

}  // namespace harvel
