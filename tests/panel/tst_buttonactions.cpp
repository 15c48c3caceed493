/*
 * Checks ButtonActions, which turns a button's rows in the action table into bus telegrams and an
 * optional StartIt address. It also covers the filter texts ButtonActions builds, ButtonGrid's
 * cell arithmetic and how ThermostatComfort picks its target thermostat. Project writes members,
 * buttons and actions as table files into a temporary project folder and opens them through
 * TDataModuleKVX, so the tests read real tables. A press keeps rows with flank 1 or 2 and a
 * release keeps rows with flank 0 or 2, both only where On_Off is true, and telegrams are sent in
 * register order.
 */
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "panel/buttonactions.h"
#include "panel/buttongrid.h"
#include "panel/settingsrecord.h"
#include "panel/thermostatcomfort.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QVariantHash>;
using Telegrams = QList<Telegram>;

// Builds one action row. Name joins the button and the register, so Flanks with register 3 becomes
// Flanks3.
QVariantHash action(const QString &button, int reg, const QString &actionId, int function, int flank, bool on)
{
    return {{u"Name"_s, button + QString::number(reg)},
            {u"Button"_s, button},
            {u"Register"_s, reg},
            {u"ActionID"_s, actionId},
            {u"Function"_s, function},
            {u"Flank"_s, flank},
            {u"On_Off"_s, on}};
}

// Speed buttons with their actions over three members: M1 12/5, M2 7/2, M3 40/0.
class Project
{
public:
    // Writes all three tables first, and only then points the data module at the folder and opens
    // the tables, so the data sets see the files as written.
    Project()
    {
        write(TableDeclarations::members(),
              {{{u"MemberID"_s, u"M1"_s}, {u"Name"_s, u"Keuken"_s}, {u"Group"_s, 5}, {u"Address"_s, 12}},
               {{u"MemberID"_s, u"M2"_s}, {u"Name"_s, u"Garage"_s}, {u"Group"_s, 2}, {u"Address"_s, 7}},
               {{u"MemberID"_s, u"M3"_s}, {u"Name"_s, u"Tuin"_s}, {u"Group"_s, 0}, {u"Address"_s, 40}}});
        write(TableDeclarations::mtSpeedBut(),
              {{{u"Name"_s, u"Flanks"_s}, {u"Indexer"_s, 1}},
               {{u"Name"_s, u"Web"_s}, {u"Indexer"_s, 2}, {u"StartIt"_s, u"http://127.0.0.1/tuin"_s}},
               {{u"Name"_s, u"It's"_s}, {u"Indexer"_s, 3}},
               {{u"Name"_s, u"Empty"_s}, {u"Indexer"_s, 4}}});
        // Register 4 (On_Off false) and register 5 (flank 3) match neither phase, so they check
        // what is left out.
        write(TableDeclarations::mtSpeedAct(),
              {// Out of register order in the file: sent in register order.
               action(u"Flanks"_s, 3, u"M3"_s, 0x20, 2, true), action(u"Flanks"_s, 1, u"M1"_s, 0x30, 1, true),
               action(u"Flanks"_s, 2, u"M2"_s, 0x10, 0, true),
               action(u"Flanks"_s, 4, u"M1"_s, 0x20, 1, false),
               action(u"Flanks"_s, 5, u"M2"_s, 0x20, 3, true), action(u"Web"_s, 1, u"M1"_s, 0x20, 1, true),
               action(u"It's"_s, 1, u"M2"_s, 0x30, 2, true)});
        data.setProjDir(project.path());
        TOpenDataSets::OpenAllTouchXML(data);
    }

    void write(const TableDeclaration &declaration, const Rows &rows) const
    {
        // Each table lands in the project folder under its declaration's file name.
        TableFiles::write(QDir(project.path()).filePath(declaration.fileName), declaration, rows);
    }

    // data is declared last because its constructor reads program.path(), and members are built in
    // declaration order; both folders are removed with the Project.
    QTemporaryDir program;
    QTemporaryDir project;
    TDataModuleKVX data{program.path()};
};

} // namespace

