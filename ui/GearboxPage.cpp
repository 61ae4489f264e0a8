/*
 * Checks the motors against the gearheads of a catalogue on a worker thread, lists the pairs that
 * pass or fail in pages, and details the current one with a torque chart. SearchIfWanted copies
 * the session's data into a PairSearch, the worker fills in its ranking, and the finished handler
 * hands it to ShowSearch, which feeds the table model and refreshes the rest. After that the
 * search is shared as const by page and model. A non-null thread_ marks a running search. Choosing
 * a pair or a catalogue is reported by signal; the session's answer comes back through Refresh.
 */
#include "ui/GearboxPage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/ProcessMessages.h"
#include "engine/SessionObserver.h"
#include "files/GearboxFiles.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"
#include "ui/QtText.h"
#include "ui/SessionNotifier.h"
#include "ui/UtilisationPainter.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

namespace {

// The order is that of the headings in ApplyTexts, which are split at the bars and looked up by
// these numbers. kColumns comes last so that it counts the columns.
enum Column { kDrive, kMotor, kGearbox, kRatio, kMargin, kGoverning, kPeakCurrent, kColumns };

QString Number(double value) {
    return Q(RoundedNumber(FormatNumber(value), 5));
}

}  // namespace

// ---------------------------------------------------------------- the table

FailingCounts CountFailing(const DrivetrainRanking& ranking) {
    FailingCounts counts;
    // Without a valid load the check bytes are not judged, so the counts stay at zero.
    if (!ranking.load.valid) {
        return counts;
    }
    for (const uint8_t check : ranking.checks) {
        if ((check & DrivetrainRanking::kPasses) == 0) {
            // A byte without the pass bit is the number of the check that failed. Numbers past the
            // known checks are gathered in the entry at kGearboxCheckCount: they count in the
            // total, but ShowChoices offers no entry for them.
            ++counts.byCheck[std::min<std::size_t>(check, kGearboxCheckCount)];
            ++counts.total;
        }
    }
    return counts;
}

void PairTableModel::SetSearch(std::shared_ptr<const PairSearch> search) {
    beginResetModel();
    search_ = std::move(search);
    pageStart_ = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not do. An empty
    // order_ means the search's own ranking, so an earlier sort does not carry over to the new
    // pairs.
    std::vector<std::uint32_t>().swap(order_);
    IndexFailing();
    endResetModel();
}

void PairTableModel::SetShow(PairShow show) {
    beginResetModel();
    show_ = show;
    // Another choice of pairs is another list, so the page and the sort order of the old one mean
    // nothing in it.
    pageStart_ = 0;
    std::vector<std::uint32_t>().swap(order_);
    IndexFailing();
    endResetModel();
}

void PairTableModel::SetTexts(QStringList headings, QString failingHeading, std::vector<QString> checkNames) {
    headings_ = std::move(headings);
    failingHeading_ = std::move(failingHeading);
    checkNames_ = std::move(checkNames);
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
    // The check names appear in the cells as well as the headings. Announcing changed data instead
    // of a reset keeps the current row and the selection through a change of language.
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
    }
}

bool PairTableModel::Listed(std::uint8_t check) const {
    // Without a chosen check every failing pair is listed; with one, just those whose byte is that
    // check's number.
    return (check & DrivetrainRanking::kPasses) == 0 &&
           (!show_.check || check == static_cast<std::uint8_t>(*show_.check));
}

// Builds a two-level index over the failing pairs, so that PairOfListed can find the n-th one
// without a list of them all. The order is by motor, then by gearbox row. motorStarts_ holds where
// each motor's pairs begin in the whole list, blockStarts_ where each block of gearbox rows begins
// within its motor. An early return leaves both empty, which ListedCount reads as no pairs.
void PairTableModel::IndexFailing() {
    std::vector<std::uint64_t>().swap(motorStarts_);
    std::vector<std::uint32_t>().swap(blockStarts_);
    blocks_ = 0;
    if (search_ == nullptr || !show_.failing || !search_->ranking.load.valid) {
        return;
    }
    const DrivetrainRanking& r = search_->ranking;
    const std::size_t motors = r.motorCount;
    const std::size_t rows = r.gearboxCount;
    // The loops below address the check bytes by gearbox row and motor without further tests, so
    // the table has to be exactly that size.
    if (motors == 0 || rows == 0 || r.checks.size() != motors * rows) {
        return;
    }
    // The pairs listed per motor and block, read a gearbox row at a time
    // (its motors lie side by side), then turned into where each begins.
    blocks_ = (rows + kBlockRows - 1) / kBlockRows;
    // The block count is rounded up, so a last block that is not full has an entry too. Entries of
    // one motor lie together: block b of motor m is at m * blocks_ + b.
    blockStarts_.assign(motors * blocks_, 0);
    for (std::size_t g = 0; g < rows; ++g) {
        const std::uint8_t* checks = r.checks.data() + g * motors;
        // Points at this row's block in the first motor's entries; stepping by blocks_ reaches the
        // same block of the next motors.
        std::uint32_t* counts = blockStarts_.data() + g / kBlockRows;
        for (std::size_t m = 0; m < motors; ++m) {
            counts[m * blocks_] += Listed(checks[m]) ? 1 : 0;
        }
    }
    // One entry more than there are motors: the last is the total, which ListedCount returns.
    motorStarts_.assign(motors + 1, 0);
    for (std::size_t m = 0; m < motors; ++m) {
        std::uint32_t before = 0;
        for (std::size_t b = 0; b < blocks_; ++b) {
            // Each count is replaced by the sum of those before it. Counts of 5, 0 and 7 become
            // starts of 0, 5 and 5, and the motor's total of 12 goes into the next entry of
            // motorStarts_.
            const std::uint32_t count = blockStarts_[m * blocks_ + b];
            blockStarts_[m * blocks_ + b] = before;
            before += count;
        }
        motorStarts_[m + 1] = motorStarts_[m] + before;
    }
}

std::size_t PairTableModel::ListedCount() const {
    if (search_ == nullptr) {
        return 0;
    }
    if (!show_.failing) {
        return search_->ranking.passing.size();
    }
    return motorStarts_.empty() ? 0 : static_cast<std::size_t>(motorStarts_.back());
}

