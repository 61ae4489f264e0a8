#include "ui/UtilisationPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "engine/ProcessMessages.h"
#include "text/LanguageTables.h"
#include "ui/QtText.h"

namespace harvel::ui {

namespace {

// The bars run from nothing used to a quarter beyond the limit; the limit
// itself is marked.
constexpr double kBarScale = 1.25;

QString Msg(const LanguageTables& tables, int number, const char* defaultText) {
    return Q(tables.GetMessageText("Harvel_F", number, defaultText));
}

// A figure in four significant digits, as a chart or a bar shows it.
QString Short(double value) {
    return QString::number(value, 'g', 4);
}

QFontMetricsF Metrics(const QPainter& painter) {
    return QFontMetricsF(painter.font(), painter.device());
}

qreal LineWidth(const QFontMetricsF& metrics) {
    return std::max(1.0, metrics.height() / 14.0);
}

// The unit a limit's figures count in, blank for the inertia ratio.
QString UnitOf(Limit limit, const std::string& torqueUnit) {
    switch (limit) {
        case Limit::PeakTorque:
        case Limit::RmsTorque:
            return " " + Q(torqueUnit);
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
    const double fraction = use.Fraction();
    if (std::isinf(fraction)) {
        return QStringLiteral("∞ %");
    }
    return QString::number(std::round(fraction * 100.0), 'f', 0) + " %";
}

// "Trms 0.8077 / Ttyp 1.27 N.m", or why a limit shows no fraction.
QString FiguresText(Limit limit, const MotorUtilisation& u, const UtilisationTexts& texts) {
    const LimitUse& use = u.Use(limit);
    if (!use.judged) {
        return texts.notJudged;
    }
    const LimitSymbols symbols = SymbolsOf(limit);
    QString demand = symbols.demand;
    if (limit == Limit::PeakTorque && !u.peakName.empty()) {
        demand = "|" + Q(u.peakName) + "|";
    }
    const QString unit = UnitOf(limit, u.chart.torqueUnit);
    if (limit == Limit::Regeneration && use.bound <= 0 && use.demand > 0) {
        return texts.noResistor + " (" + demand + " " + Short(use.demand) + unit + ")";
    }
    return demand + " " + Short(use.demand) + " / " + symbols.bound + " " + Short(use.bound) + unit;
}

// 1, 2, 2.5 or 5 times a power of ten, about a fifth of `range`.
double NiceStep(double range) {
    if (!(range > 0) || !std::isfinite(range)) {
        return 1;
    }
    const double rough = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

struct LegendEntry {
    enum Kind { Continuous, Peak, Rated, Point, Rms } kind;
    QString text;
};

std::vector<LegendEntry> LegendOf(const TorqueSpeedChart& chart, const UtilisationTexts& texts) {
    std::vector<LegendEntry> entries = {{LegendEntry::Continuous, texts.continuous + " (Ttyp)"},
                                        {LegendEntry::Peak, texts.peak + " (Tmax)"}};
    if (chart.ratedSpeed > 0) {
        entries.push_back({LegendEntry::Rated, "Nr: " + texts.ratedSpeed});
    }
    if (!chart.points.empty()) {
        entries.push_back({LegendEntry::Point, texts.operatingPoints});
        entries.push_back({LegendEntry::Rms, texts.rmsAtMeanSpeed});
    }
    return entries;
}

// Lays the legend out in rows across `width`: each entry's top-left corner.
std::vector<QPointF> FlowLegend(const std::vector<LegendEntry>& entries, const QFontMetricsF& metrics,
                                qreal width, qreal* height) {
    const qreal swatch = metrics.height() * 1.6;
    const qreal gap = metrics.height();
    const qreal row = metrics.height() * 1.3;
    std::vector<QPointF> at;
    qreal x = 0;
    qreal y = 0;
    for (const LegendEntry& entry : entries) {
        const qreal w = swatch + metrics.horizontalAdvance(entry.text);
        if (x > 0 && x + w > width) {
            x = 0;
            y += row;
        }
        at.emplace_back(x, y);
        x += w + gap;
    }
    *height = entries.empty() ? 0 : y + row;
    return at;
}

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

const QColor kContinuousColour(0, 128, 64);
const QColor kPeakColour(200, 60, 30);
const QColor kRatedColour(110, 110, 110);

}  // namespace

UtilisationTexts UtilisationTexts::From(const LanguageTables& tables) {
    UtilisationTexts t;
    t.heading = Msg(tables, kMsgUtilisation, "Utilisation");
    t.margin = Msg(tables, kMsgMargin, "Margin");
    t.limits = {Msg(tables, kMsgPeakTorque, "Peak torque"), Msg(tables, kMsgRmsTorque, "RMS torque"),
                Msg(tables, kMsgSpeed, "Speed"), Msg(tables, kMsgInertiaRatio, "Inertia ratio"),
                Msg(tables, kMsgRegeneration, "Regeneration")};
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
    return t;
}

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

QColor OperatingPointColour(bool rms) {
    return rms ? QColor(130, 40, 170) : QColor(20, 90, 200);
}

QString MarginCellText(const MotorUtilisation& u) {
    const std::optional<Limit> governing = u.Governing();
    if (!governing) {
        return {};
    }
    const double margin = u.Use(*governing).Margin();
    return Q(MarginPercentText(margin)) + " (" + SymbolsOf(*governing).demand + ")";
}

QString MarginDetailText(const MotorUtilisation& u, const UtilisationTexts& texts) {
    QStringList lines;
    for (Limit limit : kAllLimits) {
        const LimitUse& use = u.Use(limit);
        const QString name = texts.limits[static_cast<std::size_t>(limit)];
        lines << name + ": " + (use.judged ? FractionText(use) + ", " : QString()) +
                     FiguresText(limit, u, texts);
    }
    return lines.join('\n');
}

qreal BarsHeight(const QPainter& painter) {
    return Metrics(painter).height() * 1.6 * (kLimitCount + 1);
}

void PaintBars(QPainter& p, const QRectF& rect, const MotorUtilisation& u, const UtilisationTexts& texts) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF m = Metrics(p);
    const qreal row = m.height() * 1.6;
    const qreal pad = m.averageCharWidth();

    // Heading: "Utilisation    Margin 42 % (Trms)".
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    QRectF line(rect.left(), rect.top(), rect.width(), row);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, texts.heading);
    if (const std::optional<Limit> governing = u.Governing()) {
        const QString text = texts.margin + " " + MarginCellText(u);
        const qreal w = QFontMetricsF(bold, p.device()).horizontalAdvance(text) + 2 * pad;
        const QRectF badge(rect.right() - w, line.top() + row * 0.1, w, row * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(BandTint(BandOf(u.Use(*governing).Margin())));
        p.drawRoundedRect(badge, row * 0.2, row * 0.2);
        p.setPen(Qt::black);
        p.drawText(badge, Qt::AlignCenter, text);
    }
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    qreal labelWidth = 0;
    for (const QString& name : texts.limits) {
        labelWidth = std::max(labelWidth, m.horizontalAdvance(name));
    }
    labelWidth = std::min(labelWidth + pad, rect.width() * 0.3);
    const qreal percentWidth = m.horizontalAdvance("0000 %") + pad;
    const qreal figuresWidth = std::max(rect.width() * 0.38, 0.0);
    const qreal barWidth =
        std::max(rect.width() - labelWidth - percentWidth - figuresWidth - 2 * pad, pad * 6);
    const qreal lw = LineWidth(m);

    for (int k = 0; k < kLimitCount; ++k) {
        const Limit limit = kAllLimits[static_cast<std::size_t>(k)];
        const LimitUse& use = u.Use(limit);
        const qreal top = rect.top() + row * (k + 1);
        const QRectF labelRect(rect.left(), top, labelWidth, row);
        p.setPen(Qt::black);
        p.drawText(
            labelRect, Qt::AlignLeft | Qt::AlignVCenter,
            m.elidedText(texts.limits[static_cast<std::size_t>(k)], Qt::ElideRight, labelWidth - pad / 2));

        const QRectF track(labelRect.right(), top + row * 0.25, barWidth, row * 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 232, 232));
        p.drawRect(track);
        if (use.judged) {
            const double fraction = use.Fraction();
            const double shown = std::isfinite(fraction) ? std::clamp(fraction / kBarScale, 0.0, 1.0) : 1.0;
            const MarginBand band = BandOf(use.Margin());
            p.setBrush(BandColour(band));
            p.drawRect(QRectF(track.topLeft(), QSizeF(track.width() * shown, track.height())));
            if (fraction > kBarScale) {
                // Off the scale: the end of the bar is cut.
                p.setBrush(QBrush(Qt::white, Qt::BDiagPattern));
                p.drawRect(
                    QRectF(track.right() - track.height(), track.top(), track.height(), track.height()));
            }
        }
        // The limit itself.
        p.setPen(QPen(Qt::black, lw * 1.5));
        const qreal limitX = track.left() + track.width() / kBarScale;
        p.drawLine(QPointF(limitX, top + row * 0.15), QPointF(limitX, top + row * 0.85));

        const QRectF percentRect(track.right() + pad, top, percentWidth, row);
        p.setPen(Qt::black);
        p.drawText(percentRect, Qt::AlignRight | Qt::AlignVCenter,
                   use.judged ? FractionText(use) : QString("–"));
        const QRectF figuresRect(percentRect.right() + pad, top, rect.right() - percentRect.right() - pad,
                                 row);
        p.setPen(use.judged ? QColor(60, 60, 60) : QColor(130, 130, 130));
        p.drawText(figuresRect, Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(FiguresText(limit, u, texts), Qt::ElideRight, figuresRect.width()));
    }
    p.restore();
}

ChartLayout::ChartLayout(const QPainter& painter, const QRectF& rect, const TorqueSpeedChart& chart,
                         const UtilisationTexts& texts) {
    const QFontMetricsF m = Metrics(painter);
    double topSpeed = std::max(chart.nmax, chart.ratedSpeed);
    double topTorque = chart.tmax;
    for (const OperatingPoint& point : chart.points) {
        topSpeed = std::max(topSpeed, point.speed);
        topTorque = std::max(topTorque, point.torque);
    }
    speedStep_ = NiceStep(topSpeed * 1.05);
    torqueStep_ = NiceStep(topTorque * 1.1);
    maxSpeed_ = std::max(1.0, std::ceil(topSpeed * 1.05 / speedStep_)) * speedStep_;
    maxTorque_ = std::max(1.0, std::ceil(topTorque * 1.1 / torqueStep_)) * torqueStep_;

    qreal legendHeight = 0;
    FlowLegend(LegendOf(chart, texts), m, rect.width(), &legendHeight);
    qreal tickWidth = 0;
    for (double t = 0; t <= maxTorque_ + torqueStep_ / 2; t += torqueStep_) {
        tickWidth = std::max(tickWidth, m.horizontalAdvance(Short(t)));
    }
    const qreal left = rect.left() + tickWidth + m.averageCharWidth() * 1.5;
    const qreal top = rect.top() + m.height() * 2.6;                       // title and the torque axis's name
    const qreal bottom = rect.bottom() - legendHeight - m.height() * 2.8;  // tick labels and the axis name
    const qreal right = rect.right() - m.averageCharWidth() * 2;
    plot_ = QRectF(QPointF(left, top), QPointF(std::max(right, left + 10), std::max(bottom, top + 10)));
    legendTop_ = rect.bottom() - legendHeight;
}

QPointF ChartLayout::Map(double speed, double torque) const {
    return {plot_.left() + plot_.width() * speed / maxSpeed_,
            plot_.bottom() - plot_.height() * torque / maxTorque_};
}

void PaintTorqueSpeedChart(QPainter& p, const QRectF& rect, const TorqueSpeedChart& chart,
                           const UtilisationTexts& texts) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF m = Metrics(p);
    const ChartLayout layout(p, rect, chart, texts);
    const QRectF& plot = layout.plot();
    const qreal lw = LineWidth(m);

