/*
 * Supplies the texts of the user interface from two ini tables and keeps the program's settings in
 * a third ini file. Each caption or message getter builds a key that ends in the language number,
 * and Lookup returns the table's text or else the default the caller passed. Settings reads from
 * memory, so Load must run first or the readers give their defaults. Each of its writers loads if
 * needed, changes the entry in memory and then saves the whole file.
 */
#include "text/LanguageTables.h"

#include <optional>
#include <utility>

#include <algorithm>
#include <limits>

namespace harvel {

namespace {

// Languages 0 to 2 share one file, where the key suffix tells them apart; another index has its
// own, such as "HarvelCaption_3.ini". Lookups use the current LanguageIndex, so a change to a
// language in another file needs LoadLanguageTables again.
std::string TableFileName(std::string_view stem, int languageIndex) {
    std::string name(stem);
    if (languageIndex < 0 || languageIndex > 2)
        name += "_" + std::to_string(languageIndex);
    return name + ".ini";
}

std::string Suffix(int languageIndex) {
    return "." + std::to_string(languageIndex);
}

}  // namespace

// An empty folder gives the bare name, not "/name", which would point to the root.
std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + std::string(name);
}

// Replaces "%1" to "%9" in a single pass, so a "%2" inside an inserted value is not replaced in
// turn. "%1 of %2" with "3" and "9" gives "3 of 9"; a mark without a value stays as it is.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string filled;
    filled.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        // values.size() means that no mark stands here. A character below "1" wraps round to a
        // huge number, so "%0" and "%%" fail the range test too.
        const size_t place =
            at + 1 < text.size() && text[at] == '%' ? static_cast<size_t>(text[at + 1] - '1') : values.size();
        if (place < values.size() && place < 9) {
            filled += *(values.begin() + place);
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

LanguageTables::LanguageTables(std::string folder) : folder_(std::move(folder)) {}

std::string LanguageTables::CaptionFileName(int languageIndex) {
    return TableFileName("HarvelCaption", languageIndex);
}

std::string LanguageTables::MessageFileName(int languageIndex) {
    return TableFileName("HarvelMessage", languageIndex);
}

void LanguageTables::LoadLanguageTables() {
    // A failed read leaves the table empty (the built-in texts show); a
    // table that is there but cannot be read is also noted.
    problems_.clear();
    // The pairs hold pointers, so the member tables themselves are loaded, not copies.
    for (auto [table, name] : {std::pair{&captions_, CaptionFileName(LanguageIndex)},
                               std::pair{&messages_, MessageFileName(LanguageIndex)}}) {
        std::string error;
        if (!table->LoadFromFile(JoinPath(folder_, name), &error) && !error.empty()) {
            problems_.push_back(error + "; the built-in texts are used");
        }
    }
}

std::string LanguageTables::Lookup(const IniFile& table, std::string_view section, const std::string& key,
                                   std::string_view defaultText) const {
    std::optional<std::string> value = table.Find(section, key);
    if (!value) {
        return std::string(defaultText);
    }
    // Values are trimmed when read; a text whose leading or trailing blanks
    // matter (the aligned lines of the calculation text) is stored in double
    // quotes, which are dropped here.
    if (value->size() >= 2 && value->front() == '"' && value->back() == '"') {
        // The size test above keeps a lone quote as text and this length from going below zero.
        return value->substr(1, value->size() - 2);
    }
    return std::move(*value);
}

// Message 12 in language 1 has the key "12.1".
std::string LanguageTables::GetMessageText(std::string_view section, int number,
                                           std::string_view defaultText) const {
    return Lookup(messages_, section, std::to_string(number) + Suffix(LanguageIndex), defaultText);
}

std::string LanguageTables::WindowCaption(std::string_view window, std::string_view current) const {
    return Lookup(captions_, window, "Cap" + Suffix(LanguageIndex), current);
}

std::string LanguageTables::ComponentCaption(std::string_view window, std::string_view name,
                                             std::string_view current) const {
    return Lookup(captions_, window, std::string(name) + ".Cap" + Suffix(LanguageIndex), current);
}

// The item number follows the name directly: item 2 of "Mode" in language 1 is "Mode2.Cap.1".
std::string LanguageTables::RadioItemCaption(std::string_view window, std::string_view name, int j,
                                             std::string_view current) const {
    return Lookup(captions_, window, std::string(name) + std::to_string(j) + ".Cap" + Suffix(LanguageIndex),
                  current);
}

// Here a dot parts name and item, as in "Mode.2.Cap.1", unlike the radio keys.
std::string LanguageTables::ComboItemCaption(std::string_view window, std::string_view name, int l,
                                             std::string_view current) const {
    return Lookup(captions_, window, std::string(name) + Suffix(l) + ".Cap" + Suffix(LanguageIndex), current);
}

Settings::Settings(std::string folder) : folder_(std::move(folder)) {}

std::string Settings::path() const {
    return JoinPath(folder_, kFileName);
}

// loaded_ is set even when the read fails, so the writers do not try again; Save looks at problem_
// instead. A file that is not there leaves problem_ empty, and the first save creates it.
void Settings::Load() {
    ini_.LoadFromFile(path(), &problem_);
    loaded_ = true;
}

int Settings::ReadLanguageIndex() const {
    const long long index = ini_.ReadInteger("ALL", "Lag", 0);
    // Checked before the cast, which could otherwise turn a huge number into some other index.
    const bool fits = index >= std::numeric_limits<int>::min() && index <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(index) : 0;
}

bool Settings::Save(std::string* error) {
    if (!loaded_)
        Load();  // never write over entries that were not read
    if (!problem_.empty()) {
        if (error != nullptr)
            *error = "Cannot write \"" + path() + "\": it could not be read first (" + problem_ + ")";
        return false;
    }
    return ini_.SaveToFile(path(), error);
}

bool Settings::WriteLanguageIndex(int languageIndex, std::string* error) {
    // Must come before the change: loading empties ini_ first, so the load inside Save would throw
    // the new entry away.
    if (!loaded_)
        Load();
    ini_.WriteInteger("ALL", "Lag", languageIndex);
    return Save(error);
}

// Gaps and empty entries are skipped. The empty second argument adds no path, so the call at the
// end only filters the list.
std::vector<std::string> Settings::ReadPaths(std::string_view section) const {
    std::vector<std::string> paths;
    for (std::size_t i = 1; i <= kMaxRecentProjects; ++i) {
        const std::optional<std::string> path = ini_.Find(section, "File" + std::to_string(i));
        if (path && !path->empty()) {
            paths.push_back(*path);
        }
    }
    return WithRecentProject(paths, {});
}

bool Settings::WritePaths(std::string_view section, const std::vector<std::string>& paths,
                          std::string* error) {
    if (!loaded_)
        Load();
    const std::vector<std::string> kept = WithRecentProject(paths, {});
    for (std::size_t i = 1; i <= kMaxRecentProjects; ++i) {
        // The numbers past the end of the list are emptied, or old paths would reappear after a
        // shorter list is saved; ReadPaths skips them.
        ini_.WriteString(section, "File" + std::to_string(i), i <= kept.size() ? kept[i - 1] : std::string());
    }
    return Save(error);
}

std::vector<std::string> Settings::ReadRecentProjects() const {
    return ReadPaths("Recent");
}

bool Settings::WriteRecentProjects(const std::vector<std::string>& paths, std::string* error) {
    return WritePaths("Recent", paths, error);
}

std::vector<std::string> Settings::ReadRecentCatalogues() const {
    return ReadPaths("RecentCatalogues");
}

bool Settings::WriteRecentCatalogues(const std::vector<std::string>& paths, std::string* error) {
    return WritePaths("RecentCatalogues", paths, error);
}

std::vector<std::string> Settings::ReadRecentGearboxes() const {
    return ReadPaths("RecentGearboxes");
}

bool Settings::WriteRecentGearboxes(const std::vector<std::string>& paths, std::string* error) {
    return WritePaths("RecentGearboxes", paths, error);
}

int Settings::ReadShownDigits() const {
    const long long digits = ini_.ReadInteger("ALL", "Digits", kDefaultShownDigits);
    // A number outside 3 to 15 gives the default rather than the nearest limit.
    return digits >= 3 && digits <= 15 ? static_cast<int>(digits) : kDefaultShownDigits;
}

bool Settings::WriteShownDigits(int digits, std::string* error) {
    if (!loaded_)
        Load();
    ini_.WriteInteger("ALL", "Digits", digits);
    return Save(error);
}

// The new path goes in front and the first of equal paths is kept, so "b" added to "a", "b" gives
// "b", "a". Paths beyond `limit` fall off the end. Equal means the same text, so two spellings of
// one file both stay.
std::vector<std::string> WithRecentProject(std::vector<std::string> paths, const std::string& path,
                                           std::size_t limit) {
    if (!path.empty()) {
        paths.insert(paths.begin(), path);
    }
    std::vector<std::string> kept;
    for (const std::string& p : paths) {
        // IniFile would store a line break as a blank, and the entry would then name a different
        // file.
        const bool holdable = !p.empty() && p.find_first_of("\r\n") == std::string::npos;
        if (holdable && std::find(kept.begin(), kept.end(), p) == kept.end() && kept.size() < limit) {
            kept.push_back(p);
        }
    }
    return kept;
}

}  // namespace harvel
