/*
 * Wraps another style and, after that style has drawn a scroll area, line edit or combo box with
 * the focus, draws a highlight rectangle over its edge. ShowsFocusFrame decides which widgets take
 * part, and the drawing, the polishing and the focus test all ask it. Polishing a widget installs
 * an event filter that repaints it when the focus comes or goes, so the frame does not linger.
 */
#include "ui/FocusFrameStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace harvel::ui {

namespace {

constexpr int kFrameWidth = 2;

void DrawFocusFrame(const QStyleOption* option, QPainter* painter) {
    painter->save();
    QPen pen(option->palette.brush(QPalette::Active, QPalette::Highlight), kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen is centred on its path, so the rectangle is moved in by half the pen's width. At a
    // width of 2 it moves in by 1 and the stroke covers pixels 0 to 2 from the edge, inside the
    // widget.
    const qreal half = kFrameWidth / 2.0;
    painter->drawRect(QRectF(option->rect).adjusted(half, half, -half, -half));
    painter->restore();
}

bool HasFocus(const QStyleOption* option, const QWidget* widget) {
    return (option->state & QStyle::State_HasFocus) != 0 && ShowsFocusFrame(widget);
}

}  // namespace

bool ShowsFocusFrame(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr;
}

FocusFrameStyle::FocusFrameStyle(const QString& base) : QProxyStyle(base) {}

void FocusFrameStyle::Install() {
    // A second call finds the wrapper in place and does nothing; otherwise one wrapper would be
    // stacked on another.
    if (qobject_cast<FocusFrameStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new FocusFrameStyle(QApplication::style()->name()));
    }
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    // The base style draws first; in the other order it would paint over the frame.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if ((element == PE_Frame || element == PE_FrameLineEdit) && HasFocus(option, widget)) {
        DrawFocusFrame(option, painter);
    }
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && HasFocus(option, widget)) {
        DrawFocusFrame(option, painter);
    }
}

int FocusFrameStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    // Room for the whole frame around a view, whose page would cover its inner half.
    if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) {
        // A base style with a wider frame keeps its own width.
        return std::max(base, kFrameWidth);
    }
    return base;
}

void FocusFrameStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (ShowsFocusFrame(widget)) {
        widget->installEventFilter(this);
    }
}

void FocusFrameStyle::unpolish(QWidget* widget) {
    // Removing a filter that was not installed does nothing, so the widget's type need not be
    // tested.
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool FocusFrameStyle::eventFilter(QObject* watched, QEvent* event) {
    // The frame is drawn with the widget: it comes and goes with the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The cast holds because polish installs this filter on widgets alone.
        static_cast<QWidget*>(watched)->update();
    }
    return QProxyStyle::eventFilter(watched, event);
}

}  // namespace harvel::ui
