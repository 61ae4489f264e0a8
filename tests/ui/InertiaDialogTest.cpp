// The inertia calculator dialog driven through its real widgets: mode
// choice, the weight check box, typing into the in-place editor, the
// material list, Calculate, and leaving with "代入" or "取消".

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <memory>

#include "engine/UserDialogs.h"
#include "text/LanguageTables.h"
#include "ui/Harvel_Inertia.h"
#include "ui/PictureBox.h"

namespace IX = harvel::IX;
using harvel::LanguageTables;
using harvel::ui::PictureBox;
using harvel::ui::THarvel_Inertia_F;

namespace {

// A program folder with the pictures (all, or all but the listed ones).
std::unique_ptr<QTemporaryDir> MakeProgramFolder(const QStringList& without = {}) {
    auto dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dir->filePath("icons"));
    for (int n = 1; n <= 7; ++n) {
        const QString name = QStringLiteral("Inertia00%1.jpg").arg(n);
        if (!without.contains(name)) {
            QFile::copy(QStringLiteral(HARVEL_PICTURE_DIR "/") + name, dir->filePath("icons/" + name));
        }
    }
    return dir;
}

QStringList ColumnTexts(const QTableWidget* table, int col) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        texts << (table->item(row, col) ? table->item(row, col)->text() : QString());
    }
    return texts;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

int RowOf(const QTableWidget* table, const QString& abbr) {
    return static_cast<int>(ColumnTexts(table, 0).indexOf(abbr));
}

