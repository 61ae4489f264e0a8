#pragma once
// The session's only way to speak to the person at the keyboard: message
// boxes, Yes/No questions and the choice of a file. The windows implement it
// with real dialogs; tests and the command line use RecordingDialogs.
//
// Every call is modal from the session's point of view: it returns only when
// the person has answered.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace harvel {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A message box with one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question box with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // A question whose two buttons name what they do ("Calculate and save",
    // "Cancel"); true for the first. Without buttons of its own it is a
    // Yes/No question.
    virtual bool AskToProceed(const std::string& caption, const std::string& text,
                              const std::string& proceedText, const std::string& cancelText) {
        (void)proceedText;
        (void)cancelText;
        return AskYesNo(caption, text);
    }
    // Unsaved changes before they would be lost: save them, drop them, or
    // stay where the user was.
    enum class SaveChoice { Save, Discard, Cancel };
    virtual SaveChoice AskSaveChanges(const std::string& text) = 0;
    // File dialogs; nullopt when the person cancels. `filter` lists the
    // offered patterns ("Harvel files (*.vzt)|*.vzt"), `defaultExt` is added
    // to a name typed without one.
    virtual std::optional<std::string> ChooseOpenFile(const std::string& filter,
                                                      const std::string& defaultExt) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const std::string& filter,
                                                      const std::string& defaultExt) = 0;
};

// Records every message and question; answers questions and file choices from
// queues filled beforehand (No and Cancel once a queue is empty).
class RecordingDialogs : public UserDialogs {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool AskYesNo(const std::string& caption, const std::string& text) override {
        questions.push_back(caption + "\n" + text);
        if (yesNoAnswers.empty()) {
            return false;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }

    SaveChoice AskSaveChanges(const std::string& text) override {
        questions.push_back(text);
        if (saveAnswers.empty()) {
            return SaveChoice::Cancel;
        }
        const SaveChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override {
        return NextFile();
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override {
        return NextFile();
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;  // caption, line break, text
    std::deque<bool> yesNoAnswers;
    std::deque<SaveChoice> saveAnswers;
    std::deque<std::optional<std::string>> fileAnswers;

private:
    std::optional<std::string> NextFile() {
        if (fileAnswers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace harvel
