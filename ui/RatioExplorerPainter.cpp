/*
 * Turns the exploration of the reduction ratios into a chart, tooltips and a table.
 * ExplorerFigureOf gathers the names, series and marks from the session, PlaceExplorer divides the
 * area into rectangles, and PaintRatioExplorer draws into them. The places hold indices into the
 * exploration's motors, so they must be made anew whenever the figure changes, and with the font
 * that the painter uses. XOfRatio and RatioAtX are inverse to each other on a logarithmic axis,
 * which lets a click be read back as a ratio. A series has the same position everywhere: it sets
 * the colour in the chart and the column in the table.
 */
#include "ui/RatioExplorerPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "text/LanguageTables.h"
#include "ui/QtText.h"
#include "ui/UtilisationPainter.h"

namespace harvel::ui {

namespace {

QString Msg(const LanguageTables& tables, int number, const char* defaultText) {
    return Q(tables.GetMessageText("Harvel_F", number, defaultText));
}

const QColor kStandardLine(200, 200, 200);
const QColor kGearboxMark(0, 140, 130);
const QColor kCurrentLine(200, 30, 30);
const QColor kSelectedLine(30, 90, 200);
const QColor kRowShade(245, 245, 245);

// A row outside the figure counts as the first series. A drive that is not in the list gives the
// list's size, which SeriesColour still maps to a colour.
std::size_t SeriesIndex(const ExplorerFigure& figure, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= figure.drives.size()) {
        return 0;
    }
    const auto at = std::find(figure.series.begin(), figure.series.end(), figure.drives[row]);
    return static_cast<std::size_t>(at - figure.series.begin());
}

// A row without a model shows its number, so a bar is not left without a name.
QString ModelOf(const ExplorerFigure& figure, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < figure.models.size() ? Q(figure.models[row])
                                                                            : QString::number(row);
}

}  // namespace

RatioExplorerTexts RatioExplorerTexts::From(const LanguageTables& tables) {
    RatioExplorerTexts t;
    t.title = Msg(tables, kMsgExplorerTitle, "Ratio explorer");
    t.axis = Msg(tables, kMsgExplorerAxis, "Reduction ratio i (motor turns per output turn)");
    t.busy = Msg(tables, kMsgExplorerBusy, "Exploring...");
    // The texts with %1 and higher are patterns filled in by NeverText and BarText; a translation
    // has to keep the placeholders.
    t.never = Msg(tables, kMsgExplorerNever, "never passes: %1");
    t.ratio = Msg(tables, kMsgExplorerRatio, "Ratio i");
    t.use = Msg(tables, kMsgExplorerUse, "Use this ratio");
    t.current = Msg(tables, kMsgExplorerCurrent, "current");
    t.matching = Msg(tables, kMsgExplorerMatching, "inertia matching");
    t.best = Msg(tables, kMsgExplorerBest, "largest margin");
    t.neverHeading = Msg(tables, kMsgExplorerNeverHeading, "Motors that pass at no ratio");
    t.noResult = Msg(tables, kMsgExplorerNoResult, "not calculated");
    t.empty = Msg(tables, kMsgExplorerEmpty, "Calculate (F9) to explore the reduction ratios.");
    t.standard = Msg(tables, kMsgExplorerStandard, "standard ratios");
    t.pick = Msg(tables, kMsgExplorerPick,
                 "Choose a standard ratio in the table or click on the chart, then use it as 1/RN.");
    t.resistor = Msg(tables, kMsgExternalResistor, "needs an external resistor");
    // The placeholders stand for the lower ratio, the upper ratio, the limit that closes the range
    // below and the one that closes it above. A translation may reorder them but not renumber
    // them.
    t.passes = Msg(tables, kMsgExplorerPasses, "passes at i = %1 to %2 (below: %3, above: %4)");
    t.sweepEnd = Msg(tables, kMsgExplorerSweepEnd, "end of the sweep");
    t.gearboxes = Msg(tables, kMsgGearboxesTitle, "Gearboxes");
    // The limits of the utilisation, then the rated torque, which only
    // rejects.
    const std::array<QString, kLimitCount> names = LimitNames(tables);
    // The names are looked up later by casting a Limit to an index, so their order must follow the
    // enumeration. The rated torque has its own message and is put in its place afterwards.
    std::copy(names.begin(), names.end(), t.limits.begin());
    t.limits[static_cast<std::size_t>(Limit::RatedTorque)] =
        Msg(tables, kMsgRatedTorqueLimit, "Rated torque");
    return t;
}

