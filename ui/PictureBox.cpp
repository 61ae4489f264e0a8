/*
 * Scales one image to fit inside a thin grey frame on white, keeping its proportions. Size hint,
 * height for a width and painted rectangle are worked out from the stored image on request.
 */
#include "ui/PictureBox.h"

#include <QPainter>

namespace harvel::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setImage(const QImage& image) {
    // The layout depends only on the image's size, so a same-sized image needs just a repaint.
    const bool resized = image.size() != image_.size();
    image_ = image;
    if (resized) {
        updateGeometry();
    }
    update();
}

QSize PictureBox::sizeHint() const {
    return image_.isNull() ? QSize(340, 200) : image_.size();
}

int PictureBox::heightForWidth(int width) const {
    if (image_.isNull() || image_.width() <= 0) {
        return QWidget::heightForWidth(width);
    }
    return width * image_.height() / image_.width();
}

QRect PictureBox::pictureRect() const {
    if (image_.isNull()) {
        return {};
    }
    // One pixel is left on each side for the frame that paintEvent draws last.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    QSize size = image_.size();
    size.scale(inside.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(inside.center());
    return target;
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRect(), image_);
    }
    painter.setPen(QColor(0xb4, 0xbe, 0xcc));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace harvel::ui
