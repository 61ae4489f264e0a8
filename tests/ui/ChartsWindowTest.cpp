// The charts and words a user reads after Calculate, offscreen: the margin of
// a drive without a resistor and of a cycle without regeneration in words, a
// match beyond a limit marked in the matches and in its detail, the picture
// tabs named after their mechanisms, the profile's dimension labels clear of
// each other, the detail's charts at a readable size, and the limits real
// motors have: the intermittent envelope on the torque-speed chart (estimated
// for the built-in catalogue, the catalogue's own where a file gives it),
// the motor's heating over one cycle, and the checks a catalogue does not
// rate said to be not rated.

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "MainWindowFixture.h"
#include "engine/Mechanisms.h"
#include "engine/UserDialogs.h"
#include "ui/DrawingPanel.h"
#include "ui/GridModel.h"
#include "ui/Harvel.h"
#include "ui/ProfileView.h"
#include "ui/UtilisationPainter.h"
#include "ui/UtilisationView.h"

using namespace harvel;
using namespace harvel::ui;

class ChartsWindowTest : public test::MainWindowTestBase {
    Q_OBJECT

private:
    QAbstractItemModel* Matches() { return window_->findChild<QTableView*>("sgMotorRlt")->model(); }
    UtilisationView* View() { return window_->findChild<UtilisationView*>("utilisationView"); }

    QModelIndex MarginOf(int row) { return Matches()->index(row, MatchModel::kMarginColumn); }

    // The first listed match (grid row, from 1) whose motor passes `wanted`.
    template <typename Wanted>
    int FirstMatch(Wanted wanted) {
        for (int r = 1; r < S().sgMotorRlt().RowCount(); ++r) {
            const int motor = S().MatchMotorRow(r);
            if (motor >= 0 && wanted(S().motors()[static_cast<size_t>(motor)])) {
                return r;
            }
        }
        return -1;
    }

    // The detail of the match of `model` (on `drive` where given), open.
    const MotorUtilisation& OpenDetailOf(const std::string& model, const std::string& drive = {}) {
        const int row = FirstMatch(
            [&](const CMOTORSPC& m) { return m.asModel == model && (drive.empty() || m.asDrive == drive); });
        if (row <= 0) {
            qFatal("no match %s", model.c_str());
        }
        window_->OpenMatchDetail(row);
        return View()->shown();
    }

    // The torque-speed chart of `chart` painted on a white picture of
    // 1000 x 560, and its layout there.
    struct PaintedChart {
        QImage image;
        std::unique_ptr<ChartLayout> layout;
    };
    PaintedChart Paint(const TorqueSpeedChart& chart) {
        PaintedChart painted{QImage(1000, 560, QImage::Format_ARGB32), nullptr};
        painted.image.fill(Qt::white);
        QPainter p(&painted.image);
        p.setFont(View()->font());
        const QRectF rect(0, 0, 1000, 560);
        const UtilisationTexts texts = UtilisationTexts::From(window_->tables());
        painted.layout = std::make_unique<ChartLayout>(p, rect, chart, texts);
        PaintTorqueSpeedChart(p, rect, chart, texts);
        return painted;
    }

