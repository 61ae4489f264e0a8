// The Gearboxes page as a user meets it, offscreen: a gearbox catalogue
// file opened with the page's button fills the ranked pairs after Calculate
// (the rotary table of tests/data on a gearhead of i = 10, worked out by
// hand in the core's DrivetrainTest), "Use this pair" sets 1/RN, JR and the
// efficiency as one undo step and calculates, a refused file loads nothing,
// a project names its gearbox catalogue, and both reports carry the pair.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <clocale>
#include <cmath>

#include "MainWindowFixture.h"
#include "engine/ProcessMessages.h"
#include "files/GearboxFiles.h"
#include "files/ProjectFile.h"
#include "files/Report.h"
#include "files/SessionFiles.h"
#include "model/ParameterCatalogue.h"
#include "text/IniFile.h"
#include "ui/GearboxPage.h"
#include "ui/Harvel.h"
#include "ui/PdfReport.h"
#include "ui/RatioExplorerPainter.h"

using namespace harvel;
using namespace harvel::ui;
using harvel::test::ReadAll;

namespace {

const char* const kHeadings =
    "model;series;ratio [-];efficiency [-];inputInertia [kg*m^2];nominalOutputTorque [N*m];"
    "accelerationOutputTorque [N*m];emergencyStopOutputTorque [N*m];nominalInputSpeed [rpm];"
    "maxInputSpeed [rpm]\n";
// PX070-10: i = 10, J1 = 0.57 kg*cm^2, eta 0.97, T2N 81, T2B 126, T2Not 251 N*m,
// n1N 3100, n1max 7500 rpm; the slow one may not turn at 750 rpm.
const char* const kRows =
    "PX070-10;PX070;10;0.97;5.7e-05;81;126;251;3100;7500\n"
    "PX070-10 slow;PX070;10;0.97;5.7e-05;81;126;251;600;700\n";
// One motor: 14 N*m peak, J 12 kg*cm^2.
const char* const kMotor =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
    "M15;MX drive;1500;0.0012;4.77;14;20;50;3000\n";
// The same motor twice, and a third gearhead that differs from PX070-10 in
// its T2B, 80 N*m, below the 82.525 N*m the cycle asks for at the output
// (and its T2N, 60 N*m, to stay below T2B), while its input speed (7500 rpm)
// passes, so peak output torque is the first check it fails.
const char* const kTwoMotors =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
    "M15;MX drive;1500;0.0012;4.77;14;20;50;3000\n"
    "M15b;MX drive;1500;0.0012;4.77;14;20;50;3000\n";
const char* const kWeakRow = "PX070-10 weak;PX070;10;0.97;5.7e-05;60;80;251;3100;7500\n";

// The significant digits of a number text ("82.525": 5, "0.042857": 5,
// "1591.5": 5).
int SignificantDigits(const QString& number) {
    QString digits = number;
    digits.remove('.');
    while (digits.startsWith('0')) {
        digits.remove(0, 1);
    }
    return static_cast<int>(digits.size());
}

}  // namespace

class GearboxWindowTest : public test::MainWindowTestBase {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;

    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder_->filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    GearboxPage* Page() { return Find<GearboxPage>("tsGearboxes"); }
    QTableView* Table() { return Find<QTableView>("sgPairs"); }
    double Value(int item) { return S().items()[static_cast<std::size_t>(item)].dV; }

    // The rotary table with its motors (one), 1/RN typed as 0.2, the page
    // shown and the gearbox catalogue (PX070-10 and the slow one) opened
    // with the page's button.
    void OpenTable(const char* motors = kMotor, const QByteArray& rows = kRows) {
        QVERIFY(window_->OpenFile(HARVEL_SOURCE_DIR "/tests/data/gearhead-rotarytable.vzt"));
        QVERIFY(window_->OpenCatalogueFile(Write("motor.csv", motors)));
        S().TypeValue(GridId::Par1, S().sgPar1().RowOfItem(P::RN), "0.2");
        S().EndTyping();
        Find<QTabWidget>("PageControl1")->setCurrentWidget(Page());
        dialogs_.fileAnswers.push_back(Write("gearheads.csv", QByteArray(kHeadings) + rows).toStdString());
        QTest::mouseClick(Find<QPushButton>("bbOpenGearboxes"), Qt::LeftButton);
        QVERIFY(S().gearboxes().has_value());
        QCOMPARE(S().gearboxes()->catalogue.rows.size(), static_cast<std::size_t>(rows.count('\n')));
    }

