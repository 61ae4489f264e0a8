// The mechanism picture pages through their real widgets: the hot spots of
// each page with their names, tags, enabled states and hints, clicks that
// reach the page through the window, and the spots staying on the parts of
// the drawing when the page is resized.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <map>
#include <memory>

#include "text/LanguageTables.h"
#include "ui/MechanismPage.h"

using harvel::LanguageTables;
using harvel::ui::HotSpot;
using harvel::ui::MechanismPage;

namespace {

struct ExpectedPair {
    int code;  // 0: a spot without a tag
    const char* overPart;
    const char* overLabel;
};

// The hot spots of each page: the spot over the part first, the one over its
// label second; code 22 and the untagged ones lie over the reducer's output
// shaft and its ratio label 1/RN.
const std::map<int, std::vector<ExpectedPair>> kExpected = {
    {1,
     {{11, "img1_JR_RN", "img1_JR"},
      {12, "Image2", "img1_JS"},
      {13, "Image3", "img1_JC"},
      {22, "Image45", "Image46"}}},
    {2,
     {{11, "img2_J_RN", "img2_JR"},
      {12, "Image5", "img2_JS"},
      {13, "Image6", "img2_JC"},
      {22, "Image7", "Image41"}}},
    {3,
     {{11, "img4_JR_RN", "img3_JR"},
      {12, "Image10", "img3_JS"},
      {13, "Image9", "img3_JC"},
      {14, "img3_JRO", "img3_JRO2"},
      {22, "Image11", "Image33"}}},
    {4,
     {{11, "Image12", "Image34"},
      {12, "Image13", "Image36"},
      {13, "Image14", "Image35"},
      {22, "Image15", "Image37"}}},
    {5,
     {{11, "Image27", "Image49"},
      {12, "Image48", "Image16"},
      {13, "Image47", "Image17"},
      {22, "Image18", "Image50"}}},
    {6,
     {{11, "Image19", "Image51"},
      {12, "Image20", "Image52"},
      {13, "Image21", "Image53"},
      {14, "Image59", "Image60"},
      {0, "Image22", "Image54"}}},
    {7,
     {{11, "Image24", "Image58"},
      {12, "Image23", "Image57"},
      {13, "Image25", "Image56"},
      {0, "Image26", "Image55"}}},
};

// The drawing elements a code's spots cover.
const std::map<int, std::pair<QString, QString>> kElements = {
    {11, {"part-reducer", "label-JR"}},  {12, {"part-shaft", "label-JS"}},
    {13, {"part-coupling", "label-JC"}}, {14, {"part-roller", "label-JRO"}},
    {22, {"part-outshaft", "label-RN"}}, {0, {"part-outshaft", "label-RN"}},
};

const std::map<int, QString> kAbbr = {{11, "JR"}, {12, "JS"}, {13, "JC"}, {14, "JRO"}};

std::unique_ptr<QTemporaryDir> MakeProgramFolder() {
    auto dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dir->filePath("icons"));
    for (int n = 1; n <= 7; ++n) {
        const QString name = QStringLiteral("Mechanism%1.svg").arg(n);
        QFile::copy(QStringLiteral(HARVEL_DRAWING_DIR "/") + name, dir->filePath("icons/" + name));
    }
    return dir;
}

// The drawing rendered on white into `pixels` device pixels at `ratio`, as
// Qt SVG draws it when asked directly (aspect ratio kept, centred).
QImage Rendered(QSvgRenderer& svg, const QSize& pixels, qreal ratio) {
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels) / ratio));
    return image;
}

// The largest difference of a colour channel between two images of one
// size; -1 when their sizes differ.
int LargestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            largest = std::max({largest, std::abs(qRed(p[column]) - qRed(q[column])),
                                std::abs(qGreen(p[column]) - qGreen(q[column])),
                                std::abs(qBlue(p[column]) - qBlue(q[column]))});
        }
    }
    return largest;
}

