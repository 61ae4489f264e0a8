#include "ui/UtilisationView.h"

#include <QPaintEvent>
#include <QPainter>

namespace harvel::ui {

namespace {

// The bars take a little under half the width, the chart the rest.
constexpr qreal kBarsShare = 0.46;

}  // namespace

UtilisationView::UtilisationView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void UtilisationView::Show(const MotorUtilisation* utilisation) {
    if (utilisation != nullptr) {
        shown_ = *utilisation;
    } else {
        shown_.reset();
    }
    ShowFiguresInFull();
    update();
}

void UtilisationView::SetTexts(const UtilisationTexts& texts) {
    texts_ = texts;
    ShowFiguresInFull();
    update();
}

void UtilisationView::ShowFiguresInFull() {
    // Every figure in full, also where a narrow view cuts a row short.
    const QString figures = shown_ ? MarginDetailText(*shown_, texts_) : QString();
    setToolTip(figures);
    setAccessibleDescription(figures);
}

QRectF UtilisationView::barsRect() const {
    const qreal pad = fontMetrics().averageCharWidth();
    const QRectF area = QRectF(rect()).adjusted(pad, pad / 2, -pad, -pad / 2);
    return {area.topLeft(), QSizeF(area.width() * kBarsShare - pad, area.height())};
}

QRectF UtilisationView::chartRect() const {
    const qreal pad = fontMetrics().averageCharWidth();
    const QRectF area = QRectF(rect()).adjusted(pad, pad / 2, -pad, -pad / 2);
    return {QPointF(area.left() + area.width() * kBarsShare + pad, area.top()),
            QSizeF(area.width() * (1 - kBarsShare) - pad, area.height())};
}

QSize UtilisationView::sizeHint() const {
    const QFontMetrics m = fontMetrics();
    return {m.averageCharWidth() * 120, m.height() * 17};
}

QSize UtilisationView::minimumSizeHint() const {
    const QFontMetrics m = fontMetrics();
    return {m.averageCharWidth() * 60, m.height() * 12 + m.height() * 4 / 5};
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
    const QRectF bars = barsRect();
    PaintBars(painter, bars, *shown_, texts_);
    PaintTorqueSpeedChart(painter, chartRect(), shown_->chart, texts_);
}

}  // namespace harvel::ui
