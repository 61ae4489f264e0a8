/*
 * Builds the program's main window and turns its menus, tool buttons and page signals into
 * operations on one sizing session. User actions run downwards: a handler closes any open cell
 * editor, calls the session or a file function, and the session's notifier then reports what
 * changed as a set of bits. The pages answer that notice themselves, and Refresh updates the views
 * the window keeps for itself, so handlers seldom touch a view directly. Construction order
 * matters: settings and language, then session and notifier, then the widgets, then the first
 * activation. A separate function prints a check of the installation and turns it into an exit
 * code.
 */
#include "ui/Harvel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/ProcessMessages.h"
#include "engine/RatioExplorer.h"
#include "files/GearboxFiles.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"
#include "text/TerminalText.h"
#include "ui/Captions.h"
#include "ui/CataloguePage.h"
#include "ui/DensityPage.h"
#include "ui/DetailPage.h"
#include "ui/DrawingPanel.h"
#include "ui/ExplorerPage.h"
#include "ui/FocusFrameStyle.h"
#include "ui/GearboxPage.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/Harvel_About.h"
#include "ui/Harvel_Actions.h"
#include "ui/Harvel_Inertia.h"
#include "ui/InputGridPage.h"
#include "ui/JpegImage.h"
#include "ui/MatchesPage.h"
#include "ui/MechanismPage.h"
#include "ui/PdfReport.h"
#include "ui/ProcessPage.h"
#include "ui/PropertiesPage.h"
#include "ui/QtLanguage.h"
#include "ui/QtText.h"
#include "ui/ResultGridPage.h"
#include "ui/SessionNotifier.h"
#include "ui/ViewParts.h"

namespace harvel::ui {

namespace {

// The eight languages of the language list, as built in.
const char* const kLanguageNames[kLanguageCount] = {
    "1. English", "2. 繁體中文", "3. 簡体中文", "4. Türkçe", "5. 한국어", "6. ไทย", "7. Deutsch", "8. 日本語",
};

}  // namespace

// Without a caller's dialogs the window uses its own Qt ones. A caller's object is held by plain
// pointer and is not deleted here, so it must outlive the window.
THarvel_F::THarvel_F(const QString& dataFolder, const QString& settingsFolder, UserDialogs* dialogs,
                     QWidget* parent)
    : QMainWindow(parent),
      dataFolder_(dataFolder),
      settingsFolder_(settingsFolder),
      recentProjects_(RecentFiles::Kind::Projects, settingsFolder.toStdString()),
      recentCatalogues_(RecentFiles::Kind::Catalogues, settingsFolder.toStdString()),
      recentGearboxes_(RecentFiles::Kind::Gearboxes, settingsFolder.toStdString()),
      tables_(dataFolder.toStdString()),
      qtDialogs_(this),
      dialogs_(dialogs != nullptr ? dialogs : &qtDialogs_) {
    // A focus that can be seen from across the desk: the view with the keys
    // is framed in the highlight colour. Set before any widget is made, so
    // none is polished twice.
    FocusFrameStyle::Install();
    setObjectName("Harvel_F");
    setWindowTitle("Harvel");

    // Settings and language first, so the first texts are already the user's.
    Settings settings(settingsFolder_.toStdString());
    settings.Load();
    // A settings file that cannot be read does not stop the window. The problem is kept in
    // startProblems_, together with those of the language tables, and PrintInstallationCheck
    // prints the list.
    if (!settings.loadProblem().empty()) {
        startProblems_.push_back(settings.loadProblem());
    }
    // The language index, the recent lists and the shown digits must all be read before
    // BuildLayout: the language list and menu mark the current index while they are built, and the
    // pages receive shownDigits_ in their constructors.
    tables_.LanguageIndex = settings.ReadLanguageIndex();
    recentProjects_.Read(settings);
    recentCatalogues_.Read(settings);
    recentGearboxes_.Read(settings);
    shownDigits_ = settings.ReadShownDigits();
    tables_.LoadLanguageTables();
    startProblems_.insert(startProblems_.end(), tables_.loadProblems().begin(), tables_.loadProblems().end());

    // The session works on tables_ and the chosen dialogs, and the notifier on the session. Both
    // must exist before BuildLayout, which dereferences them for nearly every page it makes.
    session_ = std::make_unique<SizingSession>(tables_, *dialogs_);
    notifier_ = new SessionNotifier(*session_, this);

    // The pages observe the session first, each refreshing what it shows;
    // the frame's own views come after them.
    BuildLayout();
    // Qt calls the slots of a signal in the order they were connected. Connecting this one after
    // BuildLayout is what lets pages that connect in their constructors refresh before the frame
    // does, and it also means Refresh finds its widgets built.
    connect(notifier_, &SessionNotifier::changed, this, &THarvel_F::Refresh);

    // The dialogs wait until they are first asked for.
    FormActivate();  // refreshes every view
}

// Made at the first request and then kept, as a child of the window. A caller's dialogs are passed
// on to it, while null stands for the window's own. HotSpotClick uses inertia_ directly, which is
// valid only because it has called this method first.
THarvel_Inertia_F* THarvel_F::inertiaDialog() {
    if (inertia_ == nullptr) {
        inertia_ =
            new THarvel_Inertia_F(&tables_, dataFolder_, dialogs_ == &qtDialogs_ ? nullptr : dialogs_, this);
    }
    return inertia_;
}

// The texts are applied on creation because ApplyWindowTexts passes over the box while it does not
// exist. A language chosen before the first About would otherwise be missing from it.
THarvel_About_F* THarvel_F::aboutDialog() {
    if (about_ == nullptr) {
        about_ = new THarvel_About_F(this);
        about_->ApplyTexts(&tables_);
    }
    return about_;
}

// ChooseReportContent calls this before the two report handlers read actions_ directly. Code that
// uses actions_ by another route has to come through here first, or the pointer may still be null.
THarvel_Actions_F* THarvel_F::actionsDialog() {
    if (actions_ == nullptr) {
        actions_ = new THarvel_Actions_F(&tables_, this);
    }
    return actions_;
}

// Loads one picture of the inertia calculator as a sample and reports whether an image came out.
// The calculator dialog itself need not be made for this, so the installation check stays cheap.
bool THarvel_F::CalculatorPictureLoads() const {
    return !LoadJpegFile(dataFolder_ + "/" + Q(InertiaCalculator::PictureFile(1))).isNull();
}

// The flag covers the digits and the language, which this class writes itself; the three recent
// lists write their own entries and have to be told separately. Choices still take effect in the
// running window, they are just not stored.
void THarvel_F::WriteNoSettings() {
    writesSettings_ = false;
    recentProjects_.StopWriting();
    recentCatalogues_.StopWriting();
    recentGearboxes_.StopWriting();
}

THarvel_F::~THarvel_F() {
    // The views and the notifier read the session: they go before it does
    // (the members die before QObject deletes the children).
    delete notifier_;
    // takeCentralWidget hands ownership of the splitter to the caller, so deleting it here
    // destroys the drawing panel and all the tab pages now, while session_ is still alive, and
    // QMainWindow does not delete them a second time.
    delete takeCentralWidget();
}

// ---------------------------------------------------------------- layout

void THarvel_F::BuildLayout() {
    // The tool bar comes first because the menus reuse its actions: File, Edit, View and Help add
    // tbOpen_, tbUndo_, tbSI_, tbAbout_ and others. In the other order the menus would be given
    // pointers that are not yet set.
    BuildToolBar();
    BuildMenuBar();

    splitter1_ = new QSplitter(Qt::Horizontal, this);
    splitter1_->setObjectName("Splitter1");
    splitter1_->setChildrenCollapsible(false);
    drawingPanel_ = new DrawingPanel(*session_, *notifier_, dataFolder_);
    connect(drawingPanel_, &DrawingPanel::mechanismChosen, this, &THarvel_F::pcModPicChange);
    connect(drawingPanel_, &DrawingPanel::hotSpotClicked, this, &THarvel_F::HotSpotClick);
    QWidget* left = drawingPanel_;
    QWidget* right = BuildRightPanel();
    splitter1_->addWidget(left);
    splitter1_->addWidget(right);
    // Extra width goes to the right panel alone when the window grows, since the drawing side has
    // stretch 0. The first division of the width is set in showEvent.
    splitter1_->setStretchFactor(0, 0);
    splitter1_->setStretchFactor(1, 1);
    setCentralWidget(splitter1_);

    // The status of the last Calculate, in full where the user looks.
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("statusLine");
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(statusLine_, 1);
}

// Object names matter more than the English texts here: the caption pass finds an action by its
// name, and the text given now is what stays when nothing replaces it. Renaming an action
// therefore cuts it off from its translations.
void THarvel_F::BuildMenuBar() {
    auto named = [this](const char* name, const QString& text, const QKeySequence& shortcut = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!shortcut.isEmpty()) {
            a->setShortcut(shortcut);
        }
        return a;
    };
    auto menu = [this](const char* name, const QString& title, QMenu* parent = nullptr) {
        QMenu* m = parent != nullptr ? parent->addMenu(title) : menuBar()->addMenu(title);
        m->setObjectName(QString(name) + "Menu");
        m->menuAction()->setObjectName(name);  // the caption tables name the menu's action
        return m;
    };

