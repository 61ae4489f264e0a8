#pragma once
// imgFig: the motion profile diagram. The session keeps what the diagram
// shows; this view paints it with QPainter on every paint event, scaling the
// diagram's 368 x 257 frame to the widget (aspect ratio kept, antialiased),
// so it is sharp at any size and on high-DPI screens.

#include <QWidget>

namespace harvel {
class SizingSession;
}

class QPainter;
class QRectF;

namespace harvel::ui {

// Paints the session's motion profile into `target` (aspect ratio kept,
// centred), as the view and the PDF report show it.
void PaintProfileDiagram(QPainter& painter, const QRectF& target, const SizingSession& session);

class ProfileView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileView(const SizingSession& session, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Results of earlier inputs: the diagram painted faded.
    void SetStale(bool stale);
    bool stale() const { return stale_; }

    // Where the diagram's frame lies in the widget now.
    QRectF frameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SizingSession& session_;
    bool stale_ = false;
};

}  // namespace harvel::ui
