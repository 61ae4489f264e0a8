// The window as a desktop application: the menu bar, New, Save without a
// dialog, Save As, Open Recent, undo through the menu, the number of
// significant digits shown, and the keyboard's reach of the matches and the
// detail. Driven as a user drives the window, offscreen.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "MainWindowFixture.h"
#include "engine/UserDialogs.h"
#include "model/ParameterCatalogue.h"
#include "text/LanguageTables.h"
#include "ui/GridModel.h"
#include "ui/Harvel.h"

using namespace harvel;
using namespace harvel::ui;

class DesktopWindowTest : public test::MainWindowTestBase {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> files_;

    QString File(const char* name) { return files_->filePath(name); }

    // Copies an example into the test's folder, so saving it writes there.
    QString Copy(const char* example) {
        const QString path = File(example);
        QFile::remove(path);
        if (!QFile::copy(QString(HARVEL_SOURCE_DIR "/examples/") + example, path)) {
            qFatal("cannot copy %s", example);
        }
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    void TypeValue(int item, const std::string& text) {
        const int row = S().sgPar1().RowOfItem(item);
        S().TypeValue(GridId::Par1, row, text);
        S().EndTyping();
    }

    // The menu of the menu bar whose action has `name`; its title carries a
    // mnemonic.
    QMenu* Menu(const char* name) {
        for (QAction* a : window_->menuBar()->actions()) {
            if (a->objectName() == name) {
                return a->menu();
            }
        }
        qFatal("no menu %s", name);
    }

    static QString Trigger(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() == name) {
                a->trigger();
                return a->text();
            }
        }
        qFatal("no action %s", name);
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() {
        files_ = std::make_unique<QTemporaryDir>();
        QVERIFY(StartFresh());
    }

    void cleanup() { window_.reset(); }

