/*
 * Calculates the mass and inertia of a chosen shape, with two editable grids that work on one
 * shared calculator, calc_. A change of shape or of the weight option goes to calc_ first;
 * ShowGrids then rebuilds both models, fits the views and refreshes the result texts. The
 * calculate and replace buttons pass through RefuseBadInput before they act. A caller sets the
 * part, units and project values with OpenFor before showing the dialog, and the showing itself
 * runs FormActivate, which loads the shape again.
 */
#include "ui/Harvel_Inertia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "engine/UserDialogs.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"
#include "ui/Captions.h"
#include "ui/InertiaGridModel.h"
#include "ui/JpegImage.h"
#include "ui/PictureBox.h"
#include "ui/QtText.h"

namespace harvel::ui {

namespace {

// The shapes as the list names them when no caption table does.
constexpr const char* kShapeNames[kInertiaModeCount] = {
    "Solid cylinder",
    "Hollow cylinder",
    "Solid cone",
    "Truncated cone",
    "Gear pair, teeth ratio",
    "Gear pair, diameter ratio",
    "Toothed belt drive, teeth ratio",
};

// Plain text keeps signs such as < in a formula from being read as markup. The mouse can select
// the text, so a result can be copied.
QLabel* MakeText(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter in a value editor must not close the dialog.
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
    // Remembered so that FormActivate can tell this caption from a title set by the caller.
    ownCaption_ = QStringLiteral("慣量計算");
    setWindowTitle(ownCaption_);
    setModal(true);
    setSizeGripEnabled(true);
    BuildLayout();

    calc_.ModeIndex = 0;
    cbMode_->setCurrentIndex(0);
    // Called directly, because the combo box has been at index 0 since its first item was added:
    // setCurrentIndex(0) changes nothing and emits no signal.
    cbModeChange();
    cbCalWeightClick();
    // From here on a picture that fails to load is still reported, but no longer clears
    // startedOk_.
    constructing_ = false;
}

THarvel_Inertia_F::~THarvel_Inertia_F() {
    // The views and models read the calculator: they go before it does (the
    // members die before QObject deletes the children).
    delete sgWeight_;
    delete sgInertia_;
    delete weightModel_;
    delete inertiaModel_;
}

QTableView* THarvel_Inertia_F::MakeGridView(InertiaGridModel* model, const char* name) {
    auto* view = new QTableView(this);
    view->setObjectName(name);
    view->setModel(model);
    // setItemDelegate does not take ownership; as a child of the view, the delegate is deleted
    // along with it.
    auto* delegate = new InertiaGridDelegate(view);
    view->setItemDelegate(delegate);
    view->verticalHeader()->hide();
    view->setWordWrap(false);
    // Tab leaves the grid for the next widget instead of walking through the cells.
    view->setTabKeyNavigation(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // CurrentChanged opens the editor as soon as an editable cell becomes current, so MoveEditor
    // and RefuseBadInput need only set the current cell.
    view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // No scroll bars are needed, since FitGridHeights makes the view as tall as its rows.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 10);
    QHeaderView* header = view->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Modes for single sections can be set only once the model has supplied the columns, so
    // setModel has to come earlier. The last column takes the width the others leave.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    // A value column as wide as a number of six significant digits needs.
    view->setColumnWidth(1, view->fontMetrics().horizontalAdvance(QStringLiteral("0.000000000")) + 16);
    view->setMinimumWidth(view->fontMetrics().averageCharWidth() * 58);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    const InertiaGridId id = model->grid();
    // setModel gives the view a new selection model, so this connection must follow it. The
    // current index can be invalid, for example after a model reset, and is then ignored.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, id](const QModelIndex& current) {
                if (current.isValid()) {
                    sgInertiaSelectCell(id, current.column(), InertiaGridModel::GridRow(current.row()));
                }
            });
    connect(delegate, &InertiaGridDelegate::moveRequested, this,
            [this, id](int rows) { MoveEditor(id, rows); });
    connect(model, &InertiaGridModel::valueEdited, this, [this, id] {
        // The same item may show in the other grid.
        Model(id == InertiaGridId::Weight ? InertiaGridId::Inertia : InertiaGridId::Weight)->RefreshTexts();
        ShowRatioNote();
    });
    return view;
}

void THarvel_Inertia_F::BuildLayout() {
    auto* root = new QVBoxLayout(this);

    // The shape, named and drawn, and whether its mass comes from its size.
    auto* top = new QHBoxLayout;
    stShape_ = MakeText(this, "stShape");
    stShape_->setText(QStringLiteral("Shape"));
    stShape_->setTextInteractionFlags(Qt::NoTextInteraction);
    cbMode_ = new QComboBox(this);
    cbMode_->setObjectName("cbMode");
    // The position in the list is the calculator's ModeIndex, so the order of the names matters:
    // index 0 is mode 1.
    for (const char* name : kShapeNames) {
        cbMode_->addItem(QString::fromUtf8(name));
    }
    const int iconHeight = fontMetrics().height() * 2;
    // A ratio of 17 to 10 in whole numbers: a height of 32 gives a width of 54.
    cbMode_->setIconSize(QSize(iconHeight * 17 / 10, iconHeight));
    cbMode_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stShape_->setBuddy(cbMode_);
    // Icons are set on existing items, so the names have to be in the list already.
    LoadShapeIcons();
    cbCalWeight_ = new QCheckBox(QStringLiteral("計算重量"), this);
    cbCalWeight_->setObjectName("cbCalWeight");
    top->addWidget(stShape_);
    top->addWidget(cbMode_);
    top->addSpacing(fontMetrics().averageCharWidth() * 3);
    top->addWidget(cbCalWeight_);
    top->addStretch(1);
    root->addLayout(top);

    // Left the grids with their steps and results, right the picture and
    // the formulas.
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // Both models are created before either view, because the edit handler connected in
    // MakeGridView reaches for the other grid's model.
    weightModel_ = new InertiaGridModel(calc_, InertiaGridId::Weight, this);
    inertiaModel_ = new InertiaGridModel(calc_, InertiaGridId::Inertia, this);
    sgWeight_ = MakeGridView(weightModel_, "sgWeight");
    left->addWidget(sgWeight_);

    // Results stand out from the inputs.
    QFont resultFont = font();
    resultFont.setBold(true);
    auto* weightRow = new QHBoxLayout;
    bbCalWeight_ = MakeButton(this, "bbCalWeight", QStringLiteral("開始計算重量"));
    stMrlt_ = MakeText(this, "stMrlt");
    weightRow->addWidget(bbCalWeight_, 0, Qt::AlignTop);
    weightRow->addWidget(stMrlt_, 1);
    left->addLayout(weightRow);
    left->addSpacing(fontMetrics().height() / 2);

    sgInertia_ = MakeGridView(inertiaModel_, "sgInertia");
    left->addWidget(sgInertia_);
    auto* inertiaRow = new QHBoxLayout;
    bbCal_ = MakeButton(this, "bbCal", QStringLiteral("Calculate"));
    stIrlt_ = MakeText(this, "stIrlt");
    inertiaRow->addWidget(bbCal_, 0, Qt::AlignTop);
    inertiaRow->addWidget(stIrlt_, 1);
    left->addLayout(inertiaRow);
    // A gear pair whose ratio is not the project's 1/RN says so below it.
    stRatioNote_ = MakeText(this, "stRatioNote");
    stRatioNote_->setWordWrap(true);
    stRatioNote_->setStyleSheet(QStringLiteral("background: #fff0c0; color: #5a3d00; padding: 4px;"));
    stRatioNote_->hide();
    left->addWidget(stRatioNote_);
    left->addStretch(1);
    for (QLabel* result : {stMrlt_, stIrlt_}) {
        result->setFont(resultFont);
        result->setStyleSheet(QStringLiteral("color: #1f3c66;"));
        result->setContentsMargins(fontMetrics().averageCharWidth(), 0, 0, 0);
    }
    // The left side and the picture share the width 3 to 2, as far as their minimum sizes allow.
    body->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    Image1_ = new PictureBox(this);
    Image1_->setObjectName("Image1");
    Image1_->setMinimumSize(250, 180);
    QSizePolicy picturePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Makes the layout ask the picture which height it wants at the width it is given.
    picturePolicy.setHeightForWidth(true);
    Image1_->setSizePolicy(picturePolicy);
    right->addWidget(Image1_);
    right->addStretch(1);
    stFormula_ = MakeText(this, "stFormula");
    stFormula_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stFormula_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stFormula_->setWordWrap(true);
    stFormula_->setMargin(6);
    stFormula_->setAutoFillBackground(true);
    // Background and text colour are set together, so the formulas stay readable under a dark
    // theme.
    QPalette formulaPalette = stFormula_->palette();
    formulaPalette.setColor(QPalette::Window, Qt::white);
    formulaPalette.setColor(QPalette::WindowText, Qt::black);
    stFormula_->setPalette(formulaPalette);
    body->addLayout(right, 2);
    root->addLayout(body, 1);
    // The formulas under both, where their longest lines have room.
    root->addWidget(stFormula_);

    auto* buttons = new QHBoxLayout;
    bbReplace_ = MakeButton(this, "bbReplace", QStringLiteral("代入"));
    bbReplace_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    bbCancel_ = MakeButton(this, "bbCancel", QStringLiteral("取消"));
    bbCancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    buttons->addStretch(1);
    buttons->addWidget(bbReplace_);
    buttons->addWidget(bbCancel_);
    root->addLayout(buttons);

    // Connected after everything is built: filling the combo box above changes its index, and
    // cbModeChange would then run with widgets still missing.
    connect(cbMode_, &QComboBox::currentIndexChanged, this, [this] { cbModeChange(); });
    connect(cbCalWeight_, &QCheckBox::toggled, this, [this] { cbCalWeightClick(); });
    connect(bbCalWeight_, &QPushButton::clicked, this, [this] { bbCalWeightClick(); });
    connect(bbCal_, &QPushButton::clicked, this, [this] { bbCalClick(); });
    connect(bbReplace_, &QPushButton::clicked, this, [this] { bbReplaceClick(); });
    connect(bbCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts each shape's picture beside its name. A picture that does not load leaves the entry as text
// without a message here; cbModeChange reports it when that shape is chosen.
void THarvel_Inertia_F::LoadShapeIcons() {
    for (int mode = 1; mode <= kInertiaModeCount; ++mode) {
        const QImage picture =
            LoadJpegFile(programFolder_ + "/" + Q(InertiaCalculator::PictureFile(mode)), nullptr);
        if (!picture.isNull()) {
            cbMode_->setItemIcon(mode - 1, QIcon(QPixmap::fromImage(picture)));
        }
    }
}

InertiaGridModel* THarvel_Inertia_F::Model(InertiaGridId id) const {
    return id == InertiaGridId::Weight ? weightModel_ : inertiaModel_;
}

QTableView* THarvel_Inertia_F::View(InertiaGridId id) const {
    return id == InertiaGridId::Weight ? sgWeight_ : sgInertia_;
}

void THarvel_Inertia_F::Report(const std::string& text) {
    if (dialogs_ != nullptr) {
        dialogs_->ShowMessage(text);
    } else {
        // While the dialog is hidden, as during construction, the message box gets no parent.
        QMessageBox::warning(isVisible() ? this : nullptr, "Harvel", Q(text));
    }
}

void THarvel_Inertia_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them avoids loading the shape again and repeating its messages.
    if (!event->spontaneous()) {
        FormActivate();
    }
}

void THarvel_Inertia_F::FormActivate() {
    if (texts_ != nullptr) {
        const QString shown = windowTitle();
        // A title that differs from the remembered caption came from the caller, and is put back
        // after ApplyCaptions has relabelled the dialog.
        const bool setByCaller = shown != ownCaption_;
        ApplyCaptions(this, *texts_);
        // Noted before the caller's title returns, so that the next showing compares with the
        // caption in the current language.
        ownCaption_ = windowTitle();
        if (setByCaller) {
            setWindowTitle(shown);
        }
    }
    // The names have to be in place before cbModeChange rebuilds the grids that show them.
    calc_.ApplyItemNames();
    cbModeChange();
}

// Takes the shape from the combo box, loads its picture and has the calculator switch over. A
// missing picture is reported, but the shape can still be calculated. With nothing selected the
// index is -1 and the picture is cleared.
void THarvel_Inertia_F::cbModeChange() {
    calc_.ModeIndex = cbMode_->currentIndex();
    const int mode = calc_.ModeIndex + 1;
    if (calc_.ModeIndex >= 0) {
        const QString path = programFolder_ + "/" + Q(InertiaCalculator::PictureFile(mode));
        QString error;
        const QImage picture = LoadJpegFile(path, &error);
        Image1_->setImage(picture);
        if (picture.isNull()) {
            Report(error.toStdString());
            if (constructing_) {
                startedOk_ = false;
            }
        }
    } else {
        Image1_->setImage({});
    }

    const std::optional<std::string> error = calc_.ModeChange();
    // Shown before a possible error is reported, so the dialog already has the new shape when the
    // message appears.
    ShowGrids();
    if (error) {
        Report(*error);
    }
}

void THarvel_Inertia_F::cbCalWeightClick() {
    calc_.CalWeight = cbCalWeight_->isChecked();
    // The calculator rebuilds its own grids first; ShowGrids then makes the models follow them.
    calc_.RebuildGrids();
    ShowGrids();
}

// Returns true when an input is bad, after moving to its cell and reporting the problem; the
// caller must then stop.
bool THarvel_Inertia_F::RefuseBadInput() {
    const std::optional<InertiaInputProblem> problem = calc_.CheckInputs();
    if (!problem) {
        return false;
    }
    QTableView* view = View(problem->grid);
    // The calculator's rows count from 1 and the model's from 0: problem row 3 is model row 2.
    const QModelIndex cell = Model(problem->grid)->index(problem->row - 1, InertiaGridModel::kValueColumn);
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(cell);
    view->scrollTo(cell);
    Report(problem->message);
    return true;
}

// A bad input keeps the dialog open at the offending cell; otherwise it closes as accepted.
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
    // The result texts are refreshed on failure too, before the message.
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
    // Calculate can change values the grids show, so they are rebuilt whether or not it reports an
    // error.
    calc_.RebuildGrids();
    ShowGrids();
    if (error) {
        Report(*error);
    }
}

void THarvel_Inertia_F::ShowGrids() {
    // The models come first: the row counts and heights below are read from them.
    weightModel_->Rebuild();
    inertiaModel_->Rebuild();
    // The weight step shows while the mass comes from the dimensions, for
    // the shapes that have a mass of their own (the cones have none).
    const bool weightStep = calc_.CalWeight && weightModel_->rowCount() > 0;
    sgWeight_->setVisible(weightStep);
    bbCalWeight_->setVisible(weightStep);
    stMrlt_->setVisible(weightStep);
    FitGridHeights();
    ShowResultTexts();
    // The window grows to what the shape's grids and texts need at once.
    GrowToFit();
}

void THarvel_Inertia_F::FitGridHeights() {
    // Each grid is as tall as its rows: no empty space inside it, and the
    // other grid and the results follow right below.
    for (QTableView* view : {sgWeight_, sgInertia_}) {
        // A header of 24, a frame of 1 on both sides and five rows of 26 make 24 + 2 + 130 = 156
        // pixels. The heights belong to the current rows, so this has to run after each rebuild.
        int height = view->horizontalHeader()->sizeHint().height() + 2 * view->frameWidth();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            height += view->rowHeight(row);
        }
        view->setFixedHeight(height);
    }
}

