// The panel's window as the screens' host: pages created on first use and kept, closing back to
// the page beneath as an activation of the main screen, the inactivity timeout closing pages by
// their rule, overlays above everything, and the dock going through it.
#include "support/mainscreenfixture.h"

#include "bus/gatewaylink.h"
#include "screens/examplepage.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;

namespace {

// A page that counts how often it was built.
QWidget *countingPage(int *built, const QString &name)
{
    // The counter is raised on every factory call, so a test can tell a fresh build from reuse of
    // the kept page.
    ++*built;
    auto *w = new QWidget;
    w->setObjectName(name);
    return w;
}

} // namespace

class tst_PanelWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesAreMadeOnFirstUseAndKept();
    void closingReturnsToThePageBeneathAndActivatesTheMainScreen();
    void anUnknownPageShowsNothing();
    void inactivityClosesPagesByTheirRule_data();
    void inactivityClosesPagesByTheirRule();
    void anOverlayCoversTheWindow();
    void theDockOpensTheRegisteredPage();
    void theExamplePageWorksInThePanel();
};

void tst_PanelWindow::pagesAreMadeOnFirstUseAndKept()
{
    Panel p;
    QVERIFY(p.startQuiet());
    int built = 0;
    // Registering only stores the factory and the rule: nothing is built, and page() returns null
    // until the first showPage.
    p.window->registerPage(
        u"TRGB"_s, [&] { return countingPage(&built, u"TRGB"_s); }, PageHost::InactivityRule::Close);
    QCOMPARE(built, 0);
    QCOMPARE(p.window->page(u"TRGB"_s), nullptr);

    QWidget *page = p.window->showPage(u"TRGB"_s);
    QVERIFY(page);
    QCOMPARE(built, 1);
    // The page is made a child of the window and sized to the window's whole rect.
    QCOMPARE(page->parentWidget(), p.window.get());
    QCOMPARE(page->geometry(), p.window->rect());
    QCOMPARE(p.window->currentPage(), page);
    QVERIFY(page->isVisible());

    // closePage hides the page without deleting it.
    p.window->closePage(u"TRGB"_s);
    QVERIFY(!page->isVisible());
    QCOMPARE(p.window->showPage(u"TRGB"_s), page); // kept, not built again
    QCOMPARE(built, 1);
}

void tst_PanelWindow::closingReturnsToThePageBeneathAndActivatesTheMainScreen()
{
    Panel p;
    QVERIFY(p.startQuiet());
    int built = 0;
    p.window->registerPage(
        u"TButtonScreen"_s, [&] { return countingPage(&built, u"TButtonScreen"_s); },
        PageHost::InactivityRule::CloseUnlessHomeScreen);
    p.window->registerPage(
        u"TTSM"_s, [&] { return countingPage(&built, u"TTSM"_s); }, PageHost::InactivityRule::Close);
    QWidget *buttons = p.window->showPage(u"TButtonScreen"_s);
    // Pages stack as they are shown: TTSM now lies above TButtonScreen.
    QWidget *thermostat = p.window->showPage(u"TTSM"_s);
    QCOMPARE(p.window->currentPage(), thermostat);

    GatewayLink &link = p.session->link();
    // KeepConAlive followed by two DumpTimerTimer ticks brings SSSec to 2, a non-zero count, so
    // its reset on close can be seen.
    link.KeepConAlive();
    link.DumpTimerTimer();
    link.DumpTimerTimer();
    QCOMPARE(link.SSSec(), 2);
    p.window->closePage(u"TTSM"_s);
    QCOMPARE(p.window->currentPage(), buttons); // the page beneath
    QVERIFY(buttons->isVisible());
    QCOMPARE(link.SSSec(), 0); // counted as the main screen being activated

    // With no page left beneath, closing the last one makes the main screen p.screen current
    // again.
    p.window->closePage(u"TButtonScreen"_s);
    QCOMPARE(p.window->currentPage(), p.screen);
}

void tst_PanelWindow::anUnknownPageShowsNothing()
{
    Panel p;
    QVERIFY(p.startQuiet());
    // TSiedle was never registered: showPage returns nullptr and the main screen stays current.
    QCOMPARE(p.window->showPage(u"TSiedle"_s), nullptr);
    QCOMPARE(p.window->currentPage(), p.screen);
    QVERIFY(!p.window->isPageRegistered(u"TSiedle"_s));
}

void tst_PanelWindow::inactivityClosesPagesByTheirRule_data()
{
    QTest::addColumn<bool>("homeScreenSet");
    QTest::addColumn<bool>("autoClose");
    QTest::addColumn<QStringList>("stillShown");

    // Each row lists the pages still visible after the ticks: TCleaner (Keep) in every row,
    // TButtonScreen only when TouchMainNav names Hal, TNuvo only when Nuvo AutoClose is 0, and
    // TSettings (Close) in none.
    QTest::newRow("no home screen, auto-close") << false << true << QStringList{u"TCleaner"_s};
    QTest::newRow("home screen set") << true << true << QStringList{u"TButtonScreen"_s, u"TCleaner"_s};
    QTest::newRow("player kept") << false << false << QStringList{u"TNuvo"_s, u"TCleaner"_s};
}

