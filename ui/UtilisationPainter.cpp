/*
 * Paints a motor's utilisation: a bar per limit, the torque–speed field, and the torque and the
 * heating through one cycle; it also words the same figures for table cells and tooltips. A chart
 * first measures its texts with the painter's font and device, takes the plot and the tick steps
 * from the room that is left, then draws from back to front and restores the painter. Bars,
 * tooltips and over-limit lines share FiguresText, so they word a limit alike. The height
 * functions use the painters' own measures, so a caller can reserve the room before it paints.
 */
#include "ui/UtilisationPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ProcessMessages.h"
#include "text/LanguageTables.h"
#include "ui/QtText.h"

namespace harvel::ui {

namespace {

// The bars run from nothing used to a quarter beyond the limit; the limit
// itself is marked.
constexpr double kBarScale = 1.25;

// The wording in the code goes along as the default text of the message number.
QString Msg(const LanguageTables& tables, int number, const char* defaultText) {
    return Q(tables.GetMessageText("Harvel_F", number, defaultText));
}

// A figure in four significant digits, as a chart or a bar shows it.
QString Short(double value) {
    // Infinity is written as a sign because number() would spell it "inf". The 'g' format drops
    // trailing zeros and changes to an exponent for large values: 0.80771 becomes "0.8077" and
    // 123456 becomes "1.235e+05".
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    }
    return QString::number(value, 'g', 4);
}

// "needs an external resistor (Pr 1.1 W)".
QString ResistorText(const MotorUtilisation& u, const UtilisationTexts& texts) {
    return texts.externalResistor + " (Pr " + Short(u.Use(Limit::Regeneration).demand) + " W)";
}

// The peak torque goes by the name in peakName, set between bars, when there is one. The other
// limits, and a peak without a name, take their fixed symbol.
QString DemandSymbol(Limit limit, const MotorUtilisation& u) {
    if (limit == Limit::PeakTorque && !u.peakName.empty()) {
        return "|" + Q(u.peakName) + "|";
    }
    return SymbolsOf(limit).demand;
}

// The symbol a margin cell names a limit by: the envelope by its own
// ("|T|" alone would read as the peak torque).
QString CellSymbol(Limit limit, const MotorUtilisation& u) {
    if (limit == Limit::Envelope) {
        return SymbolsOf(limit).bound;
    }
    return DemandSymbol(limit, u);
}

// The catalogue's column a limit that is not rated lacks.
const char* MissingColumn(Limit limit) {
    // Everything but heating answers "peakTime", so a further limit that can be unrated needs a
    // case of its own here.
    return limit == Limit::Heating ? "thermalTimeConstant" : "peakTime";
}

// Measured for the painter's own device, because a PDF has another resolution than the screen and
// the places in the charts are multiples of these metrics.
QFontMetricsF Metrics(const QPainter& painter) {
    return QFontMetricsF(painter.font(), painter.device());
}

// Lines grow with the font: a height of 14 gives a width of 1, a height of 140 on a fine-grained
// device gives 10. Smaller fonts keep 1, so lines do not fade.
qreal LineWidth(const QFontMetricsF& metrics) {
    return std::max(1.0, metrics.height() / 14.0);
}

// The unit a limit's figures count in, blank for the inertia ratio.
QString UnitOf(Limit limit, const std::string& torqueUnit) {
    switch (limit) {
        case Limit::PeakTorque:
        case Limit::RmsTorque:
        case Limit::Envelope:
            return " " + Q(torqueUnit);
        case Limit::PeakTime:
            return " s";
        case Limit::Heating:
        case Limit::RatedTorque:
            return {};
        case Limit::Speed:
            return " rpm";
        case Limit::InertiaRatio:
            return {};
        case Limit::Regeneration:
            return " W";
    }
    return {};
}

QString FractionText(const LimitUse& use) {
    // An infinite share has no percentage to write; the callers see the empty text and leave it
    // out or put a dash. A demand of 0.8077 against 1.27 is 0.636 and reads "64 %".
    const double fraction = use.Fraction();
    if (std::isinf(fraction)) {
        return {};
    }
    return QString::number(std::round(fraction * 100.0), 'f', 0) + " %";
}

// "Trms 0.8077 / Ttyp 1.27 N.m", or why a limit shows no fraction.
// A bar's row says "not rated" alone (`brief`); the tooltip names the
// catalogue's column.
QString FiguresText(Limit limit, const MotorUtilisation& u, const UtilisationTexts& texts,
                    bool brief = false) {
    const LimitUse& use = u.Use(limit);
    // The order decides which answer wins: a limit the catalogue does not rate says so even when
    // it is not judged either, and the two special answers of the regeneration are reached by a
    // judged limit alone.
    if (!use.rated) {
        return brief ? texts.notRated : QString(texts.notRatedFor).replace("%1", MissingColumn(limit));
    }
    if (!use.judged) {
        return texts.notJudged;
    }
    const LimitSymbols symbols = SymbolsOf(limit);
    const QString demand = DemandSymbol(limit, u);
    const QString unit = UnitOf(limit, u.chart.torqueUnit);
    if (limit == Limit::Regeneration && u.NeedsExternalResistor()) {
        return ResistorText(u, texts);
    }
    if (limit == Limit::Regeneration && u.NoRegeneration()) {
        return texts.noRegeneration;
    }
    // A bound that is its own symbol (the heating's 1) is written once.
    const QString bound = QString(symbols.bound) == Short(use.bound)
                              ? QString(symbols.bound)
                              : QString(symbols.bound) + " " + Short(use.bound) + unit;
    // The demand is written without its unit, since the bound after it carries the unit for both.
    const QString figures = demand + " " + Short(use.demand) + " / " + bound;
    if (limit == Limit::Envelope && use.estimated) {
        return figures + " (" + texts.estimated + ")";
    }
    return figures;
}

// The point of the RMS torque is a diamond, the others are circles. The diamond reaches 1.3 radii
// so that its area, 2 x 1.3² = 3.38 r², comes close to the circle's 3.14 r². The brush is cleared
// again, but the pen stays white, so a caller sets its own pen before it draws text.
void DrawMarker(QPainter& p, const QPointF& centre, qreal radius, bool rms) {
    p.setBrush(OperatingPointColour(rms));
    p.setPen(QPen(Qt::white, radius / 3));
    if (rms) {
        const QPointF points[4] = {centre + QPointF(0, -radius * 1.3), centre + QPointF(radius * 1.3, 0),
                                   centre + QPointF(0, radius * 1.3), centre + QPointF(-radius * 1.3, 0)};
        p.drawPolygon(points, 4);
    } else {
        p.drawEllipse(centre, radius, radius);
    }
    p.setBrush(Qt::NoBrush);
}

// The lines of the charts and the swatches of the key take the same constants, so a changed colour
// stays the same in both.
const QColor kContinuousColour(0, 128, 64);
const QColor kPeakColour(200, 60, 30);
const QColor kRatedColour(110, 110, 110);
const QColor kOverColour(190, 20, 20);
const QColor kHeatColour(200, 90, 20);

}  // namespace

double NiceStep(double top, double ticks) {
    if (!(top > 0) || !std::isfinite(top) || !(ticks >= 1)) {
        return 1;
    }
    // Starts a decade below the quotient, so no smaller fitting step is passed over. With a whole
    // number of ticks the third decade fits at the latest, because its first step is already
    // larger than top / ticks.
    double power = std::pow(10.0, std::floor(std::log10(top / ticks)) - 1);
    for (int decade = 0; decade < 4; ++decade, power *= 10) {
        for (double factor : {1.0, 2.0, 2.5, 5.0}) {
            // The small allowance forgives rounding: a quotient of 6.0000000001 still counts as 6
            // steps, not 7.
            if (std::ceil(top / (factor * power) - 1e-9) <= ticks) {
                return factor * power;
            }
        }
    }
    return power;
}

QString TickText(double value, double step) {
    // A step of a million or more, or below 0.0001, takes the exponent form
    // of the grids ("2.5E20", "5E-7"): written out, its digits would not fit
    // beside the axis or would all round to 0.
    if (std::isfinite(step) && step != 0 && (std::fabs(step) >= 1e6 || std::fabs(step) < 1e-4)) {
        // Adding steps up to 0 can leave a tiny remainder, which the exponent form would write out
        // as a number of its own.
        if (std::fabs(value) < std::fabs(step) * 1e-9) {
            return QStringLiteral("0");
        }
        QString text = QString::number(value, 'g', 6);
        // Qt writes at least two exponent digits and a plus sign: "2.5e+20" becomes "2.5E20" and
        // "5e-07" becomes "5E-7". A value that needs no exponent, such as 0.0001 on a step of
        // 5E-5, has no 'e' and stays as it is.
        const qsizetype e = text.indexOf('e');
        if (e >= 0) {
            QString exponent = text.mid(e + 1);
            const bool negative = exponent.startsWith('-');
            exponent.remove(0, exponent.startsWith('-') || exponent.startsWith('+') ? 1 : 0);
            while (exponent.size() > 1 && exponent.startsWith('0')) {
                exponent.remove(0, 1);
            }
            text = text.left(e) + 'E' + (negative ? "-" : "") + exponent;
        }
        return text;
    }
    // Counts the decimals the step needs, not the value, so the labels of an axis line up. A step
    // of 0.25 is whole after two shifts, so 0.5 is written "0.50". The tolerance grows with the
    // shift because the rounding error of the product does too; six decimals are the end.
    int decimals = 0;
    while (decimals < 6 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) >
               1e-6 * std::pow(10.0, decimals)) {
        ++decimals;
    }
    return QString::number(value, 'f', decimals);
}

