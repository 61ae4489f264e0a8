#include "ui/Harvel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ProcessMessages.h"
#include "engine/RatioExplorer.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"
#include "ui/Captions.h"
#include "ui/CataloguePage.h"
#include "ui/GridModel.h"
#include "ui/Harvel_About.h"
#include "ui/Harvel_Actions.h"
#include "ui/Harvel_Inertia.h"
#include "ui/MechanismPage.h"
#include "ui/PdfReport.h"
#include "ui/ProfileView.h"
#include "ui/QtLanguage.h"
#include "ui/QtText.h"
#include "ui/RatioExplorerView.h"
#include "ui/SessionNotifier.h"
#include "ui/UtilisationView.h"

namespace harvel::ui {

namespace {

QString JoinLines(const std::vector<std::string>& lines, int digits = 0) {
    QString text;
    for (const std::string& line : lines) {
        text += Q(RoundNumbersInText(line, digits));
        text += '\n';
    }
    return text;
}

// The choices of View > Significant digits; 15 shows every digit.
constexpr int kDigitChoices[] = {3, 4, 5, 6, 8, 10, 15};

// The eight languages of the language list, as built in.
const char* const kLanguageNames[kLanguageCount] = {
    "1. English", "2. 繁體中文", "3. 簡体中文", "4. Türkçe", "5. 한국어", "6. ไทย", "7. Deutsch", "8. 日本語",
};

QWidget* Page(const char* name, QWidget* parent = nullptr) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    return page;
}

// The line above a result view whose results belong to earlier inputs.
QLabel* StaleBanner(const char* name, QWidget* parent) {
    auto* banner = new QLabel(parent);
    banner->setObjectName(name);
    banner->setWordWrap(true);
    banner->setAutoFillBackground(true);
    banner->setMargin(4);
    banner->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, QColor(255, 236, 179));
    palette.setColor(QPalette::WindowText, Qt::black);
    banner->setPalette(palette);
    QFont font = banner->font();
    font.setBold(true);
    banner->setFont(font);
    banner->hide();
    return banner;
}

QPlainTextEdit* Memo(const char* name) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(MemoFont(0));
    // Tab moves on to the next view; a read-only text takes no tabs.
    memo->setTabChangesFocus(true);
    return memo;
}

}  // namespace

THarvel_F::THarvel_F(const QString& dataFolder, const QString& settingsFolder, UserDialogs* dialogs,
                     QWidget* parent)
    : QMainWindow(parent),
      dataFolder_(dataFolder),
      settingsFolder_(settingsFolder),
      recentProjects_(RecentFiles::Kind::Projects, settingsFolder.toStdString()),
      recentCatalogues_(RecentFiles::Kind::Catalogues, settingsFolder.toStdString()),
      tables_(dataFolder.toStdString()),
      qtDialogs_(this),
      dialogs_(dialogs != nullptr ? dialogs : &qtDialogs_) {
    setObjectName("Harvel_F");
    setWindowTitle("選型工具");

    // Settings and language first, so the first texts are already the user's.
    Settings settings(settingsFolder_.toStdString());
    settings.Load();
    if (!settings.loadProblem().empty()) {
        startProblems_.push_back(settings.loadProblem());
    }
    tables_.LanguageIndex = settings.ReadLanguageIndex();
    recentProjects_.Read(settings);
    recentCatalogues_.Read(settings);
    shownDigits_ = settings.ReadShownDigits();
    tables_.LoadLanguageTables();
    startProblems_.insert(startProblems_.end(), tables_.loadProblems().begin(), tables_.loadProblems().end());

    session_ = std::make_unique<SizingSession>(tables_, *dialogs_, canvas_);
    notifier_ = new SessionNotifier(*session_, this);

    BuildLayout();
    connect(notifier_, &SessionNotifier::changed, this, &THarvel_F::Refresh);
    for (GridModel* model : {par1Model_, allModel_, par3Model_, motorModel_, densityModel_,
                             static_cast<GridModel*>(matchModel_)}) {
        model->setShownDigits(shownDigits_);
    }

    // The dialogs of the whole run, in their order of creation.
    inertia_ = new THarvel_Inertia_F(&tables_, dataFolder_, dialogs, this);
    about_ = new THarvel_About_F(this);
    actions_ = new THarvel_Actions_F(&tables_, this);

    FormActivate();  // refreshes every view
}

THarvel_F::~THarvel_F() {
    // The explorer's search works on a session of its own; it ends before
    // the window does.
    if (explorerThread_ != nullptr) {
        explorerThread_->disconnect(this);
        explorerThread_->wait();
        delete explorerThread_;
        explorerThread_ = nullptr;
    }
    // The views and the notifier read the session: they go before it does
    // (the members die before QObject deletes the children).
    delete notifier_;
    delete takeCentralWidget();
}

// ---------------------------------------------------------------- layout

void THarvel_F::BuildLayout() {
    BuildToolBar();
    BuildMenuBar();
    // A focus that can be seen from across the desk: the view with the keys
    // is framed in the highlight colour.
    setStyleSheet(
        "QAbstractScrollArea:focus, QLineEdit:focus, QComboBox:focus {"
        " border: 2px solid palette(highlight); }");

    splitter1_ = new QSplitter(Qt::Horizontal, this);
    splitter1_->setObjectName("Splitter1");
    splitter1_->setChildrenCollapsible(false);
    QWidget* left = BuildLeftPanel();
    QWidget* right = BuildRightPanel();
    splitter1_->addWidget(left);
    splitter1_->addWidget(right);
    splitter1_->setStretchFactor(0, 0);
    splitter1_->setStretchFactor(1, 1);
    setCentralWidget(splitter1_);

    // The status of the last Calculate, in full where the user looks.
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("statusLine");
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(statusLine_, 1);
}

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
        connect(a, &QAction::triggered, this, [this, l] { cbLagChange(l); });
        languageActions_.push_back(a);
    }
    QMenu* digits = menu("mnDigits", "Significant &digits", view);
    auto* digitsGroup = new QActionGroup(this);
    for (int d : kDigitChoices) {
        QAction* a = digits->addAction(QString::number(d));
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
    connect(actQuit_, &QAction::triggered, this, &QWidget::close);
    connect(actCalculate_, &QAction::triggered, this, &THarvel_F::bbCalculateClick);
    connect(actOpenCatalogue_, &QAction::triggered, this, &THarvel_F::actOpenCatalogueClick);
    connect(actExportCatalogue_, &QAction::triggered, this, &THarvel_F::actExportCatalogueClick);
    connect(actDebug_, &QAction::triggered, this, [this] { session_->ToggleDiagnostics(); });
    connect(mnRecent_, &QMenu::aboutToShow, this, &THarvel_F::ShowRecentMenu);
    ShowRecentMenu();
}

