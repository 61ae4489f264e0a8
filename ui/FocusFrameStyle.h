#pragma once
// FocusFrameStyle: the application's style with a focus that can be seen
// from across the desk. The view, line or list that has the keys is framed
// by two pixels of the highlight colour; everything else is drawn by the
// style underneath, unchanged.
//
// Drawn by the style rather than by a style sheet: a sheet makes every
// widget of the window go through the sheet's style, which costs more than
// a third of the window's start.

#include <QProxyStyle>

namespace harvel::ui {

class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style `base` names (the application's default when empty).
    explicit FocusFrameStyle(const QString& base = {});

    // Puts a FocusFrameStyle over the application's style, once.
    static void Install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Whether `widget` is one that shows the focus frame: a scroll area (grids,
// memos, charts), a line edit or a combo box.
bool ShowsFocusFrame(const QWidget* widget);

}  // namespace harvel::ui
