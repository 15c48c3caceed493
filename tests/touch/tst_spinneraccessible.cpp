/*
 * Tests that a Spinner appears to accessibility clients as a grouping whose children are one spin
 * box per column. The shared Fixture builds a three-column spinner: two numeric columns with
 * names, and a text column without one. Each test reaches the group or a column interface through
 * the accessibility layer. The tests check names, values, ranges, screen rectangles and hit
 * testing, the increase and decrease actions, writes through the value interface, and what a
 * column interface does when it is held across clearColumns.
 */
#include "touch/spinner.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A switch time: hour and minute named, and a mode column with texts and no name of its own.
struct Fixture
{
    // Column indices follow addColumn order: 0 is 0..23, 1 is 0..59 and 2 is 0..2 with three
    // texts. setColumnName is given addColumn's return value, so the tests rely on that value
    // being the new column's index.
    Fixture()
    {
        spinner.setAccessibleName(u"Schakeltijd"_s);
        spinner.setColumnName(spinner.addColumn(0, 23), u"Uur"_s);
        spinner.setColumnName(spinner.addColumn(0, 59), u"Minuut"_s);
        // The action rows expect a decrease at 0 in this column to stay at 0, while the hour
        // column wraps from 23 to 0.
        spinner.addColumn(0, 2, 1, false, {u"Uit"_s, u"Aan"_s, u"Auto"_s});
        spinner.setValue(0, 7);
        spinner.setValue(1, 30);
        spinner.setValue(2, 1);
        spinner.setGeometry(100, 60, 300, 240);
    }
    // Yields nullptr when the spinner has no interface. Callers such as action() dereference the
    // result at once, so they rely on the interface existing.
    QAccessibleInterface *column(int index)
    {
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(&spinner);
        return group ? group->child(index) : nullptr;
    }

    Spinner spinner;
};

} // namespace

class tst_SpinnerAccessible : public QObject
{
    Q_OBJECT

private slots:
    void group();
    void column_data();
    void column();
    void action_data();
    void action();
    void setCurrentValue_data();
    void setCurrentValue();
    void clearedColumnsGoInvalid();
};

void tst_SpinnerAccessible::group()
{
    Fixture f;
    // Index 3 is past the last column. The name is expected to be dropped, so columnName(3) stays
    // empty.
    f.spinner.setColumnName(3, u"Seconde"_s); // no such column: ignored
    QCOMPARE(f.spinner.columnName(3), QString());
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(&f.spinner);
    QVERIFY(group);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), u"Schakeltijd"_s);
    QCOMPARE(group->childCount(), 3);
    // Out-of-range children, above the count or negative, must come back as nullptr rather than a
    // dangling interface.
    QCOMPARE(group->child(3), nullptr);
    QCOMPARE(group->child(-1), nullptr);
}

void tst_SpinnerAccessible::column_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("hour") << 0 << u"Uur"_s << u"7"_s << 0 << 23;
    QTest::newRow("minute") << 1 << u"Minuut"_s << u"30"_s << 0 << 59;
    // A column without its own name is expected to take the group name plus its 1-based position:
    // index 2 gives "Schakeltijd 3". Its value is the text for value 1.
    QTest::newRow("unnamed column shows its text") << 2 << u"Schakeltijd 3"_s << u"Aan"_s << 0 << 2;
}

void tst_SpinnerAccessible::column()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    Fixture f;
    // The spinner is shown and exposed so that mapToGlobal yields real screen coordinates for the
    // rectangle checks below.
    f.spinner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.spinner));
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(&f.spinner);
    QAccessibleInterface *col = f.column(index);
    QVERIFY(col);
    QVERIFY(col->isValid());
    // Pointer equality proves the column interface is cached. Identity is also what makes the
    // childAt comparison below meaningful.
    QCOMPARE(col, f.column(index)); // kept, not made anew on every question
    QCOMPARE(col->parent(), group);
    QCOMPARE(group->indexOfChild(col), index);
    QCOMPARE(col->role(), QAccessible::SpinBox);
    QCOMPARE(col->text(QAccessible::Name), name);
    QCOMPARE(col->text(QAccessible::Value), value);
    QAccessibleValueInterface *v = col->valueInterface();
    QVERIFY(v);
    QCOMPARE(v->currentValue().toInt(), f.spinner.value(index));
    QCOMPARE(v->minimumValue().toInt(), minimum);
    QCOMPARE(v->maximumValue().toInt(), maximum);

    // The rectangle is on the screen, where a finger (or a screen reader's pointer) finds it.
    const QRect local = f.spinner.columnRect(index);
    // The column rectangle is columnRect moved into global coordinates, with its size unchanged.
    QCOMPARE(col->rect(), QRect(f.spinner.mapToGlobal(local.topLeft()), local.size()));
    QCOMPARE(group->childAt(col->rect().center().x(), col->rect().center().y()), col);
}

