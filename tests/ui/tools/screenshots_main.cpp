// Takes screenshots of the main window as a user sees it: every mechanism
// opened from its example project and calculated, in the chosen languages
// and unit systems, at the window size given. The pictures go to the output
// folder as <size>-<scale>-<language>-<unit>-<mechanism>.png.
//
//   harvel_screenshots OUT WIDTHxHEIGHT LANGUAGES UNITS [MECHANISMS] [PAGE]
//   e.g. harvel_screenshots shots 1366x768 0,1,6,5 SI,MI 1,2,3,4,5,6,7 matches
//
// PAGE picks the result page shown: process, result, matches, options or detail (the
// first match's detail); stale shows the matches after V was changed
// without calculating again; refused calculates with V = "abc" (and, where
// there is one, ML = -50); pdf writes the PDF report with everything chosen
// instead of a picture (explorer-pdf: with the ratio explorer's page too);
// explorer shows the ratio explorer once its search is done; gearboxes shows the Gearboxes page with a
// gearbox catalogue of its own once its search is done (gearboxes-failing: its failing pairs, the first one's
// detail); density shows the density table; inertia shows
// the inertia calculator opened on the project, with the shape of the number in MECHANISMS and its mass
// computed from its size; limits shows the first match's detail sized against tests/data/limits_catalogue.csv
// (motors with a rated envelope, a peak time and a thermal time constant). Run it under Xvfb
// (scripts/screenshots.sh does).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "engine/RatioExplorer.h"
#include "files/SessionFiles.h"
#include "model/CatalogueFile.h"
#include "model/NumberText.h"
#include "ui/Harvel.h"
#include "ui/Harvel_Inertia.h"
#include "ui/PdfReport.h"
#include "ui/RatioExplorerPainter.h"

using namespace harvel;

namespace {

const char* const kExamples[] = {"ballscrew", "rackpinion", "rollfeed", "rotarytable",
                                 "wheelcart", "conveyor",   "elevator"};

QList<int> Numbers(const QString& list) {
    QList<int> numbers;
    for (const QString& part : list.split(',', Qt::SkipEmptyParts)) {
        numbers << part.toInt();
    }
    return numbers;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 5) {
        std::fprintf(stderr,
                     "usage: harvel_screenshots OUT WIDTHxHEIGHT LANGUAGES UNITS [MECHANISMS] [PAGE]\n");
        return 2;
    }
    const QString out = args[1];
    const QStringList size = args[2].split('x');
    const QList<int> languages = Numbers(args[3]);
    const QStringList units = args[4].split(',');
    const QList<int> mechanisms = Numbers(args.size() > 5 ? args[5] : "1,2,3,4,5,6,7");
    const QString page = args.size() > 6 ? args[6] : "matches";
    const bool gearboxes = page == "gearboxes" || page == "gearboxes-failing";
    QDir().mkpath(out);
    const QString scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR") : "1";

    RecordingDialogs dialogs;  // boxes are recorded, not shown
    QDir settings = QDir::temp();
    const QString settingsFolder = settings.filePath("harvel-screenshots");
    QDir().mkpath(settingsFolder);

