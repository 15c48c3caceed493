/*
 * Checks the button screen end to end: which screens the navigation list offers, the grid each one
 * builds, what a press sends over the fake bus, the status poll, the settings panel, drag
 * scrolling and accessibility. Each test builds a Screen fixture. It writes a small project into
 * the temporary home, loads its touch data and stores the given settings, then shows the screen.
 * Tests act through finger-like mouse events, accessibility actions or direct calls to the logic's
 * timer slot. They then read back the telegrams the fake bus recorded, the page host's calls, the
 * stored settings and the geometry of the widgets.
 */
#include "app/screencontext.h"
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "panel/exchangefields.h"
#include "panel/panelclock.h"
#include "panel/settingsstore.h"
#include "platform/inifile.h"
#include "screens/buttonscreen.h"
#include "support/buttonscreenproject.h"
#include "support/fakepagehost.h"
#include "support/fakeplatform.h"
#include "support/screenfixture.h"
#include "touch/fingerscrollarea.h"
#include "touch/iconset.h"
#include "touch/popuppanel.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;

// The button screen over FakeBusPort on the small house, shown on its own at a size that gives
// the button area 640 pixels (navigation 200, splitter 3).
struct Screen : ScreenFixture
{
    // settingsValues: "Section/Key" (section Sett when left out) and value, written as the panel does.
    explicit Screen(const QList<std::pair<QString, QVariant>> &settingsValues = {})
    {
        // The project is written to disk and set on the data before all touch XML is opened from
        // it; this gives the four navigation items the tests tap by index.
        ButtonScreenProject::write(home.filePath(u"project"_s));
        data.setProjDir(home.filePath(u"project"_s));
        TOpenDataSets::OpenAllTouchXML(data);
        // Three columns are set on the record directly instead of through write(), so they never
        // reach the ini file; the three-cell rows in gridOfTheChosenScreen rely on it.
        settings.record().NoColumns = 3;
        for (const auto &[name, value] : settingsValues) {
            // "MTSS/DumPConnection" splits into section MTSS and key DumPConnection, while
            // "AMinimalise" has one part and goes to Sett; in both cases the last part is the key.
            const QStringList parts = name.split(u'/');
            settings.write(parts.size() == 2 ? parts[0] : u"Sett"_s, parts.last(), value);
        }
        // 843 wide = 640 for the button area + 200 for navigation + 3 for the splitter handle.
        screen.resize(843, 760);
        screen.show();
    }

    // Returns false if the window is not exposed in time; tests check this before tapping, because
    // a tap on a window that is not exposed may not land.
    bool exposed() { return QTest::qWaitForWindowExposed(&screen); }

    // Taps list item `index` as a finger would.
    void tapItem(int index)
    {
        TouchListBox *list = screen.navList();
        const QRect r = list->itemRect(index);
        // Press and release land on one point 10 pixels inside the item's right edge, so the tap
        // never counts as a drag.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 10, r.center().y()));
    }

    // This member is built before the constructor body runs, so the project and settings are
    // written after construction but before show().
    TButtonScreen screen{context};
};

// Sends one synchronous mouse event straight to the widget; the tests pass Qt::NoButton on
// release, because no button is held after the lift.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButtons buttons)
{
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent e(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

} // namespace

class tst_ButtonScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridOfTheChosenScreen();
    void pressAndReleaseSendTheirActions();
    void topBarNamesAndButtons_data();
    void topBarNamesAndButtons();
    void dumpModePollsOnSelection();
    void pollHoldsListAndGridUntilItEnds();
    void aScreenWithoutButtonsPollsToItsEndAtOnce();
    void facesFollowTheStates();
    void startAutoNavGoesHome();
    void homeSwitchOffOnAnotherScreen();
    void layoutPanelWritesAndOkApplies();
    void aDragScrollsAndPairsThePress();
    void aDragBesideTheButtonsPressesNothing();
    void closingInDumpModeHidesTheButtons();
    void clockLineFollowsThePanelClock();
    void listItemsAreNamedAndPressable();
};