    // Title and the torque axis's name.
    const QFont font = p.font();
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRectF(rect.left(), rect.top(), rect.width(), m.height() * 1.3),
               Qt::AlignLeft | Qt::AlignVCenter, texts.chartTitle);
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(rect.left(), rect.top() + m.height() * 1.3, rect.width(), m.height() * 1.2),
               Qt::AlignLeft | Qt::AlignVCenter, texts.torque + " (" + Q(chart.torqueUnit) + ")");

    // Grid and ticks.
    p.setPen(QPen(QColor(225, 225, 225), lw));
    for (double s = layout.speedStep(); s < layout.maxSpeed() + layout.speedStep() / 2;
         s += layout.speedStep()) {
        p.drawLine(layout.Map(s, 0), layout.Map(s, layout.maxTorque()));
    }
    for (double t = layout.torqueStep(); t < layout.maxTorque() + layout.torqueStep() / 2;
         t += layout.torqueStep()) {
        p.drawLine(layout.Map(0, t), layout.Map(layout.maxSpeed(), t));
    }

    // The motor's field: continuous up to Ttyp, peak up to Tmax, both to Nmax.
    const QPointF origin = layout.Map(0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 214));
    p.drawRect(QRectF(layout.Map(0, chart.tmax), layout.Map(chart.nmax, chart.ttyp)));
    p.setBrush(QColor(219, 242, 224));
    p.drawRect(QRectF(layout.Map(0, chart.ttyp), layout.Map(chart.nmax, 0)));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPeakColour, lw * 2));
    p.drawPolyline(QPolygonF(
        {layout.Map(0, chart.tmax), layout.Map(chart.nmax, chart.tmax), layout.Map(chart.nmax, chart.ttyp)}));
    p.setPen(QPen(kContinuousColour, lw * 2));
    p.drawPolyline(QPolygonF(
        {layout.Map(0, chart.ttyp), layout.Map(chart.nmax, chart.ttyp), layout.Map(chart.nmax, 0)}));
    p.setPen(QColor(60, 60, 60));
    const qreal tagWidth = m.horizontalAdvance("Tmax") + m.averageCharWidth();
    p.drawText(QRectF(layout.Map(chart.nmax, chart.tmax) - QPointF(tagWidth, m.height() * 1.1),
                      QSizeF(tagWidth, m.height())),
               Qt::AlignRight | Qt::AlignBottom, "Tmax");
    p.drawText(QRectF(layout.Map(chart.nmax, chart.ttyp) - QPointF(tagWidth, m.height() * 1.1),
                      QSizeF(tagWidth, m.height())),
               Qt::AlignRight | Qt::AlignBottom, "Ttyp");

    // The rated speed the catalogue's power and torque give.
    if (chart.ratedSpeed > 0) {
        QPen dashed(kRatedColour, lw * 1.2, Qt::DashLine);
        p.setPen(dashed);
        p.drawLine(layout.Map(chart.ratedSpeed, 0), layout.Map(chart.ratedSpeed, layout.maxTorque()));
        p.setPen(kRatedColour);
        const QPointF top = layout.Map(chart.ratedSpeed, layout.maxTorque());
        p.drawText(
            QRectF(top.x() + m.averageCharWidth() * 0.4, top.y(), m.horizontalAdvance("Nr") * 2, m.height()),
            Qt::AlignLeft | Qt::AlignTop, "Nr");
    }

    // Axes, tick labels and the speed axis's name.
    p.setPen(QPen(Qt::black, lw * 1.2));
    p.drawLine(origin, layout.Map(layout.maxSpeed(), 0));
    p.drawLine(origin, layout.Map(0, layout.maxTorque()));
    p.setPen(QColor(40, 40, 40));
    for (double t = 0; t < layout.maxTorque() + layout.torqueStep() / 2; t += layout.torqueStep()) {
        const QPointF at = layout.Map(0, t);
        p.drawText(QRectF(rect.left(), at.y() - m.height() / 2,
                          at.x() - rect.left() - m.averageCharWidth() * 0.6, m.height()),
                   Qt::AlignRight | Qt::AlignVCenter, Short(t));
    }
    for (double s = 0; s < layout.maxSpeed() + layout.speedStep() / 2; s += layout.speedStep()) {
        const QPointF at = layout.Map(s, 0);
        const QString text = Short(s);
        const qreal w = m.horizontalAdvance(text) + m.averageCharWidth();
        QRectF box(at.x() - w / 2, at.y() + m.height() * 0.2, w, m.height());
        if (box.right() > rect.right()) {
            box.moveRight(rect.right());
        }
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + m.height() * 1.3, plot.width(), m.height() * 1.2),
               Qt::AlignHCenter | Qt::AlignVCenter, texts.speed + " (rpm)");

    // The operating points, their names beside them without overlapping.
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
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.y < b.y; });
    for (std::size_t k = 1; k < labels.size(); ++k) {
        // Only labels in the same column push each other apart.
        for (std::size_t j = 0; j < k; ++j) {
            if (std::fabs(labels[j].at.x() - labels[k].at.x()) < m.averageCharWidth() * 8 &&
                labels[k].y < labels[j].y + m.height()) {
                labels[k].y = labels[j].y + m.height();
            }
        }
    }
    p.setPen(Qt::black);
    for (const Label& label : labels) {
        const qreal w = m.horizontalAdvance(label.text);
        qreal x = label.at.x() + radius * 1.8;
        if (x + w > plot.right()) {
            x = label.at.x() - radius * 1.8 - w;
        }
        if (std::fabs(label.y - label.at.y()) > 1) {
            p.setPen(QPen(QColor(150, 150, 150), lw * 0.7));
            p.drawLine(label.at, QPointF(x < label.at.x() ? x + w : x, label.y));
            p.setPen(Qt::black);
        }
        p.drawText(QRectF(x, label.y - m.height() / 2, w + 1, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   label.text);
    }

    // Legend.
    const std::vector<LegendEntry> entries = LegendOf(chart, texts);
    qreal legendHeight = 0;
    const std::vector<QPointF> at = FlowLegend(entries, m, rect.width(), &legendHeight);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const QPointF corner(rect.left() + at[k].x(), layout.legendTop() + at[k].y());
        const qreal mid = corner.y() + m.height() * 0.65;
        const QPointF a(corner.x() + m.height() * 0.1, mid);
        const QPointF b(corner.x() + m.height() * 1.3, mid);
        switch (entries[k].kind) {
            case LegendEntry::Continuous:
                p.setPen(QPen(kContinuousColour, lw * 2));
                p.drawLine(a, b);
                break;
            case LegendEntry::Peak:
                p.setPen(QPen(kPeakColour, lw * 2));
                p.drawLine(a, b);
                break;
            case LegendEntry::Rated:
                p.setPen(QPen(kRatedColour, lw * 1.2, Qt::DashLine));
                p.drawLine(a, b);
                break;
            case LegendEntry::Point:
            case LegendEntry::Rms:
                DrawMarker(p, (a + b) / 2, radius, entries[k].kind == LegendEntry::Rms);
                break;
        }
        p.setPen(Qt::black);
        p.drawText(
            QRectF(corner.x() + m.height() * 1.6, corner.y(), rect.right() - corner.x(), m.height() * 1.3),
            Qt::AlignLeft | Qt::AlignVCenter, entries[k].text);
    }
    p.restore();
}

}  // namespace harvel::ui
