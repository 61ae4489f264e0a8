#pragma once
// THarvel_About_F: the about box. The program icon, the product title, the
// version line and the licences of the libraries the program is built on.
// Its title and lines are messages of the tables (ApplyTexts); the product
// name stays as it is in every language.

#include <QDialog>

class QLabel;

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

// The version shown in the about box and the main window's title.
QString ProgramVersion();

class THarvel_About_F : public QDialog {
    Q_OBJECT
public:
    explicit THarvel_About_F(QWidget* parent = nullptr);

    // Relabels the box in the tables' language; without tables, the
    // built-in English texts.
    void ApplyTexts(const LanguageTables* tables);

private:
    QLabel* version_ = nullptr;
    QLabel* licences_ = nullptr;
};

}  // namespace harvel::ui
