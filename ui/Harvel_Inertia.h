#pragma once
// THarvel_Inertia_F, the inertia calculator dialog. It shows the picture and
// formulas of the chosen shape, the weight and inertia grids with their
// in-place editors, and hands back the inertia when the user leaves with
// "代入". All values, formulas and grid texts come from
// harvel::InertiaCalculator; the dialog forwards each event to it and mirrors
// its state into the widgets.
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
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace harvel {
class LanguageTables;
class UserDialogs;
}  // namespace harvel

namespace harvel::ui {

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

    // Activation: captions, item names, mode change, material list. Runs each
    // time the dialog is shown.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    // Widens the check box and the buttons to their texts (after a caption
    // pass) and lines the buttons up again.
    void FitControlsToTexts();
    // Selects the cell of a value that cannot be used and names it in a
    // message. True when there was such a cell.
    bool RefuseBadInput();
    void Report(const std::string& text);
    void ShowGrids();
    void ShowGrid(QTableWidget* table, const InertiaGridRows& rows);
    void ShowValueCells();
    void ShowResultTexts();
    void HideEditors();
    void RefillMaterialList();
    QTableWidget* Table(InertiaGridId id) const;

    // Cell selection in either grid; `row` counts the heading row as 0.
    void sgInertiaSelectCell(InertiaGridId grid, int col, int row);
    void PlaceEditor(QWidget* editor, QTableWidget* table, int row);
    void edValueKeyUp(int key);
    void cbCBXChange(int index);
    void cbCBXDropDown();
    void cbCBXCloseUp();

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

    QComboBox* cbMode_ = nullptr;
    QCheckBox* cbCalWeight_ = nullptr;
    QTableWidget* sgWeight_ = nullptr;
    QTableWidget* sgInertia_ = nullptr;
    QPushButton* bbCalWeight_ = nullptr;
    QPushButton* bbCal_ = nullptr;
    QPushButton* bbReplace_ = nullptr;
    QPushButton* bbCancel_ = nullptr;
    QLabel* stMrlt_ = nullptr;
    QLabel* stIrlt_ = nullptr;
    QLabel* stFormula_ = nullptr;
    PictureBox* Image1_ = nullptr;
    QLineEdit* edValue_ = nullptr;
    QComboBox* cbCBX_ = nullptr;
    QWidget* cbCBXPopup_ = nullptr;
};

}  // namespace harvel::ui
