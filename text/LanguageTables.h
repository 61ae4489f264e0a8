#pragma once
// The caption and message tables of the chosen language, and the settings
// file that remembers the choice.
//
// Every lookup carries its built-in default, so the program works without any
// table file: a missing or unreadable table is simply empty. The tables are
// read whole when the language is loaded; lookups read memory only. One
// object per program, owned by whoever owns the main window and handed to
// the session and the windows; there is no global instance.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/IniFile.h"

namespace harvel {

inline constexpr int kLanguageCount = 8;

class LanguageTables {
public:
    // `folder` is where the table files lie (the program's folder).
    explicit LanguageTables(std::string folder = {});

    int LanguageIndex = 0;

    const std::string& folder() const { return folder_; }
    void setFolder(std::string folder) { folder_ = std::move(folder); }

    // "HarvelCaption.ini" for languages 0 to 2, "HarvelCaption_<n>.ini" for
    // any other index (also outside 0 to 7, naming a file that does not exist).
    static std::string CaptionFileName(int languageIndex);
    static std::string MessageFileName(int languageIndex);

    // Drops both tables and reads them afresh for LanguageIndex. Never shows
    // anything; a missing file gives an empty table. A table that is there
    // but cannot be read (not a regular file, larger than kMaxIniFileBytes,
    // unreadable) also gives an empty table, and loadProblems() names it.
    void LoadLanguageTables();
    const std::vector<std::string>& loadProblems() const { return problems_; }

    // [section] "<number>.<LanguageIndex>" of the message table, else defaultText.
    std::string GetMessageText(std::string_view section, int number, std::string_view defaultText) const;

    // A symbol of section "ABB" (998 π, 999 Δ, 1009 ρ, 1010 θ, 1011 μ, 1012 η, 1013 ηm).
    std::string Symbol(int number, std::string_view defaultText) const {
        return GetMessageText("ABB", number, defaultText);
    }

    // Caption keys of section `window` (the window's name, e.g. "Harvel_F"):
    // the window's own caption, "Cap.<lang>".
    std::string WindowCaption(std::string_view window, std::string_view current) const;
    // A component's caption, "<Name>.Cap.<lang>".
    std::string ComponentCaption(std::string_view window, std::string_view name,
                                 std::string_view current) const;
    // Item j of a radio group, "<Name><j>.Cap.<lang>".
    std::string RadioItemCaption(std::string_view window, std::string_view name, int j,
                                 std::string_view current) const;
    // Item l of a combo box, "<Name>.<l>.Cap.<lang>".
    std::string ComboItemCaption(std::string_view window, std::string_view name, int l,
                                 std::string_view current) const;

    // Direct access for tests and tools.
    const IniFile& captions() const { return captions_; }
    const IniFile& messages() const { return messages_; }

private:
    std::string Lookup(const IniFile& table, std::string_view section, const std::string& key,
                       std::string_view defaultText) const;

    std::string folder_;
    IniFile captions_;
    IniFile messages_;
    std::vector<std::string> problems_;
};

// The settings file "Harvel.ini" in the program's folder: [ALL] Lag.
class Settings {
public:
    static constexpr const char* kFileName = "Harvel.ini";

    explicit Settings(std::string folder);

    // Reads the file; the language index is 0 when the key is absent.
    void Load();
    int ReadLanguageIndex() const;
    // Why a file that is there could not be read (it names the file); empty
    // when it was read or is not there.
    const std::string& loadProblem() const { return problem_; }

    // Sets [ALL] Lag and writes the file, keeping its other entries (the file
    // is read first if Load has not run). A file that is there but could not
    // be read is never written over. Returns false (with `error` filled)
    // when writing failed or was refused.
    bool WriteLanguageIndex(int languageIndex, std::string* error = nullptr);

    // The projects opened or saved last, newest first (at most
    // kMaxRecentProjects; [Recent] File1, File2, ...).
    static constexpr std::size_t kMaxRecentProjects = 8;
    std::vector<std::string> ReadRecentProjects() const;
    bool WriteRecentProjects(const std::vector<std::string>& paths, std::string* error = nullptr);
    // The motor catalogue files opened last, the same way ([RecentCatalogues]).
    std::vector<std::string> ReadRecentCatalogues() const;
    bool WriteRecentCatalogues(const std::vector<std::string>& paths, std::string* error = nullptr);
    // The gearbox catalogue files opened last ([RecentGearboxes]).
    std::vector<std::string> ReadRecentGearboxes() const;
    bool WriteRecentGearboxes(const std::vector<std::string>& paths, std::string* error = nullptr);

    // The significant digits the window shows ([ALL] Digits): 5 when absent
    // or out of 3..15.
    static constexpr int kDefaultShownDigits = 5;
    int ReadShownDigits() const;
    bool WriteShownDigits(int digits, std::string* error = nullptr);

    std::string path() const;

private:
    // Writes the file back, unless it is there but could not be read.
    bool Save(std::string* error);
    std::vector<std::string> ReadPaths(std::string_view section) const;
    bool WritePaths(std::string_view section, const std::vector<std::string>& paths, std::string* error);

    std::string folder_;
    IniFile ini_;
    std::string problem_;
    bool loaded_ = false;
};

// `paths` with `path` moved (or put) in front, each path once, at most
// `limit` of them; a path that a settings line cannot hold (a line break) is
// left out.
std::vector<std::string> WithRecentProject(std::vector<std::string> paths, const std::string& path,
                                           std::size_t limit = Settings::kMaxRecentProjects);

// Joins a folder and a file name with one "/"; an empty folder gives the name.
std::string JoinPath(std::string_view folder, std::string_view name);

// A message with its places filled: "%1" by values[0], "%2" by values[1] and
// so on, in one pass (a value that holds "%2" stays as it is). A place
// without a value is left as written.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace harvel
