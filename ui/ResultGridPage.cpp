/*
 * Shows the session's result grid in a table and refreshes it from the session's change bits. New
 * values refresh the model and ask for a new column fit, while a change of state or texts restyles
 * the cells and leaves the column widths alone.
 */
#include "ui/ResultGridPage.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/SessionNotifier.h"

namespace harvel::ui {

ResultGridPage::ResultGridPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent)
    : QWidget(parent) {
    setObjectName("tsPar3");
    par3Model_ = new GridModel(session, GridId::Par3, this);
    par3Model_->setShownDigits(digits);
    sgPar3_ = MakeGridView(par3Model_, "sgPar3");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(sgPar3_);
    // ColumnFit keeps this as its way to fit the columns; SetShownDigits and Refresh only ask for
    // it.
    fit_ = new ColumnFit(sgPar3_, [](QTableView* view) {
        view->resizeColumnsToContents();
        view->horizontalHeader()->setStretchLastSection(true);
    });
    connect(&notifier, &SessionNotifier::changed, this, &ResultGridPage::Refresh);
}

void ResultGridPage::SetShownDigits(int digits) {
    par3Model_->setShownDigits(digits);
    fit_->FitWhenShown();
}

void ResultGridPage::Refresh(unsigned changes) {
    // The two tests are independent, since one notification can carry several bits.
    if ((changes & Changed::ResultGrid) != 0) {
        par3Model_->Refresh();
        fit_->FitWhenShown();
    }
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        par3Model_->RefreshStyle();
    }
}

}  // namespace harvel::ui