    actNew_ = named("actNew", "&New", QKeySequence::New);
    actSaveAs_ = named("actSaveAs", "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actQuit_ = named("actQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    actCalculate_ = named("actCalculate", "&Calculate");
    // F9 as the tool tip of Calculate says; Ctrl+Return from within a grid.
    actCalculate_->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                 QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    actDebug_ = named("actDebug", "&Diagnostics", QKeySequence(Qt::CTRL | Qt::Key_D));
    actDebug_->setCheckable(true);

    QMenu* file = menu("mnFile", "&File");
    file->addAction(actNew_);
    file->addAction(tbOpen_);
    mnRecent_ = menu("mnRecent", "Open &Recent", file);
    file->addAction(tbSave_);
    file->addAction(actSaveAs_);
    file->addSeparator();
    actOpenCatalogue_ = named("actOpenCatalogue", "Open Motor Catalogue...");
    actExportCatalogue_ = named("actExportCatalogue", "Export Motor Catalogue...");
    file->addAction(actOpenCatalogue_);
    file->addAction(actExportCatalogue_);
    file->addSeparator();
    file->addAction(tbSaveRlt_);
    file->addAction(tbSavePdf_);
    file->addSeparator();
    file->addAction(actQuit_);

    QMenu* edit = menu("mnEdit", "&Edit");
    edit->addAction(tbUndo_);
    edit->addAction(tbRedo_);

    QMenu* view = menu("mnView", "&View");
    view->addAction(tbSI_);
    view->addAction(tbMI_);
    view->addSeparator();
    QMenu* languages = menu("mnLanguage", "&Language", view);
    auto* languageGroup = new QActionGroup(this);
    for (int l = 0; l < kLanguageCount; ++l) {
        QAction* a = languages->addAction(QString::fromUtf8(kLanguageNames[l]));
        a->setCheckable(true);
        a->setChecked(l == tables_.LanguageIndex);
        languageGroup->addAction(a);
        // The index is captured by value, so each entry keeps its own. Qt emits triggered only for
        // a user's choice and not for setChecked, so cbLagChange can move the check mark without
        // being called again.
        connect(a, &QAction::triggered, this, [this, l] { cbLagChange(l); });
        languageActions_.push_back(a);
    }
    QMenu* digits = menu("mnDigits", "Significant &digits", view);
    auto* digitsGroup = new QActionGroup(this);
    for (int d : kDigitChoices) {
        QAction* a = digits->addAction(QString::number(d));
        // Only this choice carries words, so it alone gets a name the caption tables can refer to.
        // The other entries are bare numbers and stay unnamed, which also makes ApplyActionTexts
        // pass over them.
        if (d == 15) {
            a->setObjectName("actDigitsAll");
            a->setText("15 (every digit)");
        }
        a->setData(d);
        a->setCheckable(true);
        a->setChecked(d == shownDigits_);
        digitsGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, d] { SetShownDigits(d); });
        digitsActions_.push_back(a);
    }
    view->addSeparator();
    view->addAction(actDebug_);

    QMenu* calculate = menu("mnCalculate", "&Calculate");
    calculate->addAction(actCalculate_);

    QMenu* help = menu("mnHelp", "&Help");
    help->addAction(tbAbout_);

    connect(actNew_, &QAction::triggered, this, &THarvel_F::actNewClick);
    connect(actSaveAs_, &QAction::triggered, this, &THarvel_F::tbSaveAsClick);
    // Quit goes through close(), so closeEvent asks about unsaved changes just as it does for the
    // window's own close button.
    connect(actQuit_, &QAction::triggered, this, &QWidget::close);
    connect(actCalculate_, &QAction::triggered, this, &THarvel_F::bbCalculateClick);
    connect(actOpenCatalogue_, &QAction::triggered, this, &THarvel_F::actOpenCatalogueClick);
    connect(actExportCatalogue_, &QAction::triggered, this, &THarvel_F::actExportCatalogueClick);
    // Clicking flips the action's check mark at once, but the session holds the real state.
    // Refresh sets the mark again from DiagnosticsOn() when the session reports the change.
    connect(actDebug_, &QAction::triggered, this, [this] { session_->ToggleDiagnostics(); });
    connect(mnRecent_, &QMenu::aboutToShow, this, &THarvel_F::ShowRecentMenu);
    ShowRecentMenu();
}

// Builds the whole submenu anew from the recent list. Each entry remembers only its position, so
// the menu has to be rebuilt whenever the list changes: if the first project left the list and the
// menu stayed, its second entry would ask for index 1, which by then is the former third project.
void THarvel_F::ShowRecentMenu() {
    mnRecent_->clear();
    const std::vector<std::string>& recent = recentProjects_.paths();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QFileInfo file(Q(recent[i]));
        // The number is the mnemonic: the entry at index 0 reads "1 name" with 1 as its key. The
        // file name is filled in by the last arg call, so a percent sign followed by a digit in a
        // name is not taken for a placeholder.
        QAction* a = mnRecent_->addAction(QString("&%1 %2").arg(i + 1).arg(file.fileName()));
        a->setToolTip(file.filePath());
        a->setStatusTip(file.filePath());
        connect(a, &QAction::triggered, this, [this, i] { OpenRecent(static_cast<int>(i)); });
    }
    if (recent.empty()) {
        QAction* none = mnRecent_->addAction(
            Q(tables_.ComponentCaption("Harvel_F", "actNoRecent", "No recent projects")));
        none->setEnabled(false);
        return;
    }
    mnRecent_->addSeparator();
    QAction* clear =
        mnRecent_->addAction(Q(tables_.ComponentCaption("Harvel_F", "actClearRecent", "&Clear List")));
    connect(clear, &QAction::triggered, this, [this] {
        std::string error;
        // error is passed by reference, so it does not matter in which order the two arguments are
        // evaluated: RecentProjectsChanged reads it only after Clear has returned. The calls with
        // Forget and Remember rely on the same thing.
        RecentProjectsChanged(recentProjects_.Clear(&error), error);
    });
}

