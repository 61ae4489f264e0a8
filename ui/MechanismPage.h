#pragma once
// One page of mechanism pictures: the technical drawing of a mechanism with
// its hot spots laid over the parts whose inertia the inertia calculator can
// work out (reducer, coupling, coupled shaft, roller) and over their labels.
//
// The drawing is an SVG file (icons/Mechanism<n>.svg in the program's folder)
// drawn by Qt SVG at whatever size the page has, so it stays sharp at any
// window size and screen scale. It keeps its aspect ratio, centred in the
// page. Rendering the drawing takes milliseconds, so the page keeps it as a
// pixmap of the size and pixel ratio it is shown at and renders it again
// only when one of them changes; a page resized without changing the
// drawing's size (a taller or wider page around the same drawing) and every
// other repaint just copy the pixmap. The hot spots are child widgets whose places are kept in drawing
// coordinates (one table for all seven pages) and mapped to the widget on
// every resize, so they stay on their parts.
//
// A click on an active spot emits hotSpotClicked(tag); the page itself does
// not open anything. Spots of the gearbox ratio (code 22) and the untagged
// ones are shown but disabled.

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>
#include <span>
#include <vector>

class QSvgRenderer;

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

// Where a hot spot lies: its page (mechanism number 1 to 7), its object
// name, its code (11 JR, 12 JS, 13 JC, 14 JRO, 22 gearbox ratio 1/RM, 0 no
// tag), the drawing element it covers (an id in the SVG file) and its
// rectangle in drawing coordinates.
struct HotSpotPlace {
    int mechanismNumber;
    const char* name;
    int code;
    const char* element;
    QRectF rect;
};

// All hot spots of the seven pages, two per code and page (one over the
// part, one over its label).
std::span<const HotSpotPlace> HotSpotPlaces();

// A clickable region over a mechanism drawing. Its tag is the mechanism
// number times 100 plus the code (11 JR, 12 JS, 13 JC, 14 JRO, 22 1/RM),
// or 0 for a spot without a tag; the tag is also the dynamic property "tag".
class HotSpot : public QWidget {
    Q_OBJECT
public:
    HotSpot(const QString& name, int tag, QWidget* parent);

    int tag() const { return tag_; }
    // The code part of the tag (tag modulo 100), 0 without a tag.
    int code() const { return tag_ % 100; }

signals:
    void clicked(int tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int tag_;
    bool pressed_ = false;
    bool hovered_ = false;
};

class MechanismPage : public QWidget {
    Q_OBJECT
public:
    // mechanismIndex 0-6 (ball screw ... elevator); programFolder holds icons/.
    MechanismPage(int mechanismIndex, const QString& programFolder, QWidget* parent = nullptr);
    ~MechanismPage() override;

    // Activation: every active spot's hint = message 94 of "Harvel_F"
    // (default "Click to calculate") + " JR"/" JS"/" JC"/" JRO"; the others
    // keep their layout hints.
    void ApplyHints(const harvel::LanguageTables& texts);

    int mechanismIndex() const { return mechanismIndex_; }

    // The drawing's own size (its view box), in drawing units.
    static QSizeF DrawingSize();
    // The file of a page's drawing, relative to the program's folder.
    static QString DrawingFile(int mechanismIndex);
    // Where the drawing lies in the widget now (aspect ratio kept, centred).
    QRectF drawingRect() const;
    // False when the drawing file is missing or unreadable; the page then
    // says so in place of the drawing.
    bool drawingLoaded() const;
    // The drawing without its labels scaled into `size` (logical pixels at
    // `pixelRatio`), on white, as the page's tab shows it; a null pixmap
    // without a drawing.
    QPixmap Thumbnail(const QSize& size, qreal pixelRatio) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void hotSpotClicked(int tag);  // mechanism number * 100 + code (11 JR, 12 JS, 13 JC, 14 JRO)

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceSpots();
    // Reads the drawing when it is first needed: most pages are never shown
    // in a run, and reading all seven slows the start.
    void LoadDrawing() const;
    // The drawing rendered on white into a pixmap of `pixels` device pixels
    // at `pixelRatio`; `pixels` must not be empty.
    QPixmap Render(const QSize& pixels, qreal pixelRatio) const;

    int mechanismIndex_;
    QString file_;
    std::unique_ptr<QSvgRenderer> renderer_;
    mutable bool loadTried_ = false;
    // The drawing as last painted; null until then, and while the page has
    // no room for it.
    QPixmap shown_;
    std::vector<std::pair<HotSpot*, QRectF>> spots_;
};

}  // namespace harvel::ui