    // Picks the entry of "Show:" whose text starts with `text`, as a user does.
    void ShowPairs(const QString& text) {
        auto* show = Find<QComboBox>("cbShowPairs");
        const int index = show->findText(text, Qt::MatchStartsWith);
        QVERIFY2(index >= 0, qPrintable(text));
        show->setCurrentIndex(index);
        emit show->activated(index);
    }

    void ClickRow(int row) {
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                          Table()->visualRect(Table()->model()->index(row, 1)).center());
    }

    QString Detail() { return Find<QPlainTextEdit>("meGearboxDetail")->toPlainText(); }

    bool SearchDone() {
        return QTest::qWaitFor(
            [this] { return !window_->GearboxSearchRunning() && Table()->model()->rowCount() > 0; }, 30000);
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }
    void init() {
        QVERIFY(StartFresh());
        folder_ = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { window_.reset(); }

    // The pairs after Calculate: only PX070-10 passes (the slow one fails on
    // its input speed), governed by the cube-mean output torque; the motor
    // can put 14 x 10 x 0.97 = 135.8 N*m on a gearhead rated 126, so the
    // peak current is to be limited to 126 / 135.8 = 92.8 %.
    void pairsFillAfterCalculate() {
        OpenTable();
        QCOMPARE(Page()->model()->rowCount(), 0);
        window_->bbCalculateClick();
        QVERIFY(SearchDone());
        QAbstractItemModel* m = Table()->model();
        QCOMPARE(m->rowCount(), 1);
        const QStringList expected = {"MX drive", "M15", "PX070-10", "10"};
        for (int c = 0; c < expected.size(); ++c) {
            QCOMPARE(m->index(0, c).data().toString(), expected[c]);
        }
        QCOMPARE(m->index(0, 5).data().toString(), QString("mean output torque"));
        QCOMPARE(m->index(0, 6).data().toString(), QString("92.8 %"));
        QVERIFY(Find<QLabel>("stPairs")->text().startsWith("1 of 2 pairs pass."));
        QVERIFY(Find<QLabel>("stPairEfficiency")->text().startsWith("The efficiency entered counts"));

        // A click on the row shows its checks and the current limit in words.
        const QRect cell = Table()->visualRect(m->index(0, 1));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());
        const QString detail = Find<QPlainTextEdit>("meGearboxDetail")->toPlainText();
        QVERIFY2(detail.contains("motor overload: 135.8 of 126 N·m (108 %)"), qPrintable(detail));
        QVERIFY2(detail.contains("input speed: 750 of 3000 rpm (25 %)"), qPrintable(detail));
        QVERIFY(
            Find<QLabel>("stCurrentLimit")->text().startsWith("Limit the drive's peak current to 92.8 %"));

        // A click on a heading sorts; the gearbox catalogue's ratio is marked
        // on the explorer's chart.
        QTest::mouseClick(Table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(Table()->horizontalHeader()->sectionViewportPosition(4) + 5, 5));
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(ExplorerFigureOf(S()).gearboxRatios, std::vector<double>{10});
    }

    // "Use this pair": 1/RN = 1/i = 0.1, JR = J1 in the unit JR shows and
    // eta = 1 (as entered) x 0.97, calculated; one Undo gives back all three,
    // Redo puts them in place again. The reports name the pair while it
    // belongs to the results.
    void useThisPairIsOneUndoStep() {
        OpenTable();
        const double jrBefore = Value(P::JR);
        const std::string jrUnit = S().items()[P::JR].asNowUnit;
        window_->bbCalculateClick();
        QVERIFY(SearchDone());
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                          Table()->visualRect(Table()->model()->index(0, 0)).center());
        auto* use = Find<QPushButton>("bbUsePair");
        QVERIFY(use->isEnabled());
        QTest::mouseClick(use, Qt::LeftButton);

        QCOMPARE(Value(P::RN), 0.1);
        QCOMPARE(Value(P::Eta), 0.97);
        // 0.57 kg*cm^2 = 5.7e-5 kg*m^2, in the unit the cell shows.
        const double j1 = jrUnit == "(kg·cm^2)" ? 0.57 : 5.7e-5;
        QVERIFY2(std::abs(Value(P::JR) / j1 - 1) < 1e-12, jrUnit.c_str());
        QCOMPARE(S().resultState(), ResultState::Current);
        QCOMPARE(Find<QTabWidget>("PageControl1")->currentWidget(), static_cast<QWidget*>(Page()));
        QVERIFY(S().CurrentPair() != nullptr);

        // The text report: the pair, its checks and the current limit.
        const ReportSource source = ReportSourceOf(S());
        const std::string report = BuildReport(source, ReportSelection::Everything(1));
        QVERIFY2(report.find("Motor and gearhead in use (gearbox catalogue \"gearheads.csv\"): M15 with "
                             "PX070-10 (i = 10)") != std::string::npos,
                 report.c_str());
        QVERIFY(report.find("Limit the drive's peak current to 92.8 %") != std::string::npos);
        QVERIFY(report.find("peak output torque: 82.525 of 126 N·m") != std::string::npos);
        // The PDF has the section too: more bytes than without a pair.
        const std::optional<std::string> withPair =
            BuildPdfReport(S(), ReportSelection::Everything(1), window_->tables(), 5, nullptr);
        QVERIFY(withPair.has_value());

        // The search after the pair reads the inputs from before it: the
        // list is the same, not judged at eta 0.97 x 0.97.
        QVERIFY(SearchDone());
        QVERIFY(Find<QLabel>("stPairs")->text().contains("before the pair in use"));

        window_->findChild<QAction*>("tbUndo")->trigger();
        QCOMPARE(Value(P::RN), 0.2);
        QCOMPARE(Value(P::Eta), 1.0);
        QCOMPARE(Value(P::JR), jrBefore);
        QVERIFY(S().CurrentPair() == nullptr);
        QVERIFY(ReportSourceOf(S()).pairLines.empty());
        const std::optional<std::string> withoutPair =
            BuildPdfReport(S(), ReportSelection::Everything(1), window_->tables(), 5, nullptr);
        QVERIFY(withoutPair.has_value());
        QVERIFY(withPair->size() > withoutPair->size());

        window_->findChild<QAction*>("tbRedo")->trigger();
        QCOMPARE(Value(P::RN), 0.1);
        QCOMPARE(Value(P::Eta), 0.97);
        QVERIFY(S().CurrentPair() != nullptr);
    }

    // Two motors alike with PX070-10 (passes), the slow one (fails on its
    // input speed) and the weak one (fails on its peak output torque): the
    // failing pairs are listed by motor, then gearbox row, each with the
    // check that fails it, every one or those of one check; a failing pair's
    // detail shows every check with the failing one marked, and it is not
    // offered for use.
    void failingPairsWithTheCheckThatFails() {
        OpenTable(kTwoMotors, QByteArray(kRows) + kWeakRow);
        window_->bbCalculateClick();
        QVERIFY(SearchDone());
        QAbstractItemModel* m = Table()->model();
        QCOMPARE(m->rowCount(), 2);
        QVERIFY(Find<QLabel>("stPairs")->text().startsWith("2 of 6 pairs pass."));
        auto* show = Find<QComboBox>("cbShowPairs");
        QStringList choices;
        for (int i = 0; i < show->count(); ++i) {
            choices << show->itemText(i);
        }
        QCOMPARE(choices,
                 QStringList({"Passing pairs (2)", "Failing pairs (4)", "Fails on the input speed: 2 pairs",
                              "Fails on the peak output torque: 2 pairs"}));

        ShowPairs("Failing pairs");
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QString("Fails on"));
        const QStringList motors = {"M15", "M15", "M15b", "M15b"};
        const QStringList gearheads = {"PX070-10 slow", "PX070-10 weak", "PX070-10 slow", "PX070-10 weak"};
        const QStringList checks = {"input speed", "peak output torque", "input speed", "peak output torque"};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(m->index(r, 1).data().toString(), motors[r]);
            QCOMPARE(m->index(r, 2).data().toString(), gearheads[r]);
            QCOMPARE(m->index(r, 5).data().toString(), checks[r]);
        }

        // The weak one's detail: every check with its figures, the failing
        // one marked; "Use this pair" is off and says why.
        ClickRow(1);
        const QString detail = Detail();
        QVERIFY2(
            detail.startsWith("MX drive: M15 with PX070-10 weak (i = 10) fails on the peak output torque"),
            qPrintable(detail));
        QVERIFY2(detail.contains("✗ peak output torque: 82.525 of 80 N·m"), qPrintable(detail));
        QVERIFY2(detail.contains("  input speed: 750 of 3000 rpm (25 %)"), qPrintable(detail));
        QVERIFY2(detail.contains("  motor overload: 135.8 of 80 N·m"), qPrintable(detail));
        auto* use = Find<QPushButton>("bbUsePair");
        QVERIFY(!use->isEnabled());
        QVERIFY2(use->toolTip().contains("fails on the peak output torque"), qPrintable(use->toolTip()));
        QVERIFY(
            Find<QLabel>("stCurrentLimit")->text().startsWith("This pair fails on the peak output torque"));
        QTest::mouseClick(use, Qt::LeftButton);
        QCOMPARE(Value(P::RN), 0.2);
        QVERIFY(S().CurrentPair() == nullptr);

        // Those of one check; the passing ones again, usable.
        ShowPairs("Fails on the input speed");
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(1, 1).data().toString(), QString("M15b"));
        QCOMPARE(m->index(1, 2).data().toString(), QString("PX070-10 slow"));
        ShowPairs("Passing pairs");
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QString("Governed by"));
        ClickRow(0);
        QVERIFY(use->isEnabled());
    }

    // In every language the detail of a passing and of a failing pair shows
    // its figures to the window's five digits (a number right after a
    // full-width colon too), and the failing check by its name.
    void detailRoundedInEveryLanguage() {
        OpenTable(kMotor, QByteArray(kRows) + kWeakRow);
        window_->bbCalculateClick();
        QVERIFY(SearchDone());
        const QRegularExpression number(R"((\d+)\.(\d+))");
        for (int language = 0; language < 8; ++language) {
            window_->cbLagChange(language);
            for (const char* which : {"Passing", "Failing"}) {
                Find<QComboBox>("cbShowPairs")->setCurrentIndex(which[0] == 'P' ? 0 : 1);
                emit Find<QComboBox>("cbShowPairs")->activated(which[0] == 'P' ? 0 : 1);
                for (int r = 0; r < Table()->model()->rowCount(); ++r) {
                    ClickRow(r);
                    const QString detail = Detail();
                    QVERIFY(!detail.isEmpty());
                    for (auto it = number.globalMatch(detail); it.hasNext();) {
                        const QRegularExpressionMatch found = it.next();
                        const int whole = SignificantDigits(found.captured(1));
                        QVERIFY2(SignificantDigits(found.captured(0)) <= std::max(5, whole),
                                 qPrintable(QString("language %1: %2 in\n%3")
                                                .arg(language)
                                                .arg(found.captured(0), detail)));
                    }
                    if (which[0] == 'F') {
                        const QString check = QString::fromStdString(GearboxCheckText(
                            S(), r == 0 ? GearboxCheck::InputSpeed : GearboxCheck::PeakOutputTorque));
                        QVERIFY2(detail.section('\n', 0, 0).contains(check), qPrintable(detail));
                        QVERIFY2(detail.contains("✗ " + check), qPrintable(detail));
                    }
                }
            }
        }
        window_->cbLagChange(0);
    }

    // The table reads the failing pairs from the search's byte per pair:
    // over a made-up answer of 800 motors x 300 gearbox rows (the rows end
    // inside a block of 64; more failing pairs than a page holds), every
    // listing, page by page, is the one written out pair by pair here.
    void failingPairsListedFromTheBytesPageByPage() {
        auto search = std::make_shared<PairSearch>();
        const std::size_t motors = 800;
        const std::size_t rows = 300;
        search->motors.resize(motors);
        search->rows.resize(rows);
        DrivetrainRanking& r = search->ranking;
        r.load.valid = true;
        r.motorCount = motors;
        r.gearboxCount = rows;
        r.checks.resize(motors * rows);
        r.series.push_back({"S", 0, 0});
        std::vector<std::vector<std::pair<std::size_t, std::size_t>>> failing(kGearboxCheckCount + 1);
        for (std::size_t m = 0; m < motors; ++m) {
            for (std::size_t g = 0; g < rows; ++g) {
                const std::size_t hash = (m * 7919 + g * 104729) % 1009;
                uint8_t& check = r.checks[g * motors + m];
                if (hash % 10 == 0) {
                    check = DrivetrainRanking::kPasses | 5;
                    r.passing.push_back({static_cast<uint16_t>(m), static_cast<uint16_t>(g), 0.5f});
                } else {
                    // Input speed seldom, so that its pairs sit far apart.
                    check = hash % 97 == 1 ? 0 : static_cast<uint8_t>(1 + hash % 8);
                    failing[check].emplace_back(m, g);
                    failing[kGearboxCheckCount].emplace_back(m, g);
                }
            }
        }
        r.series[0].count = r.passing.size();
        search->failing = CountFailing(r);
        QCOMPARE(search->failing.total, failing[kGearboxCheckCount].size());
        QVERIFY(search->failing.total > PairTableModel::kPageRows);

        PairTableModel model;
        model.SetSearch(search);
        QCOMPARE(model.ListedCount(), r.passing.size());
        QCOMPARE(*model.PairAt(3),
                 std::make_pair(std::size_t{r.passing[3].motorRow}, std::size_t{r.passing[3].gearboxRow}));
        for (int c = -1; c < kGearboxCheckCount; ++c) {
            model.SetShow({true, c < 0 ? std::nullopt : std::optional(static_cast<GearboxCheck>(c))});
            const auto& expected = failing[c < 0 ? kGearboxCheckCount : static_cast<std::size_t>(c)];
            QCOMPARE(model.ListedCount(), expected.size());
            if (c >= 0) {
                QCOMPARE(search->failing.byCheck[static_cast<std::size_t>(c)], expected.size());
            }
            std::size_t listed = 0;
            for (std::size_t page = 0; page < expected.size(); page += PairTableModel::kPageRows) {
                model.SetPageStart(page);
                QCOMPARE(model.PageStart(), page);
                for (int row = 0; row < model.rowCount(); ++row, ++listed) {
                    const auto pair = model.PairAt(row);
                    QVERIFY(pair.has_value());
                    if (*pair != expected[listed]) {
                        QFAIL(qPrintable(QString("check %1, pair %2: %3/%4, not %5/%6")
                                             .arg(c)
                                             .arg(listed)
                                             .arg(pair->first)
                                             .arg(pair->second)
                                             .arg(expected[listed].first)
                                             .arg(expected[listed].second)));
                    }
                }
            }
            QCOMPARE(listed, expected.size());
            QVERIFY(!model.PairAt(model.rowCount()).has_value());
        }
    }

    // 25 motors alike with 9,000 slow gearheads: 225,000 pairs, each failing
    // on its input speed, more than a page holds. The page says which pairs
    // it shows, the arrows turn to the rest, which goes on with motor 22 at
    // gearhead row 2,000 (200,000 = 22 x 9,000 + 2,000).
    void longListComesAPageAtATime() {
        QByteArray motors =
            "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
            "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";
        for (int m = 0; m < 25; ++m) {
            motors += "M15-" + QByteArray::number(m) + ";MX drive;1500;0.0012;4.77;14;20;50;3000\n";
        }
        QByteArray rows;
        for (int g = 0; g < 9000; ++g) {
            rows += "slow " + QByteArray::number(g) + ";PX070;10;0.97;5.7e-05;81;126;251;600;700\n";
        }
        OpenTable(motors.constData(), rows);
        window_->bbCalculateClick();
        QVERIFY(QTest::qWaitFor([this] { return !window_->GearboxSearchRunning(); }, 30000));
        QVERIFY(Find<QLabel>("stPairs")->text().startsWith("No motor passes"));
        ShowPairs("Failing pairs (225000)");
        QAbstractItemModel* m = Table()->model();
        QCOMPARE(m->rowCount(), 200000);
        auto* back = Find<QToolButton>("bbPairsBack");
        auto* on = Find<QToolButton>("bbPairsOn");
        QCOMPARE(Find<QLabel>("stPairsPage")->text(), QString("Pairs 1 to 200000 of 225000"));
        QVERIFY(!back->isEnabled() && on->isEnabled());
        QCOMPARE(m->index(199999, 1).data().toString(), QString("M15-22"));
        QCOMPARE(m->index(199999, 2).data().toString(), QString("slow 1999"));

        QTest::mouseClick(on, Qt::LeftButton);
        QCOMPARE(m->rowCount(), 25000);
        QCOMPARE(Find<QLabel>("stPairsPage")->text(), QString("Pairs 200001 to 225000 of 225000"));
        QVERIFY(back->isEnabled() && !on->isEnabled());
        QCOMPARE(m->index(0, 1).data().toString(), QString("M15-22"));
        QCOMPARE(m->index(0, 2).data().toString(), QString("slow 2000"));
        QCOMPARE(m->index(0, 5).data().toString(), QString("input speed"));
        QVERIFY(Detail().startsWith("MX drive: M15-22 with slow 2000 (i = 10) fails on the input speed"));
        QVERIFY(!Find<QPushButton>("bbUsePair")->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(m->rowCount(), 200000);
    }

    // A file with a bad row is refused whole: its faults in a box by row and
    // column, no gearbox catalogue in use, the page says none is open.
    void refusedFileLoadsNothing() {
        Find<QTabWidget>("PageControl1")->setCurrentWidget(Page());
        const QString bad = Write("bad.csv", QByteArray(kHeadings) +
                                                 "PX070-10;PX070;10;0.97;5.7e-05;81;126;251;3100;7500\n"
                                                 "PX070-5;PX070;-5;1.5;5.7e-05;81;126;251;3100;7500\n");
        dialogs_.fileAnswers.push_back(bad.toStdString());
        QTest::mouseClick(Find<QPushButton>("bbOpenGearboxes"), Qt::LeftButton);
        QVERIFY(!S().gearboxes().has_value());
        QCOMPARE(dialogs_.messages.size(), std::size_t(1));
        const std::string& box = dialogs_.messages.front();
        QVERIFY2(box.rfind("The gearbox catalogue was not used; nothing of it was loaded:", 0) == 0,
                 box.c_str());
        QVERIFY2(box.find("row 3") != std::string::npos, box.c_str());
        QVERIFY(Find<QLabel>("stGearboxFacts")->text().startsWith("No gearbox catalogue is open."));
        QVERIFY(window_->recentGearboxes().empty());
    }

    // Save writes the gearbox catalogue's name and digest; a restart that
    // opens the project finds it again among the recent gearbox catalogues.
    // A project without the keys names none.
    void projectRemembersItsGearboxCatalogue() {
        OpenTable();
        const QString project = folder_->filePath("table.vzt");
        dialogs_.fileAnswers.push_back(project.toStdString());
        QVERIFY(SaveProjectAs(S()));
        IniFile ini;
        QVERIFY(ini.LoadFromFile(project.toStdString()));
        QCOMPARE(ini.ReadString("File", "GearboxCatalogue", ""), std::string("gearheads.csv"));
        // sha256sum of the file's bytes.
        QCOMPARE(ini.ReadString("File", "GearboxCatalogueSHA256", ""),
                 std::string("6b74de6e50e205d14127d021ce8d185e2c4b941d639f306ae635e90bc4f6fc12"));

        window_.reset();
        QVERIFY(StartAgain());
        QVERIFY(!S().gearboxes().has_value());
        QVERIFY(window_->OpenFile(project));
        QVERIFY(S().gearboxes().has_value());
        QCOMPARE(S().gearboxes()->catalogue.name, std::string("gearheads.csv"));
        QVERIFY(!S().modified());

        // An old project: no gearbox catalogue named.
        IniFile old;
        QVERIFY(old.LoadFromFile(HARVEL_SOURCE_DIR "/examples/ballscrew.vzt"));
        const ProjectReadResult read = ReadProjectFile(old, S().items());
        QVERIFY(read.candidate.has_value());
        QVERIFY(read.candidate->gearboxes.name.empty());
        QVERIFY(read.candidate->gearboxes.sha256.empty());
    }
};

QTEST_MAIN(GearboxWindowTest)
#include "GearboxWindowTest.moc"