void tst_ButtonScreen::gridOfTheChosenScreen()
{
    Screen s;
    QVERIFY(s.exposed());
    QCOMPARE(s.screen.buttonArea()->width(), 640);
    QCOMPARE(s.screen.navList()->count(), 4);
    QVERIFY(s.screen.gridButtons().isEmpty()); // showing does not build the grid
    s.tapItem(0);
    const QList<TouchButton *> buttons = s.screen.gridButtons();
    QCOMPARE(buttons.size(), 5);
    // The cells fit three 203-pixel columns with a 5-pixel margin and a 10-pixel gap: 5 + 203 + 10
    // = 218 and 218 + 203 + 10 = 431; the second row starts at 5 + 150 + 10 = 165.
    QCOMPARE(buttons[0]->geometry(), QRect(5, 5, 203, 150));
    QCOMPARE(buttons[1]->geometry(), QRect(218, 5, 203, 150));
    QCOMPARE(buttons[2]->geometry(), QRect(431, 5, 203, 150));
    QCOMPARE(buttons[3]->geometry(), QRect(5, 165, 203, 150));
    // The "EmptyButton" keeps its cell and is not seen.
    QCOMPARE(buttons[1]->objectName(), u"H2"_s);
    QVERIFY(!buttons[1]->isVisibleTo(&s.screen));
    // Named by their record and their caption.
    QCOMPARE(buttons[0]->accessibleName(), u"Licht"_s);
    QCOMPARE(buttons[4]->accessibleName(), u"Plafond"_s);
    // The counters only have to have moved; how often the bus is kept alive or fonts are set is
    // not fixed.
    QVERIFY(s.bus.keepAlives >= 1);
    QVERIFY(s.bus.setFontsCalls >= 1);

    // Another screen replaces the grid.
    s.tapItem(2);
    // Item 2 has one button, so the five buttons of item 0 are gone.
    QCOMPARE(s.screen.gridButtons().size(), 1);
    QCOMPARE(s.screen.gridButtons().first()->objectName(), u"K2"_s);
}

void tst_ButtonScreen::pressAndReleaseSendTheirActions()
{
    Screen s;
    QVERIFY(s.exposed());
    s.tapItem(0);
    // Drops the telegrams sent while selecting, so only the press's own telegrams are compared.
    s.bus.takeSent();
    TouchButton *h1 = s.screen.gridButton(u"H1"_s);
    QTest::mousePress(h1, Qt::LeftButton);
    QVERIFY(h1->isDown()); // the pressed face shows at once, before any reply
    // The press sends three telegrams and starts one shell call; the release sends only the last
    // of the three again.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{12, 0x35}, {7, 0x12}, {40, 0x20}}));
    QCOMPARE(s.platform.shell.calls().size(), 1);
    QTest::mouseRelease(h1, Qt::LeftButton);
    QCOMPARE(s.bus.takeSent(), (Telegrams{{40, 0x20}}));
}

void tst_ButtonScreen::topBarNamesAndButtons_data()
{
    QTest::addColumn<bool>("dump");
    QTest::addColumn<bool>("minimise");
    QTest::newRow("normal") << false << false;
    QTest::newRow("dump mode, minimise allowed") << true << true;
}

void tst_ButtonScreen::topBarNamesAndButtons()
{
    QFETCH(bool, dump);
    QFETCH(bool, minimise);
    Screen s({{u"MTSS/DumPConnection"_s, dump}, {u"AMinimalise"_s, minimise}});
    QVERIFY(s.exposed());
    // All four top buttons exist in both rows; only whether they are visible changes.
    for (const QString &name : {u"Home"_s, u"Minimaliseren"_s, u"Vernieuwen"_s, u"Instellingen"_s})
        QVERIFY2(s.screen.topButton(name), qPrintable(name));
    QCOMPARE(s.screen.topButton(u"Vernieuwen"_s)->isVisible(), !dump);
    QCOMPARE(s.screen.topButton(u"Minimaliseren"_s)->isVisible(), minimise);
    QTest::mouseClick(s.screen.topButton(u"Home"_s), Qt::LeftButton);
    // Home asks the page host to close this screen instead of navigating itself.
    QCOMPARE(s.pages.calls, QStringList{u"close TButtonScreen"_s});
}