// Creates the actions that the tool bar and the menus share, so that text, shortcut, enabled state
// and check mark are kept in one place. The slots are connected at the end, once every action and
// the language list exist.
void THarvel_F::BuildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, bar);

    auto action = [this, bar](const char* name, const QString& text, QStyle::StandardPixmap icon,
                              const QKeySequence& shortcut) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        // SP_CustomBase serves as the mark for "no icon" here. The unit buttons and the hidden
        // ones are given it and show text only.
        if (icon != QStyle::SP_CustomBase) {
            a->setIcon(style()->standardIcon(icon));
        }
        if (!shortcut.isEmpty()) {
            a->setShortcut(shortcut);
        }
        bar->addAction(a);
        return a;
    };

    tbOpen_ = action("tbOpen", "Open", QStyle::SP_DialogOpenButton, QKeySequence::Open);
    tbSave_ = action("tbSave", "Save", QStyle::SP_DialogSaveButton, QKeySequence::Save);
    tbSaveRlt_ = action("tbSaveRlt", "Save Result", QStyle::SP_FileDialogDetailedView,
                        QKeySequence(Qt::CTRL | Qt::Key_R));
    tbSavePdf_ = action("tbSavePdf", "Save Result as PDF", QStyle::SP_FileDialogContentsView,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    bar->addSeparator()->setObjectName("UndoSeparator");
    tbUndo_ = action("tbUndo", "Undo", QStyle::SP_ArrowBack, QKeySequence::Undo);
    tbRedo_ =
        action("tbRedo", "Redo", QStyle::SP_ArrowForward, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // Both start disabled, as there is no history yet. Refresh enables them from CanUndo and
    // CanRedo on a history or language notice.
    tbUndo_->setEnabled(false);
    tbRedo_->setEnabled(false);
    bar->addSeparator()->setObjectName("ToolButton5");
    tbSI_ = action("tbSI", "SI", QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_1));
    tbMI_ = action("tbMI", "MI", QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_2));
    auto* units = new QActionGroup(this);
    for (QAction* a : {tbSI_, tbMI_}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    tbSI_->setChecked(true);
    bar->addSeparator()->setObjectName("ToolButton10");
    tbAbout_ = action("tbAbout", "About", QStyle::SP_MessageBoxInformation, QKeySequence::HelpContents);
    // The guide and a spare button of the layout; nothing shows them.
    for (const char* hidden : {"ToolButton8", "ToolButton9"}) {
        QAction* a = action(hidden, hidden, QStyle::SP_CustomBase, {});
        a->setVisible(false);
    }
    bar->addSeparator()->setObjectName("ToolButton1");

    cbLag_ = new QComboBox(bar);
    cbLag_->setObjectName("cbLag");
    for (const char* name : kLanguageNames) {
        cbLag_->addItem(QString::fromUtf8(name));
    }
    // As wide as the longest name ("2. 繁體中文" is eleven characters wide)
    // without laying out every script's name at start: the Chinese, Korean
    // and Thai fonts load when the list is opened.
    cbLag_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbLag_->setMinimumContentsLength(11);
    // An index outside the built-in names leaves the list without a selection (-1) instead of
    // showing a wrong language.
    cbLag_->setCurrentIndex(
        tables_.LanguageIndex >= 0 && tables_.LanguageIndex < kLanguageCount ? tables_.LanguageIndex : -1);
    bar->addWidget(cbLag_);

    connect(tbSI_, &QAction::triggered, this, [this] { SetUnitSystem(UnitSystem::SI); });
    connect(tbMI_, &QAction::triggered, this, [this] { SetUnitSystem(UnitSystem::MI); });
    connect(tbAbout_, &QAction::triggered, this, &THarvel_F::tbAboutClick);
    connect(tbOpen_, &QAction::triggered, this, &THarvel_F::tbOpenClick);
    connect(tbSave_, &QAction::triggered, this, &THarvel_F::tbSaveClick);
    connect(tbSaveRlt_, &QAction::triggered, this, &THarvel_F::tbSaveRltClick);
    connect(tbSavePdf_, &QAction::triggered, this, &THarvel_F::tbSavePdfClick);
    connect(tbUndo_, &QAction::triggered, this, &THarvel_F::UndoClick);
    connect(tbRedo_, &QAction::triggered, this, &THarvel_F::RedoClick);
    // Connected after setCurrentIndex on purpose. The first selection would otherwise run
    // cbLagChange, which commits editors and applies texts on pages that BuildRightPanel has not
    // made yet.
    connect(cbLag_, &QComboBox::currentIndexChanged, this, &THarvel_F::cbLagChange);
}