void THarvel_Inertia_F::ShowResultTexts() {
    stFormula_->setText(Q(calc_.stFormula));
    stMrlt_->setText(Q(calc_.stMrlt));
    stIrlt_->setText(Q(calc_.stIrlt));
    if (layout() != nullptr) {
        layout()->activate();
    }
    // The value handed back, with every digit.
    stIrlt_->setToolTip(calc_.ModeIndex >= 0
                            ? Q(calc_.Items[IX::I].Abbr + " = " + FormatNumber(calc_.ShownValue(IX::I)) +
                                " " + calc_.UnitText(IX::I))
                            : QString());
    ShowRatioNote();
}

void THarvel_Inertia_F::ShowRatioNote() {
    const QString note = Q(calc_.RatioNote());
    // Nothing to do when the text is the same and the visibility fits it: an empty note that is
    // hidden, or a filled one that is shown. isVisibleTo ignores whether the dialog itself is on
    // screen, so the test also works before the first showing.
    if (note == stRatioNote_->text() && note.isEmpty() != stRatioNote_->isVisibleTo(this)) {
        return;
    }
    stRatioNote_->setText(note);
    stRatioNote_->setVisible(!note.isEmpty());
    GrowToFit();
}

// Grows the height at the present width and does not shrink it: if 640 is needed, a height of 600
// becomes 640 and one of 700 stays.
void THarvel_Inertia_F::GrowToFit() {
    // The formulas and the note wrap: the height they need at the dialog's
    // width, which the layout's minimum does not include, is given to them.
    if (layout() == nullptr) {
        return;
    }
    // Brings the layout up to date with texts and visibility just changed, so the height is not
    // computed from old ones.
    layout()->activate();
    if (layout()->hasHeightForWidth()) {
        const int need = layout()->totalHeightForWidth(width());
        if (height() < need) {
            resize(width(), need);
        }
    }
}