// Takes any position and moves to the page that holds it. Were a page 100 rows, a start of 250 in
// a list of 230 would be held to 229 and rounded down to 200, the last page. An empty list gives
// 0.
void PairTableModel::SetPageStart(std::size_t start) {
    const std::size_t count = ListedCount();
    start = count == 0 ? 0 : std::min(start, count - 1) / kPageRows * kPageRows;
    // No reset for the page already on show, as a reset would lose the current row.
    if (start == pageStart_) {
        return;
    }
    beginResetModel();
    pageStart_ = start;
    endResetModel();
}

// Turns a position in the list into an index into the passing pairs. Until a column is sorted the
// two are the same and order_ stays empty.
std::size_t PairTableModel::RankOfListed(std::size_t listed) const {
    return order_.empty() ? listed : order_[listed];
}

// Finds the motor and gearbox rows of a position in the whole list, not on the page. Passing pairs
// are read from the ranking through the sort order; failing ones are found through the index made
// by IndexFailing.
std::optional<std::pair<std::size_t, std::size_t>> PairTableModel::PairOfListed(std::size_t listed) const {
    if (search_ == nullptr || listed >= ListedCount()) {
        return std::nullopt;
    }
    const DrivetrainRanking& r = search_->ranking;
    if (!show_.failing) {
        const RankedPair& p = r.passing[RankOfListed(listed)];
        return std::make_pair(std::size_t{p.motorRow}, std::size_t{p.gearboxRow});
    }
    // The motor, the block of its gearbox rows, then the row within it.
    const auto motorAt = std::upper_bound(motorStarts_.begin(), motorStarts_.end(), listed) - 1;
    // The last start not above the position belongs to its motor, and motors with nothing listed
    // are passed over. With starts 0, 3, 3, 8, position 3 finds the 8 and steps back to motor 2,
    // not to the empty motor 1.
    const auto m = static_cast<std::size_t>(motorAt - motorStarts_.begin());
    const auto inMotor = static_cast<std::uint32_t>(listed - *motorAt);
    const std::uint32_t* starts = blockStarts_.data() + m * blocks_;
    // The same search within the motor's blocks; an empty block shares its start with the next one
    // and is likewise passed over.
    const std::size_t b =
        static_cast<std::size_t>(std::upper_bound(starts, starts + blocks_, inMotor) - starts) - 1;
    // What is left is the number of listed pairs to pass within this block, so at most one block
    // of check bytes is read per lookup.
    std::uint32_t left = inMotor - starts[b];
    const std::size_t end = std::min(r.gearboxCount, (b + 1) * kBlockRows);
    for (std::size_t g = b * kBlockRows; g < end; ++g) {
        // The count goes down on listed rows alone, because && does not reach the decrement for
        // the others. With 2 left, two listed rows are passed and the third is returned.
        if (Listed(r.checks[g * r.motorCount + m]) && left-- == 0) {
            return std::make_pair(m, g);
        }
    }
    return std::nullopt;
}

// Takes a row of the page on show. The -1 of an invalid index gives no pair, so callers can pass
// the view's current row without testing it.
std::optional<std::pair<std::size_t, std::size_t>> PairTableModel::PairAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return std::nullopt;
    }
    return PairOfListed(pageStart_ + static_cast<std::size_t>(row));
}

int PairTableModel::rowCount(const QModelIndex& parent) const {
    const std::size_t count = ListedCount();
    // A table has no rows below a cell, so a valid parent gives none. The second test also keeps
    // the subtraction below from wrapping round.
    if (parent.isValid() || pageStart_ >= count) {
        return 0;
    }
    return static_cast<int>(std::min(count - pageStart_, kPageRows));
}

int PairTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// Gives one cell either as text or, for sorting, as a plain number where the column is numeric; as
// texts, 10 would come before 9. The rank is read for the margin of a passing pair alone, so
// callers pass 0 for failing pairs.
QVariant PairTableModel::Cell(std::size_t m, std::size_t g, std::size_t rank, int column,
                              bool forSorting) const {
    const PairSearch& s = *search_;
    const CMOTORSPC& motor = s.motors[m];
    const GearboxRow& gearbox = s.rows[g];
    switch (column) {
        case kDrive:
            return Q(motor.asDrive);
        case kMotor:
            return Q(motor.asModel);
        case kGearbox:
            return Q(gearbox.model);
        case kRatio:
            return forSorting ? QVariant(gearbox.ratio) : QVariant(Number(gearbox.ratio));
        case kMargin: {
            // The search keeps the margins of the passing pairs only.
            if (show_.failing) {
                return forSorting ? QVariant(0.0) : QVariant(QString("-"));
            }
            const float margin = s.ranking.passing[rank].margin;
            if (forSorting) {
                return static_cast<double>(margin);
            }
            // A margin that is not finite has no percentage to show and appears as a dash.
            return std::isfinite(margin) ? Q(MarginPercentText(margin)) : QString("-");
        }
        case kGoverning: {
            const std::optional<GearboxCheck> check =
                show_.failing ? s.ranking.Failing(m, g) : s.ranking.Governing(m, g);
            // A pair without a check takes an index past the names, and so do the cells drawn
            // before SetTexts has supplied any; both show a dash.
            const auto c = check ? static_cast<std::size_t>(*check) : checkNames_.size();
            return c < checkNames_.size() ? checkNames_[c] : QString("-");
        }
        case kPeakCurrent: {
            const CurrentLimits limits = CurrentLimitsOf(motor.dTtyp_SI, motor.dTmax_SI, gearbox.ratio,
                                                         gearbox.efficiency, gearbox.T2N, gearbox.T2B);
            if (forSorting) {
                // A pair without a peak limit has an empty cell and sorts as 2.0, that is as 200
                // %, so it comes after limits below that in ascending order. The limit is a
                // fraction: 0.8 is shown as 80 %.
                return limits.peak ? *limits.peak : 2.0;
            }
            return limits.peak ? Q(RoundedNumber(FormatNumber(*limits.peak * 100), 3)) + " %" : QString();
        }
        default:
            return {};
    }
}

