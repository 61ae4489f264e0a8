/*
 * Runs a ratio search on a worker thread and shows it as a chart above a table, with a button that
 * passes the chosen ratio on. A session change reaches Refresh, which marks or drops the figure on
 * show and then lets ExploreIfWanted decide whether to search. The thread's finished handler gives
 * the figure to ShowExploration and asks again. A non-null explorerThread_ means a search is
 * running and keeps a second from starting. The chart view holds the selected ratio, wherever it
 * was picked, so ShowUseButton has to follow a change of selection, figure or texts.
 */
#include "ui/ExplorerPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

#include "engine/ProcessMessages.h"
#include "engine/RatioExplorer.h"
#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "text/LanguageTables.h"
#include "ui/QtText.h"
#include "ui/RatioExplorerView.h"
#include "ui/SessionNotifier.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

ExplorerPage::ExplorerPage(SizingSession& session, SessionNotifier& notifier, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("tsExplorer");
    QWidget* tsExplorer = this;
    auto* layout = new QVBoxLayout(tsExplorer);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bbUseRatio_ = new QPushButton("Use this ratio", tsExplorer);
    bbUseRatio_->setObjectName("bbUseRatio");
    bbUseRatio_->setEnabled(false);
    bar->addWidget(bbUseRatio_);
    stExplorer_ = new QLabel("Exploring...", tsExplorer);
    stExplorer_->setObjectName("stExplorer");
    stExplorer_->setVisible(false);
    bar->addWidget(stExplorer_);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto* split = new QSplitter(Qt::Vertical, tsExplorer);
    split->setObjectName("ExplorerSplitter");
    split->setChildrenCollapsible(false);
    auto* chart = new QScrollArea(split);
    chart->setObjectName("ExplorerChart");
    chart->setWidgetResizable(true);
    explorerView_ = new RatioExplorerView;
    explorerView_->setObjectName("explorerView");
    chart->setWidget(explorerView_);
    explorerModel_ = new ExplorerTableModel(this);
    sgExplorer_ = new QTableView(split);
    sgExplorer_->setObjectName("sgExplorer");
    sgExplorer_->setModel(explorerModel_);
    sgExplorer_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgExplorer_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgExplorer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgExplorer_->verticalHeader()->setVisible(false);
    sgExplorer_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + fontMetrics().height() / 2);
    sgExplorer_->horizontalHeader()->setStretchLastSection(true);
    // The stretch factors and sizes below go by position in the splitter, so the chart has to be
    // added before the table.
    split->addWidget(chart);
    split->addWidget(sgExplorer_);
    // The chart takes most of the height; the table shows a few rows and scrolls.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({3000, 1400});
    layout->addWidget(split, 1);

    // A standard ratio chosen in the table, or a point of the chart.
    connect(sgExplorer_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The current row also changes when the model is reset or emptied; there is then
                // no valid row or no figure to read a ratio from.
                if (!current.isValid() || !explorerView_->HasFigure()) {
                    return;
                }
                const auto& standard = explorerView_->figure().exploration.standard;
                if (current.row() < static_cast<int>(standard.size())) {
                    explorerView_->SetSelected(standard[static_cast<std::size_t>(current.row())].ratio);
                    ShowUseButton();
                }
            });
    connect(explorerView_, &RatioExplorerView::ratioClicked, this, [this] {
        // Clearing the selection leaves the current row where it is, so the handler above does not
        // run and the clicked point stays the selected ratio.
        sgExplorer_->clearSelection();
        ShowUseButton();
    });
    connect(bbUseRatio_, &QPushButton::clicked, this, [this] {
        if (const std::optional<double> ratio = explorerView_->selected()) {
            emit ratioChosen(*ratio);
        }
    });
    connect(&notifier, &SessionNotifier::changed, this, &ExplorerPage::Refresh);
}

ExplorerPage::~ExplorerPage() {
    // The search works on a session of its own; it ends before the page does.
    if (explorerThread_ != nullptr) {
        // Disconnected first, so that the finished handler, which would start another search and
        // touch the views, cannot run on a page being destroyed. That handler is also what frees
        // the thread, so it is deleted here instead.
        explorerThread_->disconnect(this);
        explorerThread_->wait();
        delete explorerThread_;
        explorerThread_ = nullptr;
    }
}

void ExplorerPage::ApplyTexts(const LanguageTables& tables) {
    const RatioExplorerTexts texts = RatioExplorerTexts::From(tables);
    if (QTabWidget* tabs = TabsOf(this)) {
        tabs->setTabText(tabs->indexOf(this), texts.title);
    }
    explorerView_->SetTexts(texts);
    useText_ = texts.use;
    useRatioText_ = Q(tables.GetMessageText("Harvel_F", kMsgExplorerUseRatio, "Use 1/RN = %1 (i = %2)"));
    // The button's text is built from the two strings just set, so this comes after them.
    ShowUseButton();
    bbUseRatio_->setToolTip(texts.pick);
    stExplorer_->setText(texts.busy);
    if (explorerView_->HasFigure()) {
        // The rows are built with the texts, so a change of language needs them made again from
        // the same figure; no search is run.
        explorerModel_->SetRows(StandardTableRows(explorerView_->figure(), texts));
    }
}

