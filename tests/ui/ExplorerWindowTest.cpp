// The ratio explorer as a user meets it, offscreen: the page fills off the
// UI thread after Calculate on the ball screw example, its bars and table
// tell the figures worked out by hand, "Use this ratio" is one undoable
// input, stale results fade it, and the PDF report gains its page.

#include <QAction>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <limits>

#include "MainWindowFixture.h"
#include "engine/RatioExplorer.h"
#include "files/Report.h"
#include "model/ParameterCatalogue.h"
#include "ui/Harvel.h"
#include "ui/Harvel_Actions.h"
#include "ui/RatioExplorerView.h"

using namespace harvel;
using namespace harvel::ui;
using harvel::test::ReadAll;

namespace {

int PageObjects(const QByteArray& pdf) {
    static const QRegularExpression page(R"(/Type\s*/Page\b)");
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

}  // namespace

class ExplorerWindowTest : public test::MainWindowTestBase {
    Q_OBJECT

private:
    RatioExplorerView* View() { return Find<RatioExplorerView>("explorerView"); }
    QTableView* Table() { return Find<QTableView>("sgExplorer"); }

    void CalculateExample() {
        QVERIFY(window_->OpenFile(HARVEL_SOURCE_DIR "/examples/ballscrew.vzt"));
        window_->bbCalculateClick();
        QCOMPARE(S().resultState(), ResultState::Current);
    }

    void ShowExplorer() { Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("tsExplorer")); }

    bool ExplorationDone() {
        return QTest::qWaitFor([this] { return !window_->ExplorerRunning() && View()->HasFigure(); }, 30000);
    }

    double RN() { return S().items()[P::RN].dV; }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() { QVERIFY(StartFresh()); }

    void cleanup() { window_.reset(); }

    // The ball screw example: V = 20 m/min over PB = 10 mm turns the screw at
    // 2000 rpm, the motor at NV = 2000 i rpm. QM-104 (Nmax 5000 rpm) passes
    // from i = 1 and its speed ends the bar at i = 5000 / 2000 = 2.5.
    void pageFillsAfterCalculate() {
        ShowExplorer();
        QVERIFY(!View()->HasFigure());
        QVERIFY(!window_->ExplorerRunning());  // nothing calculated yet
        CalculateExample();
        QVERIFY(window_->ExplorerRunning());
        QVERIFY(Find<QLabel>("stExplorer")->isVisible());
        QVERIFY(ExplorationDone());
        QVERIFY(!Find<QLabel>("stExplorer")->isVisible());

        const ExplorerFigure& f = View()->figure();
        QCOMPARE(f.models.at(3), std::string("QM-104"));
        QVERIFY(f.current.has_value());
        QCOMPARE(*f.current, 1.0);
        const MotorRatios& qm104 = f.exploration.motors.at(3);
        QCOMPARE(qm104.intervals.size(), size_t(1));
        QCOMPARE(qm104.intervals[0].from.ratio, 1.0);
        QVERIFY(qm104.intervals[0].to.ratio <= 2.5);
        QVERIFY(qm104.intervals[0].to.ratio >= 2.5 / 1.01);
        QCOMPARE(qm104.intervals[0].to.closedBy, std::optional<Limit>(Limit::Speed));
        // Its bar lies where the axis puts 1 to 2.5, in the row of its name.
        const ExplorerPlaces places = View()->places();
        const auto row = std::find(places.bars.begin(), places.bars.end(), size_t(3));
        QVERIFY(row != places.bars.end());
        const qreal x25 = XOfRatio(places.plot, f.exploration, 2.5);
        QVERIFY(std::abs(x25 - (places.plot.left() + places.plot.width() * std::log10(2.5) / 2)) < 0.5);
        // Its tooltip says the interval and what ends it at either side.
        const QString barText = QString(
            "QM-104  (Kelvo-R)\npasses at i = 1 to 2.5 (below: end of the sweep, "
            "above: Speed)");
        QVERIFY2(BarText(f, 3, RatioExplorerTexts::From(window_->tables())).startsWith(barText),
                 qPrintable(BarText(f, 3, RatioExplorerTexts::From(window_->tables()))));
        View()->resize(900, View()->heightForWidth(900));
        const ExplorerPlaces shown = View()->places();
        const qreal rowOf104 = static_cast<qreal>(std::find(shown.bars.begin(), shown.bars.end(), size_t(3)) -
                                                  shown.bars.begin());
        const QPoint onBar(static_cast<int>(XOfRatio(shown.plot, f.exploration, 1.5)),
                           static_cast<int>(shown.plot.top() + shown.rowHeight * (rowOf104 + 0.5)));
        QHelpEvent help(QEvent::ToolTip, onBar, View()->mapToGlobal(onBar));
        QApplication::sendEvent(View(), &help);
        QVERIFY(QToolTip::text().startsWith(barText));

        // The table: one row per standard ratio, the ratio then one column per
        // series; QM-104 is too slow for every one of them.
        QCOMPARE(Table()->model()->rowCount(), int(std::size(kStandardRatios)));
        QCOMPARE(Table()->model()->columnCount(), int(1 + f.series.size()));
        QCOMPARE(Table()->model()->index(5, 0).data().toString(), QString("10"));
        for (int r = 0; r < Table()->model()->rowCount(); ++r) {
            for (int c = 1; c < Table()->model()->columnCount(); ++c) {
                QVERIFY(!Table()->model()->index(r, c).data().toString().startsWith("QM-104 "));
            }
        }
        // Every motor is either a bar or listed apart with a reason.
        QCOMPARE(places.bars.size() + places.nevers.size(), f.exploration.motors.size());
        for (size_t k : places.nevers) {
            const MotorRatios& m = f.exploration.motors[k];
            QVERIFY(m.intervals.empty());
            QVERIFY(NeverText(m, RatioExplorerTexts::From(window_->tables())).startsWith("never passes: ") ||
                    m.neverJudged);
        }

        // A changed input fades the page; nothing runs until Calculate.
        QVERIFY(!View()->stale());
        S().TypeValue(GridId::Par1, S().sgPar1().RowOfItem(P::RN), "0.5");
        QVERIFY(View()->stale());
        QVERIFY(!window_->ExplorerRunning());
        window_->bbCalculateClick();
        QVERIFY(!View()->stale());
        QVERIFY(ExplorationDone());
        QCOMPARE(*View()->figure().current, 2.0);
    }

