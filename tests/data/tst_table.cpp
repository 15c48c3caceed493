/*
 * Tests for a shared table read through several cursors. Each test builds a table behind a shared
 * pointer and opens views on it with attach or bind; each view keeps its own current row, order
 * and filter, and edits made through any view are seen by all. The two helpers build the usual
 * member table and walk a view to its end. The tests cover partial-key search, ordering, record
 * numbers, master-detail links, edits, derived columns, name lookups, the store hook, deletes,
 * reloads and closed tables.
 */
#include "data/dataerror.h"
#include "data/datatable.h"
#include "data/dataview.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Row n gets Group n % 3 and Address 10 - n, so for {A, B, C, D} the groups are 0, 1, 2, 0 and the
// addresses 10, 9, 8, 7. The tests' filters rely on this: "Address=10 and Group=0" selects only A,
// and "Address=8 and Group=2" selects only C.
std::shared_ptr<DataTable> membersTable(const QStringList &ids)
{
    auto table = std::make_shared<DataTable>(u"cdsMembers"_s);
    table->createEmpty({DataColumn::declared(u"MemberID"_s, ColumnType::String, 20),
                        DataColumn::declared(u"Name"_s, ColumnType::String, 100),
                        DataColumn::declared(u"Group"_s, ColumnType::I4),
                        DataColumn::declared(u"Address"_s, ColumnType::I4)});
    int n = 0;
    for (const QString &id : ids) {
        const int row = table->appendRow();
        table->setValue(row, 0, id);
        table->setValue(row, 1, u"Name of "_s + id);
        table->setValue(row, 2, n % 3);
        table->setValue(row, 3, 10 - n);
        ++n;
    }
    return table;
}

// Starts at the first visible row and leaves the view at end of table. A caller that needs a
// current row afterwards must move the view again.
QStringList walk(DataView &view, const QString &column = u"MemberID"_s)
{
    QStringList values;
    for (view.first(); !view.eof(); view.next())
        values.append(view.fieldText(column));
    return values;
}

} // namespace

class TestTable : public QObject
{
    Q_OBJECT

private slots:
    void partialKeyLocate_data();
    void partialKeyLocate();
    void locateInOneViewNeverMovesAnother();
    void orderKeepsStoredOrderOnTies();
    void recordNumbersAndEndOfTable();
    void masterDetail();
    void editThroughOneViewSeenByAll();
    void derivedColumns();
    void nameLookupsKeepTheirMeaning_data();
    void nameLookupsKeepTheirMeaning();
    void storeHook();
    void appendAndDelete();
    void reloadKeepsViewsUsable();
    void closedTable();
};

// Each row is a set of stored keys, the text searched with partialKey and case sensitivity, and
// the key the search should land on.
void TestTable::partialKeyLocate_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("found"); // empty: not found

    QTest::newRow("exact wins over longer key")
        << QStringList{u"M10"_s, u"M1"_s, u"M2"_s} << u"M1"_s << u"M1"_s;
    // Both keys begin with M1. M10 sorts before M11, so it is the one found.
    QTest::newRow("smallest longer key") << QStringList{u"M11"_s, u"M10"_s} << u"M1"_s << u"M10"_s;
    QTest::newRow("case counts") << QStringList{u"m1"_s} << u"M1"_s << QString();
    QTest::newRow("nothing begins with it") << QStringList{u"A1"_s, u"B2"_s} << u"C"_s << QString();
    QTest::newRow("beyond the last key") << QStringList{u"A1"_s} << u"Z"_s << QString();
    // Empty text is a prefix of every key, so the search lands on the first key in index order, A,
    // not on the first stored row, B.
    QTest::newRow("empty text finds the first") << QStringList{u"B"_s, u"A"_s} << QString() << u"A"_s;
}

