#pragma once
// imgFig: the motion profile diagram. The session keeps the figures of the
// last run's diagram; this view paints them with QPainter on every paint
// event: the motor speed over the cycle (the elevator's move up above the
// time axis, its move down below it) with time and speed values on the
// axes, and the dimension lines of the times with labels placed by
// measuring them, so no two overlap. Sharp at any size and scale; the PDF
// report paints the same diagram.

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace harvel {
class SizingSession;
}

class QPainter;

namespace harvel::ui {

// Paints the session's motion profile into `target` in the painter's font,
// as the view and the PDF report show it.
void PaintProfileDiagram(QPainter& painter, const QRectF& target, const SizingSession& session);

// Where the labels of one dimension line go: each label of width `widths[k]`
// wants to be centred at `centres[k]` within the span [`from[k]`, `to[k]`].
// A label that fits its span stays there (inside = true); the others are
// spread along an extra line below, each as near its centre as it can be
// without overlapping another, all within [low, high]. Returns the centres.
struct DimensionLabel {
    qreal from = 0, to = 0;  // the segment
    qreal width = 0;         // the label's
    qreal centre = 0;        // where it is drawn
    bool inside = true;      // on the line, not below it
};
void PlaceDimensionLabels(std::vector<DimensionLabel>& labels, qreal gap, qreal low, qreal high);

class ProfileView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileView(const SizingSession& session, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Results of earlier inputs: the diagram painted faded.
    void SetStale(bool stale);
    bool stale() const { return stale_; }
    // A child shown across the top of the diagram (the note that it belongs
    // to earlier inputs): over the diagram, so that showing or hiding it
    // moves nothing around it. Placed again on every resize and by
    // PlaceBanner after its text changes.
    void SetBanner(QWidget* banner);
    void PlaceBanner();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const SizingSession& session_;
    bool stale_ = false;
    QWidget* banner_ = nullptr;
};

}  // namespace harvel::ui