// The order must be that of Limit's values, since the names are looked up with the limit cast to
// an index. PaintBars reads them by the position in kAllLimits, so that order has to agree as
// well.
std::array<QString, kLimitCount> LimitNames(const LanguageTables& tables) {
    return {Msg(tables, kMsgPeakTorque, "Peak torque"),
            Msg(tables, kMsgRmsTorque, "RMS torque"),
            Msg(tables, kMsgSpeed, "Speed"),
            Msg(tables, kMsgInertiaRatio, "Inertia ratio"),
            Msg(tables, kMsgRegeneration, "Regeneration"),
            Msg(tables, kMsgEnvelopeCheck, "Torque–speed envelope"),
            Msg(tables, kMsgPeakTimeCheck, "Drive peak time"),
            Msg(tables, kMsgHeatingCheck, "Motor heating")};
}

// Holds the finished texts, so painting needs no language tables. After a change of language the
// views need the result of a new call.
UtilisationTexts UtilisationTexts::From(const LanguageTables& tables) {
    UtilisationTexts t;
    t.heading = Msg(tables, kMsgUtilisation, "Utilisation");
    t.margin = Msg(tables, kMsgMargin, "Margin");
    t.limits = LimitNames(tables);
    t.notJudged = Msg(tables, kMsgNotJudged, "not judged");
    t.noResistor = Msg(tables, kMsgNoResistor, "no built-in resistor");
    t.chartTitle = Msg(tables, kMsgTorqueSpeedChart, "Torque–speed chart");
    t.continuous = Msg(tables, kMsgContinuousLimit, "Continuous limit");
    t.peak = Msg(tables, kMsgPeakLimit, "Peak limit");
    t.torque = Msg(tables, kMsgTorque, "Torque");
    t.speed = Msg(tables, kMsgSpeed, "Speed");
    t.ratedSpeed = Msg(tables, kMsgRatedSpeedDerived, "rated speed, derived as P / Ttyp");
    t.rmsAtMeanSpeed = Msg(tables, kMsgRmsAtMeanSpeed, "RMS torque at mean speed");
    t.operatingPoints = Msg(tables, kMsgOperatingPoints, "Operating points");
    t.externalResistor = Msg(tables, kMsgExternalResistor, "needs an external resistor");
    t.noRegeneration = Msg(tables, kMsgNoRegeneration, "no regeneration");
    t.overLimit = Msg(tables, kMsgOverLimit, "over limit");
    t.torqueTimeTitle = Msg(tables, kMsgTorqueTimeChart, "Motor torque through one cycle");
    t.time = Msg(tables, kMsgTime, "Time");
    t.up = Msg(tables, kMsgElevatorUp, "上升");
    t.down = Msg(tables, kMsgElevatorDown, "下降");
    t.intermittent = Msg(tables, kMsgIntermittentLimit, "Intermittent limit");
    t.estimated = Msg(tables, kMsgEstimated, "estimated");
    t.envelopeEstimate =
        Msg(tables, kMsgEnvelopeEstimate,
            "estimated: Tmax up to the rated speed, then a straight line down to Ttyp at the top speed");
    t.envelopeRatedEstimate = Msg(tables, kMsgEnvelopeRatedSpeedEstimate,
                                  "estimated: Tmax up to the rated speed derived as P / Ttyp, then a "
                                  "straight line to the catalogue's torque at the top speed");
    t.ratedSpeedGiven = Msg(tables, kMsgRatedSpeedGiven, "rated speed");
    t.cyclePath = Msg(tables, kMsgCyclePath, "Path through the cycle");
    t.heatingTitle = Msg(tables, kMsgHeatingChart, "Motor heating through one cycle");
    t.thermalLoad = Msg(tables, kMsgThermalLoad, "Thermal load (1 = limit)");
    t.notRated = Msg(tables, kMsgNotRated, "not rated");
    t.notRatedFor = Msg(tables, kMsgNotRatedFor, "not rated: the catalogue gives no %1");
    return t;
}

// Full colours for the fill of a bar; BandTint gives the pale counterparts.
QColor BandColour(MarginBand band) {
    switch (band) {
        case MarginBand::Green:
            return {46, 160, 67};
        case MarginBand::Amber:
            return {230, 150, 0};
        case MarginBand::Red:
            return {210, 40, 40};
    }
    return Qt::gray;
}

// PaintBars writes black text on this tint, so it has to stay pale.
QColor BandTint(MarginBand band) {
    switch (band) {
        case MarginBand::Green:
            return {208, 240, 214};
        case MarginBand::Amber:
            return {255, 232, 178};
        case MarginBand::Red:
            return {255, 205, 205};
    }
    return Qt::white;
}

// Lines, markers and labels of the same quantity take their colour from here, which ties the
// torque–time chart to the torque–speed chart.
QColor OperatingPointColour(bool rms) {
    return rms ? QColor(130, 40, 170) : QColor(20, 90, 200);
}

// The most urgent answer wins: the limits gone beyond, then the missing resistor, then the
// smallest margin with its limit's symbol. Without a governing limit the cell stays empty.
QString MarginCellText(const MotorUtilisation& u, const UtilisationTexts& texts) {
    const std::vector<Limit> over = u.OverLimits();
    if (!over.empty()) {
        QStringList symbols;
        for (Limit limit : over) {
            symbols << CellSymbol(limit, u);
        }
        return texts.overLimit + ": " + symbols.join(", ");
    }
    if (u.NeedsExternalResistor()) {
        return ResistorText(u, texts);
    }
    const std::optional<Limit> governing = u.Governing();
    if (!governing) {
        return {};
    }
    const double margin = u.Use(*governing).Margin();
    const QString symbol =
        *governing == Limit::Envelope ? CellSymbol(*governing, u) : SymbolsOf(*governing).demand;
    return Q(MarginPercentText(margin)) + " (" + symbol + ")";
}

// Gives a line per limit gone beyond and an empty text when there is none, which BarsGeometryOf
// and MarginDetailText use to leave the block out.
QString OverLimitText(const MotorUtilisation& u, const UtilisationTexts& texts) {
    QStringList lines;
    for (Limit limit : u.OverLimits()) {
        lines << texts.overLimit + ": " + texts.limits[static_cast<std::size_t>(limit)] + " (" +
                     FiguresText(limit, u, texts) + ")";
    }
    return lines.join('\n');
}

QString MarginDetailText(const MotorUtilisation& u, const UtilisationTexts& texts) {
    QStringList lines;
    const QString over = OverLimitText(u, texts);
    if (!over.isEmpty()) {
        lines << over;
    }
    // Goes through the limits in full, so one gone beyond appears here again after its line at the
    // top. A line reads "RMS torque: 64 %, Trms 0.8077 / Ttyp 1.27 N.m"; the percentage is left
    // out when the limit is not judged or its share is infinite.
    for (Limit limit : kAllLimits) {
        const LimitUse& use = u.Use(limit);
        const QString name = texts.limits[static_cast<std::size_t>(limit)];
        const QString fraction = use.judged ? FractionText(use) : QString();
        lines << name + ": " + (fraction.isEmpty() ? QString() : fraction + ", ") +
                     FiguresText(limit, u, texts);
    }
    return lines.join('\n');
}

namespace {

// Where a bar row's parts go: on one line (name, bar, percentage, figures)
// where the width takes them, else on two (name and percentage above the
// bar and the figures).
struct BarsGeometry {
    bool stacked = false;
    qreal heading = 0;  // height of the heading line
    QString over;       // the limits gone beyond, above the rows
    qreal overHeight = 0;
    qreal row = 0;  // height of one limit's row
    qreal labelWidth = 0;
    qreal percentWidth = 0;
    qreal barWidth = 0;
};

// The one source of the bars' measures: BarsHeight and PaintBars both come here, so the height
// reserved is the height painted as long as width, font and device are the same.
BarsGeometry BarsGeometryOf(const QFontMetricsF& m, qreal width, const MotorUtilisation& u,
                            const UtilisationTexts& texts) {
    BarsGeometry g;
    const qreal pad = m.averageCharWidth();
    g.heading = m.height() * 1.6;
    g.over = OverLimitText(u, texts);
    if (!g.over.isEmpty()) {
        g.over = QStringLiteral("⚠ ") + g.over;
        // The huge height leaves the wrapping to the width alone, so the result is the height the
        // text really takes. The width is kept at one character or more for a rectangle that has
        // nearly none.
        g.overHeight =
            m.boundingRect(QRectF(0, 0, std::max(width, pad), 1e6), Qt::TextWordWrap, g.over).height() +
            m.height() * 0.4;
    }
    for (const QString& name : texts.limits) {
        g.labelWidth = std::max(g.labelWidth, m.horizontalAdvance(name) + pad);
    }
    // A fixed room for four digits, so the percentages line up under each other whatever they are.
    g.percentWidth = m.horizontalAdvance("0000 %") + pad;
    qreal figuresWidth = 0;
    for (Limit limit : kAllLimits) {
        figuresWidth = std::max(figuresWidth, m.horizontalAdvance(FiguresText(limit, u, texts, true)));
    }
    // What the texts leave for the bar decides the form. With a character of 7, names of 160,
    // percentages of 50 and figures of 200, a width of 600 leaves 176 and the row stays on one
    // line; a width of 440 leaves 16, less than five characters, and the row is stacked.
    const qreal rest = width - g.labelWidth - g.percentWidth - figuresWidth - 2 * pad;
    g.stacked = rest < pad * 5;
    if (g.stacked) {
        g.row = m.height() * 2.05;
        // The name now shares its line with the percentage alone and gets the rest of the width.
        // The bar takes 40 % of its line, between 6 and 24 characters, and the figures follow it.
        g.labelWidth = std::max(width - g.percentWidth, pad);
        g.barWidth = std::clamp(width * 0.4, pad * 6, pad * 24);
    } else {
        g.row = m.height() * 1.6;
        g.barWidth = std::min(rest, pad * 24);
    }
    return g;
}

}  // namespace

