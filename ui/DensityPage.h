#pragma once
// DensityPage, the table of materials and their densities, with Replace,
// which puts the selected material's density into the project.
//
// It observes the session for the density table; a heading row spans the
// table. Replace is enabled exactly while a row is selected; the window
// turns the click into the session's operation.

#include <QWidget>

class QPushButton;
class QTableView;

namespace harvel {
class SizingSession;
}

namespace harvel::ui {

class GridModel;
class SessionNotifier;

class DensityPage : public QWidget {
    Q_OBJECT
public:
    DensityPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent = nullptr);

    QTableView* view() const { return sgDensity_; }
    void SetShownDigits(int digits);
    void Refresh(unsigned changes);

signals:
    void replaceClicked();

private:
    GridModel* densityModel_ = nullptr;
    QTableView* sgDensity_ = nullptr;
    QPushButton* bbReplace_ = nullptr;
};

}  // namespace harvel::ui