void THarvel_F::ShowRecentMenu() {
    mnRecent_->clear();
    const std::vector<std::string>& recent = recentProjects_.paths();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QFileInfo file(Q(recent[i]));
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
        RecentProjectsChanged(recentProjects_.Clear(&error), error);
    });
}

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
    cbLag_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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
    connect(cbLag_, &QComboBox::currentIndexChanged, this, &THarvel_F::cbLagChange);
}

QWidget* THarvel_F::BuildLeftPanel() {
    auto* panel = Page("Panel1");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* group = new QGroupBox(panel);
    group->setObjectName("GroupBox1");
    auto* groupLayout = new QHBoxLayout(group);
    stModeName_ = new QLabel(group);
    stModeName_->setObjectName("stModeName");
    stModeName_->setAlignment(Qt::AlignCenter);
    stModeName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stModeName_->setWordWrap(true);
    QFont bold = stModeName_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    stModeName_->setFont(bold);
    groupLayout->addWidget(stModeName_, 1);
    cbModel_ = new QComboBox(group);
    cbModel_->setObjectName("cbModel");
    for (Mechanism m : kAllMechanisms) {
        cbModel_->addItem(Q(std::string(InfoOf(m).nameDefault)));
    }
    cbModel_->hide();
    layout->addWidget(group);

    auto* panel5 = Page("Panel5");
    auto* panel5Layout = new QVBoxLayout(panel5);
    panel5Layout->setContentsMargins(0, 0, 0, 0);
    pcModPic_ = new QTabWidget(panel5);
    pcModPic_->setObjectName("pcModPic");
    for (Mechanism m : kAllMechanisms) {
        const int number = InfoOf(m).number;
        auto* sheet = new QWidget;
        sheet->setObjectName(QString("tsModPic%1").arg(number));
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(2, 2, 2, 2);
        auto* page = new MechanismPage(IndexOf(m), dataFolder_, sheet);
        page->setObjectName(QString("imgMod%1").arg(number));
        sheetLayout->addWidget(page);
        connect(page, &MechanismPage::hotSpotClicked, this, &THarvel_F::HotSpotClick);
        pages_.push_back(page);
        // Named with the mechanism's name on activation; a small drawing of
        // it as the icon.
        pcModPic_->addTab(sheet, QString::number(number));
        const QSize icon(fontMetrics().height() * 2, fontMetrics().height() * 3 / 2);
        pcModPic_->setIconSize(icon);
        pcModPic_->setTabIcon(pcModPic_->count() - 1, QIcon(page->Thumbnail(icon, devicePixelRatioF())));
    }
    pcModPic_->setElideMode(Qt::ElideNone);
    pcModPic_->setUsesScrollButtons(true);
    connect(pcModPic_, &QTabWidget::currentChanged, this, &THarvel_F::pcModPicChange);
    panel5Layout->addWidget(pcModPic_, 3);

    stRlt_ = new QLabel("Graph", panel5);
    stRlt_->setObjectName("stRlt");
    stRlt_->setWordWrap(true);
    QFont statusFont = stRlt_->font();
    statusFont.setBold(true);
    stRlt_->setFont(statusFont);
    panel5Layout->addWidget(stRlt_);
    imgFig_ = new ProfileView(*session_, panel5);
    imgFig_->setObjectName("imgFig");
    panel5Layout->addWidget(imgFig_, 2);
    // Across the top of the diagram, so that a Calculate moves no view.
    profileStale_ = StaleBanner("stProfileStale", imgFig_);
    imgFig_->SetBanner(profileStale_);
    layout->addWidget(panel5, 1);

    // About a third of the screen for the pictures, as the layout's 372
    // pixels are on a small screen; the splitter lets the user move it.
    panel->setMinimumWidth(fontMetrics().averageCharWidth() * 34);
    return panel;
}

