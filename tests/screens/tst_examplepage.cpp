/*
 * Checks the example page against the fake bus, settings and page host of a fresh ScreenFixture in
 * each test. Clicking the ask button sends exactly one telegram built from the followed thermostat
 * in the settings, plus at least one keep-alive. Emitting ShowTemp fills the answer label and its
 * accessible name from TSMValGR and TSMValAD. The back button records one close with the page host
 * and sends nothing.
 */
#include "app/screencontext.h"
#include "data/datamodulekvx.h"
#include "panel/exchangefields.h"
#include "panel/panelclock.h"
#include "panel/settingsstore.h"
#include "screens/examplepage.h"
#include "support/fakepagehost.h"
#include "support/fakeplatform.h"
#include "support/screenfixture.h"
#include "touch/iconset.h"
#include "touch/touchbutton.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Screen = ScreenFixture;

} // namespace

// A screen written and tested without the main screen: the example page over FakeBusPort.
class tst_ExamplePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asksThroughTheBusPort_data();
    void asksThroughTheBusPort();
    void showsTheAnswerOnShowTemp();
    void backClosesThePage();
};

void tst_ExamplePage::asksThroughTheBusPort_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("address");
    QTest::addColumn<Telegram>("expected");
    // The expected telegram's first value is the followed address; the row with nothing followed
    // has 0 there and a different second value.
    QTest::newRow("followed thermostat 4/20") << 4 << 20 << Telegram{20, 0x54};
    QTest::newRow("none followed") << 0 << 0 << Telegram{0, 0x50};
}

void tst_ExamplePage::asksThroughTheBusPort()
{
    QFETCH(int, group);
    QFETCH(int, address);
    QFETCH(Telegram, expected);

    Screen s;
    // These are written before the page is built, so the page sees them whenever it reads the
    // record.
    s.settings.record().FollowingTSMGR = group;
    s.settings.record().FollowingTSMAD = address;
    ExamplePage page(s.context);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.askButton(), Qt::LeftButton);
    QCOMPARE(s.bus.takeSent(), QList<Telegram>{expected});
    QVERIFY(s.bus.keepAlives >= 1);
}

void tst_ExamplePage::showsTheAnswerOnShowTemp()
{
    Screen s;
    ExamplePage page(s.context);
    QCOMPARE(page.answerLabel()->text(), u"..."_s);
    // The fields are filled before the signal because the page reads them when ShowTemp arrives; 3
    // and 12 give the text checked below.
    s.fields.TSMValGR = 3;
    s.fields.TSMValAD = 12;
    Q_EMIT s.bus.ShowTemp();
    QCOMPARE(page.answerLabel()->text(), u"Groep 3, adres 12"_s);
    QCOMPARE(page.answerLabel()->accessibleName(), u"Antwoord: Groep 3, adres 12"_s);
}

void tst_ExamplePage::backClosesThePage()
{
    Screen s;
    ExamplePage page(s.context);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.backButton(), Qt::LeftButton);
    QCOMPARE(s.pages.calls, QStringList{u"close ExamplePage"_s});
    QVERIFY(s.bus.sent.isEmpty());
}

QTEST_MAIN(tst_ExamplePage)
#include "tst_examplepage.moc"
