// A catalogue of the user's own in the window, offscreen: opened from the
// Motor Data page, its motors in the table, the matches, the detail and the
// PDF report; the chooser switching between it and the built-in one; a
// project that remembers it, finds it again and says when it is gone.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>

#include "MainWindowFixture.h"
#include "ui/Harvel.h"
#include "ui/Harvel_Actions.h"

using namespace harvel;
using namespace harvel::ui;
using harvel::test::ReadAll;

namespace {

// Two motors of one series that pass on the ball screw example (the 400 W
// and 750 W figures of the catalogue format's example).
constexpr char kOwn[] =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
    "ZX-400;Zeta;400;0.000034;1.27;3.82;8;30;5000\n"
    "ZX-750;Zeta;750;0.000108;2.39;7.16;14;30;5000\n";

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The text of a PDF by pdftotext; empty when that is not installed.
QString PdfText(const QString& pdf) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        return {};
    }
    QProcess process;
    process.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

}  // namespace

class UserCatalogueWindowTest : public test::MainWindowTestBase {
    Q_OBJECT

private:
    QTemporaryDir files_;

    QComboBox* Chooser() { return Find<QComboBox>("cbCatalogue"); }
    QString Own() { return files_.filePath("own.csv"); }

    void OpenOwnFromThePage() {
        QVERIFY(Write(Own(), kOwn));
        dialogs_.fileAnswers.push_back(Own().toStdString());
        Find<QPushButton>("bbOpenCatalogue")->click();
        QCOMPARE(QString::fromStdString(S().catalogueName()), QString("own.csv"));
    }

    // What the matches grid lists, one model a row.
    QStringList MatchedModels() {
        QStringList models;
        for (int r = 1; r < S().sgMotorRlt().RowCount(); ++r) {
            models << QString::fromStdString(S().sgMotorRlt().Cell(1, r));
        }
        return models;
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() { QVERIFY(StartFresh()); }

    void cleanup() { window_.reset(); }

    void theOwnMotorsAreInTheMatchesTheDetailAndThePdf() {
        QVERIFY(window_->OpenFile(HARVEL_SOURCE_DIR "/examples/ballscrew.vzt"));
        window_->bbCalculateClick();
        QCOMPARE(S().resultState(), ResultState::Current);

        OpenOwnFromThePage();
        // The results of the built-in catalogue are gone; the page shows the file.
        QCOMPARE(S().resultState(), ResultState::None);
        QCOMPARE(Find<QLabel>("statusLine")->text(), QString());  // no count of the built-in matches
        QCOMPARE(Chooser()->currentText(), QString("own.csv"));
        QVERIFY(Find<QLabel>("stCatalogueFacts")->text().startsWith("2 motors in 1 drive series, SHA-256 "));
        QVERIFY(Find<QLabel>("stCatalogueFacts")->text().contains(Own()));
        QCOMPARE(Find<QTableView>("sgMotor")->model()->rowCount(), 2);
        QVERIFY(window_->windowTitle().contains('*'));  // the project now names another catalogue

        window_->bbCalculateClick();
        QCOMPARE(S().resultState(), ResultState::Current);
        QCOMPARE(MatchedModels(), QStringList({"ZX-400", "ZX-750"}));
        QCOMPARE(Find<QLabel>("stMatchCatalogue")->text(),
                 QString("The matches come from the motor catalogue: own.csv"));
        window_->OpenMatchDetail(2);
        QVERIFY(Find<QPlainTextEdit>("meSingleRlt")->toPlainText().contains("ZX-750"));

        const QString pdf = files_.filePath("own.pdf");
        dialogs_.fileAnswers.push_back(pdf.toStdString());
        QTimer::singleShot(0, this,
                           [this] { window_->actionsDialog()->findChild<QPushButton*>("BitBtn5")->click(); });
        window_->tbSavePdfClick();
        QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
        const QString text = PdfText(pdf);
        if (text.isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        QVERIFY2(text.contains("Motor catalogue: own.csv (SHA-256 " +
                               QString::fromStdString(S().catalogueSha256())),
                 qPrintable(text.left(400)));
        QVERIFY(text.contains("ZX-400") && text.contains("ZX-750"));
        QVERIFY(!text.contains("QM-104"));  // no motor of the built-in catalogue
    }

    void theChooserSwitchesAndAProjectFindsItsCatalogueAgain() {
        OpenOwnFromThePage();
        QCOMPARE(window_->recentCatalogues().size(), std::size_t{1});
        QCOMPARE(Chooser()->count(), 2);  // built-in, own.csv

        emit Chooser()->activated(0);
        QVERIFY(S().builtInCatalogue());
        QCOMPARE(Chooser()->currentIndex(), 0);
        QCOMPARE(Find<QTableView>("sgMotor")->model()->rowCount(), kBuiltInMotorCount);
        emit Chooser()->activated(1);
        QCOMPARE(QString::fromStdString(S().catalogueName()), QString("own.csv"));
        QCOMPARE(Chooser()->currentIndex(), 1);

        const QString project = files_.filePath("axis.vzt");
        dialogs_.fileAnswers.push_back(project.toStdString());
        window_->tbSaveAsClick();
        QVERIFY(!S().modified());

        // A restart finds the recent catalogue in the settings, starts on the
        // built-in one and takes the project's catalogue when it is opened.
        QVERIFY(StartAgain());
        QVERIFY(S().builtInCatalogue());
        QCOMPARE(Chooser()->count(), 2);
        QVERIFY(window_->OpenFile(project));
        QCOMPARE(QString::fromStdString(S().cataloguePath()), Own());
        QVERIFY(!S().modified());
        QVERIFY(dialogs_.messages.empty());

        // Gone: the built-in catalogue, and the project says so.
        QVERIFY(QFile::remove(Own()));
        window_->UseBuiltInCatalogue();
        QVERIFY(window_->OpenFile(project));
        QVERIFY(S().builtInCatalogue());
        QCOMPARE(dialogs_.messages.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(dialogs_.messages[0]).contains("neither in the project's folder"));
        // The Motor Data page names the catalogue the project keeps for Save.
        QVERIFY(Find<QLabel>("stCatalogueFacts")
                    ->text()
                    .startsWith("Built-in catalogue, in place of the project's \"own.csv\"\n"));
        // The recent entry of a file that is gone leaves the list when picked.
        emit Chooser()->activated(1);
        QVERIFY(S().builtInCatalogue());
        QVERIFY(window_->recentCatalogues().empty());
        QCOMPARE(Chooser()->count(), 1);
        QVERIFY(QString::fromStdString(dialogs_.messages.back())
                    .startsWith("The catalogue file is no longer there"));
    }
};

QTEST_MAIN(UserCatalogueWindowTest)
#include "UserCatalogueWindowTest.moc"