QTableView* THarvel_F::MakeGridView(QAbstractItemModel* model, const char* name, bool editable) {
    auto* view = new QTableView;
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->horizontalHeader()->setHighlightSections(false);
    // Tab and Shift+Tab move between the views; the arrow keys move in a grid.
    view->setTabKeyNavigation(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    if (editable) {
        // One delegate per view: its editors commit to this view only.
        auto* delegate = new GridDelegate(view);
        view->setItemDelegate(delegate);
        connect(delegate, &GridDelegate::moveRequested, this,
                [this, view](const QModelIndex&, int rows) { MoveEditor(view, rows); });
        // Typing into a cell again after its editor closed is a new undo step.
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { session_->EndTyping(); });
        view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    } else {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    return view;
}

QWidget* THarvel_F::BuildRightPanel() {
    auto* panel = Page("Panel2");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter2 = new QSplitter(Qt::Vertical, panel);
    splitter2->setObjectName("Splitter2");
    splitter2->setChildrenCollapsible(false);
    layout->addWidget(splitter2);

    par1Model_ = new GridModel(*session_, GridId::Par1, this);
    allModel_ = new GridModel(*session_, GridId::All, this);
    par3Model_ = new GridModel(*session_, GridId::Par3, this);
    motorModel_ = new GridModel(*session_, GridId::Motor, this);
    densityModel_ = new GridModel(*session_, GridId::Density, this);
    matchModel_ = new MatchModel(*session_, tables_, this);
    matchProxy_ = new QSortFilterProxyModel(this);
    matchProxy_->setSourceModel(matchModel_);
    matchProxy_->setSortRole(MatchModel::kSortRole);

    // ---- Parameter pages
    pageControl2_ = new QTabWidget(splitter2);
    pageControl2_->setObjectName("PageControl2");
    pageControl2_->setUsesScrollButtons(true);
    auto gridPage = [](const char* name, QTableView* view) {
        QWidget* page = Page(name);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(view);
        return page;
    };
    sgPar1_ = MakeGridView(par1Model_, "sgPar1", true);
    sgAll_ = MakeGridView(allModel_, "sgAll", true);
    sgMotor_ = MakeGridView(motorModel_, "sgMotor", false);
    sgDensity_ = MakeGridView(densityModel_, "sgDensity", false);
    sgDensity_->horizontalHeader()->hide();

    pageControl2_->addTab(gridPage("tsPar1", sgPar1_), "使用者輸入參數");
    tsPar2_ = gridPage("tsPar2", sgAll_);
    pageControl2_->addTab(tsPar2_, "非使用者輸入參數");
    pageControl2_->addTab(Page("tsPar3x"), "計算結果");
    cataloguePage_ = new CataloguePage(sgMotor_);
    pageControl2_->addTab(cataloguePage_, "馬達規格表");
    connect(cataloguePage_, &CataloguePage::builtInChosen, this, &THarvel_F::UseBuiltInCatalogue);
    connect(cataloguePage_, &CataloguePage::recentChosen, this, &THarvel_F::UseRecentCatalogue);
    connect(cataloguePage_, &CataloguePage::openChosen, this, &THarvel_F::actOpenCatalogueClick);
    connect(cataloguePage_, &CataloguePage::exportChosen, this, &THarvel_F::actExportCatalogueClick);
    connect(pageControl2_, &QTabWidget::currentChanged, this, [this] { FitShownColumns(); });

    QWidget* density = gridPage("tsDensity", sgDensity_);
    auto* strip = new QHBoxLayout;
    bbReplace_ = new QPushButton("Replace", density);
    bbReplace_->setObjectName("bbReplace");
    bbReplace_->setEnabled(false);
    strip->addStretch();
    strip->addWidget(bbReplace_);
    static_cast<QVBoxLayout*>(density->layout())->addLayout(strip);
    pageControl2_->addTab(density, "密度表");
    connect(bbReplace_, &QPushButton::clicked, this, &THarvel_F::bbReplaceClick);
    // Replace needs a material: enabled while a row of the table is selected.
    connect(sgDensity_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { bbReplace_->setEnabled(sgDensity_->selectionModel()->hasSelection()); });

    pageControl2_->addTab(Page("TabSheet11"), "摩擦係數表");

    // The options: the screening of the motors and how numbers are shown,
    // each group with a line that says what it does.
    QWidget* properties = Page("TabSheet1");
    auto* form = new QVBoxLayout(properties);
    auto note = [](const char* name, const QString& text, QWidget* parent) {
        auto* label = new QLabel(text, parent);
        label->setObjectName(name);
        label->setWordWrap(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
        return label;
    };
    auto* screening = new QGroupBox("Screening of the motors", properties);
    screening->setObjectName("gbScreening");
    auto* screeningLayout = new QVBoxLayout(screening);
    auto* rangeRow = new QHBoxLayout;
    cbAssignMrange_ = new QCheckBox("assign inertia range : ", screening);
    cbAssignMrange_->setObjectName("cbAssignMrange");
    edMinM_ = new QLineEdit("0", screening);
    edMinM_->setObjectName("edMinM");
    auto* tilde = new QLabel("~", screening);
    tilde->setObjectName("Label1");
    edMaxM_ = new QLineEdit("35", screening);
    edMaxM_->setObjectName("edMaxM");
    for (QLineEdit* edit : {edMinM_, edMaxM_}) {
        edit->setMaximumWidth(fontMetrics().averageCharWidth() * 10);
        connect(edit, &QLineEdit::textEdited, this, &THarvel_F::SyncProperties);
    }
    rangeRow->addWidget(cbAssignMrange_);
    rangeRow->addWidget(edMinM_);
    rangeRow->addWidget(tilde);
    rangeRow->addWidget(edMaxM_);
    rangeRow->addStretch();
    screeningLayout->addLayout(rangeRow);
    screeningLayout->addWidget(note("stScreeningNote",
                                    "Off: a motor passes when the inertia ratio JL/JM is at most 15. On: the "
                                    "ratio must lie within the range given.",
                                    screening));
    cbShowNoMatchM_ = new QCheckBox("Show m=JL/JM whih is not match", screening);
    cbShowNoMatchM_->setObjectName("cbShowNoMatchM");
    screeningLayout->addWidget(cbShowNoMatchM_);
    form->addWidget(screening);

    auto* display = new QGroupBox("Display", properties);
    display->setObjectName("gbDisplay");
    auto* displayLayout = new QVBoxLayout(display);
    auto* digitsRow = new QHBoxLayout;
    auto* digitsLabel = new QLabel("Significant digits of the numbers shown:", display);
    digitsLabel->setObjectName("stDigits");
    cbDigits_ = new QComboBox(display);
    cbDigits_->setObjectName("cbDigits");
    for (int d : kDigitChoices) {
        cbDigits_->addItem(QString::number(d), d);
    }
    cbDigits_->setCurrentIndex(cbDigits_->findData(shownDigits_));
    digitsLabel->setBuddy(cbDigits_);
    digitsRow->addWidget(digitsLabel);
    digitsRow->addWidget(cbDigits_);
    digitsRow->addStretch();
    displayLayout->addLayout(digitsRow);
    displayLayout->addWidget(note(
        "stDigitsNote", "Tooltips, the editor, the text report and the JSON keep every digit.", display));
    form->addWidget(display);
    form->addStretch();
    connect(cbDigits_, &QComboBox::activated, this,
            [this](int index) { SetShownDigits(cbDigits_->itemData(index).toInt()); });
    connect(cbAssignMrange_, &QCheckBox::toggled, this, &THarvel_F::SyncProperties);
    connect(cbShowNoMatchM_, &QCheckBox::toggled, this, &THarvel_F::SyncProperties);
    pageControl2_->addTab(properties, "Properties");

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
    moRlt_ = Memo("moRlt");
    QWidget* calculation = Page("tsCalculation");
    (new QVBoxLayout(calculation))->addWidget(moRlt_);
    calculation->layout()->setContentsMargins(2, 2, 2, 2);
    pageControl1_->addTab(calculation, "Calculate Process");

    sgPar3_ = MakeGridView(par3Model_, "sgPar3", false);
    pageControl1_->addTab(gridPage("tsPar3", sgPar3_), "Calculate Result");

    QWidget* matches = Page("tsMatch");
    auto* matchesLayout = new QVBoxLayout(matches);
    matchesLayout->setContentsMargins(2, 2, 2, 2);
    auto* title = new QLabel("Double click to view detail result", matches);
    title->setObjectName("stClkRlt");
    title->setWordWrap(true);
    matchesLayout->addWidget(title);
    // Which catalogue the matches come from.
    stMatchCatalogue_ = new QLabel(matches);
    stMatchCatalogue_->setObjectName("stMatchCatalogue");
    stMatchCatalogue_->setWordWrap(true);
    matchesLayout->addWidget(stMatchCatalogue_);
    sgMotorRlt_ = MakeGridView(matchProxy_, "sgMotorRlt", false);
    // Sorted by a click on a heading; until then in the order of the listing.
    sgMotorRlt_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sgMotorRlt_->setSortingEnabled(true);
    sgMotorRlt_->horizontalHeader()->setSortIndicatorShown(true);
    matchesLayout->addWidget(sgMotorRlt_);
    // A double-click, or Enter on the selected row.
    connect(sgMotorRlt_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenMatchDetail(MatchGridRow(index)); });
    connect(sgMotorRlt_, &QTableView::activated, this,
            [this](const QModelIndex& index) { OpenMatchDetail(MatchGridRow(index)); });
    pageControl1_->addTab(matches, "Suggest Matches");
    pageControl1_->addTab(BuildExplorerPage(), "Ratio explorer");
    connect(pageControl1_, &QTabWidget::currentChanged, this, [this] {
        ShowMemoWhenShown();
        FitShownColumns();
        ExploreIfWanted();
    });

    // The detail: the match's utilisation and charts (scrolled where the
    // height is short) beside its calculation text.
    meSingleRlt_ = Memo("meSingleRlt");
    tsSingleRlt_ = Page("tsSingleRlt");
    auto* detailSplitter = new QSplitter(Qt::Horizontal, tsSingleRlt_);
    detailSplitter->setObjectName("DetailSplitter");
    detailSplitter->setChildrenCollapsible(false);
    auto* charts = new QScrollArea(detailSplitter);
    charts->setObjectName("DetailCharts");
    charts->setWidgetResizable(true);
    charts->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    utilisationView_ = new UtilisationView;
    utilisationView_->setObjectName("utilisationView");
    charts->setWidget(utilisationView_);
    detailSplitter->addWidget(charts);
    detailSplitter->addWidget(meSingleRlt_);
    detailSplitter->setStretchFactor(0, 3);
    detailSplitter->setStretchFactor(1, 2);
    detailSplitter->setSizes({3000, 2000});
    (new QVBoxLayout(tsSingleRlt_))->addWidget(detailSplitter);
    tsSingleRlt_->layout()->setContentsMargins(2, 2, 2, 2);
    pageControl1_->addTab(tsSingleRlt_, "Detail Result");

    pageControl1_->addTab(Page("TabSheet2"), "Graph");
    pageControl1_->addTab(Page("TabSheet3"), "TabSheet3");
    QWidget* diagnostics = Page("TabSheet4");
    memo2_ = Memo("Memo2");
    (new QVBoxLayout(diagnostics))->addWidget(memo2_);
    pageControl1_->addTab(diagnostics, "TabSheet4");
    pageControl1_->addTab(Page("TabSheet6"), "TabSheet6");
    lowerLayout->addWidget(pageControl1_, 1);

    // The tabs nothing shows, and those shown on demand.
    for (const char* name : {"TabSheet2", "TabSheet3", "TabSheet4", "tsPar3x", "tsPar2", "tsSingleRlt",
                             "TabSheet6", "TabSheet11"}) {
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

void THarvel_F::SetTabShown(QTabWidget* tabs, QWidget* page, bool shown) {
    const int index = tabs->indexOf(page);
    // Setting the state a tab has already lays the tab widget out again.
    if (index >= 0 && tabs->isTabVisible(index) != shown) {
        tabs->setTabVisible(index, shown);
    }
}

// ---------------------------------------------------------------- activation and views

void THarvel_F::FormActivate() {
    session_->Activate();
    ApplyWindowTexts();
}

void THarvel_F::ApplyWindowTexts() {
    actOpenCatalogue_->setText(Q(session_->Msg(kMsgCatalogueOpen, "Open Motor &Catalogue...")));
    actExportCatalogue_->setText(Q(session_->Msg(kMsgCatalogueExport, "&Export Motor Catalogue...")));
    try {
        ApplyCaptions(this, tables_);
    } catch (const std::exception& e) {
        session_->AddDiagnosticLine(std::string(e.what()) + ":THarvel_F");
    }
    ApplyActionTexts();
    ShowTitle();
    // Qt's own buttons and dialogs, the about box and the memos' font follow the language.
    InstallQtTranslations(tables_.LanguageIndex);
    about_->ApplyTexts(&tables_);
    for (QPlainTextEdit* memo : {moRlt_, meSingleRlt_, memo2_}) {
        memo->setFont(MemoFont(tables_.LanguageIndex));
    }
    sgMotorRlt_->setToolTip(
        Q(tables_.GetMessageText("Harvel_F", 24, "Double click to look the detail result of this item")));
    for (MechanismPage* page : pages_) {
        page->ApplyHints(tables_);
    }
    utilisationView_->SetTexts(UtilisationTexts::From(tables_));
    {
        const RatioExplorerTexts texts = RatioExplorerTexts::From(tables_);
        pageControl1_->setTabText(pageControl1_->indexOf(tsExplorer_), texts.title);
        explorerView_->SetTexts(texts);
        bbUseRatio_->setText(texts.use);
        bbUseRatio_->setToolTip(texts.pick);
        stExplorer_->setText(texts.busy);
        if (explorerView_->HasFigure()) {
            explorerModel_->SetRows(StandardTableRows(explorerView_->figure(), texts));
        }
    }
    inertia_->setUserDialogs(dialogs_ == &qtDialogs_ ? nullptr : dialogs_);
    qtDialogs_.setCaption(windowTitle());
    // The session's activation has refreshed the grids and tables already;
    // the caption pass may have put the title back over the status text.
    Refresh(Changed::Status | Changed::Texts);
}

void THarvel_F::ApplyActionTexts() {
    // The captions carry the menus' mnemonics; tool buttons and tooltips
    // show the words alone.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName().isEmpty() || action->isSeparator()) {
            continue;
        }
        const QString plain = WithoutMnemonic(action->text());
        action->setIconText(plain);
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(shortcut.isEmpty() ? plain : plain + " (" + shortcut + ")");
    }
    ShowRecentMenu();
}

void THarvel_F::Refresh(unsigned changes) {
    SizingSession& s = *session_;
    if ((changes & Changed::InputGrids) != 0) {
        // A Calculate reports the input grids too; where no text of a grid
        // changed, its columns keep their widths (fitting them measures
        // every cell shown).
        const bool par1Changed = par1Model_->Refresh();
        const bool allChanged = allModel_->Refresh();
        const bool texts = (changes & Changed::Texts) != 0;
        for (QTableView* view : {sgPar1_, sgAll_}) {
            if (!texts && !(view == sgPar1_ ? par1Changed : allChanged)) {
                continue;
            }
            view->resizeColumnToContents(0);
            view->resizeColumnToContents(2);
            view->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
            view->setColumnWidth(1, std::max(view->columnWidth(1), fontMetrics().averageCharWidth() * 16));
        }
    }
    if ((changes & Changed::ResultGrid) != 0) {
        par3Model_->Refresh();
        FitColumnsWhenShown(sgPar3_);
    }
    if ((changes & Changed::MotorTable) != 0) {
        motorModel_->Refresh();
        FitColumnsWhenShown(sgMotor_);
    }
    if ((changes & (Changed::Catalogue | Changed::Texts)) != 0) {
        ShowCatalogue();
    }
    if ((changes & Changed::DensityTable) != 0) {
        densityModel_->Refresh();
        // A heading spans the row; the materials' columns fit their texts.
        sgDensity_->clearSpans();
        for (int row = 0; row < densityModel_->rowCount(); ++row) {
            if (densityModel_->IsDensityHeading(row)) {
                sgDensity_->setSpan(row, 0, 1, densityModel_->columnCount());
            }
        }
        sgDensity_->resizeColumnsToContents();
    }
    if ((changes & Changed::Matches) != 0) {
        matchModel_->Refresh();
        FitColumnsWhenShown(sgMotorRlt_);
    }
    if ((changes & Changed::Memo) != 0) {
        memoPending_ = true;
        ShowMemoWhenShown();
    }
    if ((changes & (Changed::ResultState | Changed::Texts)) != 0) {
        ShowResultState();
    }
    if ((changes & Changed::Detail) != 0) {
        meSingleRlt_->setPlainText(JoinLines(s.meSingleRlt(), shownDigits_));
        // The shown motor's utilisation alone: the others are worked out when read.
        utilisationView_->Show(s.detailMotor() >= 0 && s.detailMotor() < s.MotorCount()
                                   ? &s.Utilisation(s.detailMotor())
                                   : nullptr);
        SetTabShown(pageControl1_, tsSingleRlt_, s.detailTabVisible());
    }
    if ((changes & (Changed::Status | Changed::Texts)) != 0 && !s.statusText().empty()) {
        stRlt_->setText(Q(s.statusText()));
        statusLine_->setText(Q(s.statusText()));
        statusLine_->setToolTip(Q(s.statusText()));
    } else if ((changes & Changed::Status) != 0) {
        // No status (another catalogue in use): no count of earlier matches stays.
        stRlt_->setText(Q(tables_.ComponentCaption("Harvel_F", "stRlt", "Motion profile")));
        statusLine_->clear();
        statusLine_->setToolTip({});
    }
    if ((changes & Changed::Properties) != 0) {
        ShowProperties();
    }
    if ((changes & (Changed::History | Changed::Texts)) != 0) {
        tbUndo_->setEnabled(s.CanUndo());
        tbRedo_->setEnabled(s.CanRedo());
    }
    if ((changes & Changed::Profile) != 0) {
        imgFig_->update();
    }
    if ((changes & (Changed::Texts | Changed::Mechanism)) != 0) {
        // Seven names do not fit side by side: the current page's tab says
        // its name, the others show their drawing and name it in the tooltip.
        for (Mechanism m : kAllMechanisms) {
            const QString name = Q(s.Msg(InfoOf(m).number, InfoOf(m).nameDefault)).trimmed();
            pcModPic_->setTabText(IndexOf(m), IndexOf(m) == s.mechanismIndex() ? name : QString());
            pcModPic_->setTabToolTip(IndexOf(m), name);
        }
    }
    if ((changes & (Changed::Texts | Changed::Mechanism)) != 0) {
        stModeName_->setText(Q(s.stModeName()));
        const QSignalBlocker blocker(pcModPic_);
        pcModPic_->setCurrentIndex(s.mechanismIndex());
        cbModel_->setCurrentIndex(s.mechanismIndex());
    }
    if ((changes & Changed::UnitSystem) != 0) {
        tbSI_->setChecked(s.unitSystem() == UnitSystem::SI);
        tbMI_->setChecked(s.unitSystem() == UnitSystem::MI);
    }
    if ((changes & Changed::Diagnostics) != 0) {
        SetTabShown(pageControl2_, tsPar2_, s.DiagnosticsOn());
        actDebug_->setChecked(s.DiagnosticsOn());
    }
    if ((changes & Changed::LowerPage) != 0 && changes != Changed::Everything) {
        ShowLowerPage(s.lowerPage());
    }
    if ((changes & Changed::Project) != 0) {
        ShowTitle();
    }
    // Every change comes here; the diagnostics seldom change with it.
    if (s.diagnosticMemo() != shownDiagnostics_) {
        shownDiagnostics_ = s.diagnosticMemo();
        memo2_->setPlainText(JoinLines(shownDiagnostics_));
    }
    if (s.resultState() == ResultState::None && explorerView_->HasFigure() && explorerThread_ == nullptr) {
        ShowExploration(nullptr);
    }
    ExploreIfWanted();
}

void THarvel_F::ShowMemoWhenShown() {
    // Laying out the process text is most of a Calculate's time where a
    // large catalogue gives it tens of thousands of lines: it is done when
    // its page is shown.
    if (!memoPending_) {
        return;
    }
    if (pageControl1_->currentWidget() == moRlt_->parentWidget()) {
        memoPending_ = false;
        moRlt_->setPlainText(JoinLines(session_->moRlt(), shownDigits_));
    } else if (!moRlt_->document()->isEmpty()) {
        moRlt_->clear();  // never the text of another run, even out of sight
    }
}

void THarvel_F::FitColumns(QTableView* view) {
    // Each column as wide as its numbers and the longest word of its
    // heading; long headings wrap onto a second line instead of pushing the
    // table wider than the page.
    QHeaderView* header = view->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int padding = metrics.averageCharWidth() * 2;
    // Measuring text is slow and the cells are mostly numbers: where the
    // font's digits are all equally wide, a cell is as wide as its text with
    // every digit a 0, so each shape of number is measured once.
    const QFontMetrics cellMetrics = view->fontMetrics();
    bool evenDigits = true;
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        evenDigits = evenDigits && cellMetrics.horizontalAdvance(QChar(digit)) ==
                                       cellMetrics.horizontalAdvance(QChar(u'0'));
    }
    QHash<QString, int> measured;
    // A cell with an icon (the Margin column's warning) is as much wider as
    // the icon (the style's small icon where the view sets no size) and its gap.
    const QStyle* style = view->style();
    const int iconSide = view->iconSize().isValid()
                             ? view->iconSize().width()
                             : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    const int iconRoom = iconSide + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    static const QRegularExpression blank("\\s");
    int headingHeight = metrics.height();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QString heading = view->model()->headerData(c, Qt::Horizontal).toString();
        int widestWord = 0;
        for (const QString& word : heading.split(blank, Qt::SkipEmptyParts)) {
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
        }
        int widestCell = 0;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QString text = view->model()->index(r, c).data().toString();
            if (evenDigits) {
                std::replace_if(
                    text.begin(), text.end(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; }, QChar(u'0'));
            }
            auto known = measured.constFind(text);
            if (known == measured.cend()) {
                known = measured.insert(text, cellMetrics.horizontalAdvance(text));
            }
            const bool icon = !view->model()->index(r, c).data(Qt::DecorationRole).isNull();
            widestCell = std::max(widestCell, *known + (icon ? iconRoom : 0));
        }
        const int width = std::max({widestCell + padding, widestWord + padding,
                                    std::min(metrics.horizontalAdvance(heading) + padding, 12 * padding)});
        header->resizeSection(c, width);
        // Measured as laid out, so a fallback font's taller lines (Thai)
        // count too.
        headingHeight = std::max(
            headingHeight,
            metrics
                .boundingRect(QRect(0, 0, std::max(width - padding, 1), 1 << 16), Qt::TextWordWrap, heading)
                .height());
    }
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | int(Qt::TextWordWrap)));
    header->setMinimumHeight(headingHeight + metrics.height() / 2);
}