void tst_ButtonScreen::dumpModePollsOnSelection()
{
    Screen s({{u"MTSS/DumPConnection"_s, true}});
    QVERIFY(s.exposed());
    s.tapItem(2);
    // In dump mode, choosing a screen starts the status poll at once; the second fixture has dump
    // off and shows that a plain selection does not start one.
    QVERIFY(s.screen.logic().StatusScreen());
    Screen normal;
    QVERIFY(normal.exposed());
    normal.tapItem(2);
    QVERIFY(!normal.screen.logic().StatusScreen());
}

void tst_ButtonScreen::pollHoldsListAndGridUntilItEnds()
{
    Screen s;
    QVERIFY(s.exposed());
    s.tapItem(0);
    s.bus.takeSent();
    QTest::mouseClick(s.screen.topButton(u"Vernieuwen"_s), Qt::LeftButton);
    QVERIFY(s.screen.logic().StatusScreen());
    QVERIFY(!s.screen.navList()->isEnabled());
    QVERIFY(!s.screen.buttonArea()->isEnabled());
    QVERIFY(s.screen.progressBar()->isVisible());
    // The maximum 5 matches the five grid buttons of item 0, the hidden H2 included.
    QCOMPARE(s.screen.progressBar()->maximum(), 5);
    for (int tick = 0; tick < 5; ++tick)
        s.screen.logic().StatusTimerTimer();
    QCOMPARE(s.bus.takeSent().size(), 5);
    QVERIFY(s.screen.navList()->isEnabled());
    QVERIFY(s.screen.buttonArea()->isEnabled());
    QVERIFY(!s.screen.progressBar()->isVisible());
}

void tst_ButtonScreen::aScreenWithoutButtonsPollsToItsEndAtOnce()
{
    Screen s;
    QVERIFY(s.exposed());
    // Item 3, "Leeg", has no buttons, so a single tick ends the poll and sends nothing.
    s.tapItem(3);
    QVERIFY(s.screen.gridButtons().isEmpty());
    s.screen.StartStatusPoll();
    QVERIFY(!s.screen.navList()->isEnabled());
    s.screen.logic().StatusTimerTimer();
    QVERIFY(s.bus.sent.isEmpty());
    QVERIFY(s.screen.navList()->isEnabled());
}

void tst_ButtonScreen::facesFollowTheStates()
{
    Screen s({{u"btnOnOffColors"_s, true}});
    QVERIFY(s.exposed());
    s.tapItem(0);
    // The state is set on the data directly, as if a Set from 12/5 came in; the faces are checked
    // only after SetFonts is called on the bus.
    s.data.SetButtonStates(12, 5, true); // a Set from 12/5
    s.bus.SetFonts();
    TouchButton *h1 = s.screen.gridButton(u"H1"_s);
    TouchButton *h3 = s.screen.gridButton(u"H3"_s);
    QVERIFY(h1->property("faceActive").toBool());
    QVERIFY(!h3->property("faceActive").toBool());
    // With btnOnOffColors on, an active face takes the "on" bevel and text colours from the
    // settings, and an inactive one the "off" colours.
    QCOMPARE(h1->bevelColor(), toQColor(s.settings.record().btnBevelColorOn));
    QCOMPARE(h1->textColor(), toQColor(s.settings.record().btnTextColorOn));
    QCOMPARE(h3->bevelColor(), toQColor(s.settings.record().btnBevelColorOff));
    // H5 shows the same bus point as H1.
    QVERIFY(s.screen.gridButton(u"H5"_s)->property("faceActive").toBool());
}

void tst_ButtonScreen::startAutoNavGoesHome()
{
    Screen s({{u"TouchMainNav"_s, u"Keuken"_s}});
    QVERIFY(s.exposed());
    s.tapItem(0);
    s.pages.calls.clear();
    // The signal is emitted directly on the fake bus; the screen answers by asking the page host
    // to show it, not by closing.
    Q_EMIT s.bus.autoNavRequested();
    QCOMPARE(s.pages.calls, QStringList{u"show TButtonScreen"_s});
    // "Keuken" is a prefix of the earlier "Keuken2": that screen is the home screen shown.
    QCOMPARE(s.screen.gridButtons().size(), 1);
    QCOMPARE(s.screen.gridButtons().first()->objectName(), u"K1"_s);
    QCOMPARE(s.screen.navList()->selectedIndex(), 1);
}

