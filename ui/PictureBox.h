#pragma once
// A picture stretched over the whole widget, like the image components of
// the layouts. It is a widget of its own (not a label) so that the caption
// pass, which relabels labels, never touches a picture.

#include <QImage>
#include <QWidget>

namespace harvel::ui {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace harvel::ui