qreal BarsHeight(const QFontMetricsF& metrics, qreal width, const MotorUtilisation& u,
                 const UtilisationTexts& texts) {
    const BarsGeometry g = BarsGeometryOf(metrics, width, u, texts);
    // A limit that is not judged keeps its row, so the number of rows is fixed; the height changes
    // with the form and the over-limit lines.
    return g.heading + g.overHeight + g.row * kLimitCount;
}

qreal BarsHeight(const QPainter& painter, qreal width, const MotorUtilisation& u,
                 const UtilisationTexts& texts) {
    return BarsHeight(Metrics(painter), width, u, texts);
}

// `rect` gives the width and the top edge. The rows run down by the geometry and are neither
// clipped nor squeezed to the rectangle's height, so the caller reserves BarsHeight beforehand.
void PaintBars(QPainter& p, const QRectF& rect, const MotorUtilisation& u, const UtilisationTexts& texts) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF m = Metrics(p);
    const BarsGeometry g = BarsGeometryOf(m, rect.width(), u, texts);
    const qreal pad = m.averageCharWidth();
    const qreal line = m.height() * 1.6;

    // Heading: "Utilisation    Margin 42 % (Trms)".
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    const QRectF headingRect(rect.left(), rect.top(), rect.width(), g.heading);
    p.drawText(headingRect, Qt::AlignLeft | Qt::AlignVCenter, texts.heading);
    if (const std::optional<Limit> governing = u.Governing()) {
        // In these cases the cell text is a statement of its own, "over limit: ..." or the
        // resistor's, and the word for margin in front would contradict it.
        const bool words = !u.OverLimits().empty() || u.NeedsExternalResistor();
        const QString text = words ? MarginCellText(u, texts) : texts.margin + " " + MarginCellText(u, texts);
        // Measured in bold, since the badge is written in bold; the regular font's width would
        // come out too small.
        const qreal w = QFontMetricsF(bold, p.device()).horizontalAdvance(text) + 2 * pad;
        const QRectF badge(rect.right() - w, headingRect.top() + line * 0.1, w, line * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(BandTint(BandOf(u.Use(*governing).Margin())));
        p.drawRoundedRect(badge, line * 0.2, line * 0.2);
        p.setPen(Qt::black);
        p.drawText(badge, Qt::AlignCenter, text);
    }
    if (!g.over.isEmpty()) {
        p.setPen(kOverColour);
        p.drawText(QRectF(rect.left(), headingRect.bottom(), rect.width(), g.overHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, g.over);
    }
    // Brings back the regular font and the caller's pen for the rows. The second save starts from
    // the caller's state, so the antialiasing has to be set again.
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal lw = LineWidth(m);

    for (int k = 0; k < kLimitCount; ++k) {
        const Limit limit = kAllLimits[static_cast<std::size_t>(k)];
        const LimitUse& use = u.Use(limit);
        const qreal top = rect.top() + g.heading + g.overHeight + g.row * k;
        // One line: name, bar, percentage, figures. Two: name and
        // percentage, then bar and figures.
        const qreal barLine = g.stacked ? top + m.height() * 1.05 : top;
        // With a font height of 20 a stacked row is 41 high: 21 for the name and the percentage,
        // 20 for the bar and the figures.
        const qreal barLineHeight = g.stacked ? g.row - m.height() * 1.05 : g.row;
        const QRectF labelRect(rect.left(), top, g.labelWidth, g.stacked ? m.height() * 1.05 : g.row);
        p.setPen(Qt::black);
        p.drawText(
            labelRect, Qt::AlignLeft | Qt::AlignVCenter,
            m.elidedText(texts.limits[static_cast<std::size_t>(k)], Qt::ElideRight, labelRect.width()));

        const qreal barLeft = g.stacked ? rect.left() : labelRect.right();
        // The bar fills the middle half of its line, which leaves room for the limit's mark to
        // stand out above and below.
        const QRectF track(barLeft, barLine + barLineHeight * 0.25, g.barWidth, barLineHeight * 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 232, 232));
        p.drawRect(track);
        // A drive without a resistor of its own has no bar to fill: its row
        // says what it needs.
        const bool resistor = limit == Limit::Regeneration && u.NeedsExternalResistor();
        if (use.judged && !resistor) {
            const double fraction = use.Fraction();
            // A share of 0.64 fills 0.64 / 1.25 = 51 % of the track. An infinite share fills it
            // whole, and the clamp keeps the fill inside the track.
            const double shown = std::isfinite(fraction) ? std::clamp(fraction / kBarScale, 0.0, 1.0) : 1.0;
            p.setBrush(BandColour(BandOf(use.Margin())));
            p.drawRect(QRectF(track.topLeft(), QSizeF(track.width() * shown, track.height())));
            // An infinite share passes this test too, so its full bar also gets the hatched end.
            if (fraction > kBarScale) {
                // Off the scale: the end of the bar is cut.
                p.setBrush(QBrush(Qt::white, Qt::BDiagPattern));
                p.drawRect(
                    QRectF(track.right() - track.height(), track.top(), track.height(), track.height()));
            }
        }
        // The limit itself.
        p.setPen(QPen(Qt::black, lw * 1.5));
        // The mark lies at 1 / 1.25 = 80 % of the track. It is drawn after the fill, so a bar
        // beyond the limit does not hide it.
        const qreal limitX = track.left() + track.width() / kBarScale;
        p.drawLine(QPointF(limitX, barLine + barLineHeight * 0.15),
                   QPointF(limitX, barLine + barLineHeight * 0.85));

        const QRectF percentRect =
            g.stacked ? QRectF(rect.right() - g.percentWidth, top, g.percentWidth, labelRect.height())
                      : QRectF(track.right() + pad, top, g.percentWidth, g.row);
        p.setPen(Qt::black);
        // A limit that is not judged and one with an infinite share both come out empty here and
        // show a dash.
        const QString percent = use.judged ? FractionText(use) : QString();
        p.drawText(percentRect, Qt::AlignRight | Qt::AlignVCenter,
                   percent.isEmpty() ? QString("–") : percent);
        const qreal figuresLeft = g.stacked ? track.right() + pad : percentRect.right() + pad;
        const QRectF figuresRect(figuresLeft, barLine, rect.right() - figuresLeft, barLineHeight);
        // Red for a missing resistor, dark grey for judged figures, pale grey for the words of a
        // limit that is not judged.
        p.setPen(resistor ? kOverColour : use.judged ? QColor(60, 60, 60) : QColor(130, 130, 130));
        p.drawText(figuresRect, Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(FiguresText(limit, u, texts, true), Qt::ElideRight, figuresRect.width()));
    }
    p.restore();
}

