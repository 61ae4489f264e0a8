#include "ui/UtilisationView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace harvel::ui {

namespace {

// The bars take a little under half the width beside the torque–speed chart.
constexpr qreal kBarsShare = 0.46;
// A chart reads well from about this many lines high and characters wide.
constexpr qreal kChartLines = 17;
constexpr qreal kChartChars = 60;
// The torque over the cycle a little lower, the heating below it lower still.
constexpr qreal kTorqueTimeShare = 0.85;
constexpr qreal kHeatingLines = 11;

}  // namespace

UtilisationView::UtilisationView(QWidget* parent) : QWidget(parent) {
    MakeChartSurface(*this);
}

void UtilisationView::Show(const MotorUtilisation* utilisation) {
    if (utilisation != nullptr) {
        shown_ = *utilisation;
    } else {
        shown_.reset();
    }
    ShowFiguresInFull();
    updateGeometry();
    update();
}

void UtilisationView::SetTexts(const UtilisationTexts& texts) {
    texts_ = texts;
    ShowFiguresInFull();
    updateGeometry();
    update();
}

void UtilisationView::ShowFiguresInFull() {
    // Every figure in full, also where a narrow view cuts a row short.
    QString figures = shown_ ? MarginDetailText(*shown_, texts_) : QString();
    if (shown_) {
        // What the charts say in words besides: how the envelope was
        // estimated, and why there is no heating curve.
        for (const QString& line :
             {EnvelopeNote(shown_->chart, texts_), HeatingNote(shown_->heating, texts_)}) {
            if (!line.isEmpty()) {
                figures += '\n' + line;
            }
        }
    }
    setToolTip(figures);
    setAccessibleDescription(figures);
}

UtilisationView::Places UtilisationView::PlacesIn(const QSizeF& size) const {
    const QFontMetricsF m(font());
    const qreal pad = m.averageCharWidth();
    const QRectF area = QRectF(QPointF(0, 0), size).adjusted(pad, pad / 2, -pad, -pad / 2);
    const qreal chartHeight = m.height() * kChartLines;
    const bool wide = area.width() >= m.averageCharWidth() * kChartChars * 2;
    qreal barsHeight = m.height() * 8;
    if (shown_) {
        barsHeight = BarsHeight(m, wide ? area.width() * kBarsShare - pad : area.width(), *shown_, texts_);
    }
    const qreal torqueTimeHeight = chartHeight * kTorqueTimeShare;
    const qreal heatingHeight =
        shown_ ? HeatingChartHeight(m, shown_->heating, kHeatingLines) : m.height() * kHeatingLines;
    Places p;
    if (wide) {
        // Bars beside the torque–speed chart, the torque over the cycle
        // and the heating below across the width; room beyond the need
        // goes to the charts.
        const qreal top = std::max(barsHeight, chartHeight);
        const qreal spare = std::max(0.0, area.height() - top - 2 * pad - torqueTimeHeight - heatingHeight);
        const qreal topHeight = top + spare / 2;
        p.bars = QRectF(area.topLeft(), QSizeF(area.width() * kBarsShare - pad, barsHeight));
        p.chart = QRectF(QPointF(area.left() + area.width() * kBarsShare + pad, area.top()),
                         QSizeF(area.width() * (1 - kBarsShare) - pad, topHeight));
        p.torqueTime =
            QRectF(area.left(), area.top() + topHeight + pad, area.width(), torqueTimeHeight + spare / 2);
    } else {
        const qreal spare = std::max(
            0.0, area.height() - barsHeight - 3 * pad - chartHeight - torqueTimeHeight - heatingHeight);
        p.bars = QRectF(area.topLeft(), QSizeF(area.width(), barsHeight));
        p.chart = QRectF(area.left(), p.bars.bottom() + pad, area.width(), chartHeight + spare / 2);
        p.torqueTime =
            QRectF(area.left(), p.chart.bottom() + pad, area.width(), torqueTimeHeight + spare / 2);
    }
    p.heating = QRectF(area.left(), p.torqueTime.bottom() + pad, area.width(), heatingHeight);
    return p;
}

QRectF UtilisationView::barsRect() const {
    return PlacesIn(size()).bars;
}

QRectF UtilisationView::chartRect() const {
    return PlacesIn(size()).chart;
}

QRectF UtilisationView::torqueTimeRect() const {
    return PlacesIn(size()).torqueTime;
}

QRectF UtilisationView::heatingRect() const {
    return PlacesIn(size()).heating;
}

int UtilisationView::heightForWidth(int width) const {
    // The height the parts need at this width, nothing to spare.
    const Places p = PlacesIn(QSizeF(width, 0));
    const QFontMetricsF m(font());
    return static_cast<int>(std::ceil(p.heating.bottom() + m.averageCharWidth() / 2));
}

QSize UtilisationView::sizeHint() const {
    const QFontMetrics m = fontMetrics();
    const int width = m.averageCharWidth() * static_cast<int>(kChartChars) * 2 + m.averageCharWidth() * 4;
    return {width, heightForWidth(width)};
}

QSize UtilisationView::minimumSizeHint() const {
    const QFontMetrics m = fontMetrics();
    // The height follows the width (heightForWidth); a scrolling parent
    // asks for it.
    return {m.averageCharWidth() * 50, m.height() * 12};
}

void UtilisationView::SetStale(bool stale) {
    if (stale != stale_) {
        stale_ = stale;
        update();
    }
}

void UtilisationView::paintEvent(QPaintEvent*) {
    if (!shown_) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(stale_ ? 0.4 : 1.0);
    painter.setFont(font());
    const Places places = PlacesIn(size());
    PaintBars(painter, places.bars, *shown_, texts_);
    PaintTorqueSpeedChart(painter, places.chart, shown_->chart, texts_);
    PaintTorqueTimeChart(painter, places.torqueTime, shown_->torqueTime, texts_);
    PaintHeatingChart(painter, places.heating, shown_->heating, texts_);
}

}  // namespace harvel::ui
