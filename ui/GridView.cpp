#include "ui/GridView.h"

#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "engine/SizingSession.h"
#include "ui/GridModel.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

namespace {

QTableView* NewGridView(QAbstractItemModel* model, const char* name) {
    auto* view = new QTableView;
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->horizontalHeader()->setHighlightSections(false);
    // Tab and Shift+Tab move between the views; the arrow keys move in a grid.
    view->setTabKeyNavigation(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    return view;
}

}  // namespace

QTableView* MakeGridView(QAbstractItemModel* model, const char* name) {
    QTableView* view = NewGridView(model, name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

QTableView* MakeInputGridView(QAbstractItemModel* model, const char* name, SizingSession& session) {
    QTableView* view = NewGridView(model, name);
    // One delegate per view: its editors commit to this view only.
    auto* delegate = new GridDelegate(view);
    view->setItemDelegate(delegate);
    QObject::connect(delegate, &GridDelegate::moveRequested, view,
                     [view](const QModelIndex&, int rows) { MoveEditor(view, rows); });
    // Typing into a cell again after its editor closed is a new undo step.
    QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, view,
                     [&session] { session.EndTyping(); });
    view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

void MoveEditor(QTableView* view, int rows) {
    const QModelIndex current = view->currentIndex();
    const int row = current.row() + rows;
    if (!current.isValid() || row < 0 || row >= view->model()->rowCount()) {
        return;
    }
    if (QWidget* editor = view->indexWidget(current)) {
        emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const QModelIndex next = view->model()->index(row, current.column());
    view->setCurrentIndex(next);
    view->scrollTo(next);
}

void FitColumns(QTableView* view) {
    // Each column as wide as its numbers and the longest word of its
    // heading; long headings wrap onto a second line instead of pushing the
    // table wider than the page.
    QHeaderView* header = view->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int padding = metrics.averageCharWidth() * 2;
    // Measuring text is slow and the cells are mostly numbers: where the
    // font's digits are all equally wide, a cell is as wide as its text with
    // every digit a 0, so each shape of number is measured once.
    const QFontMetrics cellMetrics = view->fontMetrics();
    bool evenDigits = true;
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        evenDigits = evenDigits && cellMetrics.horizontalAdvance(QChar(digit)) ==
                                       cellMetrics.horizontalAdvance(QChar(u'0'));
    }
    QHash<QString, int> measured;
    // A cell with an icon (the Margin column's warning) is as much wider as
    // the icon (the style's small icon where the view sets no size) and its gap.
    const QStyle* style = view->style();
    const int iconSide = view->iconSize().isValid()
                             ? view->iconSize().width()
                             : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    const int iconRoom = iconSide + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    static const QRegularExpression blank("\\s");
    int headingHeight = metrics.height();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QString heading = view->model()->headerData(c, Qt::Horizontal).toString();
        int widestWord = 0;
        for (const QString& word : heading.split(blank, Qt::SkipEmptyParts)) {
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
        }
        int widestCell = 0;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QString text = view->model()->index(r, c).data().toString();
            if (evenDigits) {
                std::replace_if(
                    text.begin(), text.end(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; }, QChar(u'0'));
            }
            auto known = measured.constFind(text);
            if (known == measured.cend()) {
                known = measured.insert(text, cellMetrics.horizontalAdvance(text));
            }
            const bool icon = !view->model()->index(r, c).data(Qt::DecorationRole).isNull();
            widestCell = std::max(widestCell, *known + (icon ? iconRoom : 0));
        }
        const int width = std::max({widestCell + padding, widestWord + padding,
                                    std::min(metrics.horizontalAdvance(heading) + padding, 12 * padding)});
        header->resizeSection(c, width);
        // Measured as laid out, so a fallback font's taller lines (Thai)
        // count too.
        headingHeight = std::max(
            headingHeight,
            metrics
                .boundingRect(QRect(0, 0, std::max(width - padding, 1), 1 << 16), Qt::TextWordWrap, heading)
                .height());
    }
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | int(Qt::TextWordWrap)));
    header->setMinimumHeight(headingHeight + metrics.height() / 2);
}

ColumnFit::ColumnFit(QTableView* view, std::function<void(QTableView*)> fit)
    : QObject(view), view_(view), fit_(std::move(fit)) {}

void ColumnFit::FitWhenShown() {
    // The view's page, in the stacked widget of a tab widget.
    QWidget* page = view_->parentWidget();
    if (!IsCurrentPage(page)) {
        pending_ = true;
        if (!watching_) {
            watching_ = true;
            connect(TabsOf(page), &QTabWidget::currentChanged, this, [this] {
                if (pending_) {
                    FitWhenShown();
                }
            });
        }
        return;
    }
    pending_ = false;
    fit_(view_);
}

}  // namespace harvel::ui