namespace {

// Builds the key's rows in the order they are listed. A row carries a full text, which wraps in a
// column beside the plot, and a brief one for when there is less room; ChartLayout picks the form
// for the whole key.
std::vector<ChartKeyRow> KeyOf(const TorqueSpeedChart& chart, const UtilisationTexts& texts) {
    const QString unit = " " + Q(chart.torqueUnit);
    std::vector<ChartKeyRow> rows = {
        {ChartKeyRow::Continuous, texts.continuous + ": Ttyp " + Short(chart.ttyp) + unit,
         "Ttyp " + Short(chart.ttyp)},
    };
    // "Intermittent limit: Tmax 3.82 → 1.27 N.m at 5000 rpm (estimated)".
    const QString estimated = chart.envelopeEstimated ? " (" + texts.estimated + ")" : QString();
    const QString envelope = "Tmax " + Short(chart.tmax) + " → " + Short(chart.envelopeAtMaxSpeed);
    rows.push_back(
        {ChartKeyRow::Envelope,
         texts.intermittent + ": " + envelope + unit + " @ " + Short(chart.nmax) + " rpm" + estimated,
         envelope + estimated});
    // A rated speed of 0 stands for none and gives no row; the painter skips its dashed line by
    // the same test.
    if (chart.ratedSpeed > 0) {
        const QString rated = "Nr " + Short(chart.ratedSpeed) + " rpm";
        rows.push_back({ChartKeyRow::Rated,
                        rated + ": " + (chart.ratedSpeedGiven ? texts.ratedSpeedGiven : texts.ratedSpeed),
                        rated});
    }
    if (!chart.path.empty()) {
        rows.push_back({ChartKeyRow::Path, texts.cyclePath, texts.cyclePath});
    }
    // The pointers allow sorting without copying the points; they reach into `chart` and are used
    // within this function alone.
    std::vector<const OperatingPoint*> points;
    for (const OperatingPoint& point : chart.points) {
        points.push_back(&point);
    }
    // Highest first, as they lie on the chart.
    std::stable_sort(points.begin(), points.end(), [](const OperatingPoint* a, const OperatingPoint* b) {
        // Points that are not RMS come first, by falling torque. Between two RMS points the test
        // is false both ways, so the stable sort keeps them in the chart's order.
        return !a->rms && (b->rms || a->torque > b->torque);
    });
    // The points below the heading are listed without a speed; the heading gives that of the
    // highest one. With the sort done, an RMS point in front means there are no others and no
    // heading is needed.
    if (!points.empty() && !points.front()->rms) {
        const QString heading = texts.operatingPoints + ", NV " + Short(points.front()->speed) + " rpm";
        rows.push_back({ChartKeyRow::Heading, heading, "NV " + Short(points.front()->speed) + " rpm"});
    }
    for (const OperatingPoint* point : points) {
        const QString figure = Q(point->name) + " " + Short(point->torque);
        if (point->rms) {
            rows.push_back({ChartKeyRow::Rms,
                            figure + " @ " + Short(point->speed) + " rpm: " + texts.rmsAtMeanSpeed,
                            figure + " @ " + Short(point->speed)});
        } else {
            rows.push_back({ChartKeyRow::Point, figure, figure});
        }
    }
    return rows;
}

// Half transparent, so the field and the grid stay visible under the path; the round joins keep
// its sharp turns from growing spikes.
QPen PathPen(qreal lw) {
    QColor colour = OperatingPointColour(false);
    colour.setAlpha(150);
    return QPen(colour, lw * 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The room for the sign left of a key text. PlaceKey moves the text right by it, KeyWidth adds it,
// and the painter draws back into it, so the three must use the same value.
qreal Swatch(const QFontMetricsF& m) {
    return m.height() * 1.7;
}

qreal KeyRowHeight(const QFontMetricsF& m) {
    return m.height() * 1.2;
}

// Works on a copy of the font, so text can be measured in bold without changing the painter.
QFontMetricsF BoldMetrics(const QPainter& painter) {
    QFont bold = painter.font();
    bold.setBold(true);
    return QFontMetricsF(bold, painter.device());
}

// The key's rows in `area`, in `columns` columns filled top to bottom: the
// text's rectangle of each row. Full texts wrap (a heading in bold); brief
// ones stay on a line.
std::vector<QRectF> PlaceKey(const std::vector<ChartKeyRow>& rows, const QFontMetricsF& m,
                             const QFontMetricsF& bold, const QRectF& area, int columns, bool brief) {
    std::vector<QRectF> placed;
    const qreal swatch = Swatch(m);
    const qreal columnWidth = area.width() / std::max(columns, 1);
    // Rounded up, so the last column takes what is left: 7 rows in 3 columns give (7 + 2) / 3 = 3
    // to a column, hence 3, 3 and 1.
    const int perColumn = static_cast<int>((rows.size() + static_cast<std::size_t>(columns) - 1) /
                                           static_cast<std::size_t>(std::max(columns, 1)));
    qreal y = area.top();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int column = static_cast<int>(k) / std::max(perColumn, 1);
        if (static_cast<int>(k) % std::max(perColumn, 1) == 0) {
            y = area.top();
        }
        qreal height = KeyRowHeight(m);
        // Wrapped texts differ in height, so y moves on by the measured height and not by a fixed
        // row. A heading is measured in bold because it is painted in bold, and may wrap earlier.
        if (!brief) {
            const QFontMetricsF& font = rows[k].kind == ChartKeyRow::Heading ? bold : m;
            const QRectF bounds =
                font.boundingRect(QRectF(0, 0, columnWidth - swatch, 1e6), Qt::TextWordWrap, rows[k].text);
            height = std::max(height, bounds.height() + m.height() * 0.2);
        }
        placed.emplace_back(area.left() + column * columnWidth + swatch, y, columnWidth - swatch, height);
        y += height;
    }
    return placed;
}

// Measures the brief texts only: the full ones wrap to whatever width this gives.
qreal KeyWidth(const std::vector<ChartKeyRow>& rows, const QFontMetricsF& m) {
    qreal widest = 0;
    for (const ChartKeyRow& row : rows) {
        widest = std::max(widest, m.horizontalAdvance(row.brief));
    }
    return widest + Swatch(m) + m.averageCharWidth();
}

// `a` and `b` are the ends of the line sample; a marker sits halfway between them. Pens and
// colours match those of the chart, which is what makes the key readable.
void DrawSwatch(QPainter& p, ChartKeyRow::Kind kind, const QPointF& a, const QPointF& b, qreal lw,
                qreal radius) {
    switch (kind) {
        case ChartKeyRow::Continuous:
            p.setPen(QPen(kContinuousColour, lw * 2));
            p.drawLine(a, b);
            break;
        case ChartKeyRow::Envelope:
            p.setPen(QPen(kPeakColour, lw * 2));
            p.drawLine(a, b);
            break;
        case ChartKeyRow::Path:
            p.setPen(PathPen(lw));
            p.drawLine(a, b);
            break;
        case ChartKeyRow::Rated:
            p.setPen(QPen(kRatedColour, lw * 1.2, Qt::DashLine));
            p.drawLine(a, b);
            break;
        case ChartKeyRow::Point:
        case ChartKeyRow::Rms:
            DrawMarker(p, (a + b) / 2, radius, kind == ChartKeyRow::Rms);
            break;
        case ChartKeyRow::Heading:
            break;
    }
}

}  // namespace

// Works out the places before anything is drawn, in an order where a step needs the ones before
// it: the ranges of the axes, the key and the note, the right and bottom edge of the plot, the
// torque ticks, whose widest label gives the left edge, and at last the speed ticks for the width
// that remains.
ChartLayout::ChartLayout(const QPainter& painter, const QRectF& rect, const TorqueSpeedChart& chart,
                         const UtilisationTexts& texts) {
    const QFontMetricsF m = Metrics(painter);
    double topSpeed = std::max(chart.nmax, chart.ratedSpeed);
    double topTorque = chart.tmax;
    // The points and the path count as well as the motor's limits, so an operating point beyond
    // the field still lies on the chart.
    for (const OperatingPoint& point : chart.points) {
        topSpeed = std::max(topSpeed, point.speed);
        topTorque = std::max(topTorque, point.torque);
    }
    for (const SpeedTorque& point : chart.path) {
        topSpeed = std::max(topSpeed, point.speed);
        topTorque = std::max(topTorque, point.torque);
    }
    // Leaves some air past the largest values. The tiny minimum keeps Map from dividing by zero
    // when the chart's figures are 0.
    topSpeed = std::max(topSpeed * 1.05, 1e-9);
    topTorque = std::max(topTorque * 1.1, 1e-9);

    keyRows_ = KeyOf(chart, texts);
    const std::vector<ChartKeyRow>& key = keyRows_;
    // A rectangle of 650 by 400 has its key beside the plot, since 650 is at least 520; one of 500
    // by 400 has it below.
    beside_ = rect.width() >= rect.height() * 1.3;
    const qreal ch = m.averageCharWidth();
    const qreal head = m.height() * 3.1;  // the title, the torque axis's name, half a tick label
    // Tick labels and the speed axis's name, and the estimate's note
    // across the chart below them.
    note_ = EnvelopeNote(chart, texts);
    qreal noteHeight = 0;
    if (!note_.isEmpty()) {
        noteHeight =
            m.boundingRect(QRectF(0, 0, std::max(rect.width(), ch), 1e6), Qt::TextWordWrap, note_).height() +
            m.height() * 0.2;
    }
    const qreal foot = m.height() * 2.6;
    const qreal briefWidth = KeyWidth(key, m);
    const auto rowCount = static_cast<qreal>(key.size());
    if (beside_) {
        // The full texts wrapped in one column where the height takes them,
        // else the brief ones in as many columns as needed.
        const qreal height = rect.height() - head - noteHeight;
        // At least twelve characters, and at most 42 % of the width so that the plot keeps the
        // larger part.
        const qreal width = std::clamp(briefWidth, ch * 12, rect.width() * 0.42);
        key_ = QRectF(rect.right() - width, rect.top() + head, width, height);
        keyPlaces_ = PlaceKey(key, m, BoldMetrics(painter), key_, 1, false);
        // The full texts are placed on trial; if the last one ends below the key's area, the whole
        // key changes to the brief form.
        briefKey_ = !keyPlaces_.empty() && keyPlaces_.back().bottom() > key_.bottom();
        if (briefKey_) {
            // With 200 of height and rows of 24, 8 rows fit in a column, so 11 rows take 2
            // columns. The key may grow to 66 % of the width here; texts that then do not fit are
            // cut short by the painter.
            const qreal perColumn = std::max(1.0, std::floor(height / KeyRowHeight(m)));
            const int columns = static_cast<int>(std::ceil(rowCount / perColumn));
            const qreal keyWidth = std::min(briefWidth * columns, rect.width() * 0.66);
            key_ = QRectF(rect.right() - keyWidth, rect.top() + head, keyWidth, height);
            keyPlaces_ = PlaceKey(key, m, BoldMetrics(painter), key_, columns, true);
        }
    } else {
        briefKey_ = true;
        // Below the plot the key takes as many columns as the width holds and just the height it
        // needs: 10 rows in 4 columns make ceil(2.5) = 3 lines. It stands on the note, which keeps
        // the bottom edge.
        const int columns = std::max(1, static_cast<int>(rect.width() / std::max(briefWidth, ch)));
        const qreal height = KeyRowHeight(m) * std::ceil(rowCount / columns);
        key_ = QRectF(rect.left(), rect.bottom() - noteHeight - height, rect.width(), height);
        keyPlaces_ = PlaceKey(key, m, BoldMetrics(painter), key_, columns, true);
    }
    const qreal right = beside_ ? key_.left() - ch * 2 : rect.right() - ch * 2;
    // The foot is taken off above the note or above the key, whichever comes next under the plot.
    const qreal bottom = (beside_ ? rect.bottom() - noteHeight : key_.top()) - foot;
    noteRect_ = QRectF(rect.left(), rect.bottom() - noteHeight, rect.width(), noteHeight);

    // As many ticks as the room takes: about one per two lines up the torque
    // axis, one per label width and a half along the speed axis.
    const qreal top = rect.top() + head;
    const qreal roughHeight = std::max(bottom - top, m.height());
    torqueStep_ = NiceStep(topTorque, std::max(1.0, std::floor(roughHeight / (m.height() * 2))));
    // The torque axis ends on a tick: a top of 4.2 with a step of 1 gives 5.
    maxTorque_ = std::ceil(topTorque / torqueStep_) * torqueStep_;
    qreal tickWidth = 0;
    // Half a step of allowance, so the rounding of repeated additions does not lose the last tick.
    // The label that is widest decides where the plot begins.
    for (double t = 0; t <= maxTorque_ + torqueStep_ / 2; t += torqueStep_) {
        tickWidth = std::max(tickWidth, m.horizontalAdvance(TickText(t, torqueStep_)));
    }
    const qreal left = rect.left() + tickWidth + ch * 1.5;
    const qreal roughWidth = std::max(right - left, ch);
    speedStep_ =
        NiceStep(topSpeed, std::max(1.0, std::floor(roughWidth / (m.horizontalAdvance("00000") * 1.6))));
    // The speed axis ends just past the field and the points, not at the
    // next tick, so the field takes the width.
    maxSpeed_ = topSpeed;
    // In a rectangle too small for the texts the plot still keeps a character of width and a line
    // of height, so its sides do not change places.
    plot_ =
        QRectF(QPointF(left, top), QPointF(std::max(right, left + ch), std::max(bottom, top + m.height())));
}

// Speed 0 and torque 0 lie at the lower left corner; y is turned round because the painter counts
// downwards. The constructor keeps both divisors above zero.
QPointF ChartLayout::Map(double speed, double torque) const {
    return {plot_.left() + plot_.width() * speed / maxSpeed_,
            plot_.bottom() - plot_.height() * torque / maxTorque_};
}

// The limit runs flat at Tmax to the corner and then straight down to the torque at the top speed.
// With Tmax 3.82, a corner at 3000 and 1.27 at 5000 the points are (0, 3.82), (3000, 3.82) and
// (5000, 1.27). A corner at 0 leaves the slope alone, and one at or past nmax leaves a flat line
// that ends at nmax.
std::vector<QPointF> EnvelopePoints(const TorqueSpeedChart& chart) {
    const double corner = std::clamp(chart.envelopeCorner, 0.0, std::max(chart.nmax, 0.0));
    std::vector<QPointF> points = {{0, chart.tmax}};
    if (corner > 0) {
        points.emplace_back(corner, chart.tmax);
    }
    if (chart.nmax > corner) {
        points.emplace_back(chart.nmax, chart.envelopeAtMaxSpeed);
    }
    return points;
}

QString EnvelopeNote(const TorqueSpeedChart& chart, const UtilisationTexts& texts) {
    if (!chart.envelopeEstimated) {
        return {};
    }
    // The catalogue's torque at the top speed with a derived rated speed, or
    // Ttyp at the top speed.
    return chart.atMaxSpeedGiven ? texts.envelopeRatedEstimate : texts.envelopeEstimate;
}

// The policy tells layouts that the height follows from the width. The charts use fixed dark
// colours, so the ground is white whatever the theme, and the automatic fill is what paints that
// window colour.
void MakeChartSurface(QWidget& view) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    view.setSizePolicy(policy);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
}

