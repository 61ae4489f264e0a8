// The margins of the suggested matches as a user meets them: the Margin
// column sorted by a click on its heading, its colours, and the detail of a
// sorted row with its bars and its torque-speed chart, offscreen.

#include <QHeaderView>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>

#include "MainWindowFixture.h"
#include "engine/UserDialogs.h"
#include "ui/GridModel.h"
#include "ui/Harvel.h"
#include "ui/UtilisationPainter.h"
#include "ui/UtilisationView.h"

using namespace harvel;
using namespace harvel::ui;

class MarginsWindowTest : public test::MainWindowTestBase {
    Q_OBJECT

private:
    QTableView* Matches() { return window_->findChild<QTableView*>("sgMotorRlt"); }

    QString Cell(int row, int column) { return Matches()->model()->index(row, column).data().toString(); }

    // The ball screw example calculated, the matches shown.
    void CalculateExample() {
        QVERIFY(window_->OpenFile(HARVEL_SOURCE_DIR "/examples/ballscrew.vzt"));
        window_->bbCalculateClick();
        QVERIFY(S().sgMotorRlt().RowCount() > 3);
        auto* lower = window_->findChild<QTabWidget*>("PageControl1");
        lower->setCurrentWidget(window_->findChild<QWidget*>("tsMatch"));
    }