// Stacks two tab widgets in a vertical splitter: inputs, catalogue, density and properties above,
// the Calculate button and the result pages below. Pages get the session and the notifier and look
// after themselves; the connections made here carry only the choices that need the window, such as
// opening a file or starting a calculation.
QWidget* THarvel_F::BuildRightPanel() {
    auto* panel = Page("Panel2");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter2 = new QSplitter(Qt::Vertical, panel);
    splitter2->setObjectName("Splitter2");
    splitter2->setChildrenCollapsible(false);
    layout->addWidget(splitter2);

    // ---- Parameter pages
    pageControl2_ = new QTabWidget(splitter2);
    pageControl2_->setObjectName("PageControl2");
    pageControl2_->setUsesScrollButtons(true);
    par1Page_ = new InputGridPage(*session_, *notifier_, GridId::Par1, "tsPar1", "sgPar1", shownDigits_);
    // The second parameter grid is built like the first, but its tab is hidden further down.
    // Refresh shows it while diagnostics are on, and SelectFirstBadCell shows it when a refused
    // value lies there.
    allPage_ = new InputGridPage(*session_, *notifier_, GridId::All, "tsPar2", "sgAll", shownDigits_);
    motorModel_ = new GridModel(*session_, GridId::Motor, this);
    motorModel_->setShownDigits(shownDigits_);
    sgMotor_ = MakeGridView(motorModel_, "sgMotor");

    // The first tab lays the bar out at once: it is named after it is added,
    // so the built-in Chinese name never loads a Chinese font for a window
    // whose captions are in another language.
    pageControl2_->addTab(par1Page_, QString());
    pageControl2_->setTabText(0, "使用者輸入參數");
    pageControl2_->addTab(allPage_, "非使用者輸入參數");
    pageControl2_->addTab(Page("tsPar3x"), "計算結果");
    cataloguePage_ = new CataloguePage(sgMotor_);
    // Measuring the catalogue's columns reads every cell, so it waits until the tab is in front.
    // Refresh and SetShownDigits both ask through this object, and several requests while the tab
    // is hidden end in a single fit.
    motorFit_ = new ColumnFit(sgMotor_);
    pageControl2_->addTab(cataloguePage_, "馬達規格表");
    connect(cataloguePage_, &CataloguePage::builtInChosen, this, &THarvel_F::UseBuiltInCatalogue);
    connect(cataloguePage_, &CataloguePage::recentChosen, this, &THarvel_F::UseRecentCatalogue);
    connect(cataloguePage_, &CataloguePage::openChosen, this, &THarvel_F::actOpenCatalogueClick);
    connect(cataloguePage_, &CataloguePage::exportChosen, this, &THarvel_F::actExportCatalogueClick);

    densityPage_ = new DensityPage(*session_, *notifier_, shownDigits_);
    pageControl2_->addTab(densityPage_, "密度表");
    connect(densityPage_, &DensityPage::replaceClicked, this, &THarvel_F::bbReplaceClick);

    pageControl2_->addTab(Page("TabSheet11"), "摩擦係數表");

    propertiesPage_ = new PropertiesPage(*session_, *notifier_, shownDigits_);
    connect(propertiesPage_, &PropertiesPage::digitsChosen, this, &THarvel_F::SetShownDigits);
    pageControl2_->addTab(propertiesPage_, "Properties");

    // ---- Calculate and the result pages
    auto* lower = new QWidget(splitter2);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel6 = Page("Panel6");
    auto* panel6Layout = new QHBoxLayout(panel6);
    panel6Layout->setContentsMargins(2, 2, 2, 2);
    bbCalculate_ = new QPushButton("Calculate", panel6);
    bbCalculate_->setObjectName("bbCalculate");
    bbCalculate_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    bbCalculate_->setToolTip("F9, Ctrl+Return");
    QFont calcFont = bbCalculate_->font();
    calcFont.setBold(true);
    bbCalculate_->setFont(calcFont);
    panel6Layout->addWidget(bbCalculate_);
    // Beside the button that brings the results back to the inputs, while
    // they belong to earlier ones. Its room is kept when it is hidden, two
    // lines high, so that a Calculate moves no view below it.
    resultsStale_ = StaleBanner("stResultsStale", panel6);
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        policy.setRetainSizeWhenHidden(true);
        resultsStale_->setSizePolicy(policy);
    }
    panel6Layout->addWidget(resultsStale_, 1);
    lowerLayout->addWidget(panel6);
    connect(bbCalculate_, &QPushButton::clicked, this, &THarvel_F::bbCalculateClick);

    pageControl1_ = new QTabWidget(lower);
    pageControl1_->setObjectName("PageControl1");
    pageControl1_->setUsesScrollButtons(true);
    processPage_ = new ProcessPage(*session_, *notifier_, shownDigits_);
    pageControl1_->addTab(processPage_, "Calculate Process");

    resultGridPage_ = new ResultGridPage(*session_, *notifier_, shownDigits_);
    pageControl1_->addTab(resultGridPage_, "Calculate Result");

    matchesPage_ = new MatchesPage(*session_, *notifier_, shownDigits_);
    connect(matchesPage_, &MatchesPage::detailRequested, this, &THarvel_F::OpenMatchDetail);
    pageControl1_->addTab(matchesPage_, "Suggest Matches");
    explorerPage_ = new ExplorerPage(*session_, *notifier_);
    connect(explorerPage_, &ExplorerPage::ratioChosen, this, &THarvel_F::UseRatio);
    pageControl1_->addTab(explorerPage_, "Ratio explorer");
    gearboxPage_ = new GearboxPage(*session_, *notifier_);
    connect(gearboxPage_, &GearboxPage::openChosen, this, &THarvel_F::actOpenGearboxesClick);
    connect(gearboxPage_, &GearboxPage::recentChosen, this, &THarvel_F::UseRecentGearboxes);
    connect(gearboxPage_, &GearboxPage::pairChosen, this, &THarvel_F::UsePair);
    pageControl1_->addTab(gearboxPage_, "Gearboxes");
    gearboxPage_->ShowRecent(recentGearboxes_.paths());
    // Connected only once the pages used in the handler exist. QTabWidget already emits
    // currentChanged when its first tab is added, and at that time explorerPage_ and gearboxPage_
    // were not yet made. All three calls run at every tab change, whichever tab has come up.
    connect(pageControl1_, &QTabWidget::currentChanged, this, [this] {
        processPage_->ShowMemoWhenShown();
        explorerPage_->ExploreIfWanted();
        gearboxPage_->SearchIfWanted();
    });

    // The detail: the match's utilisation and charts beside its calculation text.
    detailPage_ = new DetailPage(*session_, *notifier_, shownDigits_);
    pageControl1_->addTab(detailPage_, "Detail Result");

    pageControl1_->addTab(Page("TabSheet2"), "Graph");
    pageControl1_->addTab(Page("TabSheet3"), "TabSheet3");
    diagnosticsPage_ = new DiagnosticsPage(*session_, *notifier_);
    pageControl1_->addTab(diagnosticsPage_, "TabSheet4");
    pageControl1_->addTab(Page("TabSheet6"), "TabSheet6");
    lowerLayout->addWidget(pageControl1_, 1);

    // The tabs nothing shows, and those shown on demand.
    for (const char* name : {"TabSheet2", "TabSheet3", "TabSheet4", "tsPar3x", "tsPar2", "tsSingleRlt",
                             "TabSheet6", "TabSheet11"}) {
        // One list of names serves both tab widgets: findChild gives null where a widget holds no
        // page of that name, and that pair is passed over.
        for (QTabWidget* tabs : {pageControl1_, pageControl2_}) {
            if (QWidget* page = tabs->findChild<QWidget*>(name)) {
                SetTabShown(tabs, page, false);
            }
        }
    }
    pageControl2_->setCurrentIndex(0);
    splitter2->setStretchFactor(0, 3);
    splitter2->setStretchFactor(1, 2);
    return panel;
}

// ---------------------------------------------------------------- activation and views

void THarvel_F::FormActivate() {
    // The session is activated first, so the texts applied afterwards land on views that already
    // show its state. Opening a project, starting a new one and returning from the inertia, about
    // and report dialogs all come through here.
    session_->Activate();
    ApplyWindowTexts();
}

// Brings every text of the window into the current language. The order matters: the caption pass
// sets the actions' texts, ApplyActionTexts then derives button words and tooltips from them, and
// the notice at the end puts the session's own texts back over what the captions replaced.
void THarvel_F::ApplyWindowTexts() {
    actOpenCatalogue_->setText(Q(session_->Msg(kMsgCatalogueOpen, "Open Motor &Catalogue...")));
    actExportCatalogue_->setText(Q(session_->Msg(kMsgCatalogueExport, "&Export Motor Catalogue...")));
    try {
        ApplyCaptions(this, tables_);
    } catch (const std::exception& e) {
        // A failure in the caption pass becomes a diagnostic line. Texts it did not reach stay as
        // they were, and the steps below still run.
        session_->AddDiagnosticLine(std::string(e.what()) + ":THarvel_F");
    }
    ApplyActionTexts();
    ShowTitle();
    // Qt's own buttons and dialogs, the about box and the memos' font follow the language.
    InstallQtTranslations(tables_.LanguageIndex, &tables_);
    if (about_ != nullptr) {
        about_->ApplyTexts(&tables_);
    }
    processPage_->ApplyTexts(tables_);
    detailPage_->ApplyTexts(tables_);
    diagnosticsPage_->ApplyTexts(tables_);
    matchesPage_->ApplyTexts(tables_);
    drawingPanel_->ApplyTexts(tables_);
    explorerPage_->ApplyTexts(tables_);
    gearboxPage_->ApplyTexts(tables_);
    qtDialogs_.setCaption("Harvel");
    // The session's activation has refreshed the grids and tables already;
    // the caption pass may have put the title back over the status text.
    // Every view hears it, as it hears the session.
    notifier_->SessionChanged(Changed::Status | Changed::Texts);
}

void THarvel_F::ApplyActionTexts() {
    // The captions carry the menus' mnemonics; tool buttons and tooltips
    // show the words alone.
    for (QAction* action : findChildren<QAction*>()) {
        // Unnamed actions keep what they were given: the language names, the plain digit choices
        // and the recent projects, whose tooltip is the full path and would be lost if it were
        // replaced here.
        if (action->objectName().isEmpty() || action->isSeparator()) {
            continue;
        }
        const QString plain = WithoutMnemonic(action->text());
        action->setIconText(plain);
        // shortcut() gives the first of an action's shortcuts, so Calculate, which has three,
        // names F9 in its tooltip. The order in its setShortcuts call decides this.
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(shortcut.isEmpty() ? plain : plain + " (" + shortcut + ")");
    }
    // The two fixed entries of this submenu take their words from the language tables when it is
    // built, so it has to be built again after a language change.
    ShowRecentMenu();
}

