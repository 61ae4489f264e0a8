#pragma once
// InputGridPage, a page of the inputs: one of the session's input grids
// (the user's parameters, or every parameter while diagnostics are on),
// edited in place.
//
// The window has two, one per grid. Each observes the session for its grid
// and lays its columns out again only where a text of its own changed (or
// the language did): a Calculate reports the input grids too, and fitting
// measures every cell shown. An open editor is handed to the session
// before any operation (CommitEditor), so no typed text is lost.

#include <QWidget>

#include "engine/SizingSession.h"

class QTableView;

namespace harvel::ui {

class GridModel;
class SessionNotifier;

class InputGridPage : public QWidget {
    Q_OBJECT
public:
    // The page `pageName` shows `grid` in the view `viewName`, numbers to
    // `digits` significant digits.
    InputGridPage(SizingSession& session, SessionNotifier& notifier, GridId grid, const char* pageName,
                  const char* viewName, int digits, QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    void SetShownDigits(int digits);
    // Closing the open editor hands its text to the session first.
    void CommitEditor();
    void Refresh(unsigned changes);

private:
    GridModel* model_ = nullptr;
    QTableView* view_ = nullptr;
};

}  // namespace harvel::ui