QVariant PairTableModel::data(const QModelIndex& index, int role) const {
    // The row is tested against the current page, since it is added to pageStart_ to reach a place
    // in the whole list.
    if (search_ == nullptr || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        const std::size_t listed = pageStart_ + static_cast<std::size_t>(index.row());
        const auto pair = PairOfListed(listed);
        if (!pair) {
            return {};
        }
        // The rank is the place in the search's ranking, not the row: after a sort the two differ,
        // and the margin would be another pair's.
        return Cell(pair->first, pair->second, show_.failing ? 0 : RankOfListed(listed), index.column(),
                    false);
    }
    if (role == Qt::TextAlignmentRole &&
        (index.column() == kRatio || index.column() == kMargin || index.column() == kPeakCurrent)) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ForegroundRole && show_.failing && index.column() == kGoverning) {
        return QColor(176, 0, 32);
    }
    return {};
}

QVariant PairTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headings_.size()) {
        // The same column names the governing check of a passing pair and the failed check of a
        // failing one, so its heading changes with the list.
        if (show_.failing && section == kGoverning && !failingHeading_.isEmpty()) {
            return failingHeading_;
        }
        return headings_[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The view calls this on a click on a heading and also when sorting is enabled. A column of -1,
// meaning that no heading is marked, changes nothing.
void PairTableModel::sort(int column, Qt::SortOrder order) {
    // The failing pairs keep their order by motor and gearbox row.
    if (search_ == nullptr || show_.failing || column < 0 || column >= kColumns) {
        return;
    }
    const std::vector<RankedPair>& passing = search_->ranking.passing;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> ranks;
    ranks.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& i : before) {
        // The ranks of the rows held on to are taken before order_ changes; afterwards a row
        // number would lead to another pair.
        ranks.push_back(RankOfListed(pageStart_ + static_cast<std::size_t>(i.row())));
    }
    if (order_.empty()) {
        // The first sort starts from the ranking itself: 0, 1, 2 and so on. Later ones rearrange
        // the order already there.
        order_.resize(passing.size());
        std::iota(order_.begin(), order_.end(), std::uint32_t{0});
    }
    // Equal cells keep the search's ranking.
    const auto less = [&](std::uint32_t a, std::uint32_t b) {
        const RankedPair& pa = passing[a];
        const RankedPair& pb = passing[b];
        const QVariant x = Cell(pa.motorRow, pa.gearboxRow, a, column, true);
        const QVariant y = Cell(pb.motorRow, pb.gearboxRow, b, column, true);
        const QPartialOrdering c = QVariant::compare(x, y);
        if (c == QPartialOrdering::Equivalent || c == QPartialOrdering::Unordered) {
            // Ties go by rank in both directions, so descending order is not simply ascending
            // order turned round.
            return a < b;
        }
        return order == Qt::AscendingOrder ? c == QPartialOrdering::Less : c == QPartialOrdering::Greater;
    };
    std::sort(order_.begin(), order_.end(), less);
    // The rows held on to (the current one, the selection) follow their
    // pair while it stays on the page.
    QModelIndexList after;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        const auto at = std::find(order_.begin(), order_.end(), static_cast<std::uint32_t>(ranks[k]));
        const auto listed = static_cast<std::size_t>(at - order_.begin());
        // The page stays at the same place in the list while the pairs move through it, so a held
        // pair may now lie on another page.
        const bool onPage = at != order_.end() && listed >= pageStart_ && listed - pageStart_ < kPageRows;
        // A pair that left the page gets an invalid index, which tells the view to let go of it.
        // The lists before and after must match entry for entry.
        after.push_back(
            onPage ? index(static_cast<int>(listed - pageStart_), before[static_cast<int>(k)].column())
                   : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// ---------------------------------------------------------------- the chart

void OutputTorqueView::Show(std::optional<DutyCycle> cycle, double peakLimit, double meanLimit,
                            double cubeMean, QString title, QString cubeMeanText) {
    // Keeps copies, so a later paint does not depend on the search they came from. Passing no
    // cycle empties the chart.
    cycle_ = std::move(cycle);
    peakLimit_ = peakLimit;
    meanLimit_ = meanLimit;
    cubeMean_ = cubeMean;
    title_ = std::move(title);
    cubeMeanText_ = std::move(cubeMeanText);
    update();
}

void OutputTorqueView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    // Times are divided by the cycle's end below. Written as a negated comparison, the test also
    // stops on an end that is not a number.
    if (!cycle_ || cycle_->empty() || !(cycle_->End() > 0)) {
        return;
    }
    const QFontMetricsF fm(font(), this);
    const qreal line = fm.height();
    p.setPen(palette().color(QPalette::Text));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    // The torque's unit closes the title: beside the top of the scale it
    // would meet the title or the top figure.
    p.drawText(QRectF(4, 2, width() - 8, line), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(bold, this).elidedText(title_ + " (N·m)", Qt::ElideRight, width() - 8));
    p.setFont(font());

    // The scale covers the limits as well as the torque, so a limit far above the load still has
    // its line in view. Zero is included on both sides.
    double high = std::max({peakLimit_, meanLimit_, cubeMean_, 0.0});
    double low = 0;
    for (const CyclePhase& phase : *cycle_) {
        high = std::max({high, phase.T0, phase.T1});
        low = std::min({low, phase.T0, phase.T1});
    }
    // With no torque and no limits both ends are zero; a range of 1 avoids dividing by zero when
    // heights are worked out.
    if (!(high > low)) {
        high = low + 1;
    }
    // As many figures on the scale as fit a line and a half apart (a low
    // window leaves the chart a few lines).
    const double step =
        NiceStep(high - low, std::clamp(std::floor((height() - line * 3.2) / (line * 1.5)), 1.0, 5.0));
    // Both ends are moved out to whole steps, so the grid lines fall on the edges. With a step of
    // 10, a range from -7 to 43 becomes -10 to 50.
    high = std::ceil(high / step) * step;
    low = std::floor(low / step) * step;
    const qreal left = fm.horizontalAdvance(TickText(low, step) + "0000") + 6;
    const QRectF plot(left, line * 1.6, width() - left - 8, height() - line * 3.2);
    // A plot this small has no room for a curve; the title already drawn is left standing alone.
    if (plot.width() < 20 || plot.height() < 20) {
        return;
    }
    const double end = cycle_->End();
    const auto x = [&](double t) { return plot.left() + plot.width() * t / end; };
    // Pixel rows count downwards, so the height is taken off the bottom edge. On a scale from -10
    // to 50, a torque of 20 lies halfway up.
    const auto y = [&](double T) { return plot.bottom() - plot.height() * (T - low) / (high - low); };

    QColor grid = palette().color(QPalette::Mid);
    p.setPen(QPen(grid, 1));
    p.drawRect(plot);
    // Repeated addition gathers rounding errors. The extra half step lets the top line be drawn
    // when v ends slightly above high, yet lets no further one in.
    for (double v = low; v <= high + step / 2; v += step) {
        p.setPen(QPen(grid, 0.5, Qt::DotLine));
        p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(0, y(v) - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                   TickText(v, step));
    }
    const double tStep =
        NiceStep(end, std::clamp(std::floor(plot.width() / (fm.horizontalAdvance("0.00") * 2.2)), 1.0, 6.0));
    // The time step comes from the width of a figure, so labels keep apart. As above, half a step
    // is allowed for rounding.
    for (double t = 0; t <= end + tStep / 2; t += tStep) {
        p.drawText(QRectF(x(t) - 40, plot.bottom() + 2, 80, line), Qt::AlignHCenter | Qt::AlignTop,
                   TickText(t, tStep));
    }
    p.drawText(QRectF(plot.right() - 80, plot.bottom() + 2, 80, line), Qt::AlignRight | Qt::AlignTop, "s");

    // The limits, then the torque phase by phase (linear within each).
    struct Mark {
        double value;
        QString text;
        QColor colour;
        Qt::PenStyle style;
    };
    const Mark marks[] = {{peakLimit_, "T2B", QColor(200, 40, 40), Qt::SolidLine},
                          {meanLimit_, "T2N", QColor(220, 130, 0), Qt::SolidLine},
                          {cubeMean_, cubeMeanText_, QColor(30, 110, 200), Qt::DashLine}};
    // Each name above its line at the right, moved left of a name already
    // written where the lines lie too close for both.
    std::vector<QRectF> written;
    for (const Mark& m : marks) {
        // A value of zero, a negative one or one that is not a number gets no line and no name.
        if (!(m.value > 0) || m.value > high) {
            continue;
        }
        p.setPen(QPen(m.colour, 1.2, m.style));
        p.drawLine(QPointF(plot.left(), y(m.value)), QPointF(plot.right(), y(m.value)));
        const qreal width = fm.horizontalAdvance(m.text) + 2;
        QRectF label(plot.right() - 4 - width, y(m.value) - line, width, line);
        // After a move the label is tested against all the written names again, as it may now meet
        // one further left. A move goes left by more than the overlap, so the loop ends. With a
        // name starting at 300 and a space 4 wide, the label's right edge goes to 296.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : written) {
                if (label.intersects(other)) {
                    label.moveRight(other.left() - fm.horizontalAdvance(' '));
                    moved = true;
                }
            }
        }
        // No room is left for the name; the line itself is already drawn and stays.
        if (label.left() < plot.left()) {
            continue;
        }
        p.drawText(label, Qt::AlignRight | Qt::AlignBottom, m.text);
        written.push_back(label);
    }
    QPainterPath path;
    bool first = true;
    for (const CyclePhase& phase : *cycle_) {
        const QPointF a(x(phase.t0), y(phase.T0));
        if (first) {
            path.moveTo(a);
            first = false;
        } else {
            // Where the torque jumps between phases, this joins the end of one to the start of the
            // next with a step; where it does not, the two points coincide.
            path.lineTo(a);
        }
        path.lineTo(QPointF(x(phase.t1), y(phase.T1)));
    }
    p.setPen(QPen(palette().color(QPalette::Text), 1.6));
    p.drawPath(path);
}