// Each block tests the bits it depends on, and one notice can carry several. Status and Texts
// together, as ApplyWindowTexts sends them, redo the catalogue page, the stale banner, the status
// line and the undo buttons, but leave the motor table and its costly column fit alone.
void THarvel_F::Refresh(unsigned changes) {
    // The pages have refreshed what they show; these are the frame's views.
    SizingSession& s = *session_;
    if ((changes & Changed::MotorTable) != 0) {
        motorModel_->Refresh();
        motorFit_->FitWhenShown();
    }
    if ((changes & (Changed::Catalogue | Changed::Texts)) != 0) {
        ShowCatalogue();
    }
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        ShowResultState();
    }
    if ((changes & Changed::Detail) != 0) {
        SetTabShown(pageControl1_, detailPage_, s.detailTabVisible());
    }
    // The status belongs to the result on show: it goes when the result goes
    // or no longer describes the inputs.
    const Changes statusChanges = Changed::Status | Changed::ResultState;
    QLabel* stRlt = drawingPanel_->headline();
    // A status that exists is written again on a language change too. When it is empty, only a
    // change of status or result state puts the plain heading back; a notice of texts alone leaves
    // the label untouched.
    if ((changes & (statusChanges | Changed::Texts)) != 0 && !s.statusText().empty()) {
        stRlt->setText(Q(s.statusText()));
        statusLine_->setText(Q(s.statusText()));
        statusLine_->setToolTip(Q(s.statusText()));
    } else if ((changes & statusChanges) != 0) {
        // No status (another catalogue in use): no count of earlier matches stays.
        stRlt->setText(Q(tables_.ComponentCaption("Harvel_F", "stRlt", "Motion profile")));
        statusLine_->clear();
        statusLine_->setToolTip({});
    }
    if ((changes & (Changed::History | Changed::Texts)) != 0) {
        tbUndo_->setEnabled(s.CanUndo());
        tbRedo_->setEnabled(s.CanRedo());
    }
    if ((changes & Changed::UnitSystem) != 0) {
        // setChecked does not emit triggered, so showing the session's unit system here does not
        // call SetUnitSystem again.
        tbSI_->setChecked(s.unitSystem() == UnitSystem::SI);
        tbMI_->setChecked(s.unitSystem() == UnitSystem::MI);
    }
    if ((changes & Changed::Diagnostics) != 0) {
        SetTabShown(pageControl2_, allPage_, s.DiagnosticsOn());
        actDebug_->setChecked(s.DiagnosticsOn());
    }
    // The page is followed only when the session asks for it in particular. A notice that
    // everything changed carries this bit as well, and following it would pull the user away from
    // the tab in front.
    if ((changes & Changed::LowerPage) != 0 && changes != Changed::Everything) {
        ShowLowerPage(s.lowerPage());
    }
    if ((changes & Changed::Project) != 0) {
        ShowTitle();
    }
}

void THarvel_F::ShowLowerPage(int page) {
    // The position in this list is the page number the session uses, so its order must not change:
    // 0 is tsCalculation, the page a new project shows. Numbers outside 0 to 3 are ignored.
    const char* names[] = {"tsCalculation", "tsPar3", "tsMatch", "tsSingleRlt"};
    if (page >= 0 && page < 4) {
        if (QWidget* widget = pageControl1_->findChild<QWidget*>(names[page])) {
            pageControl1_->setCurrentWidget(widget);
        }
    }
}

void THarvel_F::ShowResultState() {
    const bool stale = session_->resultState() == ResultState::Stale;
    const QString text = StaleText(tables_);
    resultsStale_->setText(text);
    resultsStale_->setToolTip(text);
    resultsStale_->setVisible(stale);
    // Two lines of the language's font; the tooltip holds a longer text whole.
    const QFontMetrics metrics(resultsStale_->font());
    // The height is set whether or not the banner is visible, because its room is kept while
    // hidden. With a line spacing of 16, no margin and a frame of 1 it is 2 * 16 + 0 + 2 = 34
    // pixels.
    resultsStale_->setFixedHeight(2 * metrics.lineSpacing() + 2 * resultsStale_->margin() +
                                  2 * resultsStale_->frameWidth());
}

// ---------------------------------------------------------------- ratio explorer

bool THarvel_F::ExplorerRunning() const {
    return explorerPage_->Running();
}

// Puts a ratio picked in the explorer into the RN input and calculates with it. Zero, negative,
// infinite and NaN values are turned away first, since the cell holds the reciprocal. Without an
// input cell for RN nothing is typed and no calculation starts.
void THarvel_F::UseRatio(double ratio) {
    if (!std::isfinite(ratio) || ratio <= 0) {
        return;
    }
    CommitOpenEditor();
    SizingSession& s = *session_;
    const std::optional<CellRef> cell = s.InputCellOf(P::RN);
    if (!cell) {
        return;
    }
    // One undo step of its own, typed as the explorer judged it (1/i read
    // back exactly), so a motor at a limit there is judged alike here.
    s.EndTyping();
    s.TypeValue(cell->grid, cell->row, RatioText(ratio));
    // Ends the step on this side as well, so that text typed into the same cell later does not
    // join the explorer's ratio in one undo step.
    s.EndTyping();
    bbCalculateClick();
}

// ---------------------------------------------------------------- gearboxes

bool THarvel_F::GearboxSearchRunning() const {
    return gearboxPage_->Running();
}

void THarvel_F::actOpenGearboxesClick() {
    CommitOpenEditor();
    const std::optional<std::string> path = session_->dialogs().ChooseOpenFile(
        std::string(kCatalogueFileFilter), std::string(kCatalogueFileExtension));
    if (path) {
        OpenGearboxFile(Q(*path));
    }
}

bool THarvel_F::OpenGearboxFile(const QString& path) {
    CommitOpenEditor();
    // The harvel:: prefix is needed: inside the class the plain name finds this member, which
    // hides the free function and takes other arguments. OpenCatalogueFile is called the same way.
    if (!harvel::OpenGearboxFile(*session_, path.toStdString())) {
        return false;
    }
    std::string error;
    // Remembers the path the session holds after loading, not the one passed in. If the list
    // cannot be stored, that is only a diagnostic line; the gearboxes are open and the method
    // still returns true.
    if (!recentGearboxes_.Remember(session_->gearboxes()->path, &error)) {
        session_->AddDiagnosticLine(error);
    }
    gearboxPage_->ShowRecent(recentGearboxes_.paths());
    return true;
}

bool THarvel_F::UseRecentGearboxes(int index) {
    const std::optional<std::string> known = recentGearboxes_.At(index);
    if (!known) {
        return false;
    }
    const std::string path = *known;
    // A file that has gone leaves the list before the message appears, so the page behind the
    // dialog already shows the shorter list.
    if (!QFileInfo(Q(path)).isFile()) {
        std::string error;
        if (!recentGearboxes_.Forget(index, &error)) {
            session_->AddDiagnosticLine(error);
        }
        gearboxPage_->ShowRecent(recentGearboxes_.paths());
        dialogs_->ShowMessage(session_->Msg(kMsgRecentGearboxesMissing,
                                            "The gearbox catalogue file is no longer there and leaves the "
                                            "recent gearbox catalogues:") +
                              "\n" + path);
        return false;
    }
    return OpenGearboxFile(Q(path));
}

