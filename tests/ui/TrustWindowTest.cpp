// The window never shows results that no longer belong to the inputs, never
// changes a quantity by relabelling it, and says where and why an input is
// refused: each trap driven as a user drives the window, offscreen.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "MainWindowFixture.h"
#include "engine/UserDialogs.h"
#include "ui/GridModel.h"
#include "ui/Harvel.h"
#include "ui/ProfileView.h"
#include "ui/UtilisationView.h"

using namespace harvel;
using namespace harvel::ui;

class TrustWindowTest : public test::MainWindowTestBase {
    Q_OBJECT

private:
    QTableView* Par1() { return Find<QTableView>("sgPar1"); }
    int RowOf(int item) { return S().sgPar1().RowOfItem(item) - 1; }
    // The full text of a value cell (the editor's; the cell shows it rounded).
    QString Cell(int item) { return Par1()->model()->index(RowOf(item), 1).data(Qt::EditRole).toString(); }

    void Click(QTableView* view, int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Selects the value cell of `item` and types `text`, as a user does:
    // the keys go to whatever has the focus.
    void Type(int item, const QString& text) {
        Click(Par1(), RowOf(item), 1);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
            edit->selectAll();
        }
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    void Calculate() { QTest::mouseClick(Find<QPushButton>("bbCalculate"), Qt::LeftButton); }

    bool StaleShown() {
        return Find<QLabel>("stResultsStale")->isVisible() && Find<QLabel>("stProfileStale")->isVisible();
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() {
        QVERIFY(StartFresh());
        QVERIFY(window_->OpenFile(HARVEL_SOURCE_DIR "/examples/ballscrew.vzt"));
    }

    void cleanup() { window_.reset(); }

    void anotherMechanismShowsNoResultsOfTheFirst() {
        Calculate();
        QVERIFY(Find<QTableView>("sgMotorRlt")->model()->rowCount() > 0);
        Find<QTabWidget>("pcModPic")->setCurrentIndex(5);  // the conveyor
        QCOMPARE(S().mechanism(), Mechanism::Conveyor);
        QCOMPARE(Find<QTableView>("sgMotorRlt")->model()->rowCount(), 0);
        QVERIFY(Find<QPlainTextEdit>("moRlt")->toPlainText().isEmpty());
        QCOMPARE(S().resultState(), ResultState::None);
        QVERIFY(!StaleShown());
    }

    void aChangedInputMarksEveryResultViewStale() {
        Calculate();
        QTableView* matches = Find<QTableView>("sgMotorRlt");
        matches->setFocus();
        QTest::keyClick(matches, Qt::Key_Return);  // the first match's detail
        QVERIFY(!StaleShown());
        const QVariant tint = matches->model()->index(0, MatchModel::kMarginColumn).data(Qt::BackgroundRole);
        QVERIFY(tint.isValid());

        Type(P::ML, "500");
        QCOMPARE(S().resultState(), ResultState::Stale);
        QVERIFY(StaleShown());
        QVERIFY(Find<QLabel>("stResultsStale")->text().contains("F9"));
        // Greyed: the result grids, the margins without their colour, the
        // memos, the detail's bars and the profile.
        QCOMPARE(Find<QTableView>("sgPar3")->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(140, 140, 140));
        QVERIFY(!matches->model()->index(0, MatchModel::kMarginColumn).data(Qt::BackgroundRole).isValid());
        QCOMPARE(Find<QPlainTextEdit>("moRlt")->palette().color(QPalette::Text), QColor(140, 140, 140));
        QVERIFY(Find<UtilisationView>("utilisationView")->stale());
        QVERIFY(Find<ProfileView>("imgFig")->stale());

        QTest::keyClick(window_.get(), Qt::Key_F9);
        QCOMPARE(S().resultState(), ResultState::Current);
        QVERIFY(!StaleShown());
        QVERIFY(!Find<ProfileView>("imgFig")->stale());
    }

    void aStaleReportAsksToCalculateFirst() {
        Calculate();
        Type(P::ML, "500");
        dialogs_.yesNoAnswers.push_back(false);  // Cancel
        Find<QAction>("tbSaveRlt")->trigger();
        QCOMPARE(dialogs_.questions.size(), qsizetype(1));
        QVERIFY(QString::fromStdString(dialogs_.questions[0]).contains("earlier inputs"));
        QCOMPARE(S().resultState(), ResultState::Stale);  // nothing calculated, nothing written
        QVERIFY(dialogs_.fileAnswers.empty());
    }

    void theUnitSystemConvertsAndComesBack() {
        Find<QAction>("tbMI")->trigger();
        QCOMPARE(Cell(P::S), QString("15.748031496063"));    // 400 mm
        QCOMPARE(Cell(P::ML), QString("110.231131092439"));  // 50 kg
        Find<QAction>("tbSI")->trigger();
        QCOMPARE(Cell(P::S), QString("400"));
        QCOMPARE(Cell(P::ML), QString("50"));
    }

    void typingIntoTheDensityCellReplacesIt() {
        Click(Par1(), RowOf(P::Rho), 1);
        QTest::keyClicks(QApplication::focusWidget(), "2700");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Cell(P::Rho), QString("2700"));
        QCOMPARE(S().items()[P::Rho].dV, 2700.0);
    }

    void refusedCellsAreTintedNamedAndSelected() {
        Calculate();
        Type(P::ML, "-50");
        Type(P::V, "abc");
        Calculate();
        const QString status = Find<QLabel>("statusLine")->text();
        QVERIFY2(status.contains("V \"abc\" is not a number") &&
                     status.contains("ML \"-50\" is outside the allowed range: 0 or more"),
                 qPrintable(status));
        QCOMPARE(Find<QTableView>("sgMotorRlt")->model()->rowCount(), 0);  // old results cleared
        QCOMPARE(Find<QTabWidget>("PageControl1")->currentWidget()->objectName(), QString("tsCalculation"));
        QCOMPARE(Par1()->currentIndex().row(), RowOf(P::V));  // the first refused cell
        const QModelIndex ml = Par1()->model()->index(RowOf(P::ML), 1);
        QCOMPARE(ml.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 205, 205));
        QCOMPARE(ml.data(Qt::ToolTipRole).toString(),
                 QString("\"-50\" is outside the allowed range: 0 or more"));
    }