// An element's rectangle in drawing coordinates, with the transformations of
// the groups it lies in.
QRectF ElementBounds(QSvgRenderer& svg, const QString& id) {
    return svg.transformForElement(id).mapRect(svg.boundsOnElement(id));
}

}  // namespace

class MechanismPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;

    std::unique_ptr<MechanismPage> Show(int index, QSize size = {480, 360}) {
        auto page = std::make_unique<MechanismPage>(index, folder_->path());
        page->resize(size);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get())) {
            qFatal("page not shown");
        }
        return page;
    }

    static HotSpot* Spot(MechanismPage& page, const char* name) {
        auto* spot = page.findChild<HotSpot*>(name);
        if (spot == nullptr) {
            qFatal("no hot spot %s", name);
        }
        return spot;
    }

    // A click at the spot's centre, delivered to the window so that Qt finds
    // the widget under the mouse as it does for a user.
    static void ClickThroughWindow(MechanismPage& page, QWidget* spot) {
        const QPoint at = spot->mapTo(&page, spot->rect().center());
        QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }
    void init() { folder_ = MakeProgramFolder(); }

    void everyPageHasItsSpotsWithTagsStatesAndLayoutHints() {
        for (const auto& [number, pairs] : kExpected) {
            MechanismPage page(number - 1, folder_->path());
            QCOMPARE(page.mechanismIndex(), number - 1);
            QVERIFY(page.drawingLoaded());
            QStringList expectedNames;
            for (const ExpectedPair& pair : pairs) {
                for (const char* name : {pair.overPart, pair.overLabel}) {
                    expectedNames << name;
                    HotSpot* spot = Spot(page, name);
                    const bool active = pair.code >= 11 && pair.code <= 14;
                    const int tag = pair.code == 0 ? 0 : number * 100 + pair.code;
                    QCOMPARE(spot->tag(), tag);
                    QCOMPARE(spot->property("tag").toInt(), tag);
                    QCOMPARE(spot->isEnabled(), active);
                    if (active) {
                        QCOMPARE(spot->cursor().shape(), Qt::PointingHandCursor);
                        QCOMPARE(spot->toolTip(), QStringLiteral("點一下，計算 ") + kAbbr.at(pair.code));
                    } else {
                        QCOMPARE(spot->toolTip(), QStringLiteral("點一下，計算 1/RM"));
                    }
                }
            }
            QStringList names;
            for (HotSpot* spot : page.findChildren<HotSpot*>()) {
                names << spot->objectName();
            }
            names.sort();
            expectedNames.sort();
            QCOMPARE(names, expectedNames);
        }
    }

    void activationHintsComeFromMessage94() {
        QFile messages(folder_->filePath("HarvelMessage_6.ini"));
        QVERIFY(messages.open(QIODevice::WriteOnly));
        messages.write("[Harvel_F]\n94.6=Klicken zum Berechnen von\n");
        messages.close();
        LanguageTables none(folder_->path().toStdString() + "/nothing-here");
        none.LoadLanguageTables();
        LanguageTables german(folder_->path().toStdString());
        german.LanguageIndex = 6;
        german.LoadLanguageTables();

        for (const auto& [number, pairs] : kExpected) {
            MechanismPage page(number - 1, folder_->path());
            page.ApplyHints(none);
            for (const ExpectedPair& pair : pairs) {
                const QString hint = pair.code == 0 || pair.code == 22
                                         ? QStringLiteral("點一下，計算 1/RM")
                                         : QStringLiteral("Click to calculate ") + kAbbr.at(pair.code);
                QCOMPARE(Spot(page, pair.overPart)->toolTip(), hint);
                QCOMPARE(Spot(page, pair.overLabel)->toolTip(), hint);
            }
            page.ApplyHints(german);
            for (const ExpectedPair& pair : pairs) {
                if (pair.code >= 11 && pair.code <= 14) {
                    QCOMPARE(Spot(page, pair.overLabel)->toolTip(),
                             QStringLiteral("Klicken zum Berechnen von ") + kAbbr.at(pair.code));
                } else {
                    QCOMPARE(Spot(page, pair.overLabel)->toolTip(), QStringLiteral("點一下，計算 1/RM"));
                }
            }
        }
    }

    void clickingAnActiveSpotEmitsItsTagAndAnInertOneNothing() {
        for (const auto& [number, pairs] : kExpected) {
            auto page = Show(number - 1);
            QSignalSpy clicks(page.get(), &MechanismPage::hotSpotClicked);
            for (const ExpectedPair& pair : pairs) {
                for (const char* name : {pair.overPart, pair.overLabel}) {
                    ClickThroughWindow(*page, Spot(*page, name));
                    if (pair.code >= 11 && pair.code <= 14) {
                        QCOMPARE(clicks.count(), 1);
                        QCOMPARE(clicks.takeFirst().at(0).toInt(), number * 100 + pair.code);
                    } else {
                        QCOMPARE(clicks.count(), 0);
                    }
                }
            }
            // A press on a spot released elsewhere is no click.
            HotSpot* spot = Spot(*page, pairs.front().overPart);
            QTest::mousePress(page->windowHandle(), Qt::LeftButton, {}, spot->geometry().center());
            QTest::mouseRelease(page->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(clicks.count(), 0);
        }
    }

    // Each spot lies over its part or label of the drawing at every size,
    // letterboxed pages included, and no two spots overlap.
    void spotsStayOnTheirPartsWhenResized() {
        for (const auto& [number, pairs] : kExpected) {
            QSvgRenderer svg(folder_->filePath(QStringLiteral("icons/Mechanism%1.svg").arg(number)));
            QVERIFY(svg.isValid());
            QCOMPARE(svg.viewBoxF(), QRectF(0, 0, 480, 360));
            auto page = Show(number - 1);
            // Widget size, and where the 480 x 360 drawing lies in it.
            const std::vector<std::pair<QSize, QRectF>> sizes = {
                {{480, 360}, {0, 0, 480, 360}},   {{350, 262}, {0, 0.25, 350, 262.5}},
                {{700, 525}, {0, 0, 700, 525}},   {{600, 300}, {100, 0, 400, 300}},  // wider than the drawing
                {{400, 500}, {0, 100, 400, 300}},  // taller than the drawing
            };
            for (const auto& [size, drawing] : sizes) {
                page->resize(size);
                QCoreApplication::processEvents();
                const double scale = drawing.width() / 480;
                QList<QRect> placed;
                for (const ExpectedPair& pair : pairs) {
                    const auto& elements = kElements.at(pair.code);
                    for (const auto& [name, element] : {std::pair{pair.overPart, elements.first},
                                                        std::pair{pair.overLabel, elements.second}}) {
                        const QRectF bounds = ElementBounds(svg, element);
                        QVERIFY2(!bounds.isEmpty(), qPrintable(element));
                        const QRectF expected(drawing.left() + bounds.left() * scale,
                                              drawing.top() + bounds.top() * scale, bounds.width() * scale,
                                              bounds.height() * scale);
                        const QRect spot = Spot(*page, name)->geometry();
                        const QString where = QStringLiteral("page %1 %2 over %3 at %4x%5")
                                                  .arg(number)
                                                  .arg(name, element)
                                                  .arg(size.width())
                                                  .arg(size.height());
                        // The spot covers the element (a pixel of rounding
                        // aside, and 1.5 drawing units for stroke and text
                        // metrics) and reaches at most 5 units beyond it.
                        const double slack = 1 + 1.5 * scale;
                        QVERIFY2(spot.left() <= expected.left() + slack, qPrintable(where));
                        QVERIFY2(spot.top() <= expected.top() + slack, qPrintable(where));
                        QVERIFY2(spot.x() + spot.width() >= expected.right() - slack, qPrintable(where));
                        QVERIFY2(spot.y() + spot.height() >= expected.bottom() - slack, qPrintable(where));
                        const double reach = 1 + 5 * scale;
                        QVERIFY2(spot.left() >= expected.left() - reach, qPrintable(where));
                        QVERIFY2(spot.top() >= expected.top() - reach, qPrintable(where));
                        QVERIFY2(spot.x() + spot.width() <= expected.right() + reach, qPrintable(where));
                        QVERIFY2(spot.y() + spot.height() <= expected.bottom() + reach, qPrintable(where));
                        for (const QRect& other : placed) {
                            QVERIFY2(!other.intersects(spot), qPrintable(where));
                        }
                        placed << spot;
                    }
                }
            }
        }
    }

    // The page keeps the drawing as a picture of the size it was shown at:
    // after every resize it shows the drawing at the new size and place, as
    // Qt SVG renders it there, also where only the margins around the
    // drawing changed and when it comes back to an earlier size.
    void pictureFollowsEveryResize() {
        QSvgRenderer svg(folder_->filePath("icons/Mechanism2.svg"));
        QVERIFY(svg.isValid());
        auto page = Show(1);
        const std::vector<std::pair<QSize, QRect>> sizes = {
            {{480, 360}, {0, 0, 480, 360}},   {{700, 525}, {0, 0, 700, 525}},
            {{600, 300}, {100, 0, 400, 300}},  // wider than the drawing
            {{480, 400}, {0, 20, 480, 360}},   // the drawing's size again, lower down
            {{350, 263}, {0, 0, 350, 263}},    // 262.5 high, rounded to whole pixels
            {{480, 360}, {0, 0, 480, 360}},
        };
        for (const auto& [size, drawing] : sizes) {
            page->resize(size);
            QCoreApplication::processEvents();
            const QImage shown = page->grab().toImage();
            const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QCOMPARE(shown.size(), size);
            QVERIFY2(LargestDifference(shown.copy(drawing), Rendered(svg, drawing.size(), 1)) <= 2,
                     qPrintable(where));
        }
        // The tab's small picture, at twice the pixels on a scaled screen:
        // the drawing without its labels (text elements taken out here by
        // hand: Mechanism2.svg writes each label on one line).
        const QPixmap thumbnail = page->Thumbnail({64, 48}, 2);
        QCOMPARE(thumbnail.size(), QSize(128, 96));
        QCOMPARE(thumbnail.devicePixelRatio(), 2.0);
        QFile file(folder_->filePath("icons/Mechanism2.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        const qsizetype labels = lines.removeIf([](const QString& line) { return line.contains("<text"); });
        QVERIFY(labels >= 10);
        QSvgRenderer unlabelled(lines.join('\n').toUtf8());
        QVERIFY(unlabelled.isValid());
        QVERIFY(LargestDifference(thumbnail.toImage(), Rendered(unlabelled, {128, 96}, 2)) <= 2);
        QVERIFY(LargestDifference(thumbnail.toImage(), Rendered(svg, {128, 96}, 2)) > 2);
        QVERIFY(page->Thumbnail({0, 48}, 1).isNull());
    }

    void sizeFollowsTheDrawingsAspectRatio() {
        MechanismPage page(0, folder_->path());
        QCOMPARE(page.sizeHint(), QSize(480, 360));
        QVERIFY(page.minimumSizeHint().width() <= 350);
        QVERIFY(page.hasHeightForWidth());
        QCOMPARE(page.heightForWidth(372), 279);
        QCOMPARE(page.heightForWidth(700), 525);
    }

    void missingDrawingLeavesAWorkingPage() {
        QVERIFY(QFile::remove(folder_->filePath("icons/Mechanism3.svg")));
        auto page = Show(2);
        QVERIFY(!page->drawingLoaded());
        QSignalSpy clicks(page.get(), &MechanismPage::hotSpotClicked);
        ClickThroughWindow(*page, Spot(*page, "img3_JRO"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.takeFirst().at(0).toInt(), 314);
    }
};

QTEST_MAIN(MechanismPageTest)
#include "MechanismPageTest.moc"
