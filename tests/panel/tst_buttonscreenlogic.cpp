/*
 * Checks ButtonScreenLogic: navigation entries, the button grid, press and release, the timed
 * status poll, finding the home screen and writing layout settings. Screen writes a project with
 * ButtonScreenProject in a temporary home folder and opens it through TDataModuleKVX. It wires the
 * logic to a FakeBusPort, a SettingsStore on kvx.ini and an OrderedShell, so a test can read the
 * sent telegrams, the INI file and the shell calls afterwards. Tests call select before grid,
 * press or poll, because these work on the current screen's buttons.
 */
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "panel/buttonscreenlogic.h"
#include "panel/settingsstore.h"
#include "platform/inifile.h"
#include "platform/shellopener.h"
#include "support/buttonscreenproject.h"
#include "support/fakebusport.h"
#include "support/fakeplatform.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;

// Remembers how many telegrams had been sent when the shell was asked to open something.
class OrderedShell final : public ShellOpener
{
public:
    // Holds a reference to the bus, so the bus must outlive the shell; Screen declares bus before
    // shell for that.
    explicit OrderedShell(const FakeBusPort &bus) : m_bus(bus) {}
    bool open(const QString &target, ShowMode mode) override
    {
        opened << target;
        // Storing sent.size() at the moment of the call shows whether the shell was opened before
        // or after the telegrams of the same press.
        sentBefore << m_bus.sent.size();
        modes << mode;
        return true;
    }
    QStringList opened;
    QList<qsizetype> sentBefore;
    QList<ShowMode> modes;

private:
    const FakeBusPort &m_bus;
};

struct Screen
{
    Screen()
    {
        // The project files must exist before setProjDir and OpenAllTouchXML read them.
        ButtonScreenProject::write(home.filePath(u"project"_s));
        data.setProjDir(home.filePath(u"project"_s));
        TOpenDataSets::OpenAllTouchXML(data);
    }

    // Makes navigation screen n (from 1) current.
    void select(int n) { logic.selectNavRecord(n); }
    QString kvx(const QString &key) const
    {
        return IniFile(home.filePath(u"kvx.ini"_s)).readString(u"Sett"_s, key, u"<none>"_s);
    }
    QStringList active()
    {
        QStringList names;
        DataView &v = data.cdsMTButFont;
        // The filter is cleared first because press and poll leave filters on this table; the loop
        // then walks every button of every screen.
        v.clearFilter();
        for (v.first(); !v.eof(); v.next()) {
            if (v.fieldBool(u"Active"))
                names << v.fieldText(u"Name");
        }
        return names;
    }
    void setAllActive()
    {
        DataView &v = data.cdsMTButFont;
        v.clearFilter();
        for (v.first(); !v.eof(); v.next()) {
            // Each row is posted after Active is set, so the poll's reset to off has something to
            // clear.
            v.setFieldValue(u"Active", true);
            v.post();
        }
    }

    QTemporaryDir home;
    FakeBusPort bus;
    FakePlatform platform;
    OrderedShell shell{bus};
    SettingsStore settings{home.filePath(u"kvx.ini"_s)};
    TDataModuleKVX data{home.path()};
    // Declared last: the logic holds bus, data, settings and shell, which are built before it in
    // declaration order.
    ButtonScreenLogic logic{bus, data, settings, PlatformServices{shell, platform.processes, platform.power}};
};

} // namespace

class tst_ButtonScreenLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigationItems();
    void gridCells_data();
    void gridCells();
    void singleColumn();
    void pressAndRelease();
    void pollAsksTheCurrentScreensButtons();
    void pollWaitsWhileReceiving();
    void aScreenWithoutButtonsEndsItsPollAtOnce();
    void home_data();
    void home();
    void layoutSettingsAreWrittenAtOnce_data();
    void layoutSettingsAreWrittenAtOnce();
    void homeSwitch();
};

void tst_ButtonScreenLogic::navigationItems()
{
    Screen s;
    // Images come from a text field, and both a value that is not a number and an empty one give
    // 0.
    const QList<ButtonScreenLogic::NavItem> items = s.logic.navItems();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0].caption, u"Hal"_s);
    QCOMPARE(items[0].image, 54);
    QCOMPARE(items[1].caption, u"Keuken boven"_s);
    QCOMPARE(items[1].image, 0); // not a number
    QCOMPARE(items[3].image, 0); // empty
}

