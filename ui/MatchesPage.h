#pragma once
// MatchesPage, the motors and drives that suit the axis (sgMotorRlt), with
// the line that names the catalogue they come from.
//
// The list sorts by a click on a heading; the page maps a row of the sorted
// view back to the session's row, so the detail asked for (double-click, or
// Enter on the selected row) is always the one under the pointer. It
// observes the session for the matches, the catalogue and whether the
// results are the inputs' own (grey when not).

#include <QWidget>

class QLabel;
class QModelIndex;
class QSortFilterProxyModel;
class QTableView;

namespace harvel {
class LanguageTables;
class SizingSession;
}  // namespace harvel

namespace harvel::ui {

class ColumnFit;
class MatchModel;
class SessionNotifier;

class MatchesPage : public QWidget {
    Q_OBJECT
public:
    MatchesPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent = nullptr);

    void ApplyTexts(const LanguageTables& tables);
    void SetShownDigits(int digits);
    void Refresh(unsigned changes);

    // The grid row of the session (from 1) for a row of the sorted view; -1
    // for none.
    int MatchGridRow(const QModelIndex& index) const;

signals:
    // The detail of the session's grid row `gridRow`.
    void detailRequested(int gridRow);

private:
    SizingSession& session_;
    MatchModel* matchModel_ = nullptr;
    QSortFilterProxyModel* matchProxy_ = nullptr;
    QTableView* sgMotorRlt_ = nullptr;
    QLabel* stMatchCatalogue_ = nullptr;
    ColumnFit* fit_ = nullptr;
};

}  // namespace harvel::ui
