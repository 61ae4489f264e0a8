/*
 * Lets the user pick the parts of a report, with the section and match choices held in choice_ and
 * the widgets as its mirror. A click on a section, a match or an expander changes choice_ first,
 * and ShowChoice then copies the whole state back into the widgets. Activate has to run before a
 * showing: it loads the match rows, rebuilds their boxes and sizes the dialog. The ratio explorer
 * stands apart, its state kept in its own check box.
 */
#include "ui/Harvel_Actions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "text/LanguageTables.h"
#include "ui/Captions.h"
#include "ui/QtText.h"
#include "ui/RatioExplorerPainter.h"

namespace harvel::ui {

namespace {

using Choice = ReportContentChoice;

// The built-in captions of the five section boxes.
const char* const kSectionCaptions[5] = {"輸入參數", "計算過程", "計算結果", "全部建議選配",
                                         "全部選配詳細內容"};

// The small coloured marker left of a section box.
void ColourMarker(QWidget* marker) {
    // A QLabel paints with Window and WindowText, a QToolButton with Button and ButtonText.
    // Setting both pairs gives the plain markers and the expanders the same colours.
    QPalette palette = marker->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::Button, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
    marker->setPalette(palette);
    marker->setAutoFillBackground(true);
}

// The share of the screen the dialog may take before its boxes scroll.
constexpr double kScreenShare = 0.85;

}  // namespace

THarvel_Actions_F::THarvel_Actions_F(const LanguageTables* texts, QWidget* parent)
    : QDialog(parent), texts_(texts) {
    // ShowChoice dereferences the widgets, so the layout must be built first. There are no match
    // boxes yet, so both lists start hidden.
    BuildLayout();
    ShowChoice();
}

void THarvel_Actions_F::BuildLayout() {
    setObjectName("Harvel_Actions_F");
    setWindowTitle("請選擇存檔的內容");
    setModal(true);

    // Created without a parent; scroll_ takes ownership in setWidget below.
    content_ = new QWidget;
    content_->setObjectName("Content");
    auto* column = new QVBoxLayout(content_);

    stTitle_ = new QLabel("Select the content to save", content_);
    stTitle_->setObjectName("stTitle");
    QFont bold = stTitle_->font();
    bold.setBold(true);
    stTitle_->setFont(bold);
    column->addWidget(stTitle_);

    // Boxes count from 1, as in the object names and in the calls to choice_, while the arrays
    // count from 0: box 1 is sectionBoxes_[0].
    for (int box = 1; box <= 5; ++box) {
        auto* group = new QGroupBox(content_);
        group->setObjectName(QString("GroupBox%1").arg(box));
        auto* grid = new QGridLayout(group);
        grid->setColumnStretch(1, 1);

        const QString markerName = QString("StaticText%1").arg(box);
        QWidget* marker = nullptr;
        if (box == Choice::kMatchesGroup || box == Choice::kDetailsGroup) {
            // The expander: a button, so that it also works from the keyboard.
            auto* expander = new QToolButton(group);
            expander->setAutoRaise(true);
            expander->setCursor(Qt::PointingHandCursor);
            const auto which = static_cast<Choice::Group>(box);
            connect(expander, &QToolButton::clicked, this, [this, which] { StaticTextClick(which); });
            MatchGroup& g = Group(which);
            g.box = group;
            g.expander = expander;
            marker = expander;
        } else {
            auto* label = new QLabel(" - ", group);
            label->setAlignment(Qt::AlignCenter);
            marker = label;
        }
        // ShowChoice finds the markers by this name and uses the result unchecked, so the name
        // must stay the same in both places.
        marker->setObjectName(markerName);
        ColourMarker(marker);
        grid->addWidget(marker, 0, 0, Qt::AlignVCenter);

        auto* check = new QCheckBox(QString::fromUtf8(kSectionCaptions[box - 1]), group);
        check->setObjectName(QString("CheckBox%1").arg(box));
        // Connected to clicked, not toggled: toggled would also fire when ShowChoice sets the box,
        // and would send that change back to choice_ as if the user had made it.
        connect(check, &QCheckBox::clicked, this, [this, box](bool checked) { CheckBoxClick(box, checked); });
        grid->addWidget(check, 0, 1);
        sectionBoxes_[box - 1] = check;

        if (box == Choice::kMatchesGroup || box == Choice::kDetailsGroup) {
            MatchGroup& g = Group(static_cast<Choice::Group>(box));
            g.list = new QWidget(group);
            g.list->setObjectName(QString("MatchBoxes%1").arg(box));
            g.listLayout = new QVBoxLayout(g.list);
            g.listLayout->setContentsMargins(0, 0, 0, 0);
            // Row 1, column 1 puts the match boxes straight under the section's caption, indented
            // by the marker column.
            grid->addWidget(g.list, 1, 1);
        }
        column->addWidget(group);
    }
    // The ratio explorer: a page of the PDF report, no part of the text one.
    auto* explorer = new QGroupBox(content_);
    explorer->setObjectName("GroupBoxExplorer");
    auto* explorerGrid = new QGridLayout(explorer);
    explorerGrid->setColumnStretch(1, 1);
    auto* marker = new QLabel(" - ", explorer);
    marker->setAlignment(Qt::AlignCenter);
    ColourMarker(marker);
    explorerGrid->addWidget(marker, 0, 0, Qt::AlignVCenter);
    // Not connected to anything: the state is read through ExplorerChosen when it is wanted.
    cbExplorer_ = new QCheckBox("Ratio explorer", explorer);
    cbExplorer_->setObjectName("cbExplorer");
    explorerGrid->addWidget(cbExplorer_, 0, 1);
    column->addWidget(explorer);
    column->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ScrollBox");
    scroll_->setWidget(content_);
    // Lets the content widen with the dialog; scrolling starts when the viewport is smaller than
    // the content's minimum.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);

    bbOk_ = new QPushButton("OK", this);
    bbOk_->setObjectName("BitBtn5");
    bbOk_->setDefault(true);
    bbOk_->setAutoDefault(true);
    connect(bbOk_, &QPushButton::clicked, this, &QDialog::accept);
    bbCancel_ = new QPushButton("Cancel", this);
    bbCancel_->setObjectName("BitBtn6");
    // An auto-default button becomes the default when it gets the focus; switching that off leaves
    // OK as the default.
    bbCancel_->setAutoDefault(false);
    connect(bbCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bbOk_);
    buttons->addWidget(bbCancel_);
    buttons->addStretch(1);

    auto* outer = new QHBoxLayout(this);
    outer->addWidget(scroll_, 1);
    outer->addLayout(buttons);
}

void THarvel_Actions_F::Activate(const GridRows& matchRows) {
    if (texts_ != nullptr) {
        ApplyCaptions(this, *texts_);
        cbExplorer_->setText(Q(texts_->GetMessageText("Harvel_F", kMsgExplorerTitle, "Ratio explorer")));
    }
    // The order matters: the boxes are built from the rows loaded here, ShowChoice then checks
    // them and shows or hides the lists, and the size is measured last, from what is visible.
    choice_.Activate(matchRows);
    BuildMatchBoxes(Choice::kMatchesGroup);
    BuildMatchBoxes(Choice::kDetailsGroup);
    ShowChoice();
    FitToContent(false);
}

// Replaces the group's boxes with one per match in choice_. Deleting a box also takes it out of
// its parent and layout, so only the pointers are left to clear.
void THarvel_Actions_F::BuildMatchBoxes(Choice::Group group) {
    MatchGroup& g = Group(group);
    for (QCheckBox* box : g.matches) {
        delete box;
    }
    g.matches.clear();
    for (int i = 0; i < choice_.MatchCount(); ++i) {
        auto* box = new QCheckBox(Q(choice_.MatchCaption(i)), g.list);
        // Named after the grid row it stands for.
        box->setObjectName(QString("MatchBox%1_%2").arg(static_cast<int>(group)).arg(i + 1));
        // The handler gets the index from 0, while the object name counts from 1, because row 0 of
        // the grid is its heading: index 0 is grid row 1.
        connect(box, &QCheckBox::clicked, this,
                [this, group, i](bool checked) { MatchBoxClick(group, i, checked); });
        g.listLayout->addWidget(box);
        g.matches.push_back(box);
    }
}

void THarvel_Actions_F::ShowChoice() {
    // setChecked emits no clicked signal, so nothing here loops back.
    for (int box = 1; box <= 5; ++box) {
        sectionBoxes_[box - 1]->setChecked(choice_.SectionChecked(box));
    }
    for (Choice::Group group : {Choice::kMatchesGroup, Choice::kDetailsGroup}) {
        MatchGroup& g = Group(group);
        g.expander->setText(QString::fromUtf8(choice_.ExpanderText(group)));
        g.expander->setToolTip(QString());
        for (std::size_t i = 0; i < g.matches.size(); ++i) {
            g.matches[i]->setChecked(choice_.MatchChecked(group, static_cast<int>(i)));
        }
        // An expanded group without matches keeps its list hidden, so no empty strip shows under
        // the caption.
        g.list->setVisible(choice_.Expanded(group) && !g.matches.empty());
    }
    // The markers share one width, so the five boxes line up.
    int markerWidth = 0;
    // The old minimum is cleared before measuring, since it can enter a label's size hint and
    // would keep the column wide after the texts get shorter. With hints of 18 and 24 pixels, all
    // five markers end up 24 wide.
    for (int box = 1; box <= 5; ++box) {
        auto* marker = content_->findChild<QWidget*>(QString("StaticText%1").arg(box));
        marker->setMinimumWidth(0);
        markerWidth = std::max(markerWidth, marker->sizeHint().width());
    }
    for (int box = 1; box <= 5; ++box) {
        content_->findChild<QWidget*>(QString("StaticText%1").arg(box))->setMinimumWidth(markerWidth);
    }
}

// Measures the content as it is shown now, so callers run ShowChoice first.
void THarvel_Actions_F::FitToContent(bool growOnly) {
    // Sizes are only final once the style has polished the widgets; and
    // before the dialog is first shown its layouts do not hear of boxes
    // added since, so every one of them is asked afresh.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>()) {
        child->updateGeometry();
    }
    for (QLayout* inner : findChildren<QLayout*>()) {
        inner->invalidate();
    }
    const QSize content = content_->sizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const int frame = 2 * scroll_->frameWidth();
    // Room for a vertical scroll bar is kept, so no text is ever covered by it.
    scroll_->setMinimumWidth(content.width() + frame + bar);