// The ratios in the gearbox catalogue in rising order, each once; empty without a catalogue, and
// then the chart leaves out the marks and their legend entry.
std::vector<double> GearboxRatiosOf(const SizingSession& session) {
    std::vector<double> ratios;
    if (const auto& gearboxes = session.gearboxes()) {
        for (const GearboxRow& row : gearboxes->catalogue.rows) {
            ratios.push_back(row.ratio);
        }
        std::sort(ratios.begin(), ratios.end());
        // unique removes only equal neighbours, so the sort has to come first: 5, 3, 5 becomes 3,
        // 5, 5 and then 3, 5.
        ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    }
    return ratios;
}

// Fills everything but the exploration itself, which stays as constructed. Models and drives run
// parallel to the session's motors, so a motor's row in the exploration indexes both. The series
// are listed in the order of their first motor.
ExplorerFigure ExplorerFigureOf(const SizingSession& session) {
    ExplorerFigure f;
    f.gearboxRatios = GearboxRatiosOf(session);
    for (const CMOTORSPC& motor : session.motors()) {
        f.models.push_back(motor.asModel);
        f.drives.push_back(motor.asDrive);
        if (std::find(f.series.begin(), f.series.end(), motor.asDrive) == f.series.end()) {
            f.series.push_back(motor.asDrive);
        }
    }
    // The input is the inverse of the ratio shown: 0.1 gives i = 10. Zero, a negative or a
    // non-finite value leaves the current ratio empty, and neither its line nor its legend entry
    // is drawn.
    const double perRN = session.items()[P::RN].dV;
    if (std::isfinite(perRN) && perRN > 0) {
        f.current = 1.0 / perRN;
    }
    return f;
}

QColor SeriesColour(std::size_t index) {
    static const QColor colours[] = {{31, 119, 180},  {255, 127, 14},  {44, 160, 44},  {148, 103, 189},
                                     {140, 86, 75},   {227, 119, 194}, {23, 190, 207}, {188, 189, 34},
                                     {127, 127, 127}, {214, 39, 40}};
    // Ten colours are used in turn, so the eleventh series (index 10) has the colour of the first
    // again.
    return colours[index % std::size(colours)];
}

QString RatioLabel(double ratio) {
    // Three significant digits for display: 12.345 shows as 12.3, and from 1000 on the number
    // turns to exponent form, 1234 as 1.23e+03. Calculations should use the ratio itself.
    return QString::number(ratio, 'g', 3);
}

// A motor without a rejecting limit has no reason to name, so it is shown as not calculated.
QString NeverText(const MotorRatios& motor, const RatioExplorerTexts& texts) {
    if (!motor.never) {
        return texts.noResult;
    }
    return texts.never.arg(texts.limits[static_cast<std::size_t>(*motor.never)]);
}

// The index counts the exploration's motors, as the places' bars and nevers do, not the rows of
// the motor table; motor.row leads from one to the other. A negative row becomes a huge number in
// the cast and fails the size check below.
QString BarText(const ExplorerFigure& figure, std::size_t index, const RatioExplorerTexts& texts) {
    const MotorRatios& motor = figure.exploration.motors[index];
    const auto row = static_cast<std::size_t>(motor.row);
    QString text;
    if (row < figure.models.size()) {
        text = Q(figure.models[row]) + "  (" + Q(figure.drives[row]) + ")";
    }
    auto limitText = [&texts](const IntervalEnd& end) {
        // An end that no limit closes is where the sweep stopped; the motor may pass beyond it.
        return end.closedBy ? texts.limits[static_cast<std::size_t>(*end.closedBy)] : texts.sweepEnd;
    };
    for (const RatioInterval& interval : motor.intervals) {
        // The four texts go into one call of arg, which fills them in a single pass, so a percent
        // sign with a digit in a limit's name is not taken for a placeholder.
        text += "\n" + texts.passes.arg(RatioLabel(interval.from.ratio), RatioLabel(interval.to.ratio),
                                        limitText(interval.from), limitText(interval.to));
    }
    if (motor.intervals.empty()) {
        text += "\n" + NeverText(motor, texts);
    }
    if (motor.best) {
        text += "\n" + texts.best + ": i = " + RatioLabel(*motor.best);
    }
    if (motor.matchingRatio) {
        text += "\n" + texts.matching + ": i = " + RatioLabel(*motor.matchingRatio);
    }
    return text;
}