void tst_SpinnerAccessible::action_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("expectedText");

    const QString up = QAccessibleActionInterface::increaseAction();
    const QString down = QAccessibleActionInterface::decreaseAction();
    // Row values: the hour goes 23 to 0 on increase, and the mode column's texts follow its value
    // (0 reads "Uit", 2 reads "Auto").
    QTest::newRow("increase hour") << 0 << 7 << up << 8 << u"8"_s;
    QTest::newRow("increase hour wraps") << 0 << 23 << up << 0 << u"0"_s;
    QTest::newRow("decrease minute") << 1 << 30 << down << 29 << u"29"_s;
    QTest::newRow("decrease stops at a closed end") << 2 << 0 << down << 0 << u"Uit"_s;
    QTest::newRow("increase mode") << 2 << 1 << up << 2 << u"Auto"_s;
}

void tst_SpinnerAccessible::action()
{
    QFETCH(int, index);
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, expected);
    QFETCH(QString, expectedText);

    Fixture f;
    // setValue's result is asserted, so every start value in the table must lie inside its
    // column's range.
    QVERIFY(f.spinner.setValue(index, start));
    QSignalSpy changed(&f.spinner, &Spinner::valueChanged);
    QAccessibleActionInterface *a = f.column(index)->actionInterface();
    QVERIFY(a);
    QVERIFY(a->actionNames().contains(action));
    a->doAction(action);
    QCOMPARE(f.spinner.value(index), expected);
    QCOMPARE(f.column(index)->text(QAccessible::Value), expectedText);
    // When the action leaves the value as it was (the closed end), no valueChanged may be emitted.
    if (expected == start) {
        QCOMPARE(changed.count(), 0);
    } else {
        QCOMPARE(changed.count(), 1);
        // The signal arguments are the column index, then the new value.
        QCOMPARE(changed.at(0).at(0).toInt(), index);
        QCOMPARE(changed.at(0).at(1).toInt(), expected);
    }
}

void tst_SpinnerAccessible::setCurrentValue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("expected"); // the value the column ends with

    // Rejected writes (out of range, not a number, spinner disabled) leave the fixture values of 7
    // and 30, so expected equals start in those rows.
    QTest::newRow("hour set") << 0 << QVariant(15) << true << 15;
    QTest::newRow("mode set") << 2 << QVariant(2) << true << 2;
    QTest::newRow("hour above the range") << 0 << QVariant(24) << true << 7;
    QTest::newRow("minute below the range") << 1 << QVariant(-1) << true << 30;
    QTest::newRow("not a number") << 1 << QVariant(u"twaalf"_s) << true << 30;
    QTest::newRow("disabled spinner") << 0 << QVariant(15) << false << 7;
}

void tst_SpinnerAccessible::setCurrentValue()
{
    QFETCH(int, index);
    QFETCH(QVariant, value);
    QFETCH(bool, enabled);
    QFETCH(int, expected);

    Fixture f;
    f.spinner.setEnabled(enabled);
    const int start = f.spinner.value(index);
    QSignalSpy changed(&f.spinner, &Spinner::valueChanged);
    f.column(index)->valueInterface()->setCurrentValue(value);
    QCOMPARE(f.spinner.value(index), expected);
    QCOMPARE(f.column(index)->valueInterface()->currentValue().toInt(), expected);
    if (expected == start) {
        QCOMPARE(changed.count(), 0);
    } else {
        // Reported as a user's change is, so the screen acts on it.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), index);
        QCOMPARE(changed.at(0).at(1).toInt(), expected);
    }
    // A disabled spinner must also offer no actions at all.
    if (!enabled)
        QVERIFY(f.column(index)->actionInterface()->actionNames().isEmpty());
}

void tst_SpinnerAccessible::clearedColumnsGoInvalid()
{
    // A reader may hold a column's interface while the screen rebuilds the spinner.
    Fixture f;
    // The interface is taken before the columns go away. The test checks that it reports invalid
    // and ignores use afterwards, rather than reaching into the spinner.
    QAccessibleInterface *col = f.column(2);
    QVERIFY(col && col->isValid());
    f.spinner.clearColumns();
    QCOMPARE(QAccessible::queryAccessibleInterface(&f.spinner)->childCount(), 0);
    QVERIFY(!col->isValid());
    QCOMPARE(col->text(QAccessible::Value), QString());
    // The stale increase must not land anywhere: the column added next must still read 0 and not
    // 1.
    col->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    f.spinner.addColumn(0, 9);
    QCOMPARE(f.spinner.value(0), 0);
}

QTEST_MAIN(tst_SpinnerAccessible)
#include "tst_spinneraccessible.moc"