    // Whether the envelope's red runs within `radius` pixels of (speed, torque).
    static bool RedNear(const PaintedChart& c, double speed, double torque, int radius) {
        const QPoint at = c.layout->Map(speed, torque).toPoint();
        for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
            for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
                const QColor colour = c.image.pixelColor(x, y);
                if (colour.red() > 150 && colour.green() < 120 && colour.blue() < 100) {
                    return true;
                }
            }
        }
        return false;
    }

    // The envelope drawn from Tmax flat to `corner`, then straight to
    // `atMax` at `nmax`: red on its flat part, along its line and near its
    // end, and no longer along Tmax beyond the corner.
    void CheckEnvelopeDrawn(const TorqueSpeedChart& chart, double tmax, double corner, double atMax,
                            double nmax) {
        const PaintedChart c = Paint(chart);
        QVERIFY(RedNear(c, corner * 0.5, tmax, 2));
        for (double share : {0.25, 0.5, 0.9}) {
            QVERIFY2(RedNear(c, corner + (nmax - corner) * share, tmax + (atMax - tmax) * share, 2),
                     qPrintable(QString::number(share)));
        }
        QVERIFY(!RedNear(c, corner + (nmax - corner) * 0.5, tmax, 4));
    }

    void Calculate(const char* example) {
        if (example != nullptr) {
            QVERIFY(window_->OpenFile(QString(HARVEL_SOURCE_DIR "/examples/") + example));
        }
        window_->bbCalculateClick();
        QVERIFY(S().sgMotorRlt().RowCount() > 1);
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() { QVERIFY(StartFresh()); }

    void cleanup() { window_.reset(); }

    // A Kelvo-T drive has no built-in resistor: the margin says what the
    // match needs, in the window's language, never "-∞ %".
    void driveWithoutResistorIsSaidInWords() {
        Calculate("ballscrew.vzt");
        const int row = FirstMatch([](const CMOTORSPC& m) { return m.dPbr <= 0 && m.dPr > 0; });
        QVERIFY(row > 0);
        const CMOTORSPC& m = S().motors()[static_cast<size_t>(S().MatchMotorRow(row))];
        const QString pr = QString::number(m.dPr, 'g', 4);
        QCOMPARE(MarginOf(row - 1).data().toString(), "needs an external resistor (Pr " + pr + " W)");
        const QString tip = MarginOf(row - 1).data(Qt::ToolTipRole).toString();
        QVERIFY2(!tip.contains(QStringLiteral("∞")), qPrintable(tip));
        QVERIFY2(tip.contains("Regeneration: needs an external resistor (Pr " + pr + " W)"), qPrintable(tip));

        // Still the tightest when sorted by margin, as it needs a resistor.
        window_->findChild<QTableView*>("sgMotorRlt")
            ->sortByColumn(MatchModel::kMarginColumn, Qt::AscendingOrder);
        QVERIFY(MarginOf(0).data().toString().startsWith("needs an external resistor"));

        window_->cbLagChange(6);
        QVERIFY(MarginOf(0).data().toString().startsWith("externer Bremswiderstand erforderlich (Pr "));
    }

    // Pr of 0 or less: the detail's regeneration row says there is none.
    void cycleWithoutRegenerationIsSaidInWords() {
        Calculate(nullptr);  // the ball screw's defaults: Pr -1.68 W on QM-102
        const int row = FirstMatch([](const CMOTORSPC& m) { return m.dPr <= 0; });
        QVERIFY(row > 0);
        window_->OpenMatchDetail(row);
        QTRY_VERIFY(View()->isVisible());
        const QString figures = View()->toolTip();
        QVERIFY2(figures.contains("Regeneration: 0 %, no regeneration"), qPrintable(figures));
        QVERIFY2(!figures.contains("Pr -"), qPrintable(figures));
    }

    // The imperial elevator example lists Kelvo-R matches whose regeneration
    // goes beyond the drive's built-in resistor (QM-103: Pr 13 % over):
    // marked in the table and above the detail's bars.
    void matchOverALimitIsMarked() {
        Calculate("elevator-imperial.vzt");
        const int row = FirstMatch([](const CMOTORSPC& m) { return m.dPbr > 0 && m.dPr > m.dPbr; });
        QVERIFY(row > 0);
        const QModelIndex margin = MarginOf(row - 1);
        QCOMPARE(margin.data().toString(), QString("over limit: Pr"));
        QCOMPARE(margin.data(Qt::ForegroundRole).value<QColor>(), QColor(180, 0, 0));
        QVERIFY(!margin.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(margin.data(Qt::ToolTipRole).toString().startsWith("over limit: Regeneration (Pr "));
        // A match within every limit carries no mark.
        const int within = FirstMatch([](const CMOTORSPC& m) { return m.dPr <= m.dPbr; });
        if (within > 0) {
            QVERIFY(MarginOf(within - 1).data(Qt::DecorationRole).isNull());
            QVERIFY(!MarginOf(within - 1).data().toString().startsWith("over limit"));
        }

        window_->OpenMatchDetail(row);
        QTRY_VERIFY(View()->isVisible());
        QVERIFY(View()->toolTip().startsWith("over limit: Regeneration (Pr "));
        // The line above the bars is painted in red.
        const QImage image = View()->grab().toImage();
        const QRectF bars = View()->barsRect();
        const qreal dpr = image.devicePixelRatio();
        const int lineHeight = View()->fontMetrics().height();
        bool red = false;
        for (int y = int(bars.top() + lineHeight * 1.6); y < int(bars.top() + lineHeight * 2.8) && !red;
             ++y) {
            for (int x = int(bars.left()); x < int(bars.right()) && !red; ++x) {
                const QColor c = image.pixelColor(QPoint(int(x * dpr), int(y * dpr)));
                red = c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        }
        QVERIFY(red);
    }

    // The elevator's torque chart holds both moves; the charts of the detail
    // are readable at 1366 x 768: each at least 40 characters wide and 12
    // lines high.
    void detailChartsAtAReadableSize() {
        Calculate("elevator.vzt");
        window_->OpenMatchDetail(1);
        QTRY_VERIFY(View()->isVisible());
        QVERIFY(View()->shown().torqueTime.downFrom > 0);
        QCOMPARE(View()->shown().torqueTime.stretches.size(), size_t(8));
        const QFontMetrics m = View()->fontMetrics();
        for (const QRectF& chart : {View()->chartRect(), View()->torqueTimeRect()}) {
            QVERIFY2(chart.width() >= m.averageCharWidth() * 40, qPrintable(QString::number(chart.width())));
            QVERIFY2(chart.height() >= m.height() * 12, qPrintable(QString::number(chart.height())));
            QVERIFY(!chart.intersects(View()->barsRect()));
        }
        QVERIFY(!View()->chartRect().intersects(View()->torqueTimeRect()));
    }

    // The built-in catalogue gives no envelope: QM-104 (750 W, Ttyp 2.39,
    // Tmax 7.16 N.m, 5000 rpm) has Tmax flat up to its rated speed derived
    // as 750 W / 2.39 N.m = 313.81 rad/s = 2996.6 rpm, then straight down to
    // Ttyp at 5000 rpm, and every view of it says it is estimated. It gives
    // no peak time and no thermal time constant either: not rated.
    void builtInEnvelopeIsEstimated() {
        Calculate("ballscrew.vzt");
        const MotorUtilisation& u = OpenDetailOf("QM-104", "Kelvo-R");
        QTRY_VERIFY(View()->isVisible());
        const TorqueSpeedChart& chart = u.chart;
        QVERIFY(std::fabs(chart.envelopeCorner - 2996.6) < 0.1);
        QCOMPARE(chart.envelopeAtMaxSpeed, 2.39);
        QVERIFY(chart.envelopeEstimated);
        CheckEnvelopeDrawn(chart, 7.16, 2996.6, 2.39, 5000);

        // The cycle's path runs from standstill to NV = 2000 rpm.
        QVERIFY(!chart.path.empty());
        double fastest = 0;
        for (const SpeedTorque& point : chart.path) {
            fastest = std::max(fastest, point.speed);
        }
        QVERIFY(std::fabs(fastest - 2000) < 1e-6);

        // Said in the key, under the chart and in the view's tooltip.
        const PaintedChart painted = Paint(chart);
        const QString estimate =
            "estimated: Tmax up to the rated speed, then a straight line down to Ttyp at the top speed";
        QCOMPARE(painted.layout->note(), estimate);
        bool keyed = false;
        for (const ChartKeyRow& row : painted.layout->keyRows()) {
            keyed = keyed || (row.kind == ChartKeyRow::Envelope && row.text.endsWith("(estimated)") &&
                              row.brief.endsWith("(estimated)"));
        }
        QVERIFY(keyed);
        const QString tip = View()->toolTip();
        QVERIFY2(tip.contains(estimate), qPrintable(tip));
        QVERIFY2(tip.contains("Torque–speed envelope: ") && tip.contains("N.m (estimated)"), qPrintable(tip));
        QVERIFY2(tip.contains("Drive peak time: not rated: the catalogue gives no peakTime"),
                 qPrintable(tip));
        QVERIFY2(tip.contains("Motor heating: not rated: the catalogue gives no thermalTimeConstant"),
                 qPrintable(tip));
        // No heating curve: its title and the line that says why.
        QVERIFY(u.heating.samples.empty());
        QVERIFY(View()->heatingRect().height() < View()->fontMetrics().height() * 4);

        window_->cbLagChange(6);
        QVERIFY(View()->toolTip().contains("geschätzt: Tmax bis zur Nenndrehzahl"));
    }

    // A catalogue file that rates the envelope, the peak time and the
    // heating: ZX-400's envelope is its own (Tmax 3.82 flat to 3000 rpm, then
    // straight to 1.9 N.m at 5000 rpm, not estimated) and its heating over
    // one cycle is charted; ZX-751 in the same file leaves the columns blank
    // (estimated), ZX-750 rates no thermal time constant (not rated).
    void catalogueEnvelopeAndHeating() {
        QVERIFY(window_->OpenFile(HARVEL_SOURCE_DIR "/examples/ballscrew.vzt"));
        QVERIFY(window_->OpenCatalogueFile(HARVEL_SOURCE_DIR "/tests/data/limits_catalogue.csv"));
        Calculate(nullptr);
        const MotorUtilisation u = OpenDetailOf("ZX-400");
        QTRY_VERIFY(View()->isVisible());
        QCOMPARE(u.chart.envelopeCorner, 3000.0);
        QCOMPARE(u.chart.envelopeAtMaxSpeed, 1.9);
        QVERIFY(!u.chart.envelopeEstimated);
        CheckEnvelopeDrawn(u.chart, 3.82, 3000, 1.9, 5000);
        const PaintedChart painted = Paint(u.chart);
        QVERIFY(painted.layout->note().isEmpty());
        for (const ChartKeyRow& row : painted.layout->keyRows()) {
            QVERIFY2(!row.text.contains("estimated"), qPrintable(row.text));
        }
        QVERIFY(!View()->toolTip().contains("estimated"));
        QVERIFY2(View()->toolTip().contains("Motor heating: ") && !View()->toolTip().contains("not rated"),
                 qPrintable(View()->toolTip()));

        // With a thermal time constant of 900 s over a cycle of 1.54 s the
        // winding's state hardly ripples: it stays at (Trms / Ttyp)^2.
        QVERIFY(u.heating.rated);
        QVERIFY(u.heating.samples.size() > 10);
        const double rms = u.Use(Limit::RmsTorque).demand / 1.27;
        QVERIFY2(std::fabs(u.heating.largest - rms * rms) < rms * rms * 0.02,
                 qPrintable(QString::number(u.heating.largest)));
        QCOMPARE(u.heating.samples.front().time, 0.0);
        QVERIFY(std::fabs(u.heating.samples.back().time - u.heating.cycle) < 1e-9);
        // Its curve is painted in the chart below the torque over the cycle.
        const QRectF heating = View()->heatingRect();
        QVERIFY(heating.top() >= View()->torqueTimeRect().bottom());
        QVERIFY(heating.height() >= View()->fontMetrics().height() * 8);
        View()->resize(View()->width(), View()->heightForWidth(View()->width()));
        const QImage image = View()->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        int curve = 0;
        for (int y = int(heating.top()); y < int(heating.bottom()); ++y) {
            for (int x = int(heating.left()); x < int(heating.right()); ++x) {
                const QColor c = image.pixelColor(QPoint(int(x * dpr), int(y * dpr)));
                curve += c.red() > 170 && c.green() > 60 && c.green() < 120 && c.blue() < 60 ? 1 : 0;
            }
        }
        QVERIFY2(curve > 50, qPrintable(QString::number(curve)));

        const MotorUtilisation& blank = OpenDetailOf("ZX-751");
        QVERIFY(blank.chart.envelopeEstimated);
        QVERIFY(View()->toolTip().contains("(estimated)"));
        const MotorUtilisation& unrated = OpenDetailOf("ZX-750");
        QVERIFY(!unrated.chart.envelopeEstimated);
        QVERIFY(!unrated.heating.rated);
        QVERIFY(View()->toolTip().contains("not rated: the catalogue gives no thermalTimeConstant"));
        QVERIFY(!View()->toolTip().contains("not rated: the catalogue gives no peakTime"));
    }

    // Each picture tab carries a small drawing of its mechanism and its
    // name, every tab at once: the tabs share the bar (no scrolling at the
    // panel's width), the names wrap onto a second line and are elided only
    // where they are longer than that.
    void pictureTabsAreNamed() {
        auto* tabs = window_->findChild<QTabWidget*>("pcModPic");
        QCOMPARE(tabs->count(), kMechanismCount);
        for (int k = 0; k < tabs->count(); ++k) {
            QVERIFY(!tabs->tabIcon(k).isNull());
            QCOMPARE(tabs->tabText(k), tabs->tabToolTip(k));
        }
        QCOMPARE(tabs->tabText(0), QString("Ball Screw Drive"));
        QCOMPARE(tabs->tabText(6), QString("Vertical Lift Axis"));
        tabs->setCurrentIndex(6);
        QCOMPARE(tabs->tabText(0), QString("Ball Screw Drive"));
        window_->cbLagChange(6);
        QCOMPARE(tabs->tabText(6), QString("Hubachse (vertikal)"));
        QCOMPARE(tabs->tabToolTip(0), QString("Kugelgewindetrieb"));

        window_->resize(1366, 768);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTabBar* bar = tabs->tabBar();
        QTRY_VERIFY(bar->tabRect(kMechanismCount - 1).right() <= tabs->width());
        QVERIFY(bar->tabRect(0).width() >= bar->iconSize().width());

        const QFont font = bar->font();
        const QFontMetrics m(font);
        struct Case {
            const char* name;
            int width;  // in average characters
            QStringList lines;
        };
        const std::vector<Case> cases = {
            {"Wheel Cart", 20, {"Wheel Cart"}},
            {"Vertical Lift Axis", 10, {"Vertical", "Lift Axis"}},
        };
        for (const Case& c : cases) {
            QCOMPARE(TabNameLines(c.name, font, m.averageCharWidth() * c.width), c.lines);
        }
        // Longer than two lines: the second ends elided, neither is wider than the tab.
        const int narrow = m.horizontalAdvance("Rotary") + 2;
        const QStringList lines = TabNameLines("Rotary Indexing Table", font, narrow);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString("Rotary"));
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
        for (const QString& line : lines) {
            QVERIFY(m.horizontalAdvance(line) <= narrow);
        }
        // A word longer than the tab goes on over the second line.
        const QStringList word = TabNameLines("Kugelgewindetrieb", font, m.horizontalAdvance("Kugelgew"));
        QCOMPARE(word.size(), 2);
        QVERIFY(word[0].startsWith("Kugelge") && !word[0].endsWith(QChar(0x2026)));
        // Chinese breaks between its characters.
        const QStringList chinese = TabNameLines(QStringLiteral("滾珠導螺桿傳動裝置"), font, m.height() * 5);
        QCOMPARE(chinese.size(), 2);
        QVERIFY(chinese[0].size() >= 4);
    }

    // An axis value as its step needs it: decimals for ordinary steps, the
    // exponent form of the grids for a huge or tiny step, so that the labels
    // of a huge speed are not a row of zeros cut off at the left.
    void tickTextsOfEverySize() {
        struct Case {
            double value, step;
            const char* text;
        };
        const Case cases[] = {
            {1500, 500, "1500"},      {0.25, 0.05, "0.25"},     {0, 0.05, "0.00"},       {2e20, 1e20, "2E20"},
            {2.5e20, 5e19, "2.5E20"}, {0, 1e20, "0"},           {-4e6, 2e6, "-4E6"},     {5e-7, 1e-7, "5E-7"},
            {1.2e-5, 2e-6, "1.2E-5"}, {999000, 1000, "999000"}, {3e305, 1e305, "3E305"},
        };
        for (const Case& c : cases) {
            QCOMPARE(TickText(c.value, c.step), QString(c.text));
        }
    }

    // The speed axis of a huge NV: every value label differs from the next.
    void profileOfAHugeSpeedIsLabelled() {
        for (double nv : {3e26, 1e300}) {
            const double step = NiceStep(nv * 1.18, 6);
            QStringList labels;
            for (double v = 0; v <= nv * 1.18 + step / 2; v += step) {
                labels << TickText(v, step);
            }
            labels.removeDuplicates();
            QVERIFY(labels.size() >= 3);
            for (const QString& label : labels) {
                QVERIFY2(label.size() <= 8, qPrintable(label));
            }
        }
    }

    // Labels that fit their stretch stay centred on it; the others go below,
    // clear of each other and within the bounds.
    void dimensionLabelsNeverOverlap() {
        struct Case {
            const char* name;
            std::vector<DimensionLabel> labels;
        };
        const std::vector<Case> cases = {
            {"all fit", {{0, 100, 20}, {100, 280, 20}, {280, 300, 12}}},
            {"two short stretches side by side",
             {{0, 100, 20}, {100, 104, 20}, {104, 106, 20}, {106, 300, 20}}},
            {"crowded at the right end", {{0, 290, 20}, {290, 295, 20}, {295, 298, 20}, {298, 300, 20}}},
            {"crowded at the left end", {{0, 2, 20}, {2, 4, 20}, {4, 300, 20}}},
        };
        for (const Case& c : cases) {
            std::vector<DimensionLabel> labels = c.labels;
            PlaceDimensionLabels(labels, 4, 0, 300);
            for (std::size_t k = 0; k < labels.size(); ++k) {
                const DimensionLabel& a = labels[k];
                const bool fits = a.width + 4 <= a.to - a.from;
                QVERIFY2(a.inside == fits, c.name);
                if (a.inside) {
                    QCOMPARE(a.centre, (a.from + a.to) / 2);
                }
                QVERIFY2(a.centre - a.width / 2 >= -1e-9 && a.centre + a.width / 2 <= 300 + 1e-9, c.name);
                for (std::size_t j = 0; j < k; ++j) {
                    const DimensionLabel& b = labels[j];
                    if (a.inside == b.inside) {
                        QVERIFY2(std::fabs(a.centre - b.centre) >= (a.width + b.width) / 2, c.name);
                    }
                }
            }
        }
    }
};

QTEST_MAIN(ChartsWindowTest)
#include "ChartsWindowTest.moc"