void tst_ButtonScreenLogic::gridCells_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QList<int>>>("cells"); // left, top, width per button of "Hal"
    QTest::addColumn<QList<bool>>("visible");

    // The second button of "Hal" is its placeholder, hidden but still given a cell.
    const QList<bool> visible{true, false, true, true, true};
    QTest::newRow("three columns in 640")
        << 3 << 640
        << QList<QList<int>>{{5, 5, 203}, {218, 5, 203}, {431, 5, 203}, {5, 165, 203}, {218, 165, 203}}
        << visible;
    // (600 − 40) / 4 gives 140, so lefts step by 150, and the fifth button wraps to row 2 at top
    // 165.
    QTest::newRow("four columns in 600")
        << 4 << 600
        << QList<QList<int>>{{5, 5, 140}, {155, 5, 140}, {305, 5, 140}, {455, 5, 140}, {5, 165, 140}}
        << visible;
}

void tst_ButtonScreenLogic::gridCells()
{
    QFETCH(int, columns);
    QFETCH(int, width);
    QFETCH(QList<QList<int>>, cells);
    QFETCH(QList<bool>, visible);

    Screen s;
    s.settings.record().NoColumns = columns;
    s.settings.record().RowHeight = 150;
    s.select(1);
    const ButtonScreenLogic::Grid grid = s.logic.grid(width);
    QCOMPARE(grid.buttons.size(), cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const ButtonScreenLogic::GridButton &b = grid.buttons[i];
        QCOMPARE((QList<int>{b.cell.left, b.cell.top, b.cell.width}), cells[i]);
        QCOMPARE(b.cell.height, 150);
        QCOMPARE(b.visible, visible[i]); // the "EmptyButton" keeps its cell, unseen
    }
    QCOMPARE(grid.buttons[0].caption, u"Licht"_s);
    QCOMPARE(grid.buttons[3].dim, 7);
    QCOMPARE(grid.buttons[4].caption, u"Plafond"_s); // ActionCapt when ButCap is empty
    // The content height is the last row's top, plus one row height, plus the 5-pixel bottom
    // margin: 165 + 150 + 5 = 320.
    QCOMPARE(grid.contentHeight, 165 + 150 + 5);
}

void tst_ButtonScreenLogic::singleColumn()
{
    Screen s;
    s.settings.record().UseSingleButtons = true;
    s.settings.record().RowHeight = 100;
    s.select(1);
    // In single mode each button spans the width less 5 on each side (500 − 10 = 490), and rows
    // step by 100 + 10.
    const ButtonScreenLogic::Grid grid = s.logic.grid(500);
    QList<int> tops;
    for (const auto &b : grid.buttons) {
        QCOMPARE(b.cell.left, 5);
        QCOMPARE(b.cell.width, 490);
        tops << b.cell.top;
    }
    // Stacked in record order; the placeholder takes no place.
    QCOMPARE(tops, (QList<int>{5, 115, 115, 225, 335}));
}

void tst_ButtonScreenLogic::pressAndRelease()
{
    Screen s;
    s.select(1);
    s.logic.press(u"H1"_s);
    // Flanks 1, 1, 2 in register order; the disabled action is never sent.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{12, 0x35}, {7, 0x12}, {40, 0x20}}));
    QCOMPARE(s.shell.opened, QStringList{u"/nonexistent/hal.pdf"_s});
    QCOMPARE(s.shell.sentBefore, QList<qsizetype>{0}); // RunStartIt before the press telegrams
    QCOMPARE(s.shell.modes.first(), ShellOpener::ShowMode::Maximized);
    // The button table keeps the press's filter afterwards.
    QCOMPARE(s.data.cdsMTBut.filter(), u"Name = 'H1'"_s);
    s.logic.release(u"H1"_s);
    // Release sends only the flank-2 action; by now at least one keep-alive has gone out, and the
    // shell is not opened again.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{40, 0x20}}));
    QVERIFY(s.bus.keepAlives >= 1);
    QCOMPARE(s.shell.opened.size(), 1);
}

