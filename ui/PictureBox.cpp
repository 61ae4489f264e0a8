#include "ui/PictureBox.h"

#include <QPainter>

namespace harvel::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }
    painter.setPen(QColor(0xb4, 0xbe, 0xcc));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace harvel::ui
