#pragma once
// A picture drawn as large as the widget allows without distorting it,
// centred on white. It is a widget of its own (not a label) so that the
// caption pass, which relabels labels, never touches a picture. Its size hint
// is the picture's own size, so a layout gives it at least that room when
// it can.

#include <QImage>
#include <QWidget>

namespace harvel::ui {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // Where the picture is drawn inside the widget (empty without one).
    QRect pictureRect() const;

    QSize sizeHint() const override;
    // As tall as the picture's proportions want at a width.
    bool hasHeightForWidth() const override { return !image_.isNull(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace harvel::ui