void THarvel_F::UsePair(const SizingSession::ChosenPair& pair) {
    CommitOpenEditor();
    SizingSession& s = *session_;
    // The gearhead in place of the reducer, from the inputs the pair was
    // judged on: 1/RN = 1/i (typed as the explorer types a ratio, so it
    // reads back as the search judged it), JR = J1 in the unit JR shows and
    // the efficiency as entered times the gearhead's.
    SizingInputs base = pair.base;
    // The inputs are worked out from those kept with the pair, not from the cells on show. For a
    // gearhead of ratio 5 the RN text stands for 1/5, and the efficiency is the entered one times
    // the gearhead's: 0.9 entered and 0.95 for the gearhead give 0.855.
    const SizingInputs point = GearboxInputs(base, pair.gearbox);
    const std::vector<std::pair<int, std::string>> values = {
        {P::RN, RatioText(pair.gearbox.ratio)},
        {P::JR, FormatNumber(s.InShownUnit(P::JR, point.values[P::JR]))},
        {P::Eta, FormatNumber(point.values[P::Eta])},
    };
    // Closes the typing that went before, so the pair's three values do not join it as one undo
    // step. When the session turns the pair down, no calculation follows.
    s.EndTyping();
    if (!s.UsePair(pair, values)) {
        return;
    }
    bbCalculateClick();
}

// ---------------------------------------------------------------- events

void THarvel_F::CommitOpenEditor() {
    // Closing the editor hands its text to the session first.
    for (InputGridPage* page : {par1Page_, allPage_}) {
        page->CommitEditor();
    }
}

// Tells whether the current project may be replaced or closed. It is true for an unmodified
// project, after a save that succeeded, or when the user discards the changes; Cancel and a save
// that failed or was called off give false. Callers commit the open editor beforehand, so that its
// text counts as a change.
bool THarvel_F::MayDropChanges() {
    if (!session_->modified()) {
        return true;
    }
    switch (dialogs_->AskSaveChanges(tables_.GetMessageText("Harvel_F", kMsgUnsavedChanges,
                                                            "The project has unsaved changes. Save them?"))) {
        case UserDialogs::SaveChoice::Save:
            if (SaveProject(*session_)) {
                ShowSaved();
                return true;
            }
            return false;
        case UserDialogs::SaveChoice::Discard:
            return true;
        case UserDialogs::SaveChoice::Cancel:
            break;
    }
    return false;
}

void THarvel_F::tbOpenClick() {
    CommitOpenEditor();
    if (!MayDropChanges()) {
        return;
    }
    // Opening and the activation after it reach the views as one notice.
    const SizingSession::Batch batch(*session_);
    if (OpenProject(*session_, ProjectCatalogueLookup())) {
        FormActivate();
        RememberRecent(session_->projectPath());
        RememberCatalogue();
    }
}

// Opens a project without asking about unsaved changes, so a caller that could lose them asks
// first, as OpenRecent does. On failure it returns false before anything is activated or
// remembered.
bool THarvel_F::OpenFile(const QString& path, bool* allEntriesLoaded) {
    CommitOpenEditor();
    const SizingSession::Batch batch(*session_);
    if (!OpenProjectFile(*session_, path.toStdString(), allEntriesLoaded, ProjectCatalogueLookup())) {
        return false;
    }
    FormActivate();
    RememberRecent(session_->projectPath());
    RememberCatalogue();
    return true;
}

void THarvel_F::tbSaveClick() {
    CommitOpenEditor();
    if (SaveProject(*session_)) {
        ShowSaved();
    }
}

void THarvel_F::tbSaveAsClick() {
    CommitOpenEditor();
    if (SaveProjectAs(*session_)) {
        ShowSaved();
    }
}

void THarvel_F::ShowSaved() {
    RememberRecent(session_->projectPath());
    statusBar()->showMessage(Q(tables_.GetMessageText("Harvel_F", kMsgProjectSaved, "Project saved:") + " " +
                               session_->projectPath()),
                             15000);
}

void THarvel_F::actNewClick() {
    CommitOpenEditor();
    if (!MayDropChanges()) {
        return;
    }
    const SizingSession::Batch batch(*session_);
    session_->NewProject();
    FormActivate();
    ShowLowerPage(0);
}

bool THarvel_F::OpenRecent(int index) {
    const std::optional<std::string> known = recentProjects_.At(index);
    if (!known) {
        return false;
    }
    const std::string path = *known;
    // The file is looked for before the question about unsaved changes, so nobody is asked to save
    // for a project that cannot be opened anyway.
    if (!QFileInfo(Q(path)).isFile()) {
        std::string error;
        RecentProjectsChanged(recentProjects_.Forget(index, &error), error);
        dialogs_->ShowMessage(tables_.GetMessageText("Harvel_F", kMsgRecentMissing,
                                                     "The project is no longer there and leaves the recent "
                                                     "projects:") +
                              "\n" + path);
        return false;
    }
    CommitOpenEditor();
    if (!MayDropChanges()) {
        return false;
    }
    return OpenFile(Q(path));
}

void THarvel_F::RememberRecent(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Stored as an absolute path, because a relative one would mean another file when the program
    // is started from another folder: "plans/a" opened from /work is remembered as /work/plans/a.
    const std::string absolute = QFileInfo(Q(path)).absoluteFilePath().toStdString();
    std::string error;
    RecentProjectsChanged(recentProjects_.Remember(absolute, &error), error);
}

void THarvel_F::RecentProjectsChanged(bool written, const std::string& error) {
    if (!written) {
        session_->AddDiagnosticLine(error);
    }
    // The menu is rebuilt even when the list could not be written, since the list in memory may
    // have changed and the entries go by position.
    ShowRecentMenu();
}

// ---------------------------------------------------------------- motor catalogues

CatalogueLookup THarvel_F::ProjectCatalogueLookup() const {
    return CatalogueLookup{true, recentCatalogues_.paths(), recentGearboxes_.paths()};
}

void THarvel_F::UseBuiltInCatalogue() {
    CommitOpenEditor();
    // Choosing the built-in catalogue while it is in use does nothing, so the session is not asked
    // for a change that is none.
    if (!session_->builtInCatalogue()) {
        session_->UseBuiltInCatalogue();
    }
}

bool THarvel_F::OpenCatalogueFile(const QString& path) {
    CommitOpenEditor();
    if (!harvel::OpenCatalogueFile(*session_, path.toStdString())) {
        return false;
    }
    RememberCatalogue();
    return true;
}

bool THarvel_F::UseRecentCatalogue(int index) {
    const std::optional<std::string> known = recentCatalogues_.At(index);
    if (!known) {
        return false;
    }
    const std::string path = *known;
    if (!QFileInfo(Q(path)).isFile()) {
        std::string error;
        RecentCataloguesChanged(recentCatalogues_.Forget(index, &error), error);
        dialogs_->ShowMessage(session_->Msg(kMsgRecentCatalogueMissing,
                                            "The catalogue file is no longer there and leaves the recent "
                                            "catalogues:") +
                              "\n" + path);
        return false;
    }
    return OpenCatalogueFile(Q(path));
}

void THarvel_F::actOpenCatalogueClick() {
    CommitOpenEditor();
    if (OpenCatalogue(*session_)) {
        // OpenCatalogue asks for the file and loads it without passing through OpenCatalogueFile
        // above, so its path has to be remembered here.
        RememberCatalogue();
    }
}

void THarvel_F::actExportCatalogueClick() {
    CommitOpenEditor();
    if (const std::optional<std::string> path = ExportCatalogue(*session_)) {
        statusBar()->showMessage(
            Q(session_->Msg(kMsgCatalogueExported, "Motor catalogue exported:") + " " + *path), 15000);
    }
}

void THarvel_F::RememberCatalogue() {
    // Only a catalogue that came from a file can be opened again by path. The test is needed
    // because opening a project calls this as well, and that project may use the built-in
    // catalogue.
    if (session_->builtInCatalogue() || session_->cataloguePath().empty()) {
        return;
    }
    std::string error;
    RecentCataloguesChanged(recentCatalogues_.Remember(session_->cataloguePath(), &error), error);
}

void THarvel_F::RecentCataloguesChanged(bool written, const std::string& error) {
    if (!written) {
        session_->AddDiagnosticLine(error);
    }
    ShowCatalogue();
}

