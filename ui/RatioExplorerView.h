#pragma once
// The ratio explorer's chart in the window (painted by
// ui/RatioExplorerPainter on demand, as the PDF paints it) and the table of
// the smallest passing motor per series at each standard ratio. A click on
// the chart chooses the ratio under the pointer; the window's "Use this
// ratio" takes the chosen one.

#include <QAbstractTableModel>
#include <QWidget>
#include <optional>

#include "ui/RatioExplorerPainter.h"

namespace harvel::ui {

class RatioExplorerView : public QWidget {
    Q_OBJECT
public:
    explicit RatioExplorerView(QWidget* parent = nullptr);

    // Shows `figure` (none: the empty view with its hint).
    void Show(std::optional<ExplorerFigure> figure);
    void SetTexts(const RatioExplorerTexts& texts);
    // Results of earlier inputs: painted faded.
    void SetStale(bool stale);
    bool stale() const { return stale_; }
    void SetSelected(std::optional<double> ratio);
    std::optional<double> selected() const { return selected_; }

    bool HasFigure() const { return figure_.has_value(); }
    const ExplorerFigure& figure() const { return *figure_; }
    // Where the parts lie in the widget now.
    ExplorerPlaces places() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click on the chart at ratio `ratio`.
    void ratioClicked(double ratio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A bar's tooltip says its intervals and the limits that end them.
    bool event(QEvent* event) override;

private:
    QRectF Area(qreal width) const;

    std::optional<ExplorerFigure> figure_;
    RatioExplorerTexts texts_;
    std::optional<double> selected_;
    bool stale_ = false;
};

// The table's rows as a read-only model; row 0 of `rows` is the heading.
class ExplorerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(GridRows rows);
    void SetStale(bool stale);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GridRows rows_;
    bool stale_ = false;
};

}  // namespace harvel::ui