    void ClickHeading(int column) {
        QHeaderView* header = Matches()->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() { QVERIFY(StartFresh()); }

    void cleanup() { window_.reset(); }

    void marginColumnSortsAndColoursTheMatches() {
        CalculateExample();
        const int margin = MatchModel::kMarginColumn;
        QCOMPARE(Matches()->model()->headerData(margin, Qt::Horizontal).toString(), QString("Margin"));
        QCOMPARE(Matches()->model()->headerData(1, Qt::Horizontal).toString(), QString("Motor"));

        // QM-104 on its Kelvo-R drive: NV = 20 m/min / 10 mm = 2000 rpm of
        // 5000, so 60 % of its speed is left, and nothing else is closer.
        int row104 = -1;
        for (int r = 0; r < Matches()->model()->rowCount(); ++r) {
            if (Cell(r, 0) == "Kelvo-R" && Cell(r, 1) == "QM-104") {
                row104 = r;
            }
        }
        QVERIFY(row104 >= 0);
        QCOMPARE(Cell(row104, margin), QString("60 % (NV)"));
        QCOMPARE(Matches()->model()->index(row104, margin).data(Qt::BackgroundRole).value<QColor>(),
                 BandTint(MarginBand::Green));

        // Ascending by a click: the tightest first, then never less headroom.
        ClickHeading(margin);
        QCOMPARE(Matches()->horizontalHeader()->sortIndicatorSection(), margin);
        double previous = -std::numeric_limits<double>::infinity();
        for (int r = 0; r < Matches()->model()->rowCount(); ++r) {
            const double value = Matches()->model()->index(r, margin).data(MatchModel::kSortRole).toDouble();
            QVERIFY2(value >= previous, qPrintable(Cell(r, 1)));
            previous = value;
        }
        // A Kelvo-T drive has no built-in resistor for QM-115's regeneration:
        // the tightest, said in words.
        QVERIFY(Cell(0, margin).startsWith("needs an external resistor (Pr "));
        QCOMPARE(Matches()->model()->index(0, margin).data(Qt::BackgroundRole).value<QColor>(),
                 BandTint(MarginBand::Red));
        QVERIFY(Matches()
                    ->model()
                    ->index(0, margin)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("Regeneration: needs an external resistor"));

        // A second click: the most headroom first.
        ClickHeading(margin);
        const int last = Matches()->model()->rowCount() - 1;
        QVERIFY(Matches()->model()->index(0, margin).data(MatchModel::kSortRole).toDouble() >=
                Matches()->model()->index(last, margin).data(MatchModel::kSortRole).toDouble());

        // Sorting survives another run.
        window_->bbCalculateClick();
        QCOMPARE(Matches()->horizontalHeader()->sortIndicatorSection(), margin);
    }

    void sortedRowOpensItsOwnDetailWithTheOperatingPoints() {
        CalculateExample();
        ClickHeading(MatchModel::kMarginColumn);
        // The last row after sorting: a different motor than grid row 1.
        const int row = Matches()->model()->rowCount() - 1;
        const QString model = Cell(row, 1);
        const QString drive = Cell(row, 0);
        const QModelIndex index = Matches()->model()->index(row, 1);
        Matches()->scrollTo(index);
        QTest::mouseClick(Matches()->viewport(), Qt::LeftButton, {}, Matches()->visualRect(index).center());
        QTest::mouseDClick(Matches()->viewport(), Qt::LeftButton, {}, Matches()->visualRect(index).center());

        QVERIFY(S().detailMotor() >= 0);
        const CMOTORSPC& motor = S().motors()[static_cast<size_t>(S().detailMotor())];
        QCOMPARE(QString::fromStdString(motor.asModel), model);
        QCOMPARE(QString::fromStdString(motor.asDrive), drive);
        auto* view = window_->findChild<UtilisationView*>("utilisationView");
        QVERIFY(view != nullptr);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(view->HasUtilisation());

        // TA, |TD| and TL at NV = 2000 rpm, Trms at the mean speed.
        const TorqueSpeedChart& chart = view->shown().chart;
        QCOMPARE(chart.points.size(), size_t(4));
        QCOMPARE(QString::fromStdString(chart.points[0].name), QString("TA"));
        QCOMPARE(chart.points[0].speed, 2000.0);
        QVERIFY(chart.points[3].rms);

        // Each point is painted where the chart's axes put it.
        const QImage image = view->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        QPainter measure(&const_cast<QImage&>(image));
        measure.setFont(view->font());
        const ChartLayout layout(measure, view->chartRect(), chart, UtilisationTexts::From(S().tables()));
        measure.end();
        for (const OperatingPoint& point : chart.points) {
            const QPointF at = layout.Map(point.speed, point.torque) * dpr;
            const QColor seen = image.pixelColor(at.toPoint());
            const QColor blue = OperatingPointColour(false);
            const QColor purple = OperatingPointColour(true);
            const bool marked = seen == blue || seen == purple;
            QVERIFY2(marked, qPrintable(QString("%1 at %2,%3 is %4")
                                            .arg(QString::fromStdString(point.name))
                                            .arg(at.x())
                                            .arg(at.y())
                                            .arg(seen.name())));
        }
        QCOMPARE(
            image.pixelColor((layout.Map(chart.points[3].speed, chart.points[3].torque) * dpr).toPoint()),
            OperatingPointColour(true));
    }

    void marginHeadingFollowsTheLanguage() {
        CalculateExample();
        window_->cbLagChange(7);
        const QString expected = QString::fromStdString(S().tables().GetMessageText("Harvel_F", 311, ""));
        QVERIFY(!expected.isEmpty() && expected != "Margin");
        QCOMPARE(Matches()->model()->headerData(MatchModel::kMarginColumn, Qt::Horizontal).toString(),
                 expected);
    }

    // The margin's words are looked up once per refresh: after a language
    // change they are the new language's, as a model made afresh gives them.
    void marginWordsFollowTheLanguage() {
        CalculateExample();
        const QModelIndex margin = Matches()->model()->index(0, MatchModel::kMarginColumn);
        const QString english = margin.data(Qt::ToolTipRole).toString();
        window_->cbLagChange(6);
        const QString german = margin.data(Qt::ToolTipRole).toString();
        MatchModel fresh(S(), S().tables());
        QCOMPARE(german, fresh.index(0, MatchModel::kMarginColumn).data(Qt::ToolTipRole).toString());
        QVERIFY(german != english);
    }

    // Every cell's text fits its column, also in the views whose tab was not
    // on show when the Calculate changed their texts.
    void columnsFitTheirTextsOnceTheirTabIsShown() {
        auto* lower = window_->findChild<QTabWidget*>("PageControl1");
        auto* upper = window_->findChild<QTabWidget*>("PageControl2");
        for (const char* example : {"ballscrew", "elevator", "elevator-imperial"}) {
            QVERIFY(window_->OpenFile(QString(HARVEL_SOURCE_DIR "/examples/%1.vzt").arg(example)));
            lower->setCurrentWidget(window_->findChild<QWidget*>("tsCalculation"));
            upper->setCurrentWidget(window_->findChild<QWidget*>("tsPar1"));
            window_->bbCalculateClick();
            QVERIFY(S().sgMotorRlt().RowCount() > 3);
            lower->setCurrentWidget(window_->findChild<QWidget*>("tsMatch"));
            upper->setCurrentWidget(window_->findChild<QWidget*>("tsMotor"));
            for (const char* name : {"sgMotorRlt", "sgMotor"}) {
                auto* view = window_->findChild<QTableView*>(name);
                const QFontMetrics metrics(view->font());
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    int widest = 0;
                    for (int row = 0; row < view->model()->rowCount(); ++row) {
                        const QModelIndex cell = view->model()->index(row, column);
                        widest = std::max(widest, metrics.horizontalAdvance(cell.data().toString()));
                        // As the cell is drawn: the warning icon beside an
                        // over-limit margin (the style's small icon) and the gaps.
                        QStyleOptionViewItem option;
                        option.font = view->font();
                        option.fontMetrics = metrics;
                        const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
                        option.decorationSize = QSize(icon, icon);
                        widest = std::max(widest, view->itemDelegate()->sizeHint(option, cell).width());
                    }
                    QVERIFY2(view->columnWidth(column) >= widest,
                             qPrintable(QStringLiteral("%1 %2 column %3").arg(example, name).arg(column)));
                }
            }
        }
    }
};

QTEST_MAIN(MarginsWindowTest)
#include "MarginsWindowTest.moc"