// Call before showing the dialog. The calculator is set up first, because the widgets are then set
// from its ModeIndex and CalWeight.
void THarvel_Inertia_F::OpenFor(InertiaTarget part, UnitSystem units, double projectDensityKgM3,
                                std::optional<double> projectRatio) {
    calc_.OpenFor(part);
    calc_.Units = units;
    calc_.ProjectRatio = projectRatio;
    calc_.UseProjectDensity(projectDensityKgM3);
    // The widgets show the part's shape; the opening recalculates and
    // rebuilds the grids (FormActivate).
    const QSignalBlocker modeBlocker(cbMode_);
    const QSignalBlocker weightBlocker(cbCalWeight_);
    cbMode_->setCurrentIndex(calc_.ModeIndex);
    cbCalWeight_->setChecked(calc_.CalWeight);
}

// Serves both grids despite its name; grid says which one. Column and row are in the calculator's
// numbering.
void THarvel_Inertia_F::sgInertiaSelectCell(InertiaGridId grid, int col, int row) {
    const InertiaCellAction action = calc_.SelectCell(grid, col, row);
    if (action.warning) {
        Report(*action.warning);
    }
}

// Moves the current cell by the rows the delegate asks for, landing in the value column. A step
// past either end does nothing: from row 0, -1 gives -1.
void THarvel_Inertia_F::MoveEditor(InertiaGridId grid, int rows) {
    QTableView* view = View(grid);
    const QModelIndex current = view->currentIndex();
    const int target = current.row() + rows;
    // An invalid index has row -1, so a step of 1 would reach row 0 and pass the range test;
    // isValid has to be checked as well.
    if (!current.isValid() || target < 0 || target >= view->model()->rowCount()) {
        return;
    }
    const QModelIndex next = view->model()->index(target, InertiaGridModel::kValueColumn);
    view->setCurrentIndex(next);
    view->scrollTo(next);
}

}  // namespace harvel::ui