    void theMenusHaveMnemonicsAndTheCommands() {
        QStringList titles;
        for (QAction* a : window_->menuBar()->actions()) {
            titles << a->text();
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Calculate", "&Help"}));
        QStringList file;
        for (QAction* a : Menu("mnFile")->actions()) {
            if (!a->isSeparator()) {
                file << a->text();
            }
        }
        QCOMPARE(file, QStringList({"&New", "&Open", "Open &Recent", "&Save", "Save &As",
                                    "Open Motor &Catalogue...", "&Export Motor Catalogue...", "Save Resul&t",
                                    "Save Result as &PDF", "&Quit"}));
        // The tool bar shows the same commands without the mnemonic.
        QCOMPARE(Find<QAction>("tbSave")->iconText(), QString("Save"));
        QCOMPARE(Find<QAction>("tbSave")->toolTip(), QString("Save (Ctrl+S)"));
        QCOMPARE(Find<QAction>("actNew")->shortcut(), QKeySequence(QKeySequence::New));
        QCOMPARE(Find<QAction>("actSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));

        // In German: the words of the tables, their own mnemonics, CJK with the letter behind.
        window_->cbLagChange(6);
        QCOMPARE(Menu("mnFile")->title(), QString("&Datei"));
        QCOMPARE(Find<QAction>("tbOpen")->iconText(), QString("Öffnen"));
        window_->cbLagChange(7);
        QCOMPARE(Menu("mnFile")->title(), QString("ファイル(&F)"));
        QCOMPARE(Find<QAction>("tbSave")->iconText(), QString("保存"));
    }

    void calculateAndUndoThroughTheMenus() {
        QVERIFY(window_->OpenFile(Copy("ballscrew.vzt")));
        Trigger(Menu("mnCalculate"), "actCalculate");
        QCOMPARE(S().resultState(), ResultState::Current);
        const double before = S().items()[P::ML].dV;
        TypeValue(P::ML, "75");
        QCOMPARE(S().items()[P::ML].dV, 75.0);
        QVERIFY(Find<QAction>("tbUndo")->isEnabled());
        Trigger(Menu("mnEdit"), "tbUndo");
        QCOMPARE(S().items()[P::ML].dV, before);
        QCOMPARE(S().resultState(), ResultState::Current);  // the calculated inputs again
        Trigger(Menu("mnEdit"), "tbRedo");
        QCOMPARE(S().items()[P::ML].dV, 75.0);
        QCOMPARE(S().resultState(), ResultState::Stale);
    }

    void saveWritesANamedProjectWithoutADialog() {
        const QString path = Copy("ballscrew.vzt");
        QVERIFY(window_->OpenFile(path));
        TypeValue(P::ML, "75");
        QVERIFY(window_->isWindowModified());

        Trigger(Menu("mnFile"), "tbSave");
        // No file dialog (none was answered), no message box: the status bar says it.
        QVERIFY(dialogs_.messages.empty());
        QVERIFY(dialogs_.questions.empty());
        QVERIFY(!window_->isWindowModified());
        QVERIFY(window_->statusBar()->currentMessage().contains(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("ML=75[(kg)]"));
    }

    void saveAsAsksAndTheProjectMovesToTheNewFile() {
        QVERIFY(window_->OpenFile(Copy("conveyor.vzt")));
        const QString copy = File("copy.vzt");
        dialogs_.fileAnswers.push_back(copy.toStdString());
        Trigger(Menu("mnFile"), "actSaveAs");
        QVERIFY(QFile::exists(copy));
        QCOMPARE(QString::fromStdString(S().projectPath()), copy);
        QVERIFY(window_->windowTitle().startsWith("copy.vzt"));
        // Untitled, Save asks as Save As does.
        Trigger(Menu("mnFile"), "actNew");
        const QString untitled = File("untitled.vzt");
        dialogs_.fileAnswers.push_back(untitled.toStdString());
        Trigger(Menu("mnFile"), "tbSave");
        QVERIFY(QFile::exists(untitled));
        QVERIFY(dialogs_.fileAnswers.empty());
    }

    void newAsksAboutUnsavedChangesFirst() {
        QVERIFY(window_->OpenFile(Copy("elevator.vzt")));
        window_->bbCalculateClick();
        TypeValue(P::ML, "12");

        // Cancel: nothing changes.
        dialogs_.saveAnswers.push_back(UserDialogs::SaveChoice::Cancel);
        window_->actNewClick();
        QCOMPARE(dialogs_.questions.size(), size_t(1));
        QCOMPARE(S().mechanism(), Mechanism::Elevator);
        QCOMPARE(S().items()[P::ML].dV, 12.0);

        // Discard: a ball screw in SI with its defaults, untitled, no results, no history.
        dialogs_.saveAnswers.push_back(UserDialogs::SaveChoice::Discard);
        window_->actNewClick();
        QCOMPARE(S().mechanism(), Mechanism::BallScrew);
        QCOMPARE(S().unitSystem(), UnitSystem::SI);
        QVERIFY(S().projectPath().empty());
        QVERIFY(!window_->isWindowModified());
        QCOMPARE(S().resultState(), ResultState::None);
        QVERIFY(!Find<QAction>("tbUndo")->isEnabled());
        QCOMPARE(Find<QTabWidget>("pcModPic")->currentIndex(), 0);
        QVERIFY(Find<QPlainTextEdit>("moRlt")->toPlainText().isEmpty());
    }

    void openRecentListsTheProjectsNewestFirstAndDropsAMissingOne() {
        const QString a = Copy("ballscrew.vzt");
        const QString b = Copy("conveyor.vzt");
        const QString c = Copy("elevator.vzt");
        QVERIFY(window_->OpenFile(a));
        QVERIFY(window_->OpenFile(b));
        QVERIFY(window_->OpenFile(c));
        QVERIFY(window_->OpenFile(a));  // again: first, and once
        const std::vector<std::string> expected = {a.toStdString(), c.toStdString(), b.toStdString()};
        QCOMPARE(window_->recentProjects(), expected);

        // The list lives in the settings: a new window offers it.
        window_.reset();
        QVERIFY(StartAgain());
        QCOMPARE(window_->recentProjects(), expected);
        QMenu* recent = Find<QMenu>("mnRecentMenu");
        QCOMPARE(recent->actions().front()->text(), QString("&1 ballscrew.vzt"));
        recent->actions()[1]->trigger();  // the elevator
        QCOMPARE(S().mechanism(), Mechanism::Elevator);
        QCOMPARE(window_->recentProjects().front(), c.toStdString());

        // A project that is gone is said so and leaves the list.
        QVERIFY(QFile::remove(b));
        QVERIFY(!window_->OpenRecent(2));
        QCOMPARE(dialogs_.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(dialogs_.messages[0]).contains(b));
        QCOMPARE(window_->recentProjects().size(), size_t(2));
        QCOMPARE(S().mechanism(), Mechanism::Elevator);
        Settings settings(settings_->path().toStdString());
        settings.Load();
        QCOMPARE(settings.ReadRecentProjects().size(), size_t(2));
    }

    void numbersAreShownToTheChosenDigits() {
        QVERIFY(window_->OpenFile(Copy("ballscrew.vzt")));
        window_->bbCalculateClick();
        QCOMPARE(window_->shownDigits(), 5);
        // tR = 3 / KP with KP = 70: 0.0428571428571429 s.
        QTableView* results = Find<QTableView>("sgPar3");
        int tR = -1;
        for (int r = 0; r < results->model()->rowCount(); ++r) {
            if (results->model()->index(r, 0).data().toString() == "tR") {
                tR = r;
            }
        }
        QVERIFY(tR >= 0);
        const QModelIndex value = results->model()->index(tR, 1);
        QCOMPARE(value.data(Qt::DisplayRole).toString(), QString("0.042857"));
        QCOMPARE(value.data(Qt::ToolTipRole).toString(), QString("0.0428571428571429"));
        QCOMPARE(value.data(Qt::EditRole).toString(), QString("0.0428571428571429"));
        // The process text is laid out on its page.
        Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("tsCalculation"));
        QVERIFY(Find<QPlainTextEdit>("moRlt")->toPlainText().contains("tR = 3 / KP = 0.042857 (s)"));

        // Through the View menu, and remembered.
        QMenu* digits = Find<QMenu>("mnDigitsMenu");
        for (QAction* a : digits->actions()) {
            if (a->data().toInt() == 3) {
                a->trigger();
            }
        }
        QCOMPARE(value.data(Qt::DisplayRole).toString(), QString("0.0429"));
        QVERIFY(Find<QPlainTextEdit>("moRlt")->toPlainText().contains("= 0.0429 (s)"));
        Trigger(digits, "actDigitsAll");
        QCOMPARE(value.data(Qt::DisplayRole).toString(), QString("0.0428571428571429"));
        window_->SetShownDigits(4);
        window_.reset();
        QVERIFY(StartAgain());
        QCOMPARE(window_->shownDigits(), 4);
    }

    void theKeyboardReachesTheMatchesAndTheDetail() {
        QVERIFY(window_->OpenFile(Copy("ballscrew.vzt")));
        window_->bbCalculateClick();
        auto* pages = Find<QTabWidget>("PageControl1");
        pages->setCurrentWidget(Find<QWidget>("tsMatch"));
        QTableView* matches = Find<QTableView>("sgMotorRlt");

        // Tab from Calculate reaches the matches; Tab does not stay inside a read-only grid.
        auto* calculate = Find<QPushButton>("bbCalculate");
        calculate->setFocus();
        QVERIFY(calculate->hasFocus());
        bool reached = false;
        for (int i = 0; i < 10 && !reached; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = matches->hasFocus();
        }
        QVERIFY(reached);
        QVERIFY(!matches->tabKeyNavigation());

        // Enter on a match opens its detail and the keys follow there.
        matches->setCurrentIndex(matches->model()->index(1, 0));
        QTest::keyClick(matches, Qt::Key_Return);
        QCOMPARE(pages->currentWidget(), Find<QWidget>("tsSingleRlt"));
        QVERIFY(S().detailMotor() >= 0);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr && Find<QWidget>("tsSingleRlt")->isAncestorOf(focus));

        // Tab moves on out of the detail text (it takes no tab characters),
        // and Ctrl+Tab turns the result pages.
        auto* detail = Find<QPlainTextEdit>("meSingleRlt");
        QVERIFY(detail->tabChangesFocus());
        detail->setFocus();
        QTest::keyClick(detail, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(pages->currentWidget() != Find<QWidget>("tsSingleRlt"));
    }
};

QTEST_MAIN(DesktopWindowTest)
#include "DesktopWindowTest.moc"