// ---------------------------------------------------------------- the page

GearboxPage::GearboxPage(SizingSession& session, SessionNotifier& notifier, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("tsGearboxes");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* top = new QHBoxLayout;
    chooser_ = new QComboBox(this);
    chooser_->setObjectName("cbGearboxes");
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chooser_->setMinimumContentsLength(16);
    open_ = new QPushButton("Open Gearbox Catalogue...", this);
    open_->setObjectName("bbOpenGearboxes");
    top->addWidget(chooser_, 1);
    top->addWidget(open_);
    layout->addLayout(top);

    facts_ = new QLabel(this);
    facts_->setObjectName("stGearboxFacts");
    facts_->setWordWrap(true);
    facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(facts_);
    efficiency_ = new QLabel(this);
    efficiency_->setObjectName("stPairEfficiency");
    efficiency_->setWordWrap(true);
    layout->addWidget(efficiency_);
    status_ = new QLabel(this);
    status_->setObjectName("stPairs");
    status_->setWordWrap(true);

    // How many pairs pass beside the choice of the pairs the table lists,
    // and the page of a long list.
    auto* showBar = new QHBoxLayout;
    showBar->addWidget(status_, 1);
    showLabel_ = new QLabel("Show:", this);
    showLabel_->setObjectName("lbShowPairs");
    show_ = new QComboBox(this);
    show_->setObjectName("cbShowPairs");
    show_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    showLabel_->setBuddy(show_);
    previous_ = new QToolButton(this);
    previous_->setObjectName("bbPairsBack");
    previous_->setArrowType(Qt::LeftArrow);
    page_ = new QLabel(this);
    page_->setObjectName("stPairsPage");
    next_ = new QToolButton(this);
    next_->setObjectName("bbPairsOn");
    next_->setArrowType(Qt::RightArrow);
    showBar->addWidget(showLabel_);
    showBar->addWidget(show_);
    showBar->addWidget(previous_);
    showBar->addWidget(page_);
    showBar->addWidget(next_);
    layout->addLayout(showBar);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("GearboxSplitter");
    split->setChildrenCollapsible(false);
    model_ = new PairTableModel(this);
    sgPairs_ = new QTableView(split);
    sgPairs_->setObjectName("sgPairs");
    sgPairs_->setModel(model_);
    sgPairs_->setSortingEnabled(true);
    sgPairs_->horizontalHeader()->setSortIndicatorShown(true);
    // With no column marked, the rows start in the search's ranking until a heading is clicked.
    sgPairs_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sgPairs_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPairs_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgPairs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPairs_->verticalHeader()->setVisible(false);
    // Fixed heights spare the view from measuring rows, and the user cannot drag them.
    sgPairs_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgPairs_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + fontMetrics().height() / 2);
    auto* right = new QSplitter(Qt::Vertical, split);
    right->setObjectName("GearboxDetailSplitter");
    right->setChildrenCollapsible(false);
    detail_ = new QPlainTextEdit(right);
    detail_->setObjectName("meGearboxDetail");
    detail_->setReadOnly(true);
    detail_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    chart_ = new OutputTorqueView(right);
    chart_->setObjectName("gearboxChart");
    chart_->setMinimumHeight(fontMetrics().height() * 6);
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    auto* bar = new QHBoxLayout;
    use_ = new QPushButton("Use this pair", this);
    use_->setObjectName("bbUsePair");
    use_->setEnabled(false);
    advice_ = new QLabel(this);
    advice_->setObjectName("stCurrentLimit");
    advice_->setWordWrap(true);
    bar->addWidget(use_, 0, Qt::AlignTop);
    bar->addWidget(advice_, 1);
    layout->addLayout(bar);

    // Puts the box back to the catalogue in use and just reports the choice. The box moves on when
    // the session has changed catalogue and Refresh calls ShowRecent, so a file that fails to open
    // leaves it showing the truth.
    connect(chooser_, &QComboBox::activated, this, [this](int index) {
        {
            const QSignalBlocker blocker(chooser_);
            chooser_->setCurrentIndex(shownIndex_);
        }
        // Entry 0 stands for no catalogue and the recent files follow, so entry 2 is reported as
        // recent file 1. An entry after them is the catalogue in use itself, which needs no
        // opening.
        if (index != shownIndex_ && index >= 1 && index <= static_cast<int>(recent_.size())) {
            emit recentChosen(index - 1);
        }
    });
    connect(open_, &QPushButton::clicked, this, &GearboxPage::openChosen);
    connect(show_, &QComboBox::activated, this, [this](int index) {
        // The entries carry codes set by ShowChoices: -1 for the passing pairs, 0 for all failing
        // ones and c + 1 for those failing on check c. Code 3 thus chooses check 2.
        const QVariant code = show_->itemData(index);
        PairShow show;
        show.failing = code.toInt() >= 0;
        if (code.toInt() >= 1) {
            show.check = static_cast<GearboxCheck>(code.toInt() - 1);
        }
        if (show == model_->show()) {
            return;
        }
        model_->SetShow(show);
        ShowListed();
    });
    connect(previous_, &QToolButton::clicked, this, [this] { TurnPage(false); });
    connect(next_, &QToolButton::clicked, this, [this] { TurnPage(true); });
    connect(sgPairs_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowDetail(); });
    // A reset clears the current row without a currentRowChanged signal, so the details of the old
    // row would otherwise stay.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ShowDetail(); });
    connect(use_, &QPushButton::clicked, this, [this] {
        const auto pair = model_->PairAt(sgPairs_->currentIndex().row());
        // The row and the session may have changed since the button was last enabled, so the
        // conditions are tested again on the click.
        if (!pair || search_ == nullptr || session_.resultState() != ResultState::Current) {
            return;
        }
        const auto [m, g] = *pair;
        // A failing pair is there to be looked at, not used.
        if (!search_->ranking.Passes(m, g)) {
            return;
        }
        // The pair is sent whole, with its gearbox row, verdict, duty and the inputs it was
        // checked on, so the receiver needs nothing from this search, which may be replaced at
        // once.
        SizingSession::ChosenPair chosen;
        chosen.motorRow = static_cast<int>(m);
        chosen.gearboxRow = static_cast<int>(g);
        chosen.motorModel = search_->motors[m].asModel;
        chosen.drive = search_->motors[m].asDrive;
        chosen.gearbox = search_->rows[g];
        chosen.catalogueName = search_->catalogueName;
        chosen.catalogueSha256 = search_->catalogueSha256;
        chosen.verdict = PairDetail(search_->inputs, search_->rows, m, g);
        chosen.duty = GearboxDutyOf(GearboxCycle(search_->ranking.load, chosen.gearbox.ratio), {});
        chosen.base = search_->inputs;
        // The pointer leads into the search's own copy of the motors and would dangle once that
        // search is released.
        chosen.base.motors = nullptr;  // the session's catalogue is the one in use
        emit pairChosen(chosen);
    });
    connect(&notifier, &SessionNotifier::changed, this, &GearboxPage::Refresh);
}