// Equal factors take equal widths: on a sweep from 1 to 100 the ratio 10 lies at log 10 / log 100
// = 0.5, the middle of the plot. A ratio outside the sweep lands on the nearer edge, so a caller
// that wants it left out must test it first. A sweep of no width puts everything on the left edge.
// The bounds must be positive.
qreal XOfRatio(const QRectF& plot, const RatioExploration& e, double ratio) {
    const double span = std::log(e.to / e.from);
    const double share = span > 0 ? std::log(std::clamp(ratio, e.from, e.to) / e.from) / span : 0;
    return plot.left() + plot.width() * share;
}

// The way back from a position: the middle of a sweep from 1 to 100 gives 1 * 100^0.5 = 10.
// Positions beside the plot give the nearer bound, and a plot without width gives the lower one.
double RatioAtX(const QRectF& plot, const RatioExploration& e, qreal x) {
    const double share = plot.width() > 0 ? std::clamp((x - plot.left()) / plot.width(), 0.0, 1.0) : 0;
    return e.from * std::pow(e.to / e.from, share);
}

// Lays the parts out from the top down: legend, bars, axis, then the motors that pass nowhere.
// Only the area's top, left and right sides count, not its height, so the result may reach below
// the area; the bottom of the last part tells the height needed. A row height of zero or less is
// replaced by one taken from the font.
ExplorerPlaces PlaceExplorer(const QFontMetricsF& m, const QRectF& area, const ExplorerFigure& figure,
                             const RatioExplorerTexts& texts, qreal rowHeight) {
    ExplorerPlaces p;
    p.rowHeight = rowHeight > 0 ? rowHeight : m.height() * 1.25;
    qreal labelWidth = m.averageCharWidth() * 6;
    for (std::size_t k = 0; k < figure.exploration.motors.size(); ++k) {
        const MotorRatios& motor = figure.exploration.motors[k];
        // Motors without an interval go to the list below the chart, those not calculated
        // included. The indices keep the exploration's order.
        if (motor.intervals.empty()) {
            p.nevers.push_back(k);
        } else {
            p.bars.push_back(k);
            labelWidth = std::max(labelWidth, m.horizontalAdvance(ModelOf(figure, motor.row)));
        }
    }
    const qreal pad = m.averageCharWidth();
    p.legend = QRectF(area.left(), area.top(), area.width(), m.height() * 1.6);
    const qreal top = p.legend.bottom() + m.height() * 1.2;  // room for the ratios' numbers above
    p.labels = QRectF(area.left(), top, labelWidth + pad, p.rowHeight * static_cast<qreal>(p.bars.size()));
    // One of the three pads is the gap after the labels and two stay free at the right, because
    // the number of the last ratio is centred on the plot's edge and sticks out. The plot keeps at
    // least one pad of width in a narrow area.
    p.plot = QRectF(p.labels.right() + pad, top, std::max(area.right() - p.labels.right() - 3 * pad, pad),
                    p.labels.height());
    p.axis = QRectF(p.plot.left(), p.plot.bottom(), p.plot.width(), m.height() * 2.4);
    // The motors that pass nowhere in as many columns as their texts allow.
    qreal neverWidth = 0;
    for (std::size_t k : p.nevers) {
        const MotorRatios& motor = figure.exploration.motors[k];
        neverWidth = std::max(
            neverWidth, m.horizontalAdvance(ModelOf(figure, motor.row) + "  " + NeverText(motor, texts)));
    }
    // With an area 800 wide, texts up to 170 and a pad of 10 this gives 800 / 200 = 4 columns; at
    // least one column remains however long the texts are.
    p.neverColumns = std::max(1, static_cast<int>(area.width() / (neverWidth + 3 * pad)));
    // One line for the heading plus the motors per column, rounded up: 9 motors in 4 columns need
    // 1 + (9 + 4 - 1) / 4 = 4 lines. The painter repeats this rounding, so both must change
    // together.
    const int lines =
        p.nevers.empty() ? 0 : 1 + (static_cast<int>(p.nevers.size()) + p.neverColumns - 1) / p.neverColumns;
    p.never =
        QRectF(area.left(), p.axis.bottom() + m.height() * 0.5, area.width(), m.height() * 1.15 * lines);
    return p;
}

