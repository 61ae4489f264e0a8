/*
 * Presents the session's text grids as Qt tables and carries edits back to the session. Row 0 of a
 * grid holds its headings, so model row r is grid row r + 1 throughout. An edit runs from the
 * delegate's editor through setModelData and setData to the session, which owns the text; setData
 * itself signals nothing. Views learn of changes when Refresh compares the grid with the texts
 * remembered at the last call. MatchModel puts a computed margin column among the grid's own, so
 * columns to its right are shifted by one.
 */
#include "ui/GridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStandardItemModel>
#include <QStyle>
#include <limits>

#include "engine/ProcessMessages.h"
#include "model/DensityTable.h"
#include "model/NumberText.h"
#include "ui/QtText.h"
#include "ui/UtilisationPainter.h"

namespace harvel::ui {

namespace {

constexpr int kValueColumn = 1;
constexpr int kUnitColumn = 2;

}  // namespace

GridModel::GridModel(SizingSession& session, GridId grid, QObject* parent)
    : QAbstractTableModel(parent), session_(session), grid_(grid) {
    // The heading row is not counted as a data row; an empty grid gives 0 rather than -1.
    rows_ = std::max(0, Grid().RowCount() - 1);
    columns_ = Grid().ColCount();
    RememberShown();
}

// Takes the copy that Refresh compares against. It covers the heading row too, hence rows_ + 1
// rows, and reads rows_ and columns_, so both must be up to date before the call. Resizing
// displayed_ keeps the entries already made; DisplayText checks each against its text before using
// it.
void GridModel::RememberShown() {
    shownItems_.resize(static_cast<size_t>(rows_) + 1);
    shownTexts_.resize(static_cast<size_t>(rows_ + 1) * static_cast<size_t>(columns_));
    displayed_.resize(shownTexts_.size());
    for (int row = 0; row <= rows_; ++row) {
        shownItems_[static_cast<size_t>(row)] = Grid().ItemAt(row);
        for (int column = 0; column < columns_; ++column) {
            shownTexts_[static_cast<size_t>(row * columns_ + column)] = Grid().Cell(column, row);
        }
    }
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

int GridModel::ItemAt(int row) const {
    // Takes a model row. A negative result means the row holds no item, and callers must test for
    // that before using it as an index.
    return Grid().ItemAt(row + 1);
}

bool GridModel::IsBadValue(int row, int column) const {
    // The item test comes before the session is asked, so rows without an item are never checked
    // as input.
    if (!IsEditableGrid() || column != kValueColumn || ItemAt(row) < 0) {
        return false;
    }
    return session_.CheckInputText(ItemAt(row), Grid().Cell(column, row + 1)) != InputProblem::None;
}

std::string GridModel::NoteOf(int row, int column) const {
    // A refused value gets no note, so a cell carries either the refusal or the note, never both.
    if (!IsEditableGrid() || column != kValueColumn || ItemAt(row) < 0 || IsBadValue(row, column)) {
        return {};
    }
    return session_.InputNote(ItemAt(row), Grid().Cell(column, row + 1));
}

bool GridModel::ShowsStaleResults() const {
    // Only these two grids count as results here; input grids are never greyed, even while the
    // results are stale.
    return (grid_ == GridId::Par3 || grid_ == GridId::MotorRlt) &&
           session_.resultState() == ResultState::Stale;
}

void GridModel::setShownDigits(int digits) {
    if (digits != shownDigits_) {
        shownDigits_ = digits;
        // The cached strings were rounded to the old number of digits while their source texts
        // stay the same, so DisplayText's comparison would not notice. Clearing the flag forces
        // each to be made again when next asked for.
        for (Displayed& cell : displayed_) {
            cell.made = false;
        }
        RefreshStyle();
    }
}

// Rounds a cell's text for display and caches the result by position. The cache entry also keeps
// the source text, so an edited cell is rounded again even if Refresh has not run yet. EditRole
// bypasses this and gives the full text.
QString GridModel::DisplayText(int column, int gridRow) const {
    const std::string& text = Grid().Cell(column, gridRow);
    // Cells lie row by row, headings first: with 3 columns, column 1 of grid row 2 is at 2 * 3 + 1
    // = 7.
    const size_t at =
        static_cast<size_t>(gridRow) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    // A column past the end would otherwise land on a cell of the next row; such cells, and those
    // beyond the cache, are rounded without being stored.
    if (column >= columns_ || at >= displayed_.size()) {
        return Q(RoundedNumber(text, shownDigits_));
    }
    Displayed& cell = displayed_[at];
    if (!cell.made || cell.text != text) {
        cell.text = text;
        cell.shown = Q(RoundedNumber(text, shownDigits_));
        cell.made = true;
    }
    return cell.shown;
}

void GridModel::RefreshStyle() {
    // The counts are the virtual ones, so in MatchModel the range takes in the margin column as
    // well. The test avoids signalling invalid indexes for an empty table.
    if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return DisplayText(column, row + 1);
        case Qt::EditRole:
            return Q(Grid().Cell(column, row + 1));
        case Qt::FontRole:
            if (IsDensityHeading(row)) {
                QFont bold = QApplication::font();
                bold.setBold(true);
                return bold;
            }
            return {};
        // The first match wins: heading, refused value, note, then the plain base colour of an
        // editable cell. GridDelegate::ShowCellState recognises the refused and note tints by
        // their colour, so these must stay distinct from the others.
        case Qt::BackgroundRole:
            if (IsDensityHeading(row)) {
                return QApplication::palette().color(QPalette::Button);
            }
            if (IsBadValue(row, column)) {
                return RefusedTint();
            }
            if (!NoteOf(row, column).empty()) {
                return NoteTint();
            }
            if ((flags(index) & Qt::ItemIsEditable) != 0) {
                return QApplication::palette().color(QPalette::Base);
            }
            return {};
        case Qt::ForegroundRole:
            if (ShowsStaleResults()) {
                return QColor(140, 140, 140);
            }
            return {};
        case Qt::ToolTipRole: {
            const std::string& text = Grid().Cell(column, row + 1);
            if (IsBadValue(row, column)) {
                const RefusedInput refused{grid_, row + 1, ItemAt(row),
                                           session_.CheckInputText(ItemAt(row), text), text};
                return Q(session_.RefusalReason(refused));
            }
            if (IsEditableGrid() && column == kValueColumn) {
                const std::string ratio = session_.RatioTip(ItemAt(row), text);
                const std::string note = NoteOf(row, column);
                if (!ratio.empty() || !note.empty()) {
                    // The line break goes in only when both parts are there; a ratio or a note
                    // alone stands without it.
                    return Q(ratio + (ratio.empty() || note.empty() ? "" : "\n") + note);
                }
            }
            // Shows the unrounded text, so the figures lost to rounding in the cell can still be
            // read here.
            return Q(text);
        }
        case Qt::TextAlignmentRole:
            if (IsEditableGrid() || grid_ == GridId::Par3 || grid_ == GridId::Density) {
                return column == kValueColumn ? int(Qt::AlignRight | Qt::AlignVCenter)
                                              : int(Qt::AlignLeft | Qt::AlignVCenter);
            }
            return {};
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // Section headings come straight from grid row 0, without rounding.
        return Q(Grid().Cell(section, 0));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GridModel::IsDensityHeading(int row) const {
    return grid_ == GridId::Density && IsDensityHeadingRow(row + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && IsDensityHeading(index.row())) {
        // A heading names a group of materials: nothing to pick.
        return Qt::ItemIsEnabled;
    }
    if (!IsEditableGrid() || !index.isValid()) {
        return f;
    }
    const int item = ItemAt(index.row());
    if (item < 0) {
        return f;
    }
    if (index.column() == kValueColumn) {
        return f | Qt::ItemIsEditable;
    }
    // A unit cell opens for editing only if there is something to choose between: one choice or
    // none leaves it read-only.
    if (index.column() == kUnitColumn &&
        session_.items()[static_cast<size_t>(item)].UnitChoices().size() >= 2) {
        return f | Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags test also keeps out invalid indexes, headings and rows without an item, so the
    // code below need not check for them.
    if (role != Qt::EditRole || (flags(index) & Qt::ItemIsEditable) == 0) {
        return false;
    }
    const std::string text = value.toString().toStdString();
    if (index.column() == kValueColumn) {
        // The editor commits on each keystroke and may commit the same text again on closing.
        // Unchanged text is not passed to the session, yet counts as accepted.
        if (Grid().Cell(kValueColumn, index.row() + 1) != text) {
            session_.TypeValue(grid_, index.row() + 1, text);
        }
        return true;
    }
    session_.ChooseUnit(grid_, index.row() + 1, text);
    return true;
}

// Brings the views up to date with the grid and tells whether anything shown has changed. A change
// of shape resets the model, which drops selections and open editors; otherwise only the span of
// changed rows is signalled.
bool GridModel::Refresh() {
    const int rows = std::max(0, Grid().RowCount() - 1);
    const int columns = Grid().ColCount();
    if (rows != rows_ || columns != columns_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        // The cells have moved: their shown texts are made again as asked.
        displayed_.clear();
        RememberShown();
        endResetModel();
        return true;
    }
    // Everything a cell shows follows from its text and its row's item: the
    // views repaint only the rows where one of them changed.
    const auto rowChanged = [this](int row) {
        if (shownItems_[static_cast<size_t>(row)] != Grid().ItemAt(row)) {
            return true;
        }
        for (int column = 0; column < columns_; ++column) {
            if (shownTexts_[static_cast<size_t>(row * columns_ + column)] != Grid().Cell(column, row)) {
                return true;
            }
        }
        return false;
    };
    const bool headingsChanged = columns_ > 0 && rowChanged(0);
    // Both are grid rows, where 0 is the heading, so -1 stands for no change. If grid rows 3 and 6
    // changed, first is 3 and last is 6, and model rows 2 to 5 are signalled, unchanged ones
    // between them included.
    int first = -1;
    int last = -1;
    for (int row = 1; row <= rows_ && columns_ > 0; ++row) {
        if (rowChanged(row)) {
            first = first < 0 ? row : first;
            last = row;
        }
    }
    // Must follow the comparisons, which need the old copy, and precede the signals, so that a
    // slot calling Refresh again finds nothing left to report.
    RememberShown();
    if (headingsChanged) {
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }
    if (first > 0) {
        emit dataChanged(index(first - 1, 0), index(last - 1, columns_ - 1));
    }
    return headingsChanged || first > 0;
}

// ---- Matches

MatchModel::MatchModel(SizingSession& session, const LanguageTables& tables, QObject* parent)
    : GridModel(session, GridId::MotorRlt, parent), tables_(tables) {}

int MatchModel::columnCount(const QModelIndex& parent) const {
    const int columns = GridModel::columnCount(parent);
    // An empty grid stays at no columns instead of showing a margin column alone.
    return columns > 0 ? columns + 1 : 0;
}

// Translates a shown column to the grid's. With the margin at column m, shown column m + 1 is grid
// column m, while columns before m keep their number. Not meant for the margin column itself,
// which would map to m - 1.
QModelIndex MatchModel::GridIndex(const QModelIndex& index) const {
    return GridModel::index(index.row(),
                            index.column() < kMarginColumn ? index.column() : index.column() - 1);
}

QVariant MatchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (index.column() != kMarginColumn) {
        // Sorts on the full text, not the rounded one. Text that parses as a number is returned as
        // a number, so 9 comes before 10; anything else is compared as text.
        if (role == kSortRole) {
            const QString text = GridModel::data(GridIndex(index), Qt::EditRole).toString();
            const std::optional<double> number = ParseNumber(text.toStdString());
            return number ? QVariant(*number) : QVariant(text);
        }
        return GridModel::data(GridIndex(index), role);
    }
    // May be null when the row has no utilisation; every role below must allow for that. The
    // session counts rows as the grid does, hence the + 1.
    const MotorUtilisation* u = session().MatchUtilisation(index.row() + 1);
    const std::optional<Limit> governing = u != nullptr ? u->Governing() : std::nullopt;
    // A match beyond a limit is marked whatever its colour band says.
    const bool over = u != nullptr && !u->OverLimits().empty();
    switch (role) {
        case Qt::DisplayRole:
            return u != nullptr ? MarginCellText(*u, Texts()) : QString();
        case Qt::DecorationRole:
            if (over) {
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            }
            return {};
        case kSortRole:
            // A match without a judged limit sorts first, as if it had none left.
            if (!governing) {
                return -std::numeric_limits<double>::max();
            }
            return u->Use(*governing).Margin();
        case Qt::BackgroundRole:
            // Margins of earlier inputs carry no colour of a verdict.
            if (governing && !ShowsStaleResults()) {
                return BandTint(BandOf(u->Use(*governing).Margin()));
            }
            return {};
        case Qt::ForegroundRole:
            // Grey for stale results comes before red for a limit exceeded, so an old verdict is
            // not coloured as a current one. The warning icon and the tooltip do stay.
            if (ShowsStaleResults()) {
                return QColor(140, 140, 140);
            }
            if (over) {
                return QColor(180, 0, 0);
            }
            // The band tints are fixed colours, so the text on them is a fixed black and not the
            // palette's, which may be light.
            return governing ? QVariant(QColor(Qt::black)) : QVariant();
        case Qt::ToolTipRole:
            return u != nullptr ? MarginDetailText(*u, Texts()) : QString();
        case Qt::TextAlignmentRole:
            // Words read from the left, percentages line up on the right.
            if (u != nullptr && (over || u->NeedsExternalResistor())) {
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant MatchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return GridModel::headerData(section, orientation, role);
    }
    if (section == kMarginColumn && columnCount() > 0) {
        if (role == Qt::DisplayRole) {
            return Q(tables_.GetMessageText("Harvel_F", kMsgMargin, "Margin"));
        }
        if (role == Qt::ToolTipRole) {
            return Q(
                tables_.GetMessageText("Harvel_F", kMsgMarginTooltip,
                                       "Smallest margin left to the limits of the motor and drive, and the "
                                       "limit that sets it. Green: 30 % or more; amber: 10 to 30 %; red: "
                                       "under 10 %."));
        }
        return {};
    }
    return GridModel::headerData(section < kMarginColumn ? section : section - 1, orientation, role);
}

// Builds the texts on first use and keeps them until RefreshStyle or Refresh drops them. The
// reference returned is valid only until then.
const UtilisationTexts& MatchModel::Texts() const {
    if (!texts_) {
        texts_ = UtilisationTexts::From(tables_);
    }
    return *texts_;
}

void MatchModel::RefreshStyle() {
    // Dropped before the base class signals, so the repaint reads texts made from the language
    // tables as they are now.
    texts_.reset();
    GridModel::RefreshStyle();
}

bool MatchModel::Refresh() {
    texts_.reset();
    // Read before the base class refreshes: a different count afterwards means the model was
    // reset, and the views read everything anew without a further signal.
    const int columns = columnCount();
    GridModel::Refresh();
    // The margins change with every run, even where the texts stay.
    if (columns == columnCount() && rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    if (columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    // True whenever there are columns, whether or not a text changed, since margins are not
    // compared.
    return columnCount() > 0;
}

// ---- Editors

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // The cast succeeds only if the view sits directly on a GridModel; through a proxy model the
    // index belongs to the proxy and the default editor is used.
    const auto* model = qobject_cast<const GridModel*>(index.model());
    if (model == nullptr) {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    const int item = model->ItemAt(index.row());
    SizingSession& session = model->session();
    if (index.column() == kUnitColumn) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("unitEditor");
        for (const std::string& unit : session.items()[static_cast<size_t>(item)].UnitChoices()) {
            combo->addItem(Q(unit));
        }
        connect(combo, &QComboBox::activated, this,
                [this, combo] { emit const_cast<GridDelegate*>(this)->commitData(combo); });
        return combo;
    }
    if (item == P::Rho && model->grid() == GridId::Par1) {
        // The density list; a density can be typed as well.
        auto* combo = new QComboBox(parent);
        combo->setObjectName("cbCBX");
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // One entry per density table row; its headings cannot be chosen.
        const TextGrid& table = session.sgDensity();
        // Headings are added too, so that entry i always stands for table row i + 1. Leaving them
        // out would shift the number that PickDensity is given.
        for (int row = 1; row < table.RowCount(); ++row) {
            combo->addItem(IsDensityHeadingRow(row) ? Q(table.Cell(0, row))
                                                    : Q(table.Cell(0, row) + "  " + table.Cell(1, row) + " " +
                                                        table.Cell(2, row)));
        }
        if (auto* entries = qobject_cast<QStandardItemModel*>(combo->model())) {
            for (int i = 0; i < entries->rowCount(); ++i) {
                if (IsDensityHeadingRow(i + 1)) {
                    QStandardItem* heading = entries->item(i);
                    heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
                    QFont bold = heading->font();
                    bold.setBold(true);
                    heading->setFont(bold);
                }
            }
        }
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        // Choosing an entry puts its whole line, name included, in the field. The value the
        // session has stored replaces it, so a later commit finds the cell's own text and changes
        // nothing. The session is held by reference and must outlive the editor.
        connect(combo, &QComboBox::activated, this, [combo, &session](int choice) {
            session.PickDensity(choice);
            const int row = session.sgPar1().RowOfItem(P::Rho);
            combo->setEditText(Q(session.sgPar1().Cell(kValueColumn, row)));
        });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, combo, cell = QPersistentModelIndex(index)] {
                    emit const_cast<GridDelegate*>(this)->commitData(combo);
                    if (cell.isValid()) {
                        ShowCellState(combo, cell);
                    }
                });
        // Key presses reaching the inner field are filtered as well, so Up and Down can move
        // between rows from here.
        combo->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
        combo->lineEdit()->setProperty("gridRow", index.row());
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("valueEditor");
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, cell = QPersistentModelIndex(index)] {
        emit const_cast<GridDelegate*>(this)->commitData(edit);
        if (cell.isValid()) {
            ShowCellState(edit, cell);
        }
    });
    return edit;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    ShowCellState(editor, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Setting even the same text would move the cursor to the end, so a field that already
        // matches is left alone.
        if (edit->text() != text) {
            edit->setText(text);
        }
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            if (combo->currentText() != text) {
                combo->setEditText(text);
                // Typing into the density cell replaces its value, as in
                // every other cell.
                combo->lineEdit()->selectAll();
            }
            return;
        }
        // The unit may stand in brackets in the cell but not in the list: "(mm)" is looked up as
        // "mm". A unit not found selects the first choice.
        const int found = combo->findText(QString(text).remove('(').remove(')'));
        combo->setCurrentIndex(std::max(found, 0));
    }
}

void GridDelegate::ShowCellState(QWidget* editor, const QModelIndex& index) {
    // As the cell is typed in, its editor takes the cell's tint (a refused
    // value, a note) and says why in its tooltip.
    const QVariant tint = index.data(Qt::BackgroundRole);
    const bool marked = tint.isValid() && (tint.value<QColor>() == GridModel::RefusedTint() ||
                                           tint.value<QColor>() == GridModel::NoteTint());
    QWidget* field = editor;
    // An editable list shows its text in an inner line edit, so the tint and tooltip go there; a
    // plain list or text field takes them itself.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && combo->lineEdit() != nullptr) {
        field = combo->lineEdit();
    }
    QPalette palette = field->palette();
    // An unmarked cell goes back to the application's base colour, which removes the tint once the
    // value is accepted.
    const QColor base = marked ? tint.value<QColor>() : QApplication::palette().color(QPalette::Base);
    if (palette.color(QPalette::Base) != base) {
        palette.setColor(QPalette::Base, base);
        field->setPalette(palette);
    }
    field->setToolTip(marked ? index.data(Qt::ToolTipRole).toString() : QString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
    }
}

// Up and Down in a text field commit the value and ask for the row above or below. Presses
// arriving at a combo box itself are passed on, so there the keys still step through its entries.
bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            QWidget* editor = qobject_cast<QWidget*>(object);
            // For the field inside an editable list the editor known to the view is the list
            // around it, and commitData must name that one.
            if (auto* edit = qobject_cast<QLineEdit*>(object);
                edit != nullptr && edit->parentWidget() != nullptr &&
                qobject_cast<QComboBox*>(edit->parentWidget())) {
                editor = edit->parentWidget();
            }
            if (editor != nullptr && !qobject_cast<QComboBox*>(object)) {
                emit commitData(editor);
                emit moveRequested(QModelIndex(), key->key() == Qt::Key_Up ? -1 : +1);
                // Consumes the key, so the field does not act on it after the move.
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace harvel::ui