    // Stands in for the screen's area when the dialog has no screen.
    QRect available(0, 0, 1024, 768);
    if (const QScreen* screen = this->screen()) {
        available = screen->availableGeometry();
    }
    const QMargins margins = layout()->contentsMargins();
    const int buttonsHeight = bbOk_->sizeHint().height() + bbCancel_->sizeHint().height();
    int height = std::max(content.height() + frame, buttonsHeight) + margins.top() + margins.bottom();
    // With 1000 pixels available the dialog gets at most 850, and the scroll area takes up the
    // rest of the content.
    height = std::min(height, static_cast<int>(available.height() * kScreenShare));
    // The scroll area's minimum width changed above, so the layout must drop its cached minimum
    // before it is asked again.
    layout()->invalidate();
    const int width = std::max(layout()->minimumSize().width(), growOnly ? this->width() : 0);
    if (growOnly) {
        // Applied after the screen limit, so a dialog already 900 high stays at 900 even where the
        // limit is 850.
        height = std::max(height, this->height());
    }
    resize(width, height);
}

void THarvel_Actions_F::StaticTextClick(Choice::Group group) {
    choice_.ClickExpander(group);
    ShowChoice();
    // Grows for an opened list but does not shrink for a closed one, which keeps a size the user
    // has chosen.
    FitToContent(true);
}

void THarvel_Actions_F::CheckBoxClick(int box, bool checked) {
    choice_.SetSectionChecked(box, checked);
    // The whole state is shown again, because one section's change may alter other boxes through
    // the rules in choice_.
    ShowChoice();
}

void THarvel_Actions_F::MatchBoxClick(Choice::Group group, int index, bool checked) {
    choice_.SetMatchChecked(group, index, checked);
    ShowChoice();
}

bool THarvel_Actions_F::ExplorerChosen() const {
    return cbExplorer_->isChecked();
}

// Activate leaves this check mark alone, so it carries over from one report to the next.
void THarvel_Actions_F::SetExplorerChosen(bool chosen) {
    cbExplorer_->setChecked(chosen);
}

}  // namespace harvel::ui