void THarvel_F::FitColumnsWhenShown(QTableView* view) {
    // The view's page, in the stacked widget of a tab widget.
    QWidget* page = view->parentWidget();
    const auto* tabs = qobject_cast<const QTabWidget*>(page->parentWidget()->parentWidget());
    if (tabs != nullptr && tabs->currentWidget() != page) {
        if (std::find(unfitted_.begin(), unfitted_.end(), view) == unfitted_.end()) {
            unfitted_.push_back(view);
        }
        return;
    }
    std::erase(unfitted_, view);
    if (view == sgPar3_) {
        sgPar3_->resizeColumnsToContents();
        sgPar3_->horizontalHeader()->setStretchLastSection(true);
    } else {
        FitColumns(view);
    }
}

void THarvel_F::FitShownColumns() {
    for (QTableView* view : std::vector<QTableView*>(unfitted_)) {
        FitColumnsWhenShown(view);
    }
}

void THarvel_F::ShowLowerPage(int page) {
    const char* names[] = {"tsCalculation", "tsPar3", "tsMatch", "tsSingleRlt"};
    if (page >= 0 && page < 4) {
        if (QWidget* widget = pageControl1_->findChild<QWidget*>(names[page])) {
            pageControl1_->setCurrentWidget(widget);
        }
    }
}