GearboxPage::~GearboxPage() {
    if (thread_ != nullptr) {
        // The finished handler uses the page and could start a new search, so it is cut off before
        // the wait. It would also have freed the thread, which is therefore deleted here.
        thread_->disconnect(this);
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
}

void GearboxPage::ApplyTexts(const LanguageTables& tables) {
    tables_ = &tables;
    if (QTabWidget* tabs = TabsOf(this)) {
        tabs->setTabText(tabs->indexOf(this), Q(session_.Msg(kMsgGearboxesTitle, "Gearboxes")));
    }
    open_->setText(Q(session_.Msg(kMsgGearboxesOpen, "Open Gearbox Catalogue...")));
    use_->setText(Q(session_.Msg(kMsgUsePair, "Use this pair")));
    efficiency_->setText(
        Q(session_.Msg(kMsgPairEfficiency,
                       "The efficiency entered counts the mechanism without the reducer; the "
                       "gearhead's own efficiency multiplies it.")));
    // Placed in the order of the check numbers, because the table looks a name up by that number.
    std::vector<QString> names;
    for (int c = 0; c < kGearboxCheckCount; ++c) {
        names.push_back(Q(GearboxCheckText(session_, static_cast<GearboxCheck>(c))));
    }
    model_->SetTexts(
        Q(session_.Msg(kMsgPairsHeadings, "Drive|Motor|Gearhead|i|Margin|Governed by|Peak current"))
            .split('|'),
        Q(session_.Msg(kMsgPairsFailsOn, "Fails on")), std::move(names));
    showLabel_->setText(Q(session_.Msg(kMsgShowPairs, "Show:")));
    previous_->setToolTip(Q(session_.Msg(kMsgPairsEarlier, "Earlier pairs")));
    next_->setToolTip(Q(session_.Msg(kMsgPairsLater, "Later pairs")));
    ShowChoices();
    ShowPage();
    // The first entry of the box is a text of its own, so the list is filled again in the new
    // language.
    ShowRecent(recent_);
    ShowStatus();
    ShowDetail();
}

void GearboxPage::ShowRecent(const std::vector<std::string>& recent) {
    // Refresh and ApplyTexts pass recent_ itself to fill the box again; assigning a vector to
    // itself leaves it unchanged.
    recent_ = recent;
    // Clearing and filling move the current index, and those steps should not be announced as
    // changes.
    const QSignalBlocker blocker(chooser_);
    chooser_->clear();
    chooser_->addItem(Q(session_.Msg(kMsgGearboxesChoose, "(no gearbox catalogue)")));
    shownIndex_ = 0;
    const auto& inUse = session_.gearboxes();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QFileInfo file(Q(recent[i]));
        chooser_->addItem(file.fileName());
        chooser_->setItemData(chooser_->count() - 1, file.filePath(), Qt::ToolTipRole);
        if (inUse && recent[i] == inUse->path) {
            shownIndex_ = chooser_->count() - 1;
        }
    }
    // A catalogue in use that is not among the recent files gets an entry of its own at the end,
    // named after the catalogue, so the box does not claim that none is open.
    if (inUse && shownIndex_ == 0) {
        chooser_->addItem(Q(inUse->catalogue.name));
        chooser_->setItemData(chooser_->count() - 1, Q(inUse->path), Qt::ToolTipRole);
        shownIndex_ = chooser_->count() - 1;
    }
    chooser_->setCurrentIndex(shownIndex_);
}

