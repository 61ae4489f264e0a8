#pragma once
// The result report as a PDF file: the sections and matches the content
// dialog chose, as the text report holds them, laid out on A4 pages through
// Qt's own PDF writer. Page 1 opens with the mechanism's name and the motion
// profile diagram; the parameter and match grids are drawn as tables that
// always fit the page width (the font shrinks and headings wrap, nothing is
// cut); the process text and the detail lines are set in a monospace font;
// each chosen match gets its utilisation bars and torque–speed chart, kept on
// one page with their heading. Every page carries "<Page> n / N" and the
// mechanism's name in its footer.
//
// Every size derives from the page and the font metrics of the writer, so
// the layout does not depend on the writer's resolution. The fonts ask for
// families that cover the eight languages (CJK and Thai included), in an
// order that prefers the shapes of the chosen language; Qt falls back per
// glyph along that list.

#include <QStringList>
#include <optional>
#include <string>

#include "files/Report.h"

namespace harvel {
class LanguageTables;
class SizingSession;
}  // namespace harvel

namespace harvel::ui {

struct ExplorerFigure;

// The bytes of the PDF file of the session's last calculation, its numbers
// shown to `digits` significant digits as in the window (0: every digit);
// none when the painter cannot start on the PDF writer. `explorer`, when
// given, adds the ratio explorer on a page of its own at the end.
std::optional<std::string> BuildPdfReport(const SizingSession& session, const ReportSelection& selection,
                                          const LanguageTables& tables, int digits = 0,
                                          const ExplorerFigure* explorer = nullptr);

// The font families the report asks for in language `languageIndex` (the
// proportional or the monospace ones), those installed only, in fallback
// order; empty when none is installed (the application font is used then).
QStringList PdfFontFamilies(int languageIndex, bool monospace);

}  // namespace harvel::ui
