/*
 * Shows the session's density grid above a Replace button. The session's change notices reach
 * Refresh, which reloads the model and then rebuilds the layout that hangs on its rows. The click
 * is only passed on as a signal.
 */
#include "ui/DensityPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/SessionNotifier.h"

namespace harvel::ui {

DensityPage::DensityPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent)
    : QWidget(parent) {
    setObjectName("tsDensity");
    densityModel_ = new GridModel(session, GridId::Density, this);
    densityModel_->setShownDigits(digits);
    // The selection model connected below comes with the model this view holds now; a view given
    // another model later would need that connection made again.
    sgDensity_ = MakeGridView(densityModel_, "sgDensity");
    sgDensity_->horizontalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(sgDensity_);

    auto* strip = new QHBoxLayout;
    bbReplace_ = new QPushButton("Replace", this);
    bbReplace_->setObjectName("bbReplace");
    // Nothing is selected at the start, and the handler below runs only when the selection
    // changes.
    bbReplace_->setEnabled(false);
    strip->addStretch();
    strip->addWidget(bbReplace_);
    layout->addLayout(strip);
    connect(bbReplace_, &QPushButton::clicked, this, &DensityPage::replaceClicked);
    // Replace needs a material: enabled while a row of the table is selected.
    connect(sgDensity_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { bbReplace_->setEnabled(sgDensity_->selectionModel()->hasSelection()); });
    connect(&notifier, &SessionNotifier::changed, this, &DensityPage::Refresh);
}

void DensityPage::SetShownDigits(int digits) {
    densityModel_->setShownDigits(digits);
}

void DensityPage::Refresh(unsigned changes) {
    if ((changes & Changed::DensityTable) == 0) {
        return;
    }
    // The model comes first, because the row count and the heading rows read below are taken from
    // it.
    densityModel_->Refresh();
    // A heading spans the row; the materials' columns fit their texts.
    sgDensity_->clearSpans();
    // Spans belong to row numbers, not to contents, so they are set again after each reload.
    for (int row = 0; row < densityModel_->rowCount(); ++row) {
        if (densityModel_->IsDensityHeading(row)) {
            sgDensity_->setSpan(row, 0, 1, densityModel_->columnCount());
        }
    }
    sgDensity_->resizeColumnsToContents();
}

}  // namespace harvel::ui