void GearboxPage::Refresh(unsigned changes) {
    if ((changes & Changed::Gearboxes) != 0) {
        ShowRecent(recent_);
    }
    // A search is tied to both catalogues, gearheads and motors: its row numbers mean nothing in
    // another one.
    const bool otherCatalogue =
        search_ != nullptr &&
        (!session_.gearboxes() || search_->catalogueSha256 != session_.gearboxes()->catalogue.sha256 ||
         searchedMotors_ != session_.catalogueSha256());
    // While a search runs nothing is dropped here; its finished handler judges what belongs once
    // it ends.
    if (thread_ == nullptr && (session_.resultState() == ResultState::None || otherCatalogue)) {
        if (search_ != nullptr) {
            ShowSearch(nullptr);
        }
    }
    const bool stale = session_.resultState() == ResultState::Stale;
    // Stale pairs stay readable but cannot be picked until the results are current again.
    sgPairs_->setEnabled(!stale);
    detail_->setEnabled(!stale);
    // Called before ShowStatus and ShowDetail, so that the status can say that a search runs and
    // the button is disabled meanwhile.
    SearchIfWanted();
    ShowStatus();
    ShowDetail();
}

void GearboxPage::SearchIfWanted() {
    // The search waits until the page is the one on show, so changes made elsewhere cost nothing;
    // a later call makes up for it.
    if (!IsCurrentPage(this) || thread_ != nullptr || !session_.gearboxes() ||
        session_.resultState() != ResultState::Current) {
        return;
    }
    InputState now = session_.RelevantInputs(session_.CurrentInputs());
    const std::string& gearboxSha = session_.gearboxes()->catalogue.sha256;
    // Only the inputs that the session calls relevant are compared, so a change to another one
    // does not set off a search.
    if (search_ != nullptr && searchedInputs_ != nullptr && *searchedInputs_ == now &&
        searchedMotors_ == session_.catalogueSha256() && searchedGearboxes_ == gearboxSha) {
        return;
    }
    // Everything the worker reads is copied here; the inputs point at the
    // copy of the motors, which the search owns and never moves.
    auto search = std::make_shared<PairSearch>();
    const SizingSession::ChosenPair* pair = session_.CurrentPair();
    if (pair != nullptr) {
        // With a pair in use the session's inputs already include its gearhead. The inputs from
        // before it are taken, or a second gearhead would be reckoned on top of the first. Their
        // motors pointer was cleared when the pair was chosen and is set again below.
        search->inputs = pair->base;
    } else if (!session_.SizingInputsNow(search->inputs)) {
        return;
    }
    search->motors = session_.motors();
    search->inputs.motors = &search->motors;
    search->rows = session_.gearboxes()->catalogue.rows;
    search->catalogueName = session_.gearboxes()->catalogue.name;
    search->catalogueSha256 = gearboxSha;
    // Recorded after the last return above, so an attempt that got no inputs is not mistaken for a
    // search already made.
    searchedInputs_ = std::make_unique<InputState>(std::move(now));
    searchedMotors_ = session_.catalogueSha256();
    searchedGearboxes_ = gearboxSha;
    searchedBefore_ = pair != nullptr;
    // The worker holds a share of the search and writes its ranking and counts; the page does not
    // read them until the thread has finished.
    thread_ = QThread::create([search] {
        search->ranking = RankDrivetrains(search->inputs, search->rows);
        search->failing = CountFailing(search->ranking);
    });
    // Runs on the UI thread. The search is kept if there are still results and both catalogues are
    // unchanged, even when the inputs have moved on; the last call then looks whether a newer
    // search is due. thread_ is cleared first, since that call returns while it is set.
    connect(thread_, &QThread::finished, this, [this, search] {
        thread_->deleteLater();
        thread_ = nullptr;
        const bool belongs = session_.resultState() != ResultState::None && session_.gearboxes() &&
                             session_.gearboxes()->catalogue.sha256 == search->catalogueSha256 &&
                             session_.catalogueSha256() == searchedMotors_;
        ShowSearch(belongs ? search : nullptr);
        SearchIfWanted();
    });
    // thread_ is already set, so the status reads as busy before the worker starts.
    ShowStatus();
    thread_->start();
}

