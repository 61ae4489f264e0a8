#pragma once
// The utilisation of the match the detail shows: its bars, its torque–speed
// chart, its torque over one cycle and the motor's heating through it,
// painted on demand from a copy of the figures, so the view is sharp at any
// size and scale.
//
// The charts keep a readable size: beside each other where the width takes
// them, else one below the other; the view then asks for the height they
// need (heightForWidth), and the detail scrolls it.

#include <QWidget>

#include "engine/Utilisation.h"
#include "ui/UtilisationPainter.h"

namespace harvel::ui {

class UtilisationView : public QWidget {
    Q_OBJECT
public:
    explicit UtilisationView(QWidget* parent = nullptr);

    // Shows `utilisation` (none: an empty view).
    void Show(const MotorUtilisation* utilisation);
    void SetTexts(const UtilisationTexts& texts);
    // Results of earlier inputs: painted faded.
    void SetStale(bool stale);
    bool stale() const { return stale_; }

    bool HasUtilisation() const { return shown_.has_value(); }
    const MotorUtilisation& shown() const { return *shown_; }
    // Where the bars and the charts lie in the widget now.
    QRectF barsRect() const;
    QRectF chartRect() const;
    QRectF torqueTimeRect() const;
    QRectF heatingRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Places {
        QRectF bars, chart, torqueTime, heating;
    };
    // The three parts in a view of `size`.
    Places PlacesIn(const QSizeF& size) const;
    void ShowFiguresInFull();

    std::optional<MotorUtilisation> shown_;
    UtilisationTexts texts_;
    bool stale_ = false;
};

}  // namespace harvel::ui
