/*
 * Draws a speed-over-time diagram of one motion cycle, with dimension lines for its time stretches
 * underneath. PaintProfileDiagram reads the figures from the session afresh on each call and keeps
 * nothing between calls; ProfileView adds fading, size hints and a banner child laid over the
 * drawing. Inside the painter the order matters: speed ticks give the left edge, the left edge
 * gives the time scale, the scale decides which dimension labels fit, and that decides how much
 * height is left for the plot. Only then is anything but the white background drawn.
 */
#include "ui/ProfileView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"
#include "ui/QtText.h"
#include "ui/UtilisationPainter.h"

namespace harvel::ui {

// Labels too wide for their span are pushed apart in two passes. With gap 4, low 0, high 70 and
// two labels 20 wide over the spans 40 to 50 and 50 to 60, the wanted centres are 45 and 55; the
// pass to the right moves the second to 69, then the pass back pulls it to 60, so that it ends at
// 70, and the first to 36.
void PlaceDimensionLabels(std::vector<DimensionLabel>& labels, qreal gap, qreal low, qreal high) {
    std::vector<std::size_t> below;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        DimensionLabel& label = labels[k];
        label.centre = (label.from + label.to) / 2;
        label.inside = label.width + gap <= label.to - label.from;
        if (!label.inside) {
            below.push_back(k);
        }
    }
    // Left to right, each clear of the one before; then back from the right
    // where the last ones ran past the end.
    std::stable_sort(below.begin(), below.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].centre < labels[b].centre; });
    qreal edge = low;
    for (std::size_t k : below) {
        DimensionLabel& label = labels[k];
        label.centre = std::max(label.centre, edge + label.width / 2);
        edge = label.centre + label.width / 2 + gap;
    }
    edge = high;
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        DimensionLabel& label = labels[*it];
        label.centre = std::min(label.centre, edge - label.width / 2);
        edge = label.centre - label.width / 2 - gap;
    }
}

namespace {

const QColor kProfileColour(20, 90, 200);
const QColor kDimensionColour(70, 70, 70);
const QColor kGuideColour(190, 190, 190);

struct Segment {
    QString name;
    double from, to;  // seconds
};

// A small arrowhead at x on line y, pointing outwards; `inside` is +1 when
// the segment lies to the right of x.
void Arrowhead(QPainter& p, qreal x, qreal y, int inside, qreal size) {
    const QPointF points[3] = {{x + size * inside, y - size / 2}, {x, y}, {x + size * inside, y + size / 2}};
    p.drawPolygon(points, 3);
}

}  // namespace

