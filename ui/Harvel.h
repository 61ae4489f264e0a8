#pragma once
// THarvel_F, the main window. It owns the sizing session and builds the
// frame: the menus and the tool bar, the drawing panel (ui/DrawingPanel) on
// the left, the parameter pages, Calculate and the result pages on the
// right. Each page is a class of its own that observes the session's
// notifier and refreshes exactly the views it shows; the window keeps what
// belongs to the frame (the title, undo and redo, the unit system, which
// tabs show, the status) and routes every user event to one session
// operation. Geometry comes from Qt layouts and font metrics, so every
// language and screen scale fits.
//
// The window's activation (captions, looked-up texts, grids, hot-spot hints)
// runs at start, after every modal dialog and after a language change.

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/SizingSession.h"
#include "files/CatalogueFiles.h"
#include "text/LanguageTables.h"
#include "ui/QtDialogs.h"
#include "ui/RecentFiles.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;

namespace harvel::ui {

class CataloguePage;
class ColumnFit;
class DensityPage;
class DetailPage;
class DiagnosticsPage;
class DrawingPanel;
class ExplorerPage;
class GearboxPage;
class GridModel;
class InputGridPage;
class MatchesPage;
class ProcessPage;
class PropertiesPage;
class ResultGridPage;
class SessionNotifier;
class THarvel_About_F;
class THarvel_Actions_F;
class THarvel_Inertia_F;

class THarvel_F : public QMainWindow {
    Q_OBJECT
public:
    // `dataFolder` holds the language tables and icons/; `settingsFolder`
    // the settings file. `dialogs` replaces the message boxes and file
    // dialogs (tests record them); null for real dialogs.
    THarvel_F(const QString& dataFolder, const QString& settingsFolder, UserDialogs* dialogs = nullptr,
              QWidget* parent = nullptr);
    ~THarvel_F() override;

    SizingSession& session() { return *session_; }
    const QString& dataFolder() const { return dataFolder_; }
    LanguageTables& tables() { return tables_; }
    // The dialogs, each made when it is first asked for.
    THarvel_Inertia_F* inertiaDialog();
    THarvel_About_F* aboutDialog();
    // Whether the inertia calculator's first picture loads: the window's start
    // needs it, and the dialog need not be made to know.
    bool CalculatorPictureLoads() const;

    // The activation: captions, looked-up texts, grids, tables, hints.
    void FormActivate();

    // The events, callable by tests as a user would trigger them.
    void bbCalculateClick();
    void pcModPicChange(int page);
    void cbLagChange(int languageIndex);
    void HotSpotClick(int tag);
    void OpenMatchDetail(int gridRow);
    void bbReplaceClick();
    void tbAboutClick();
    void SetUnitSystem(UnitSystem unitSystem);
    void tbOpenClick();
    void tbSaveClick();
    void tbSaveRltClick();
    void tbSavePdfClick();
    // File > New: the unsaved-changes question, then a new ball screw project.
    void actNewClick();
    // File > Save As: always asks for the file.
    void tbSaveAsClick();
    // File > Open Recent: the recent project at `index` (newest first); a
    // project that is gone is said so and leaves the list.
    bool OpenRecent(int index);
    const std::vector<std::string>& recentProjects() const { return recentProjects_.paths(); }
    // View > Significant digits: the numbers of the grids, memos and the PDF
    // report (3 to 15; 15 shows every digit the core writes). Remembered.
    void SetShownDigits(int digits);
    int shownDigits() const { return shownDigits_; }
    // Opens `path` as Open does after the file choice; false (after its
    // message) when the file cannot be opened. `allEntriesLoaded`, when
    // given, says whether every entry loaded as written.
    bool OpenFile(const QString& path, bool* allEntriesLoaded = nullptr);
    // What could not be read at start (the settings file, a language table),
    // each naming its file; empty when all was well.
    const std::vector<std::string>& startProblems() const { return startProblems_; }
    THarvel_Actions_F* actionsDialog();
    // From now on nothing is written to the settings file (the recent lists,
    // the digits, the language): for the installation check.
    void WriteNoSettings();

    // The motor catalogue (Motor Data page, File menu): the built-in one; a
    // catalogue file opened (it goes first among the recent catalogues; a
    // refused one shows its faults and changes nothing); a recent one (one
    // that is gone is said so and leaves the list); the built-in catalogue
    // exported as a template.
    void UseBuiltInCatalogue();
    bool OpenCatalogueFile(const QString& path);
    bool UseRecentCatalogue(int index);
    void actOpenCatalogueClick();
    void actExportCatalogueClick();
    const std::vector<std::string>& recentCatalogues() const { return recentCatalogues_.paths(); }

    // The ratio explorer's "Use this ratio": 1/RN = 1 / `ratio` typed as an
    // undoable input, then Calculate.
    void UseRatio(double ratio);
    // Whether the explorer's search runs now (off the UI thread).
    bool ExplorerRunning() const;