void ClickCell(QTableWidget* table, int row, int col) {
    const QRect rect = table->visualRect(table->model()->index(row, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

class InertiaDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<THarvel_Inertia_F> dialog_;
    harvel::RecordingDialogs recorder_;
    std::vector<std::string>& messages_ = recorder_.messages;

    template <typename T>
    T* Find(const char* name) {
        T* widget = dialog_->findChild<T*>(name);
        if (widget == nullptr) {
            qFatal("no widget %s", name);
        }
        return widget;
    }

    void Open(const LanguageTables* texts = nullptr) {
        dialog_ = std::make_unique<THarvel_Inertia_F>(texts, folder_->path(), &recorder_);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    void ChooseMode(int number) {
        auto* mode = Find<QComboBox>("cbMode");
        mode->setFocus();
        while (mode->currentIndex() + 1 < number) {
            QTest::keyClick(mode, Qt::Key_Down);
        }
        while (mode->currentIndex() + 1 > number) {
            QTest::keyClick(mode, Qt::Key_Up);
        }
        QCOMPARE(mode->currentIndex(), number - 1);
    }

    void CheckWeight(bool on) {
        auto* box = Find<QCheckBox>("cbCalWeight");
        if (box->isChecked() != on) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QCOMPARE(box->isChecked(), on);
    }

    // Opens the value editor on `abbr` of a grid and types `text` key by key.
    void TypeValue(QTableWidget* table, const QString& abbr, const QString& text) {
        const int row = RowOf(table, abbr);
        QVERIFY2(row >= 0, qPrintable(abbr));
        ClickCell(table, row, 1);
        auto* edit = Find<QLineEdit>("edValue");
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->parentWidget(), table->viewport());
        QTest::keyClicks(edit, text);
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() {
        messages_.clear();
        folder_ = MakeProgramFolder();
    }

    void cleanup() { dialog_.reset(); }

    void missingFirstPictureIsReportedAndStopsTheStart() {
        folder_ = MakeProgramFolder({"Inertia001.jpg"});
        THarvel_Inertia_F dialog(nullptr, folder_->path(), &recorder_);
        QVERIFY(!dialog.StartedOk());
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY2(Q(messages_[0]).contains("icons/Inertia001.jpg"), messages_[0].c_str());
    }

    void startsInMode1WithTheDefaults() {
        Open();
        QVERIFY(dialog_->StartedOk());
        QVERIFY(messages_.empty());
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("慣量計算"));
        QCOMPARE(dialog_->size(), QSize(820, 510));
        auto* inertia = Find<QTableWidget>("sgInertia");
        QVERIFY(!Find<QTableWidget>("sgWeight")->isVisible());
        QCOMPARE(inertia->geometry().top(), 60);
        QCOMPARE(inertia->height(), 320);
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"m", "R0", ""}));
        QCOMPARE(ColumnTexts(inertia, 1), QStringList({"3", "6", ""}));
        QCOMPARE(ColumnTexts(inertia, 4), QStringList({"1, IDX=1", "2, IDX=4", ""}));
        QCOMPARE(inertia->horizontalHeaderItem(1)->text(), QStringLiteral("參數值"));
        QCOMPARE(inertia->horizontalHeaderItem(3)->text(), QStringLiteral("說明"));
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I=54"));
        QCOMPARE(Find<PictureBox>("Image1")->size(), QSize(340, 200));
        QVERIFY(!Find<PictureBox>("Image1")->image().isNull());
        QVERIFY(Find<QLabel>("stFormula")->text().startsWith(" I = m * R0^2 /2"));
    }

    void modeChangeShowsPictureFormulaGridsAndResult() {
        Open();
        ChooseMode(6);
        auto* inertia = Find<QTableWidget>("sgInertia");
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"D1", "D2", "m1", "m2", ""}));
        QCOMPARE(Find<PictureBox>("Image1")->size(), QSize(250, 280));
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I1=27\n I2=6\n I=40.5"));
        QVERIFY(Find<QLabel>("stFormula")->text().endsWith("換算至馬達端總慣量 I  = I1 + I2 * (D1/D2)^2"));
        QCOMPARE(dialog_->Result(), 40.5);

        CheckWeight(true);
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"W", ""}));
        QCOMPARE(ColumnTexts(Find<QTableWidget>("sgWeight"), 0), QStringList({"ρ", "D1", "D2", "W", ""}));

        ChooseMode(3);  // no weight rows even with the weight computed
        QCOMPARE(Find<QTableWidget>("sgWeight")->rowCount(), 1);
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"L", "ρ", "R0", ""}));
        QVERIFY(messages_.empty());
    }

    void weightCheckBoxAndWeightStep() {
        Open();
        CheckWeight(true);
        auto* weight = Find<QTableWidget>("sgWeight");
        auto* inertia = Find<QTableWidget>("sgInertia");
        QVERIFY(weight->isVisible());
        QVERIFY(Find<QPushButton>("bbCalWeight")->isVisible());
        QCOMPARE(inertia->geometry().top(), 220);
        QCOMPARE(inertia->height(), 160);
        QCOMPARE(ColumnTexts(weight, 0), QStringList({"L", "ρ", "R0", ""}));
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"R0", ""}));

        QTest::mouseClick(Find<QPushButton>("bbCalWeight"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("stMrlt")->text(), QStringLiteral(" m=226.194671058465"));  // 36 × π × 2
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I=54"));                // not recalculated
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I=4071.50407905237"));  // 36 × m / 2

        CheckWeight(false);
        QVERIFY(!weight->isVisible());
        QCOMPARE(inertia->geometry().top(), 60);
        QCOMPARE(ColumnTexts(inertia, 1), QStringList({"226.194671058465", "6", ""}));
    }

    void typedValuesCountOnlyAfterCalculate() {
        Open();
        auto* inertia = Find<QTableWidget>("sgInertia");
        TypeValue(inertia, "R0", "0.5");
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 0.5);
        QCOMPARE(inertia->item(RowOf(inertia, "R0"), 1)->text(), QStringLiteral("0.5"));
        // "代入" before "Calculate" hands back the inertia from before the edits.
        QTimer::singleShot(0, this,
                           [this] { QTest::mouseClick(Find<QPushButton>("bbReplace"), Qt::LeftButton); });
        QCOMPARE(dialog_->exec(), int(QDialog::Accepted));
        QCOMPARE(dialog_->Result(), 54.0);

        // Opening again recalculates from the current values (0.25 × 3 / 2).
        QTimer::singleShot(0, this, [this] {
            QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I=0.375"));
            QTest::mouseClick(Find<QPushButton>("bbCancel"), Qt::LeftButton);
        });
        QCOMPARE(dialog_->exec(), int(QDialog::Rejected));
        QCOMPARE(dialog_->Result(), 0.375);
    }

    void calculateThenReplaceHandsBackTheNewInertia() {
        Open();
        ChooseMode(2);
        auto* inertia = Find<QTableWidget>("sgInertia");
        TypeValue(inertia, "m", "10");
        TypeValue(inertia, "RI", "4");
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QVERIFY(!Find<QLineEdit>("edValue")->isVisible());
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I=260"));  // (36 + 16) × 10 / 2
        QCOMPARE(ColumnTexts(inertia, 1), QStringList({"10", "6", "4", ""}));
        QTimer::singleShot(0, this,
                           [this] { QTest::mouseClick(Find<QPushButton>("bbReplace"), Qt::LeftButton); });
        QCOMPARE(dialog_->exec(), int(QDialog::Accepted));
        QCOMPARE(dialog_->Result(), 260.0);
    }

    void textThatIsNotYetANumberMarksTheCell() {
        Open();
        auto* inertia = Find<QTableWidget>("sgInertia");
        const int row = RowOf(inertia, "R0");
        TypeValue(inertia, "R0", "-");
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 6.0);
        QCOMPARE(inertia->item(row, 1)->text(), QStringLiteral("-"));
        QVERIFY(inertia->item(row, 1)->background().style() != Qt::NoBrush);
        QVERIFY(!inertia->item(row, 1)->toolTip().isEmpty());
        QTest::keyClicks(Find<QLineEdit>("edValue"), "2e");
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, -2.0);
        QVERIFY(inertia->item(row, 1)->background().style() != Qt::NoBrush);
        QTest::keyClicks(Find<QLineEdit>("edValue"), "1");
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, -20.0);
        QCOMPARE(inertia->item(row, 1)->background().style(), Qt::NoBrush);
        // No message box while typing, and Enter does not close the dialog.
        QTest::keyClick(Find<QLineEdit>("edValue"), Qt::Key_Return);
        QVERIFY(dialog_->isVisible());
        QVERIFY(messages_.empty());
    }

    void upKeyMovesTheEditorToTheRowAbove() {
        Open();
        auto* inertia = Find<QTableWidget>("sgInertia");
        TypeValue(inertia, "R0", "7");
        QTest::keyClick(Find<QLineEdit>("edValue"), Qt::Key_Up);
        auto* edit = Find<QLineEdit>("edValue");
        QCOMPARE(inertia->currentRow(), RowOf(inertia, "m"));
        QCOMPARE(edit->text(), QStringLiteral("3"));
        QCOMPARE(edit->geometry(), inertia->visualRect(inertia->model()->index(RowOf(inertia, "m"), 1)));
        QCOMPARE(dialog_->calculator().Items[IX::m].dV, 3.0);
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 7.0);
        QTest::keyClick(edit, Qt::Key_Up);  // the first row stays
        QCOMPARE(inertia->currentRow(), RowOf(inertia, "m"));
    }

    void materialListFillsTheDensity() {
        Open();
        CheckWeight(true);
        auto* weight = Find<QTableWidget>("sgWeight");
        const int rho = RowOf(weight, "ρ");
        ClickCell(weight, rho, 1);
        auto* list = Find<QComboBox>("cbCBX");
        QVERIFY(list->isVisible());
        QVERIFY(!Find<QLineEdit>("edValue")->isVisible());
        QCOMPARE(list->width(), weight->columnWidth(1));
        QCOMPARE(list->count(), 16);
        QCOMPARE(list->itemText(0), QStringLiteral("鋨[osmium]22660"));
        QCOMPARE(list->itemText(11), QStringLiteral("鐵[iron]7870"));

        list->showPopup();
        QCOMPARE(list->width(), 200);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QAbstractItemView* view = list->view();
        view->scrollTo(view->model()->index(11, 0));  // the list shows ten entries at a time
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(11, 0)).center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(weight->item(rho, 1)->text(), QStringLiteral("7870"));
        QCOMPARE(dialog_->calculator().Items[IX::Rho].dV, 7870.0);

        QTest::mouseClick(Find<QPushButton>("bbCalWeight"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("stMrlt")->text(), QStringLiteral(" m=1780152.06123012"));  // 36 × π × 2 × 7870
    }

    void innerRadiusAboveOuterWarnsOnCellSelection() {
        Open();
        ChooseMode(2);
        CheckWeight(true);
        auto* inertia = Find<QTableWidget>("sgInertia");
        TypeValue(inertia, "RI", "7");
        QVERIFY(messages_.empty());
        ClickCell(inertia, RowOf(inertia, "R0"), 1);
        QCOMPARE(messages_.size(), size_t(1));
        QCOMPARE(Q(messages_[0]), QStringLiteral("內半徑 !> 外半徑"));
        auto* weight = Find<QTableWidget>("sgWeight");
        ClickCell(weight, RowOf(weight, "L"), 1);
        QCOMPARE(messages_.size(), size_t(2));
        ClickCell(weight, RowOf(weight, "L"), 3);  // outside the value column: nothing
        QCOMPARE(messages_.size(), size_t(2));
        QVERIFY(!Find<QLineEdit>("edValue")->isVisible());
    }

    void calculationErrorIsReportedAndKeepsTheResult() {
        Open();
        ChooseMode(5);
        auto* inertia = Find<QTableWidget>("sgInertia");
        TypeValue(inertia, "G2", "0");
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY(Q(messages_[0]).startsWith("Calculation Error!"));
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I1=27\n I2=6\n I=51"));
        QCOMPARE(dialog_->Result(), 51.0);
    }

    void laterMissingPictureLeavesTheDialogUsable() {
        folder_ = MakeProgramFolder({"Inertia003.jpg"});
        Open();
        QVERIFY(dialog_->StartedOk());
        ChooseMode(3);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY(Q(messages_[0]).contains("icons/Inertia003.jpg"));
        QVERIFY(Find<PictureBox>("Image1")->image().isNull());
        QCOMPARE(ColumnTexts(Find<QTableWidget>("sgInertia"), 0), QStringList({"L", "ρ", "R0", ""}));
        QCOMPARE(Find<QLabel>("stFormula")->text(), QStringLiteral(" I = 1/10 * π * ρ * R0^4 * L"));
        ChooseMode(4);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY(!Find<PictureBox>("Image1")->image().isNull());
    }

    void calculateAndReplaceRefuseATextThatIsNotANumber() {
        Open();
        auto* inertia = Find<QTableWidget>("sgInertia");
        const int row = RowOf(inertia, "R0");
        TypeValue(inertia, "R0", "1,5");
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 1.0);  // from the "1" typed on the way
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY2(Q(messages_[0]).startsWith(QStringLiteral("R0 (外半徑) = \"1,5\"")), messages_[0].c_str());
        QVERIFY2(Q(messages_[0]).contains("not a number"), messages_[0].c_str());
        QCOMPARE(inertia->currentRow(), row);
        QCOMPARE(inertia->currentColumn(), 1);
        QCOMPARE(inertia->item(row, 1)->text(), QStringLiteral("1,5"));  // not replaced by "1"
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I=54"));

        // "代入" keeps the dialog open with the same message; "取消" leaves.
        QTimer::singleShot(0, this, [this] {
            QTest::mouseClick(Find<QPushButton>("bbReplace"), Qt::LeftButton);
            QVERIFY(dialog_->isVisible());
            QCOMPARE(messages_.size(), size_t(2));
            QVERIFY(Q(messages_[1]).startsWith(QStringLiteral("R0 (外半徑) = \"1,5\"")));
            QTest::mouseClick(Find<QPushButton>("bbCancel"), Qt::LeftButton);
        });
        QCOMPARE(dialog_->exec(), int(QDialog::Rejected));

        // Corrected, it counts.
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
        TypeValue(inertia, "R0", "1.5");
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral(" I=3.375"));  // 1.5² × 3 / 2
    }

    void negativeValuesAreRefusedNamingTheCell() {
        Open();
        ChooseMode(2);
        auto* inertia = Find<QTableWidget>("sgInertia");
        TypeValue(inertia, "m", "-10");
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY2(Q(messages_[0]).startsWith(QStringLiteral("m (重量) = \"-10\"")), messages_[0].c_str());
        QVERIFY2(Q(messages_[0]).contains("negative"), messages_[0].c_str());
        QCOMPARE(dialog_->Result(), 91.5);  // (36 + 25) × 3 / 2, unchanged

        CheckWeight(true);
        auto* weight = Find<QTableWidget>("sgWeight");
        TypeValue(weight, "L", "-2");
        QTest::mouseClick(Find<QPushButton>("bbCalWeight"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(2));
        QVERIFY2(Q(messages_[1]).startsWith(QStringLiteral("L (長度) = \"-2\"")), messages_[1].c_str());
        QCOMPARE(weight->currentRow(), RowOf(weight, "L"));
    }

    // A steel disc, R0 0.05 m, L 0.1 m, density typed as 7870 kg/m³:
    // m = π × 0.05² × 0.1 × 7870 = 6.18108 kg, I = m × 0.05² / 2 = 0.0077264 kg·m².
    void calculateWithTheWeightTickedComputesTheWeightFirstAndTheDensityCanBeTyped() {
        Open();
        CheckWeight(true);
        auto* weight = Find<QTableWidget>("sgWeight");
        TypeValue(weight, "R0", "0.05");
        TypeValue(weight, "L", "0.1");
        const int rho = RowOf(weight, "ρ");
        ClickCell(weight, rho, 1);
        auto* list = Find<QComboBox>("cbCBX");
        QVERIFY(list->isVisible());
        QVERIFY(list->isEditable());
        QCOMPARE(list->currentText(), QStringLiteral("1"));
        QTest::keyClicks(list->lineEdit(), "7870");
        QCOMPARE(dialog_->calculator().Items[IX::Rho].dV, 7870.0);
        QCOMPARE(weight->item(rho, 1)->text(), QStringLiteral("7870"));

        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QVERIFY(messages_.empty());
        QVERIFY(std::abs(dialog_->calculator().Items[IX::m].dV - 6.18108) < 1e-5);
        QVERIFY2(std::abs(dialog_->Result() - 0.0077264) < 1e-7,
                 qPrintable(QString::number(dialog_->Result())));
        QVERIFY(Find<QLabel>("stIrlt")->text().startsWith(" I=0.00772635"));
        QCOMPARE(ColumnTexts(weight, 2).at(rho), QStringLiteral("kg/m^3"));
    }

    // The shipped tables in every language: the dialog's caption comes from
    // the table and every button and the check box show their whole text.
    void shippedCaptionsFitInEveryLanguage() {
        const QStringList captions = {"Inertia Calculation", "慣量計算",      "惯量计算",
                                      "Atalet Hesabı",       "관성 계산",     "คำนวณความเฉื่อย",
                                      "Trägheitsberechnung", "イナーシャ計算"};
        for (int lang = 0; lang < harvel::kLanguageCount; ++lang) {
            LanguageTables texts(HARVEL_DATA_DIR);
            texts.LanguageIndex = lang;
            texts.LoadLanguageTables();
            Open(&texts);
            QCOMPARE(dialog_->windowTitle(), captions[lang]);
            for (QAbstractButton* button : dialog_->findChildren<QAbstractButton*>()) {
                if (!button->isVisible() || button->objectName().isEmpty()) {
                    continue;
                }
                const QString what = QStringLiteral("language %1 %2 \"%3\"")
                                         .arg(lang)
                                         .arg(button->objectName(), button->text());
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(what));
                QVERIFY2(button->geometry().right() < dialog_->width(), qPrintable(what));
            }
            CheckWeight(true);  // shows the weight step's button
            auto* weightButton = Find<QPushButton>("bbCalWeight");
            QVERIFY(weightButton->width() >= weightButton->sizeHint().width());
            QVERIFY(weightButton->geometry().right() < Find<QLabel>("stMrlt")->geometry().left());
            dialog_.reset();
        }
    }

    void aCaptionSetByTheCallerStaysOverTheTablesCaption() {
        LanguageTables texts(HARVEL_DATA_DIR);
        texts.LoadLanguageTables();
        dialog_ = std::make_unique<THarvel_Inertia_F>(&texts, folder_->path(), &recorder_);
        dialog_->setWindowTitle(QStringLiteral("Inertia calculation: JC"));
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Inertia calculation: JC"));
        dialog_->hide();
        dialog_->setWindowTitle(QStringLiteral("Inertia calculation: JRO"));
        dialog_->show();
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Inertia calculation: JRO"));
    }

    void captionsAndNamesComeFromTheTables() {
        QFile captions(folder_->filePath("HarvelCaption.ini"));
        QVERIFY(captions.open(QIODevice::WriteOnly));
        captions.write(
            "[Harvel_Inertia_F]\nbbCal.Cap.0=Compute\ncbCalWeight.Cap.0=Compute the weight\n"
            "cbMode.2.Cap.0=3 (cone)\n");
        captions.close();
        QFile messages(folder_->filePath("HarvelMessage.ini"));
        QVERIFY(messages.open(QIODevice::WriteOnly));
        messages.write("[Harvel_Inertia_F]\n14.0=Value\n22.0=Mass\n");
        messages.close();
        LanguageTables texts(folder_->path().toStdString());
        texts.LoadLanguageTables();

        dialog_ = std::make_unique<THarvel_Inertia_F>(&texts, folder_->path(), &recorder_);
        // A caption set by the caller stays when the table has none for the window.
        dialog_->setWindowTitle(QStringLiteral("慣量計算:JR"));
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("慣量計算:JR"));
        QCOMPARE(Find<QPushButton>("bbCal")->text(), QStringLiteral("Compute"));
        QCOMPARE(Find<QCheckBox>("cbCalWeight")->text(), QStringLiteral("Compute the weight"));
        QCOMPARE(Find<QPushButton>("bbReplace")->text(), QStringLiteral("代入"));
        QCOMPARE(Find<QComboBox>("cbMode")->itemText(2), QStringLiteral("3 (cone)"));
        QCOMPARE(Find<QComboBox>("cbMode")->currentIndex(), 0);
        auto* inertia = Find<QTableWidget>("sgInertia");
        QCOMPARE(inertia->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
        QCOMPARE(inertia->item(RowOf(inertia, "m"), 3)->text(), QStringLiteral("Mass"));
        QVERIFY(messages_.empty());
    }
};

QTEST_MAIN(InertiaDialogTest)
#include "InertiaDialogTest.moc"
