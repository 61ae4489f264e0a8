// The main window driven as a user drives it: real widgets, real key and
// mouse events, offscreen. The shipped language tables and drawings are read
// from the build's program folder; the settings file lives in a folder of the
// test's own.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <memory>

#include "engine/UserDialogs.h"
#include "model/DensityTable.h"
#include "model/MotorCatalogue.h"
#include "ui/GridModel.h"
#include "ui/Harvel.h"
#include "ui/Harvel_About.h"
#include "ui/Harvel_Inertia.h"
#include "ui/MechanismPage.h"

using namespace harvel;
using namespace harvel::ui;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> settings_;
    std::unique_ptr<THarvel_F> window_;
    RecordingDialogs dialogs_;

    template <typename T>
    T* Find(const char* name) {
        T* found = window_->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no %s", name);
        }
        return found;
    }

    void Start() {
        window_ = std::make_unique<THarvel_F>(HARVEL_PROGRAM_DIR, settings_->path(), &dialogs_);
        window_->resize(1366, 768);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    SizingSession& S() { return window_->session(); }

    QTableView* Par1() { return Find<QTableView>("sgPar1"); }

    int RowOf(int item) { return S().sgPar1().RowOfItem(item) - 1; }

    // Clicks a cell of a grid view, as a user selects it.
    void Click(QTableView* view, int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    QLineEdit* ValueEditor(QTableView* view) {
        auto* edit = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        if (edit == nullptr) {
            if (auto* combo = qobject_cast<QComboBox*>(view->indexWidget(view->currentIndex()))) {
                edit = combo->lineEdit();
            }
        }
        return edit;
    }

    // Opens the value cell of `item` and types `text` over it, key by key.
    void Type(int item, const QString& text) {
        Click(Par1(), RowOf(item), 1);
        QLineEdit* edit = ValueEditor(Par1());
        QVERIFY(edit != nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    bool TabShown(const char* tabs, const char* page) {
        auto* widget = Find<QTabWidget>(tabs);
        return widget->isTabVisible(widget->indexOf(Find<QWidget>(page)));
    }

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void init() {
        settings_ = std::make_unique<QTemporaryDir>();
        dialogs_ = RecordingDialogs();
        Start();
    }

    void cleanup() { window_.reset(); }

    // A 1366 x 768 screen less a title bar and a panel leaves about 700
    // pixels: the window asks no more in any language (the Options page
    // scrolls where its notes would make it taller).
    void theWindowFitsALowScreenInEveryLanguage() {
        auto* language = Find<QComboBox>("cbLag");
        for (int l = 0; l < kLanguageCount; ++l) {
            language->setCurrentIndex(l);
            QApplication::processEvents();
            const QSize least = window_->minimumSizeHint();
            QVERIFY2(
                least.height() <= 700 && least.width() <= 1366,
                qPrintable(
                    QString("language %1: at least %2 x %3").arg(l).arg(least.width()).arg(least.height())));
        }
    }

    void theViewWithTheKeysIsFramedInTheHighlight() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTableView* grid = Par1();
        auto* memo = Find<QPlainTextEdit>("moRlt");
        const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        // Two pixels of the highlight on each side of the frame, while the
        // view has the keys, and none once another view has them.
        const auto framed = [&](QWidget* view) {
            const QImage image = view->grab().toImage();
            const int x = image.width() - 1;
            const int y = image.height() / 2;
            return image.pixelColor(0, y) == highlight && image.pixelColor(1, y) == highlight &&
                   image.pixelColor(x, y) == highlight && image.pixelColor(x - 1, y) == highlight;
        };
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QVERIFY(framed(grid));
        Find<QComboBox>("cbLag")->setFocus();
        QTRY_VERIFY(!grid->hasFocus());
        QVERIFY(!framed(grid));
        QVERIFY(!framed(memo));
    }

    void startsInEnglishWithTheBallScrewInSi() {
        QCOMPARE(S().tables().LanguageIndex, 0);
        QCOMPARE(S().mechanism(), Mechanism::BallScrew);
        QCOMPARE(S().unitSystem(), UnitSystem::SI);
        QVERIFY(Find<QAction>("tbSI")->isChecked());
        QCOMPARE(Find<QComboBox>("cbLag")->currentIndex(), 0);
        QCOMPARE(Find<QLabel>("stModeName")->text(), Q(S().tables().GetMessageText("Harvel_F", 1, "")));
        // 19 inputs of the ball screw (the jerk limitation among them), the
        // hidden tabs hidden.
        QCOMPARE(Par1()->model()->rowCount(), 19);
        for (const char* page : {"tsPar2", "tsPar3x", "TabSheet11"}) {
            QVERIFY2(!TabShown("PageControl2", page), page);
        }
        for (const char* page : {"tsSingleRlt", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet6"}) {
            QVERIFY2(!TabShown("PageControl1", page), page);
        }
        QCOMPARE(Find<QAction>("tbOpen")->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(Find<QAction>("tbSave")->shortcut(), QKeySequence(QKeySequence::Save));
        QVERIFY(!Find<QAction>("ToolButton8")->isVisible());
        // The abbreviations of items 0 and 1 come from the Δ symbol.
        QCOMPARE(Q(S().items()[P::DeltaS].Abbr), QStringLiteral("ΔS"));
    }

    void typingUpdatesTheValueAsTheUserTypes() {
        Type(P::V, "12");
        // Still editing: the value already follows.
        QVERIFY(ValueEditor(Par1()) != nullptr);
        QCOMPARE(S().items()[P::V].dV, 12.0);
        QTest::keyClick(ValueEditor(Par1()), Qt::Key_Backspace);
        QCOMPARE(S().items()[P::V].dV, 1.0);

        // A text that is not a number marks the cell and says why; the value stays.
        QTest::keyClicks(ValueEditor(Par1()), "x");
        QCOMPARE(S().items()[P::V].dV, 1.0);
        const QModelIndex cell = Par1()->model()->index(RowOf(P::V), 1);
        QVERIFY(cell.data(Qt::BackgroundRole).isValid());
        QVERIFY(cell.data(Qt::ToolTipRole).toString().contains("1x"));

        // Down moves the editor to the next row.
        QTest::keyClick(ValueEditor(Par1()), Qt::Key_Down);
        QCOMPARE(Par1()->currentIndex().row(), RowOf(P::V) + 1);
        QVERIFY(ValueEditor(Par1()) != nullptr);
        QTest::keyClick(ValueEditor(Par1()), Qt::Key_Up);
        QCOMPARE(Par1()->currentIndex().row(), RowOf(P::V));
    }

    void calculateWithABadCellSelectsItAndListsNoMatch() {
        Type(P::tA, "0,3");
        QTest::mouseClick(Find<QPushButton>("bbCalculate"), Qt::LeftButton);
        QVERIFY(!S().inputCheckPassed());
        QCOMPARE(S().sgMotorRlt().RowCount(), 1);
        QCOMPARE(Par1()->currentIndex().row(), RowOf(P::tA));
        QCOMPARE(Par1()->currentIndex().column(), 1);
        QVERIFY(Find<QPlainTextEdit>("moRlt")->toPlainText().contains("tA"));
    }

    void unitChoiceAndUnitSystems() {
        Click(Par1(), RowOf(P::V), 2);
        auto* combo = qobject_cast<QComboBox*>(Par1()->indexWidget(Par1()->currentIndex()));
        QVERIFY(combo != nullptr);
        const int choice = combo->findText("cm/sec");
        QVERIFY(choice >= 0);
        combo->setCurrentIndex(choice);
        emit combo->activated(choice);
        QCOMPARE(Q(S().items()[P::V].asNowUnit), QStringLiteral("cm/sec"));
        // The unit cell shows it as every unit is shown, in parentheses.
        QCOMPARE(Par1()->model()->index(RowOf(P::V), 2).data().toString(), QStringLiteral("(cm/sec)"));
        // 10 m/min = 1/6 m/s = 16.67 cm/s: the same speed, in the chosen unit.
        QCOMPARE(S().items()[P::V].dV, 1000.0 / 60.0);

        Find<QAction>("tbMI")->trigger();
        QCOMPARE(Par1()->model()->index(RowOf(P::V), 2).data().toString(), QStringLiteral("(ft/min)"));
        // 200 mm = 7.874 inch.
        QCOMPARE(Par1()->model()->index(RowOf(P::S), 1).data(Qt::EditRole).toString(),
                 QStringLiteral("7.8740157480315"));
        QCOMPARE(Find<QTableView>("sgMotor")->model()->headerData(4, Qt::Horizontal).toString(),
                 Q(S().tables().GetMessageText("Harvel_F", 19, "Ttyp 額定扭矩(lb.ft)")));
        Find<QAction>("tbSI")->trigger();
        // Back in SI: the unit the user chose and the texts as they were.
        QCOMPARE(Par1()->model()->index(RowOf(P::V), 2).data().toString(), QStringLiteral("(cm/sec)"));
        QCOMPARE(S().items()[P::V].dV, 1000.0 / 60.0);
        QCOMPARE(Par1()->model()->index(RowOf(P::S), 1).data().toString(), QStringLiteral("200"));
        QCOMPARE(S().items()[P::S].dV, 200.0);
        // The motor table shows the catalogue's SI numbers again (first motor's rated torque).
        QCOMPARE(Find<QTableView>("sgMotor")->model()->index(0, 4).data().toString(),
                 QStringLiteral("0.318"));
    }

    void pictureCalculateAndTheThirdMatchsDetail() {
        auto* pictures = Find<QTabWidget>("pcModPic");
        pictures->setCurrentIndex(4);
        QCOMPARE(S().mechanism(), Mechanism::WheelCart);
        QCOMPARE(Find<QLabel>("stModeName")->text(), Q(S().tables().GetMessageText("Harvel_F", 5, "自走車")));
        pictures->setCurrentIndex(0);
        QCOMPARE(Par1()->model()->rowCount(), 19);

        QTest::mouseClick(Find<QPushButton>("bbCalculate"), Qt::LeftButton);
        QVERIFY(S().inputCheckPassed());
        auto* matches = Find<QTableView>("sgMotorRlt");
        QVERIFY(matches->model()->rowCount() >= 3);
        QVERIFY(Find<QLabel>("stRlt")->text().contains(QString::number(matches->model()->rowCount())));
        QVERIFY(!Find<QPlainTextEdit>("moRlt")->toPlainText().isEmpty());

        // The third match, on the page of the matches.
        Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("tsMatch"));
        const QString model = matches->model()->index(2, 1).data().toString();
        const QRect third = matches->visualRect(matches->model()->index(2, 1));
        QTest::mouseClick(matches->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(matches->viewport(), Qt::LeftButton, {}, third.center());
        QVERIFY(TabShown("PageControl1", "tsSingleRlt"));
        QCOMPARE(Find<QTabWidget>("PageControl1")->currentWidget(), Find<QWidget>("tsSingleRlt"));
        const QStringList lines = Find<QPlainTextEdit>("meSingleRlt")->toPlainText().split('\n');
        QCOMPARE(lines.front(), model);
        // Its own lines follow the report: the final checks name the model.
        QVERIFY(lines.mid(1 + static_cast<int>(S().vsReport().size())).contains(model));
    }

    void replaceDensityFromTheTable() {
        Type(P::Rho, "1");
        QCOMPARE(S().items()[P::Rho].dV, 1.0);
        auto* pages = Find<QTabWidget>("PageControl2");
        pages->setCurrentWidget(Find<QWidget>("tsDensity"));
        auto* density = Find<QTableView>("sgDensity");
        QVERIFY(!Find<QPushButton>("bbReplace")->isEnabled());
        // A heading names a group: clicking it chooses nothing.
        Click(density, harvel::DensityRowOfMessage(harvel::kMsgDensityElements) - 1, 0);
        QVERIFY(!Find<QPushButton>("bbReplace")->isEnabled());
        QVERIFY(density->columnSpan(harvel::DensityRowOfMessage(harvel::kMsgDensityElements) - 1, 0) > 1);
        Click(density, harvel::DensityRowOfMessage(41) - 1, 1);  // iron, 7870 kg/m³
        QTest::mouseClick(Find<QPushButton>("bbReplace"), Qt::LeftButton);
        QCOMPARE(S().items()[P::Rho].dV, 7870.0);
        QCOMPARE(Par1()->model()->index(RowOf(P::Rho), 1).data().toString(), QStringLiteral("7870"));
        QCOMPARE(density->model()->index(harvel::DensityRowOfMessage(41) - 1, 2).data().toString(),
                 QStringLiteral("kg/m³"));
    }

    // Each hot spot opens the calculator on its own part: the reducer JR as
    // a pair of gears of its size (of the project's density) held to 1/RN,
    // the coupling JC as a hollow cylinder; each comes back as it was left;
    // an imperial project asks inches and shows lb·ft².
    void hotSpotOpensEachPartAsItsOwn() {
        struct Seen {
            int mode = -1;
            QString unit;  // of the driving gear's diameter D1
            QString note;
            QString result;
        };
        auto open = [this](const char* spot, bool take) {
            auto seen = std::make_shared<Seen>();
            QTimer::singleShot(0, this, [this, seen, take] {
                THarvel_Inertia_F* dialog = window_->inertiaDialog();
                QVERIFY(dialog->isVisible());
                seen->mode = dialog->findChild<QComboBox*>("cbMode")->currentIndex();
                for (const char* name : {"sgWeight", "sgInertia"}) {
                    const QAbstractItemModel* grid = dialog->findChild<QTableView*>(name)->model();
                    for (int row = 0; row < grid->rowCount(); ++row) {
                        if (grid->index(row, 0).data().toString() == "D1") {
                            seen->unit = grid->index(row, 2).data().toString();
                        }
                    }
                }
                auto* note = dialog->findChild<QLabel*>("stRatioNote");
                seen->note = note->isVisible() ? note->text() : QString();
                seen->result = dialog->findChild<QLabel*>("stIrlt")->text();
                QTest::mouseClick(dialog->findChild<QPushButton*>(take ? "bbReplace" : "bbCancel"),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(Find<HotSpot>(spot), Qt::LeftButton);
            return *seen;
        };
        // Gears of 30 and 60 mm, 15 mm wide, 20 and 40 teeth:
        // I = m1 D1² / 8 + (20/40)² m2 D2² / 8, mk = π Dk² / 4 W ρ.
        const double rho = S().DensitySI();
        const double pi = 3.141592653589793;
        const double m1 = pi * 0.03 * 0.03 / 4 * 0.015 * rho;
        const double m2 = pi * 0.06 * 0.06 / 4 * 0.015 * rho;
        const double gears = m1 * 0.03 * 0.03 / 8 + 0.25 * m2 * 0.06 * 0.06 / 8;
        Seen jr = open("img1_JR", true);
        QCOMPARE(jr.mode, 4);
        QCOMPARE(jr.unit, QString("m"));
        QVERIFY2(jr.note.contains("G1/G2 = 0.5") && jr.note.contains("1/RN = 1"), qPrintable(jr.note));
        QVERIFY(std::abs(S().items()[P::JR].dV - gears) < 1e-12 * gears);
        QCOMPARE(Par1()->model()->index(RowOf(P::JR), 1).data(Qt::EditRole).toString(),
                 Q(S().sgPar1().Cell(1, RowOf(P::JR) + 1)));

        // The coupling is its own part; Cancel changes nothing.
        const double js = S().items()[P::JC].dV;
        const Seen jc = open("img1_JC", false);
        QCOMPARE(jc.mode, 1);
        QCOMPARE(S().items()[P::JC].dV, js);

        // 1/RN = 0.5 is the gears' ratio: no note. In MI the same gears in
        // inches, the inertia in lb·ft² (1 lb·ft² = 0.45359237 kg × 0.3048² m²).
        Type(P::RN, "0.5");
        window_->SetUnitSystem(UnitSystem::MI);
        jr = open("img1_JR", true);
        QCOMPARE(jr.mode, 4);
        QCOMPARE(jr.unit, QString("inch"));
        QCOMPARE(jr.note, QString());
        QVERIFY2(jr.result.contains("lb·ft²"), qPrintable(jr.result));
        const double lbft2 = gears / (0.45359237 * 0.3048 * 0.3048);
        QVERIFY2(std::abs(S().items()[P::JR].dV - lbft2) < 1e-9 * lbft2,
                 qPrintable(QString::number(S().items()[P::JR].dV, 'g', 17)));

        // Cancel on the shaft changes nothing; the gearbox spot does nothing.
        const double before = S().items()[P::JS].dV;
        QCOMPARE(open("img1_JS", false).mode, 0);
        QCOMPARE(S().items()[P::JS].dV, before);
        QVERIFY(!Find<HotSpot>("Image45")->isEnabled());

        // The calculator starts from the project's density, in kg/m³
        // whatever unit the project shows it in.
        window_->SetUnitSystem(UnitSystem::SI);
        Type(P::Rho, "2700");
        QTimer::singleShot(0, this, [this] {
            THarvel_Inertia_F* dialog = window_->inertiaDialog();
            QCOMPARE(dialog->calculator().Items[harvel::IX::Rho].dV, 2700.0);
            QTest::mouseClick(dialog->findChild<QPushButton*>("bbCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Find<HotSpot>("img1_JR"), Qt::LeftButton);
        window_->SetUnitSystem(UnitSystem::MI);  // 2700 kg/m³ in lb/inch³
        QTimer::singleShot(0, this, [this] {
            THarvel_Inertia_F* dialog = window_->inertiaDialog();
            QVERIFY(std::abs(dialog->calculator().Items[harvel::IX::Rho].dV - 2700) < 1e-9);
            QTest::mouseClick(dialog->findChild<QPushButton*>("bbCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Find<HotSpot>("img1_JR"), Qt::LeftButton);
    }

    // A ratio above 1 is a speed-up: its cell and its open editor are tinted
    // with the note as it is typed, before any Calculate; typed back to a
    // reducer, the tint goes; a refused text takes the refusal's tint.
    void aRatioAboveOneIsTintedAsItIsTyped() {
        Type(P::RN, "20");
        QLineEdit* edit = ValueEditor(Par1());
        QVERIFY(edit != nullptr);
        const QModelIndex cell = Par1()->model()->index(RowOf(P::RN), 1);
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), GridModel::NoteTint());
        QVERIFY(cell.data(Qt::ToolTipRole).toString().contains("i = 1 : 20"));
        QVERIFY(cell.data(Qt::ToolTipRole).toString().contains("speed-up"));
        QCOMPARE(edit->palette().color(QPalette::Base), GridModel::NoteTint());
        QVERIFY(edit->toolTip().contains("speed-up"));
        QCOMPARE(S().resultState(), ResultState::None);

        edit->selectAll();
        QTest::keyClicks(edit, "0.05");
        QVERIFY(cell.data(Qt::BackgroundRole).value<QColor>() != GridModel::NoteTint());
        QCOMPARE(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
        QVERIFY(edit->toolTip().isEmpty());

        QTest::keyClicks(edit, "x");
        QCOMPARE(edit->palette().color(QPalette::Base), GridModel::RefusedTint());
        QVERIFY(edit->toolTip().contains("0.05x"));
    }

    // Every text of the main window that the caption pass relabels has an
    // entry in every shipped language.
    void everyCaptionIsInEveryLanguage() {
        // Texts that are the same in every language or that the window sets
        // itself: the mechanism's name, the "~" between the range bounds, the
        // unit systems, the picture page numbers, and developer pages and
        // buttons that nothing shows.
        const QStringList untranslated = {
            "stModeName", "Label1", "tbSI", "tbMI", "ToolButton9", "TabSheet3", "TabSheet4", "TabSheet6",
            "tsModPic1", "tsModPic2", "tsModPic3", "tsModPic4", "tsModPic5", "tsModPic6", "tsModPic7",
            // message texts, not captions
            "stResultsStale", "stProfileStale", "statusLine", "tsExplorer", "stExplorer", "bbUseRatio",
            "stCatalogue", "bbOpenCatalogue", "bbExportCatalogue", "stCatalogueFacts", "stCatalogueHint",
            "stMatchCatalogue", "actOpenCatalogue", "actExportCatalogue", "tsGearboxes", "bbOpenGearboxes",
            "stGearboxFacts", "stPairEfficiency", "stPairs", "bbUsePair", "stCurrentLimit", "lbShowPairs",
            "stPairsPage"};
        QStringList names;
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            if (label->window() == window_.get() && !label->objectName().isEmpty() &&
                !label->text().isEmpty())
                names << label->objectName();
        }
        for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
            if (button->window() == window_.get() && !button->objectName().isEmpty() &&
                !button->text().isEmpty())
                names << button->objectName();
        }
        for (QAction* action : window_->findChildren<QAction*>()) {
            if (!action->objectName().isEmpty() && !action->isSeparator() && !action->text().isEmpty())
                names << action->objectName();
        }
        for (QTabWidget* tabs : window_->findChildren<QTabWidget*>()) {
            if (tabs->window() != window_.get())
                continue;
            for (int i = 0; i < tabs->count(); ++i)
                names << tabs->widget(i)->objectName();
        }
        names.removeDuplicates();
        QVERIFY(names.contains("bbCalculate") && names.contains("tbOpen") && names.contains("tsMatch"));
        for (int language = 0; language < kLanguageCount; ++language) {
            LanguageTables tables(HARVEL_PROGRAM_DIR);
            tables.LanguageIndex = language;
            tables.LoadLanguageTables();
            for (const QString& name : names) {
                if (untranslated.contains(name))
                    continue;
                QVERIFY2(tables.ComponentCaption("Harvel_F", name.toStdString(), "\x01") != "\x01",
                         qPrintable(QString("%1 in language %2").arg(name).arg(language)));
            }
        }
    }

    // Qt's own buttons, the about box, the language list and the memos'
    // font follow the window's language.
    void qtTextsTheAboutBoxAndTheMemoFontFollowTheLanguage() {
        auto* languages = Find<QComboBox>("cbLag");
        QCOMPARE(languages->itemText(4), QString("5. 한국어"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        THarvel_About_F* about = window_->aboutDialog();
        QCOMPARE(about->windowTitle(), QString("About Harvel"));

        languages->setCurrentIndex(6);
        QCOMPARE(about->windowTitle(), QString("Über Harvel"));
        // One product name in every language: the title is the program's.
        QVERIFY2(window_->windowTitle().endsWith(QString("[*] \u2013 Harvel")),
                 qPrintable(window_->windowTitle()));
        QVERIFY2(about->findChild<QLabel*>("Version")->text().startsWith("Auslegung von Servomotor"),
                 qPrintable(about->findChild<QLabel*>("Version")->text()));
        QVERIFY(about->findChild<QLabel*>("Copyright")->text().contains("Independent JPEG Group"));
        const QString germanQt = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm";
        if (QFile::exists(germanQt)) {
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        } else {
            qWarning("%s is not installed: Qt's own texts stay English", qPrintable(germanQt));
        }

        // Thai: the Latin parts stay in the fixed-width family of every
        // language, the Thai letters come from a Thai family after it.
        const QString fixed = QFontInfo(Find<QPlainTextEdit>("moRlt")->font()).family();
        languages->setCurrentIndex(5);
        const QStringList thai = Find<QPlainTextEdit>("moRlt")->font().families();
        QCOMPARE(thai.value(0), fixed);
        if (QFontDatabase::hasFamily("Loma")) {
            QCOMPARE(thai.value(1), QString("Loma"));
        }
        // Qt ships no Thai: the buttons and the file dialog's words come
        // from Harvel's tables; Qt's other texts stay English.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("ยกเลิก"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("ใช่"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QString("ชื่อไฟล์:"));
        QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Date Modified"), QString("วันที่แก้ไข"));
        QCOMPARE(QCoreApplication::translate("QMessageBox", "Show Details..."), QString("Show Details..."));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Cancel"), QString("Cancel"));  // not a button
        {
            QMessageBox box(QMessageBox::Question, "Harvel", "?", QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("ใช่"));
            QCOMPARE(box.button(QMessageBox::No)->text(), QString("ไม่ใช่"));
            QFileDialog files(window_.get());
            files.setOption(QFileDialog::DontUseNativeDialog);
            QCOMPARE(files.findChild<QLabel*>("fileNameLabel")->text().remove('&'), QString("ชื่อไฟล์:"));
            QCOMPARE(files.findChild<QLabel*>("lookInLabel")->text(), QString("ค้นหาใน:"));
        }

        languages->setCurrentIndex(0);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        QCOMPARE(about->windowTitle(), QString("About Harvel"));
        QVERIFY(!Find<QPlainTextEdit>("moRlt")->font().families().contains("Loma"));
    }

    void languageChangeDiagnosticsAndClose() {
        auto* languages = Find<QComboBox>("cbLag");
        languages->setCurrentIndex(6);
        QCOMPARE(S().tables().LanguageIndex, 6);
        const QString german = Q(S().tables().ComponentCaption("Harvel_F", "tbOpen", "Open"));
        QVERIFY(german != "Open");
        QCOMPARE(Find<QAction>("tbOpen")->text(), german);
        QCOMPARE(Find<QLabel>("stModeName")->text(), Q(S().tables().GetMessageText("Harvel_F", 1, "")));
        QCOMPARE(languages->currentIndex(), 6);

        QApplication::setActiveWindow(window_.get());
        QTest::keyClick(window_.get(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(S().DiagnosticsOn());
        QVERIFY(TabShown("PageControl2", "tsPar2"));
        QTest::keyClick(window_.get(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!S().DiagnosticsOn());
        QVERIFY(!TabShown("PageControl2", "tsPar2"));

        window_->close();
        QFile settings(settings_->filePath("Harvel.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(settings.readAll());
        QVERIFY2(text.contains("Lag=6"), qPrintable(text));

        // The next start reads it.
        Start();
        QCOMPARE(S().tables().LanguageIndex, 6);
        QCOMPARE(Find<QComboBox>("cbLag")->currentIndex(), 6);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
