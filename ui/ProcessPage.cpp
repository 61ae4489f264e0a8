#include "ui/ProcessPage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "engine/SessionObserver.h"
#include "engine/SizingSession.h"
#include "ui/QtLanguage.h"
#include "ui/SessionNotifier.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

ProcessPage::ProcessPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent)
    : QWidget(parent), session_(session), shownDigits_(digits) {
    setObjectName("tsCalculation");
    moRlt_ = Memo("moRlt");
    (new QVBoxLayout(this))->addWidget(moRlt_);
    layout()->setContentsMargins(2, 2, 2, 2);
    connect(&notifier, &SessionNotifier::changed, this, &ProcessPage::Refresh);
}

void ProcessPage::ApplyTexts(const LanguageTables& tables) {
    moRlt_->setFont(MemoFont(tables.LanguageIndex));
}

void ProcessPage::Refresh(unsigned changes) {
    if ((changes & Changed::Memo) != 0) {
        memoPending_ = true;
        ShowMemoWhenShown();
    }
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        // Readable, but plainly not the inputs' results: the text in grey.
        const bool stale = session_.resultState() == ResultState::Stale;
        QPalette palette = moRlt_->palette();
        palette.setColor(QPalette::Text,
                         stale ? QColor(140, 140, 140) : QApplication::palette().color(QPalette::Text));
        moRlt_->setPalette(palette);
    }
}

void ProcessPage::ShowMemoWhenShown() {
    // Laying out the process text is most of a Calculate's time where a
    // large catalogue gives it tens of thousands of lines: it is done when
    // its page is shown.
    if (!memoPending_) {
        return;
    }
    if (IsCurrentPage(this)) {
        memoPending_ = false;
        moRlt_->setPlainText(JoinLines(session_.moRlt(), shownDigits_));
    } else if (!moRlt_->document()->isEmpty()) {
        moRlt_->clear();  // never the text of another run, even out of sight
    }
}

DiagnosticsPage::DiagnosticsPage(SizingSession& session, SessionNotifier& notifier, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("TabSheet4");
    memo2_ = Memo("Memo2");
    (new QVBoxLayout(this))->addWidget(memo2_);
    connect(&notifier, &SessionNotifier::changed, this, &DiagnosticsPage::Refresh);
}

void DiagnosticsPage::ApplyTexts(const LanguageTables& tables) {
    memo2_->setFont(MemoFont(tables.LanguageIndex));
}

void DiagnosticsPage::Refresh(unsigned /*changes*/) {
    // Every change comes here; the diagnostics seldom change with it.
    if (session_.diagnosticMemo() != shownDiagnostics_) {
        shownDiagnostics_ = session_.diagnosticMemo();
        memo2_->setPlainText(JoinLines(shownDiagnostics_));
    }
}

}  // namespace harvel::ui