class tst_ButtonActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pressAndRelease_data();
    void pressAndRelease();
    void filterTexts_data();
    void filterTexts();
    void closedTablesSendNothing();
    void gridCells_data();
    void gridCells();
    void comfortTarget_data();
    void comfortTarget();
};

void tst_ButtonActions::pressAndRelease_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("press");
    QTest::addColumn<Telegrams>("expected");
    QTest::addColumn<QString>("startIt");

    // Worked: register 1 (M1, address 12, group 5, function 0x30) gives {12, 0x35}, and register 3
    // (M3, address 40, group 0, function 0x20) gives {40, 0x20}. The pairs fit the member's
    // address and the function OR'd with its group.
    QTest::newRow("press: flanks 1 and 2, enabled, in register order")
        << u"Flanks"_s << true << Telegrams{{12, 0x35}, {40, 0x20}} << QString();
    // Release picks register 2 (M2 at address 7: 0x10 with group 2 gives 0x12) and register 3
    // again, since flank 2 belongs to both phases.
    QTest::newRow("release: flanks 0 and 2")
        << u"Flanks"_s << false << Telegrams{{7, 0x12}, {40, 0x20}} << QString();
    QTest::newRow("press gives the StartIt")
        << u"Web"_s << true << Telegrams{{12, 0x25}} << u"http://127.0.0.1/tuin"_s;
    QTest::newRow("release gives no StartIt") << u"Web"_s << false << Telegrams{} << QString();
    // The name goes into a quoted filter text, so the apostrophe must be doubled for the rows to
    // be found; filterTexts checks that text.
    QTest::newRow("a quote in the name") << u"It's"_s << true << Telegrams{{7, 0x32}} << QString();
    QTest::newRow("a button without actions") << u"Empty"_s << true << Telegrams{} << QString();
    // An unknown name gives an empty result, not an error.
    QTest::newRow("a name no button has") << u"Nobody"_s << true << Telegrams{} << QString();
}

void tst_ButtonActions::pressAndRelease()
{
    QFETCH(QString, button);
    QFETCH(bool, press);
    QFETCH(Telegrams, expected);
    QFETCH(QString, startIt);

    Project p;
    ButtonActions actions(p.data.cdsMTSpeedBut, p.data.cdsMTSpeedAct);
    const ButtonActions::Result result = press ? actions.press(button) : actions.release(button);
    QCOMPARE(result.telegrams, expected);
    QCOMPARE(result.startIt, startIt);
    // The filters stay on the tables until the next press, build or poll.
    QCOMPARE(p.data.cdsMTSpeedAct.filter(),
             ButtonActions::actionFilter(button, press ? ButtonActions::Phase::Press
                                                       : ButtonActions::Phase::Release));
}

void tst_ButtonActions::filterTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("press");
    QTest::addColumn<QString>("buttonFilter");
    QTest::addColumn<QString>("actionFilter");

    QTest::newRow("press") << u"Lamp"_s << true << u"Name = 'Lamp'"_s
                           << u"Button = 'Lamp' and On_Off = True and ((Flank = 1)or(Flank = 2))"_s;
    QTest::newRow("release") << u"Lamp"_s << false << u"Name = 'Lamp'"_s
                             << u"Button = 'Lamp' and On_Off = True and ((Flank = 0)or(Flank = 2))"_s;
    QTest::newRow("quotes doubled") << u"It's"_s << true << u"Name = 'It''s'"_s
                                    << u"Button = 'It''s' and On_Off = True and ((Flank = 1)or(Flank = 2))"_s;
}

void tst_ButtonActions::filterTexts()
{
    QFETCH(QString, name);
    QFETCH(bool, press);
    QFETCH(QString, buttonFilter);
    QFETCH(QString, actionFilter);
    QCOMPARE(ButtonActions::buttonFilter(name), buttonFilter);
    QCOMPARE(ButtonActions::actionFilter(name,
                                         press ? ButtonActions::Phase::Press : ButtonActions::Phase::Release),
             actionFilter);
}

void tst_ButtonActions::closedTablesSendNothing()
{
    // The module is never given a project folder or opened, so press must cope with closed tables
    // and return nothing.
    QTemporaryDir program;
    TDataModuleKVX data(program.path());
    ButtonActions actions(data.cdsMTCommBut, data.cdsMTCommAct);
    const ButtonActions::Result result = actions.press(u"C1"_s);
    QVERIFY(result.telegrams.isEmpty());
    QVERIFY(result.startIt.isEmpty());
}

