// The report content dialog through its real widgets: the expanders, the
// rules between the "all" boxes and the per-match boxes, the selection the
// report is written from, the captions of each language and that every text
// fits.
//
// With HARVEL_SCREENSHOT_DIR set, the fitting test also saves pictures of the
// dialog in English and German with each group expanded.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "text/LanguageTables.h"
#include "ui/Harvel_Actions.h"

using harvel::GridRows;
using harvel::LanguageTables;
using harvel::ReportSelection;
using harvel::ui::THarvel_Actions_F;

namespace {

// The suggested-matches grid of a run with three matches (row 0: headings).
const GridRows kThreeMatches = {
    {"Servo", "Motor", "Watt(W)"},
    {"Kelvo-R", "QM-101", "100"},
    {"Kelvo-T", "QM-102", "200"},
    {"Kelvo-RT", "QM-103", "400"},
};

// Finds a widget by object name and type; a widget of that name but another type counts as absent.
// Failure ends the whole test program, so callers can use the result without a null check. QVERIFY
// would not do here, as it returns without a value.
template <typename T>
T* Child(const QWidget* dialog, const QString& name) {
    T* child = dialog->findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no widget %s", qPrintable(name));
    }
    return child;
}

// Box 2 stands for the calculation process, 4 for all matches and 5 for the details of all
// matches; 4 and 5 also head the groups of per-match boxes.
QCheckBox* Section(const QWidget* dialog, int box) {
    return Child<QCheckBox>(dialog, QString("CheckBox%1").arg(box));
}
// The sign tells the state: " +" for a closed group, " - " for an open one. The blanks differ
// between the two and are part of the comparison.
QToolButton* Expander(const QWidget* dialog, int group) {
    return Child<QToolButton>(dialog, QString("StaticText%1").arg(group));
}
// The per-match box of grid row `row` in group 4 or 5.
QCheckBox* Match(const QWidget* dialog, int group, int row) {
    // Rows count from 1 because grid row 0 holds the headings, while the vectors of a
    // ReportSelection count from 0: row 2 is matches[1] or details[1].
    return Child<QCheckBox>(dialog, QString("MatchBox%1_%2").arg(group).arg(row));
}
// Collects whatever check boxes the group's container holds, so boxes left over from an earlier
// Activate would show up in the count.
QList<QCheckBox*> Matches(const QWidget* dialog, int group) {
    return Child<QWidget>(dialog, QString("MatchBoxes%1").arg(group))->findChildren<QCheckBox*>();
}

