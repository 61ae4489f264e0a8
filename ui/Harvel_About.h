#pragma once
// THarvel_About_F: the about box. The program icon, the product title, the
// version line and the licences of the libraries the program is built on.
// It is a fixed dialog and is not relabelled from the caption table.

#include <QDialog>

namespace harvel::ui {

// The version shown in the about box and the main window's title.
QString ProgramVersion();

class THarvel_About_F : public QDialog {
    Q_OBJECT
public:
    explicit THarvel_About_F(QWidget* parent = nullptr);
};

}  // namespace harvel::ui