void tst_ButtonActions::gridCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<QList<int>>("cell"); // left, top, width, height; empty: no grid

    // The expected cells fit width = (W − 10·columns) / columns, truncated; left = 5 +
    // column·(width + 10); top = 5 + row·(rowHeight + 10). So (640 − 30) / 3 gives 203, the second
    // cell starts at 5 + 213 = 218, and the fourth, on row 2, has top 5 + 160 = 165.
    QTest::newRow("first of three in 640") << 0 << 640 << 3 << 150 << QList<int>{5, 5, 203, 150};
    QTest::newRow("second") << 1 << 640 << 3 << 150 << QList<int>{218, 5, 203, 150};
    QTest::newRow("third") << 2 << 640 << 3 << 150 << QList<int>{431, 5, 203, 150};
    QTest::newRow("fourth starts row 2") << 3 << 640 << 3 << 150 << QList<int>{5, 165, 203, 150};
    // (641 − 40) / 4 is 150.25, which truncates to 150.
    QTest::newRow("width truncates") << 0 << 641 << 4 << 90 << QList<int>{5, 5, 150, 90};
    // Zero columns gives no cell instead of a division by zero.
    QTest::newRow("no columns: no grid") << 0 << 640 << 0 << 150 << QList<int>{};
}

void tst_ButtonActions::gridCells()
{
    QFETCH(int, index);
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(QList<int>, cell);
    QFETCH(int, rowHeight);
    const auto got = ButtonGrid::cell(index, width, columns, rowHeight);
    if (cell.isEmpty()) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    QCOMPARE((QList<int>{got->left, got->top, got->width, got->height}), cell);
}

void tst_ButtonActions::comfortTarget_data()
{
    QTest::addColumn<int>("followedGroup");
    QTest::addColumn<int>("followedAddress");
    QTest::addColumn<int>("comfort");
    QTest::addColumn<Telegrams>("expected");

    // The current special module is TSM 9/3.
    QTest::newRow("followed thermostat") << 4 << 20 << 3 << Telegrams{{13, 0xE0}, {20, 0xD4}};
    // Group 0 with address 20 still counts as followed. The expected pairs fit a first telegram
    // {10 + comfort, 0xE0} and a second {address, 0xD0 | group}.
    QTest::newRow("followed with group 0") << 0 << 20 << 1 << Telegrams{{11, 0xE0}, {20, 0xD0}};
    // With address 0 nothing is followed, so the TSM row from mtAddMembers (group 3, address 9)
    // becomes the target: {9, 0xD3}.
    QTest::newRow("none followed: the current module") << 0 << 0 << 4 << Telegrams{{14, 0xE0}, {9, 0xD3}};
}

void tst_ButtonActions::comfortTarget()
{
    QFETCH(int, followedGroup);
    QFETCH(int, followedAddress);
    QFETCH(int, comfort);
    QFETCH(Telegrams, expected);

    Project p;
    // This table is written after Project's constructor opened the others, so OpenAllTouchXML runs
    // again for cdsMTAddMembers to see it.
    p.write(TableDeclarations::mtAddMembers(),
            {{{u"MemberID"_s, u"T1"_s}, {u"Version"_s, u"TSM_1"_s}, {u"Group"_s, 3}, {u"Address"_s, 9}}});
    TOpenDataSets::OpenAllTouchXML(p.data);
    SettingsRecord settings;
    settings.FollowingTSMGR = followedGroup;
    settings.FollowingTSMAD = followedAddress;
    // popupTarget chooses between the group and address followed in settings and the module's row;
    // telegrams then builds the pair for the given comfort level.
    const auto target = ThermostatComfort::popupTarget(settings, p.data.cdsMTAddMembers);
    QCOMPARE(ThermostatComfort::telegrams(ThermostatComfort::dsFunct(comfort), target), expected);
}

QTEST_GUILESS_MAIN(tst_ButtonActions)
#include "tst_buttonactions.moc"
