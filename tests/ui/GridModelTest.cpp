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

class GridModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void reportsOnlyTheRowsThatChanged() {
        LanguageTables tables(HARVEL_DATA_DIR);
        tables.LoadLanguageTables();
        RecordingDialogs dialogs;
        RecordingCanvas canvas;
        SizingSession session(tables, dialogs, canvas);
        session.Activate();
        GridModel model(session, GridId::Par1);
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy headings(&model, &QAbstractItemModel::headerDataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Nothing changed: nothing to repaint.
        model.Refresh();
        QCOMPARE(data.count(), 0);
        QCOMPARE(headings.count(), 0);

        // One typed value: its row alone, every column of it.
        const int row = session.sgPar1().RowOfItem(P::tA);
        QVERIFY(row > 1);
        session.TypeValue(GridId::Par1, row, "0.25");
        model.Refresh();
        QCOMPARE(data.count(), 1);
        const QModelIndex from = data[0][0].toModelIndex();
        const QModelIndex to = data[0][1].toModelIndex();
        QCOMPARE(from.row(), row - 1);
        QCOMPARE(to.row(), row - 1);
        QCOMPARE(from.column(), 0);
        QCOMPARE(to.column(), model.columnCount() - 1);
        QCOMPARE(model.index(row - 1, 1).data().toString(), QString("0.25"));
        QCOMPARE(headings.count(), 0);
        model.Refresh();
        QCOMPARE(data.count(), 1);

        // Another language: the headings and the names.
        session.ChangeLanguage(6);
        model.Refresh();
        QCOMPARE(headings.count(), 1);
        QCOMPARE(data.count(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString::fromStdString(session.sgPar1().Cell(0, 0)));

        // Another mechanism with other rows: the views start over.
        session.SelectMechanism(Mechanism::Elevator);
        model.Refresh();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), session.sgPar1().RowCount() - 1);
        QCOMPARE(model.index(0, 0).data().toString(), QString::fromStdString(session.sgPar1().Cell(0, 1)));
        const qsizetype changes = data.count();
        model.Refresh();
        QCOMPARE(data.count(), changes);
    }
};

QTEST_MAIN(GridModelTest)
#include "GridModelTest.moc"