void GearboxPage::ShowSearch(std::shared_ptr<const PairSearch> search) {
    search_ = std::move(search);
    if (search_ == nullptr) {
        // Without a search there is nothing for the next inputs to match, so the same inputs are
        // searched again.
        searchedInputs_.reset();
    }
    // A check that fails no pair of this search is no choice.
    PairShow show = model_->show();
    if (show.check &&
        (search_ == nullptr || search_->failing.byCheck[static_cast<std::size_t>(*show.check)] == 0)) {
        // The list falls back to all failing pairs, not to the passing ones, because show.failing
        // is kept.
        show.check.reset();
    }
    model_->SetSearch(search_);
    if (!(show == model_->show())) {
        model_->SetShow(show);
    }
    // The choices, the list and the details read the model and search_, so both are settled before
    // these calls.
    ShowChoices();
    ShowListed();
    ShowStatus();
    ShowDetail();
}

void GearboxPage::ShowStatus() {
    const auto& inUse = session_.gearboxes();
    if (inUse) {
        facts_->setText(Q(FillIn(
            session_.Msg(kMsgGearboxesInUse, "Gearbox catalogue: %1, %2 gearheads, SHA-256 %3"),
            {inUse->catalogue.name, std::to_string(inUse->catalogue.rows.size()), inUse->catalogue.sha256})));
        facts_->setToolTip(Q(inUse->path));
    } else {
        std::string text =
            session_.Msg(kMsgGearboxesNone,
                         "No gearbox catalogue is open. Open a gearbox catalogue file (CSV, one row "
                         "per gearhead and ratio) to check every motor with every gearhead.");
        // Without a catalogue in use, one that the project remembers but that is not open is
        // named, so the user knows which to look for.
        if (const auto& kept = session_.projectGearboxesKept()) {
            text = FillIn(
                session_.Msg(kMsgProjectGearboxesMissing,
                             "The project was sized with the gearbox catalogue \"%1\", which is neither "
                             "in the project's folder nor among the recent gearbox catalogues (or was "
                             "refused); open it on the Gearboxes page to check the pairs again."),
                {kept->name});
        }
        facts_->setText(Q(text));
        facts_->setToolTip({});
    }
    // The order of the tests matters: a running search comes before missing results, and a search
    // without a valid load before one where nothing passed, since its list of passing pairs says
    // nothing.
    std::string status;
    if (!inUse) {
        status.clear();
    } else if (thread_ != nullptr) {
        status = session_.Msg(kMsgPairsBusy, "Searching the pairs...");
    } else if (session_.resultState() == ResultState::None || search_ == nullptr) {
        status =
            session_.Msg(kMsgPairsCalculateFirst, "Calculate (F9) to check the motors with the gearheads.");
    } else if (!search_->ranking.load.valid) {
        status = session_.Msg(kMsgPairsNotChecked,
                              "The gearheads were not checked: the calculation did not succeed.");
    } else if (search_->ranking.passing.empty()) {
        status = session_.Msg(kMsgPairsNone, "No motor passes with any gearhead of the catalogue.");
    } else {
        // The total is motors times gearheads: 40 motors and 300 gearheads make 12000 pairs.
        status = FillIn(session_.Msg(kMsgPairsCount, "%1 of %2 pairs pass."),
                        {std::to_string(search_->ranking.passing.size()),
                         std::to_string(search_->ranking.motorCount * search_->ranking.gearboxCount)});
    }
    if (search_ != nullptr && searchedBefore_ && thread_ == nullptr) {
        status += (status.empty() ? "" : " ") +
                  session_.Msg(kMsgPairsSearchedBefore,
                               "The pairs are checked on the inputs from before the pair in use was put in "
                               "place (the efficiency entered without the gearhead).");
    }
    status_->setText(Q(status));
    status_->setVisible(!status.empty());
    efficiency_->setVisible(inUse.has_value());
}

// Fills the details, chart, advice and button from the current row. It is called on a change of
// row, search, texts or session, so it starts from the row each time and clears all of them when
// there is none.
void GearboxPage::ShowDetail() {
    const auto pair = search_ != nullptr ? model_->PairAt(sgPairs_->currentIndex().row()) : std::nullopt;
    const bool current = session_.resultState() == ResultState::Current;
    use_->setEnabled(pair.has_value() && current && thread_ == nullptr);
    if (!pair) {
        detail_->clear();
        advice_->clear();
        chart_->Show(std::nullopt, 0, 0, 0, {}, {});
        use_->setToolTip({});
        return;
    }
    const auto [m, g] = *pair;
    const PairSearch& s = *search_;
    const GearboxRow& row = s.rows[g];
    const CMOTORSPC& motor = s.motors[m];
    // The pair is worked out again in full, because the ranking keeps a check byte per pair and a
    // margin for the passing ones, not the single figures.
    const PairVerdict verdict = PairDetail(s.inputs, s.rows, m, g);
    const DutyCycle cycle = GearboxCycle(s.ranking.load, row.ratio);
    const GearboxDuty duty = GearboxDutyOf(cycle, {});
    std::string text;
    if (verdict.passes) {
        text =
            FillIn(session_.Msg(kMsgPairLine, "%1: %2 with %3 (i = %4), margin %5, governed by the %6"),
                   {motor.asDrive, motor.asModel, row.model, FormatNumber(row.ratio),
                    verdict.margin ? MarginPercentText(*verdict.margin) : std::string("-"),
                    verdict.governing ? GearboxCheckText(session_, *verdict.governing) : std::string("-")});
    } else {
        text = FillIn(session_.Msg(kMsgFailingPairLine, "%1: %2 with %3 (i = %4) fails on the %5"),
                      {motor.asDrive, motor.asModel, row.model, FormatNumber(row.ratio),
                       verdict.failing ? GearboxCheckText(session_, *verdict.failing) : std::string("-")});
    }
    std::vector<std::string> lines = PairCheckLines(session_, verdict, duty, row, motor, true);
    // The heading names the margin and the governing check, or the check
    // that fails, already.
    if ((verdict.passes || verdict.failing) && !lines.empty()) {
        lines.erase(lines.begin());
    }
    lines.insert(lines.begin(), text);
    // The window's digits; the reports keep every one.
    detail_->setPlainText(JoinLines(lines, 5).trimmed());
    std::string advice;
    if (!verdict.passes) {
        advice = FillIn(session_.Msg(kMsgFailingPairNotUsed,
                                     "This pair fails on the %1: only a passing pair can be used."),
                        {verdict.failing ? GearboxCheckText(session_, *verdict.failing) : std::string("-")});
    }
    for (const std::string& line : CurrentLimitAdvice(session_, verdict, row, motor)) {
        advice += (advice.empty() ? "" : "\n") + line;
    }
    advice_->setText(Q(RoundNumbersInText(advice, 5)));
    chart_->Show(cycle, row.T2B, row.T2N, duty.cubeMeanTorque,
                 Q(session_.Msg(kMsgOutputTorqueTitle, "Torque at the gearhead's output over one cycle")),
                 Q(session_.Msg(kMsgCubeMean, "cube mean")));
    // The button was enabled above for any current pair; a failing one disables it again, with the
    // first line of the advice as the reason.
    if (!verdict.passes) {
        use_->setEnabled(false);
        use_->setToolTip(advice_->text().section('\n', 0, 0));
        return;
    }
    // The same inputs with this gearhead put in, used here just to tell beforehand which values
    // would be set. The inertia is converted to the unit on show.
    const SizingInputs point = GearboxInputs(s.inputs, row);
    use_->setToolTip(
        Q(FillIn(session_.Msg(kMsgUsePairSets, "Sets 1/RN = %1, JR = %2 and η = %3, then calculates."),
                 {FormatNumber(point.values[P::RN]),
                  FormatNumber(session_.InShownUnit(P::JR, point.values[P::JR])) + " " +
                      session_.items()[P::JR].asNowUnit,
                  FormatNumber(point.values[P::Eta])})));
}

