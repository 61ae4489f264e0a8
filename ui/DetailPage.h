#pragma once
// DetailPage, the detail of one match: its utilisation bars, torque-speed
// and torque-time charts (scrolled where the height is short) beside its
// calculation text.
//
// It observes the session for the detail and whether the results are the
// inputs' own (grey text, faded charts when not). It reads the shown
// motor's utilisation alone: the others are worked out only when read, and
// a large catalogue has thousands. Whether the page's tab shows is the
// window's to say.

#include <QWidget>

class QPlainTextEdit;

namespace harvel {
class LanguageTables;
class SizingSession;
}  // namespace harvel

namespace harvel::ui {

class SessionNotifier;
class UtilisationView;

class DetailPage : public QWidget {
    Q_OBJECT
public:
    DetailPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent = nullptr);

    // The charts' texts and the memo's font in the tables' language.
    void ApplyTexts(const LanguageTables& tables);
    void SetShownDigits(int digits) { shownDigits_ = digits; }
    void Refresh(unsigned changes);

    // Where the keys go when the detail opens.
    QWidget* charts() const { return charts_; }

private:
    SizingSession& session_;
    QPlainTextEdit* meSingleRlt_ = nullptr;
    UtilisationView* utilisationView_ = nullptr;
    QWidget* charts_ = nullptr;
    int shownDigits_;
};

}  // namespace harvel::ui