// Draws in layers, where what comes later covers what came before: shading, ratio lines, bars with
// their marks, gearbox marks, frame, and last the lines of the current and the selected ratio.
// Painter settings are saved at the start and restored at the end.
void PaintRatioExplorer(QPainter& painter, const ExplorerPlaces& places, const ExplorerFigure& figure,
                        const RatioExplorerTexts& texts, std::optional<double> selected) {
    const RatioExploration& e = figure.exploration;
    // Measured for the painter's own device, so the sizes also fit one of another resolution. Line
    // widths follow the font height for the same reason: 28 gives 2, and anything up to 14 gives
    // 1.
    const QFontMetricsF m(painter.font(), painter.device());
    const qreal line = std::max(m.height() / 14, 1.0);
    const qreal pad = m.averageCharWidth();
    const QRectF& plot = places.plot;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The legend: a swatch per series, the marks.
    qreal x = places.legend.left();
    const qreal legendMid = places.legend.center().y();
    // Draws one legend entry at x and moves x on past it, so the order of the calls is the order
    // in the legend. The entries stay on one line and do not wrap.
    auto swatch = [&](const QColor& colour, const QString& text, bool vertical) {
        if (vertical) {
            painter.setPen(QPen(colour, line * 2));
            painter.drawLine(QPointF(x + pad * 0.5, legendMid - m.height() * 0.45),
                             QPointF(x + pad * 0.5, legendMid + m.height() * 0.45));
            x += pad * 1.5;
        } else {
            painter.fillRect(QRectF(x, legendMid - m.height() * 0.3, pad * 2, m.height() * 0.6), colour);
            x += pad * 2.6;
        }
        painter.setPen(Qt::black);
        const qreal w = m.horizontalAdvance(text);
        painter.drawText(QRectF(x, places.legend.top(), w + pad, places.legend.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        x += w + pad * 2;
    };
    for (std::size_t s = 0; s < figure.series.size(); ++s) {
        swatch(SeriesColour(s), Q(figure.series[s]), false);
    }
    if (figure.current) {
        swatch(kCurrentLine, texts.current + " " + RatioLabel(*figure.current), true);
    }
    swatch(kStandardLine.darker(130), texts.standard, true);
    if (!figure.gearboxRatios.empty()) {
        swatch(kGearboxMark, texts.gearboxes, true);
    }
    // Matching tick and best dot, drawn as they are on the bars; the tick
    // only where a motor has one.
    const bool anyMatching = std::any_of(e.motors.begin(), e.motors.end(), [](const MotorRatios& motor) {
        return motor.matchingRatio.has_value();
    });
    if (anyMatching) {
        painter.setPen(QPen(Qt::black, line * 1.5));
        painter.drawLine(QPointF(x, legendMid - m.height() * 0.35),
                         QPointF(x, legendMid + m.height() * 0.35));
        x += pad;
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(x, places.legend.top(), m.horizontalAdvance(texts.matching) + pad, places.legend.height()),
            Qt::AlignLeft | Qt::AlignVCenter, texts.matching);
        x += m.horizontalAdvance(texts.matching) + pad * 2;
    }
    painter.setBrush(Qt::white);
    painter.setPen(QPen(Qt::black, line));
    painter.drawEllipse(QPointF(x + pad * 0.4, legendMid), m.height() * 0.2, m.height() * 0.2);
    x += pad * 1.2;
    painter.drawText(
        QRectF(x, places.legend.top(), m.horizontalAdvance(texts.best) + pad, places.legend.height()),
        Qt::AlignLeft | Qt::AlignVCenter, texts.best);

    // Alternate rows shaded so that a bar is read against its name.
    for (std::size_t r = 0; r < places.bars.size(); r += 2) {
        painter.fillRect(QRectF(places.labels.left(), plot.top() + places.rowHeight * static_cast<qreal>(r),
                                plot.right() - places.labels.left(), places.rowHeight),
                         kRowShade);
    }
    // The standard ratios, numbered above and below the bars; the sweep's
    // bounds too.
    std::vector<double> marks(std::begin(kStandardRatios), std::end(kStandardRatios));
    // The start of the sweep is added so that the left edge has a number even when it is no
    // standard ratio.
    marks.push_back(e.from);
    for (double ratio : marks) {
        if (ratio < e.from || ratio > e.to) {
            continue;
        }
        const qreal xr = XOfRatio(plot, e, ratio);
        painter.setPen(QPen(kStandardLine, line));
        painter.drawLine(QPointF(xr, plot.top()), QPointF(xr, plot.bottom()));
        painter.setPen(Qt::black);
        const QString number = RatioLabel(ratio);
        const qreal w = m.horizontalAdvance(number);
        // The box reaches one text width to each side of the line, so the number is centred on it:
        // at 100 with a width of 20 it runs from 80 to 120.
        painter.drawText(QRectF(xr - w, plot.top() - m.height() * 1.1, 2 * w, m.height()), Qt::AlignCenter,
                         number);
        painter.drawText(QRectF(xr - w, plot.bottom() + m.height() * 0.1, 2 * w, m.height()), Qt::AlignCenter,
                         number);
    }
    // The numbers below the plot end 1.1 font heights under its edge, so the axis text starts at
    // 1.2.
    painter.drawText(
        QRectF(places.axis.left(), places.axis.top() + m.height() * 1.2, places.axis.width(), m.height()),
        Qt::AlignCenter, texts.axis);
    // One bar per motor.
    for (std::size_t r = 0; r < places.bars.size(); ++r) {
        const MotorRatios& motor = e.motors[places.bars[r]];
        const qreal top = plot.top() + places.rowHeight * static_cast<qreal>(r);
        const qreal mid = top + places.rowHeight / 2;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(places.labels.left(), top, places.labels.width() - pad, places.rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, ModelOf(figure, motor.row));
        const QColor colour = SeriesColour(SeriesIndex(figure, motor.row));
        const qreal barHeight = places.rowHeight * 0.6;
        for (const RatioInterval& interval : motor.intervals) {
            const qreal x0 = XOfRatio(plot, e, interval.from.ratio);
            // A motor that passes at a single point still shows a bar.
            const qreal x1 = std::max(XOfRatio(plot, e, interval.to.ratio), x0 + pad * 0.6);
            painter.fillRect(QRectF(x0, mid - barHeight / 2, x1 - x0, barHeight), colour);
        }
        // A matching ratio may lie outside the sweep. XOfRatio would move it to the edge and show
        // a match at a wrong ratio, so the tick is left out instead.
        if (motor.matchingRatio && *motor.matchingRatio >= e.from && *motor.matchingRatio <= e.to) {
            const qreal xm = XOfRatio(plot, e, *motor.matchingRatio);
            painter.setPen(QPen(Qt::black, line * 1.5));
            painter.drawLine(QPointF(xm, top + places.rowHeight * 0.1),
                             QPointF(xm, top + places.rowHeight * 0.9));
        }
        if (motor.best) {
            painter.setBrush(Qt::white);
            painter.setPen(QPen(Qt::black, line));
            // The first term keeps the dot inside the bar when the rows are low. At the default
            // row height of 1.25 font heights the bar is 0.75 high, 0.35 of that is 0.26, and the
            // legend's radius of 0.2 applies.
            const qreal radius = std::min(barHeight * 0.35, m.height() * 0.2);
            painter.drawEllipse(QPointF(XOfRatio(plot, e, *motor.best), mid), radius, radius);
        }
    }
    // The ratios the gearbox catalogue offers: a short mark at the plot's
    // top and bottom edges, over the bars' shading.
    for (double ratio : figure.gearboxRatios) {
        if (ratio < e.from || ratio > e.to) {
            continue;
        }
        const qreal xr = XOfRatio(plot, e, ratio);
        painter.setPen(QPen(kGearboxMark, line * 2));
        painter.drawLine(QPointF(xr, plot.top()), QPointF(xr, plot.top() + m.height() * 0.5));
        painter.drawLine(QPointF(xr, plot.bottom() - m.height() * 0.5), QPointF(xr, plot.bottom()));
    }

    painter.setPen(QPen(Qt::darkGray, line));
    // The white brush of the dots may still be set, and drawRect would fill the plot with it and
    // hide the bars.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    // The ratio of the inputs, and the one chosen.
    auto vertical = [&](std::optional<double> ratio, const QColor& colour) {
        // The current ratio comes from the inputs and may lie outside the sweep; it is then not
        // drawn, though the legend still names it.
        if (ratio && *ratio >= e.from && *ratio <= e.to) {
            const qreal xr = XOfRatio(plot, e, *ratio);
            painter.setPen(QPen(colour, line * 2));
            painter.drawLine(QPointF(xr, plot.top() - m.height() * 0.2), QPointF(xr, plot.bottom()));
        }
    };
    vertical(figure.current, kCurrentLine);
    if (selected) {
        // Drawn after the current ratio and dashed, so both colours can be seen when the two
        // ratios are equal.
        painter.setPen(QPen(kSelectedLine, line * 2, Qt::DashLine));
        const qreal xr = XOfRatio(plot, e, *selected);
        painter.drawLine(QPointF(xr, plot.top() - m.height() * 0.2), QPointF(xr, plot.bottom()));
    }

    // The motors that pass nowhere, with their reasons.
    if (!places.nevers.empty()) {
        painter.setPen(Qt::black);
        QFont bold = painter.font();
        bold.setBold(true);
        // The bold font serves the heading alone. The cells below must return to the normal font,
        // because their widths were measured with it.
        painter.save();
        painter.setFont(bold);
        painter.drawText(QRectF(places.never.left(), places.never.top(), places.never.width(), m.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, texts.neverHeading);
        painter.restore();
        const int columns = places.neverColumns;
        const int perColumn = (static_cast<int>(places.nevers.size()) + columns - 1) / columns;
        const qreal columnWidth = places.never.width() / columns;
        for (std::size_t k = 0; k < places.nevers.size(); ++k) {
            const MotorRatios& motor = e.motors[places.nevers[k]];
            // The list is filled column by column: with 9 motors in 4 columns perColumn is 3, and
            // k = 4 stands in column 1, row 1, both counted from 0.
            const int column = static_cast<int>(k) / perColumn;
            const int row = static_cast<int>(k) % perColumn;
            const QRectF cell(places.never.left() + columnWidth * column,
                              places.never.top() + m.height() * 1.15 * (row + 1), columnWidth - pad,
                              m.height());
            painter.setPen(SeriesColour(SeriesIndex(figure, motor.row)).darker(140));
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                             m.elidedText(ModelOf(figure, motor.row) + "  " + NeverText(motor, texts),
                                          Qt::ElideRight, cell.width()));
        }
    }
    painter.restore();
}

// A heading row, then one row for each standard ratio, with the ratio in column 0 and the smallest
// fitting motor of each series in the columns after it.
GridRows StandardTableRows(const ExplorerFigure& figure, const RatioExplorerTexts& texts) {
    GridRows rows;
    std::vector<std::string> heading{texts.ratio.toStdString()};
    for (const std::string& series : figure.series) {
        heading.push_back(series);
    }
    rows.push_back(heading);
    for (const StandardRatio& standard : figure.exploration.standard) {
        // Each row starts as wide as the heading and full of dashes, so a series without a choice
        // at this ratio keeps its dash.
        std::vector<std::string> row(heading.size(), "–");
        row[0] = RatioLabel(standard.ratio).toStdString();
        for (const StandardChoice& choice : standard.smallest) {
            const auto at = std::find(figure.series.begin(), figure.series.end(), choice.drive);
            // A choice whose series has no column is passed over.
            if (at == figure.series.end()) {
                continue;
            }
            QString cell = ModelOf(figure, choice.row);
            if (choice.governing == Limit::Regeneration && choice.margin && *choice.margin < 0) {
                // It passes: the regeneration asks for a resistor, no limit is exceeded.
                cell += "  " + texts.resistor;
            } else if (choice.margin) {
                cell += "  " + Q(MarginPercentText(*choice.margin));
                if (choice.governing) {
                    cell += QString(" (") + SymbolsOf(*choice.governing).demand + ")";
                }
            }
            // The added 1 steps over the ratio's column: the third series, index 2, goes to column
            // 3.
            row[static_cast<std::size_t>(at - figure.series.begin()) + 1] = cell.toStdString();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace harvel::ui
