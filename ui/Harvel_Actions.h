#pragma once
// THarvel_Actions_F, the report content dialog: five section boxes, and for
// the suggested matches and their details one box per match under an
// expander. The choices and the rules between the boxes live in
// harvel::ReportContentChoice; the dialog forwards each click to it and
// shows its state again, so what Selection() returns is always what the
// boxes show.
//
// Sizes come from the layouts and the fonts, so every language fits; the
// boxes scroll when the matches do not fit on the screen. The section boxes
// and the expanded group carry over from one report to the next.

#include <QDialog>
#include <vector>

#include "files/ReportContent.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

class THarvel_Actions_F : public QDialog {
    Q_OBJECT
public:
    // `texts` may be null (built-in texts only); it must outlive the dialog.
    explicit THarvel_Actions_F(const LanguageTables* texts, QWidget* parent = nullptr);

    // Activation, before each showing: the captions of the current language,
    // one box per data row of the matches grid (row 0 is its heading row),
    // all checked, and the details group expanded.
    void Activate(const GridRows& matchRows);

    // What the boxes show now, for the report writer.
    ReportSelection Selection() const { return choice_.Selection(); }

    const ReportContentChoice& choice() const { return choice_; }

    // The ratio explorer's page, for the PDF report; not checked at first,
    // then as the last report left it.
    bool ExplorerChosen() const;
    void SetExplorerChosen(bool chosen);

private:
    struct MatchGroup {
        QGroupBox* box = nullptr;
        QToolButton* expander = nullptr;
        QWidget* list = nullptr;  // the per-match boxes, shown while expanded
        QVBoxLayout* listLayout = nullptr;
        std::vector<QCheckBox*> matches;
    };

    void BuildLayout();
    MatchGroup& Group(ReportContentChoice::Group group) {
        return group == ReportContentChoice::kMatchesGroup ? matches_ : details_;
    }
    void BuildMatchBoxes(ReportContentChoice::Group group);
    // Mirrors the choice into the boxes and expanders (no click signals).
    void ShowChoice();
    // Sizes the dialog to its content, within the screen; `growOnly` keeps
    // a size the user or an earlier fit gave it when that is larger.
    void FitToContent(bool growOnly);

    void StaticTextClick(ReportContentChoice::Group group);
    void CheckBoxClick(int box, bool checked);
    void MatchBoxClick(ReportContentChoice::Group group, int index, bool checked);

    const LanguageTables* texts_;
    ReportContentChoice choice_;

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* stTitle_ = nullptr;
    QCheckBox* sectionBoxes_[5] = {};
    MatchGroup matches_;
    MatchGroup details_;
    QCheckBox* cbExplorer_ = nullptr;
    QPushButton* bbOk_ = nullptr;
    QPushButton* bbCancel_ = nullptr;
};

}  // namespace harvel::ui
