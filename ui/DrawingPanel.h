#pragma once
// DrawingPanel, the left side of the main window: the mechanism's name, its
// drawings (one tab each, with the hot spots that open the inertia
// calculator) and, under the headline, the motion profile.
//
// It observes the session for the mechanism, its texts, the profile and
// whether the results on show are the inputs' own, and shows exactly those.
// A tab chosen by the user is reported, never acted on here: the window
// turns it into the session's operation. The headline's text is the
// window's (it says the same as the status bar).

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;

namespace harvel {
class LanguageTables;
class SizingSession;
}  // namespace harvel

namespace harvel::ui {

class MechanismPage;
class ProfileView;
class SessionNotifier;

// A mechanism's name on its tab: at most two lines `width` wide, broken
// where the language allows, the second line elided where the name is longer.
QStringList TabNameLines(const QString& name, const QFont& font, int width);

class DrawingPanel : public QWidget {
    Q_OBJECT
public:
    // `dataFolder` holds the drawings.
    DrawingPanel(SizingSession& session, SessionNotifier& notifier, const QString& dataFolder,
                 QWidget* parent = nullptr);

    // The hot spots' hints in the tables' language.
    void ApplyTexts(const LanguageTables& tables);
    void Refresh(unsigned changes);

    // The line above the profile: the last Calculate's status.
    QLabel* headline() const { return stRlt_; }

signals:
    // The user chose the drawing at `page` (a mechanism's index).
    void mechanismChosen(int page);
    void hotSpotClicked(int tag);

private:
    SizingSession& session_;
    QLabel* stModeName_ = nullptr;
    QComboBox* cbModel_ = nullptr;
    QTabWidget* pcModPic_ = nullptr;
    std::vector<MechanismPage*> pages_;
    QLabel* stRlt_ = nullptr;
    ProfileView* imgFig_ = nullptr;
    QLabel* profileStale_ = nullptr;
};

}  // namespace harvel::ui