    void aGermanWindowReadsADecimalComma() {
        Find<QComboBox>("cbLag")->setCurrentIndex(6);
        Type(P::tA, "0,2");
        QCOMPARE(S().items()[P::tA].dV, 0.2);
        QVERIFY(!Par1()->model()->index(RowOf(P::tA), 1).data(Qt::BackgroundRole).value<QColor>().isValid() ||
                Par1()->model()->index(RowOf(P::tA), 1).data(Qt::BackgroundRole).value<QColor>() !=
                    QColor(255, 205, 205));
        Find<QComboBox>("cbLag")->setCurrentIndex(0);
        Type(P::tD, "0,3");  // in English a comma is refused, never read as 3
        QCOMPARE(Par1()->model()->index(RowOf(P::tD), 1).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 205, 205));
    }

    void aRatioShowsAsAReductionInItsTooltip() {
        Type(P::RN, "0.05");
        QCOMPARE(Par1()->model()->index(RowOf(P::RN), 1).data(Qt::ToolTipRole).toString(),
                 QString("i = 20 : 1"));
    }

    void undoAndRedoFollowTheUnsavedMark() {
        QVERIFY(!window_->isWindowModified());
        Type(P::ML, "500");
        QVERIFY(window_->isWindowModified());
        QAction* undo = Find<QAction>("tbUndo");
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(Cell(P::ML), QString("50"));
        QVERIFY(!window_->isWindowModified());
        QVERIFY(!undo->isEnabled());
        Find<QAction>("tbRedo")->trigger();
        QCOMPARE(Cell(P::ML), QString("500"));
        QVERIFY(window_->isWindowModified());
    }

    // ---- Results beside the inputs they came from, driven by clicks and keys

    QString ResultCell(int item) {
        return Find<QTableView>("sgPar3")
            ->model()
            ->index(S().sgPar3().RowOfItem(item) - 1, 1)
            .data(Qt::EditRole)
            .toString();
    }
    QString Status() { return Find<QLabel>("statusLine")->text(); }

    void aReportAfterAMechanismSwitchAsksToCalculateItsOwn() {
        Calculate();
        QVERIFY(Status().contains("matches") || Status().contains("Maches"));
        // A click on the cart's drawing tab.
        QTabBar* tabs = Find<QTabWidget>("pcModPic")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(IndexOf(Mechanism::WheelCart)).center());
        QCOMPARE(S().mechanism(), Mechanism::WheelCart);
        QVERIFY(Status().isEmpty());  // no count of the ball screw's matches stays
        QVERIFY(ResultCell(P::NV).isEmpty());
        dialogs_.yesNoAnswers.push_back(false);  // Cancel
        Find<QAction>("tbSaveRlt")->trigger();
        QCOMPARE(dialogs_.questions.size(), qsizetype(1));
        QVERIFY(QString::fromStdString(dialogs_.questions[0]).contains("no results of the inputs on show"));
        QCOMPARE(S().resultState(), ResultState::None);
        QVERIFY(ResultCell(P::NV).isEmpty());  // nothing of the ball screw came back
    }

    void refusedInputsWriteNoReport() {
        Type(P::V, "abc");
        Type(P::ML, "-50");
        QTest::keyClick(window_.get(), Qt::Key_F9);
        QVERIFY(Status().contains("refused"));
        dialogs_.fileAnswers.push_back("/nonexistent/never.txt");
        Find<QAction>("tbSaveRlt")->trigger();
        QVERIFY(dialogs_.questions.empty());
        QCOMPARE(dialogs_.messages.size(), size_t(1));
        const QString message = QString::fromStdString(dialogs_.messages[0]);
        QVERIFY2(message.startsWith("The report was not written"), qPrintable(message));
        QVERIFY(message.contains("\nV: ") && message.contains("\nML: "));
        QCOMPARE(dialogs_.fileAnswers.size(), size_t(1));  // no file was asked for

        // Undo mends ML and then V: the refusal no longer describes the cells.
        Find<QAction>("tbUndo")->trigger();
        Find<QAction>("tbUndo")->trigger();
        QVERIFY2(Status().isEmpty(), qPrintable(Status()));
    }

    // η = 0: the load torque divides by it. NV = V / ΔS = 20 / 0.01 = 2000 rpm
    // comes after it and is not shown, nor the project's stored 2400.
    void aRunThatFailsShowsOnlyWhatItWorkedOut() {
        Type(P::Eta, "0");
        Calculate();
        QCOMPARE(ResultCell(P::DeltaS), QString("0.01"));
        QVERIFY(ResultCell(P::NV).isEmpty());
        QVERIFY(ResultCell(P::TL).isEmpty());
        QVERIFY2(Status().startsWith("Not calculated:"), qPrintable(Status()));
        QCOMPARE(Find<QTableView>("sgMotorRlt")->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TrustWindowTest)
#include "TrustWindowTest.moc"