void THarvel_F::SyncProperties() {
    Properties properties;
    properties.cbAssignMrange = cbAssignMrange_->isChecked();
    properties.edMinM = edMinM_->text().toStdString();
    properties.edMaxM = edMaxM_->text().toStdString();
    properties.cbShowNoMatchM = cbShowNoMatchM_->isChecked();
    session_->SetProperties(properties);
}

void THarvel_F::ShowProperties() {
    const Properties& p = session_->properties();
    const QSignalBlocker blockAssign(cbAssignMrange_);
    const QSignalBlocker blockShow(cbShowNoMatchM_);
    cbAssignMrange_->setChecked(p.cbAssignMrange);
    cbShowNoMatchM_->setChecked(p.cbShowNoMatchM);
    if (edMinM_->text() != Q(p.edMinM)) {
        edMinM_->setText(Q(p.edMinM));
    }
    if (edMaxM_->text() != Q(p.edMaxM)) {
        edMaxM_->setText(Q(p.edMaxM));
    }
}

void THarvel_F::ShowResultState() {
    const bool stale = session_->resultState() == ResultState::Stale;
    const QString text = Q(tables_.GetMessageText("Harvel_F", kMsgStaleResults,
                                                  "These results belong to earlier inputs: the inputs have "
                                                  "changed since. Press F9 to calculate again."));
    for (QLabel* banner : {resultsStale_, profileStale_}) {
        banner->setText(text);
        banner->setToolTip(text);
        banner->setVisible(stale);
    }
    // Two lines of the language's font; the tooltip holds a longer text whole.
    const QFontMetrics metrics(resultsStale_->font());
    resultsStale_->setFixedHeight(2 * metrics.lineSpacing() + 2 * resultsStale_->margin() +
                                  2 * resultsStale_->frameWidth());
    imgFig_->PlaceBanner();
    // Readable, but plainly not the inputs' results: the texts in grey.
    for (QPlainTextEdit* memo : {moRlt_, meSingleRlt_}) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Text,
                         stale ? QColor(140, 140, 140) : QApplication::palette().color(QPalette::Text));
        memo->setPalette(palette);
    }
    utilisationView_->SetStale(stale);
    explorerView_->SetStale(stale);
    explorerModel_->SetStale(stale);
    imgFig_->SetStale(stale);
    par3Model_->RefreshStyle();
    matchModel_->RefreshStyle();
}

