#include "ui/UtilisationView.h"

#include <QPaintEvent>
#include <QPainter>

namespace harvel::ui {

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
    update();
}

void UtilisationView::SetTexts(const UtilisationTexts& texts) {
    texts_ = texts;
    update();
}

QRectF UtilisationView::barsRect() const {
    const qreal pad = fontMetrics().averageCharWidth();
    const QRectF area = QRectF(rect()).adjusted(pad, pad / 2, -pad, -pad / 2);
    return {area.topLeft(), QSizeF(area.width() * 0.52 - pad, area.height())};
}

QRectF UtilisationView::chartRect() const {
    const qreal pad = fontMetrics().averageCharWidth();
    const QRectF area = QRectF(rect()).adjusted(pad, pad / 2, -pad, -pad / 2);
    return {QPointF(area.left() + area.width() * 0.52 + pad, area.top()),
            QSizeF(area.width() * 0.48 - pad, area.height())};
}

QSize UtilisationView::sizeHint() const {
    const QFontMetrics m = fontMetrics();
    return {m.averageCharWidth() * 120, m.height() * 17};
}

QSize UtilisationView::minimumSizeHint() const {
    const QFontMetrics m = fontMetrics();
    return {m.averageCharWidth() * 60, m.height() * 13};
}

void UtilisationView::paintEvent(QPaintEvent*) {
    if (!shown_) {
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    const QRectF bars = barsRect();
    PaintBars(painter,
              QRectF(bars.topLeft(), QSizeF(bars.width(), std::min(bars.height(), BarsHeight(painter)))),
              *shown_, texts_);
    PaintTorqueSpeedChart(painter, chartRect(), shown_->chart, texts_);
}

}  // namespace harvel::ui
