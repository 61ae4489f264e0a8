/*
 * Builds the form for the sizing options and keeps it in step with the session. An edit runs
 * through Sync, which hands all of these options over together; a change reported by the notifier
 * runs through Refresh, which writes the session's values into the widgets. Refresh holds back the
 * check boxes' signals so that the two paths do not feed each other. The number of digits stands
 * apart: it leaves as the signal digitsChosen, comes in through the constructor or SetShownDigits,
 * and is not handed to the session.
 */
#include "ui/PropertiesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "ui/QtText.h"
#include "ui/SessionNotifier.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

// The widgets start with fixed values (no range assigned, 0 to 35 in the edits). The constructor
// neither reads the session's properties nor writes them; the session's values arrive with the
// first Refresh that carries the Properties bit.
PropertiesPage::PropertiesPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("TabSheet1");
    // The options scroll where the window is low (a 768-pixel screen, long
    // German or Thai notes): the page asks no height of the window.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scProperties");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* properties = new QWidget(scroll);
    properties->setObjectName("pnProperties");
    auto* form = new QVBoxLayout(properties);
    // Makes the explanatory line of a group. It borrows the palette's placeholder colour, so the
    // note stays paler than the options in a light and in a dark theme alike; the group owns the
    // label.
    auto note = [](const char* name, const QString& text, QWidget* group) {
        auto* label = new QLabel(text, group);
        label->setObjectName(name);
        label->setWordWrap(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
        return label;
    };
    auto* screening = new QGroupBox("Screening of the motors", properties);
    screening->setObjectName("gbScreening");
    auto* screeningLayout = new QVBoxLayout(screening);
    auto* rangeRow = new QHBoxLayout;
    cbAssignMrange_ = new QCheckBox("assign inertia range : ", screening);
    cbAssignMrange_->setObjectName("cbAssignMrange");
    edMinM_ = new QLineEdit("0", screening);
    edMinM_->setObjectName("edMinM");
    auto* tilde = new QLabel("~", screening);
    tilde->setObjectName("Label1");
    edMaxM_ = new QLineEdit("35", screening);
    edMaxM_->setObjectName("edMaxM");
    for (QLineEdit* edit : {edMinM_, edMaxM_}) {
        edit->setMaximumWidth(fontMetrics().averageCharWidth() * 10);
        // textEdited reports typing only, not setText, so Refresh can fill the edits without
        // starting a Sync.
        connect(edit, &QLineEdit::textEdited, this, &PropertiesPage::Sync);
    }
    rangeRow->addWidget(cbAssignMrange_);
    rangeRow->addWidget(edMinM_);
    rangeRow->addWidget(tilde);
    rangeRow->addWidget(edMaxM_);
    rangeRow->addStretch();
    screeningLayout->addLayout(rangeRow);
    screeningLayout->addWidget(note("stScreeningNote",
                                    "Off: a motor passes when the inertia ratio JL/JM is at most 15. On: the "
                                    "ratio must lie within the range given.",
                                    screening));
    cbShowNoMatchM_ = new QCheckBox("Show m=JL/JM whih is not match", screening);
    cbShowNoMatchM_->setObjectName("cbShowNoMatchM");
    screeningLayout->addWidget(cbShowNoMatchM_);
    form->addWidget(screening);

    auto* moves = new QGroupBox("Moves", properties);
    moves->setObjectName("gbMotion");
    auto* movesLayout = new QVBoxLayout(moves);
    cbStopShortMove_ = new QCheckBox("Stop when the speed is not reached", moves);
    cbStopShortMove_->setObjectName("cbStopShortMove");
    movesLayout->addWidget(cbStopShortMove_);
    movesLayout->addWidget(
        note("stShortMoveNote",
             "Off: a move too short to reach V is sized as a triangle at the same "
             "acceleration and deceleration rates. On: the calculation stops and names the "
             "speed that can be reached.",
             moves));
    form->addWidget(moves);

    auto* display = new QGroupBox("Display", properties);
    display->setObjectName("gbDisplay");
    auto* displayLayout = new QVBoxLayout(display);
    auto* digitsRow = new QHBoxLayout;
    auto* digitsLabel = new QLabel("Significant digits of the numbers shown:", display);
    digitsLabel->setObjectName("stDigits");
    cbDigits_ = new QComboBox(display);
    cbDigits_->setObjectName("cbDigits");
    for (int d : kDigitChoices) {
        // The number is stored as the item's data too, so a choice is found by its value with
        // findData and does not depend on its position in the list.
        cbDigits_->addItem(QString::number(d), d);
    }
    cbDigits_->setCurrentIndex(cbDigits_->findData(digits));
    digitsLabel->setBuddy(cbDigits_);
    digitsRow->addWidget(digitsLabel);
    digitsRow->addWidget(cbDigits_);
    digitsRow->addStretch();
    displayLayout->addLayout(digitsRow);
    displayLayout->addWidget(note(
        "stDigitsNote", "Tooltips, the editor, the text report and the JSON keep every digit.", display));
    form->addWidget(display);
    form->addStretch();
    scroll->setWidget(properties);
    // activated is emitted when the user picks an entry, not when the index is set by code, so
    // only a real choice is reported.
    connect(cbDigits_, &QComboBox::activated, this,
            [this](int index) { emit digitsChosen(cbDigits_->itemData(index).toInt()); });
    connect(cbAssignMrange_, &QCheckBox::toggled, this, &PropertiesPage::Sync);
    connect(cbShowNoMatchM_, &QCheckBox::toggled, this, &PropertiesPage::Sync);
    connect(cbStopShortMove_, &QCheckBox::toggled, this, &PropertiesPage::Sync);
    connect(&notifier, &SessionNotifier::changed, this, &PropertiesPage::Refresh);
}