// ---------------------------------------------------------------- ratio explorer

QWidget* THarvel_F::BuildExplorerPage() {
    tsExplorer_ = Page("tsExplorer");
    auto* layout = new QVBoxLayout(tsExplorer_);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bbUseRatio_ = new QPushButton("Use this ratio", tsExplorer_);
    bbUseRatio_->setObjectName("bbUseRatio");
    bbUseRatio_->setEnabled(false);
    bar->addWidget(bbUseRatio_);
    stExplorer_ = new QLabel("Exploring...", tsExplorer_);
    stExplorer_->setObjectName("stExplorer");
    stExplorer_->setVisible(false);
    bar->addWidget(stExplorer_);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto* split = new QSplitter(Qt::Vertical, tsExplorer_);
    split->setObjectName("ExplorerSplitter");
    split->setChildrenCollapsible(false);
    auto* chart = new QScrollArea(split);
    chart->setObjectName("ExplorerChart");
    chart->setWidgetResizable(true);
    explorerView_ = new RatioExplorerView;
    explorerView_->setObjectName("explorerView");
    chart->setWidget(explorerView_);
    explorerModel_ = new ExplorerTableModel(this);
    sgExplorer_ = new QTableView(split);
    sgExplorer_->setObjectName("sgExplorer");
    sgExplorer_->setModel(explorerModel_);
    sgExplorer_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgExplorer_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgExplorer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgExplorer_->verticalHeader()->setVisible(false);
    sgExplorer_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + fontMetrics().height() / 2);
    sgExplorer_->horizontalHeader()->setStretchLastSection(true);
    split->addWidget(chart);
    split->addWidget(sgExplorer_);
    // The chart takes most of the height; the table shows a few rows and scrolls.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({3000, 1400});
    layout->addWidget(split, 1);

    // A standard ratio chosen in the table, or a point of the chart.
    connect(sgExplorer_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || !explorerView_->HasFigure()) {
                    return;
                }
                const auto& standard = explorerView_->figure().exploration.standard;
                if (current.row() < static_cast<int>(standard.size())) {
                    explorerView_->SetSelected(standard[static_cast<std::size_t>(current.row())].ratio);
                    bbUseRatio_->setEnabled(true);
                }
            });
    connect(explorerView_, &RatioExplorerView::ratioClicked, this, [this] {
        sgExplorer_->clearSelection();
        bbUseRatio_->setEnabled(true);
    });
    connect(bbUseRatio_, &QPushButton::clicked, this, [this] {
        if (const std::optional<double> ratio = explorerView_->selected()) {
            UseRatio(*ratio);
        }
    });
    return tsExplorer_;
}

