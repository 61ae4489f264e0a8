#pragma once
// THarvel_Inertia_F, the inertia calculator dialog. It shows the chosen
// shape (named, with its drawing), the weight and inertia grids through
// InertiaGridModel with their in-place editors, the shape's picture and
// formulas, and the results with their units; it hands back the inertia when
// the user leaves with "代入". All values, formulas and grid texts come from
// harvel::InertiaCalculator; the dialog forwards each event to it and mirrors
// its state into the widgets. Qt layouts size everything, so every language
// and screen scale fits.
//
// Messages (a missing picture, a calculation error, the radius warning) go
// to the UserDialogs the caller hands in (message boxes when none is given),
// so tests can record them instead of facing a modal box.
// A missing first picture at construction leaves StartedOk() false: the
// program is expected to end after the message has been shown.

#include <QDialog>

#include "engine/InertiaCalculator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace harvel {
class LanguageTables;
class UserDialogs;
}  // namespace harvel

namespace harvel::ui {

class InertiaGridModel;
class PictureBox;

class THarvel_Inertia_F : public QDialog {
    Q_OBJECT
public:
    // `texts` may be null (built-in texts only). `programFolder` holds
    // icons/Inertia00N.jpg. Without `dialogs`, messages appear in message boxes.
    THarvel_Inertia_F(const LanguageTables* texts, QString programFolder, UserDialogs* dialogs = nullptr,
                      QWidget* parent = nullptr);
    ~THarvel_Inertia_F() override;

    bool StartedOk() const { return startedOk_; }

    void setUserDialogs(UserDialogs* dialogs) { dialogs_ = dialogs; }

    InertiaCalculator& calculator() { return calc_; }
    const InertiaCalculator& calculator() const { return calc_; }

    // Item 0's value as last calculated: the value handed back on "代入".
    double Result() const { return calc_.Result(); }

    // The project's density (kg/m^3) for the next opening, unless the user
    // chose a density in the calculator.
    void UseProjectDensity(double kgPerM3) { calc_.UseProjectDensity(kgPerM3); }

    // Before the calculator opens from a hot spot: `part`'s own shape and
    // values (as it was left, or sized to such a part), shown in the
    // project's unit system; the project's density unless one was chosen
    // here for the part; the project's 1/RN for a gear pair's note (none
    // where the part is not the reducer of that ratio).
    void OpenFor(InertiaTarget part, UnitSystem units, double projectDensityKgM3,
                 std::optional<double> projectRatio);

    // Activation: captions, item names, mode change. Runs each time the
    // dialog is shown.
    void FormActivate();

public slots:
    void cbModeChange();
    void cbCalWeightClick();
    void bbCalWeightClick();
    void bbCalClick();
    // "代入": closes with OK unless a value cell cannot be used.
    void bbReplaceClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    QTableView* MakeGridView(InertiaGridModel* model, const char* name);
    // The shapes' drawings as the icons of the shape list (a missing
    // drawing leaves its entry without one; the mode change reports it).
    void LoadShapeIcons();
    // Selects the cell of a value that cannot be used and names it in a
    // message. True when there was such a cell.
    bool RefuseBadInput();
    void Report(const std::string& text);
    // The grids anew (editors close) and the result texts.
    void ShowGrids();
    void ShowResultTexts();
    void ShowRatioNote();
    void GrowToFit();
    void FitGridHeights();
    InertiaGridModel* Model(InertiaGridId id) const;
    QTableView* View(InertiaGridId id) const;

    // The current cell of either grid changed; `row` counts the heading row as 0.
    void sgInertiaSelectCell(InertiaGridId grid, int col, int row);
    // Up or Down in an editor: the editor moves to the row above or below.
    void MoveEditor(InertiaGridId grid, int rows);

    InertiaCalculator calc_;
    const LanguageTables* texts_;
    QString programFolder_;
    UserDialogs* dialogs_ = nullptr;
    bool startedOk_ = true;
    bool constructing_ = true;
    // The caption the dialog gave itself last (built-in or from the caption
    // table). A different caption at activation was set by the caller (the
    // hot spot names the inertia being calculated) and is kept.
    QString ownCaption_;

    InertiaGridModel* weightModel_ = nullptr;
    InertiaGridModel* inertiaModel_ = nullptr;

    QLabel* stShape_ = nullptr;
    QComboBox* cbMode_ = nullptr;
    QCheckBox* cbCalWeight_ = nullptr;
    QTableView* sgWeight_ = nullptr;
    QTableView* sgInertia_ = nullptr;
    QPushButton* bbCalWeight_ = nullptr;
    QPushButton* bbCal_ = nullptr;
    QPushButton* bbReplace_ = nullptr;
    QPushButton* bbCancel_ = nullptr;
    QLabel* stMrlt_ = nullptr;
    QLabel* stIrlt_ = nullptr;
    QLabel* stRatioNote_ = nullptr;
    QLabel* stFormula_ = nullptr;
    PictureBox* Image1_ = nullptr;
};

}  // namespace harvel::ui
