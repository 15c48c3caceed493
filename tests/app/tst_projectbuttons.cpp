// The faces of a set of project buttons follow the rows of their state view by Name, also after
// the rows, their names, their order or the table itself changed between two redraws.
#include "app/projectbuttons.h"

#include "data/datatable.h"
#include "data/dataview.h"
#include "touch/iconset.h"
#include "touch/touchbutton.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QColor BevelOn(Qt::red);
const QColor BevelOff(Qt::darkGray);

std::shared_ptr<DataTable> stateTable(const QStringList &names)
{
    auto table = std::make_shared<DataTable>(u"cdsMTSpeedButFont"_s);
    table->createEmpty({DataColumn::declared(u"Name"_s, ColumnType::String, 40),
                        DataColumn::declared(u"Active"_s, ColumnType::Boolean),
                        DataColumn::declared(u"Dim"_s, ColumnType::I4)});
    for (const QString &name : names) {
        const int row = table->appendRow();
        table->setValue(row, 0, name);
        table->setValue(row, 1, false);
        table->setValue(row, 2, 3);
    }
    return table;
}

// Switches on exactly the rows named in `on`, all others off.
void switchOn(DataTable &table, const QStringList &on)
{
    for (int row = 0; row < table.rowCount(); ++row)
        table.setValue(row, 1, on.contains(table.value(row, 0).toString()));
}

// The state of the row that carries `name` (the first such row); nullopt when none does.
std::optional<bool> stateOf(const DataTable &table, const QString &name)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.value(row, 0).toString() == name)
            return table.value(row, 1).toBool();
    }
    return std::nullopt;
}

} // namespace

class tst_ProjectButtons : public QObject
{
    Q_OBJECT

private slots:
    void facesFollowTheirRowsAfterAChange_data();
    void facesFollowTheirRowsAfterAChange();
    void twoRowsOfOneNameTheLaterInViewOrderShows();
};

void tst_ProjectButtons::facesFollowTheirRowsAfterAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("on"); // the rows switched on after the change

    // Each change moves what a stale match of rows to buttons would read: a row index that now
    // holds another name, another table, or a button that no row was matched to.
    QTest::newRow("states only") << u"none"_s << QStringList{u"B"_s};
    QTest::newRow("first row removed, a new one appended") << u"remove first"_s << QStringList{u"C"_s};
    QTest::newRow("reloaded with a row before the others") << u"reload"_s << QStringList{u"B"_s};
    QTest::newRow("two rows swap names") << u"swap names"_s << QStringList{u"A"_s};
    QTest::newRow("rows ordered by name") << u"order"_s << QStringList{u"C"_s};
    QTest::newRow("other table attached") << u"other table"_s << QStringList{u"B"_s, u"D"_s};
    QTest::newRow("button added after a redraw") << u"add button"_s << QStringList{u"D"_s};
}

void tst_ProjectButtons::facesFollowTheirRowsAfterAChange()
{
    QFETCH(QString, change);
    QFETCH(QStringList, on);

    const IconSet icons;
    // X has no button, so that removing or inserting rows before the others moves their index.
    auto table = stateTable({u"X"_s, u"C"_s, u"A"_s, u"B"_s, u"D"_s});
    DataView view(u"cdsMTSpeedButFont"_s);
    view.attach(table);

    // One set with pictures (the speed buttons) and one with bevels (the communication buttons),
    // each with buttons for A, B (two) and C.
    QWidget parent;
    ProjectButtonSet pictures;
    ProjectButtonSet bevels;
    QList<TouchButton *> pictureButtons;
    QList<TouchButton *> bevelButtons;
    auto addButtons = [&](const QString &name) {
        auto *p = new TouchButton(&parent);
        p->setObjectName(name);
        pictures.add(p, true);
        pictureButtons.append(p);
        auto *b = new TouchButton(&parent);
        b->setObjectName(name);
        bevels.add(b, false);
        bevelButtons.append(b);
    };
    for (const QString &name : {u"A"_s, u"B"_s, u"B"_s, u"C"_s})
        addButtons(name);

    // The first redraw matches the rows to the buttons.
    switchOn(*table, {u"A"_s, u"C"_s});
    pictures.applyPictures(view, icons);
    bevels.applyBevels(view, BevelOn, BevelOff);

    if (change == u"remove first") {
        table->removeRow(0);
        table->appendRow(); // as many rows as before, and no name written
    } else if (change == u"reload") {
        DataPacket packet = DataPacket::withColumns(table->columns());
        packet.rows.append(DataPacket::Row{u"E"_s, true, 1});
        for (int row = 0; row < table->rowCount(); ++row)
            packet.rows.append(table->rowValues(row));
        table->openPacket(std::move(packet));
    } else if (change == u"swap names") {
        table->setValue(2, 0, u"B"_s);
        table->setValue(3, 0, u"A"_s);
    } else if (change == u"order") {
        view.setIndexFieldNames(u"Name"_s);
    } else if (change == u"other table") {
        // Built as the first one was: the same number of rows, written as often.
        table = stateTable({u"X"_s, u"B"_s, u"A"_s, u"C"_s, u"D"_s});
        view.attach(table);
    } else if (change == u"add button") {
        addButtons(u"D"_s);
    }
    switchOn(*table, on);
    pictures.applyPictures(view, icons);
    bevels.applyBevels(view, BevelOn, BevelOff);

    for (const TouchButton *b : std::as_const(pictureButtons)) {
        const std::optional<bool> state = stateOf(*table, b->objectName());
        QVERIFY2(state.has_value(), qPrintable(b->objectName()));
        QCOMPARE(b->property("faceActive").toBool(), *state);
        const QImage expected = icons.forState(*state).pixmap(3, QSize(24, 24)).toImage();
        QCOMPARE(b->picture().pixmap(QSize(24, 24)).toImage(), expected);
    }
    for (const TouchButton *b : std::as_const(bevelButtons)) {
        const std::optional<bool> state = stateOf(*table, b->objectName());
        QVERIFY2(state.has_value(), qPrintable(b->objectName()));
        QCOMPARE(b->bevelColor(), *state ? BevelOn : BevelOff);
    }
}

void tst_ProjectButtons::twoRowsOfOneNameTheLaterInViewOrderShows()
{
    const IconSet icons;
    auto table = stateTable({u"B"_s, u"B"_s});
    table->setValue(0, 1, true);
    DataView view(u"cdsMTSpeedButFont"_s);
    view.attach(table);
    QWidget parent;
    ProjectButtonSet pictures;
    auto *b = new TouchButton(&parent);
    b->setObjectName(u"B"_s);
    pictures.add(b, true);

    pictures.applyPictures(view, icons);
    QCOMPARE(b->property("faceActive").toBool(), false); // stored order: the second row

    view.setIndexFieldNames(u"Active"_s); // the row that is off first, the one that is on last
    pictures.applyPictures(view, icons);
    QCOMPARE(b->property("faceActive").toBool(), true);
}

QTEST_MAIN(tst_ProjectButtons)
#include "tst_projectbuttons.moc"