void THarvel_F::ExploreIfWanted() {
    if (explorerView_ == nullptr || pageControl1_->currentWidget() != tsExplorer_ ||
        explorerThread_ != nullptr || session_->resultState() != ResultState::Current) {
        return;
    }
    InputState inputs = session_->CurrentInputs();
    if (explorerInputs_ != nullptr && *explorerInputs_ == inputs && explorerView_->HasFigure() &&
        explorerCatalogue_ == session_->catalogueSha256()) {
        return;
    }
    explorerInputs_ = std::make_unique<InputState>(std::move(inputs));
    explorerCatalogue_ = session_->catalogueSha256();
    // Everything the search needs is copied here, on the UI thread: the
    // oracle calculates on a session of its own, so the worker touches
    // neither the window nor the session on show.
    auto figure = std::make_shared<ExplorerFigure>(ExplorerFigureOf(*session_));
    explorerThread_ = QThread::create(
        [figure, motors = ExplorerMotorsWithMatching(*session_), oracle = ExplorerOracle(*session_)] {
            figure->exploration = ExploreRatios(motors, oracle);
        });
    connect(explorerThread_, &QThread::finished, this, [this, figure] {
        explorerThread_->deleteLater();
        explorerThread_ = nullptr;
        stExplorer_->setVisible(false);
        // A project opened meanwhile has no results to explore; another
        // catalogue in use makes the figure another catalogue's.
        const bool belongs =
            session_->resultState() != ResultState::None && explorerCatalogue_ == session_->catalogueSha256();
        ShowExploration(belongs ? figure.get() : nullptr);
        // The inputs may have moved on while it ran.
        ExploreIfWanted();
    });
    stExplorer_->setVisible(true);
    explorerThread_->start();
}

void THarvel_F::ShowExploration(const ExplorerFigure* figure) {
    if (figure == nullptr) {
        explorerView_->Show(std::nullopt);
        explorerModel_->SetRows({});
        explorerInputs_.reset();
    } else {
        explorerView_->Show(*figure);
        explorerModel_->SetRows(StandardTableRows(*figure, RatioExplorerTexts::From(tables_)));
        // Every cell in full: the table scrolls sideways where the series
        // are more than its width.
        sgExplorer_->horizontalHeader()->setStretchLastSection(false);
        sgExplorer_->resizeColumnsToContents();
    }
    bbUseRatio_->setEnabled(explorerView_->HasFigure() && explorerView_->selected().has_value());
}

std::optional<ExplorerFigure> THarvel_F::CurrentExploration() {
    if (explorerThread_ == nullptr && explorerView_->HasFigure() && explorerInputs_ != nullptr &&
        *explorerInputs_ == session_->CurrentInputs()) {
        return explorerView_->figure();
    }
    ExplorerFigure figure = ExplorerFigureOf(*session_);
    figure.exploration = ExploreRatios(ExplorerMotorsWithMatching(*session_), ExplorerOracle(*session_));
    return figure;
}

void THarvel_F::UseRatio(double ratio) {
    if (!std::isfinite(ratio) || ratio <= 0) {
        return;
    }
    CommitOpenEditor();
    SizingSession& s = *session_;
    const GridId grid = s.sgPar1().RowOfItem(P::RN) > 0 ? GridId::Par1 : GridId::All;
    const int row = s.Grid(grid).RowOfItem(P::RN);
    if (row <= 0) {
        return;
    }
    // One undo step of its own.
    s.EndTyping();
    s.TypeValue(grid, row, FormatNumber(1.0 / ratio));
    s.EndTyping();
    bbCalculateClick();
}

// ---------------------------------------------------------------- events

void THarvel_F::CommitOpenEditor() {
    // Closing the editor hands its text to the session first.
    for (QTableView* view : {sgPar1_, sgAll_}) {
        if (QWidget* editor = view->indexWidget(view->currentIndex())) {
            emit view->itemDelegate()->commitData(editor);
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void THarvel_F::MoveEditor(QTableView* view, int rows) {
    const QModelIndex current = view->currentIndex();
    const int row = current.row() + rows;
    if (!current.isValid() || row < 0 || row >= view->model()->rowCount()) {
        return;
    }
    if (QWidget* editor = view->indexWidget(current)) {
        emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const QModelIndex next = view->model()->index(row, current.column());
    view->setCurrentIndex(next);
    view->scrollTo(next);
}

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
    const std::string absolute = QFileInfo(Q(path)).absoluteFilePath().toStdString();
    std::string error;
    RecentProjectsChanged(recentProjects_.Remember(absolute, &error), error);
}

void THarvel_F::RecentProjectsChanged(bool written, const std::string& error) {
    if (!written) {
        session_->AddDiagnosticLine(error);
    }
    ShowRecentMenu();
}

// ---------------------------------------------------------------- motor catalogues

CatalogueLookup THarvel_F::ProjectCatalogueLookup() const {
    return CatalogueLookup{true, recentCatalogues_.paths()};
}

void THarvel_F::UseBuiltInCatalogue() {
    CommitOpenEditor();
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
    stMatchCatalogue_->setText(
        Q(FillIn(session_->Msg(kMsgCatalogueOfResults, "The matches come from the motor catalogue: %1"),
                 {CatalogueDisplayName(*session_)})));
}

void THarvel_F::SetShownDigits(int digits) {
    digits = std::clamp(digits, 3, 15);
    shownDigits_ = digits;
    for (GridModel* model : {par1Model_, allModel_, par3Model_, motorModel_, densityModel_,
                             static_cast<GridModel*>(matchModel_)}) {
        model->setShownDigits(digits);
    }
    for (QAction* a : digitsActions_) {
        a->setChecked(a->data().toInt() == digits);
    }
    {
        const QSignalBlocker blocker(cbDigits_);
        cbDigits_->setCurrentIndex(cbDigits_->findData(digits));
    }
    Refresh(Changed::Memo | Changed::Detail);
    FitColumnsWhenShown(sgMotorRlt_);
    FitColumnsWhenShown(sgMotor_);
    FitColumnsWhenShown(sgPar3_);
    Settings settings(settingsFolder_.toStdString());
    std::string error;
    if (!settings.WriteShownDigits(digits, &error)) {
        session_->AddDiagnosticLine(error);
    }
}

bool THarvel_F::ChooseReportContent() {
    CommitOpenEditor();
    actions_->Activate(ReportSourceOf(*session_).matchRows);
    const bool accepted = actions_->exec() == QDialog::Accepted;
    FormActivate();
    return accepted;
}

void THarvel_F::ShowWrittenReport(const std::string& path) {
    if (!openReports_ || !QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)))) {
        dialogs_->ShowMessage(
            tables_.GetMessageText("Harvel_F", kMsgReportSavedAs, "The report was saved as:") + "\n" + path);
    }
}

void THarvel_F::UndoClick() {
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
        explorer = CurrentExploration();
    }
    SaveResultFile(
        *session_, kPdfReportFile,
        [&] {
            return BuildPdfReport(*session_, selection, tables_, shownDigits_,
                                  explorer ? &*explorer : nullptr);
        },
        [this](const std::string& path) { ShowWrittenReport(path); });
}

