/*
 * Shows the session's matches as a sortable list under a line naming their catalogue. MatchModel
 * supplies the rows, the proxy orders them and the view shows the proxy, so the constructor builds
 * them in that order. Later changes arrive as bit flags through SessionNotifier, and Refresh
 * updates just the parts whose flags are set. On the way out, a view row passes through
 * MatchGridRow before it is emitted as a session row.
 */
#include "ui/MatchesPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/ProcessMessages.h"
#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "files/CatalogueFiles.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/QtText.h"
#include "ui/SessionNotifier.h"

namespace harvel::ui {

MatchesPage::MatchesPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("tsMatch");
    matchModel_ = new MatchModel(session, session.tables(), this);
    matchModel_->setShownDigits(digits);
    matchProxy_ = new QSortFilterProxyModel(this);
    matchProxy_->setSourceModel(matchModel_);
    // The proxy compares the model's values for this role instead of the displayed text.
    matchProxy_->setSortRole(MatchModel::kSortRole);

    QWidget* matches = this;
    auto* matchesLayout = new QVBoxLayout(matches);
    matchesLayout->setContentsMargins(2, 2, 2, 2);
    auto* title = new QLabel("Double click to view detail result", matches);
    title->setObjectName("stClkRlt");
    title->setWordWrap(true);
    matchesLayout->addWidget(title);
    // Which catalogue the matches come from.
    stMatchCatalogue_ = new QLabel(matches);
    stMatchCatalogue_->setObjectName("stMatchCatalogue");
    stMatchCatalogue_->setWordWrap(true);
    matchesLayout->addWidget(stMatchCatalogue_);
    sgMotorRlt_ = MakeGridView(matchProxy_, "sgMotorRlt");
    // Sorted by a click on a heading; until then in the order of the listing.
    sgMotorRlt_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, so the -1 must already be
    // set for the rows to keep the model's order.
    sgMotorRlt_->setSortingEnabled(true);
    sgMotorRlt_->horizontalHeader()->setSortIndicatorShown(true);
    matchesLayout->addWidget(sgMotorRlt_);
    fit_ = new ColumnFit(sgMotorRlt_);
    // A double-click, or Enter on the selected row.
    connect(sgMotorRlt_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit detailRequested(MatchGridRow(index)); });
    connect(sgMotorRlt_, &QTableView::activated, this,
            [this](const QModelIndex& index) { emit detailRequested(MatchGridRow(index)); });
    connect(&notifier, &SessionNotifier::changed, this, &MatchesPage::Refresh);
}

void MatchesPage::ApplyTexts(const LanguageTables& tables) {
    sgMotorRlt_->setToolTip(
        Q(tables.GetMessageText("Harvel_F", 24, "Double click to look the detail result of this item")));
}

void MatchesPage::SetShownDigits(int digits) {
    matchModel_->setShownDigits(digits);
    // Other digits change the texts' widths, so the columns are fitted after the model has the new
    // setting.
    fit_->FitWhenShown();
}

// The tests are independent: Catalogue together with Matches renews the label and the rows, while
// Texts alone renews the label and the style but not the rows.
void MatchesPage::Refresh(unsigned changes) {
    if ((changes & (Changed::Catalogue | Changed::Texts)) != 0) {
        stMatchCatalogue_->setText(
            Q(FillIn(session_.Msg(kMsgCatalogueOfResults, "The matches come from the motor catalogue: %1"),
                     {CatalogueDisplayName(session_)})));
    }
    if ((changes & Changed::Matches) != 0) {
        matchModel_->Refresh();
        fit_->FitWhenShown();
    }
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        matchModel_->RefreshStyle();
    }
}

// The index must come from the proxy. If the view's top row is the model's row 4, the result is 5,
// as session rows count from 1.
int MatchesPage::MatchGridRow(const QModelIndex& index) const {
    return index.isValid() ? matchProxy_->mapToSource(index).row() + 1 : -1;
}

}  // namespace harvel::ui