    ui::THarvel_F window(QString(HARVEL_PROGRAM_DIR), settingsFolder, &dialogs);
    window.resize(size.value(0).toInt(), size.value(1).toInt());
    window.show();
    if (page == "catalogue") {
        // A catalogue of the user's: the first twelve built-in motors under a
        // file name of its own.
        std::vector<CatalogueMotor> motors = BuiltInCatalogueMotors();
        motors.resize(12);
        const QString path = QDir(settingsFolder).filePath("plant-motors.csv");
        QFile file(path);
        const std::string bytes = WriteCatalogue(motors);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                                    static_cast<qint64>(bytes.size())) {
            return 1;
        }
        file.close();
        if (!window.OpenCatalogueFile(path)) {
            return 1;
        }
    }
    if (gearboxes) {
        // A gearbox catalogue of three sizes at five ratios each.
        std::string bytes =
            "model;series;ratio [-];efficiency [-];inputInertia [kg*m^2];nominalOutputTorque [N*m];"
            "accelerationOutputTorque [N*m];emergencyStopOutputTorque [N*m];nominalInputSpeed [rpm];"
            "maxInputSpeed [rpm]\n";
        const struct {
            const char* size;
            double inertia, t2n, t2b, t2not, n1n, n1max;
        } sizes[] = {{"PX060", 2.5e-5, 20, 32, 64, 4000, 8000},
                     {"PX090", 8.0e-5, 60, 96, 190, 3500, 7000},
                     {"PX120", 3.2e-4, 160, 260, 520, 3000, 6000}};
        for (const auto& g : sizes) {
            for (int ratio : {3, 5, 10, 20, 50}) {
                bytes += std::string(g.size) + "-" + std::to_string(ratio) + ";" + g.size + ";" +
                         std::to_string(ratio) + ";" + (ratio <= 10 ? "0.97" : "0.94") + ";" +
                         FormatNumber(g.inertia) + ";" + FormatNumber(g.t2n) + ";" + FormatNumber(g.t2b) +
                         ";" + FormatNumber(g.t2not) + ";" + FormatNumber(g.n1n) + ";" +
                         FormatNumber(g.n1max) + "\n";
            }
        }
        const QString path = QDir(settingsFolder).filePath("gearheads.csv");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                                    static_cast<qint64>(bytes.size())) {
            return 1;
        }
        file.close();
        if (!window.OpenGearboxFile(path)) {
            return 1;
        }
    }
    if (page == "limits" && !window.OpenCatalogueFile(HARVEL_SOURCE_DIR "/tests/data/limits_catalogue.csv")) {
        return 1;
    }
    for (int language : languages) {
        window.cbLagChange(language);
        for (const QString& unit : units) {
            for (int number : mechanisms) {
                if (number < 1 || number > 7) {
                    continue;
                }
                // In imperial units the example of those units where there is one.
                QString project = QString(HARVEL_SOURCE_DIR "/examples/%1.vzt").arg(kExamples[number - 1]);
                const QString imperial =
                    QString(HARVEL_SOURCE_DIR "/examples/%1-imperial.vzt").arg(kExamples[number - 1]);
                if (unit == "MI" && QFile::exists(imperial)) {
                    project = imperial;
                }
                OpenProjectFile(window.session(), project.toStdString());
                const UnitSystem system = unit == "MI" ? UnitSystem::MI : UnitSystem::SI;
                if (window.session().unitSystem() != system) {
                    window.SetUnitSystem(system);
                }
                window.FormActivate();
                window.bbCalculateClick();
                auto* lower = window.findChild<QTabWidget*>("PageControl1");
                const char* pageName = page == "process"  ? "tsCalculation"
                                       : page == "result" ? "tsPar3"
                                                          : "tsMatch";
                if (page == "pdf" || page == "explorer-pdf") {
                    const int matches = window.session().sgMotorRlt().RowCount() - 1;
                    std::optional<ui::ExplorerFigure> explorer;
                    if (page == "explorer-pdf") {
                        explorer = ui::ExplorerFigureOf(window.session());
                        explorer->exploration = ExploreRatios(ExplorerMotorsOf(window.session()),
                                                              CalculateOracle(window.session()));
                    }
                    const std::optional<std::string> pdf = ui::BuildPdfReport(
                        window.session(), ReportSelection::Everything(matches), window.tables(),
                        window.shownDigits(), explorer ? &*explorer : nullptr);
                    const QString name =
                        QString("%1/lang%2-%3-m%4.pdf").arg(out).arg(language).arg(unit).arg(number);
                    QFile file(name);
                    if (!pdf || !file.open(QIODevice::WriteOnly) ||
                        file.write(pdf->data(), static_cast<qint64>(pdf->size())) !=
                            static_cast<qint64>(pdf->size())) {
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                        return 1;
                    }
                    std::printf("%s\n", qPrintable(name));
                    continue;
                }
                const QString name = QString("%1/%2-x%3-lang%4-%5-m%6-%7.png")
                                         .arg(out, args[2], scale)
                                         .arg(language)
                                         .arg(unit)
                                         .arg(number)
                                         .arg(page);
                if (page == "inertia") {
                    ui::THarvel_Inertia_F* inertia = window.inertiaDialog();
                    // As the reducer's hot spot opens it: in the project's units,
                    // held to its 1/RN.
                    inertia->OpenFor(InertiaTarget::JR, window.session().unitSystem(),
                                     window.session().DensitySI(), window.session().items()[P::RN].dV);
                    inertia->findChild<QCheckBox*>("cbCalWeight")->setChecked(true);
                    inertia->show();
                    inertia->findChild<QComboBox*>("cbMode")->setCurrentIndex(number - 1);
                    for (int i = 0; i < 5; ++i) {
                        QApplication::processEvents();
                    }
                    inertia->grab().save(name);
                    inertia->hide();
                    std::printf("%s\n", qPrintable(name));
                    continue;
                }
                SizingSession& session = window.session();
                const int speedRow = session.sgPar1().RowOfItem(P::V);
                if (page == "detail" || page == "limits") {
                    window.OpenMatchDetail(1);
                } else if (page == "stale") {
                    window.OpenMatchDetail(1);
                    session.TypeValue(GridId::Par1, speedRow, "40");
                    lower->setCurrentWidget(lower->findChild<QWidget*>("tsMatch"));
                } else if (page == "options") {
                    auto* upper = window.findChild<QTabWidget*>("PageControl2");
                    upper->setCurrentWidget(upper->findChild<QWidget*>("TabSheet1"));
                    lower->setCurrentWidget(lower->findChild<QWidget*>("tsMatch"));
                } else if (page == "refused") {
                    session.TypeValue(GridId::Par1, speedRow, "abc");
                    if (const int massRow = session.sgPar1().RowOfItem(P::ML); massRow > 0) {
                        session.TypeValue(GridId::Par1, massRow, "-50");
                    }
                    window.bbCalculateClick();
                } else if (page == "explorer") {
                    lower->setCurrentWidget(lower->findChild<QWidget*>("tsExplorer"));
                    QElapsedTimer waited;
                    waited.start();
                    while (window.ExplorerRunning() && waited.elapsed() < 60000) {
                        QApplication::processEvents(QEventLoop::AllEvents, 50);
                    }
                } else if (gearboxes) {
                    lower->setCurrentWidget(lower->findChild<QWidget*>("tsGearboxes"));
                    QElapsedTimer waited;
                    waited.start();
                    while (window.GearboxSearchRunning() && waited.elapsed() < 60000) {
                        QApplication::processEvents(QEventLoop::AllEvents, 50);
                    }
                    // The failing pairs, the first one's detail.
                    auto* show = window.findChild<QComboBox*>("cbShowPairs");
                    if (show != nullptr) {
                        const int choice = page == "gearboxes-failing" ? 1 : 0;
                        show->setCurrentIndex(choice);
                        emit show->activated(choice);
                    }
                } else if (page == "catalogue") {
                    auto* upper = window.findChild<QTabWidget*>("PageControl2");
                    upper->setCurrentWidget(upper->findChild<QWidget*>("tsMotor"));
                    lower->setCurrentWidget(lower->findChild<QWidget*>("tsMatch"));
                } else if (page == "density") {
                    auto* upper = window.findChild<QTabWidget*>("PageControl2");
                    upper->setCurrentWidget(upper->findChild<QWidget*>("tsDensity"));
                } else {
                    lower->setCurrentWidget(lower->findChild<QWidget*>(pageName));
                }
                for (int i = 0; i < 5; ++i) {
                    QApplication::processEvents();
                }
                window.grab().save(name);
                std::printf("%s\n", qPrintable(name));
                // The detail's charts in full, also where the window shows
                // them scrolled.
                if (gearboxes) {
                    // The explorer's chart with the catalogue's ratios marked.
                    lower->setCurrentWidget(lower->findChild<QWidget*>("tsExplorer"));
                    QElapsedTimer waited;
                    waited.start();
                    while (window.ExplorerRunning() && waited.elapsed() < 60000) {
                        QApplication::processEvents(QEventLoop::AllEvents, 50);
                    }
                    for (int i = 0; i < 5; ++i) {
                        QApplication::processEvents();
                    }
                    if (auto* view = window.findChild<QWidget*>("explorerView")) {
                        const QString chart = QString(name).replace(".png", "-explorer.png");
                        view->grab().save(chart);
                        std::printf("%s\n", qPrintable(chart));
                    }
                }
                if (page == "explorer") {
                    if (auto* view = window.findChild<QWidget*>("explorerView")) {
                        const QString chart = QString(name).replace(".png", "-chart.png");
                        view->grab().save(chart);
                        std::printf("%s\n", qPrintable(chart));
                    }
                }
                if (page == "detail" || page == "limits") {
                    if (auto* view = window.findChild<QWidget*>("utilisationView")) {
                        const QString charts = QString(name).replace(".png", "-charts.png");
                        view->grab().save(charts);
                        std::printf("%s\n", qPrintable(charts));
                    }
                }
            }
        }
    }
    return 0;
}
