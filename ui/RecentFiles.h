#pragma once
// RecentFiles, one list of files the user opened last (the projects of
// File > Open Recent, the catalogue files of the Motor Data page), newest
// first and kept in the settings file.
//
// The window keeps two of them. The class guarantees that the list in
// memory is the list the settings hold after every change: each path once,
// at most Settings::kMaxRecentProjects of them, none that a settings line
// cannot hold. A write that fails leaves the list in memory as changed and
// says why, so the caller can report it where diagnostics go.

#include <optional>
#include <string>
#include <vector>

namespace harvel {
class Settings;
}

namespace harvel::ui {

class RecentFiles {
public:
    // The section of the settings file the list lives in.
    enum class Kind { Projects, Catalogues, Gearboxes };

    // An empty list of `kind`, written to the settings file in `settingsFolder`.
    RecentFiles(Kind kind, std::string settingsFolder);

    // The list as `settings` (loaded) holds it.
    void Read(const Settings& settings);

    const std::vector<std::string>& paths() const { return paths_; }
    bool empty() const { return paths_.empty(); }
    // The path at `index` (newest first); none when out of the list.
    std::optional<std::string> At(int index) const;

    // Each changes the list, then writes it; false (with `error` filled) when
    // the settings could not be written.
    // `path` goes first (a path already in the list moves there).
    bool Remember(const std::string& path, std::string* error);
    // The path at `index` leaves the list (one that is gone).
    bool Forget(int index, std::string* error);
    bool Clear(std::string* error);
    // From now on the changes stay in memory: the settings file is left as it is.
    void StopWriting() { writes_ = false; }

private:
    bool Write(std::string* error) const;

    Kind kind_;
    std::string settingsFolder_;
    std::vector<std::string> paths_;
    bool writes_ = true;
};

}  // namespace harvel::ui