void tst_PanelWindow::inactivityClosesPagesByTheirRule()
{
    QFETCH(bool, homeScreenSet);
    QFETCH(bool, autoClose);
    QFETCH(QStringList, stillShown);

    // DumPConnectionTimer is 2, and the three DumpTimerTimer ticks below go past it.
    Panel p({{u"MTSS"_s, u"DumPConnectionTimer"_s, u"2"_s},
             {u"Sett"_s, u"TouchMainNav"_s, homeScreenSet ? u"Hal"_s : QString()},
             {u"Nuvo"_s, u"AutoClose"_s, autoClose ? u"1"_s : u"0"_s}});
    QVERIFY(p.startQuiet());
    int built = 0;
    using Rule = PageHost::InactivityRule;
    const QList<std::pair<QString, Rule>> pages{{u"TSettings"_s, Rule::Close},
                                                {u"TButtonScreen"_s, Rule::CloseUnlessHomeScreen},
                                                {u"TNuvo"_s, Rule::CloseWhenAutoClose},
                                                {u"TCleaner"_s, Rule::Keep}};
    for (const auto &[name, rule] : pages) {
        p.window->registerPage(
            name, [&, name = name] { return countingPage(&built, name); }, rule);
        // All four pages are shown in list order, so TCleaner ends up on top.
        p.window->showPage(name);
    }
    GatewayLink &link = p.session->link();
    link.KeepConAlive();
    for (int tick = 0; tick < 3; ++tick)
        link.DumpTimerTimer();

    QStringList shown;
    for (const auto &[name, rule] : pages) {
        // page() cannot be null here, because every page was shown once above.
        if (p.window->page(name)->isVisible())
            shown << name;
    }
    // shown is filled in the order of the pages list, so each row's stillShown must list names in
    // that same order.
    QCOMPARE(shown, stillShown);
}

void tst_PanelWindow::anOverlayCoversTheWindow()
{
    Panel p;
    QVERIFY(p.startQuiet());
    auto *lock = new QWidget;
    lock->setObjectName(u"lock"_s);
    // showOverlay makes lock a child of the window, so the window's destruction deletes it.
    p.window->showOverlay(lock);
    QCOMPARE(lock->parentWidget(), p.window.get());
    QCOMPARE(lock->geometry(), p.window->rect());
    QVERIFY(lock->isVisible());
    // Raised above a page shown afterwards.
    int built = 0;
    p.window->registerPage(
        u"TRTC"_s, [&] { return countingPage(&built, u"TRTC"_s); }, PageHost::InactivityRule::Close);
    p.window->showPage(u"TRTC"_s);
    // The overlay stays above a page shown after it: the widget at the window's centre is lock.
    QCOMPARE(p.window->childAt(p.window->rect().center()), lock);
    // After a resize, the overlay is again sized to the new window rect of 800 by 600.
    p.window->resize(800, 600);
    QCOMPARE(lock->geometry(), p.window->rect());
}

void tst_PanelWindow::theDockOpensTheRegisteredPage()
{
    Panel p;
    QVERIFY(p.startQuiet());
    int built = 0;
    p.window->registerPage(
        u"TButtonScreen"_s, [&] { return countingPage(&built, u"TButtonScreen"_s); },
        PageHost::InactivityRule::CloseUnlessHomeScreen);
    // The dock icon imgButtons builds and shows the page registered as TButtonScreen, on its first
    // use.
    QTest::mouseClick(p.screen->dockIcon(u"imgButtons"_s), Qt::LeftButton);
    QCOMPARE(built, 1);
    QCOMPARE(p.window->currentPage()->objectName(), u"TButtonScreen"_s);
}

void tst_PanelWindow::theExamplePageWorksInThePanel()
{
    // TSM FollowingGr 4 and FollowingAd 20 are what the page asks about: the expected request is
    // Telegram::status(20, 4).
    Panel p({{u"TSM"_s, u"FollowingGr"_s, u"4"_s}, {u"TSM"_s, u"FollowingAd"_s, u"20"_s}});
    QVERIFY(p.startQuiet());
    p.window->registerPage(
        QString::fromUtf16(ExamplePage::PageName), [&] { return new ExamplePage(p.window->context()); },
        PageHost::InactivityRule::Close);
    auto *page = qobject_cast<ExamplePage *>(p.window->showPage(QString::fromUtf16(ExamplePage::PageName)));
    QVERIFY(page);
    QTest::mouseClick(page->askButton(), Qt::LeftButton);
    QVERIFY(p.sync());
    QCOMPARE(p.sentBeforeSync(), QList<Telegram>{Telegram::status(20, 4)});
    // The thermostat answers through the gateway: the session's ShowTemp reaches the page.
    p.gateway.send(Telegram::system(20, 4));
    // The system telegram for address 20, group 4 reaches the page as this label text.
    QTRY_COMPARE(page->answerLabel()->text(), u"Groep 4, adres 20"_s);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // The back button closes the page and returns to the main screen.
    QCOMPARE(p.window->currentPage(), p.screen);
}

QTEST_MAIN(tst_PanelWindow)
#include "tst_panelwindow.moc"
