#pragma once
// PropertiesPage, the options of the sizing and of the window: how the
// motors are screened (the inertia ratio range, whether motors outside it
// are listed) and how many significant digits the numbers show, each group
// with a line that says what it does.
//
// The screening belongs to the session: the page observes its properties
// and hands each edit back at once (Sync), so the session always holds what
// the page shows. The digits are the window's; the page only reports the
// choice.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace harvel {
class SizingSession;
}

namespace harvel::ui {

class SessionNotifier;

class PropertiesPage : public QWidget {
    Q_OBJECT
public:
    PropertiesPage(SizingSession& session, SessionNotifier& notifier, int digits, QWidget* parent = nullptr);

    // The screening as shown, to the session.
    void Sync();
    // The digits chosen elsewhere (the View menu).
    void SetShownDigits(int digits);
    void Refresh(unsigned changes);

signals:
    void digitsChosen(int digits);

private:
    SizingSession& session_;
    QCheckBox* cbAssignMrange_ = nullptr;
    QLineEdit* edMinM_ = nullptr;
    QLineEdit* edMaxM_ = nullptr;
    QCheckBox* cbShowNoMatchM_ = nullptr;
    QCheckBox* cbStopShortMove_ = nullptr;
    QComboBox* cbDigits_ = nullptr;
};

}  // namespace harvel::ui
