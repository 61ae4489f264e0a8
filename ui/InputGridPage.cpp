/*
 * Hosts one input grid of the session as a page: a GridModel and its view, kept current by the
 * notifier's changed signal. Refresh updates the model first and refits the columns only when
 * texts may have changed.
 */
#include "ui/InputGridPage.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/SessionObserver.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/SessionNotifier.h"

namespace harvel::ui {

InputGridPage::InputGridPage(SizingSession& session, SessionNotifier& notifier, GridId grid,
                             const char* pageName, const char* viewName, int digits, QWidget* parent)
    : QWidget(parent) {
    setObjectName(pageName);
    model_ = new GridModel(session, grid, this);
    model_->setShownDigits(digits);
    view_ = MakeInputGridView(model_, viewName, session);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(view_);
    connect(&notifier, &SessionNotifier::changed, this, &InputGridPage::Refresh);
}

void InputGridPage::SetShownDigits(int digits) {
    model_->setShownDigits(digits);
}

void InputGridPage::CommitEditor() {
    QTableView* view = view_;
    if (QWidget* editor = view->indexWidget(view->currentIndex())) {
        // The commit must come before the close, because closing with NoHint does not save what
        // was typed. With no editor on the current cell, indexWidget gives null and nothing
        // happens.
        emit view->itemDelegate()->commitData(editor);
        emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void InputGridPage::Refresh(unsigned changes) {
    if ((changes & Changed::InputGrids) == 0) {
        return;
    }
    // A Calculate reports the input grids too; where no text of the grid
    // changed, its columns keep their widths (fitting them measures every
    // cell shown).
    const bool changed = model_->Refresh();
    // The model is refreshed before this test, so it is up to date even when the widths are left
    // alone.
    const bool texts = (changes & Changed::Texts) != 0;
    if (!texts && !changed) {
        return;
    }
    QTableView* view = view_;
    view->resizeColumnToContents(0);
    view->resizeColumnToContents(2);
    view->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // The value column only ever grows here: at an average character width of 7 pixels it gets at
    // least 112, and a wider column keeps its width.
    view->setColumnWidth(1, std::max(view->columnWidth(1), fontMetrics().averageCharWidth() * 16));
}

}  // namespace harvel::ui