namespace {

// A chart paints within its rectangle, smoothly; the caller's state comes
// back with the painter's restore() at the chart's end.
void BeginChart(QPainter& p, const QRectF& rect) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Replaces the clip the painter had until the chart's restore(), so an early way out of a
    // chart has to restore as well.
    p.setClipRect(rect);
}

// A chart's title in bold along the top of its rectangle, cut short with
// "..." where it is wider; the font is the painter's again after it, the pen
// black.
void DrawChartTitle(QPainter& p, const QRectF& rect, const QString& title) {
    const QFont font = p.font();
    QFont bold = font;
    bold.setBold(true);
    // The height comes from the regular font, since the axis names below are placed in multiples
    // of that height.
    const qreal line = QFontMetricsF(font, p.device()).height();
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRectF(rect.left(), rect.top(), rect.width(), line * 1.3), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(bold, p.device()).elidedText(title, Qt::ElideRight, rect.width()));
    p.setFont(font);
}

}  // namespace

// Paints in layers, where a later one covers an earlier one: grid, field, limits, rated speed,
// axes, the cycle's path, then the points and the key. The layout is made from the same painter
// and rectangle, so the font must not change before it is built.
void PaintTorqueSpeedChart(QPainter& p, const QRectF& rect, const TorqueSpeedChart& chart,
                           const UtilisationTexts& texts) {
    BeginChart(p, rect);
    const QFontMetricsF m = Metrics(p);
    const ChartLayout layout(p, rect, chart, texts);
    const QRectF& plot = layout.plot();
    const qreal lw = LineWidth(m);
    const qreal ch = m.averageCharWidth();

    // Title and the torque axis's name.
    const QFont font = p.font();
    QFont bold = font;
    bold.setBold(true);
    DrawChartTitle(p, rect, texts.chartTitle);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(rect.left(), rect.top() + m.height() * 1.3, rect.width(), m.height() * 1.2),
               Qt::AlignLeft | Qt::AlignVCenter, texts.torque + " (" + Q(chart.torqueUnit) + ")");

    // Grid.
    p.setPen(QPen(QColor(225, 225, 225), lw));
    // The speed axis ends at the largest speed and not on a tick, so the lines stop at or before
    // it. The torque axis ends on a tick, and its loop has half a step of allowance to reach it.
    for (double s = layout.speedStep(); s <= layout.maxSpeed(); s += layout.speedStep()) {
        p.drawLine(layout.Map(s, 0), layout.Map(s, layout.maxTorque()));
    }
    for (double t = layout.torqueStep(); t < layout.maxTorque() + layout.torqueStep() / 2;
         t += layout.torqueStep()) {
        p.drawLine(layout.Map(0, t), layout.Map(layout.maxSpeed(), t));
    }

    // The motor's field: intermittent under the envelope, continuous up to
    // Ttyp (within the envelope), both to Nmax.
    QPolygonF envelope;
    for (const QPointF& point : EnvelopePoints(chart)) {
        envelope << layout.Map(point.x(), point.y());
    }
    QPainterPath intermittent;
    // Closes the envelope down at nmax and back along the speed axis, which makes an area of the
    // limit line.
    intermittent.addPolygon(QPolygonF(envelope) << layout.Map(chart.nmax, 0) << layout.Map(0, 0));
    intermittent.closeSubpath();
    QPainterPath continuous;
    continuous.addRect(QRectF(layout.Map(0, chart.ttyp), layout.Map(chart.nmax, 0)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 214));
    p.drawPath(intermittent);
    p.setBrush(QColor(219, 242, 224));
    // Where the envelope falls below Ttyp near the top speed, the intersection cuts the continuous
    // field, so the green does not reach past what the motor gives there.
    p.drawPath(continuous.intersected(intermittent));
    p.setBrush(Qt::NoBrush);
    // The envelope named under its flat part, where the field has room.
    {
        const QString name =
            chart.envelopeEstimated ? texts.intermittent + " (" + texts.estimated + ")" : texts.intermittent;
        const QPointF start = layout.Map(0, chart.tmax);
        // The name stands between the lines of Tmax and Ttyp. It is left out where they are less
        // than 1.4 lines of text apart or the flat part holds no more than six characters, and cut
        // short where it is longer than the flat part.
        const qreal room = layout.Map(0, chart.ttyp).y() - start.y();
        // Within the flat part, so that the corner stays in sight.
        const qreal flat = layout.Map(chart.envelopeCorner, 0).x() - start.x() - ch * 2.5;
        const qreal width = std::min(m.horizontalAdvance(name), flat);
        if (room >= m.height() * 1.4 && width > ch * 6) {
            const QRectF box(start.x() + ch, start.y() + lw * 2, width + ch * 0.6, m.height());
            p.fillRect(box, QColor(255, 236, 214, 220));
            p.setPen(kPeakColour.darker(130));
            p.drawText(box.adjusted(ch * 0.3, 0, -ch * 0.3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       m.elidedText(name, Qt::ElideRight, width));
        }
    }
    p.setPen(QPen(kContinuousColour, lw * 2));
    p.drawPolyline(QPolygonF(
        {layout.Map(0, chart.ttyp), layout.Map(chart.nmax, chart.ttyp), layout.Map(chart.nmax, 0)}));
    p.setPen(QPen(kPeakColour, lw * 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // The last piece drops from the end of the slope to Ttyp, where the continuous limit's
    // vertical line goes on. Where the slope already ends below Ttyp, min() gives this piece no
    // length.
    p.drawPolyline(QPolygonF(envelope)
                   << layout.Map(chart.nmax, std::min(chart.ttyp, chart.envelopeAtMaxSpeed)));

    // The rated speed the catalogue's power and torque give.
    if (chart.ratedSpeed > 0) {
        p.setPen(QPen(kRatedColour, lw * 1.2, Qt::DashLine));
        p.drawLine(layout.Map(chart.ratedSpeed, 0), layout.Map(chart.ratedSpeed, layout.maxTorque()));
    }

    // Axes, tick labels and the speed axis's name.
    p.setPen(QPen(Qt::black, lw * 1.2));
    p.drawLine(layout.Map(0, 0), layout.Map(layout.maxSpeed(), 0));
    p.drawLine(layout.Map(0, 0), layout.Map(0, layout.maxTorque()));
    p.setPen(QColor(40, 40, 40));
    for (double t = 0; t < layout.maxTorque() + layout.torqueStep() / 2; t += layout.torqueStep()) {
        const QPointF at = layout.Map(0, t);
        p.drawText(QRectF(rect.left(), at.y() - m.height() / 2, at.x() - rect.left() - ch * 0.6, m.height()),
                   Qt::AlignRight | Qt::AlignVCenter, TickText(t, layout.torqueStep()));
    }
    for (double s = 0; s <= layout.maxSpeed(); s += layout.speedStep()) {
        const QPointF at = layout.Map(s, 0);
        const QString text = TickText(s, layout.speedStep());
        const qreal w = m.horizontalAdvance(text) + ch;
        QRectF box(at.x() - w / 2, at.y() + m.height() * 0.2, w, m.height());
        // A last label that would stick out is moved left, since the chart's clip would cut it.
        if (box.right() > rect.right()) {
            box.moveRight(rect.right());
        }
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + m.height() * 1.3, plot.width(), m.height() * 1.2),
               Qt::AlignHCenter | Qt::AlignVCenter, texts.speed + " (rpm)");

    // The cycle's path through the field, under the operating points.
    if (!chart.path.empty()) {
        QPolygonF path;
        for (const SpeedTorque& point : chart.path) {
            path << layout.Map(point.speed, point.torque);
        }
        p.setPen(PathPen(lw));
        p.drawPolyline(path);
    }

    // The estimate's note across the chart, below the axis.
    if (!layout.note().isEmpty()) {
        p.setPen(QColor(90, 90, 90));
        p.drawText(layout.noteRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, layout.note());
    }

    // The operating points; their names beside them where they do not
    // crowd each other (the key lists them all with their torques).
    const qreal radius = m.height() * 0.28;
    struct Label {
        QPointF at;
        QString text;
        qreal y;
    };
    std::vector<Label> labels;
    for (const OperatingPoint& point : chart.points) {
        const QPointF at = layout.Map(point.speed, point.torque);
        DrawMarker(p, at, radius, point.rms);
        labels.push_back({at, Q(point.name), at.y()});
    }
    // Sorted by height, so the test below needs to look in one direction: a later label is never
    // above an earlier one.
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.y < b.y; });
    bool crowded = false;
    for (std::size_t k = 1; k < labels.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j) {
            // Two names crowd when they are less than eight characters apart sideways and less
            // than a line in height. With lines of 20, points at heights 100 and 112 on one speed
            // are enough, and then no names are drawn at all, as a partial set would be hard to
            // assign.
            if (std::fabs(labels[j].at.x() - labels[k].at.x()) < ch * 8 &&
                labels[k].y < labels[j].y + m.height()) {
                crowded = true;
            }
        }
    }
    if (!crowded) {
        p.setPen(Qt::black);
        for (const Label& label : labels) {
            const qreal w = m.horizontalAdvance(label.text);
            qreal x = label.at.x() + radius * 1.8;
            // A name that would run past the plot goes to the left of its marker.
            if (x + w > plot.right()) {
                x = label.at.x() - radius * 1.8 - w;
            }
            p.drawText(QRectF(x, label.y - m.height() / 2, w + 1, m.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, label.text);
        }
    }

    // The key.
    const std::vector<ChartKeyRow>& key = layout.keyRows();
    const std::vector<QRectF>& placed = layout.keyPlaces();
    for (std::size_t k = 0; k < key.size(); ++k) {
        const QRectF& text = placed[k];
        // Rows that start below the rectangle are skipped; they would be clipped anyway.
        if (text.top() >= rect.bottom()) {
            continue;
        }
        // The sign is level with the first line of the text, also where the text wraps.
        const qreal mid = text.top() + m.height() * 0.6;
        const qreal swatch = Swatch(m);
        DrawSwatch(p, key[k].kind, QPointF(text.left() - swatch + m.height() * 0.1, mid),
                   QPointF(text.left() - m.height() * 0.3, mid), lw, radius);
        p.setPen(Qt::black);
        if (key[k].kind == ChartKeyRow::Heading) {
            p.setFont(bold);
        }
        const QString& words = layout.briefKey() ? key[k].brief : key[k].text;
        if (layout.briefKey()) {
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop, m.elidedText(words, Qt::ElideRight, text.width()));
        } else {
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words);
        }
        // Back from a heading's bold font before the next row is drawn.
        p.setFont(font);
    }
    p.restore();
}