void tst_ButtonScreen::homeSwitchOffOnAnotherScreen()
{
    Screen s({{u"TouchMainNav"_s, u"Keuken"_s}});
    QVERIFY(s.exposed());
    s.tapItem(0);
    QTest::mouseClick(s.screen.topButton(u"Instellingen"_s), Qt::LeftButton);
    QVERIFY(s.screen.settingsPanel()->isVisible());
    // TouchMainNav is still "Keuken", but the switch is off because the current screen, item 0, is
    // not the home screen.
    QVERIFY(!s.screen.settingsSwitch(u"slNavStay"_s)->isChecked());
    QCOMPARE(s.settings.record().TouchMainNav, u"Keuken"_s);
    // On the home screen itself the switch shows on.
    s.tapItem(2);
    QTest::mouseClick(s.screen.topButton(u"Instellingen"_s), Qt::LeftButton);
    QVERIFY(s.screen.settingsSwitch(u"slNavStay"_s)->isChecked());
}

void tst_ButtonScreen::layoutPanelWritesAndOkApplies()
{
    Screen s;
    QVERIFY(s.exposed());
    s.tapItem(0);
    QTest::mouseClick(s.screen.topButton(u"Instellingen"_s), Qt::LeftButton);
    SliderSwitch *single = s.screen.settingsSwitch(u"slUseSingleButtons"_s);
    QTest::mouseClick(single, Qt::LeftButton);
    // A switch writes at once, to the record and to kvx.ini in the home directory, where true is
    // stored as "1".
    QVERIFY(s.settings.record().UseSingleButtons);
    QCOMPARE(IniFile(s.home.filePath(u"kvx.ini"_s)).readString(u"Sett"_s, u"UseSingleButtons"_s, {}), u"1"_s);
    // With single buttons on, the column count has no meaning, so its spinner is hidden.
    QVERIFY(!s.screen.settingsSpinner(u"spColumns"_s)->isVisible());
    // The colour of the "on" bevel, chosen from the swatches: written, and the example follows.
    QTest::mouseClick(s.screen.colourPicker(u"btnBevelColorOn"_s), Qt::LeftButton);
    QVERIFY(!s.screen.colourPopup()->isVisible()); // the colour groups wait for "Kleuren instelbaar"
    QTest::mouseClick(s.screen.settingsSwitch(u"slbtnOnOffColors"_s), Qt::LeftButton);
    QTest::mouseClick(s.screen.colourPicker(u"btnBevelColorOn"_s), Qt::LeftButton);
    // QTRY_VERIFY polls, so the popup may appear after the click returns.
    QTRY_VERIFY(s.screen.colourPopup()->isVisible());
    TouchButton *blue = nullptr;
    // The swatch is found by its accessible name; if two had that name, the last one would win.
    for (TouchButton *b : s.screen.colourPopup()->findChildren<TouchButton *>()) {
        if (b->accessibleName() == u"Blauw")
            blue = b;
    }
    QVERIFY(blue);
    QTest::mouseClick(blue, Qt::LeftButton);
    QCOMPARE(s.settings.record().btnBevelColorOn, ColorCodec::clBlue);
    QCOMPARE(s.screen.exampleOn()->bevelColor(), toQColor(ColorCodec::clBlue));
    // OK rebuilds the grid in one column.
    QTest::mouseClick(s.screen.settingsPanel()->findChild<TouchButton *>(u"bntSettingsOK"_s), Qt::LeftButton);
    QVERIFY(!s.screen.settingsPanel()->isVisible());
    // One column is 640 − 2 × 5 = 630 wide; y = 5 + 160 is the second row, one row step being 150
    // plus a 10 gap.
    QCOMPARE(s.screen.gridButton(u"H3"_s)->geometry(), QRect(5, 5 + 160, 630, 150));
}