void TestTable::partialKeyLocate()
{
    QFETCH(QStringList, members);
    QFETCH(QString, searched);
    QFETCH(QString, found);
    auto table = membersTable(members);
    DataView lookup(u"cdsLookup1"_s);
    lookup.attach(table);
    lookup.setIndexFieldNames(u"MemberID"_s);
    // The view is moved to its last row first, so a failed search can be shown to leave it there.
    // For {M10, M1, M2} in MemberID order, the last row is M2.
    lookup.last();
    const QString before = lookup.fieldText(u"MemberID");
    const bool ok = lookup.locate(u"MemberID"_s, searched, {.partialKey = true, .caseInsensitive = false});
    QCOMPARE(ok, !found.isEmpty());
    QCOMPARE(lookup.fieldText(u"MemberID"), ok ? found : before);

    // The same answer without the order's shortcut (stored order, row by row).
    DataView plain(u"plain"_s);
    plain.attach(table);
    plain.setIndexFieldNames(u"MemberID;Name"_s);
    // Only success has to agree between the two views. The row found is compared only when the
    // search succeeds.
    QCOMPARE(plain.locate(u"MemberID"_s, searched, {.partialKey = true, .caseInsensitive = false}), ok);
    if (ok)
        QCOMPARE(plain.fieldText(u"MemberID"), found);
}