// A mouse click where a user would click: on a check box's indicator.
void Click(QAbstractButton* button) {
    // A failure here returns from Click only. The calling test is marked as failed but runs on, so
    // later checks may fail as a consequence.
    QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
    QPoint at = button->rect().center();
    // A check box can be much wider than its indicator and text, and a click in the empty part
    // does not toggle it. The centre of the whole widget may lie there, so the style is asked
    // where the indicator is.
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        QStyleOptionButton option;
        option.initFrom(box);
        at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Visibility and sizes mean something only once the window is up: a child's isVisible() is false
// as long as its dialog is hidden. Returns false if the window is not exposed in time.
bool Shown(THarvel_Actions_F& dialog) {
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

}  // namespace

// Each slot builds its own dialog, so no box state passes from one test to the next. What carries
// over between reports is tested by activating the same dialog again.
class ActionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheDetailsListed() {
        THarvel_Actions_F dialog(nullptr);
        QCOMPARE(dialog.objectName(), QString("Harvel_Actions_F"));
        dialog.Activate(kThreeMatches);
        QVERIFY(Shown(dialog));

        // Without language tables the dialog shows its built-in captions, which are partly Chinese
        // and partly English.
        QCOMPARE(dialog.windowTitle(), QString("請選擇存檔的內容"));
        QCOMPARE(Child<QLabel>(&dialog, "stTitle")->text(), QString("Select the content to save"));
        QCOMPARE(Section(&dialog, 4)->text(), QString("全部建議選配"));
        for (int box = 1; box <= 5; ++box) {
            QVERIFY(Section(&dialog, box)->isChecked());
        }
        QCOMPARE(Expander(&dialog, 4)->text(), QString(" +"));
        QCOMPARE(Expander(&dialog, 5)->text(), QString(" - "));
        QCOMPARE(Matches(&dialog, 4).size(), 3);
        QCOMPARE(Matches(&dialog, 5).size(), 3);
        for (int row = 1; row <= 3; ++row) {
            // The boxes of the closed group exist and are checked although hidden, so they count
            // in the selection without the group ever being opened.
            QVERIFY(!Match(&dialog, 4, row)->isVisible());
            QVERIFY(Match(&dialog, 5, row)->isVisible());
            QVERIFY(Match(&dialog, 4, row)->isChecked());
            QVERIFY(Match(&dialog, 5, row)->isChecked());
        }
        // Series and model of the row, two blanks between.
        QCOMPARE(Match(&dialog, 5, 3)->text(), QString("Kelvo-RT  QM-103"));
    }

    void expandersOpenOneGroupAtATime() {
        THarvel_Actions_F dialog(nullptr);
        dialog.Activate(kThreeMatches);
        QVERIFY(Shown(dialog));

        Click(Expander(&dialog, 4));
        QCOMPARE(Expander(&dialog, 4)->text(), QString(" - "));
        QCOMPARE(Expander(&dialog, 5)->text(), QString(" +"));
        QVERIFY(Match(&dialog, 4, 2)->isVisible());
        QVERIFY(!Match(&dialog, 5, 2)->isVisible());

        // Closing the open group does not open the other one: at most one is open, and both may be
        // closed.
        Click(Expander(&dialog, 4));
        QCOMPARE(Expander(&dialog, 4)->text(), QString(" +"));
        QVERIFY(!Match(&dialog, 4, 2)->isVisible());
        QVERIFY(!Match(&dialog, 5, 2)->isVisible());

        // The keyboard works the expander as well.
        Expander(&dialog, 5)->setFocus();
        QTest::keyClick(Expander(&dialog, 5), Qt::Key_Space);
        QCOMPARE(Expander(&dialog, 5)->text(), QString(" - "));
        QVERIFY(Match(&dialog, 5, 1)->isVisible());
    }

    void allBoxesAndMatchBoxesFollowEachOther() {
        THarvel_Actions_F dialog(nullptr);
        dialog.Activate(kThreeMatches);
        QVERIFY(Shown(dialog));

        // Unchecking one match's details unchecks "details of all matches" only.
        Click(Match(&dialog, 5, 2));
        QVERIFY(!Match(&dialog, 5, 2)->isChecked());
        QVERIFY(!Section(&dialog, 5)->isChecked());
        QVERIFY(Section(&dialog, 4)->isChecked());
        QVERIFY(Match(&dialog, 4, 2)->isChecked());
        // Checking it again leaves the "all" box unchecked.
        Click(Match(&dialog, 5, 2));
        QVERIFY(Match(&dialog, 5, 2)->isChecked());
        QVERIFY(!Section(&dialog, 5)->isChecked());
        // Checking the "all" box checks every match of its group.
        Click(Match(&dialog, 5, 1));
        Click(Match(&dialog, 5, 3));
        // At this point match 2 is checked, 1 and 3 are not, and the "all" box is still unchecked
        // from the first click. This click therefore checks it, which brings 1 and 3 back.
        Click(Section(&dialog, 5));
        QVERIFY(Section(&dialog, 5)->isChecked());
        for (int row = 1; row <= 3; ++row) {
            QVERIFY(Match(&dialog, 5, row)->isChecked());
        }
        // Unchecking an "all" box leaves its matches as they are, even hidden.
        Click(Section(&dialog, 4));
        QVERIFY(!Section(&dialog, 4)->isChecked());
        const ReportSelection s = dialog.Selection();
        QVERIFY(!s.allMatches);
        // The "all" flag and the list are independent: allMatches is false here while every entry
        // is true. Code using the selection cannot derive one from the other.
        QCOMPARE(s.matches, std::vector<bool>({true, true, true}));
        // A match unchecked in the hidden matches group: open it and click.
        Click(Expander(&dialog, 4));
        Click(Match(&dialog, 4, 3));
        // The "all" box was unchecked above and stays so when match 3 is unchecked, so this click
        // checks it and match 3 with it.
        Click(Section(&dialog, 4));
        QVERIFY(Match(&dialog, 4, 3)->isChecked());
    }

    void selectionIsWhatTheBoxesShow() {
        THarvel_Actions_F dialog(nullptr);
        dialog.Activate(kThreeMatches);
        QVERIFY(Shown(dialog));

        // Two of the three matches' details, the second match left out of the
        // list, no calculation process.
        Click(Match(&dialog, 5, 1));
        // Group 4 has to be opened before its box is clicked, because Click insists on a visible
        // button. This closes group 5, which is why the details box was clicked first.
        Click(Expander(&dialog, 4));
        Click(Match(&dialog, 4, 2));
        Click(Section(&dialog, 2));
        ReportSelection s = dialog.Selection();
        QVERIFY(s.inputs);
        QVERIFY(!s.process);
        QVERIFY(s.results);
        // Nobody clicked the two "all" boxes: unchecking one match in each group cleared them.
        QVERIFY(!s.allMatches);
        QVERIFY(!s.allDetails);
        QCOMPARE(s.matches, std::vector<bool>({true, false, true}));
        QCOMPARE(s.details, std::vector<bool>({false, true, true}));

        // exec() blocks, so the click is queued beforehand and delivered by the dialog's own event
        // loop. Queued after exec(), it would never run and the test would hang.
        QTimer::singleShot(0, &dialog, [&] { Click(Child<QPushButton>(&dialog, "BitBtn5")); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));

        // The next report: the section boxes carry over, the matches start
        // checked again, and the details are listed.
        dialog.Activate(kThreeMatches);
        QVERIFY(Shown(dialog));
        QVERIFY(!Section(&dialog, 2)->isChecked());
        // The "all" box stays unchecked although its matches are all checked again: it keeps the
        // state of the last report, and the fresh boxes do not set it.
        QVERIFY(!Section(&dialog, 5)->isChecked());
        QVERIFY(Match(&dialog, 5, 1)->isChecked());
        QVERIFY(Match(&dialog, 5, 1)->isVisible());
        QCOMPARE(Matches(&dialog, 5).size(), 3);
        s = dialog.Selection();
        QVERIFY(!s.process);
        QCOMPARE(s.details, std::vector<bool>({true, true, true}));

        QTimer::singleShot(0, &dialog, [&] { Click(Child<QPushButton>(&dialog, "BitBtn6")); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // Escape must end the dialog just as the cancel button does. Each exec() shows the dialog
        // again after the previous one closed it.
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void aRunWithoutMatchesHasNoMatchBoxes() {
        THarvel_Actions_F dialog(nullptr);
        dialog.Activate(kThreeMatches);
        // The second activation has only the heading row, so it must also remove the three boxes
        // per group made by the first.
        dialog.Activate({{"Servo", "Motor"}});
        QVERIFY(Shown(dialog));
        QVERIFY(Matches(&dialog, 4).isEmpty());
        QVERIFY(Matches(&dialog, 5).isEmpty());
        Click(Expander(&dialog, 4));
        Click(Expander(&dialog, 5));
        const ReportSelection s = dialog.Selection();
        QVERIFY(s.matches.empty());
        QVERIFY(s.details.empty());
        // The "all" boxes stay checked with no match to refer to, so a true flag does not promise
        // a non-empty list.
        QVERIFY(s.allMatches && s.allDetails);
    }

    void captionsFollowTheLanguageAtEachActivation() {
        // The dialog works on these tables through a pointer and reads them again at a later
        // Activate. They are declared first so that they outlive it.
        LanguageTables texts(HARVEL_DATA_DIR);
        texts.LoadLanguageTables();
        THarvel_Actions_F dialog(&texts);
        dialog.Activate(kThreeMatches);
        QCOMPARE(dialog.windowTitle(), QString("Select Report Content"));
        QCOMPARE(Section(&dialog, 1)->text(), QString("Input parameters"));
        QCOMPARE(Child<QPushButton>(&dialog, "BitBtn6")->text(), QString("Cancel"));

        // Setting the index alone is not enough: the tables are loaded again for the new language,
        // and the dialog takes the captions over at its next activation.
        texts.LanguageIndex = 6;
        texts.LoadLanguageTables();
        QCOMPARE(Section(&dialog, 1)->text(), QString("Input parameters"));  // until activated
        dialog.Activate(kThreeMatches);
        QCOMPARE(dialog.windowTitle(), QString("Berichtsinhalt auswählen"));
        QCOMPARE(Section(&dialog, 5)->text(), QString("Details aller Kombinationen"));
        QCOMPARE(Child<QPushButton>(&dialog, "BitBtn6")->text(), QString("Abbrechen"));
        // The expanders keep their signs whatever the tables hold.
        QCOMPARE(Expander(&dialog, 5)->text(), QString(" - "));
        QVERIFY(Expander(&dialog, 5)->toolTip().isEmpty());
    }

    // Qt Test pairs this with the slot of the same name without "_data" and runs that once per
    // row. The number is the LanguageIndex; the tag goes into the picture's file name.
    void everyTextFitsInEveryLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("tag");
        QTest::newRow("English") << 0 << "en";
        QTest::newRow("German") << 6 << "de";
        QTest::newRow("Thai") << 5 << "th";
        QTest::newRow("Traditional Chinese") << 1 << "zh";
    }
    void everyTextFitsInEveryLanguage() {
        QFETCH(int, language);
        QFETCH(QString, tag);
        LanguageTables texts(HARVEL_DATA_DIR);
        texts.LanguageIndex = language;
        texts.LoadLanguageTables();
        THarvel_Actions_F dialog(&texts);
        // A long model name, as the catalogue's longest are.
        GridRows rows = kThreeMatches;
        rows.push_back({"Kelvo-RT", "QM-1300-HIGH-INERTIA-BRAKE", "1300"});
        dialog.Activate(rows);
        QVERIFY(Shown(dialog));

        // Measures the dialog as it stands, so it is called once for each open group. A failed
        // check leaves only this lambda, before the picture is saved.
        const auto checkFits = [&](const char* state) {
            auto* scroll = Child<QScrollArea>(&dialog, "ScrollBox");
            QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), state);
            for (QWidget* widget : dialog.findChildren<QWidget*>()) {
                // Hidden widgets are skipped because the layout gives them no valid size. Check
                // boxes, expanders and push buttons all pass as QAbstractButton.
                if (!widget->isVisible() ||
                    !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget))) {
                    continue;
                }
                const QString what = QString("%1 %2 (%3 < %4)")
                                         .arg(state, widget->objectName())
                                         .arg(widget->width())
                                         .arg(widget->minimumSizeHint().width());
                // minimumSizeHint() is the room the caption needs in the current font and style; a
                // smaller widget would cut its text off.
                QVERIFY2(widget->width() >= widget->minimumSizeHint().width(), qPrintable(what));
                QVERIFY2(widget->height() >= widget->minimumSizeHint().height(), qPrintable(what));
            }
            if (qEnvironmentVariableIsSet("HARVEL_SCREENSHOT_DIR")) {
                dialog.grab().save(QString("%1/actions_%2_%3.png")
                                       .arg(qEnvironmentVariable("HARVEL_SCREENSHOT_DIR"), tag, state));
            }
        };
        checkFits("details");
        Click(Expander(&dialog, 4));
        // Lets the pending layout events run, so that the sizes measured next are those with the
        // matches group open.
        QTest::qWait(0);
        checkFits("matches");
    }

    void manyMatchesScrollWithinTheScreen() {
        THarvel_Actions_F dialog(nullptr);
        GridRows rows = {{"Servo", "Motor"}};
        for (int i = 0; i < 60; ++i) {
            rows.push_back({"Kelvo-R", "QM-" + std::to_string(100 + i)});
        }
        dialog.Activate(rows);
        QVERIFY(Shown(dialog));
        // Sixty boxes do not fit on the screen, so the dialog must stop growing at the available
        // height and leave the rest to the scroll area.
        QVERIFY(dialog.height() <= dialog.screen()->availableGeometry().height());
        auto* scroll = Child<QScrollArea>(&dialog, "ScrollBox");
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The last box can be scrolled to and clicked.
        QCheckBox* last = Match(&dialog, 5, 60);
        // isVisible() is also true for a box scrolled out of view, so the check in Click would not
        // notice; the box has to be brought into the viewport first.
        scroll->ensureWidgetVisible(last);
        Click(last);
        // Row 60 is the last entry, details[59].
        QCOMPARE(dialog.Selection().details.back(), false);
        QVERIFY(!Section(&dialog, 5)->isChecked());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ActionsDialogTest)
#include "ActionsDialogTest.moc"
