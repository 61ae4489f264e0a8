/*
 * Answers the session's questions with modal Qt dialogs and turns their results into the session's
 * own types. The two file dialogs share the last folder, which moves on only when a file is
 * chosen, and both pass their filter through QtFilter.
 */
#include "ui/QtDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace harvel::ui {

void QtDialogs::ShowMessage(const std::string& text) {
    QMessageBox::information(parent_, caption_, QString::fromStdString(text));
}

// No is the default button, so a hasty Enter does not agree; anything but Yes counts as no.
bool QtDialogs::AskYesNo(const std::string& caption, const std::string& text) {
    return QMessageBox::question(parent_, QString::fromStdString(caption), QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

UserDialogs::SaveChoice QtDialogs::AskSaveChanges(const std::string& text) {
    switch (QMessageBox::warning(parent_, caption_, QString::fromStdString(text),
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::Save)) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        // Closing the box without a choice ends here too, so nothing is saved or discarded by it.
        default:
            return SaveChoice::Cancel;
    }
}

QString QtDialogs::QtFilter(const std::string& filter) {
    // Pairs of "description|patterns"; Qt shows the description, which
    // already names its patterns.
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList names;
    // A last part without a partner is dropped. "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)",
    // because Qt reads the patterns from the brackets, separated by spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains('(')) {
            name += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        }
        names << name;
    }
    return names.join(";;");
}

std::optional<std::string> QtDialogs::ChooseOpenFile(const std::string& filter, const std::string&) {
    const QString path = QFileDialog::getOpenFileName(parent_, {}, lastFolder_, QtFilter(filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    lastFolder_ = QFileInfo(path).absolutePath();
    return path.toStdString();
}

std::optional<std::string> QtDialogs::ChooseSaveFile(const std::string& filter,
                                                     const std::string& defaultExt) {
    // A dialog object is used because the static getSaveFileName takes no default suffix. The
    // suffix is added to a name typed without one.
    QFileDialog dialog(parent_, {}, lastFolder_, QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
    // The session asks the overwrite question itself, in the user's language.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().front();
    lastFolder_ = QFileInfo(path).absolutePath();
    return path.toStdString();
}

}  // namespace harvel::ui