void tst_ButtonScreenLogic::pollAsksTheCurrentScreensButtons()
{
    Screen s;
    s.settings.record().StatTimer = 40;
    s.select(1);
    s.setAllActive();
    QSignalSpy started(&s.logic, &ButtonScreenLogic::pollStarted);
    QSignalSpy stepped(&s.logic, &ButtonScreenLogic::pollStepped);
    QSignalSpy finished(&s.logic, &ButtonScreenLogic::pollFinished);
    s.logic.StartStatusPoll();
    QCOMPARE(started.size(), 1);
    // pollStarted reports 5, the number of buttons on Hal, which is the count the poll steps
    // through.
    QCOMPARE(started.first().first().toInt(), 5);
    QVERIFY(s.logic.StatusScreen());
    QCOMPARE(s.logic.StatusNr(), 1);
    QVERIFY(s.active().isEmpty()); // every button of every screen shows off
    QCOMPARE(s.bus.setFontsCalls, 0);

    // Each StatusTimerTimer call stands for one tick and asks one button; the fifth tick asks the
    // last button and ends the poll.
    for (int tick = 0; tick < 5; ++tick)
        s.logic.StatusTimerTimer();
    // Most expected bytes fit 0x50 OR'd with the button's member group, such as 0x55 for group 5
    // at address 12.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{12, 0x55}, {0, 0x50}, {7, 0x52}, {40, 0x50}, {12, 0x55}}));
    QCOMPARE(stepped.size(), 5);
    QCOMPARE(stepped.last().first().toInt(), 5);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!s.logic.StatusScreen());
    QVERIFY(!s.logic.isStatusTimerActive());
    QCOMPARE(s.bus.setFontsCalls, 1); // the faces are redrawn at the end
}

void tst_ButtonScreenLogic::pollWaitsWhileReceiving()
{
    Screen s;
    s.select(3);
    s.logic.StartStatusPoll();
    s.bus.receiving = true;
    // While the bus reports receiving, a tick sends nothing and the poll stays on its button
    // instead of skipping it.
    s.logic.StatusTimerTimer();
    QVERIFY(s.bus.sent.isEmpty());
    QVERIFY(s.logic.StatusScreen());
    s.bus.receiving = false;
    s.logic.StatusTimerTimer();
    // Screen 3 has one button, so the next tick asks it and finishes the poll.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{40, 0x50}}));
    QVERIFY(!s.logic.StatusScreen());
}

void tst_ButtonScreenLogic::aScreenWithoutButtonsEndsItsPollAtOnce()
{
    Screen s;
    // Screen 4 has no buttons: the first tick ends the poll without a telegram and still redraws
    // the faces once.
    s.select(4);
    QSignalSpy finished(&s.logic, &ButtonScreenLogic::pollFinished);
    s.logic.StartStatusPoll();
    s.logic.StatusTimerTimer();
    QVERIFY(s.bus.sent.isEmpty());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(s.bus.setFontsCalls, 1);
}

void tst_ButtonScreenLogic::home_data()
{
    QTest::addColumn<QString>("touchMainNav");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("atHome");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("listIndex");

    QTest::newRow("exact name, elsewhere") << u"Hal"_s << 3 << false << u"Hal"_s << 0;
    QTest::newRow("exact name, there") << u"Hal"_s << 1 << true << u"Hal"_s << 0;
    // "Keuken" is a prefix of "Keuken2", which comes first: that screen is shown as home, while
    // being at home compares whole names.
    QTest::newRow("prefix of an earlier screen") << u"Keuken"_s << 3 << true << u"Keuken boven"_s << 1;
    // With no matching name, this row expects the entry of screen 3, the current screen here:
    // "Keuken" at list index 2.
    QTest::newRow("no such screen") << u"Zolder"_s << 3 << false << u"Keuken"_s << 2;
    // An empty TouchMainNav means there is no home, so locateHome gives nothing and listIndexFor
    // is not asked.
    QTest::newRow("no home screen") << QString() << 1 << false << QString() << -1;
}

void tst_ButtonScreenLogic::home()
{
    QFETCH(QString, touchMainNav);
    QFETCH(int, current);
    QFETCH(bool, atHome);
    QFETCH(QString, caption);
    QFETCH(int, listIndex);

    Screen s;
    s.settings.record().TouchMainNav = touchMainNav;
    // navItems is taken before select, and listIndexFor maps the home caption found back to a row
    // of that list.
    const QList<ButtonScreenLogic::NavItem> items = s.logic.navItems();
    s.select(current);
    QCOMPARE(s.logic.isAtHome(), atHome);
    const std::optional<QString> home = s.logic.locateHome();
    if (listIndex < 0) {
        QVERIFY(!home);
        return;
    }
    QVERIFY(home);
    QCOMPARE(*home, caption);
    QCOMPARE(ButtonScreenLogic::listIndexFor(items, *home), listIndex);
}