    // The table's cells: the smallest motor with its margin and the symbol
    // of the limit that sets it; a motor that only wants a resistor says so
    // in place of a margin below nothing; a series with none passing "–".
    void tableCellsSayMarginOrResistor() {
        ExplorerFigure f;
        f.models = {"A-1", "B-1", "C-1"};
        f.drives = {"A", "B", "C"};
        f.series = {"A", "B", "C"};
        StandardRatio ten;
        ten.ratio = 10;
        ten.smallest = {{"A", 0, 0.42, Limit::RmsTorque},
                        {"B", 1, -std::numeric_limits<double>::infinity(), Limit::Regeneration}};
        f.exploration.standard = {ten};
        const GridRows rows = StandardTableRows(f, RatioExplorerTexts::From(window_->tables()));
        const GridRows expected = {{"Ratio i", "A", "B", "C"},
                                   {"10", "A-1  42 % (Trms)", "B-1  needs an external resistor", "–"}};
        QCOMPARE(rows, expected);
    }

    // "Use this ratio" on the standard ratio 10: 1/RN = 0.1, calculated, the
    // explorer's page still on show; Undo gives back 1/RN = 1.
    void useThisRatioIsOneUndoableInput() {
        CalculateExample();
        ShowExplorer();
        QVERIFY(ExplorationDone());
        auto* use = Find<QPushButton>("bbUseRatio");
        QVERIFY(!use->isEnabled());
        QCOMPARE(use->text(), QString("Use this ratio"));
        Table()->selectionModel()->setCurrentIndex(
            Table()->model()->index(5, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(View()->selected(), std::optional<double>(10));
        QVERIFY(use->isEnabled());
        // The button names what it will type.
        QCOMPARE(use->text(), QString("Use 1/RN = 0.1 (i = 10)"));
        use->click();
        QCOMPARE(RN(), 0.1);
        QCOMPARE(S().resultState(), ResultState::Current);
        QCOMPARE(Find<QTabWidget>("PageControl1")->currentWidget(), Find<QWidget>("tsExplorer"));
        QVERIFY(ExplorationDone());
        QCOMPARE(*View()->figure().current, 10.0);

        Find<QAction>("tbUndo")->trigger();
        QCOMPARE(RN(), 1.0);
        QCOMPARE(S().resultState(), ResultState::Stale);
        QVERIFY(View()->stale());
    }

    // A project opened while the search runs leaves the page empty: its
    // results are not the new project's.
    void anotherProjectEmptiesThePage() {
        ShowExplorer();
        CalculateExample();
        QVERIFY(window_->ExplorerRunning());
        QVERIFY(window_->OpenFile(HARVEL_SOURCE_DIR "/examples/ballscrew.vzt"));
        QCOMPARE(S().resultState(), ResultState::None);
        QVERIFY(QTest::qWaitFor([this] { return !window_->ExplorerRunning(); }, 30000));
        QVERIFY(!View()->HasFigure());
        QCOMPARE(Table()->model()->rowCount(), 0);
    }

    // A click on the chart chooses the ratio under the pointer.
    void clickOnTheChartChoosesItsRatio() {
        CalculateExample();
        ShowExplorer();
        QVERIFY(ExplorationDone());
        const ExplorerPlaces places = View()->places();
        const QPoint at(qRound(XOfRatio(places.plot, View()->figure().exploration, 20)),
                        qRound(places.plot.top() + places.rowHeight / 2));
        QTest::mouseClick(View(), Qt::LeftButton, {}, at);
        QVERIFY(View()->selected().has_value());
        QVERIFY(std::abs(*View()->selected() / 20 - 1) < 0.03);
        QVERIFY(Find<QPushButton>("bbUseRatio")->isEnabled());
    }

    // The PDF report with the explorer chosen in the content dialog has
    // landscape pages more than without it.
    void pdfWithTheExplorerHasItsOwnPages() {
        CalculateExample();
        QTemporaryDir folder;
        auto write = [&](const QString& name, bool explorer) {
            dialogs_.fileAnswers.push_back(folder.filePath(name).toStdString());
            QTimer::singleShot(0, this, [this, explorer] {
                THarvel_Actions_F* dialog = window_->actionsDialog();
                dialog->SetExplorerChosen(explorer);
                dialog->findChild<QPushButton*>("BitBtn5")->click();
            });
            window_->tbSavePdfClick();
            return ReadAll(folder.filePath(name));
        };
        const QByteArray without = write("without.pdf", false);
        const QByteArray with = write("with.pdf", true);
        QVERIFY(without.startsWith("%PDF-"));
        QVERIFY(with.startsWith("%PDF-"));
        QVERIFY(PageObjects(with) > PageObjects(without));
        // The choice carries over to the next report.
        QVERIFY(window_->actionsDialog()->ExplorerChosen());
    }
};

QTEST_MAIN(ExplorerWindowTest)
#include "ExplorerWindowTest.moc"
