#include "ui/Harvel_Inertia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

#include "engine/UserDialogs.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"
#include "ui/Captions.h"
#include "ui/JpegImage.h"
#include "ui/PictureBox.h"
#include "ui/QtText.h"

namespace harvel::ui {

namespace {

// Client area and the places of the components (pixels).
constexpr int kWidth = 820;
constexpr int kHeight = 510;
constexpr int kMargin = 8;
constexpr int kLeftWidth = 444;
constexpr int kRightX = 468;
constexpr int kRightWidth = 344;
constexpr int kRowHeight = 22;
constexpr int kMaterialListOpenWidth = 200;

const QColor kFixedColumnColour(0xee, 0xf1, 0xf5);
const QColor kNotANumberColour(0xff, 0xc4, 0xc4);

int ToTableRow(int gridRow) {
    return gridRow - 1;
}  // grid row 0 is the heading row
int ToGridRow(int tableRow) {
    return tableRow + 1;
}

QTableWidget* MakeGrid(QWidget* parent, const char* name) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setColumnCount(kInertiaGridColumns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(20);
    for (int col = 0; col < static_cast<int>(kInertiaColumnWidths.size()); ++col) {
        grid->setColumnWidth(col, kInertiaColumnWidths[static_cast<size_t>(col)]);
    }
    // The name column takes the room the grid has; the row key column is
    // bookkeeping and stays out of sight.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    grid->setColumnHidden(4, true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

QLabel* MakeText(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter in the value edit must not close the dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

THarvel_Inertia_F::THarvel_Inertia_F(const LanguageTables* texts, QString programFolder, UserDialogs* dialogs,
                                     QWidget* parent)
    : QDialog(parent),
      calc_(texts),
      texts_(texts),
      programFolder_(std::move(programFolder)),
      dialogs_(dialogs) {
    setObjectName("Harvel_Inertia_F");
    ownCaption_ = QStringLiteral("慣量計算");
    setWindowTitle(ownCaption_);
    setModal(true);
    setFixedSize(kWidth, kHeight);
    BuildLayout();

    calc_.ModeIndex = 0;
    cbMode_->setCurrentIndex(0);
    cbModeChange();
    cbCalWeightClick();
    RefillMaterialList();
    constructing_ = false;
}

THarvel_Inertia_F::~THarvel_Inertia_F() = default;

void THarvel_Inertia_F::BuildLayout() {
    cbMode_ = new QComboBox(this);
    cbMode_->setObjectName("cbMode");
    for (int mode = 1; mode <= kInertiaModeCount; ++mode) {
        cbMode_->addItem(QString::number(mode));
    }
    cbMode_->setGeometry(kMargin, kMargin, 72, 26);

    cbCalWeight_ = new QCheckBox(QStringLiteral("計算重量"), this);
    cbCalWeight_->setObjectName("cbCalWeight");
    cbCalWeight_->setGeometry(100, kMargin, kLeftWidth + kMargin - 100, 26);

    sgWeight_ = MakeGrid(this, "sgWeight");
    sgWeight_->setGeometry(kMargin, 40, kLeftWidth, 142);

    bbCalWeight_ = MakeButton(this, "bbCalWeight", QStringLiteral("開始計算重量"));
    bbCalWeight_->setGeometry(kMargin, 186, 140, 30);
    stMrlt_ = MakeText(this, "stMrlt");
    stMrlt_->setGeometry(158, 184, kLeftWidth + kMargin - 158, 36);

    sgInertia_ = MakeGrid(this, "sgInertia");
    sgInertia_->setGeometry(kMargin, 60, kLeftWidth, 320);

    bbCal_ = MakeButton(this, "bbCal", QStringLiteral("Calculate"));
    bbCal_->setGeometry(kMargin, 388, 120, 30);
    bbReplace_ = MakeButton(this, "bbReplace", QStringLiteral("代入"));
    bbReplace_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    bbReplace_->setGeometry(kMargin + 128, 388, 120, 30);
    bbCancel_ = MakeButton(this, "bbCancel", QStringLiteral("取消"));
    bbCancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bbCancel_->setGeometry(kMargin + 256, 388, 120, 30);

    stIrlt_ = MakeText(this, "stIrlt");
    stIrlt_->setGeometry(kMargin, 426, kLeftWidth, kHeight - 426 - kMargin);

    // Results stand out from the inputs.
    QFont resultFont = font();
    resultFont.setBold(true);
    resultFont.setPointSizeF(resultFont.pointSizeF() + 1);
    for (QLabel* result : {stMrlt_, stIrlt_}) {
        result->setFont(resultFont);
        result->setStyleSheet(QStringLiteral("color: #1f3c66;"));
    }

    Image1_ = new PictureBox(this);
    Image1_->setObjectName("Image1");

    stFormula_ = MakeText(this, "stFormula");
    stFormula_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stFormula_->setWordWrap(true);
    stFormula_->setMargin(6);
    stFormula_->setAutoFillBackground(true);
    QPalette formulaPalette = stFormula_->palette();
    formulaPalette.setColor(QPalette::Window, Qt::white);
    stFormula_->setPalette(formulaPalette);
    QFont formulaFont = font();
    formulaFont.setPointSizeF(formulaFont.pointSizeF() + 1);
    stFormula_->setFont(formulaFont);

    edValue_ = new QLineEdit(sgInertia_->viewport());
    edValue_->setObjectName("edValue");
    edValue_->hide();
    edValue_->installEventFilter(this);

    // The density is picked from the materials or typed (steel is often
    // taken as 7850); a typed text is handled like one in edValue.
    cbCBX_ = new QComboBox(sgInertia_->viewport());
    cbCBX_->setObjectName("cbCBX");
    cbCBX_->setEditable(true);
    cbCBX_->setInsertPolicy(QComboBox::NoInsert);
    cbCBX_->hide();
    connect(cbCBX_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        calc_.EditValue(text.toStdString());
        ShowValueCells();
    });
    cbCBXPopup_ = cbCBX_->view()->parentWidget();
    if (cbCBXPopup_ != nullptr) {
        cbCBXPopup_->installEventFilter(this);
    }

    connect(cbMode_, &QComboBox::currentIndexChanged, this, [this] { cbModeChange(); });
    connect(cbCalWeight_, &QCheckBox::toggled, this, [this] { cbCalWeightClick(); });
    connect(bbCalWeight_, &QPushButton::clicked, this, [this] { bbCalWeightClick(); });
    connect(bbCal_, &QPushButton::clicked, this, [this] { bbCalClick(); });
    connect(bbReplace_, &QPushButton::clicked, this, [this] { bbReplaceClick(); });
    connect(bbCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbCBX_, &QComboBox::activated, this, [this](int index) { cbCBXChange(index); });

    for (InertiaGridId id : {InertiaGridId::Weight, InertiaGridId::Inertia}) {
        QTableWidget* table = Table(id);
        connect(table, &QTableWidget::currentCellChanged, this, [this, id](int row, int col, int, int) {
            if (row >= 0 && col >= 0) {
                sgInertiaSelectCell(id, col, ToGridRow(row));
            }
        });
        // A press on the cell that is already current selects it again,
        // unless its editor is already open there.
        connect(table, &QTableWidget::cellPressed, this, [this, id, table](int row, int col) {
            const bool editorOpenHere =
                calc_.SelectedGrid == id && calc_.SelectedRow == ToGridRow(row) && calc_.SelectedCol == col &&
                ((edValue_->isVisible() && edValue_->parentWidget() == table->viewport()) ||
                 (cbCBX_->isVisible() && cbCBX_->parentWidget() == table->viewport()));
            if (!editorOpenHere) {
                sgInertiaSelectCell(id, col, ToGridRow(row));
            }
        });
    }
}

QTableWidget* THarvel_Inertia_F::Table(InertiaGridId id) const {
    return id == InertiaGridId::Weight ? sgWeight_ : sgInertia_;
}

void THarvel_Inertia_F::Report(const std::string& text) {
    if (dialogs_ != nullptr) {
        dialogs_->ShowMessage(text);
    } else {
        QMessageBox::warning(isVisible() ? this : nullptr, windowTitle(), Q(text));
    }
}

void THarvel_Inertia_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormActivate();
    }
}

void THarvel_Inertia_F::FormActivate() {
    if (texts_ != nullptr) {
        const QString shown = windowTitle();
        const bool setByCaller = shown != ownCaption_;
        ApplyCaptions(this, *texts_);
        ownCaption_ = windowTitle();
        if (setByCaller) {
            setWindowTitle(shown);
        }
    }
    FitControlsToTexts();
    calc_.ApplyItemNames();
    cbModeChange();
    RefillMaterialList();
}

void THarvel_Inertia_F::RefillMaterialList() {
    const QSignalBlocker blocker(cbCBX_);
    cbCBX_->clear();
    for (const std::string& entry : calc_.MaterialChoices()) {
        cbCBX_->addItem(Q(entry));
    }
    cbCBX_->setCurrentIndex(-1);
}

void THarvel_Inertia_F::cbModeChange() {
    calc_.ModeIndex = cbMode_->currentIndex();
    HideEditors();

    const int mode = calc_.ModeIndex + 1;
    const bool axial = mode <= 4;
    const int width = axial ? 340 : 250;
    const int height = axial ? 200 : 280;
    Image1_->setGeometry(kRightX + (kRightWidth - width) / 2, kMargin, width, height);
    const int formulaTop = kMargin + height + kMargin;
    stFormula_->setGeometry(kRightX, formulaTop, kRightWidth, kHeight - kMargin - formulaTop);

    bool pictureOk = false;
    if (calc_.ModeIndex >= 0) {
        const QString path = programFolder_ + "/" + Q(InertiaCalculator::PictureFile(mode));
        QString error;
        const QImage picture = LoadJpegFile(path, &error);
        Image1_->setImage(picture);
        pictureOk = !picture.isNull();
        if (!pictureOk) {
            Report(error.toStdString());
            if (constructing_) {
                startedOk_ = false;
            }
        }
    } else {
        Image1_->setImage({});
    }

    const std::optional<std::string> error = calc_.ModeChange();
    ShowGrids();
    if (error) {
        Report(*error);
    }
}

void THarvel_Inertia_F::cbCalWeightClick() {
    const bool checked = cbCalWeight_->isChecked();
    calc_.CalWeight = checked;
    sgWeight_->setVisible(checked);
    bbCalWeight_->setVisible(checked);
    stMrlt_->setVisible(checked);
    if (checked) {
        sgInertia_->setGeometry(kMargin, 220, kLeftWidth, 160);
    } else {
        sgInertia_->setGeometry(kMargin, 60, kLeftWidth, 320);
    }
    HideEditors();
    calc_.RebuildGrids();
    ShowGrids();
}

void THarvel_Inertia_F::FitControlsToTexts() {
    cbCalWeight_->resize(std::max(cbCalWeight_->sizeHint().width(), kLeftWidth + kMargin - 100),
                         cbCalWeight_->height());
    const auto fit = [](QPushButton* button, int minimum) {
        button->resize(std::max(button->sizeHint().width(), minimum), button->height());
    };
    fit(bbCalWeight_, 140);
    stMrlt_->setGeometry(bbCalWeight_->geometry().right() + 10, stMrlt_->y(),
                         std::max(60, kLeftWidth + kMargin - bbCalWeight_->geometry().right() - 10),
                         stMrlt_->height());
    int x = kMargin;
    for (QPushButton* button : {bbCal_, bbReplace_, bbCancel_}) {
        fit(button, 120);
        button->move(x, button->y());
        x += button->width() + 8;
    }
}

bool THarvel_Inertia_F::RefuseBadInput() {
    const std::optional<InertiaInputProblem> problem = calc_.CheckInputs();
    if (!problem) {
        return false;
    }
    QTableWidget* table = Table(problem->grid);
    table->setCurrentCell(ToTableRow(problem->row), 1);
    table->scrollTo(table->model()->index(ToTableRow(problem->row), 1));
    Report(problem->message);
    return true;
}

void THarvel_Inertia_F::bbReplaceClick() {
    if (!RefuseBadInput()) {
        accept();
    }
}

void THarvel_Inertia_F::bbCalWeightClick() {
    if (RefuseBadInput()) {
        return;
    }
    const std::optional<std::string> error = calc_.CalculateWeight();
    ShowResultTexts();
    if (error) {
        Report(*error);
    }
}

void THarvel_Inertia_F::bbCalClick() {
    if (RefuseBadInput()) {
        return;
    }
    const std::optional<std::string> error = calc_.Calculate();
    calc_.RebuildGrids();
    HideEditors();
    ShowGrids();
    if (error) {
        Report(*error);
    }
}

void THarvel_Inertia_F::ShowGrids() {
    ShowGrid(sgWeight_, calc_.sgWeight);
    ShowGrid(sgInertia_, calc_.sgInertia);
    ShowValueCells();
    ShowResultTexts();
}

void THarvel_Inertia_F::ShowGrid(QTableWidget* table, const InertiaGridRows& rows) {
    const QSignalBlocker blocker(table);
    table->setCurrentItem(nullptr);
    table->clearSelection();
    QStringList headings;
    for (const std::string& heading : rows.front()) {
        headings << Q(heading);
    }
    table->setHorizontalHeaderLabels(headings);
    table->setRowCount(static_cast<int>(rows.size()) - 1);
    QFont bold = table->font();
    bold.setBold(true);
    for (int row = 1; row < static_cast<int>(rows.size()); ++row) {
        for (int col = 0; col < kInertiaGridColumns; ++col) {
            auto* item = new QTableWidgetItem(Q(rows[static_cast<size_t>(row)][static_cast<size_t>(col)]));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (col == 0) {
                item->setBackground(kFixedColumnColour);
                item->setFont(bold);
            }
            table->setItem(ToTableRow(row), col, item);
        }
    }
}

void THarvel_Inertia_F::ShowValueCells() {
    const QString notANumber = Q(calc_.AppMessage(92, "Input Error!"));
    for (InertiaGridId id : {InertiaGridId::Weight, InertiaGridId::Inertia}) {
        QTableWidget* table = Table(id);
        const InertiaGridRows& rows = calc_.Grid(id);
        for (int row = 1; row < static_cast<int>(rows.size()) && ToTableRow(row) < table->rowCount(); ++row) {
            QTableWidgetItem* item = table->item(ToTableRow(row), 1);
            if (item == nullptr) {
                continue;
            }
            const std::string& text = rows[static_cast<size_t>(row)][1];
            item->setText(Q(text));
            const bool marked =
                InertiaCalculator::ItemOfRow(rows, row) >= 0 && !ParseNumber(text).has_value();
            item->setBackground(marked ? QBrush(kNotANumberColour) : QBrush());
            item->setToolTip(marked ? notANumber : QString());
        }
    }
    const InertiaGridRows& rows = calc_.Grid(calc_.SelectedGrid);
    const bool editing = calc_.SelectedRow >= 1 && calc_.SelectedRow < static_cast<int>(rows.size());
    const bool marked = editing && InertiaCalculator::ItemOfRow(rows, calc_.SelectedRow) >= 0 &&
                        !ParseNumber(rows[static_cast<size_t>(calc_.SelectedRow)][1]).has_value();
    edValue_->setStyleSheet(marked ? QStringLiteral("QLineEdit { background: #ffc4c4; color: #1f3c66; }")
                                   : QStringLiteral("QLineEdit { color: #1f3c66; }"));
    edValue_->setToolTip(marked ? notANumber : QString());
}

void THarvel_Inertia_F::ShowResultTexts() {
    stFormula_->setText(Q(calc_.stFormula));
    stMrlt_->setText(Q(calc_.stMrlt));
    stIrlt_->setText(Q(calc_.stIrlt));
}

void THarvel_Inertia_F::HideEditors() {
    edValue_->hide();
    cbCBX_->hide();
}

void THarvel_Inertia_F::PlaceEditor(QWidget* editor, QTableWidget* table, int row) {
    if (editor->parentWidget() != table->viewport()) {
        editor->setParent(table->viewport());
    }
    const QModelIndex index = table->model()->index(ToTableRow(row), 1);
    table->scrollTo(index, QAbstractItemView::EnsureVisible);
    editor->setGeometry(table->visualRect(index));
}

void THarvel_Inertia_F::sgInertiaSelectCell(InertiaGridId grid, int col, int row) {
    const InertiaCellAction action = calc_.SelectCell(grid, col, row);
    QTableWidget* table = Table(grid);
    switch (action.editor) {
        case InertiaCellAction::Editor::None:
            break;
        case InertiaCellAction::Editor::Hide:
            HideEditors();
            break;
        case InertiaCellAction::Editor::Value:
            cbCBX_->hide();
            PlaceEditor(edValue_, table, row);
            edValue_->setText(Q(calc_.Grid(grid)[static_cast<size_t>(row)][1]));
            ShowValueCells();
            edValue_->show();
            edValue_->raise();
            edValue_->setFocus(Qt::OtherFocusReason);
            edValue_->selectAll();
            break;
        case InertiaCellAction::Editor::MaterialList: {
            edValue_->hide();
            PlaceEditor(cbCBX_, table, row);
            cbCBX_->resize(table->columnWidth(1), cbCBX_->height());
            const QSignalBlocker blocker(cbCBX_);
            cbCBX_->setCurrentIndex(-1);
            cbCBX_->setEditText(Q(calc_.Grid(grid)[static_cast<size_t>(row)][1]));
            cbCBX_->show();
            cbCBX_->raise();
            cbCBX_->setFocus(Qt::OtherFocusReason);
            cbCBX_->lineEdit()->selectAll();
            break;
        }
    }
    if (action.warning) {
        Report(*action.warning);
    }
}

bool THarvel_Inertia_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edValue_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Up moves to the cell above on release; Down and Enter do nothing
            // here (they must reach neither the grid nor the dialog's buttons).
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            edValueKeyUp(static_cast<QKeyEvent*>(event)->key());
            return false;
        }
    } else if (watched == cbCBXPopup_) {
        if (event->type() == QEvent::Show) {
            cbCBXDropDown();
        } else if (event->type() == QEvent::Hide) {
            cbCBXCloseUp();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void THarvel_Inertia_F::edValueKeyUp(int key) {
    if (!edValue_->isVisible()) {
        return;
    }
    if (key == Qt::Key_Up && calc_.SelectedRow >= 2) {
        QTableWidget* table = Table(calc_.SelectedGrid);
        const int above = calc_.SelectedRow - 1;
        table->setCurrentCell(ToTableRow(above), 1);  // selects it like a click
        table->scrollTo(table->model()->index(ToTableRow(above), 1), QAbstractItemView::PositionAtTop);
        if (edValue_->isVisible()) {
            PlaceEditor(edValue_, table, above);
        }
    }
    calc_.EditValue(edValue_->text().toStdString());
    ShowValueCells();
}

void THarvel_Inertia_F::cbCBXChange(int index) {
    if (calc_.ChooseMaterial(index)) {
        ShowValueCells();
    }
    cbCBX_->hide();
}

void THarvel_Inertia_F::cbCBXDropDown() {
    cbCBX_->resize(kMaterialListOpenWidth, cbCBX_->height());
}

void THarvel_Inertia_F::cbCBXCloseUp() {
    QTableWidget* table = Table(calc_.SelectedGrid);
    cbCBX_->resize(table->columnWidth(1), cbCBX_->height());
}

}  // namespace harvel::ui
