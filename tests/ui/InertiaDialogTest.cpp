// The inertia calculator dialog driven through its real widgets: shape
// choice, the weight check box, typing into the in-place editors, the
// material list, Calculate, and leaving with "代入" or "取消".

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <memory>

#include "engine/UserDialogs.h"
#include "model/DensityTable.h"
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
    // The caller owns the folder, which is removed with everything in it when the pointer goes, so
    // it has to live as long as a dialog that reads pictures from its path.
    auto dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dir->filePath("icons"));
    // The pattern holds two fixed zeros, so it fits one-digit numbers: n = 3 gives
    // "Inertia003.jpg". A name in `without` has to match this whole file name, and its picture is
    // then not copied.
    for (int n = 1; n <= 7; ++n) {
        const QString name = QStringLiteral("Inertia00%1.jpg").arg(n);
        if (!without.contains(name)) {
            QFile::copy(QStringLiteral(HARVEL_PICTURE_DIR "/") + name, dir->filePath("icons/" + name));
        }
    }
    return dir;
}

// Reads the display role, so the texts are the ones on screen, such as "12.3308", and not the full
// digits that the editor gets.
QStringList ColumnTexts(const QTableView* table, int col) {
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        texts << table->model()->index(row, col).data().toString();
    }
    return texts;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives -1 when the grid has no such row. The rows change with the shape and the weight check box,
// so a row number found before such a change may not hold after it.
int RowOf(const QTableView* table, const QString& abbr) {
    return static_cast<int>(ColumnTexts(table, 0).indexOf(abbr));
}

QModelIndex Cell(const QTableView* table, int row, int col) {
    return table->model()->index(row, col);
}

// An item view takes its mouse events on the viewport, and visualRect() is in the viewport's
// coordinates. The cell has to be on show, as a hidden one has no usable rectangle.
void ClickCell(QTableView* table, int row, int col) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(Cell(table, row, col)).center());
}

// A cell without a background gives an invalid QColor, which equals no real colour, so it counts
// as not tinted.
bool Tinted(const QTableView* table, int row) {
    return Cell(table, row, 1).data(Qt::BackgroundRole).value<QColor>() == QColor(255, 205, 205);
}

}  // namespace

// Each test starts with a fresh program folder and an empty message list from init(), and drives
// one dialog through its widgets by object name. Message boxes go to the recorder instead of the
// screen, so tests can count and read them and nothing waits for an answer.
class InertiaDialogTest : public QObject {
    Q_OBJECT

private:
    // Declared before dialog_, so it is destroyed after it; the dialog works from this folder's
    // path.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<THarvel_Inertia_F> dialog_;
    harvel::RecordingDialogs recorder_;
    // Another name for the recorder's own list. It has to stay below recorder_, because members
    // are set up in the order of their declaration.
    std::vector<std::string>& messages_ = recorder_.messages;

    template <typename T>
    T* Find(const char* name) {
        // Both the type and the object name have to match. qFatal() ends the whole run, so a
        // misspelt name shows up at once and the callers may use the result without a null check.
        T* widget = dialog_->findChild<T*>(name);
        if (widget == nullptr) {
            qFatal("no widget %s", name);
        }
        return widget;
    }

    void Open(const LanguageTables* texts = nullptr) {
        dialog_ = std::make_unique<THarvel_Inertia_F>(texts, folder_->path(), &recorder_);
        // show() returns at once, where exec() would block the test. The wait that follows matters
        // because clicks are aimed at real geometry and isVisible() is asked of the children.
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    // `number` counts the shapes from 1, the combo box from 0. The choice is made key by key, so
    // the dialog passes through every shape in between: from shape 1 to 6, five Down keys end at
    // index 5.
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
            // The click goes to the left end, on the box itself. The widget can be wider than its
            // text, and a click on the empty part to the right would not toggle it.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QCOMPARE(box->isChecked(), on);
    }

