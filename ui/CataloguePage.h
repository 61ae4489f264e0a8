#pragma once
// The Motor Data page: which motor catalogue the sizing uses (the built-in
// one, or a catalogue file of the user's own, opened or picked from the
// recent ones), what it holds, and its motors in a table.

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace harvel {
class SizingSession;
}

namespace harvel::ui {

class CataloguePage : public QWidget {
    Q_OBJECT
public:
    // `motorTable` is the table of the catalogue's motors; the page holds it.
    CataloguePage(QTableView* motorTable, QWidget* parent = nullptr);

    // The catalogue `session` uses, the recent catalogue files to choose
    // from (newest first) and the page's texts in the session's language.
    void Show(const SizingSession& session, const std::vector<std::string>& recent);

    QComboBox* chooser() const { return chooser_; }
    QLabel* facts() const { return facts_; }

signals:
    void builtInChosen();
    // Recent catalogue file `index` (of the list given to Show).
    void recentChosen(int index);
    void openChosen();
    void exportChosen();

private:
    QLabel* label_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* export_ = nullptr;
    QLabel* facts_ = nullptr;
    QLabel* hint_ = nullptr;
    // The chooser's entry of the catalogue in use, re-selected after a
    // choice that did not change it.
    int shownIndex_ = 0;
};

}  // namespace harvel::ui