// Builds the whole set anew from the widgets, so an option added to Properties must be read here
// as well, or each edit would set it back to its default. The range goes over as typed, with no
// check for a number.
void PropertiesPage::Sync() {
    Properties properties;
    properties.cbAssignMrange = cbAssignMrange_->isChecked();
    properties.edMinM = edMinM_->text().toStdString();
    properties.edMaxM = edMaxM_->text().toStdString();
    properties.cbShowNoMatchM = cbShowNoMatchM_->isChecked();
    properties.cbStopShortMove = cbStopShortMove_->isChecked();
    session_.SetProperties(properties);
}

void PropertiesPage::SetShownDigits(int digits) {
    const QSignalBlocker blocker(cbDigits_);
    // A number that is not among the choices gives index -1, which leaves the box without a
    // selection.
    cbDigits_->setCurrentIndex(cbDigits_->findData(digits));
}

void PropertiesPage::Refresh(unsigned changes) {
    if ((changes & Changed::Properties) == 0) {
        return;
    }
    const Properties& p = session_.properties();
    // setChecked emits toggled, which would run Sync halfway through: it would read the boxes and
    // edits not yet filled and write their old values over the session's new ones.
    const QSignalBlocker blockAssign(cbAssignMrange_);
    const QSignalBlocker blockShow(cbShowNoMatchM_);
    const QSignalBlocker blockStop(cbStopShortMove_);
    cbAssignMrange_->setChecked(p.cbAssignMrange);
    cbShowNoMatchM_->setChecked(p.cbShowNoMatchM);
    cbStopShortMove_->setChecked(p.cbStopShortMove);
    // setText moves the cursor to the end and clears the undo history, so an edit that already
    // shows the value is left alone. This matters when the change comes from typing in that same
    // edit.
    if (edMinM_->text() != Q(p.edMinM)) {
        edMinM_->setText(Q(p.edMinM));
    }
    if (edMaxM_->text() != Q(p.edMaxM)) {
        edMaxM_->setText(Q(p.edMaxM));
    }
}

}  // namespace harvel::ui