void GearboxPage::ShowChoices() {
    // Filling the box again moves its index; the blocker keeps that from being announced.
    const QSignalBlocker blocker(show_);
    show_->clear();
    const FailingCounts failing = search_ != nullptr ? search_->failing : FailingCounts{};
    const std::size_t passing = search_ != nullptr ? search_->ranking.passing.size() : 0;
    show_->addItem(Q(FillIn(session_.Msg(kMsgPassingPairs, "Passing pairs (%1)"), {std::to_string(passing)})),
                   -1);
    show_->addItem(
        Q(FillIn(session_.Msg(kMsgFailingPairs, "Failing pairs (%1)"), {std::to_string(failing.total)})), 0);
    for (int c = 0; c < kGearboxCheckCount; ++c) {
        const std::size_t count = failing.byCheck[static_cast<std::size_t>(c)];
        // A check that fails no pair is left out, so the place of an entry varies and its code,
        // not its index, says what it lists.
        if (count > 0) {
            show_->addItem(
                Q(FillIn(session_.Msg(kMsgFailingOnCheck, "Fails on the %1: %2 pairs"),
                         {GearboxCheckText(session_, static_cast<GearboxCheck>(c)), std::to_string(count)})),
                c + 1);
        }
    }
    const PairShow& show = model_->show();
    const int code = !show.failing ? -1 : show.check ? static_cast<int>(*show.check) + 1 : 0;
    // findData gives -1 for a code that has no entry, and the box then falls back to the first
    // one, the passing pairs.
    show_->setCurrentIndex(std::max(0, show_->findData(code)));
    // Only a search that judged the pairs has any to choose among.
    const bool judged = search_ != nullptr && search_->ranking.load.valid;
    showLabel_->setVisible(judged);
    show_->setVisible(judged);
}

void GearboxPage::ShowListed() {
    // The failing pairs keep their order and have no margin kept.
    const bool failing = model_->show().failing;
    // The mark is taken off before sorting is enabled, because enabling it sorts at once by the
    // marked column and would disturb the ranking.
    sgPairs_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sgPairs_->setSortingEnabled(!failing);
    sgPairs_->setColumnHidden(kMargin, failing);
    if (search_ != nullptr) {
        sgPairs_->resizeColumnsToContents();
        if (model_->rowCount() > 0) {
            // Making the first row current brings up its details through the selection's signal.
            sgPairs_->setCurrentIndex(model_->index(0, 0));
        }
    }
    ShowPage();
}

void GearboxPage::ShowPage() {
    const std::size_t count = model_->ListedCount();
    const bool pages = count > PairTableModel::kPageRows;
    previous_->setVisible(pages);
    next_->setVisible(pages);
    page_->setVisible(pages);
    if (!pages) {
        return;
    }
    const std::size_t first = model_->PageStart();
    const std::size_t last = first + static_cast<std::size_t>(model_->rowCount());
    // Positions are counted from 1 for the reader. Were a page 100 rows, the last page of 230
    // pairs would read 201 to 230, and the button for later pairs would be off as 230 is the end.
    page_->setText(Q(FillIn(session_.Msg(kMsgPairsPage, "Pairs %1 to %2 of %3"),
                            {std::to_string(first + 1), std::to_string(last), std::to_string(count)})));
    previous_->setEnabled(first > 0);
    next_->setEnabled(last < count);
}

void GearboxPage::TurnPage(bool forward) {
    const std::size_t first = model_->PageStart();
    // The start is unsigned, so going back from the first page would wrap round to a huge number.
    // Going on past the end needs no test, since SetPageStart holds it to the last page.
    if (!forward && first == 0) {
        return;
    }
    model_->SetPageStart(forward ? first + PairTableModel::kPageRows : first - PairTableModel::kPageRows);
    // Another page may hold longer names.
    sgPairs_->resizeColumnsToContents();
    if (model_->rowCount() > 0) {
        // Changing the page resets the model and loses the current row, so the first row of the
        // new page is chosen.
        sgPairs_->setCurrentIndex(model_->index(0, 0));
    }
    sgPairs_->scrollToTop();
    ShowPage();
}

std::vector<double> GearboxPage::Ratios() const {
    std::vector<double> ratios;
    if (const auto& inUse = session_.gearboxes()) {
        for (const GearboxRow& row : inUse->catalogue.rows) {
            ratios.push_back(row.ratio);
        }
        // Sorted first because unique removes neighbours alone: 5, 3, 5 becomes 3, 5. Ratios that
        // differ in the last digit count as different, and without a catalogue the list is empty.
        std::sort(ratios.begin(), ratios.end());
        ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    }
    return ratios;
}

}  // namespace harvel::ui