void THarvel_F::ShowCatalogue() {
    cataloguePage_->Show(*session_, recentCatalogues_.paths());
}

void THarvel_F::SetShownDigits(int digits) {
    // Requests outside the range are moved to its ends: 1 becomes 3 and 20 becomes 15. The clamped
    // number is what the views, the menu's check mark and the settings get.
    digits = std::clamp(digits, 3, 15);
    shownDigits_ = digits;
    // The result views and the catalogue fit their columns again (when shown).
    par1Page_->SetShownDigits(digits);
    allPage_->SetShownDigits(digits);
    resultGridPage_->SetShownDigits(digits);
    motorModel_->setShownDigits(digits);
    motorFit_->FitWhenShown();
    densityPage_->SetShownDigits(digits);
    matchesPage_->SetShownDigits(digits);
    processPage_->SetShownDigits(digits);
    detailPage_->SetShownDigits(digits);
    propertiesPage_->SetShownDigits(digits);
    for (QAction* a : digitsActions_) {
        a->setChecked(a->data().toInt() == digits);
    }
    // The texts laid out again, by every view that shows them.
    notifier_->SessionChanged(Changed::Memo | Changed::Detail);
    Settings settings(settingsFolder_.toStdString());
    std::string error;
    // writesSettings_ is tested first, so after WriteNoSettings the write is not even tried. A
    // failed write leaves the new digits in use for this session.
    if (writesSettings_ && !settings.WriteShownDigits(digits, &error)) {
        session_->AddDiagnosticLine(error);
    }
}

bool THarvel_F::ChooseReportContent() {
    CommitOpenEditor();
    // The dialog is told the match rows of the results as they are now. Both callers therefore run
    // EnsureCurrentResults first and skip the dialog when it fails.
    actionsDialog()->Activate(ReportSourceOf(*session_).matchRows);
    const bool accepted = actions_->exec() == QDialog::Accepted;
    // Runs after Cancel too, as it does after the other modal dialogs, so the window's texts and
    // views are brought up to date in either case.
    FormActivate();
    return accepted;
}

void THarvel_F::ShowWrittenReport(const std::string& path) {
    // As Save does: one line in the status bar says where the report went,
    // and the viewer shows it.
    statusBar()->showMessage(
        Q(tables_.GetMessageText("Harvel_F", kMsgReportSavedAs, "The report was saved as:") + " " + path),
        15000);
    if (openReports_) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
    }
}

void THarvel_F::UndoClick() {
    // The open editor is closed before the step back, so its text belongs to the history that is
    // undone and no editor stays open over a cell whose value changes. Redo does the same.
    CommitOpenEditor();
    session_->Undo();
}

void THarvel_F::RedoClick() {
    CommitOpenEditor();
    session_->Redo();
}

void THarvel_F::tbSaveRltClick() {
    CommitOpenEditor();
    if (EnsureCurrentResults(*session_) && ChooseReportContent()) {
        SaveResultReport(*session_, actions_->Selection(),
                         [this](const std::string& path) { ShowWrittenReport(path); });
    }
}

void THarvel_F::tbSavePdfClick() {
    CommitOpenEditor();
    if (!EnsureCurrentResults(*session_) || !ChooseReportContent()) {
        return;
    }
    const ReportSelection selection = actions_->Selection();
    std::optional<ExplorerFigure> explorer;
    if (actions_->ExplorerChosen()) {
        // Taken before the file is chosen and kept in a local, so the report gets the exploration
        // as it stood when the user confirmed the dialog.
        explorer = explorerPage_->CurrentExploration();
    }
    // The builder refers to selection and explorer of this call by reference, so it has to run
    // before the method returns and must not be stored. An exploration that was not chosen reaches
    // the report as a null pointer.
    SaveResultFile(
        *session_, kPdfReportFile,
        [&] {
            return BuildPdfReport(*session_, selection, tables_, shownDigits_,
                                  explorer ? &*explorer : nullptr);
        },
        [this](const std::string& path) { ShowWrittenReport(path); });
}

void THarvel_F::ShowTitle() {
    const QString file = session_->projectPath().empty()
                             ? Q(tables_.GetMessageText("Harvel_F", kMsgUntitled, "Untitled"))
                             : QFileInfo(Q(session_->projectPath())).fileName();
    // As desktop applications write it: the document, its unsaved-changes
    // star, an en dash and the program's name.
    setWindowTitle(QString("%1[*] \u2013 Harvel").arg(file));
    // Qt replaces the [*] in the title with a star while this flag is set and with nothing
    // otherwise. A modified project "lift" reads "lift* – Harvel". Without the placeholder the
    // flag would show no star.
    setWindowModified(session_->modified());
}

// Every calculation started from the window ends up here: the button, the menu, a ratio from the
// explorer and a gearbox pair. The editor is committed first, so the run uses what was typed last.
void THarvel_F::bbCalculateClick() {
    CommitOpenEditor();
    propertiesPage_->Sync();
    // Calculate from the explorer's or the gearboxes' page stays there: it
    // searches the new results.
    QWidget* stay = pageControl1_->currentWidget();
    const bool onExplorer = stay == explorerPage_ || stay == gearboxPage_;
    session_->bbCalculateClick();
    if (!session_->inputCheckPassed()) {
        SelectFirstBadCell();
    } else if (onExplorer && session_->resultState() == ResultState::Current) {
        pageControl1_->setCurrentWidget(stay);
        explorerPage_->ExploreIfWanted();
        gearboxPage_->SearchIfWanted();
    }
}

void THarvel_F::SelectFirstBadCell() {
    const std::vector<RefusedInput> refused = session_->RefusedInputs();
    if (refused.empty()) {
        return;
    }
    QTableView* view = (refused.front().grid == GridId::Par1 ? par1Page_ : allPage_)->view();
    if (QWidget* page = view->parentWidget(); page != nullptr) {
        // The page may be a hidden tab, as the second parameter grid is without diagnostics, so it
        // is shown before it is made current.
        SetTabShown(pageControl2_, page, true);
        pageControl2_->setCurrentWidget(page);
    }
    // The session counts its heading as row 0, while the model leaves it out: grid row 3 is model
    // row 2. Column 1 is the value cell.
    const QModelIndex cell = view->model()->index(refused.front().row - 1, 1);
    const QSignalBlocker blocker(view);
    view->setCurrentIndex(cell);
    view->scrollTo(cell);
    view->setFocus();
}

void THarvel_F::pcModPicChange(int page) {
    const std::optional<Mechanism> mechanism = MechanismFromIndex(page);
    // A drawing that stands for no mechanism, or for the one already in use, changes nothing, so a
    // page change that only follows the session does not select the mechanism once more.
    if (!mechanism || *mechanism == session_->mechanism()) {
        return;
    }
    CommitOpenEditor();
    session_->SelectMechanism(*mechanism);
}

void THarvel_F::SetUnitSystem(UnitSystem unitSystem) {
    // The editor is closed before the switch, because its text is a number in the unit shown until
    // now.
    CommitOpenEditor();
    session_->SetUnitSystem(unitSystem);
}

// Both the language list and the View menu lead here, so each is set to the other's choice. A
// negative index comes from a list without a selection and is ignored.
void THarvel_F::cbLagChange(int languageIndex) {
    if (languageIndex < 0) {
        return;
    }
    CommitOpenEditor();
    {
        // Without the blocker, setCurrentIndex would emit currentIndexChanged and enter this
        // method again when the choice came from the menu.
        const QSignalBlocker blocker(cbLag_);
        cbLag_->setCurrentIndex(languageIndex < kLanguageCount ? languageIndex : -1);
    }
    for (std::size_t l = 0; l < languageActions_.size(); ++l) {
        languageActions_[l]->setChecked(static_cast<int>(l) == languageIndex);
    }
    session_->ChangeLanguage(languageIndex);
    ApplyWindowTexts();
}

