#pragma once
// The small parts every page of the main window is made of: a named page,
// a read-only memo, the line above a view whose results belong to earlier
// inputs, and the questions a page asks about the tab it sits in.
//
// They exist so that each page builds its widgets the same way the window
// always has: the same object names (the caption tables and the tests find
// widgets by them), the same fonts and palettes.

#include <QString>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

// The choices of View > Significant digits; 15 shows every digit.
inline constexpr int kDigitChoices[] = {3, 4, 5, 6, 8, 10, 15};

// The lines of a memo, numbers rounded to `digits` significant digits (0:
// as written), each ended by a line break.
QString JoinLines(const std::vector<std::string>& lines, int digits = 0);

// An empty widget named `name`.
QWidget* Page(const char* name, QWidget* parent = nullptr);

// A read-only text in the memos' fixed-width font that Tab leaves.
QPlainTextEdit* Memo(const char* name);

// The line above a result view whose results belong to earlier inputs:
// hidden until StaleText is set and shown.
QLabel* StaleBanner(const char* name, QWidget* parent);
// What that line says, in the tables' language.
QString StaleText(const LanguageTables& tables);

// The tab widget that `page` is a page of; null when it is none's.
QTabWidget* TabsOf(const QWidget* page);
// Whether `page` is its tab widget's current page (true outside one).
bool IsCurrentPage(const QWidget* page);
// Shows or hides the tab of `page` in `tabs`; a tab already so is left
// alone (setting it lays the tab widget out again).
void SetTabShown(QTabWidget* tabs, QWidget* page, bool shown);

}  // namespace harvel::ui