    // The value editor open in `table`, or null.
    static QLineEdit* Editor(QTableView* table) { return Visible<QLineEdit>(table, "edValue"); }
    // The editable list that opens on a density cell in place of the plain value editor; null when
    // none is on show.
    static QComboBox* MaterialList(QTableView* table) { return Visible<QComboBox>(table, "cbCBX"); }
    // A closed editor lingers until it is deleted: the one on show counts.
    template <typename T>
    static T* Visible(QTableView* table, const char* name) {
        for (T* widget : table->viewport()->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Opens the value editor on `abbr` of a grid and types `text` key by key.
    void TypeValue(QTableView* table, const QString& abbr, const QString& text) {
        // The editor stays open afterwards, as no Enter is sent. Each key reaches the dialog
        // separately, so every beginning of the text is seen as a value on the way: "-10" passes
        // through "-" and "-1". The typed text takes the place of the old one.
        const int row = RowOf(table, abbr);
        QVERIFY2(row >= 0, qPrintable(abbr));
        ClickCell(table, row, 1);
        QLineEdit* edit = Editor(table);
        QVERIFY2(edit != nullptr, qPrintable(abbr));
        QCOMPARE(table->currentIndex(), Cell(table, row, 1));
        QTest::keyClicks(edit, text);
    }

    void Leave(const char* button, QDialog::DialogCode expected) {
        // The click is queued first because exec() blocks; it runs once exec()'s event loop turns.
        // The button has to close the dialog, otherwise exec() would not return, so a refused "代入"
        // cannot be tested through this helper.
        QTimer::singleShot(0, this,
                           [this, button] { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); });
        QCOMPARE(dialog_->exec(), int(expected));
    }

private slots:
    // On Unix, creating the application adopts the environment's locale. Set back to "C", the C
    // library's number functions use a decimal point on any machine.
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() {
        // The recorder is shared by all the tests, so messages left from the one before would
        // spoil the counts.
        messages_.clear();
        folder_ = MakeProgramFolder();
    }

    // The dialog goes here, while its folder and the recorder are still there; the next init()
    // replaces the folder.
    void cleanup() { dialog_.reset(); }

    void missingFirstPictureIsReportedAndStopsTheStart() {
        folder_ = MakeProgramFolder({"Inertia001.jpg"});
        // Built directly and not through Open(), as the dialog is not meant to be shown: the
        // missing picture is reported without any show().
        THarvel_Inertia_F dialog(nullptr, folder_->path(), &recorder_);
        QVERIFY(!dialog.StartedOk());
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY2(Q(messages_[0]).contains("icons/Inertia001.jpg"), messages_[0].c_str());
    }

    void startsWithTheSolidCylinderAndItsDefaults() {
        Open();
        QVERIFY(dialog_->StartedOk());
        QVERIFY(messages_.empty());
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("慣量計算"));
        QVERIFY(dialog_->minimumSize() != dialog_->maximumSize());  // laid out, not fixed
        auto* shapes = Find<QComboBox>("cbMode");
        QCOMPARE(shapes->count(), 7);
        QCOMPARE(shapes->itemText(0), QStringLiteral("Solid cylinder"));
        QCOMPARE(shapes->itemText(6), QStringLiteral("Toothed belt drive, teeth ratio"));
        for (int i = 0; i < shapes->count(); ++i) {
            QVERIFY2(!shapes->itemIcon(i).isNull(), qPrintable(shapes->itemText(i)));  // its drawing
        }
        auto* inertia = Find<QTableView>("sgInertia");
        QVERIFY(!Find<QTableView>("sgWeight")->isVisible());
        // A steel roller: m 12.3 kg, R0 50 mm; I = 0.05² × 12.3 / 2.
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"m", "R0"}));
        QCOMPARE(ColumnTexts(inertia, 1), QStringList({"12.3", "0.05"}));
        QCOMPARE(ColumnTexts(inertia, 2), QStringList({"kg", "m"}));
        QCOMPARE(inertia->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("參數值"));
        QCOMPARE(inertia->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("說明"));
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral("I = 0.015375 kg·m²"));
        // 0.0025 × 12.3 / 2 = 0.015375. QCOMPARE compares doubles with a small relative tolerance,
        // so a difference in the last bits passes.
        QCOMPARE(dialog_->Result(), 0.015375);
        QVERIFY(!Find<PictureBox>("Image1")->image().isNull());
        QVERIFY(Find<QLabel>("stFormula")->text().startsWith(" I = m * R0^2 /2"));
        // Each grid is as tall as its rows, so no grid hides a row.
        const QRect last = inertia->visualRect(Cell(inertia, 1, 1));
        QVERIFY(inertia->viewport()->rect().contains(last));
    }

    void shapeChangeShowsPictureFormulaGridsAndResult() {
        Open();
        ChooseMode(6);
        auto* inertia = Find<QTableView>("sgInertia");
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"D1", "D2", "m1", "m2"}));
        // The drawing keeps its proportions (250 × 280) at any size.
        const QRect drawn = Find<PictureBox>("Image1")->pictureRect();
        // Scaled to a height of 280, the width should be 250. The margin of 4 allows for whole
        // pixels: at a height of 140 the exact width is 125, and 126 would still give 252.
        QVERIFY(std::abs(drawn.width() * 280.0 / drawn.height() - 250) < 4);
        // I1 = 0.04² × 0.2 / 8, I2 = 0.12² × 1.8 / 8, I = I1 + I2 × (0.04/0.12)².
        QCOMPARE(Find<QLabel>("stIrlt")->text(),
                 QStringLiteral("I1 = 4E-5 kg·m²\nI2 = 0.00324 kg·m²\nI = 0.0004 kg·m²"));
        QVERIFY(Find<QLabel>("stFormula")->text().endsWith("換算至馬達端總慣量 I  = I1 + I2 * (D1/D2)^2"));
        // 0.00004 + 0.00324 / 9 = 0.00004 + 0.00036, since (0.04/0.12)² is 1/9.
        QVERIFY(std::abs(dialog_->Result() - 0.0004) < 1e-15);

        // With the weight computed, the diameters and masses leave the inertia grid. W stands in
        // both grids, so a row can be shown twice.
        CheckWeight(true);
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"W"}));
        QCOMPARE(ColumnTexts(Find<QTableView>("sgWeight"), 0), QStringList({"ρ", "D1", "D2", "W"}));
        QCOMPARE(ColumnTexts(Find<QTableView>("sgWeight"), 2), QStringList({"kg/m³", "m", "m", "m"}));

        ChooseMode(5);  // the teeth counts count teeth
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"G1", "G2", "W"}));
        QCOMPARE(ColumnTexts(inertia, 2), QStringList({"teeth", "teeth", "m"}));

        // This shape's formula takes the density and the sizes directly, so there is no mass to
        // work out first. The weight box is still ticked from above.
        ChooseMode(3);  // no weight rows even with the weight computed
        QCOMPARE(Find<QTableView>("sgWeight")->model()->rowCount(), 0);
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"L", "ρ", "R0"}));
        QVERIFY(messages_.empty());
    }

    void weightCheckBoxAndWeightStep() {
        Open();
        CheckWeight(true);
        auto* weight = Find<QTableView>("sgWeight");
        auto* inertia = Find<QTableView>("sgInertia");
        QVERIFY(weight->isVisible());
        QVERIFY(Find<QPushButton>("bbCalWeight")->isVisible());
        // The weight grid stands above the inertia grid, in the order of the two steps.
        QVERIFY(inertia->geometry().top() > weight->geometry().bottom());
        QCOMPARE(ColumnTexts(weight, 0), QStringList({"L", "ρ", "R0"}));
        QCOMPARE(ColumnTexts(inertia, 0), QStringList({"R0"}));

        // m = 0.05² × π × 0.2 × 7850 = 12.33075 kg.
        QTest::mouseClick(Find<QPushButton>("bbCalWeight"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("stMrlt")->text(), QStringLiteral("m = 12.3308 kg"));
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral("I = 0.015375 kg·m²"));  // not recalculated
        // The second step picks up the mass the first one stored: 0.0025 × 12.3307511653399 / 2 =
        // 0.01541343895667.
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral("I = 0.0154134 kg·m²"));  // 0.05² × m / 2
        // Every digit of the value handed back in the tooltip.
        QCOMPARE(Find<QLabel>("stIrlt")->toolTip(), QStringLiteral("I = 0.0154134389566749 kg·m²"));

        // Unticking brings the m row back with the computed mass, not with the 12.3 it started
        // from.
        CheckWeight(false);
        QVERIFY(!weight->isVisible());
        // Shown to six significant digits, as the results; the editor holds every digit.
        QCOMPARE(ColumnTexts(inertia, 1), QStringList({"12.3308", "0.05"}));
        QCOMPARE(inertia->model()->index(0, 1).data(Qt::EditRole).toString(), QString("12.3307511653399"));
    }

    void typedValuesCountOnlyAfterCalculate() {
        Open();
        auto* inertia = Find<QTableView>("sgInertia");
        TypeValue(inertia, "R0", "0.1");
        // Typing reaches the calculator's item at once, while Result() moves only with a
        // calculation. The rest of the test rests on this difference.
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 0.1);
        QCOMPARE(Cell(inertia, RowOf(inertia, "R0"), 1).data().toString(), QStringLiteral("0.1"));
        // "代入" before "Calculate" hands back the inertia from before the edits.
        Leave("bbReplace", QDialog::Accepted);
        QCOMPARE(dialog_->Result(), 0.015375);

        // Opening again recalculates from the current values (0.1² × 12.3 / 2).
        QTimer::singleShot(0, this, [this] {
            // Runs inside exec(), after the reopening has recalculated. The click on "取消" has to
            // follow here, or exec() would not return.
            QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral("I = 0.0615 kg·m²"));
            QTest::mouseClick(Find<QPushButton>("bbCancel"), Qt::LeftButton);
        });
        QCOMPARE(dialog_->exec(), int(QDialog::Rejected));
        // "取消" does not bring the earlier inertia back: Result() keeps what the recalculation on
        // opening gave, and the Rejected code is what tells a caller not to use it.
        QVERIFY(std::abs(dialog_->Result() - 0.0615) < 1e-15);
    }

    void calculateThenReplaceHandsBackTheNewInertia() {
        Open();
        ChooseMode(2);
        auto* inertia = Find<QTableView>("sgInertia");
        TypeValue(inertia, "m", "10");
        // Clicking RI moves the editor away from m without an Enter, and the 10 typed there has to
        // survive that.
        TypeValue(inertia, "RI", "0.04");
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        // Calculate closes the open editor, so the last typed value is in the grid before the
        // results are compared.
        QVERIFY(Editor(inertia) == nullptr);
        QCOMPARE(Find<QLabel>("stIrlt")->text(),
                 QStringLiteral("I = 0.0205 kg·m²"));  // (0.0025 + 0.0016) × 10 / 2
        QCOMPARE(ColumnTexts(inertia, 1), QStringList({"10", "0.05", "0.04"}));
        Leave("bbReplace", QDialog::Accepted);
        QVERIFY(std::abs(dialog_->Result() - 0.0205) < 1e-15);
    }

    void aValueThatCannotBeUsedIsTintedWhileTyping() {
        Open();
        auto* inertia = Find<QTableView>("sgInertia");
        const int row = RowOf(inertia, "R0");
        TypeValue(inertia, "R0", "-");
        // A lone minus sign is no number, so the item keeps its last good value, 0.05, while the
        // cell shows the text as typed.
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 0.05);
        QCOMPARE(Cell(inertia, row, 1).data().toString(), QStringLiteral("-"));
        QVERIFY(Tinted(inertia, row));
        QVERIFY(Cell(inertia, row, 1).data(Qt::ToolTipRole).toString().contains("not a number"));
        QTest::keyClicks(Editor(inertia), "2");
        // "-2" can be read as a number and is stored, but the cell stays tinted, now for being
        // negative. The tint thus does not mean that the item kept its old value.
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, -2.0);
        QVERIFY(Tinted(inertia, row));
        QVERIFY(Cell(inertia, row, 1).data(Qt::ToolTipRole).toString().contains("negative"));
        // Two Backspaces take away "2" and "-", so the new text starts from an empty editor.
        QTest::keyClick(Editor(inertia), Qt::Key_Backspace);
        QTest::keyClick(Editor(inertia), Qt::Key_Backspace);
        QTest::keyClicks(Editor(inertia), "0.2");
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 0.2);
        QVERIFY(!Tinted(inertia, row));
        // No message box while typing, and Enter does not close the dialog.
        QTest::keyClick(Editor(inertia), Qt::Key_Return);
        QVERIFY(dialog_->isVisible());
        QVERIFY(messages_.empty());
    }

    void upAndDownMoveTheEditor() {
        Open();
        auto* inertia = Find<QTableView>("sgInertia");
        TypeValue(inertia, "R0", "0.07");
        QTest::keyClick(Editor(inertia), Qt::Key_Up);
        QCOMPARE(inertia->currentIndex(), Cell(inertia, RowOf(inertia, "m"), 1));
        // The arrow key opens an editor on the other row, so it is looked up again and not reused
        // from before the key.
        QLineEdit* edit = Editor(inertia);
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->text(), QStringLiteral("12.3"));
        // The 0.07 has to land in R0, the row being left, and not in m, the row the editor moves
        // to.
        QCOMPARE(dialog_->calculator().Items[IX::m].dV, 12.3);
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 0.07);
        QTest::keyClick(edit, Qt::Key_Up);  // the first row stays
        QCOMPARE(inertia->currentIndex().row(), RowOf(inertia, "m"));
        QTest::keyClick(Editor(inertia), Qt::Key_Down);
        QCOMPARE(inertia->currentIndex(), Cell(inertia, RowOf(inertia, "R0"), 1));
        QCOMPARE(Editor(inertia)->text(), QStringLiteral("0.07"));
    }

    void materialListFillsTheDensity() {
        Open();
        CheckWeight(true);
        auto* weight = Find<QTableView>("sgWeight");
        const int rho = RowOf(weight, "ρ");
        ClickCell(weight, rho, 1);
        auto* list = MaterialList(weight);
        QVERIFY(list != nullptr && list->isVisible());
        QVERIFY(Editor(weight) == nullptr);
        QCOMPARE(list->count(), harvel::kDensityRowCount);
        // Headings group the materials and cannot be chosen.
        QCOMPARE(list->itemText(0), QStringLiteral("Steels and irons"));
        QVERIFY(!(list->model()->flags(list->model()->index(0, 0)) & Qt::ItemIsEnabled));
        QCOMPARE(list->itemText(4), QStringLiteral("Carbon steel (S235, C45)  7850 kg/m³"));

        // The density table's rows count from 1 and the list's entries from 0, hence the 1 taken
        // off.
        const int aluminium = harvel::DensityRowOfMessage(441) - 1;
        list->showPopup();
        // A combo box ignores mouse releases for the double-click interval after its list opens,
        // so that the opening click chooses nothing. An earlier click here would be lost.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QAbstractItemView* view = list->view();
        // The list may be longer than its popup, and an entry outside the visible part cannot be
        // clicked.
        view->scrollTo(view->model()->index(aluminium, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(aluminium, 0)).center());
        QTRY_VERIFY(!view->isVisible());
        // Choosing a material puts only its number in the cell, not the name or the unit shown in
        // the list.
        QCOMPARE(Cell(weight, rho, 1).data().toString(), QStringLiteral("2700"));
        QCOMPARE(dialog_->calculator().Items[IX::Rho].dV, 2700.0);

        // m = 0.05² × π × 0.2 × 2700 = 4.24115 kg.
        QTest::mouseClick(Find<QPushButton>("bbCalWeight"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("stMrlt")->text(), QStringLiteral("m = 4.24115 kg"));
    }

    void theProjectsDensityIsTheDefault() {
        dialog_ = std::make_unique<THarvel_Inertia_F>(nullptr, folder_->path(), &recorder_);
        // Given before the first show(), which is why Open() is not used here.
        dialog_->UseProjectDensity(2700);  // an aluminium project
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
        // Shape 3 has ρ in the inertia grid, so the density can be seen without ticking the weight
        // box.
        ChooseMode(3);
        auto* inertia = Find<QTableView>("sgInertia");
        QCOMPARE(Cell(inertia, RowOf(inertia, "ρ"), 1).data().toString(), QStringLiteral("2700"));
        // Typed here, the calculator's density stays for the next opening.
        ClickCell(inertia, RowOf(inertia, "ρ"), 1);
        auto* list = MaterialList(inertia);
        QVERIFY(list != nullptr);
        QTest::keyClicks(list->lineEdit(), "1410");
        Leave("bbCancel", QDialog::Rejected);
        // The project's density is offered a second time and has to give way to the typed 1410;
        // the steel value of 7850 must not show.
        dialog_->UseProjectDensity(7850);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
        QCOMPARE(Cell(inertia, RowOf(inertia, "ρ"), 1).data().toString(), QStringLiteral("1410"));
    }

    void innerRadiusAboveOuterWarnsOnCellSelection() {
        Open();
        ChooseMode(2);
        CheckWeight(true);
        auto* inertia = Find<QTableView>("sgInertia");
        // 0.07 is above the outer radius of 0.05. Nothing is said while typing, since a half-typed
        // radius could be too large for a moment; the check comes with the next choice of a value
        // cell.
        TypeValue(inertia, "RI", "0.07");
        QVERIFY(messages_.empty());
        ClickCell(inertia, RowOf(inertia, "R0"), 1);
        QCOMPARE(messages_.size(), size_t(1));
        QCOMPARE(Q(messages_[0]), QStringLiteral("內半徑 !> 外半徑"));
        auto* weight = Find<QTableView>("sgWeight");
        // The radii are checked whichever value cell is chosen, in either grid, so choosing L
        // repeats the message while RI is still too large.
        ClickCell(weight, RowOf(weight, "L"), 1);
        QCOMPARE(messages_.size(), size_t(2));
        ClickCell(weight, RowOf(weight, "L"), 3);  // outside the value column: nothing
        QCOMPARE(messages_.size(), size_t(2));
        QVERIFY(Editor(weight) == nullptr);
    }

    void calculationErrorIsReportedAndKeepsTheResult() {
        Open();
        ChooseMode(5);
        auto* inertia = Find<QTableView>("sgInertia");
        // Zero is a number and not negative, so it is not refused by naming its cell. The
        // calculation itself fails, and the message begins differently for that reason.
        TypeValue(inertia, "G2", "0");
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY(Q(messages_[0]).startsWith("Calculation Error!"));
        QCOMPARE(Find<QLabel>("stIrlt")->text(),
                 QStringLiteral("I1 = 4E-5 kg·m²\nI2 = 0.00324 kg·m²\nI = 0.0004 kg·m²"));
        QVERIFY(std::abs(dialog_->Result() - 0.0004) < 1e-15);
    }

    void laterMissingPictureLeavesTheDialogUsable() {
        // Replaces the full folder from init(), before the dialog is made on its path.
        folder_ = MakeProgramFolder({"Inertia003.jpg"});
        Open();
        QVERIFY(dialog_->StartedOk());
        QVERIFY(Find<QComboBox>("cbMode")->itemIcon(2).isNull());
        ChooseMode(3);
        // One message in all, from start to shape 3. Passing through shape 2 on the way adds none.
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY(Q(messages_[0]).contains("icons/Inertia003.jpg"));
        // The picture box is emptied, so the drawing of shape 2 does not stay beside the formula
        // and rows of shape 3.
        QVERIFY(Find<PictureBox>("Image1")->image().isNull());
        QCOMPARE(ColumnTexts(Find<QTableView>("sgInertia"), 0), QStringList({"L", "ρ", "R0"}));
        QCOMPARE(Find<QLabel>("stFormula")->text(), QStringLiteral(" I = 1/10 * π * ρ * R0^4 * L"));
        ChooseMode(4);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY(!Find<PictureBox>("Image1")->image().isNull());
    }

    void calculateAndReplaceRefuseATextThatIsNotANumber() {
        Open();
        auto* inertia = Find<QTableView>("sgInertia");
        const int row = RowOf(inertia, "R0");
        TypeValue(inertia, "R0", "1,5");
        QCOMPARE(dialog_->calculator().Items[IX::R0].dV, 1.0);  // from the "1" typed on the way
        // The check goes by the cell's text, not by the stored value. With the 1 left from typing,
        // the result would have become 1² × 12.3 / 2 = 6.15 without a word.
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY2(Q(messages_[0]).startsWith(QStringLiteral("R0 (外半徑) = \"1,5\"")), messages_[0].c_str());
        QVERIFY2(Q(messages_[0]).contains("not a number"), messages_[0].c_str());
        // The refused cell becomes the current one, so the user is taken to what needs correcting.
        QCOMPARE(inertia->currentIndex(), Cell(inertia, row, 1));
        QCOMPARE(Cell(inertia, row, 1).data().toString(), QStringLiteral("1,5"));  // not replaced by "1"
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral("I = 0.015375 kg·m²"));

        // "代入" keeps the dialog open with the same message; "取消" leaves.
        QTimer::singleShot(0, this, [this] {
            // The refused click leaves exec() running, so the same queued function can go on to
            // check the message and then press "取消".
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
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral("I = 13.8375 kg·m²"));  // 1.5² × 12.3 / 2
    }

    void negativeValuesAreRefusedNamingTheCell() {
        Open();
        ChooseMode(2);
        auto* inertia = Find<QTableView>("sgInertia");
        TypeValue(inertia, "m", "-10");
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(1));
        QVERIFY2(Q(messages_[0]).startsWith(QStringLiteral("m (重量) = \"-10\"")), messages_[0].c_str());
        QVERIFY2(Q(messages_[0]).contains("negative"), messages_[0].c_str());
        QVERIFY(std::abs(dialog_->Result() - 0.02091) < 1e-15);  // (0.0025 + 0.0009) × 12.3 / 2, unchanged

        CheckWeight(true);
        auto* weight = Find<QTableView>("sgWeight");
        TypeValue(weight, "L", "-2");
        // The weight button looks at its own grid: the new message names L, although the last text
        // typed for m was "-10".
        QTest::mouseClick(Find<QPushButton>("bbCalWeight"), Qt::LeftButton);
        QCOMPARE(messages_.size(), size_t(2));
        QVERIFY2(Q(messages_[1]).startsWith(QStringLiteral("L (長度) = \"-2\"")), messages_[1].c_str());
        QCOMPARE(weight->currentIndex().row(), RowOf(weight, "L"));
    }

    // A steel disc, R0 0.05 m, L 0.1 m, density typed as 7870 kg/m³:
    // m = π × 0.05² × 0.1 × 7870 = 6.18108 kg, I = m × 0.05² / 2 = 0.0077264 kg·m².
    void calculateWithTheWeightTickedComputesTheWeightFirstAndTheDensityCanBeTyped() {
        Open();
        CheckWeight(true);
        auto* weight = Find<QTableView>("sgWeight");
        TypeValue(weight, "L", "0.1");
        const int rho = RowOf(weight, "ρ");
        ClickCell(weight, rho, 1);
        auto* list = MaterialList(weight);
        QVERIFY(list != nullptr && list->isVisible());
        QVERIFY(list->isEditable());
        // The list opens with the bare number, without the material's name, so typing replaces a
        // number with a number.
        QCOMPARE(list->currentText(), QStringLiteral("7850"));
        QTest::keyClicks(list->lineEdit(), "7870");
        QCOMPARE(dialog_->calculator().Items[IX::Rho].dV, 7870.0);
        QCOMPARE(Cell(weight, rho, 1).data().toString(), QStringLiteral("7870"));

        // One press does both steps. With the starting mass of 12.3 kg the inertia would come out
        // as 0.015375, so the expected 0.00772635 shows that the new mass was used.
        QTest::mouseClick(Find<QPushButton>("bbCal"), Qt::LeftButton);
        QVERIFY(messages_.empty());
        QVERIFY(std::abs(dialog_->calculator().Items[IX::m].dV - 6.18108) < 1e-5);
        QVERIFY2(std::abs(dialog_->Result() - 0.0077264) < 1e-7,
                 qPrintable(QString::number(dialog_->Result())));
        QCOMPARE(Find<QLabel>("stIrlt")->text(), QStringLiteral("I = 0.00772635 kg·m²"));
    }

    // The shipped tables in every language: the dialog's caption, the
    // shapes' names, and every text whole on a 1366 × 768 screen.
    void shippedTablesNameEverythingAndItFitsInEveryLanguage() {
        // The order is that of LanguageIndex, 0 to 7, as the loop below uses the same number for
        // both.
        const QStringList captions = {"Inertia Calculation", "慣量計算",      "惯量计算",
                                      "Atalet Hesabı",       "관성 계산",     "คำนวณความเฉื่อย",
                                      "Trägheitsberechnung", "イナーシャ計算"};
        QStringList firstShapes;
        for (int lang = 0; lang < harvel::kLanguageCount; ++lang) {
            LanguageTables texts(HARVEL_DATA_DIR);
            texts.LanguageIndex = lang;
            texts.LoadLanguageTables();
            Open(&texts);
            QCOMPARE(dialog_->windowTitle(), captions[lang]);
            CheckWeight(true);  // shows the weight step's button and result
            // Shape 6 shows its result in three lines, I1, I2 and I, where shape 1 needs one, so
            // it asks more of the height.
            ChooseMode(6);
            auto* shapes = Find<QComboBox>("cbMode");
            for (int i = 0; i < shapes->count(); ++i) {
                QVERIFY(!shapes->itemText(i).isEmpty());
            }
            // A shape name equal to one from an earlier language would mean that a language shows
            // another's text.
            QVERIFY2(!firstShapes.contains(shapes->itemText(5)) || lang == 2,  // both Chinese may agree
                     qPrintable(shapes->itemText(5)));
            firstShapes << shapes->itemText(5);
            QVERIFY(dialog_->width() <= 1366 && dialog_->height() <= 768);
            for (QWidget* widget : dialog_->findChildren<QWidget*>()) {
                auto* button = qobject_cast<QAbstractButton*>(widget);
                auto* label = qobject_cast<QLabel*>(widget);
                // Only visible buttons and labels with an object name are measured; the name is
                // also what a failure reports.
                if (!widget->isVisible() || widget->objectName().isEmpty() || (!button && !label)) {
                    continue;
                }
                const QString what = QStringLiteral("language %1 %2 \"%3\"")
                                         .arg(lang)
                                         .arg(widget->objectName(), button ? button->text() : label->text());
                // A widget smaller than its minimum size hint would cut its text off.
                QVERIFY2(widget->width() >= widget->minimumSizeHint().width(), qPrintable(what));
                QVERIFY2(widget->height() >= widget->minimumSizeHint().height(), qPrintable(what));
                // The lower right corner is moved into the dialog's coordinates, which catches a
                // widget that runs out at the right or at the bottom.
                QVERIFY2(dialog_->rect().contains(widget->mapTo(dialog_.get(), widget->rect().bottomRight())),
                         qPrintable(what));
            }
            // The dialog was given the address of `texts`, which ends with this pass of the loop,
            // so the dialog has to go first.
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
        // A second opening under another title: showing the dialog again must not put the tables'
        // caption back either.
        dialog_->hide();
        dialog_->setWindowTitle(QStringLiteral("Inertia calculation: JRO"));
        dialog_->show();
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Inertia calculation: JRO"));
    }

    void captionsAndNamesComeFromTheTables() {
        QFile captions(folder_->filePath("HarvelCaption.ini"));
        QVERIFY(captions.open(QIODevice::WriteOnly));
        // The number after "Cap" is the language, 0 here, and the 2 in "cbMode.2" counts the
        // shapes from 0, so it renames the third one.
        captions.write(
            "[Harvel_Inertia_F]\nbbCal.Cap.0=Compute\ncbCalWeight.Cap.0=Compute the weight\n"
            "cbMode.2.Cap.0=Cone\n");
        // Closing writes out the buffered text; the tables are loaded from the file further down
        // and would otherwise miss it. The message file is closed for the same reason.
        captions.close();
        QFile messages(folder_->filePath("HarvelMessage.ini"));
        QVERIFY(messages.open(QIODevice::WriteOnly));
        // Message 14 is the heading of the value column and message 22 the description of m, as
        // the checks at the end show.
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
        // This button has no entry in the file, so it keeps its built-in text; a partly filled
        // table is enough.
        QCOMPARE(Find<QPushButton>("bbReplace")->text(), QStringLiteral("代入"));
        QCOMPARE(Find<QComboBox>("cbMode")->itemText(2), QStringLiteral("Cone"));
        QVERIFY(!Find<QComboBox>("cbMode")->itemIcon(2).isNull());  // the drawing stays
        // Renaming the entries must not move the choice away from the first shape.
        QCOMPARE(Find<QComboBox>("cbMode")->currentIndex(), 0);
        auto* inertia = Find<QTableView>("sgInertia");
        QCOMPARE(inertia->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
        QCOMPARE(Cell(inertia, RowOf(inertia, "m"), 3).data().toString(), QStringLiteral("Mass"));
        QVERIFY(messages_.empty());
    }
};

// Makes a main() with an application object and runs the private slots as tests. The .moc file
// below is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(InertiaDialogTest)
#include "InertiaDialogTest.moc"