int THarvel_F::MatchGridRow(const QModelIndex& index) const {
    return index.isValid() ? matchProxy_->mapToSource(index).row() + 1 : -1;
}

void THarvel_F::ShowTitle() {
    const QString caption = Q(tables_.WindowCaption("Harvel_F", "選型工具"));
    const QString file = session_->projectPath().empty()
                             ? Q(tables_.GetMessageText("Harvel_F", kMsgUntitled, "Untitled"))
                             : QFileInfo(Q(session_->projectPath())).fileName();
    setWindowTitle(QString("%1[*] - %2 %3").arg(file, caption, ProgramVersion()));
    setWindowModified(session_->modified());
}

void THarvel_F::bbCalculateClick() {
    CommitOpenEditor();
    SyncProperties();
    // Calculate from the explorer's page stays there: it explores the new results.
    const bool onExplorer = pageControl1_->currentWidget() == tsExplorer_;
    session_->bbCalculateClick();
    if (!session_->inputCheckPassed()) {
        SelectFirstBadCell();
    } else if (onExplorer && session_->resultState() == ResultState::Current) {
        pageControl1_->setCurrentWidget(tsExplorer_);
        ExploreIfWanted();
    }
}

void THarvel_F::SelectFirstBadCell() {
    const std::vector<RefusedInput> refused = session_->RefusedInputs();
    if (refused.empty()) {
        return;
    }
    QTableView* view = refused.front().grid == GridId::Par1 ? sgPar1_ : sgAll_;
    if (QWidget* page = view->parentWidget(); page != nullptr) {
        SetTabShown(pageControl2_, page, true);
        pageControl2_->setCurrentWidget(page);
    }
    const QModelIndex cell = view->model()->index(refused.front().row - 1, 1);
    const QSignalBlocker blocker(view);
    view->setCurrentIndex(cell);
    view->scrollTo(cell);
    view->setFocus();
}

void THarvel_F::pcModPicChange(int page) {
    const std::optional<Mechanism> mechanism = MechanismFromIndex(page);
    if (!mechanism || *mechanism == session_->mechanism()) {
        return;
    }
    CommitOpenEditor();
    session_->SelectMechanism(*mechanism);
}

void THarvel_F::SetUnitSystem(UnitSystem unitSystem) {
    CommitOpenEditor();
    session_->SetUnitSystem(unitSystem);
}

void THarvel_F::cbLagChange(int languageIndex) {
    if (languageIndex < 0) {
        return;
    }
    CommitOpenEditor();
    {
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
    inertia_->setWindowTitle(
        Q(tables_.GetMessageText("Harvel_F", 91, "慣量計算:") + std::string(NameOf(*target))));
    // The parts are often of the project's material: its density is the
    // calculator's until the user chooses another there.
    inertia_->UseProjectDensity(session_->DensitySI());
    const bool accepted = inertia_->exec() == QDialog::Accepted;
    if (accepted) {
        session_->StoreInertia(*target, inertia_->Result());
    }
    FormActivate();
}

void THarvel_F::OpenMatchDetail(int gridRow) {
    session_->OpenMatchDetail(gridRow);
    // The keys follow to the detail that opened: its charts first.
    if (session_->detailTabVisible() && pageControl1_->currentWidget() == tsSingleRlt_) {
        if (auto* charts = tsSingleRlt_->findChild<QWidget*>("DetailCharts")) {
            charts->setFocus(Qt::OtherFocusReason);
        }
    }
    // The detail's charts want height: the results get the larger part.
    if (auto* split = findChild<QSplitter*>("Splitter2"); split != nullptr && split->count() == 2) {
        const QList<int> sizes = split->sizes();
        const int total = sizes[0] + sizes[1];
        if (sizes[1] < total * 3 / 5) {
            split->setSizes({total * 2 / 5, total - total * 2 / 5});
        }
    }
}

void THarvel_F::bbReplaceClick() {
    const QModelIndexList rows = sgDensity_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    const QModelIndex current = rows.front();
    CommitOpenEditor();
    session_->ReplaceDensity(current.row() + 1);
}

void THarvel_F::tbAboutClick() {
    about_->exec();
    FormActivate();
}

void THarvel_F::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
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
            const int needed = pageControl2_->tabBar()->sizeHint().height() +
                               sgPar1_->horizontalHeader()->sizeHint().height() +
                               rows * sgPar1_->verticalHeader()->defaultSectionSize() +
                               4 * sgPar1_->frameWidth() + 12;
            const int top = std::clamp(needed, total * 2 / 5, total / 2);
            split->setSizes({top, total - top});
        }
    }
}

void THarvel_F::closeEvent(QCloseEvent* event) {
    CommitOpenEditor();
    if (!MayDropChanges()) {
        event->ignore();
        return;
    }
    Settings settings(settingsFolder_.toStdString());
    std::string error;
    if (!settings.WriteLanguageIndex(tables_.LanguageIndex, &error)) {
        session_->AddDiagnosticLine("Harvel Form Close Failed!");
    }
    event->accept();
}

int PrintInstallationCheck(THarvel_F& window, const std::vector<std::string>& messages, bool projectOpened) {
    const LanguageTables& tables = window.tables();
    const bool tablesFound = !tables.captions().Sections().empty() && !tables.messages().Sections().empty();
    int drawings = 0;
    const QList<MechanismPage*> pages = window.findChildren<MechanismPage*>();
    for (const MechanismPage* page : pages) {
        drawings += page->drawingLoaded() ? 1 : 0;
    }
    const bool pictureFound = window.inertiaDialog()->StartedOk();
    auto* calculate = window.findChild<QPushButton*>("bbCalculate");
    std::printf("data folder: %s\n", qPrintable(window.dataFolder()));
    std::printf("language: %d\n", tables.LanguageIndex);
    std::printf("tables: %s\n", tablesFound ? "found" : "missing");
    std::printf("drawings: %d of %d\n", drawings, static_cast<int>(pages.size()));
    std::printf("calculator picture: %s\n", pictureFound ? "found" : "missing");
    std::printf("mechanism: %s\n", window.session().stModeName().c_str());
    std::printf("title: %s\n", qPrintable(window.windowTitle()));
    std::printf("calculate: %s\n", qPrintable(calculate != nullptr ? calculate->text() : QString()));
    for (const std::string& problem : window.startProblems()) {
        std::printf("problem: %s\n", problem.c_str());
    }
    for (const std::string& message : messages) {
        std::string text = message;
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
            text.insert(at + 1, "  ");
        }
        std::printf("message: %s\n", text.c_str());
    }
    if (!projectOpened) {
        std::printf("project: not opened as written\n");
    }
    std::fflush(stdout);
    return tablesFound && pictureFound && drawings == kMechanismCount && projectOpened ? 0 : 1;
}

}  // namespace harvel::ui