void tst_ButtonScreen::aDragScrollsAndPairsThePress()
{
    // 400-pixel rows make the content taller than the viewport, so there is room to scroll.
    Screen s({{u"RowHeight"_s, 400}});
    QVERIFY(s.exposed());
    s.tapItem(0);
    s.bus.takeSent();
    TouchButton *h1 = s.screen.gridButton(u"H1"_s);
    FingerScrollArea *area = s.screen.scrollBox();
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QSignalSpy clicked(h1, &TouchButton::clicked);

    const QPoint start = h1->rect().center();
    sendMouse(h1, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QCOMPARE(s.bus.takeSent().size(), 3); // the press sends at once
    // 6 pixels stays under the drag threshold, so the button stays pressed and nothing is sent.
    sendMouse(h1, QEvent::MouseMove, start - QPoint(0, 6), Qt::LeftButton);
    QVERIFY(s.bus.sent.isEmpty()); // a small move is no scroll
    // An 80-pixel move up starts the drag; the scroll follows the finger one to one, and the press
    // gets its paired release telegram so the bus never keeps a press open.
    sendMouse(h1, QEvent::MouseMove, start - QPoint(0, 80), Qt::LeftButton);
    QVERIFY(area->isDragging());
    QCOMPARE(area->verticalScrollBar()->value(), 80);
    QCOMPARE(s.bus.takeSent(), (Telegrams{{40, 0x20}})); // the press's one release
    sendMouse(h1, QEvent::MouseMove, start - QPoint(0, 120), Qt::LeftButton);
    // Lifting the finger after a scroll neither sends a release nor emits clicked, and the button
    // no longer shows as down.
    sendMouse(h1, QEvent::MouseButtonRelease, start - QPoint(0, 120), Qt::NoButton);
    QVERIFY(s.bus.sent.isEmpty()); // the lift of a scroll is no release
    QCOMPARE(clicked.size(), 0);
    QVERIFY(!h1->isDown());
}

void tst_ButtonScreen::aDragBesideTheButtonsPressesNothing()
{
    Screen s({{u"RowHeight"_s, 400}});
    QVERIFY(s.exposed());
    s.tapItem(0);
    s.bus.takeSent();
    QWidget *content = s.screen.scrollBox()->widget();
    // Between the first and the second row.
    const QPoint gap(100, 407);
    QCOMPARE(content->childAt(gap), nullptr);
    sendMouse(content, QEvent::MouseButtonPress, gap, Qt::LeftButton);
    sendMouse(content, QEvent::MouseMove, gap - QPoint(0, 50), Qt::LeftButton);
    sendMouse(content, QEvent::MouseButtonRelease, gap - QPoint(0, 50), Qt::NoButton);
    QVERIFY(s.bus.sent.isEmpty());
    // A drag that starts on the background still scrolls, by the 50 pixels moved.
    QCOMPARE(s.screen.scrollBox()->verticalScrollBar()->value(), 50);
}

void tst_ButtonScreen::closingInDumpModeHidesTheButtons()
{
    Screen s({{u"MTSS/DumPConnection"_s, true}});
    QVERIFY(s.exposed());
    s.tapItem(0);
    // Hiding the screen in dump mode calls SetFonts again and hides every grid button.
    const int fonts = s.bus.setFontsCalls;
    s.screen.hide();
    QVERIFY(s.bus.setFontsCalls > fonts);
    for (TouchButton *b : s.screen.gridButtons())
        QVERIFY(b->isHidden());
}

void tst_ButtonScreen::clockLineFollowsThePanelClock()
{
    Screen s;
    // No exposure is needed; the label takes the panel clock's text as soon as it is set.
    s.clock.setText(u"Zondag, 13-12-2026 - 10:00:00"_s);
    QCOMPARE(s.screen.clockLabel()->text(), u"Zondag, 13-12-2026 - 10:00:00"_s);
}

void tst_ButtonScreen::listItemsAreNamedAndPressable()
{
    Screen s;
    QVERIFY(s.exposed());
    // The navigation list presents itself as a list with one child per item, named by caption.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(s.screen.navList());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 4);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i)
        names << list->child(i)->text(QAccessible::Name);
    QCOMPARE(names, (QStringList{u"Hal"_s, u"Keuken boven"_s, u"Keuken"_s, u"Leeg"_s}));
    // Assistive technology presses an item the way a finger taps it.
    QAccessibleInterface *keuken = list->child(2);
    QCOMPARE(keuken->role(), QAccessible::ListItem);
    QVERIFY(!keuken->state().selected);
    // The press action selects the item and builds its grid just as a tap does; item 2 shows K2.
    keuken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(keuken->state().selected);
    QCOMPARE(s.screen.gridButtons().first()->objectName(), u"K2"_s);
}

QTEST_MAIN(tst_ButtonScreen)
#include "tst_buttonscreen.moc"
