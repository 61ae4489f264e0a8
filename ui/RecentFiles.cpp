/*
 * Keeps a list of paths in memory and writes it whole after a change, through the Settings call
 * that kind_ picks. Remember, Forget and Clear alter paths_ first and then share Write, so a
 * failed write leaves the list already changed. Read replaces the list and writes nothing.
 */
#include "ui/RecentFiles.h"

#include <utility>

#include "text/LanguageTables.h"

namespace harvel::ui {

RecentFiles::RecentFiles(Kind kind, std::string settingsFolder)
    : kind_(kind), settingsFolder_(std::move(settingsFolder)) {}

void RecentFiles::Read(const Settings& settings) {
    paths_ = kind_ == Kind::Projects     ? settings.ReadRecentProjects()
             : kind_ == Kind::Catalogues ? settings.ReadRecentCatalogues()
                                         : settings.ReadRecentGearboxes();
}

std::optional<std::string> RecentFiles::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= paths_.size()) {
        return std::nullopt;
    }
    return paths_[static_cast<std::size_t>(index)];
}

bool RecentFiles::Remember(const std::string& path, std::string* error) {
    paths_ = WithRecentProject(paths_, path);
    return Write(error);
}

bool RecentFiles::Forget(int index, std::string* error) {
    // An index outside the list removes nothing, but the list is still written and the result is
    // that of the write.
    if (index >= 0 && static_cast<std::size_t>(index) < paths_.size()) {
        paths_.erase(paths_.begin() + index);
    }
    return Write(error);
}

bool RecentFiles::Clear(std::string* error) {
    paths_.clear();
    return Write(error);
}

bool RecentFiles::Write(std::string* error) const {
    // Without writing, a change counts as a success and `error` stays untouched.
    if (!writes_) {
        return true;
    }
    Settings settings(settingsFolder_);
    return kind_ == Kind::Projects     ? settings.WriteRecentProjects(paths_, error)
           : kind_ == Kind::Catalogues ? settings.WriteRecentCatalogues(paths_, error)
                                       : settings.WriteRecentGearboxes(paths_, error);
}

}  // namespace harvel::ui
