#pragma once
// The session's UserDialogs as real Qt dialogs: message boxes, Yes/No
// questions and the file dialogs, modal to the main window. The file
// dialogs start in the folder used last.

#include <QString>

#include "engine/UserDialogs.h"

class QWidget;

namespace harvel::ui {

class QtDialogs : public UserDialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void setParent(QWidget* parent) { parent_ = parent; }
    void setCaption(const QString& caption) { caption_ = caption; }

    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    SaveChoice AskSaveChanges(const std::string& text) override;
    std::optional<std::string> ChooseOpenFile(const std::string& filter,
                                              const std::string& defaultExt) override;
    std::optional<std::string> ChooseSaveFile(const std::string& filter,
                                              const std::string& defaultExt) override;

    // "Harvel files (*.vzt)|*.vzt|All (*.*)|*.*" as a Qt name filter list.
    static QString QtFilter(const std::string& filter);

    const QString& lastFolder() const { return lastFolder_; }
    void setLastFolder(const QString& folder) { lastFolder_ = folder; }

private:
    QWidget* parent_;
    QString caption_;
    QString lastFolder_;
};

}  // namespace harvel::ui