    // The Gearboxes page: a gearbox catalogue file opened (the file choice,
    // or `path`) or picked among the recent ones; "Use this pair" sets
    // 1/RN, JR and the efficiency as one undoable step, then Calculate.
    void actOpenGearboxesClick();
    bool OpenGearboxFile(const QString& path);
    bool UseRecentGearboxes(int index);
    void UsePair(const harvel::SizingSession::ChosenPair& pair);
    const std::vector<std::string>& recentGearboxes() const { return recentGearboxes_.paths(); }
    bool GearboxSearchRunning() const;
    // Whether a written report is handed to the desktop's viewer (tests
    // turn it off).
    void setOpenReports(bool open) { openReports_ = open; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BuildToolBar();
    void BuildMenuBar();
    // The Open Recent menu from the list.
    void ShowRecentMenu();
    // A project opened or saved goes first in the recent list (settings).
    void RememberRecent(const std::string& path);
    // After the recent projects changed: a write that failed goes to the
    // diagnostics, the menu shows the list.
    void RecentProjectsChanged(bool written, const std::string& error);
    // The catalogue file in use goes first among the recent catalogues.
    void RememberCatalogue();
    // After the recent catalogues changed, as for the projects.
    void RecentCataloguesChanged(bool written, const std::string& error);
    // The Motor Data page and the matches' line on the catalogue in use.
    void ShowCatalogue();
    // How Open looks for the catalogue a project names.
    CatalogueLookup ProjectCatalogueLookup() const;
    // After a successful save: the status bar says where.
    void ShowSaved();
    // Caption texts to keyboard: the mnemonic stripped for tool buttons and tooltips.
    void ApplyActionTexts();
    QWidget* BuildRightPanel();
    // The content dialog; false when it was cancelled.
    bool ChooseReportContent();
    // The viewer for a written report; where there is none, its place.
    void ShowWrittenReport(const std::string& path);
    void ApplyWindowTexts();
    void Refresh(unsigned changes);
    void ShowLowerPage(int page);
    void SelectFirstBadCell();
    void CommitOpenEditor();
    // The line beside Calculate while the results belong to earlier inputs.
    void ShowResultState();
    void UndoClick();
    void RedoClick();
    // Unsaved changes: asks to save them; false when the user stays.
    bool MayDropChanges();
    void ShowTitle();

    QString dataFolder_;
    QString settingsFolder_;
    RecentFiles recentProjects_;
    RecentFiles recentCatalogues_;
    RecentFiles recentGearboxes_;
    LanguageTables tables_;
    QtDialogs qtDialogs_;
    UserDialogs* dialogs_;
    std::vector<std::string> startProblems_;
    std::unique_ptr<SizingSession> session_;
    SessionNotifier* notifier_ = nullptr;
    bool activatedOnce_ = false;

    // Tool bar
    QAction* tbOpen_ = nullptr;
    QAction* tbSave_ = nullptr;
    QAction* tbSaveRlt_ = nullptr;
    QAction* tbSavePdf_ = nullptr;
    QAction* tbSI_ = nullptr;
    QAction* tbMI_ = nullptr;
    QAction* tbAbout_ = nullptr;
    QAction* tbUndo_ = nullptr;
    QAction* tbRedo_ = nullptr;
    QAction* actDebug_ = nullptr;
    QAction* actNew_ = nullptr;
    QAction* actSaveAs_ = nullptr;
    QAction* actQuit_ = nullptr;
    QAction* actCalculate_ = nullptr;
    QMenu* mnRecent_ = nullptr;
    std::vector<QAction*> languageActions_;
    std::vector<QAction*> digitsActions_;
    QComboBox* cbLag_ = nullptr;
    QAction* actOpenCatalogue_ = nullptr;
    QAction* actExportCatalogue_ = nullptr;
    int shownDigits_ = 5;

    // Left panel
    DrawingPanel* drawingPanel_ = nullptr;
    QLabel* resultsStale_ = nullptr;
    QLabel* statusLine_ = nullptr;

    // Right panel
    QSplitter* splitter1_ = nullptr;
    QTabWidget* pageControl2_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    InputGridPage* par1Page_ = nullptr;
    InputGridPage* allPage_ = nullptr;
    CataloguePage* cataloguePage_ = nullptr;
    QTableView* sgMotor_ = nullptr;
    GridModel* motorModel_ = nullptr;
    ColumnFit* motorFit_ = nullptr;
    DensityPage* densityPage_ = nullptr;
    PropertiesPage* propertiesPage_ = nullptr;
    ProcessPage* processPage_ = nullptr;
    ResultGridPage* resultGridPage_ = nullptr;
    MatchesPage* matchesPage_ = nullptr;
    ExplorerPage* explorerPage_ = nullptr;
    GearboxPage* gearboxPage_ = nullptr;
    DetailPage* detailPage_ = nullptr;
    DiagnosticsPage* diagnosticsPage_ = nullptr;
    QPushButton* bbCalculate_ = nullptr;

    // Dialogs made when first needed and kept for the rest of the run.
    THarvel_Inertia_F* inertia_ = nullptr;
    THarvel_About_F* about_ = nullptr;
    THarvel_Actions_F* actions_ = nullptr;
    bool openReports_ = true;
    bool writesSettings_ = true;
};

// For the installation check: prints to standard output the data folder, the
// language, the window's title and caption of Calculate, and whether the
// tables, the mechanism drawings and the calculator's first picture were
// found, then what could not be read at start and every message the start
// and the project's opening gave (`messages`, recorded: the check never shows
// a dialog). Texts are printed as harvel-cli prints them (control characters
// and direction marks escaped). Returns 0 when everything was found and the
// project (if any, `projectOpened`) opened with every entry as written, 1
// otherwise, and 2 (after saying why on the error stream) when the output
// could not be written.
int PrintInstallationCheck(THarvel_F& window, const std::vector<std::string>& messages = {},
                           bool projectOpened = true);

}  // namespace harvel::ui