void PaintProfileDiagram(QPainter& p, const QRectF& target, const SizingSession& session) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(target);
    p.fillRect(target, Qt::white);
    const std::optional<ProfileFigures>& figures = session.profileFigures();
    const ProfileTimes t = figures ? figures->times : ProfileTimes{};
    const double cycle = t.tA + t.tE + t.tD + t.tR + t.tS;
    // Written as a negation so that a NaN cycle is turned away too; past here the cycle is
    // positive and finite, and the time scale can divide by it. The painter belongs to the caller,
    // so an early return has to restore it as well.
    if (!figures || !(cycle > 0) || !std::isfinite(cycle)) {
        p.restore();
        return;
    }
    const bool elevator = figures->elevator;
    const double total = elevator ? 2 * cycle : cycle;
    const double nv = std::isfinite(figures->speed) ? figures->speed : 0;

    // Measured against the painter's own device, so the widths hold on a screen and on a PDF
    // writer's finer resolution alike. Spacing below is built on lh and ch, which lets the layout
    // scale with the font.
    const QFontMetricsF m(p.font(), p.device());
    const qreal lh = m.height();
    const qreal ch = m.averageCharWidth();
    const qreal lw = std::max(1.0, lh / 14.0);
    const QString speedName = Q(session.Msg(kMsgSpeed, "Speed")) + " NV (rpm)";
    const QString timeName = Q(session.Msg(kMsgTime, "Time")) + " (s)";

    // The dimension lines: the stretches of each move, then the cycle.
    std::vector<std::vector<Segment>> rows(2);
    for (int move = 0; move < (elevator ? 2 : 1); ++move) {
        const double o = move * cycle;
        const double a = o + t.tA, e = a + t.tE, d = e + t.tD, r = d + t.tR;
        for (const Segment& s : {Segment{"tA", o, a}, Segment{"tE", a, e}, Segment{"tD", e, d},
                                 Segment{"tR", d, r}, Segment{"tS", r, o + cycle}}) {
            // A time of zero gets no stretch, and so no label or arrowheads. Row 0 still cannot
            // end up empty: the bounds run from 0 to a positive cycle, so at least one step rises,
            // and front() and back() further down rely on that.
            if (s.to > s.from) {
                rows[0].push_back(s);
            }
        }
    }
    rows[1].push_back({"tP", 0, total});

    // The speed axis: ticks up to a little above NV (and down for the
    // elevator's move down), their widest label sets the plot's left edge.
    const double top = nv > 0 ? nv * 1.18 : 1;
    const qreal rowHeight = lh * 1.45;
    const qreal overflowHeight = lh * 1.15;
    // The axis's name on a line of its own, and below it room for the top
    // value's label, which is centred on its tick.
    const qreal titleHeight = lh * 1.2;
    const qreal head = titleHeight + lh * 0.6;
    // Only an estimate, made before it is known whether labels need overflow lines: that depends
    // on the left edge, which depends on the tick labels, which depend on the step chosen from
    // this height.
    const qreal roughPlot = std::max(target.height() - head - lh * 2.4 - rowHeight * 2, lh * 2);
    const double speedStep =
        NiceStep(top, std::max(1.0, std::floor((elevator ? roughPlot / 2 : roughPlot) / (lh * 1.5))));
    // Rounds up to a whole number of steps: NV 2000 gives a top of 2360, and a step of 500 would
    // make that 4.72 steps, so 2500. The small subtraction keeps a quotient that is a rounding
    // error above a whole number from adding an extra step.
    const double speedTop = std::ceil(top / speedStep - 1e-9) * speedStep;
    const double speedBottom = elevator ? -speedTop : 0;
    // Also keeps the tick loops bounded: at most 1000 steps either side of zero, and a NaN
    // quotient fails the test as well.
    if (!std::isfinite(speedTop) || !(speedTop / speedStep <= 1000)) {
        p.restore();  // a speed at the end of the range of numbers: no axis to draw
        return;
    }
    qreal tickWidth = 0;
    for (double v = speedBottom; v <= speedTop + speedStep / 2; v += speedStep) {
        tickWidth = std::max(tickWidth, m.horizontalAdvance(TickText(v, speedStep)));
    }
    const qreal left = target.left() + tickWidth + ch * 1.5;
    const qreal right = std::max(target.right() - ch * 2.5, left + ch * 4);
    auto X = [&](double time) { return left + (right - left) * time / total; };

    // Labels of the dimension lines, placed by their measured widths; the
    // ones that do not fit their stretch go on a line of their own below.
    std::vector<std::vector<DimensionLabel>> placed(rows.size());
    // Adds up the height needed under the plot. The drawing further down starts at the same 2.4
    // lines and advances by the same row heights, so a change to one has to be made to the other.
    qreal below = lh * 2.4;  // time ticks and the time axis's name
    for (std::size_t r = 0; r < rows.size(); ++r) {
        bool overflow = false;
        for (const Segment& s : rows[r]) {
            placed[r].push_back({X(s.from), X(s.to), m.horizontalAdvance(s.name), 0, true});
        }
        PlaceDimensionLabels(placed[r], ch * 0.8, target.left(), target.right());
        for (const DimensionLabel& label : placed[r]) {
            overflow = overflow || !label.inside;
        }
        below += rowHeight + (overflow ? overflowHeight : 0);
    }
    const QRectF plot(QPointF(left, target.top() + head),
                      QPointF(right, std::max(target.bottom() - below, target.top() + head + lh * 2)));
    // For the elevator speedBottom is -speedTop, which puts Y(0) halfway up the plot; otherwise
    // Y(0) is its bottom edge.
    auto Y = [&](double v) {
        return plot.bottom() - plot.height() * (v - speedBottom) / (speedTop - speedBottom);
    };

    // Grid and the speed axis's values.
    p.setPen(QPen(QColor(230, 230, 230), lw));
    for (double v = speedBottom; v <= speedTop + speedStep / 2; v += speedStep) {
        p.drawLine(QPointF(plot.left(), Y(v)), QPointF(plot.right(), Y(v)));
    }
    p.setPen(QColor(40, 40, 40));
    for (double v = speedBottom; v <= speedTop + speedStep / 2; v += speedStep) {
        // Counting up from a negative bottom can reach zero as a tiny remainder, so values under a
        // billionth of a step are shown as 0.
        p.drawText(QRectF(target.left(), Y(v) - lh / 2, left - target.left() - ch * 0.6, lh),
                   Qt::AlignRight | Qt::AlignVCenter,
                   TickText(std::fabs(v) < speedStep * 1e-9 ? 0 : v, speedStep));
    }
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(target.left(), target.top(), target.width(), titleHeight),
               Qt::AlignLeft | Qt::AlignVCenter, m.elidedText(speedName, Qt::ElideRight, target.width()));

    // The speed over the cycle: up, and for the elevator down again.
    // The corners of each move (its labels stand by them) and the curve
    // drawn: straight ramps, or S-shaped where the jerk limitation shapes
    // them.
    std::vector<QPolygonF> moves;
    std::vector<QPolygonF> curves;
    for (int move = 0; move < (elevator ? 2 : 1); ++move) {
        const double o = move * cycle;
        const double v = move == 0 ? nv : -nv;
        moves.push_back(
            QPolygonF({QPointF(X(o), Y(0)), QPointF(X(o + t.tA), Y(v)), QPointF(X(o + t.tA + t.tE), Y(v)),
                       QPointF(X(o + t.tA + t.tE + t.tD), Y(0))}));
        QPolygonF curve;
        constexpr int kSteps = 24;
        // A straight ramp needs just its two ends; a shaped one is sampled at 25 points. The way
        // down starts from full speed and loses the share that the way up gained at the same
        // fraction.
        const int steps = t.jerk > 0 ? kSteps : 1;
        for (int k = 0; k <= steps; ++k) {
            const double u = static_cast<double>(k) / steps;
            curve << QPointF(X(o + t.tA * u), Y(v * RampShare(u, t.jerk)));
        }
        for (int k = 0; k <= steps; ++k) {
            const double u = static_cast<double>(k) / steps;
            curve << QPointF(X(o + t.tA + t.tE + t.tD * u), Y(v * (1 - RampShare(u, t.jerk))));
        }
        curves.push_back(curve);
    }
    for (const QPolygonF& move : curves) {
        // Fill and outline are drawn separately: drawPolygon closes the shape with a line from the
        // last point to the first, which the polyline leaves out.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 90, 200, 40));
        p.drawPolygon(move);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kProfileColour, lw * 2));
        p.drawPolyline(move);
    }

    // The plateau's speed, and the elevator's moves named, where they fit.
    p.setPen(kProfileColour);
    for (int move = 0; move < static_cast<int>(moves.size()); ++move) {
        const QPolygonF& poly = moves[static_cast<std::size_t>(move)];
        // Five significant digits in the grids' form ("2000", "1E26").
        const QString speed = Q(RoundedNumber(FormatNumber(move == 0 ? nv : -nv), 5));
        QString text = "NV " + speed;
        if (elevator) {
            text =
                Q(session.Msg(move == 0 ? kMsgElevatorUp : kMsgElevatorDown, move == 0 ? "上升" : "下降")) +
                "  " + text;
        }
        // Three cases by room: the whole text if it fits the move from start to standstill, the
        // bare number if not, and nothing when even that is over four characters wider.
        const qreal width = poly[3].x() - poly[0].x();
        if (m.horizontalAdvance(text) > width) {
            text = speed;
        }
        if (m.horizontalAdvance(text) <= width + ch * 4) {
            const qreal y = move == 0 ? poly[1].y() - lh * 1.05 : poly[1].y() + lh * 0.05;
            const qreal centre = (poly[1].x() + poly[2].x()) / 2;
            const qreal w = m.horizontalAdvance(text) + ch;
            p.drawText(QRectF(std::clamp(centre - w / 2, plot.left(), plot.right() - w),
                              std::max(y, target.top() + head), w, lh),
                       Qt::AlignCenter, text);
        }
    }

    // Axes.
    p.setPen(QPen(Qt::black, lw * 1.2));
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    p.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));

    // The time axis's values, each clear of the one before.
    const double timeStep =
        NiceStep(total, std::max(1.0, std::floor(plot.width() / (m.horizontalAdvance("0.00") * 2.2))));
    p.setPen(QColor(40, 40, 40));
    qreal lastRight = -std::numeric_limits<qreal>::infinity();
    for (double time = 0; time <= total + timeStep * 1e-6; time += timeStep) {
        const QString text = TickText(time, timeStep);
        const qreal w = m.horizontalAdvance(text) + ch * 0.6;
        QRectF box(X(time) - w / 2, plot.bottom() + lh * 0.15, w, lh);
        box.moveRight(std::min(box.right(), target.right()));
        // A label that would run into the last one drawn is dropped together with its tick mark. A
        // mark that is drawn stands at the true time, even if its box was shifted left to stay
        // inside the target.
        if (box.left() < lastRight) {
            continue;
        }
        p.setPen(QPen(Qt::black, lw));
        p.drawLine(QPointF(X(time), plot.bottom()), QPointF(X(time), plot.bottom() + lh * 0.15));
        p.setPen(QColor(40, 40, 40));
        p.drawText(box, Qt::AlignCenter, text);
        lastRight = box.right();
    }
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(plot.left(), plot.bottom() + lh * 1.2, plot.width(), lh * 1.2),
               Qt::AlignHCenter | Qt::AlignVCenter, timeName);

    // Guides from the profile's corners to the time axis.
    qreal y = plot.bottom() + lh * 2.4;
    p.setPen(QPen(kGuideColour, lw, Qt::DotLine));
    for (const QPolygonF& move : moves) {
        // Corners 1 and 2 are the ends of the plateau; 0 and 3 already lie on the zero line.
        for (int k : {1, 2}) {
            p.drawLine(move[k], QPointF(move[k].x(), Y(0)));
        }
    }

    // The dimension lines with their arrowheads and labels.
    const qreal arrow = std::max(ch * 0.7, 3.0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const qreal line = y + lh * 1.15;
        p.setPen(QPen(kDimensionColour, lw));
        p.drawLine(QPointF(X(rows[r].front().from), line), QPointF(X(rows[r].back().to), line));
        p.setBrush(kDimensionColour);
        bool overflow = false;
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            const Segment& s = rows[r][k];
            const DimensionLabel& label = placed[r][k];
            // Two arrowheads need two lengths plus some air; on a shorter stretch the end strokes
            // alone mark it.
            if (X(s.to) - X(s.from) > arrow * 2.5) {
                Arrowhead(p, X(s.from), line, +1, arrow);
                Arrowhead(p, X(s.to), line, -1, arrow);
            }
            p.drawLine(QPointF(X(s.from), line - lh * 0.25), QPointF(X(s.from), line + lh * 0.25));
            p.drawLine(QPointF(X(s.to), line - lh * 0.25), QPointF(X(s.to), line + lh * 0.25));
            const QRectF box =
                label.inside
                    ? QRectF(label.centre - label.width / 2 - 1, line - lh * 1.1, label.width + 2, lh)
                    : QRectF(label.centre - label.width / 2 - 1, line + lh * 0.3, label.width + 2, lh);
            if (!label.inside) {
                overflow = true;
                // A leader from the label to its stretch.
                p.drawLine(QPointF((X(s.from) + X(s.to)) / 2, line), QPointF(label.centre, box.top()));
            }
            p.drawText(box, Qt::AlignCenter, s.name);
        }
        p.setBrush(Qt::NoBrush);
        y += rowHeight + (overflow ? overflowHeight : 0);
    }
    p.restore();
}

