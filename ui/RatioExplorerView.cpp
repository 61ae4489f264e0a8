/*
 * Turns a stored exploration figure into an interactive chart, and rows of text into a Qt table
 * model. The layout is not kept: painting, tooltips, clicks and the height query call
 * PlaceExplorer anew with the same font and padding, so a pointer position is tested against the
 * places that were painted. A click becomes a ratio, is stored as the selection and then goes out
 * as ratioClicked. The stale flags change how the results look and leave the data in place.
 */
#include "ui/RatioExplorerView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "ui/QtText.h"
#include "ui/UtilisationPainter.h"

namespace harvel::ui {

RatioExplorerView::RatioExplorerView(QWidget* parent) : QWidget(parent) {
    MakeChartSurface(*this);
    setCursor(Qt::CrossCursor);
}

// The chart's height depends on the figure, so the layout is told before the repaint. The selected
// ratio and the stale flag stay as they were.
void RatioExplorerView::Show(std::optional<ExplorerFigure> figure) {
    figure_ = std::move(figure);
    updateGeometry();
    update();
}

void RatioExplorerView::SetTexts(const RatioExplorerTexts& texts) {
    texts_ = texts;
    updateGeometry();
    update();
}

void RatioExplorerView::SetStale(bool stale) {
    if (stale != stale_) {
        stale_ = stale;
        update();
    }
}

void RatioExplorerView::SetSelected(std::optional<double> ratio) {
    selected_ = ratio;
    update();
}

// The height is 0 because the chart grows down from the top edge; heightForWidth reads its end
// from never.bottom().
QRectF RatioExplorerView::Area(qreal width) const {
    const qreal pad = fontMetrics().averageCharWidth();
    return QRectF(pad, pad / 2, std::max(width - 2 * pad, pad), 0);
}

ExplorerPlaces RatioExplorerView::places() const {
    if (!figure_) {
        return {};
    }
    return PlaceExplorer(QFontMetricsF(font()), Area(width()), *figure_, texts_);
}

int RatioExplorerView::heightForWidth(int width) const {
    if (!figure_) {
        return fontMetrics().height() * 4;
    }
    const ExplorerPlaces p = PlaceExplorer(QFontMetricsF(font()), Area(width), *figure_, texts_);
    // The area starts inside the widget, so never.bottom() is already a widget coordinate; a line
    // of text is added as margin below it.
    return static_cast<int>(std::ceil(p.never.bottom() + fontMetrics().height()));
}

QSize RatioExplorerView::sizeHint() const {
    const int width = fontMetrics().averageCharWidth() * 100;
    return {width, heightForWidth(width)};
}

QSize RatioExplorerView::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 40, fontMetrics().height() * 4};
}

void RatioExplorerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    if (!figure_) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         texts_.empty);
        return;
    }
    painter.setOpacity(stale_ ? 0.4 : 1.0);
    PaintRatioExplorer(painter, places(), *figure_, texts_, selected_);
}

bool RatioExplorerView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !figure_) {
        return QWidget::event(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    const ExplorerPlaces p = places();
    const QPointF at = help->pos();
    // floor keeps a pointer above the bars negative: 3 pixels above rows of 20 gives -0.15, hence
    // -1, where a plain cast would give row 0.
    const qreal row = p.rowHeight > 0 ? std::floor((at.y() - p.plot.top()) / p.rowHeight) : -1;
    if (row >= 0 && row < static_cast<qreal>(p.bars.size()) && at.x() >= p.labels.left() &&
        at.x() <= p.plot.right()) {
        QToolTip::showText(help->globalPos(),
                           BarText(*figure_, p.bars[static_cast<std::size_t>(row)], texts_), this);
    } else {
        QToolTip::hideText();
        // Ignored, so that Qt can offer the tooltip to the parent widget.
        event->ignore();
    }
    return true;
}

void RatioExplorerView::mousePressEvent(QMouseEvent* event) {
    if (!figure_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const ExplorerPlaces p = places();
    const QPointF at = event->position();
    if (at.x() < p.plot.left() - 2 || at.x() > p.plot.right() + 2 ||
        at.y() < p.plot.top() - fontMetrics().height() || at.y() > p.axis.bottom()) {
        return;
    }
    // Three significant digits: what the user reads off the axis.
    const double ratio = RatioLabel(RatioAtX(p.plot, figure_->exploration, at.x())).toDouble();
    // Stored before the signal, so a slot that reads selected() already gets the clicked ratio.
    SetSelected(ratio);
    emit ratioClicked(ratio);
}

void ExplorerTableModel::SetRows(GridRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ExplorerTableModel::SetStale(bool stale) {
    if (stale != stale_) {
        stale_ = stale;
        if (rowCount() > 0) {
            // The texts are unchanged, so the views are told of the colour alone. An empty table
            // is skipped because it has no corner cells to name.
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
        }
    }
}

int ExplorerTableModel::rowCount(const QModelIndex& parent) const {
    // The heading is not counted: 12 stored rows give 11 table rows. Cells have no children, hence
    // 0 under a valid parent.
    return parent.isValid() || rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1;
}

int ExplorerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
}

QVariant ExplorerTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() + 1 >= static_cast<int>(rows_.size())) {
        return {};
    }
    const std::vector<std::string>& row = rows_[static_cast<std::size_t>(index.row()) + 1];
    // A row may be shorter than the heading; its lacking cells stay blank.
    if (role == Qt::DisplayRole && index.column() < static_cast<int>(row.size())) {
        return Q(row[static_cast<std::size_t>(index.column())]);
    }
    if (role == Qt::ForegroundRole && stale_) {
        return QColor(140, 140, 140);
    }
    return {};
}

QVariant ExplorerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && !rows_.empty() &&
        section < static_cast<int>(rows_.front().size())) {
        return Q(rows_.front()[static_cast<std::size_t>(section)]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace harvel::ui
