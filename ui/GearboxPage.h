#pragma once
// GearboxPage, the Gearboxes page beside the ratio explorer: the gearbox
// catalogue in use (opened, or chosen among the recent ones), every motor
// with every gearhead of it checked on the results on show, the passing
// pairs ranked as a sortable table with their margin and governing check or
// the failing pairs with the check that fails them (all of them, or those of
// one check), one pair's detail (every check with its figures, the failing
// one marked, the drive's current limit in words, the torque at the
// gearhead's output over the cycle) and "Use this pair" for a passing pair.
//
// The search runs off the UI thread, as the explorer's does: it reads
// copies made on the UI thread (the inputs, the motors, the gearbox rows)
// and the page shows its answer only while it belongs to the inputs and
// the catalogues on show. Once a pair is in use the search reads the inputs
// from before it (the entered efficiency as the mechanism's alone), so the
// list does not count the gearhead twice.

#include <QAbstractTableModel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DrivetrainSearch.h"
#include "engine/SizingSession.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QThread;
class QPlainTextEdit;

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

class SessionNotifier;

// The failing pairs of a search, by the check that fails them (the last
// place: those that fail with no check named).
struct FailingCounts {
    std::array<std::size_t, kGearboxCheckCount + 1> byCheck{};
    std::size_t total = 0;
};
// None where the load could not be worked out (no pair was judged).
FailingCounts CountFailing(const DrivetrainRanking& ranking);

// What one search worked on and found; shared by the page, its table and
// its worker.
struct PairSearch {
    SizingInputs inputs;  // motors points at `motors`
    MotorCatalogue motors;
    std::vector<GearboxRow> rows;
    std::string catalogueName;
    std::string catalogueSha256;
    DrivetrainRanking ranking;
    FailingCounts failing;
};

// Which pairs the table lists: the passing ones, or the failing ones (with
// `check`, only those that fail on it).
struct PairShow {
    bool failing = false;
    std::optional<GearboxCheck> check;
    bool operator==(const PairShow&) const = default;
};

// A search's pairs as a table: drive series, motor, gearhead, ratio, margin,
// the governing check (of a failing pair, the check that fails it) and the
// drive's peak current limit. The passing pairs come in the search's
// ranking until a click on a heading sorts them by that column; the failing
// ones by motor row, then gearbox row.
//
// A table row is looked up in the search's answer when it is shown (the
// failing ones through a count per motor and per block of gearbox rows, 4
// bytes for 64 pairs; only a sort keeps 4 bytes a passing pair), and the
// table shows the list a page of kPageRows at a time, so that even 100
// million pairs cost the view little.
class PairTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr std::size_t kPageRows = 200000;

    using QAbstractTableModel::QAbstractTableModel;
    // Keeps the pairs shown (passing or failing), back at the first page.
    void SetSearch(std::shared_ptr<const PairSearch> search);
    void SetShow(PairShow show);
    const PairShow& show() const { return show_; }
    void SetTexts(QStringList headings, QString failingHeading, std::vector<QString> checkNames);
    // Every pair the list holds, over all its pages, and where the page on
    // show starts in it.
    std::size_t ListedCount() const;
    std::size_t PageStart() const { return pageStart_; }
    void SetPageStart(std::size_t start);
    // The motor and gearbox rows of table row `row`.
    std::optional<std::pair<std::size_t, std::size_t>> PairAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    static constexpr std::size_t kBlockRows = 64;
    // The motor and gearbox rows of the pair at place `listed` of the whole
    // list (over all its pages).
    std::optional<std::pair<std::size_t, std::size_t>> PairOfListed(std::size_t listed) const;
    // Where the passing pair at place `listed` stands in the search's ranking.
    std::size_t RankOfListed(std::size_t listed) const;
    // Whether a pair with this byte of the search is in the list of failing pairs.
    bool Listed(std::uint8_t check) const;
    void IndexFailing();
    QVariant Cell(std::size_t motor, std::size_t gearbox, std::size_t rank, int column,
                  bool forSorting) const;
    std::shared_ptr<const PairSearch> search_;
    PairShow show_;
    std::size_t pageStart_ = 0;
    // The passing pairs in the order of the last sort, as places in the
    // search's ranking; empty: the ranking's own order.
    std::vector<std::uint32_t> order_;
    // The failing pairs listed: the place of each motor's first in the list
    // (one more entry at the end), and per motor and block of kBlockRows
    // gearbox rows the motor's pairs listed before that block.
    std::vector<std::uint64_t> motorStarts_;
    std::vector<std::uint32_t> blockStarts_;
    std::size_t blocks_ = 0;
    QStringList headings_;
    QString failingHeading_;
    std::vector<QString> checkNames_;
};

// The torque at the gearhead's output over one cycle, against T2B and T2N.
class OutputTorqueView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void Show(std::optional<DutyCycle> cycle, double peakLimit, double meanLimit, double cubeMean,
              QString title, QString cubeMeanText);
    QSize sizeHint() const override { return {360, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<DutyCycle> cycle_;
    double peakLimit_ = 0;
    double meanLimit_ = 0;
    double cubeMean_ = 0;
    QString title_;
    QString cubeMeanText_;
};

class GearboxPage : public QWidget {
    Q_OBJECT
public:
    GearboxPage(SizingSession& session, SessionNotifier& notifier, QWidget* parent = nullptr);
    ~GearboxPage() override;

    void ApplyTexts(const LanguageTables& tables);
    void Refresh(unsigned changes);
    // The recent gearbox catalogue files to choose from (newest first).
    void ShowRecent(const std::vector<std::string>& recent);
    // Starts the search when the page is shown, the results are the inputs'
    // own and the page shows another search's answer (or none).
    void SearchIfWanted();
    bool Running() const { return thread_ != nullptr; }

    QTableView* table() const { return sgPairs_; }
    PairTableModel* model() const { return model_; }
    // The gearhead ratios of the catalogue in use (the explorer marks them).
    std::vector<double> Ratios() const;

signals:
    void openChosen();
    void recentChosen(int index);
    // "Use this pair": the pair with its verdict, and the inputs it was
    // judged on (its base).
    void pairChosen(const harvel::SizingSession::ChosenPair& pair);

private:
    void ShowSearch(std::shared_ptr<const PairSearch> search);
    void ShowStatus();
    void ShowDetail();
    // The choice of pairs to show with their counts, the pairs chosen (their
    // columns, the first one current) and the page on show.
    void ShowChoices();
    void ShowListed();
    void ShowPage();
    void TurnPage(bool forward);

    SizingSession& session_;
    const LanguageTables* tables_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QPushButton* open_ = nullptr;
    QLabel* facts_ = nullptr;
    QLabel* efficiency_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* showLabel_ = nullptr;
    QComboBox* show_ = nullptr;
    QToolButton* previous_ = nullptr;
    QLabel* page_ = nullptr;
    QToolButton* next_ = nullptr;
    QTableView* sgPairs_ = nullptr;
    PairTableModel* model_ = nullptr;
    QPlainTextEdit* detail_ = nullptr;
    OutputTorqueView* chart_ = nullptr;
    QLabel* advice_ = nullptr;
    QPushButton* use_ = nullptr;
    QThread* thread_ = nullptr;
    int shownIndex_ = 0;
    std::vector<std::string> recent_;
    std::shared_ptr<const PairSearch> search_;
    // What the search on show (or running) was made of.
    std::unique_ptr<InputState> searchedInputs_;
    std::string searchedMotors_;
    std::string searchedGearboxes_;
    bool searchedBefore_ = false;  // it read the inputs before the pair in use
};

}  // namespace harvel::ui
