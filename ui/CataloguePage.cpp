/*
 * Lays out the page for choosing a motor catalogue and fills it from the session. A choice by the
 * user only emits a signal; the page itself never changes the session. Show then rebuilds the
 * chooser, the facts and the hint from the session's state, so it has to be called after the
 * catalogue, the recent list or the language changes. The chooser's index links the two: entry 0
 * is the built-in catalogue, and the recent files follow in the order given to Show.
 */
#include "ui/CataloguePage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "files/CatalogueFiles.h"
#include "ui/QtText.h"

namespace harvel::ui {

// The captions set here stand until the first Show replaces them.
CataloguePage::CataloguePage(QTableView* motorTable, QWidget* parent) : QWidget(parent) {
    setObjectName("tsMotor");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* row = new QHBoxLayout;
    label_ = new QLabel("Motor catalogue:", this);
    label_->setObjectName("stCatalogue");
    chooser_ = new QComboBox(this);
    chooser_->setObjectName("cbCatalogue");
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chooser_->setMinimumContentsLength(16);
    label_->setBuddy(chooser_);
    open_ = new QPushButton("Open Motor Catalogue...", this);
    open_->setObjectName("bbOpenCatalogue");
    export_ = new QPushButton("Export Motor Catalogue...", this);
    export_->setObjectName("bbExportCatalogue");
    row->addWidget(label_);
    row->addWidget(chooser_, 1);
    row->addWidget(open_);
    row->addWidget(export_);
    layout->addLayout(row);

    facts_ = new QLabel(this);
    facts_->setObjectName("stCatalogueFacts");
    facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    facts_->setWordWrap(true);
    layout->addWidget(facts_);
    hint_ = new QLabel(this);
    hint_->setObjectName("stCatalogueHint");
    hint_->setWordWrap(true);
    // Takes the palette's placeholder colour for the hint, so it looks secondary to the facts
    // above it.
    QPalette palette = hint_->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    hint_->setPalette(palette);
    layout->addWidget(hint_);
    // Adding the table to the layout makes this page its parent; the stretch of 1 gives it the
    // height that the rows above leave.
    layout->addWidget(motorTable, 1);

    // Qt emits activated for a user's choice only, not for setCurrentIndex, and also when the
    // entry already selected is picked again.
    connect(chooser_, &QComboBox::activated, this, [this](int index) {
        // The chooser shows the catalogue in use until the session says
        // another one is (a refused file changes nothing).
        {
            const QSignalBlocker blocker(chooser_);
            chooser_->setCurrentIndex(shownIndex_);
        }
        // Besides a repeated choice, this stops the extra entry that Show may add after the recent
        // files: that entry is always the shown one, so its index never goes out as a recent file.
        if (index == shownIndex_) {
            return;
        }
        if (index == 0) {
            emit builtInChosen();
        } else {
            // Entry 0 is the built-in catalogue, so entry 3 is recent file 2, counted from 0.
            emit recentChosen(index - 1);
        }
    });
    connect(open_, &QPushButton::clicked, this, &CataloguePage::openChosen);
    connect(export_, &QPushButton::clicked, this, &CataloguePage::exportChosen);
}

void CataloguePage::Show(const SizingSession& session, const std::vector<std::string>& recent) {
    label_->setText(Q(session.Msg(kMsgCatalogueLabel, "Motor catalogue:")));
    // The menu's commands, without the menu's mnemonics.
    open_->setText(WithoutMnemonic(Q(session.Msg(kMsgCatalogueOpen, "Open Motor &Catalogue..."))));
    export_->setText(WithoutMnemonic(Q(session.Msg(kMsgCatalogueExport, "&Export Motor Catalogue..."))));
    hint_->setText(
        Q(session.Msg(kMsgCatalogueHint,
                      "A catalogue of your own motors: export the built-in one as a template (CSV, one "
                      "motor a row, the unit in each heading), put your motors in it and open it "
                      "here. The matches, details, explorer and reports then come from it.")));

    // Clearing and refilling moves the current index several times; the blocker keeps this from
    // anything connected to the chooser until Show returns.
    const QSignalBlocker blocker(chooser_);
    chooser_->clear();
    chooser_->addItem(Q(session.Msg(kMsgCatalogueBuiltIn, "Built-in catalogue")));
    // Stays 0 unless the path in use is found in the list; the check after the loop relies on that
    // to tell whether an entry is still needed.
    shownIndex_ = 0;
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QFileInfo file(Q(recent[i]));
        chooser_->addItem(file.fileName());
        chooser_->setItemData(chooser_->count() - 1, file.filePath(), Qt::ToolTipRole);
        // The paths are compared as plain strings, so the same file spelled differently does not
        // match and gets an entry of its own below.
        if (!session.builtInCatalogue() && recent[i] == session.cataloguePath()) {
            shownIndex_ = chooser_->count() - 1;
        }
    }
    if (!session.builtInCatalogue() && shownIndex_ == 0) {
        // In use but not among the recent ones (the list could not be kept).
        chooser_->addItem(Q(session.catalogueName()));
        chooser_->setItemData(chooser_->count() - 1, Q(session.cataloguePath()), Qt::ToolTipRole);
        // With two recent files the added entry has index 3.
        shownIndex_ = chooser_->count() - 1;
    }
    chooser_->setCurrentIndex(shownIndex_);
    chooser_->setToolTip(session.builtInCatalogue() ? QString() : Q(session.cataloguePath()));

    // The list holds views into temporary strings. They live until the end of this statement, long
    // enough for FillIn to build its own string; a list stored in a variable first would outlive
    // them.
    QString facts = Q(FillIn(session.Msg(kMsgCatalogueFacts, "%1 motors in %2 drive series, SHA-256 %3"),
                             {std::to_string(session.MotorCount()),
                              std::to_string(session.DriveSeriesCount()), session.catalogueSha256()}));
    if (!session.builtInCatalogue()) {
        facts += "\n" + Q(session.Msg(kMsgCatalogueFile, "File:")) + " " + Q(session.cataloguePath());
    }
    if (session.projectCatalogueKept()) {
        // The project's own catalogue was not found: it is kept for Save
        // until another is chosen, and the page says what stands in for it.
        facts = Q(CatalogueDisplayName(session)) + "\n" + facts;
    }
    facts_->setText(facts);
    // How to make one's own, until one is in use.
    hint_->setVisible(session.builtInCatalogue());
}

}  // namespace harvel::ui