ProfileView::ProfileView(const SizingSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ProfileView::sizeHint() const {
    const QFontMetrics m = fontMetrics();
    return {m.averageCharWidth() * 52, m.height() * 15};
}

QSize ProfileView::minimumSizeHint() const {
    const QFontMetrics m = fontMetrics();
    return {m.averageCharWidth() * 30, m.height() * 11};
}

void ProfileView::SetStale(bool stale) {
    if (stale != stale_) {
        stale_ = stale;
        update();
    }
}

void ProfileView::SetBanner(QWidget* banner) {
    // The banner must not be null, as it is used at once. The view becomes its parent and so
    // deletes it with itself; Qt hides a widget whose parent changes, so the caller has to show it
    // afterwards.
    banner_ = banner;
    banner_->setParent(this);
    PlaceBanner();
}

void ProfileView::PlaceBanner() {
    if (banner_ == nullptr) {
        return;
    }
    const int margin = 4;
    const int width = std::max(0, this->width() - 2 * margin);
    // A banner whose height depends on its width is asked for the height at this very width, so
    // the width has to be settled first.
    const int height =
        banner_->hasHeightForWidth() ? banner_->heightForWidth(width) : banner_->sizeHint().height();
    banner_->setGeometry(margin, margin, width, height);
}

void ProfileView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceBanner();
}

void ProfileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // Opacity covers the white background too, so a stale diagram lets the widget's own background
    // through.
    painter.setOpacity(stale_ ? 0.4 : 1.0);
    PaintProfileDiagram(painter, QRectF(rect()), session_);
}

}  // namespace harvel::ui
