#pragma once
// The pages of the calculation's text: ProcessPage, the process of the last
// Calculate step by step, and DiagnosticsPage, the session's diagnostic
// lines.
//
// The process text is laid out only when its page is shown: where a large
// catalogue gives it tens of thousands of lines that is most of a
// Calculate's time. The page guarantees it never shows the text of another
// run, even out of sight: text that is not yet laid out leaves the page
// empty. Results of earlier inputs are shown in grey.

#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace harvel {
class LanguageTables;
class SizingSession;
}  // namespace harvel

namespace harvel::ui {

class SessionNotifier;

class ProcessPage : public QWidget {
    Q_OBJECT
public:
    ProcessPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent = nullptr);

    // The memo's font for the tables' language.
    void ApplyTexts(const LanguageTables& tables);
    void SetShownDigits(int digits) { shownDigits_ = digits; }
    // Lays out the text that changed while the page was hidden, once it
    // is the current page.
    void ShowMemoWhenShown();
    void Refresh(unsigned changes);

private:
    SizingSession& session_;
    QPlainTextEdit* moRlt_ = nullptr;
    int shownDigits_;
    // The process text changed while its page was not shown.
    bool memoPending_ = false;
};

class DiagnosticsPage : public QWidget {
    Q_OBJECT
public:
    DiagnosticsPage(SizingSession& session, SessionNotifier& notifier, QWidget* parent = nullptr);

    void ApplyTexts(const LanguageTables& tables);
    void Refresh(unsigned changes);

private:
    SizingSession& session_;
    QPlainTextEdit* memo2_ = nullptr;
    std::vector<std::string> shownDiagnostics_;  // the lines memo2_ shows
};

}  // namespace harvel::ui