void tst_ButtonScreenLogic::layoutSettingsAreWrittenAtOnce_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");

    QTest::newRow("navigation width") << u"NavWidth"_s << u"320"_s;
    QTest::newRow("navigation height") << u"NavHeight"_s << u"75"_s;
    QTest::newRow("row height") << u"RowHeight"_s << u"180"_s;
    QTest::newRow("columns") << u"NoColumns"_s << u"5"_s;
    QTest::newRow("wide splitter") << u"UseWideNav"_s << u"1"_s;
    QTest::newRow("single column") << u"UseSingleButtons"_s << u"1"_s;
    QTest::newRow("on/off colours") << u"btnOnOffColors"_s << u"1"_s;
    QTest::newRow("bevel colour on") << u"btnBevelColorOn"_s << u"clBlue"_s;
    // The named colour is written by its name, clBlue, and the plain value as $ and eight hex
    // digits.
    QTest::newRow("text colour off") << u"btnTextColorOff"_s << u"$00123456"_s;
}

void tst_ButtonScreenLogic::layoutSettingsAreWrittenAtOnce()
{
    QFETCH(QString, key);
    QFETCH(QString, written);

    Screen s;
    ButtonScreenLogic &l = s.logic;
    // One setter per key; the final else covers btnTextColorOff.
    if (key == u"NavWidth")
        l.setNavWidth(320);
    else if (key == u"NavHeight")
        l.setNavHeight(75);
    else if (key == u"RowHeight")
        l.setRowHeight(180);
    else if (key == u"NoColumns")
        l.setColumns(5);
    else if (key == u"UseWideNav")
        l.setWideNav(true);
    else if (key == u"UseSingleButtons")
        l.setSingleButtons(true);
    else if (key == u"btnOnOffColors")
        l.setOnOffColors(true);
    else if (key == u"btnBevelColorOn")
        l.setColour(key, ColorCodec::clBlue);
    else
        l.setColour(key, 0x00123456);
    QCOMPARE(s.kvx(key), written);
    // The setting follows at once.
    SettingsStore fresh(s.home.filePath(u"kvx.ini"_s));
    fresh.load();
    const SettingKey *k = SettingKeys::find(u"Sett"_s, key);
    // The QVERIFY guards the dereference on the next line.
    QVERIFY(k);
    // Equal text in both stores shows the file already held the new value, with no separate save
    // call.
    QCOMPARE(s.settings.valueText(*k), fresh.valueText(*k));
}

void tst_ButtonScreenLogic::homeSwitch()
{
    Screen s;
    s.select(3);
    // Turning the switch on stores the current screen's name, "Keuken" for screen 3, in both the
    // record and kvx.ini.
    s.logic.setHomeScreen(true);
    QCOMPARE(s.kvx(u"TouchMainNav"_s), u"Keuken"_s);
    QCOMPARE(s.settings.record().TouchMainNav, u"Keuken"_s);
    QVERIFY(s.logic.homeSwitchState());
    // On another screen the switch shows off, and TouchMainNav stays.
    s.select(1);
    QVERIFY(!s.logic.homeSwitchState());
    QCOMPARE(s.settings.record().TouchMainNav, u"Keuken"_s);
    // While the screen is being shown, the switch's changes are ignored.
    s.logic.Loading = true;
    s.logic.setHomeScreen(false);
    QCOMPARE(s.kvx(u"TouchMainNav"_s), u"Keuken"_s);
    s.logic.Loading = false;
    // With Loading cleared, switching off empties TouchMainNav in the file and in the record.
    s.logic.setHomeScreen(false);
    QCOMPARE(s.kvx(u"TouchMainNav"_s), QString());
    QCOMPARE(s.settings.record().TouchMainNav, QString());
}

QTEST_GUILESS_MAIN(tst_ButtonScreenLogic)
#include "tst_buttonscreenlogic.moc"
