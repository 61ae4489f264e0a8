#pragma once
// The utilisation of the match the detail shows: its five bars beside its
// torque–speed chart, painted on demand from a copy of the figures, so the
// view is sharp at any size and scale.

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
    // Where the bars and the chart lie in the widget now.
    QRectF barsRect() const;
    QRectF chartRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowFiguresInFull();

    std::optional<MotorUtilisation> shown_;
    UtilisationTexts texts_;
    bool stale_ = false;
};

}  // namespace harvel::ui
