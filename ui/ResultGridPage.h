#pragma once
// ResultGridPage, the grid of the calculated values (sgPar3).
//
// It observes the session for the result grid and whether the results are
// the inputs' own (values of earlier inputs are shown grey). Its columns fit
// their contents when its page is shown: fitting measures every cell.

#include <QWidget>

class QTableView;

namespace harvel {
class SizingSession;
}

namespace harvel::ui {

class ColumnFit;
class GridModel;
class SessionNotifier;

class ResultGridPage : public QWidget {
    Q_OBJECT
public:
    ResultGridPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent = nullptr);

    void SetShownDigits(int digits);
    void Refresh(unsigned changes);

private:
    GridModel* par3Model_ = nullptr;
    QTableView* sgPar3_ = nullptr;
    ColumnFit* fit_ = nullptr;
};

}  // namespace harvel::ui