void THarvel_F::HotSpotClick(int tag) {
    const std::optional<InertiaTarget> target = InertiaTargetOfTag(tag);
    if (!target) {
        return;
    }
    CommitOpenEditor();
    inertiaDialog()->setWindowTitle(
        Q(tables_.GetMessageText("Harvel_F", 91, "慣量計算:") + std::string(NameOf(*target))));
    // Each part opens with its own shape and values, in the project's units.
    // The parts are often of the project's material: its density is the
    // calculator's until the user chooses another there. The reducer's
    // gears are held to the project's 1/RN.
    const std::optional<double> ratio =
        *target == InertiaTarget::JR ? std::optional<double>(session_->items()[P::RN].dV) : std::nullopt;
    inertiaDialog()->OpenFor(*target, session_->unitSystem(), session_->DensitySI(), ratio);
    const bool accepted = inertia_->exec() == QDialog::Accepted;
    if (accepted) {
        // Only an accepted dialog changes the project; after Cancel the stored inertia stays as it
        // was. The views are refreshed in both cases.
        session_->StoreInertia(*target, inertia_->Result());
    }
    FormActivate();
}

void THarvel_F::OpenMatchDetail(int gridRow) {
    session_->OpenMatchDetail(gridRow);
    // The keys follow to the detail that opened: its charts first.
    if (session_->detailTabVisible() && pageControl1_->currentWidget() == detailPage_) {
        detailPage_->charts()->setFocus(Qt::OtherFocusReason);
    }
    // The detail's charts want height: the results get the larger part.
    if (auto* split = findChild<QSplitter*>("Splitter2"); split != nullptr && split->count() == 2) {
        const QList<int> sizes = split->sizes();
        const int total = sizes[0] + sizes[1];
        // The detail gets at least three fifths, but a larger share set by the user is kept. Sizes
        // of 600 and 400 become 400 and 600. The lower part takes what is left after the rounded
        // division, so the two still add up to the total.
        if (sizes[1] < total * 3 / 5) {
            split->setSizes({total * 2 / 5, total - total * 2 / 5});
        }
    }
}

void THarvel_F::bbReplaceClick() {
    const QModelIndexList rows = densityPage_->view()->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    const QModelIndex current = rows.front();
    CommitOpenEditor();
    // Model rows leave out the heading that the session counts as row 0, so the first density row
    // is 1 for the session.
    session_->ReplaceDensity(current.row() + 1);
}

void THarvel_F::tbAboutClick() {
    aboutDialog()->exec();
    FormActivate();
}

void THarvel_F::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The divisions are worked out at the first showing, when the splitters have their real sizes.
    // Later showings skip this and keep what the user has dragged.
    if (!activatedOnce_) {
        activatedOnce_ = true;
        const int width = std::max(splitter1_->width(), 1);
        splitter1_->setSizes({width * 32 / 100, width * 68 / 100});
        // The parameter pages as tall as the longest input list needs (the
        // elevator's), the rest of the height for the results: on a tall
        // screen the results gain what would be empty grid.
        if (auto* split = findChild<QSplitter*>("Splitter2"); split != nullptr && split->count() == 2) {
            const int total = split->sizes()[0] + split->sizes()[1];
            const int rows = 20;
            const QTableView* sgPar1 = par1Page_->view();
            const int needed = pageControl2_->tabBar()->sizeHint().height() +
                               sgPar1->horizontalHeader()->sizeHint().height() +
                               rows * sgPar1->verticalHeader()->defaultSectionSize() +
                               4 * sgPar1->frameWidth() + 12;
            // The parameter pages get what they need, but at least two fifths and at most half.
            // With 900 pixels in all the limits are 360 and 450, so a need of 520 is cut to 450
            // and the results keep the other 450.
            const int top = std::clamp(needed, total * 2 / 5, total / 2);
            split->setSizes({top, total - top});
        }
    }
}

void THarvel_F::closeEvent(QCloseEvent* event) {
    CommitOpenEditor();
    if (!MayDropChanges()) {
        // Ignoring the event is what keeps the window open; returning alone would not be enough.
        event->ignore();
        return;
    }
    Settings settings(settingsFolder_.toStdString());
    std::string error;
    // The language is stored here, at closing, while the digits are stored as soon as they change.
    // A failure to write does not hold the window open.
    if (writesSettings_ && !settings.WriteLanguageIndex(tables_.LanguageIndex, &error)) {
        session_->AddDiagnosticLine("Harvel Form Close Failed!");
    }
    event->accept();
}

// Prints what the window found at its start, one "key: value" line each, then the start problems
// and the messages. It returns 0 when tables, picture, every mechanism's drawing and the project
// are all there, 1 when one of them is missing, and 2 when the output could not be written.
int PrintInstallationCheck(THarvel_F& window, const std::vector<std::string>& messages, bool projectOpened) {
    const LanguageTables& tables = window.tables();
    const bool tablesFound = !tables.captions().Sections().empty() && !tables.messages().Sections().empty();
    int drawings = 0;
    const QList<MechanismPage*> pages = window.findChildren<MechanismPage*>();
    for (const MechanismPage* page : pages) {
        drawings += page->drawingLoaded() ? 1 : 0;
    }
    const bool pictureFound = window.CalculatorPictureLoads();
    auto* calculate = window.findChild<QPushButton*>("bbCalculate");
    // Texts from the project, the tables and the file system are printed as
    // harvel-cli prints them: no control character or direction mark gets
    // through, and a NUL cuts nothing.
    std::string out;
    const auto line = [&out](std::string_view key, std::string_view value) {
        out.append(key).append(": ").append(TerminalText(value)).append("\n");
    };
    const auto utf8 = [](const QString& text) { return text.toStdString(); };
    line("data folder", utf8(window.dataFolder()));
    line("language", std::to_string(tables.LanguageIndex));
    line("tables", tablesFound ? "found" : "missing");
    line("drawings", std::to_string(drawings) + " of " + std::to_string(pages.size()));
    line("calculator picture", pictureFound ? "found" : "missing");
    line("mechanism", window.session().stModeName());
    line("title", utf8(window.windowTitle()));
    line("calculate", utf8(calculate != nullptr ? calculate->text() : QString()));
    for (const std::string& problem : window.startProblems()) {
        line("problem", problem);
    }
    for (const std::string& message : messages) {
        std::string text = TerminalText(message);
        // Line breaks and blanks at the end are dropped first, so the indenting below does not
        // leave an empty indented line behind the message.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        // Indents the following lines of a message by two blanks, so none can pass for a line with
        // a key of its own: "a", break, "b" gets "  b" as its second line. Stepping on by 2 moves
        // past the break just handled and still finds one that follows directly.
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
            text.insert(at + 1, "  ");
        }
        out.append("message: ").append(text).append("\n");
    }
    if (!projectOpened) {
        line("project", "not opened as written");
    }
    // A full disk or a closed output is a failed check with its reason, as
    // harvel-cli reports it.
    errno = 0;
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    // The text may still sit in the stream's buffer after fwrite, so an error such as a full disk
    // can show only at the flush. The flush is therefore tested first and runs in every case.
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout) != 0) {
        // errno is copied at once, because the fprintf that reports the failure may change it.
        // When it is still 0, a general reason is printed instead.
        const int failure = errno;
        std::fprintf(stderr, "harvel: cannot write the standard output: %s\n",
                     failure != 0 ? std::strerror(failure) : "the stream refused the bytes");
        return 2;
    }
    return tablesFound && pictureFound && drawings == kMechanismCount && projectOpened ? 0 : 1;
}

}  // namespace harvel::ui
