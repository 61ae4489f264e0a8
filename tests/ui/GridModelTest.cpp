// The grid models tell their views only the rows whose texts changed, so a
// Calculate that leaves the inputs as they were repaints no input grid.

#include <QSignalSpy>
#include <QtTest>
#include <clocale>

#include "engine/ProfileCanvas.h"
#include "engine/UserDialogs.h"
#include "model/ParameterCatalogue.h"
#include "ui/GridModel.h"

using namespace harvel;
using harvel::ui::GridModel;

namespace {

// The shipped tables, loaded before anything reads them.
struct ShippedTables {
    LanguageTables tables{HARVEL_DATA_DIR};
    ShippedTables() { tables.LoadLanguageTables(); }
};

// A session on the shipped tables, as the window starts it.
struct ActiveSession : ShippedTables {
    RecordingDialogs dialogs;
    SizingSession session{tables, dialogs};

    ActiveSession() { session.Activate(); }
};

}  // namespace

class GridModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void reportsOnlyTheRowsThatChanged() {
        ActiveSession active;
        SizingSession& session = active.session;
        GridModel model(session, GridId::Par1);
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy headings(&model, &QAbstractItemModel::headerDataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Nothing changed: nothing to repaint, and no columns to fit.
        QVERIFY(!model.Refresh());
        QCOMPARE(data.count(), 0);
        QCOMPARE(headings.count(), 0);

        // One typed value: its row alone, every column of it.
        const int row = session.sgPar1().RowOfItem(P::tA);
        QVERIFY(row > 1);
        session.TypeValue(GridId::Par1, row, "0.25");
        QVERIFY(model.Refresh());
        QCOMPARE(data.count(), 1);
        const QModelIndex from = data[0][0].toModelIndex();
        const QModelIndex to = data[0][1].toModelIndex();
        QCOMPARE(from.row(), row - 1);
        QCOMPARE(to.row(), row - 1);
        QCOMPARE(from.column(), 0);
        QCOMPARE(to.column(), model.columnCount() - 1);
        QCOMPARE(model.index(row - 1, 1).data().toString(), QString("0.25"));
        QCOMPARE(headings.count(), 0);
        QVERIFY(!model.Refresh());
        QCOMPARE(data.count(), 1);

        // Another language: the headings and the names.
        session.ChangeLanguage(6);
        QVERIFY(model.Refresh());
        QCOMPARE(headings.count(), 1);
        QCOMPARE(data.count(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString::fromStdString(session.sgPar1().Cell(0, 0)));

        // Another mechanism with other rows: the views start over.
        session.SelectMechanism(Mechanism::Elevator);
        QVERIFY(model.Refresh());
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), session.sgPar1().RowCount() - 1);
        QCOMPARE(model.index(0, 0).data().toString(), QString::fromStdString(session.sgPar1().Cell(0, 1)));
        const qsizetype changes = data.count();
        QVERIFY(!model.Refresh());
        QCOMPARE(data.count(), changes);
    }

    // A value is shown rounded to the shown digits, in full to the editor;
    // what is shown follows a new text and a new number of digits at once.
    void showsEachTextRoundedToTheShownDigits() {
        ActiveSession active;
        SizingSession& session = active.session;
        GridModel model(session, GridId::Par1);
        const int row = session.sgPar1().RowOfItem(P::tA);
        QVERIFY(row > 1);
        const QModelIndex value = model.index(row - 1, 1);
        model.setShownDigits(5);
        struct Case {
            const char* typed;
            int digits;
            const char* shown;
        };
        const Case cases[] = {
            {"0.0428571428571429", 5, "0.042857"},
            {"0.0428571428571429", 3, "0.0429"},
            {"0.0428571428571429", 0, "0.0428571428571429"},
            {"1591.54943091895", 0, "1591.54943091895"},
            {"1591.54943091895", 5, "1591.5"},
            {"0.20", 5, "0.20"},
            {"0.0428571428571429", 5, "0.042857"},
        };
        for (const Case& c : cases) {
            session.TypeValue(GridId::Par1, row, c.typed);
            model.Refresh();
            model.setShownDigits(c.digits);
            const QString where = QStringLiteral("%1 to %2 digits").arg(c.typed).arg(c.digits);
            QVERIFY2(value.data(Qt::DisplayRole).toString() == QString(c.shown), qPrintable(where));
            QVERIFY2(value.data(Qt::EditRole).toString() == QString(c.typed), qPrintable(where));
        }
    }
};

QTEST_MAIN(GridModelTest)
#include "GridModelTest.moc"
