#include "ui/ProfileView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "engine/SizingSession.h"

namespace harvel::ui {

namespace {

QColor ToColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The session's drawing calls, in frame coordinates, on a QPainter that is
// already scaled to the widget.
class PainterCanvas : public ProfileCanvas {
public:
    explicit PainterCanvas(QPainter& painter) : p_(painter) {}

    void FillRect(int x1, int y1, int x2, int y2, Rgb colour) override {
        p_.fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), ToColor(colour));
    }
    void Line(int x1, int y1, int x2, int y2) override {
        p_.setPen(QPen(Qt::black, 1.0));
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void Polygon(const std::vector<CanvasPoint>& points, Rgb fill) override {
        QPolygonF polygon;
        for (const CanvasPoint& point : points) {
            polygon << QPointF(point.x, point.y);
        }
        p_.setPen(QPen(Qt::black, 1.0));
        p_.setBrush(ToColor(fill));
        p_.drawPolygon(polygon);
        p_.setBrush(Qt::NoBrush);
    }
    void Text(int x, int y, const std::string& text, Rgb colour, int fontSize) override {
        QFont font = p_.font();
        // Point sizes of the diagram count at 96 pixels per inch of the frame.
        font.setPixelSize(std::max(1, fontSize * 96 / 72));
        p_.setFont(font);
        p_.setPen(ToColor(colour));
        p_.drawText(QRectF(x, y, ProfileCanvas::kWidth, ProfileCanvas::kHeight), Qt::AlignLeft | Qt::AlignTop,
                    QString::fromStdString(text));
    }

private:
    QPainter& p_;
};

}  // namespace

ProfileView::ProfileView(const SizingSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ProfileView::sizeHint() const {
    return {ProfileCanvas::kWidth, ProfileCanvas::kHeight};
}

QSize ProfileView::minimumSizeHint() const {
    return {ProfileCanvas::kWidth / 2, ProfileCanvas::kHeight / 2};
}

int ProfileView::heightForWidth(int width) const {
    return width * ProfileCanvas::kHeight / ProfileCanvas::kWidth;
}

namespace {

QRectF FitFrame(const QRectF& target) {
    const double scale = std::min(target.width() / double(ProfileCanvas::kWidth),
                                  target.height() / double(ProfileCanvas::kHeight));
    const QSizeF size(ProfileCanvas::kWidth * scale, ProfileCanvas::kHeight * scale);
    return {QPointF(target.left() + (target.width() - size.width()) / 2,
                    target.top() + (target.height() - size.height()) / 2),
            size};
}

}  // namespace

void PaintProfileDiagram(QPainter& painter, const QRectF& target, const SizingSession& session) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF frame = FitFrame(target);
    painter.translate(frame.topLeft());
    painter.scale(frame.width() / ProfileCanvas::kWidth, frame.height() / ProfileCanvas::kHeight);
    painter.setClipRect(QRectF(0, 0, ProfileCanvas::kWidth, ProfileCanvas::kHeight));
    PainterCanvas canvas(painter);
    session.PaintProfile(canvas);
    painter.restore();
}

QRectF ProfileView::frameRect() const {
    return FitFrame(QRectF(rect()));
}

void ProfileView::SetStale(bool stale) {
    if (stale != stale_) {
        stale_ = stale;
        update();
    }
}

void ProfileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(stale_ ? 0.4 : 1.0);
    PaintProfileDiagram(painter, QRectF(rect()), session_);
}

}  // namespace harvel::ui
