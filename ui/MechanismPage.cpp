/*
 * Draws a mechanism's SVG picture and lays clickable regions over it. The table kPlaces holds the
 * regions in drawing units; a MechanismPage makes HotSpot children from the rows of its own
 * mechanism, and PlaceSpots maps them through drawingRect, on which paintEvent also bases the
 * picture, so the two stay aligned. A click runs from HotSpot::mouseReleaseEvent through clicked
 * to hotSpotClicked. The SVG is read on the first call of drawingLoaded, normally from a paint,
 * and the rendered result is kept in shown_. Thumbnail shares none of this state and reads the
 * file itself.
 */
#include "ui/MechanismPage.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <array>

#include "text/LanguageTables.h"

namespace harvel::ui {

namespace {

// The drawings' view box (all seven share it).
constexpr double kDrawingWidth = 480;
constexpr double kDrawingHeight = 360;
// The drawings are some 20 KB; a file far larger is not one of them.
constexpr qint64 kMaxDrawingBytes = 4 * 1024 * 1024;

// Written by icons/src/mechanisms.py --spots from the drawings themselves;
// run it again after a drawing changes and replace the rows.
// BEGIN HOT SPOTS
const HotSpotPlace kPlaces[] = {
    {1, "img1_JR_RN", 11, "part-reducer", {90, 182, 44, 48}},
    {1, "img1_JR", 11, "label-JR", {100, 158, 24, 21}},
    {1, "Image2", 12, "part-shaft", {172, 198, 30, 16}},
    {1, "img1_JS", 12, "label-JS", {175, 220, 24, 21}},
    {1, "Image3", 13, "part-coupling", {144, 193, 28, 26}},
    {1, "img1_JC", 13, "label-JC", {146, 169, 24, 21}},
    {1, "Image45", 22, "part-outshaft", {134, 198, 10, 16}},
    {1, "Image46", 22, "label-RN", {90.58, 232, 42.84, 21}},
    {2, "img2_J_RN", 11, "part-reducer", {352, 202, 44, 48}},
    {2, "img2_JR", 11, "label-JR", {362, 178, 24, 21}},
    {2, "Image5", 12, "part-shaft", {293, 218, 21, 16}},
    {2, "img2_JS", 12, "label-JS", {291.5, 240, 24, 21}},
    {2, "Image6", 13, "part-coupling", {314, 213, 28, 26}},
    {2, "img2_JC", 13, "label-JC", {316, 189, 24, 21}},
    {2, "Image7", 22, "part-outshaft", {342, 218, 10, 16}},
    {2, "Image41", 22, "label-RN", {352.58, 252, 42.84, 21}},
    {3, "img4_JR_RN", 11, "part-reducer", {352, 182, 44, 48}},
    {3, "img3_JR", 11, "label-JR", {362, 158, 24, 21}},
    {3, "Image10", 12, "part-shaft", {300, 198, 14, 16}},
    {3, "img3_JS", 12, "label-JS", {295, 220, 24, 21}},
    {3, "Image9", 13, "part-coupling", {314, 193, 28, 26}},
    {3, "img3_JC", 13, "label-JC", {316, 169, 24, 21}},
    {3, "img3_JRO", 14, "part-roller", {93, 169, 74, 74}},
    {3, "img3_JRO2", 14, "label-JRO", {35.06, 236, 33.87, 21}},
    {3, "Image11", 22, "part-outshaft", {342, 198, 10, 16}},
    {3, "Image33", 22, "label-RN", {352.58, 232, 42.84, 21}},
    {4, "Image12", 11, "part-reducer", {176, 218, 48, 44}},
    {4, "Image34", 11, "label-JR", {227.41, 229, 24, 21}},
    {4, "Image13", 12, "part-shaft", {192, 166, 16, 14}},
    {4, "Image36", 12, "label-JS", {220.09, 162, 24, 21}},
    {4, "Image14", 13, "part-coupling", {187, 180, 26, 28}},
    {4, "Image35", 13, "label-JC", {216.15, 183, 24, 21}},
    {4, "Image15", 22, "part-outshaft", {192, 208, 16, 10}},
    {4, "Image37", 22, "label-RN", {129.16, 229, 42.84, 21}},
    {5, "Image27", 11, "part-reducer", {352, 198, 44, 48}},
    {5, "Image49", 11, "label-JR", {362, 174, 24, 21}},
    {5, "Image48", 12, "part-shaft", {294, 214, 20, 16}},
    {5, "Image16", 12, "label-JS", {292, 236, 24, 21}},
    {5, "Image47", 13, "part-coupling", {314, 209, 28, 26}},
    {5, "Image17", 13, "label-JC", {316, 185, 24, 21}},
    {5, "Image18", 22, "part-outshaft", {342, 214, 10, 16}},
    {5, "Image50", 22, "label-RN", {352.58, 248, 42.84, 21}},
    {6, "Image19", 11, "part-reducer", {352, 212, 44, 48}},
    {6, "Image51", 11, "label-JR", {362, 188, 24, 21}},
    {6, "Image20", 12, "part-shaft", {302, 228, 12, 16}},
    {6, "Image52", 12, "label-JS", {296, 250, 24, 21}},
    {6, "Image21", 13, "part-coupling", {314, 223, 28, 26}},
    {6, "Image53", 13, "label-JC", {316, 199, 24, 21}},
    {6, "Image59", 14, "part-roller", {35, 215, 42, 42}},
    {6, "Image60", 14, "label-JRO", {14, 180, 33.87, 21}},
    {6, "Image22", 0, "part-outshaft", {342, 228, 10, 16}},
    {6, "Image54", 0, "label-RN", {352.58, 262, 42.84, 21}},
    {7, "Image24", 11, "part-reducer", {126, 90, 48, 44}},
    {7, "Image58", 11, "label-JR", {177.41, 101, 24, 21}},
    {7, "Image23", 12, "part-shaft", {142, 172, 16, 16}},
    {7, "Image57", 12, "label-JS", {170.09, 169, 24, 21}},
    {7, "Image25", 13, "part-coupling", {137, 144, 26, 28}},
    {7, "Image56", 13, "label-JC", {166.15, 147, 24, 21}},
    {7, "Image26", 0, "part-outshaft", {142, 134, 16, 10}},
    {7, "Image55", 0, "label-RN", {79.16, 101, 42.84, 21}},
};
// END HOT SPOTS

// The abbreviation a code stands for, as the hints name it.
const char* CodeName(int code) {
    // Having a name here is also what makes a code clickable, since IsActive asks this function;
    // codes 22 and 0 fall to the default and get null.
    switch (code) {
        case 11:
            return "JR";
        case 12:
            return "JS";
        case 13:
            return "JC";
        case 14:
            return "JRO";
        default:
            return nullptr;
    }
}

// The hint a spot has before the first activation, as the layout gives it.
QString LayoutHint(int code) {
    // Every code without a name takes the 1/RM hint, so the untagged spots (code 0) show it as
    // well as those of code 22.
    if (const char* name = CodeName(code)) {
        return QStringLiteral("點一下，計算 ") + QLatin1String(name);
    }
    return QStringLiteral("點一下，計算 1/RM");
}

bool IsActive(int code) {
    return CodeName(code) != nullptr;
}

// The same blue at two opacities, 36 and 150 of 255, so the drawing shows through; the stronger
// one outlines a hovered spot and also fills a pressed one.
const QColor kHoverFill(0x2b, 0x57, 0x97, 36);
const QColor kHoverLine(0x2b, 0x57, 0x97, 150);

}  // namespace

std::span<const HotSpotPlace> HotSpotPlaces() {
    return kPlaces;
}

HotSpot::HotSpot(const QString& name, int tag, QWidget* parent) : QWidget(parent), tag_(tag) {
    setObjectName(name);
    setProperty("tag", tag);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void HotSpot::paintEvent(QPaintEvent*) {
    // Transparent; an active spot under the mouse shows where it reaches.
    if (!hovered_ || !isEnabled()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kHoverLine, 1));
    painter.setBrush(pressed_ ? kHoverLine : kHoverFill);
    // A pen 1 wide is centred on its path, so half a pixel of inset keeps the outline inside the
    // widget: a spot 44 wide is outlined from 0.5 to 43.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// A left press only arms the spot; the click is emitted on release, and only while pressed_ is
// still set. Other buttons go to the base class.
void HotSpot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        // The press is cleared before clicked goes out, so a slot that blocks, for instance by
        // opening a dialog, finds the spot already released.
        pressed_ = false;
        update();
        event->accept();
        // Like a button: released outside the spot, nothing happens.
        if (rect().contains(event->position().toPoint()) && isEnabled()) {
            emit clicked(tag_);
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HotSpot::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void HotSpot::leaveEvent(QEvent* event) {
    hovered_ = false;
    // Leaving disarms the spot too, so a release that arrives afterwards emits nothing.
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

MechanismPage::MechanismPage(int mechanismIndex, const QString& programFolder, QWidget* parent)
    : QWidget(parent),
      mechanismIndex_(mechanismIndex),
      file_(programFolder + "/" + DrawingFile(mechanismIndex)),
      renderer_(std::make_unique<QSvgRenderer>()) {
    setObjectName(QStringLiteral("tsModPic%1").arg(mechanismIndex + 1));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    renderer_->setAspectRatioMode(Qt::KeepAspectRatio);

    // The index counts from 0, but the table, the object name and the file count from 1: index 2
    // takes the rows of mechanism 3 and icons/Mechanism3.svg.
    const int number = mechanismIndex + 1;
    for (const HotSpotPlace& place : kPlaces) {
        if (place.mechanismNumber != number) {
            continue;
        }
        // Mechanism 3 with code 14 gives 314, from which HotSpot::code() gets 14 back by modulo
        // 100. Code 0 stays 0 instead of becoming 300.
        const int tag = place.code == 0 ? 0 : number * 100 + place.code;
        auto* spot = new HotSpot(QString::fromLatin1(place.name), tag, this);
        spot->setToolTip(LayoutHint(place.code));
        if (IsActive(place.code)) {
            spot->setCursor(Qt::PointingHandCursor);
            connect(spot, &HotSpot::clicked, this, &MechanismPage::hotSpotClicked);
        } else {
            spot->setEnabled(false);
        }
        // The unrounded rectangle is kept beside the widget, so each resize starts from drawing
        // units and rounding errors do not add up.
        spots_.emplace_back(spot, place.rect);
    }
    PlaceSpots();
}

// Defined here, where QSvgRenderer is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
MechanismPage::~MechanismPage() = default;

QString MechanismPage::DrawingFile(int mechanismIndex) {
    return QStringLiteral("icons/Mechanism%1.svg").arg(mechanismIndex + 1);
}

QSizeF MechanismPage::DrawingSize() {
    return {kDrawingWidth, kDrawingHeight};
}

void MechanismPage::LoadDrawing() const {
    if (!loadTried_) {
        // Set before the file is looked at, so a missing or unreadable drawing is tried once per
        // page and not again on every repaint. A file that appears later is not picked up by a
        // page that has already tried.
        loadTried_ = true;
        if (QFileInfo(file_).isFile()) {
            renderer_->load(file_);
            renderer_->setAspectRatioMode(Qt::KeepAspectRatio);
        }
    }
}

// Asking is what triggers the load, so the first call can take the time of reading the file.
bool MechanismPage::drawingLoaded() const {
    LoadDrawing();
    return renderer_->isValid();
}

QPixmap MechanismPage::Render(const QSize& pixels, qreal pixelRatio) const {
    QPixmap pixmap(pixels);
    // Must precede the painter, which then works in logical units: 960 x 720 pixels at ratio 2 are
    // painted as 480 x 360.
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The logical size those pixels make, so the drawing fills them exactly.
    renderer_->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels) / pixelRatio));
    return pixmap;
}

QPixmap MechanismPage::Thumbnail(const QSize& size, qreal pixelRatio) const {
    // Written as a negated comparison so that a NaN ratio is refused along with zero and negative
    // ones.
    if (size.isEmpty() || !(pixelRatio > 0)) {
        return {};
    }
    // The labels cannot be read at a tab's size, and they cost most of the
    // drawing's time: the thumbnail is drawn from the drawing without them,
    // by a renderer of its own, so the page's drawing waits until it is shown.
    QFile file(file_);
    // The size is checked before anything is read, so an oversized file never reaches memory or
    // the parser.
    if (!QFileInfo(file_).isFile() || QFileInfo(file_).size() > kMaxDrawingBytes ||
        !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The lazy `.*?` stops at each label's own closing tag; a greedy one would delete everything
    // from the first label to the last. The dot option lets a label span several lines.
    static const QRegularExpression labels(QStringLiteral("<text\\b[^>]*>.*?</text>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QSvgRenderer renderer(QString::fromUtf8(file.readAll()).remove(labels).toUtf8());
    if (!renderer.isValid()) {
        return {};
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    // The product is rounded to whole pixels, so the drawing's rectangle is worked back from it:
    // 33 x 25 at 1.25 gives 41 x 31 pixels, which is 32.8 x 24.8 logical units.
    const QSize pixels = size * pixelRatio;
    QPixmap pixmap(pixels);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels) / pixelRatio));
    return pixmap;
}

void MechanismPage::ApplyHints(const LanguageTables& texts) {
    const QString click = QString::fromStdString(texts.GetMessageText("Harvel_F", 94, "Click to calculate"));
    for (const auto& [spot, place] : spots_) {
        // Spots without a name in CodeName are passed over and keep the hint the constructor gave
        // them.
        if (const char* name = CodeName(spot->code()); name != nullptr && spot->tag() != 0) {
            spot->setToolTip(click + " " + QLatin1String(name));
        }
    }
}

QRectF MechanismPage::drawingRect() const {
    // In a page of 800 x 450 the height is the limit: the drawing becomes 600 x 450, with 100 free
    // on the left and on the right.
    const QSizeF size = DrawingSize().scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    return {(width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()};
}

void MechanismPage::PlaceSpots() {
    const QRectF target = drawingRect();
    // One scale serves both directions because drawingRect keeps the proportions. At 600 wide it
    // is 1.25, so with a left margin of 100 an edge at 172 lands on 315; in mechanism 1 that is
    // both the coupling's right edge and the shaft's left, and both round alike.
    const double scale = target.width() / kDrawingWidth;
    for (const auto& [spot, place] : spots_) {
        // Edges are rounded one by one, so spots that touch in the drawing
        // touch on the screen and never overlap.
        const int left = qRound(target.left() + place.left() * scale);
        const int top = qRound(target.top() + place.top() * scale);
        const int right = qRound(target.left() + place.right() * scale);
        const int bottom = qRound(target.top() + place.bottom() * scale);
        spot->setGeometry(left, top, right - left, bottom - top);
    }
}

QSize MechanismPage::sizeHint() const {
    return {static_cast<int>(kDrawingWidth), static_cast<int>(kDrawingHeight)};
}

QSize MechanismPage::minimumSizeHint() const {
    return {static_cast<int>(kDrawingWidth / 2), static_cast<int>(kDrawingHeight / 2)};
}

int MechanismPage::heightForWidth(int width) const {
    // The cast truncates, so the 0.5 makes it round to nearest: width 101 gives 75.75, then 76.25,
    // then 76.
    return static_cast<int>(width * kDrawingHeight / kDrawingWidth + 0.5);
}

void MechanismPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the spots are moved here; paintEvent finds out for itself whether the picture has to be
    // rendered again.
    PlaceSpots();
}

void MechanismPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF target = drawingRect();
    if (drawingLoaded()) {
        // Whole device pixels: the pixmap is copied, never resampled, and
        // lies within half a pixel of where the drawing would be rendered.
        const qreal ratio = devicePixelRatioF();
        // A drawing at 100, 0 of size 600 x 450 on a screen of ratio 1.5 becomes 900 x 675 device
        // pixels starting at 150, 0.
        const QRect pixels(qRound(target.left() * ratio), qRound(target.top() * ratio),
                           qRound(target.width() * ratio), qRound(target.height() * ratio));
        // Render needs a size that is not empty, so a page without room drops its pixmap and
        // paints nothing.
        if (pixels.isEmpty()) {
            shown_ = QPixmap();
            return;
        }
        // A null pixmap measures 0 x 0 and so never matches here, which makes the first paint
        // render. The position is not compared, since a drawing that merely moved can reuse its
        // pixmap.
        if (shown_.size() != pixels.size() || shown_.devicePixelRatio() != ratio) {
            shown_ = Render(pixels.size(), ratio);
        }
        // The painter counts in logical units, so the device position is divided by the ratio
        // again: 150 / 1.5 puts the pixmap back at 100.
        painter.drawPixmap(QPointF(pixels.topLeft()) / ratio, shown_);
    } else {
        painter.fillRect(target, Qt::white);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Missing drawing: %1").arg(QDir::toNativeSeparators(file_)));
    }
}

}  // namespace harvel::ui
