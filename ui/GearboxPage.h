#pragma once
// GearboxPage, the Gearboxes page beside the ratio explorer: the gearbox
// catalogue in use (opened, or chosen among the recent ones), every motor
// with every gearhead of it checked on the results on show, the passing
// pairs ranked as a sortable table with their margin and governing check,
// one pair's detail (every check with its figures, the drive's current
// limit in words, the torque at the gearhead's output over the cycle) and
// "Use this pair".
//
// The search runs off the UI thread, as the explorer's does: it reads
// copies made on the UI thread (the inputs, the motors, the gearbox rows)
// and the page shows its answer only while it belongs to the inputs and
// the catalogues on show. Once a pair is in use the search reads the inputs
// from before it (the entered efficiency as the mechanism's alone), so the
// list does not count the gearhead twice.

#include <QAbstractTableModel>
#include <QWidget>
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
class QThread;
class QPlainTextEdit;

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

class SessionNotifier;

// What one search worked on and found; shared by the page, its table and
// its worker.
struct PairSearch {
    SizingInputs inputs;  // motors points at `motors`
    MotorCatalogue motors;
    std::vector<GearboxRow> rows;
    std::string catalogueName;
    std::string catalogueSha256;
    DrivetrainRanking ranking;
};

// The ranked passing pairs as a table: drive series, motor, gearhead,
// ratio, margin, governing check and the drive's peak current limit. A
// click on a heading sorts by that column; the search's ranking is the
// order before any.
class PairTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetSearch(std::shared_ptr<const PairSearch> search);
    void SetTexts(QStringList headings, std::vector<QString> checkNames);
    // The motor and gearbox rows of table row `row`.
    std::optional<std::pair<std::size_t, std::size_t>> PairAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Row {
        uint32_t rank;  // the place in the search's ranking
        uint16_t series;
        uint16_t motor;
        uint16_t gearbox;
        float margin;
    };
    QVariant Cell(const Row& row, int column, bool forSorting) const;
    std::shared_ptr<const PairSearch> search_;
    std::vector<Row> rows_;
    QStringList headings_;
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

    SizingSession& session_;
    const LanguageTables* tables_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QPushButton* open_ = nullptr;
    QLabel* facts_ = nullptr;
    QLabel* efficiency_ = nullptr;
    QLabel* status_ = nullptr;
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