// One bound view and two attached views on the same rows. Moving, searching or filtering one view
// must not change which row the others show.
void TestTable::locateInOneViewNeverMovesAnother()
{
    auto table = membersTable({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    DataView members(u"cdsMembers"_s), lookup(u"cdsLookup1"_s), incoming(u"cdsIncoming"_s);
    members.bind(table);
    lookup.attach(table);
    incoming.attach(table);
    // Record numbers start at 1 and follow stored order, so 2 is B.
    members.setRecNo(2);
    QVERIFY(lookup.locate(u"MemberID"_s, u"D"_s));
    incoming.setFilter(u"Address=10 and Group=0"_s);
    QCOMPARE(members.fieldText(u"MemberID"), u"B"_s);
    QCOMPARE(lookup.fieldText(u"MemberID"), u"D"_s);
    QCOMPARE(incoming.fieldText(u"MemberID"), u"A"_s);
    // A failed search stays where it was.
    QVERIFY(!lookup.locate(u"MemberID"_s, u"X"_s));
    QCOMPARE(lookup.fieldText(u"MemberID"), u"D"_s);
    // D is the fourth stored row, and the view keeps that number after the failed search.
    QCOMPARE(lookup.recNo(), 4);
}

void TestTable::orderKeepsStoredOrderOnTies()
{
    // Mixed case keys. Stored order is b, A, c, B, a, and their groups are 0, 1, 2, 0, 1.
    auto table = membersTable({u"b"_s, u"A"_s, u"c"_s, u"B"_s, u"a"_s});
    DataView view(u"view"_s);
    view.attach(table);
    // Groups 0,1,2,0,1: ties in stored order.
    view.setIndexFieldNames(u"Group"_s);
    QCOMPARE(walk(view), (QStringList{u"b"_s, u"B"_s, u"A"_s, u"a"_s, u"c"_s}));
    view.setIndexFieldNames(u"MemberID"_s);
    // Case-sensitive order puts all capitals before lower case: A, B, then a, b, c.
    QCOMPARE(walk(view), (QStringList{u"A"_s, u"B"_s, u"a"_s, u"b"_s, u"c"_s}));
    view.setIndexCaseInsensitive(true);
    // Without case, A and a tie, as do b and B, and each pair keeps its stored order. A is stored
    // before a, and b before B.
    QCOMPARE(walk(view), (QStringList{u"A"_s, u"a"_s, u"b"_s, u"B"_s, u"c"_s}));
    QVERIFY(view.locate(u"MemberID"_s, u"B"_s, {.partialKey = true, .caseInsensitive = true}));
    // The case-insensitive search matches b first, because b comes before B in this order.
    QCOMPARE(view.fieldText(u"MemberID"), u"b"_s);
    // An unknown field name is refused with an exception, and the view keeps its previous order.
    QVERIFY_THROWS_EXCEPTION(DatasetError, view.setIndexFieldNames(u"Nope"_s));
    QCOMPARE(view.indexFieldNames(), u"MemberID"_s);
}

void TestTable::recordNumbersAndEndOfTable()
{
    auto table = membersTable({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s});
    DataView view(u"view"_s);
    view.attach(table);
    // Groups 0, 1, 2, 0, 1, 2 leave B and E visible, numbered 1 and 2 within the filter.
    view.setFilter(u"Group = 1"_s); // B and E
    QCOMPARE(view.recordCount(), 2);
    QCOMPARE(view.recNo(), 1);
    QVERIFY(view.bof());
    QVERIFY(!view.eof());
    view.next();
    QCOMPARE(view.fieldText(u"MemberID"), u"E"_s);
    QCOMPARE(view.recNo(), 2);
    QVERIFY(!view.eof());
    view.next(); // past the last visible row
    QVERIFY(view.eof());
    // Moving past the end sets eof but keeps E as the current row.
    QCOMPARE(view.fieldText(u"MemberID"), u"E"_s);
    view.setRecNo(1);
    QCOMPARE(view.fieldText(u"MemberID"), u"B"_s);
    QVERIFY(!view.eof());
    view.setRecNo(99);
    // A record number past the end is clamped to the last visible row.
    QCOMPARE(view.recNo(), 2);
    view.prior();
    view.prior();
    // A second prior at the first row sets bof and stays on row 1.
    QVERIFY(view.bof());
    QCOMPARE(view.recNo(), 1);

    view.setFilter(u"Group = 7"_s); // nothing visible
    QCOMPARE(view.recordCount(), 0);
    QVERIFY(view.eof());
    QVERIFY(view.bof());
    // With nothing visible, the record number is 0, both ends are set, reads give an invalid
    // QVariant, and writes throw.
    QCOMPARE(view.recNo(), 0);
    QVERIFY(!view.fieldValue(u"MemberID").isValid());
    QVERIFY_THROWS_EXCEPTION(DatasetError, view.setFieldValue(u"Name", u"x"_s));

    view.clearFilter();
    QCOMPARE(view.recordCount(), 6);
}

// Three screens and four buttons. Button k9 names the screen keuken in lower case, so the
// case-sensitive link never matches it.
void TestTable::masterDetail()
{
    auto nav = std::make_shared<DataTable>(u"cdsMTNav"_s);
    nav->createEmpty({DataColumn::declared(u"Screen"_s, ColumnType::String, 20)});
    for (const QString &s : {u"Living"_s, u"Keuken"_s, u"Leeg"_s}) {
        const int row = nav->appendRow();
        nav->setValue(row, 0, s);
    }
    auto but = std::make_shared<DataTable>(u"cdsMTBut"_s);
    but->createEmpty({DataColumn::declared(u"Name"_s, ColumnType::String, 20),
                      DataColumn::declared(u"Screen"_s, ColumnType::String, 20),
                      DataColumn::declared(u"Indexer"_s, ColumnType::I4)});
    const struct
    {
        const char16_t *name, *screen;
        int indexer;
    } buttons[] = {
        {u"L2", u"Living", 2}, {u"K1", u"Keuken", 1}, {u"L1", u"Living", 1}, {u"k9", u"keuken", 1}};
    for (const auto &b : buttons) {
        const int row = but->appendRow();
        but->setValue(row, 0, QString::fromUtf16(b.name));
        but->setValue(row, 1, QString::fromUtf16(b.screen));
        but->setValue(row, 2, b.indexer);
    }
    DataView cdsMTNav(u"cdsMTNav"_s), cdsMTBut(u"cdsMTBut"_s), cdsMTButFont(u"cdsMTButFont"_s);
    cdsMTNav.bind(nav);
    cdsMTBut.bind(but);
    // Screen first, then Indexer, so Living's buttons come out as L1 then L2, though L2 is stored
    // first.
    cdsMTBut.setIndexFieldNames(u"Screen;Indexer"_s);
    cdsMTBut.setMasterLink(&cdsMTNav, u"Screen"_s, u"Screen"_s);
    cdsMTButFont.attach(but); // the state view: no master link

    QCOMPARE(walk(cdsMTBut, u"Name"_s), (QStringList{u"L1"_s, u"L2"_s}));
    // After the walk the detail is at end of table. Moving the master then resets the detail to
    // its first row.
    cdsMTBut.next();
    cdsMTNav.next(); // moving the master moves the detail to its first row
    QCOMPARE(cdsMTBut.fieldText(u"Name"), u"K1"_s);
    QCOMPARE(cdsMTBut.recordCount(), 1); // the link compares with case
    cdsMTNav.next();
    QCOMPARE(cdsMTBut.recordCount(), 0); // a screen without buttons
    QVERIFY(cdsMTBut.eof());
    // The attached view has no link, so it sees all four buttons, k9 included.
    QCOMPARE(cdsMTButFont.recordCount(), 4);

    // Appending to the detail fills the link column from the master.
    cdsMTBut.append();
    cdsMTBut.setFieldValue(u"Name", u"E1"_s);
    // The master is on Leeg, so the new button gets Screen Leeg.
    cdsMTBut.post();
    QCOMPARE(cdsMTBut.recordCount(), 1);
    QCOMPARE(cdsMTBut.fieldText(u"Screen"), u"Leeg"_s);

    // Changing the master's link value re-syncs the detail.
    cdsMTNav.first();
    // Living is renamed Keuken. L1 and L2 still say Living, so only K1 follows the master now.
    cdsMTNav.setFieldValue(u"Screen", u"Keuken"_s);
    cdsMTNav.post();
    QCOMPARE(walk(cdsMTBut, u"Name"_s), (QStringList{u"K1"_s}));

    // An empty master gives an empty detail.
    cdsMTNav.emptyTable();
    QCOMPARE(cdsMTBut.recordCount(), 0);
    // Emptying the master removes no button rows. The four stored buttons plus E1 make 5.
    QCOMPARE(cdsMTButFont.recordCount(), 5);
}

// A change posted through the filtered view must reach the bound view without moving it. It must
// also reach the ordered, filtered view, which re-tests the row.
void TestTable::editThroughOneViewSeenByAll()
{
    auto table = membersTable({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    DataView main(u"main"_s), state(u"state"_s), byName(u"byName"_s);
    main.bind(table);
    state.attach(table);
    byName.attach(table);
    byName.setIndexFieldNames(u"Name"_s);
    byName.setFilter(u"Group = 1"_s);
    // Only B has Group 1 among A to D.
    QCOMPARE(byName.fieldText(u"MemberID"), u"B"_s);
    main.setRecNo(3);                            // C
    state.setFilter(u"Address=8 and Group=2"_s); // C
    for (state.first(); !state.eof(); state.next()) {
        state.edit();
        state.setFieldValue(u"Name", u"Zolder"_s);
        state.setFieldValue(u"group", 1); // names without regard to case
        state.post();
    }
    QCOMPARE(main.fieldText(u"Name"), u"Zolder"_s);
    QCOMPARE(main.fieldText(u"MemberID"), u"C"_s); // did not move
    // The filtered, ordered view re-evaluates the changed row and keeps its current row.
    QCOMPARE(walk(byName), (QStringList{u"B"_s, u"C"_s}));
    // Cancel leaves the row as it was.
    main.edit();
    main.setFieldValue(u"Name", u"Weg"_s);
    QCOMPARE(main.fieldText(u"Name"), u"Weg"_s);
    main.cancel();
    QCOMPARE(main.fieldText(u"Name"), u"Zolder"_s);
    // Values that do not fit are refused.
    QVERIFY_THROWS_EXCEPTION(DatasetError, main.setFieldValue(u"Address", u"twaalf"_s));
    QVERIFY_THROWS_EXCEPTION(DatasetError, main.setFieldValue(u"Nope", 1));
    main.cancel();
}

void TestTable::derivedColumns()
{
    auto table = membersTable({u"A"_s, u"B"_s});
    int calls = 0;
    // The derived column shares its name with a stored column. Reads by field name get the derived
    // value; columnIndex still reaches the stored MemberID.
    table->addDerivedColumn(u"Name"_s, [&calls](const DataTable &t, int row) {
        ++calls;
        return QVariant(u"derived "_s + t.value(row, t.columnIndex(u"MemberID")).toString());
    });
    table->addDerivedColumn(u"Aad"_s, [](const DataTable &t, int row) { return t.value(row, u"Address"); });
    DataView view(u"view"_s);
    view.attach(table);
    // Field names are matched without regard to case, as "name" and "AAD" show. 10 is A's Address.
    QCOMPARE(view.fieldText(u"name"), u"derived A"_s); // the derived column wins
    QCOMPARE(view.fieldInt(u"AAD"), 10);
    QVERIFY(calls > 0);
    // Derived columns cannot be written.
    QVERIFY_THROWS_EXCEPTION(DatasetError, view.setFieldValue(u"Aad", 3));
    view.setFilter(u"Name = 'derived B'"_s); // filters may read derived columns
    QCOMPARE(view.fieldText(u"MemberID"), u"B"_s);
    // Never written: the stored column keeps its value.
    QVERIFY(table->toXml().contains("Name=\"Name of A\""));
    QVERIFY(!table->toXml().contains("derived"));
}

void TestTable::nameLookupsKeepTheirMeaning_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fieldFirst"); // fieldIndex() asked before columnIndex()
    QTest::addColumn<bool>("reload");     // the table reloaded with its columns the other way round
    QTest::addColumn<int>("column");      // columnIndex()
    // fieldIndex gives a derived index whenever a derived column has the name; otherwise it gives
    // the same index as columnIndex.
    QTest::addColumn<bool>("derived");    // fieldIndex() gives a derived column

    // Columns: MemberID, Name, Group, Address; derived: Name, Aad.
    QTest::newRow("stored and derived, field first") << u"Name"_s << true << false << 1 << true;
    QTest::newRow("stored and derived, column first") << u"Name"_s << false << false << 1 << true;
    QTest::newRow("other case") << u"NAME"_s << true << false << 1 << true;
    QTest::newRow("derived only") << u"Aad"_s << false << false << -1 << true;
    QTest::newRow("stored only") << u"Address"_s << true << false << 3 << false;
    QTest::newRow("absent") << u"Nope"_s << false << false << -1 << false;
    // Reversed, the columns are Address, Group, Name, MemberID. Address moves to 0 and Name to 2,
    // while the derived columns stay.
    QTest::newRow("stored, after a reload") << u"Address"_s << true << true << 0 << false;
    QTest::newRow("stored and derived, after a reload") << u"Name"_s << false << true << 2 << true;
}

void TestTable::nameLookupsKeepTheirMeaning()
{
    QFETCH(QString, name);
    QFETCH(bool, fieldFirst);
    QFETCH(bool, reload);
    QFETCH(int, column);
    QFETCH(bool, derived);
    auto table = membersTable({u"A"_s});
    table->addDerivedColumn(u"Name"_s, [](const DataTable &, int) { return QVariant(u"derived"_s); });
    table->addDerivedColumn(u"Aad"_s, [](const DataTable &t, int row) { return t.value(row, u"Address"); });
    auto ask = [&] {
        int c = 0, f = 0;
        if (fieldFirst) {
            f = table->fieldIndex(name);
            c = table->columnIndex(name);
        } else {
            c = table->columnIndex(name);
            f = table->fieldIndex(name);
        }
        return std::pair{c, f};
    };
    // The names are asked once before the reload. The answers after it then show whether lookups
    // made earlier still hold once the columns move.
    auto [c, f] = ask();
    if (reload) {
        QList<DataColumn> reversed = table->columns();
        std::reverse(reversed.begin(), reversed.end());
        // Reopening from a packet with the columns reversed replaces the stored layout but keeps
        // the derived columns.
        table->openPacket(DataPacket::withColumns(reversed));
        std::tie(c, f) = ask();
    }
    QCOMPARE(c, column);
    // A derived index is told apart by isDerivedIndex, so it is compared by kind only. A stored
    // index must equal columnIndex.
    QCOMPARE(DataTable::isDerivedIndex(f), derived);
    if (!derived)
        QCOMPARE(f, column);
}

void TestTable::storeHook()
{
    // The clock table's identifier, computed when a row is stored:
    // Switch * 5 + Register + Group * 100 + Address - 4.
    auto rtc = std::make_shared<DataTable>(u"cdsRTC"_s);
    rtc->createEmpty({DataColumn::declared(u"RTCModuleID"_s, ColumnType::I4),
                      DataColumn::declared(u"Switch"_s, ColumnType::I4),
                      DataColumn::declared(u"Register"_s, ColumnType::I4)});
    const int group = 2, address = 40;
    int hookCalls = 0;
    // The hook writes back into the row being stored, so the posted RTCModuleID is always the
    // computed value.
    rtc->setStoreHook([&](DataTable &t, int row) {
        ++hookCalls;
        const int id = t.value(row, u"Switch").toInt() * 5 + t.value(row, u"Register").toInt() + group * 100 +
                       address - 4;
        t.setValue(row, t.columnIndex(u"RTCModuleID"), id);
    });
    DataView view(u"cdsRTC"_s);
    view.attach(rtc);
    view.append();
    view.setFieldValue(u"Switch", 3);
    view.setFieldValue(u"Register", 2);
    view.post();
    // Switch 3 and Register 2 give 3 * 5 + 2 + 2 * 100 + 40 - 4 = 253.
    QCOMPARE(view.fieldInt(u"RTCModuleID"), 253);
    view.setFieldValue(u"RTCModuleID", 1);
    view.post();
    // The value 1 written by hand is overwritten by the hook on the second post. That post is the
    // hook's second call.
    QCOMPARE(view.fieldInt(u"RTCModuleID"), 253);
    QCOMPARE(hookCalls, 2);
}

void TestTable::appendAndDelete()
{
    auto table = membersTable({u"A"_s, u"B"_s, u"C"_s});
    DataView view(u"view"_s), other(u"other"_s);
    view.attach(table);
    other.attach(table);
    other.setRecNo(3); // C
    view.setRecNo(2);  // B
    // Deleting B leaves A and C. The deleting view moves to the row after the deleted one, and the
    // other view stays on C.
    view.deleteRow();
    QCOMPARE(view.fieldText(u"MemberID"), u"C"_s);  // the next row becomes current
    QCOMPARE(other.fieldText(u"MemberID"), u"C"_s); // the other view stays on its row
    view.append();
    view.setFieldValue(u"MemberID", u"N"_s);
    view.post();
    QCOMPARE(view.fieldText(u"MemberID"), u"N"_s);
    // The appended row goes to the end of stored order: A, C, N.
    QCOMPARE(view.recNo(), 3);
    QCOMPARE(other.recordCount(), 3);
    // Emptying through one view empties the table, so every other view on it is empty and at end
    // of table.
    view.emptyTable();
    QCOMPARE(other.recordCount(), 0);
    QVERIFY(other.eof());
}

void TestTable::reloadKeepsViewsUsable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Members.xml"_s);
    auto table = membersTable({u"A"_s, u"B"_s});
    table->saveAs(path);
    DataView view(u"view"_s);
    view.attach(table);
    // The order and filter are set by field name, so they still apply when the reload moves the
    // columns.
    view.setIndexFieldNames(u"Address"_s);
    view.setFilter(u"Group = 1"_s);
    QCOMPARE(view.fieldText(u"MemberID"), u"B"_s);
    // Another file with the columns in another order.
    auto other = std::make_shared<DataTable>();
    other->createEmpty({DataColumn::declared(u"Address"_s, ColumnType::I4),
                        DataColumn::declared(u"Group"_s, ColumnType::I4),
                        DataColumn::declared(u"MemberID"_s, ColumnType::String, 20)});
    // Three rows, all in Group 1, with Address 5, 4 and 3 for X0, X1 and X2.
    for (int i = 0; i < 3; ++i) {
        const int row = other->appendRow();
        other->setValue(row, 0, 5 - i);
        other->setValue(row, 1, 1);
        other->setValue(row, 2, u"X%1"_s.arg(i));
    }
    other->saveAs(path);
    table->open(path);
    // Ordered by Address ascending, the reloaded rows come out X2 (3), X1 (4), X0 (5).
    QCOMPARE(walk(view), (QStringList{u"X2"_s, u"X1"_s, u"X0"_s}));
}

void TestTable::closedTable()
{
    // A table made without columns is not open yet.
    auto table = std::make_shared<DataTable>(u"cdsRTC"_s);
    DataView view(u"view"_s);
    // Attaching needs an open table and throws otherwise; binding does not.
    QVERIFY_THROWS_EXCEPTION(DatasetError, view.attach(table));
    view.bind(table); // a table's own cursor, before it opens
    QVERIFY(!view.isActive());
    QCOMPARE(view.recordCount(), 0);
    QVERIFY(view.eof());
    QVERIFY(!view.locate(u"A"_s, 1));
    // While inactive, the view counts no rows, is at end of table, finds nothing and refuses a
    // filter.
    QVERIFY_THROWS_EXCEPTION(DatasetError, view.setFilter(u"A = 1"_s));
    table->createEmpty({DataColumn::declared(u"A"_s, ColumnType::I4)});
    // Creating the columns makes the bound view active without binding it again.
    QVERIFY(view.isActive());
    view.append();
    view.setFieldValue(u"A", 1);
    view.post();
    QCOMPARE(view.recordCount(), 1);
    table->close();
    // Closing the table leaves the view with no rows.
    QCOMPARE(view.recordCount(), 0);
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
