#pragma once
// The ratio explorer painted with QPainter, for the window's page and the
// PDF report alike: one horizontal bar per motor over the ratios where it
// passes, on a logarithmic ratio axis, coloured by drive series; the
// standard ratios as vertical lines, the ratio of the inputs marked, each
// motor's inertia-matching ratio as a tick and its best ratio as a dot; the
// motors that pass nowhere listed below with the limit that stops them.
// The table of the smallest passing motor per series at each standard ratio
// comes as rows of text, so the window's table and the PDF's say the same.

#include <QColor>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/RatioExplorer.h"
#include "files/Report.h"

class QPainter;

namespace harvel {
class LanguageTables;
class SizingSession;
}  // namespace harvel

namespace harvel::ui {

// The explorer's texts: the page's title, the axis, the legend, the list of
// motors that never pass, the table's heading, the button, the busy line.
inline constexpr int kMsgExplorerTitle = 540;
inline constexpr int kMsgExplorerAxis = 541;
inline constexpr int kMsgExplorerBusy = 542;
inline constexpr int kMsgExplorerNever = 543;
inline constexpr int kMsgExplorerRatio = 544;
inline constexpr int kMsgExplorerUse = 545;
inline constexpr int kMsgExplorerCurrent = 546;
inline constexpr int kMsgExplorerMatching = 547;
inline constexpr int kMsgExplorerBest = 548;
inline constexpr int kMsgExplorerNeverHeading = 549;
inline constexpr int kMsgExplorerNoResult = 550;
inline constexpr int kMsgExplorerEmpty = 551;
inline constexpr int kMsgExplorerStandard = 552;
inline constexpr int kMsgExplorerPick = 553;
inline constexpr int kMsgExplorerPasses = 554;
inline constexpr int kMsgExplorerSweepEnd = 555;

struct RatioExplorerTexts {
    QString title;         // "Ratio explorer"
    QString axis;          // "Reduction ratio i (motor turns per output turn)"
    QString busy;          // "Exploring..."
    QString never;         // "never passes: %1"
    QString ratio;         // the table's first heading
    QString use;           // "Use this ratio"
    QString current;       // "current"
    QString matching;      // "inertia matching"
    QString best;          // "largest margin"
    QString neverHeading;  // "Motors that pass at no ratio"
    QString noResult;      // "not calculated"
    QString empty;         // before the first exploration
    QString standard;      // "standard ratios"
    QString pick;          // the button's tooltip
    QString resistor;      // "needs an external resistor"
    QString passes;        // "passes at i = %1 to %2 (below: %3, above: %4)"
    QString sweepEnd;      // "end of the sweep": an interval that reaches the sweep's bound
    QString gearboxes;     // "Gearboxes": the marks of the gearbox catalogue's ratios
    std::array<QString, kRejectingLimitCount> limits;

    static RatioExplorerTexts From(const LanguageTables& tables);
};

// What the explorer shows: the search's result with the names of the motors
// and the ratio of the inputs, copied so that painting needs no session.
struct ExplorerFigure {
    RatioExploration exploration;
    std::vector<std::string> models;  // by catalogue row
    std::vector<std::string> drives;  // by catalogue row
    std::vector<std::string> series;  // the drive series, in catalogue order
    std::optional<double> current;    // i = 1 / (1/RN) of the inputs
    // The ratios a gearhead of the gearbox catalogue in use offers, ascending
    // and each once (none without a gearbox catalogue).
    std::vector<double> gearboxRatios;
};

// The ratios of the gearbox catalogue `session` uses, for the figure.
std::vector<double> GearboxRatiosOf(const SizingSession& session);

// The names, the series and the ratio of the inputs of `session`; the
// exploration is left empty for the search to fill.
ExplorerFigure ExplorerFigureOf(const SizingSession& session);

// The colour of drive series number `index`.
QColor SeriesColour(std::size_t index);

// Where the parts of the chart lie in a rectangle.
struct ExplorerPlaces {
    QRectF legend;
    QRectF labels;  // the motors' names, left of the bars
    QRectF plot;    // the bars, between i = from and i = to
    QRectF axis;    // the ratios' numbers and the axis name, below
    QRectF never;   // the list of motors that pass nowhere
    qreal rowHeight = 0;
    int neverColumns = 1;
    std::vector<std::size_t> bars;  // indices into exploration.motors, in bar order
    std::vector<std::size_t> nevers;
};

// The places in a chart `width` wide whose rows are `rowHeight` high (0:
// the font's); its height is never.bottom() - top.
ExplorerPlaces PlaceExplorer(const QFontMetricsF& metrics, const QRectF& area, const ExplorerFigure& figure,
                             const RatioExplorerTexts& texts, qreal rowHeight = 0);

qreal XOfRatio(const QRectF& plot, const RatioExploration& e, double ratio);
double RatioAtX(const QRectF& plot, const RatioExploration& e, qreal x);

// Paints the chart at `places` (from PlaceExplorer); `selected` is marked.
void PaintRatioExplorer(QPainter& painter, const ExplorerPlaces& places, const ExplorerFigure& figure,
                        const RatioExplorerTexts& texts, std::optional<double> selected = std::nullopt);

// "never passes: Speed", or the word for a motor not calculated.
QString NeverText(const MotorRatios& motor, const RatioExplorerTexts& texts);

// The table: a heading row (the ratio, then one column per series), then one
// row per standard ratio with "QM-104  42 % (Trms)" for the smallest passing
// motor of each series ("QM-128  needs an external resistor" where only the
// regeneration goes beyond the drive), "–" where none passes.
GridRows StandardTableRows(const ExplorerFigure& figure, const RatioExplorerTexts& texts);

// A ratio as the explorer writes it: three significant digits.
QString RatioLabel(double ratio);

// What the bar of exploration.motors[index] says in words: the motor and its
// series, each interval with the limit that ends it at either side, the
// ratio of the largest margin and the inertia-matching ratio.
QString BarText(const ExplorerFigure& figure, std::size_t index, const RatioExplorerTexts& texts);

}  // namespace harvel::ui
