#pragma once
// ExplorerPage, the ratio explorer: for the results on show, the ratios at
// which each motor passes (a chart and the table of the smallest passing
// motor per series at each standard ratio), and "Use this ratio".
//
// The search is slow enough to run off the UI thread, and only while the
// page is shown and the results are the inputs' own. Everything it reads is
// copied on the UI thread first (the motors, and an oracle that calculates
// on a session of its own), so the worker touches neither the window nor
// the session on show. The page guarantees a figure belongs to the inputs
// and catalogue it was searched with: one of other inputs is searched
// again, one of another catalogue or of no results is dropped. The page
// waits for a running search before it goes.

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "ui/RatioExplorerPainter.h"

class QLabel;
class QPushButton;
class QTableView;
class QThread;

namespace harvel {
class LanguageTables;
class SizingSession;
struct InputState;
}  // namespace harvel

namespace harvel::ui {

class ExplorerTableModel;
class RatioExplorerView;
class SessionNotifier;

class ExplorerPage : public QWidget {
    Q_OBJECT
public:
    ExplorerPage(SizingSession& session, SessionNotifier& notifier, QWidget* parent = nullptr);
    ~ExplorerPage() override;

    // The page's texts (its tab's title too) in the tables' language.
    void ApplyTexts(const LanguageTables& tables);
    void Refresh(unsigned changes);

    // Starts the search when the page is shown, the results are the inputs'
    // own and the page shows other inputs (or none).
    void ExploreIfWanted();
    // Whether the search runs now.
    bool Running() const { return explorerThread_ != nullptr; }
    // The search's figure for the results on show, run here when the page
    // has none yet (the PDF report).
    std::optional<ExplorerFigure> CurrentExploration();

signals:
    // "Use this ratio" with the ratio chosen in the chart or the table.
    void ratioChosen(double ratio);

private:
    void ShowExploration(const ExplorerFigure* figure);
    // The button names the ratio it will type ("Use 1/RN = 0.333333 (i = 3)")
    // and is enabled while one is chosen.
    void ShowUseButton();

    SizingSession& session_;
    RatioExplorerView* explorerView_ = nullptr;
    ExplorerTableModel* explorerModel_ = nullptr;
    QTableView* sgExplorer_ = nullptr;
    QLabel* stExplorer_ = nullptr;
    QPushButton* bbUseRatio_ = nullptr;
    QString useText_ = QStringLiteral("Use this ratio");
    QString useRatioText_ = QStringLiteral("Use 1/RN = %1 (i = %2)");
    QThread* explorerThread_ = nullptr;
    // The inputs the figure (or its running search) belongs to.
    std::unique_ptr<InputState> explorerInputs_;
    // The digest of the catalogue the figure was searched with.
    std::string explorerCatalogue_;
};

}  // namespace harvel::ui