// Moves label centres apart so that they lie at least `height` from each other between `low` and
// `high`, and returns them in the order of `wanted`. For {170, 175}, height 20, low 0 and high
// 190, the way down gives 170 and 180, as 190 is past the last place; the way up then moves the
// first to 160. Where the range cannot hold them, labels gather at the top end and overlap.
std::vector<qreal> SpreadLabels(const std::vector<qreal>& wanted, qreal height, qreal low, qreal high) {
    std::vector<std::size_t> order(wanted.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
    std::vector<qreal> placed(wanted.size());
    const qreal first = low + height / 2;
    // Not below `first`, because clamp needs its bounds in order even when the range is lower than
    // one label.
    const qreal last = std::max(high - height / 2, first);
    // Down from the top, each at least a height below the one before; then
    // up from the bottom where the last ones ran out of room.
    qreal previous = -std::numeric_limits<qreal>::infinity();
    for (std::size_t k : order) {
        placed[k] = std::clamp(std::max(wanted[k], previous + height), first, last);
        previous = placed[k];
    }
    qreal next = std::numeric_limits<qreal>::infinity();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // Moves a label up only where the one below it needs the room; the others keep their place
        // from the way down.
        placed[*it] = std::max(std::min(placed[*it], next - height), first);
        next = placed[*it];
    }
    return placed;
}