void ExplorerPage::Refresh(unsigned changes) {
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        const bool stale = session_.resultState() == ResultState::Stale;
        explorerView_->SetStale(stale);
        explorerModel_->SetStale(stale);
    }
    if ((changes & Changed::Gearboxes) != 0 && explorerView_->HasFigure()) {
        // The marks of the gearbox catalogue's ratios follow the one in use.
        ExplorerFigure figure = explorerView_->figure();
        figure.gearboxRatios = GearboxRatiosOf(session_);
        explorerView_->Show(figure);
    }
    // A figure without results is dropped here. While a search runs this is left to its finished
    // handler, which makes the same test.
    if (session_.resultState() == ResultState::None && explorerView_->HasFigure() &&
        explorerThread_ == nullptr) {
        ShowExploration(nullptr);
    }
    ExploreIfWanted();
}

void ExplorerPage::ExploreIfWanted() {
    if (!IsCurrentPage(this) || explorerThread_ != nullptr ||
        session_.resultState() != ResultState::Current) {
        return;
    }
    InputState inputs = session_.CurrentInputs();
    // The same inputs and the same catalogue give the same figure, so coming back to the page or a
    // change of language starts nothing.
    if (explorerInputs_ != nullptr && *explorerInputs_ == inputs && explorerView_->HasFigure() &&
        explorerCatalogue_ == session_.catalogueSha256()) {
        return;
    }
    // Recorded before the thread starts: the finished handler compares the catalogue with the one
    // noted here, and the next call compares the inputs.
    explorerInputs_ = std::make_unique<InputState>(std::move(inputs));
    explorerCatalogue_ = session_.catalogueSha256();
    // Everything the search needs is copied here, on the UI thread: the
    // oracle calculates on a session of its own, so the worker touches
    // neither the window nor the session on show.
    auto figure = std::make_shared<ExplorerFigure>(ExplorerFigureOf(session_));
    explorerThread_ = QThread::create(
        [figure, motors = ExplorerMotorsWithMatching(session_), oracle = ExplorerOracle(session_)] {
            figure->exploration = ExploreRatios(motors, oracle);
        });
    // With the page as context the handler runs on the UI thread, after the worker has written its
    // last into the shared figure. The pointer is cleared before ExploreIfWanted is called, which
    // would otherwise return at once.
    connect(explorerThread_, &QThread::finished, this, [this, figure] {
        explorerThread_->deleteLater();
        explorerThread_ = nullptr;
        stExplorer_->setVisible(false);
        // A project opened meanwhile has no results to explore; another
        // catalogue in use makes the figure another catalogue's.
        const bool belongs =
            session_.resultState() != ResultState::None && explorerCatalogue_ == session_.catalogueSha256();
        // Stale results still count as belonging: the figure is shown and Refresh has marked the
        // views. A dropped figure also clears explorerInputs_, so the call below can search again
        // for the catalogue now in use.
        ShowExploration(belongs ? figure.get() : nullptr);
        // The inputs may have moved on while it ran.
        ExploreIfWanted();
    });
    stExplorer_->setVisible(true);
    explorerThread_->start();
}

void ExplorerPage::ShowExploration(const ExplorerFigure* figure) {
    if (figure == nullptr) {
        explorerView_->Show(std::nullopt);
        explorerModel_->SetRows({});
        // Without this the next ExploreIfWanted would compare against inputs whose figure is gone.
        explorerInputs_.reset();
    } else {
        explorerView_->Show(*figure);
        explorerModel_->SetRows(StandardTableRows(*figure, RatioExplorerTexts::From(session_.tables())));
        // Every cell in full: the table scrolls sideways where the series
        // are more than its width.
        sgExplorer_->horizontalHeader()->setStretchLastSection(false);
        sgExplorer_->resizeColumnsToContents();
    }
    ShowUseButton();
}

void ExplorerPage::ShowUseButton() {
    const std::optional<double> ratio = explorerView_->selected();
    // The reciprocal is shown, so zero, negative and non-finite ratios leave the button disabled
    // with its plain text. A ratio of 12.5 gives 0.08 for %1 and 12.5 for %2; six digits are for
    // show, and the click sends the full value.
    const bool usable = explorerView_->HasFigure() && ratio && std::isfinite(*ratio) && *ratio > 0;
    bbUseRatio_->setEnabled(usable);
    bbUseRatio_->setText(usable ? QString(useRatioText_)
                                      .replace("%1", QString::number(1.0 / *ratio, 'g', 6))
                                      .replace("%2", QString::number(*ratio, 'g', 6))
                                : useText_);
}

// Reuses the page's figure when no search is running and the inputs are unchanged. Otherwise the
// search runs on the calling thread, which waits for it, and the page's own figure and recorded
// inputs are left as they were.
std::optional<ExplorerFigure> ExplorerPage::CurrentExploration() {
    if (explorerThread_ == nullptr && explorerView_->HasFigure() && explorerInputs_ != nullptr &&
        *explorerInputs_ == session_.CurrentInputs()) {
        return explorerView_->figure();
    }
    ExplorerFigure figure = ExplorerFigureOf(session_);
    figure.exploration = ExploreRatios(ExplorerMotorsWithMatching(session_), ExplorerOracle(session_));
    return figure;
}

}  // namespace harvel::ui
