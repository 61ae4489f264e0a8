/*
 * Shows one motor's utilisation charts and its calculation text side by side. The session's change
 * notices reach Refresh, whose flags choose between recolouring for stale results and loading a
 * new detail. The page changes nothing in the session, and the language's fonts and chart texts
 * come separately through ApplyTexts.
 */
#include "ui/DetailPage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "ui/QtLanguage.h"
#include "ui/SessionNotifier.h"
#include "ui/UtilisationView.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

DetailPage::DetailPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent)
    : QWidget(parent), session_(session), shownDigits_(digits) {
    setObjectName("tsSingleRlt");
    // Made without a parent here; the splitter takes ownership when it is added below.
    meSingleRlt_ = Memo("meSingleRlt");
    auto* detailSplitter = new QSplitter(Qt::Horizontal, this);
    detailSplitter->setObjectName("DetailSplitter");
    detailSplitter->setChildrenCollapsible(false);
    auto* charts = new QScrollArea(detailSplitter);
    charts->setObjectName("DetailCharts");
    charts->setWidgetResizable(true);
    charts->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    charts_ = charts;
    utilisationView_ = new UtilisationView;
    utilisationView_->setObjectName("utilisationView");
    charts->setWidget(utilisationView_);
    // The order of these two calls fixes the indexes used below: the charts are 0, the text is 1.
    detailSplitter->addWidget(charts);
    detailSplitter->addWidget(meSingleRlt_);
    detailSplitter->setStretchFactor(0, 3);
    detailSplitter->setStretchFactor(1, 2);
    // Only the ratio counts, as the splitter scales the sizes to its real width: at 1000 pixels
    // about 600 go to the charts and 400 to the text.
    detailSplitter->setSizes({3000, 2000});
    (new QVBoxLayout(this))->addWidget(detailSplitter);
    layout()->setContentsMargins(2, 2, 2, 2);
    connect(&notifier, &SessionNotifier::changed, this, &DetailPage::Refresh);
}

void DetailPage::ApplyTexts(const LanguageTables& tables) {
    meSingleRlt_->setFont(MemoFont(tables.LanguageIndex));
    utilisationView_->SetTexts(UtilisationTexts::From(tables));
}

void DetailPage::Refresh(unsigned changes) {
    const SizingSession& s = session_;
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        // Readable, but plainly not the inputs' results: the text in grey.
        const bool stale = s.resultState() == ResultState::Stale;
        // Starts from the memo's own palette and changes the text colour alone; taking the normal
        // colour from the application undoes the grey once the results are current again.
        QPalette palette = meSingleRlt_->palette();
        palette.setColor(QPalette::Text,
                         stale ? QColor(140, 140, 140) : QApplication::palette().color(QPalette::Text));
        meSingleRlt_->setPalette(palette);
        utilisationView_->SetStale(stale);
    }
    // A motor index outside 0 to MotorCount() - 1 hands the charts a null pointer, so the session
    // is never asked for such a motor. With no motors at all, index 0 fails the test too.
    if ((changes & Changed::Detail) != 0) {
        // The digits are applied here, so a new value from SetShownDigits shows only at the next
        // refresh that carries Changed::Detail.
        meSingleRlt_->setPlainText(JoinLines(s.meSingleRlt(), shownDigits_));
        // The shown motor's utilisation alone: the others are worked out when read.
        utilisationView_->Show(s.detailMotor() >= 0 && s.detailMotor() < s.MotorCount()
                                   ? &s.Utilisation(s.detailMotor())
                                   : nullptr);
    }
}

}  // namespace harvel::ui