// Draws the steps of the motor torque over time with the limits as lines across. The zero line
// lies inside the plot when the motor brakes, so heights are mapped from the range and not from 0.
void PaintTorqueTimeChart(QPainter& p, const QRectF& rect, const TorqueTimeChart& chart,
                          const UtilisationTexts& texts) {
    BeginChart(p, rect);
    const QFontMetricsF m = Metrics(p);
    const qreal lw = LineWidth(m);
    const qreal ch = m.averageCharWidth();
    const QFont font = p.font();
    QFont bold = font;
    bold.setBold(true);
    const QString unit = Q(chart.torqueUnit);

    // Title and the torque axis's name.
    DrawChartTitle(p, rect, texts.torqueTimeTitle);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(rect.left(), rect.top() + m.height() * 1.3, rect.width(), m.height() * 1.2),
               Qt::AlignLeft | Qt::AlignVCenter, texts.torque + " (" + unit + ")");
    // Without stretches or a cycle there is nothing to scale by, as X divides by the cycle. The
    // title and the axis name stay.
    if (chart.stretches.empty() || !(chart.cycle > 0)) {
        p.restore();
        return;
    }

    // The torque range: the stretches and the limits, both ways where the
    // motor brakes.
    double high = std::max({chart.tmax, chart.trms, 0.0});
    double low = 0;
    for (const TorqueStretch& s : chart.stretches) {
        high = std::max({high, s.torque, s.torqueEnd});
        low = std::min({low, s.torque, s.torqueEnd});
    }
    // Negative torque in any stretch brings in the limits on the braking side, and the range then
    // reaches -Tmax even if the braking is slight.
    const bool braking = low < 0;
    if (braking) {
        low = std::min(low, -chart.tmax);
    }
    // Some air beyond the largest values, and a range that is not zero even when the torques are,
    // since Y divides by it.
    high = std::max(high * 1.08, 1e-9);
    low *= 1.08;

    // Lines of the limits, labelled at the right end of the plot.
    struct LimitLine {
        double torque;
        QString text;
        QColor colour;
        Qt::PenStyle style;
    };
    std::vector<LimitLine> lines = {
        {chart.tmax, "Tmax " + Short(chart.tmax), kPeakColour, Qt::SolidLine},
        {chart.ttyp, "Ttyp " + Short(chart.ttyp), kContinuousColour, Qt::SolidLine},
        {chart.trms, "Trms " + Short(chart.trms), OperatingPointColour(true), Qt::DashLine},
    };
    if (braking) {
        lines.push_back({-chart.tmax, "-Tmax", kPeakColour, Qt::SolidLine});
        lines.push_back({-chart.ttyp, "-Ttyp", kContinuousColour, Qt::SolidLine});
    }
    // The widest of the limit labels is the room kept free to the right of the plot.
    qreal labelWidth = 0;
    for (const LimitLine& line : lines) {
        labelWidth = std::max(labelWidth, m.horizontalAdvance(line.text));
    }

    const qreal head = m.height() * 2.7;
    const qreal foot = m.height() * 2.6;
    const QRectF area(rect.left(), rect.top() + head, rect.width(),
                      std::max(rect.height() - head - foot, m.height()));
    // Torque ticks: about one per two lines.
    const double torqueStep =
        NiceStep(high - low, std::max(1.0, std::floor(area.height() / (m.height() * 2))));
    // Both ends are whole steps, so 0 falls on a tick. A Tmax of 3.82 with braking gives a range
    // of -4.13 to 4.13; with a step of 1 the axis runs from -5 to 5. The small allowance keeps a
    // value that is on a tick from adding a step.
    const double top = std::ceil(high / torqueStep - 1e-9) * torqueStep;
    const double bottom = std::floor(low / torqueStep + 1e-9) * torqueStep;
    qreal tickWidth = 0;
    for (double t = bottom; t <= top + torqueStep / 2; t += torqueStep) {
        tickWidth = std::max(tickWidth, m.horizontalAdvance(TickText(t, torqueStep)));
    }
    const QRectF plot(
        QPointF(area.left() + tickWidth + ch * 1.5, area.top()),
        QPointF(std::max(area.right() - labelWidth - ch * 1.5, area.left() + tickWidth + ch * 4),
                area.bottom()));
    auto X = [&](double t) { return plot.left() + plot.width() * t / chart.cycle; };
    auto Y = [&](double torque) {
        return plot.bottom() - plot.height() * (torque - bottom) / (top - bottom);
    };

    // Grid and torque ticks.
    p.setPen(QPen(QColor(225, 225, 225), lw));
    for (double t = bottom; t <= top + torqueStep / 2; t += torqueStep) {
        p.drawLine(QPointF(plot.left(), Y(t)), QPointF(plot.right(), Y(t)));
    }
    const double timeStep =
        NiceStep(chart.cycle, std::max(1.0, std::floor(plot.width() / (m.horizontalAdvance("0.000") * 1.8))));
    // The allowance is a millionth of a step: enough for rounding not to drop a tick at the
    // cycle's end, too little to draw one past it.
    for (double t = timeStep; t <= chart.cycle + timeStep * 1e-6; t += timeStep) {
        p.drawLine(QPointF(X(t), plot.top()), QPointF(X(t), plot.bottom()));
    }

    // The elevator's two moves: the down move shaded, both named at the top.
    if (chart.downFrom > 0) {
        // A downFrom of 0 stands for a cycle without a second move and brings neither shade nor
        // names.
        p.fillRect(QRectF(QPointF(X(chart.downFrom), plot.top()), plot.bottomRight()), QColor(244, 244, 250));
        p.setPen(QColor(60, 60, 60));
        p.setFont(bold);
        const QFontMetricsF b(bold, p.device());
        const QRectF upRect(plot.left(), plot.top(), X(chart.downFrom) - plot.left(), m.height() * 1.2);
        const QRectF downRect(X(chart.downFrom), plot.top(), plot.right() - X(chart.downFrom),
                              m.height() * 1.2);
        p.drawText(upRect, Qt::AlignHCenter | Qt::AlignVCenter,
                   b.elidedText(texts.up, Qt::ElideRight, upRect.width()));
        p.drawText(downRect, Qt::AlignHCenter | Qt::AlignVCenter,
                   b.elidedText(texts.down, Qt::ElideRight, downRect.width()));
        p.setFont(font);
    }

    // The torque as steps, filled to zero.
    QPolygonF steps;
    // Starts and ends on the zero line to enclose an area. Stretches of torque 2 until 0.2 s and
    // 0.5 until 0.8 s give (0, 0), (0, 2), (0.2, 2), (0.2, 0.5), (0.8, 0.5), (0.8, 0): a change
    // between stretches becomes an upright line, and a stretch with different end torques a slope.
    steps << QPointF(X(0), Y(0));
    for (const TorqueStretch& s : chart.stretches) {
        steps << QPointF(X(s.from), Y(s.torque)) << QPointF(X(s.to), Y(s.torqueEnd));
    }
    steps << QPointF(X(chart.stretches.back().to), Y(0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 90, 200, 45));
    p.drawPolygon(steps);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(OperatingPointColour(false), lw * 2));
    p.drawPolyline(steps);

    // The limits.
    for (const LimitLine& line : lines) {
        p.setPen(QPen(line.colour, lw * (line.style == Qt::DashLine ? 1.6 : 1.4), line.style));
        p.drawLine(QPointF(plot.left(), Y(line.torque)), QPointF(plot.right(), Y(line.torque)));
    }
    std::vector<qreal> wanted;
    for (const LimitLine& line : lines) {
        wanted.push_back(Y(line.torque));
    }
    // The range goes half a line beyond the plot at both ends, so a label can be centred on a
    // limit that lies on its edge. The places come back in the order of `lines`, which the loop
    // below relies on.
    const std::vector<qreal> at =
        SpreadLabels(wanted, m.height(), rect.top() + head - m.height() / 2, plot.bottom() + m.height() / 2);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        p.setPen(lines[k].colour);
        p.drawText(QRectF(plot.right() + ch * 0.5, at[k] - m.height() / 2, labelWidth + ch, m.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, lines[k].text);
    }

    // Each stretch's name where it fits, on the side of the step away from
    // zero.
    p.setPen(Qt::black);
    // A shaped ramp is three phases of one name: it is named once, over
    // all three, at its peak torque.
    for (std::size_t k = 0; k < chart.stretches.size();) {
        const TorqueStretch& s = chart.stretches[k];
        std::size_t last = k;
        // The value farther from zero, with its sign kept, because the sign decides on which side
        // of the step the name goes.
        double peak = std::fabs(s.torque) >= std::fabs(s.torqueEnd) ? s.torque : s.torqueEnd;
        // Joins the neighbours that share a name. A ramp with torques 0 to 2, 2 and 2 to 0 is
        // named once over its full width, at 2.
        while (last + 1 < chart.stretches.size() && chart.stretches[last + 1].name == s.name) {
            ++last;
            for (double t : {chart.stretches[last].torque, chart.stretches[last].torqueEnd}) {
                peak = std::fabs(t) > std::fabs(peak) ? t : peak;
            }
        }
        const double to = chart.stretches[last].to;
        // The loop has no step of its own, so k moves past the group here, before the `continue`
        // that skips a name too wide for it.
        k = last + 1;
        const QString name = Q(s.name);
        const qreal width = X(to) - X(s.from);
        if (name.isEmpty() || m.horizontalAdvance(name) + ch > width) {
            continue;
        }
        const qreal y = Y(peak);
        // Above the step when the motor drives, below it when it brakes, so the name stays out of
        // the filled area.
        const QRectF box = peak >= 0 ? QRectF(X(s.from), y - m.height() * 1.1, width, m.height())
                                     : QRectF(X(s.from), y + m.height() * 0.1, width, m.height());
        // On a light ground, so a limit's line never runs through it.
        const qreal w = m.horizontalAdvance(name) + ch * 0.6;
        p.fillRect(QRectF(box.center().x() - w / 2, box.top(), w, box.height()), QColor(255, 255, 255, 210));
        p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, name);
    }

    // Axes with their values and the time axis's name.
    p.setPen(QPen(Qt::black, lw * 1.2));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    // The time axis is drawn at zero torque, while its numbers stay under the plot, clear of the
    // braking part.
    p.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));
    p.setPen(QColor(40, 40, 40));
    for (double t = bottom; t <= top + torqueStep / 2; t += torqueStep) {
        // Counting up from a negative bottom can leave a remainder such as -1E-17 where 0 is
        // meant, which would be written with a minus sign; it is set to 0 first.
        p.drawText(
            QRectF(rect.left(), Y(t) - m.height() / 2, plot.left() - rect.left() - ch * 0.6, m.height()),
            Qt::AlignRight | Qt::AlignVCenter,
            TickText(std::fabs(t) < torqueStep * 1e-9 ? 0 : t, torqueStep));
    }
    for (double t = 0; t <= chart.cycle + timeStep * 1e-6; t += timeStep) {
        const QString text = TickText(t, timeStep);
        const qreal w = m.horizontalAdvance(text) + ch;
        QRectF box(X(t) - w / 2, plot.bottom() + m.height() * 0.2, w, m.height());
        if (box.right() > rect.right()) {
            box.moveRight(rect.right());
        }
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + m.height() * 1.3, plot.width(), m.height() * 1.2),
               Qt::AlignHCenter | Qt::AlignVCenter, texts.time + " (s)");
    p.restore();
}

// An empty answer means there is a curve to draw: PaintHeatingChart takes it as leave to divide by
// the cycle and to read the first and last sample.
QString HeatingNote(const HeatingChart& heating, const UtilisationTexts& texts) {
    if (!heating.rated) {
        return QString(texts.notRatedFor).replace("%1", "thermalTimeConstant");
    }
    if (heating.samples.empty() || !(heating.cycle > 0)) {
        return texts.notJudged;
    }
    return {};
}

// `lines` is the wanted height of a chart with a curve, in lines of text. Without one, the room
// for the title and the note is enough.
qreal HeatingChartHeight(const QFontMetricsF& m, const HeatingChart& heating, qreal lines) {
    // Without a curve: its title and the line that says why.
    if (heating.samples.empty() || !(heating.cycle > 0)) {
        return m.height() * 2.8;
    }
    return m.height() * lines;
}

// Draws the thermal state over the cycle as a filled curve against its limit of 1. The layout
// follows the torque–time chart, but the axis starts at 0, since the scale has no negative side.
void PaintHeatingChart(QPainter& p, const QRectF& rect, const HeatingChart& heating,
                       const UtilisationTexts& texts) {
    BeginChart(p, rect);
    const QFontMetricsF m = Metrics(p);
    const qreal lw = LineWidth(m);
    const qreal ch = m.averageCharWidth();
    DrawChartTitle(p, rect, texts.heatingTitle);
    const QString note = HeatingNote(heating, texts);
    if (!note.isEmpty()) {
        p.setPen(QColor(110, 110, 110));
        p.drawText(QRectF(rect.left(), rect.top() + m.height() * 1.3, rect.width(), m.height() * 1.3),
                   Qt::AlignLeft | Qt::AlignVCenter, m.elidedText(note, Qt::ElideRight, rect.width()));
        p.restore();
        return;
    }
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(rect.left(), rect.top() + m.height() * 1.3, rect.width(), m.height() * 1.2),
               Qt::AlignLeft | Qt::AlignVCenter, texts.thermalLoad);

    // x from 0 to its largest value, and at least to the limit 1.
    const double high = std::max(heating.largest, 1.0) * 1.08;
    const QString limitText = "1";
    const QString largestText = "xmax " + Short(heating.largest);
    const qreal labelWidth = std::max(m.horizontalAdvance(limitText), m.horizontalAdvance(largestText));
    const qreal head = m.height() * 2.7;
    const qreal foot = m.height() * 2.6;
    const QRectF area(rect.left(), rect.top() + head, rect.width(),
                      std::max(rect.height() - head - foot, m.height()));
    // A largest state of 0.62 gives a range of 1.08; with 8 ticks the step is 0.2 and the axis
    // ends at 1.2, so the limit's line is in sight even when the motor stays cool.
    const double step = NiceStep(high, std::max(1.0, std::floor(area.height() / (m.height() * 1.6))));
    const double top = std::ceil(high / step - 1e-9) * step;
    qreal tickWidth = 0;
    for (double x = 0; x <= top + step / 2; x += step) {
        tickWidth = std::max(tickWidth, m.horizontalAdvance(TickText(x, step)));
    }
    const QRectF plot(
        QPointF(area.left() + tickWidth + ch * 1.5, area.top()),
        QPointF(std::max(area.right() - labelWidth - ch * 1.5, area.left() + tickWidth + ch * 4),
                area.bottom()));
    auto X = [&](double t) { return plot.left() + plot.width() * t / heating.cycle; };
    auto Y = [&](double x) { return plot.bottom() - plot.height() * x / top; };

    // Grid.
    p.setPen(QPen(QColor(225, 225, 225), lw));
    for (double x = step; x <= top + step / 2; x += step) {
        p.drawLine(QPointF(plot.left(), Y(x)), QPointF(plot.right(), Y(x)));
    }
    const double timeStep = NiceStep(
        heating.cycle, std::max(1.0, std::floor(plot.width() / (m.horizontalAdvance("0.000") * 1.8))));
    for (double t = timeStep; t <= heating.cycle + timeStep * 1e-6; t += timeStep) {
        p.drawLine(QPointF(X(t), plot.top()), QPointF(X(t), plot.bottom()));
    }

    // The state through the cycle, filled to 0; beyond the limit in red.
    QPolygonF curve;
    for (const HeatingChart::Sample& sample : heating.samples) {
        curve << QPointF(X(sample.time), Y(sample.x));
    }
    QPolygonF area0 = curve;
    // Two corners on the zero line under the last and first sample close the curve into an area.
    area0 << QPointF(curve.back().x(), Y(0)) << QPointF(curve.front().x(), Y(0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kHeatColour.red(), kHeatColour.green(), kHeatColour.blue(), 45));
    p.drawPolygon(area0);
    if (heating.largest > 1) {
        p.save();
        // Paints the same area again in red, clipped to the strip above 1, so the part beyond the
        // limit stands out without cutting the curve at its crossings. The intersection keeps the
        // chart's own clip, and the inner restore drops the strip.
        p.setClipRect(QRectF(QPointF(plot.left(), plot.top()), QPointF(plot.right(), Y(1))),
                      Qt::IntersectClip);
        p.setBrush(QColor(kOverColour.red(), kOverColour.green(), kOverColour.blue(), 90));
        p.drawPolygon(area0);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kHeatColour, lw * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(curve);

    // The limit, and the largest state marked and named at the right.
    p.setPen(QPen(kOverColour, lw * 1.6, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), Y(1)), QPointF(plot.right(), Y(1)));
    // The marker and its label turn red together once the largest state is above 1.
    const QPointF largest(X(heating.largestTime), Y(heating.largest));
    p.setPen(QPen(Qt::white, lw));
    p.setBrush(heating.largest > 1 ? kOverColour : kHeatColour);
    p.drawEllipse(largest, m.height() * 0.25, m.height() * 0.25);
    p.setBrush(Qt::NoBrush);
    // A largest state close to 1, such as 0.98, would put both labels on one spot; they are moved
    // apart here. The limit comes first in the places, the colours and the texts alike.
    const std::vector<qreal> at =
        SpreadLabels({Y(1), Y(heating.largest)}, m.height(), rect.top() + head - m.height() / 2,
                     plot.bottom() + m.height() / 2);
    const QColor colours[2] = {kOverColour, heating.largest > 1 ? kOverColour : kHeatColour.darker(120)};
    const QString labels[2] = {limitText, largestText};
    for (std::size_t k = 0; k < 2; ++k) {
        p.setPen(colours[k]);
        p.drawText(QRectF(plot.right() + ch * 0.5, at[k] - m.height() / 2, labelWidth + ch, m.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, labels[k]);
    }

    // Axes with their values and the time axis's name.
    p.setPen(QPen(Qt::black, lw * 1.2));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    // The time axis can lie on the lower edge, which is the height of 0 in this chart.
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    p.setPen(QColor(40, 40, 40));
    for (double x = 0; x <= top + step / 2; x += step) {
        p.drawText(
            QRectF(rect.left(), Y(x) - m.height() / 2, plot.left() - rect.left() - ch * 0.6, m.height()),
            Qt::AlignRight | Qt::AlignVCenter, TickText(x, step));
    }
    for (double t = 0; t <= heating.cycle + timeStep * 1e-6; t += timeStep) {
        const QString text = TickText(t, timeStep);
        const qreal w = m.horizontalAdvance(text) + ch;
        QRectF box(X(t) - w / 2, plot.bottom() + m.height() * 0.2, w, m.height());
        if (box.right() > rect.right()) {
            box.moveRight(rect.right());
        }
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + m.height() * 1.3, plot.width(), m.height() * 1.2),
               Qt::AlignHCenter | Qt::AlignVCenter, texts.time + " (s)");
    p.restore();
}

}  // namespace harvel::ui
