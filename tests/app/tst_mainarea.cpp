/*
 * Drives a MainArea inside a fresh temporary folder named by HALVANE_HOME, with a factory that
 * builds WebViewStub views, and checks picture/web switching, the masked address box, loading,
 * zoom storage in Browser.ini, history, activity signals, colours and the picture label. Qt Test
 * runs init before and cleanup after every test function, so each test gets a newly built, shown
 * area and an empty folder. The private helpers find widgets by object name, and tap goes through
 * real mouse clicks, so a hidden button or a broken signal connection shows up as a failure.
 */
#include "app/mainarea.h"
#include "app/webviewstub.h"
#include "panel/browserzoom.h"
#include "platform/inifile.h"
#include "touch/touchbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The main area with the stand-in web view, in a temporary program folder.
class tst_MainArea : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsOnThePicture();
    void switchesBetweenPictureAndWeb_data();
    void switchesBetweenPictureAndWeb();
    void addressIsMasked();
    void tapRevealsTheAddressUntil_data();
    void tapRevealsTheAddressUntil();
    void everyAddressChangeIsReported();
    void goAndEnterLoadTheAddress();
    void goDoesNothingWithoutBrowser();
    void zoomIsStoredForTheTypedAddress_data();
    void zoomIsStoredForTheTypedAddress();
    void zoomIsRestoredWhenThePageHasLoaded_data();
    void zoomIsRestoredWhenThePageHasLoaded();
    void helpOpensTheManual();
    void commButtonPageKeepsTheAddress();
    void backAndNextWalkTheHistory();
    void aPageLoadedOnEveryReportKeepsTheHistoryBounded();
    void everyPressCountsAsActivity();
    void colours_data();
    void colours();
    void closeBrowser();
    void pictureFile();

private:
    TouchButton *button(const char *name) const;
    QLineEdit *addressBox() const;
    WebViewStub *stub() const;
    void tap(const char *name);

    // Owns the per-test folder; reset last in cleanup, after the area is gone.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<MainArea> m_area;
};

void tst_MainArea::init()
{
    // A new folder per test, so a zoom level stored by one test is never seen by the next.
    m_home = std::make_unique<QTemporaryDir>();
    // Set before the area exists so that files it stores, such as the Browser.ini read back below,
    // land in this test's folder.
    qputenv("HALVANE_HOME", m_home->path().toLocal8Bit());
    // The area builds its web view through this callback, passing the parent; startsOnThePicture
    // shows the callback is not run until a page is wanted.
    m_area = std::make_unique<MainArea>(nullptr, [](QWidget *parent) { return new WebViewStub(parent); });
    m_area->resize(1000, 600);
    // Shown and exposed so that isVisible checks and mouse clicks on child widgets mean something.
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
}

void tst_MainArea::cleanup()
{
    // The area is destroyed first, while the environment variable and the folder still exist.
    m_area.reset();
    qunsetenv("HALVANE_HOME");
    m_home.reset();
}

TouchButton *tst_MainArea::button(const char *name) const
{
    // A wrong name stops the whole run through qFatal instead of returning null, so callers can
    // use the result directly.
    auto *b = m_area->findChild<TouchButton *>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

QLineEdit *tst_MainArea::addressBox() const
{
    // Returns null if no child has that name; callers dereference it without checking.
    return m_area->findChild<QLineEdit *>(u"edAddress"_s);
}

WebViewStub *tst_MainArea::stub() const
{
    // qobject_cast gives null while no browser exists, so tests call this only after the web page
    // has been shown.
    return qobject_cast<WebViewStub *>(m_area->webView());
}

void tst_MainArea::tap(const char *name)
{
    TouchButton *b = button(name);
    // A hidden button fails the test with its name as the message; QVERIFY2 only returns from tap,
    // so the calling test goes on after the failure is recorded.
    QVERIFY2(b->isVisible(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

void tst_MainArea::startsOnThePicture()
{
    QVERIFY(!m_area->isShowingWebPage());
    QVERIFY(!m_area->browserExists()); // no browser engine until a page is wanted
    QVERIFY(m_area->findChild<QLabel *>(u"imgPicture"_s)->isVisible());
}

void tst_MainArea::switchesBetweenPictureAndWeb_data()
{
    // Each row replays its taps on a new area, and tap insists on visibility, so a row also proves
    // each next button was visible, e.g. btnShowPicture only after btnShowWeb.
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<bool>("web");

    QTest::newRow("show-web button") << QStringList{u"btnShowWeb"_s} << true;
    QTest::newRow("show-picture after web") << QStringList{u"btnShowWeb"_s, u"btnShowPicture"_s} << false;
    QTest::newRow("web again") << QStringList{u"btnShowWeb"_s, u"btnShowPicture"_s, u"btnShowWeb"_s} << true;
    QTest::newRow("help shows the web") << QStringList{u"btnHelp"_s} << true;
}

void tst_MainArea::switchesBetweenPictureAndWeb()
{
    QFETCH(QStringList, taps);
    QFETCH(bool, web);

    for (const QString &t : std::as_const(taps))
        tap(t.toLatin1().constData());

    // Picture and web are exclusive: the web panel, browser tools, address box and btnShowPicture
    // show together, btnShowWeb and the picture show otherwise, and btnHelp shows in both states.
    QCOMPARE(m_area->isShowingWebPage(), web);
    QCOMPARE(m_area->findChild<QWidget *>(u"pnlWeb"_s)->isVisible(), web);
    QCOMPARE(m_area->findChild<QLabel *>(u"imgPicture"_s)->isVisible(), !web);
    QCOMPARE(button("btnShowPicture")->isVisible(), web);
    QCOMPARE(button("btnShowWeb")->isVisible(), !web);
    QCOMPARE(m_area->findChild<QWidget *>(u"pnlBrowserTools"_s)->isVisible(), web);
    QCOMPARE(addressBox()->isVisible(), web);
    QVERIFY(button("btnHelp")->isVisible());
}

void tst_MainArea::addressIsMasked()
{
    m_area->setAddress(u"www.voorbeeld.nl"_s);
    QVERIFY(m_area->isAddressMasked());
    QCOMPARE(addressBox()->text(), u"www.voorbeeld.nl"_s);
    // The text keeps the real address, while the display shows one dot per character: 16
    // characters give 16 dots.
    QCOMPARE(addressBox()->displayText(), QString(16, u'.'));
}

void tst_MainArea::tapRevealsTheAddressUntil_data()
{
    QTest::addColumn<bool>("byTimer");
    QTest::newRow("the timer fires") << true;
    QTest::newRow("the web page is shown") << false;
}

void tst_MainArea::tapRevealsTheAddressUntil()
{
    QFETCH(bool, byTimer);
    // The web page is shown first so that the address box is visible and can take the click.
    m_area->ShowWebPage();
    m_area->setAddress(u"www.voorbeeld.nl"_s);

    QTest::mouseClick(addressBox(), Qt::LeftButton);
    QVERIFY(!m_area->isAddressMasked());
    QCOMPARE(addressBox()->displayText(), u"www.voorbeeld.nl"_s);
    // A tap reveals the address for 10000 ms.
    QVERIFY(m_area->addressTimer().isActive());
    QCOMPARE(m_area->addressTimer().interval(), 10000);

    if (byTimer) {
        // The timer's own handler, as if the 10 seconds had passed.
        m_area->addressTimer().setInterval(1);
        QTRY_VERIFY(m_area->isAddressMasked());
    } else {
        // Showing the web page again masks the address at once, without waiting for the timer.
        m_area->ShowWebPage();
        QVERIFY(m_area->isAddressMasked());
    }
    // On both paths the timer is stopped afterwards.
    QVERIFY(!m_area->addressTimer().isActive());
    QCOMPARE(addressBox()->displayText(), QString(16, u'.'));
}

void tst_MainArea::everyAddressChangeIsReported()
{
    QSignalSpy changed(m_area.get(), &MainArea::addressChanged);
    // A change made in code is reported once.
    m_area->setAddress(u"http://127.0.0.1/a"_s);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), u"http://127.0.0.1/a"_s);

    // The box must be visible to take focus and key events.
    m_area->ShowWebPage();
    addressBox()->setFocus();
    QTest::keyClicks(addressBox(), u"bc"_s);
    // Two typed characters add two reports to the first one: 1 + 2 = 3.
    QCOMPARE(changed.count(), 3); // one report per typed character
    QCOMPARE(changed.last().at(0).toString(), u"http://127.0.0.1/abc"_s);

    QTest::keyClick(addressBox(), Qt::Key_Backspace);
    // Deleting a character is reported like typing one.
    QCOMPARE(changed.last().at(0).toString(), u"http://127.0.0.1/ab"_s);
}

void tst_MainArea::goAndEnterLoadTheAddress()
{
    m_area->setAddress(u"http://127.0.0.1/a"_s);
    m_area->ShowWebPage();
    // Showing the web page loads the current address once.
    QCOMPARE(stub()->loads(), QList<QUrl>{QUrl(u"http://127.0.0.1/a"_s)});

    m_area->setAddress(u"127.0.0.1/b"_s);
    tap("btnGo");
    QCOMPARE(stub()->loads().last(), QUrl(u"http://127.0.0.1/b"_s));

    m_area->setAddress(u"qrc:/halvane/welcome.html"_s);
    addressBox()->setFocus();
    QTest::keyClick(addressBox(), Qt::Key_Return);
    QCOMPARE(stub()->loads().last(), QUrl(u"qrc:/halvane/welcome.html"_s));
    // Exactly three loads: setAddress by itself loads nothing.
    QCOMPARE(stub()->loads().size(), 3);
}

void tst_MainArea::goDoesNothingWithoutBrowser()
{
    m_area->setAddress(u"http://127.0.0.1/a"_s);
    // The slots are called directly because in picture mode these buttons are hidden and tap would
    // fail.
    m_area->btnGoClick();
    m_area->btnZoomInClick();
    m_area->btnBackClick();
    QVERIFY(!m_area->browserExists());
    QVERIFY(!m_area->isShowingWebPage());
    // Nothing was stored for the address, since no browser existed to zoom.
    QVERIFY(!BrowserZoom().level(u"http://127.0.0.1/a"_s));
}

void tst_MainArea::zoomIsStoredForTheTypedAddress_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<double>("level");

    // Each tap moves the level by 0.5 from 0: two ins give 1.0, one out -0.5, in then out 0.0,
    // which is still written, as the key check below shows for every row.
    QTest::newRow("in twice from 0") << QStringList{u"btnZoomIn"_s, u"btnZoomIn"_s} << 1.0;
    QTest::newRow("out once") << QStringList{u"btnZoomOut"_s} << -0.5;
    QTest::newRow("in then out") << QStringList{u"btnZoomIn"_s, u"btnZoomOut"_s} << 0.0;
}

void tst_MainArea::zoomIsStoredForTheTypedAddress()
{
    QFETCH(QStringList, taps);
    QFETCH(double, level);

    m_area->setAddress(u"www.voorbeeld.nl"_s);
    m_area->ShowWebPage();
    // No zoom before any tap.
    QCOMPARE(stub()->zoomLevel(), 0.0);
    for (const QString &t : std::as_const(taps))
        tap(t.toLatin1().constData());

    QCOMPARE(stub()->zoomLevel(), level);
    const QString file = m_home->filePath(u"Browser.ini"_s);
    // Under the address as typed, in the system's number format.
    QCOMPARE(IniFile(file).value(u"Browser"_s, u"www.voorbeeld.nl"_s),
             std::optional<QString>(BrowserZoom::formatLevel(level, QLocale::system())));
    QCOMPARE(IniFile(file).keys(u"Browser"_s), QStringList{u"www.voorbeeld.nl"_s});
}

void tst_MainArea::zoomIsRestoredWhenThePageHasLoaded_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("level");

    QTest::newRow("stored address") << u"www.voorbeeld.nl"_s << true << 1.5;
    QTest::newRow("load failed") << u"www.voorbeeld.nl"_s << false << 0.0;
    QTest::newRow("address without level") << u"www.anders.nl"_s << true << 0.0;
}

void tst_MainArea::zoomIsRestoredWhenThePageHasLoaded()
{
    QFETCH(QString, address);
    QFETCH(bool, ok);
    QFETCH(double, level);

    // The level is written with a comma as decimal separator; the stored-address row expects it to
    // be read back as 1.5.
    QVERIFY(IniFile(m_home->filePath(u"Browser.ini"_s))
                .writeString(u"Browser"_s, u"www.voorbeeld.nl"_s, u"1,5"_s));
    m_area->setAddress(address);
    m_area->ShowWebPage();
    QCOMPARE(stub()->zoomLevel(), 0.0); // not before the page is there
    // The level is applied only after a successful load: a failed load or an address with no
    // stored level leaves 0.
    stub()->finishLoad(ok);
    QCOMPARE(stub()->zoomLevel(), level);
}

void tst_MainArea::helpOpensTheManual()
{
    const QString manual = u"http://127.0.0.1:9/HalvaneManualNL/Introductie.html"_s;
    m_area->setManualUrl(manual);
    QSignalSpy changed(m_area.get(), &MainArea::addressChanged);

    // Tapped from picture mode: the tap switches to the web, loads the manual and makes it the
    // address, which stays masked.
    tap("btnHelp");

    QCOMPARE(m_area->address(), manual);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), manual);
    QVERIFY(m_area->isShowingWebPage());
    QCOMPARE(stub()->loads(), QList<QUrl>{QUrl(manual)});
    QVERIFY(m_area->isAddressMasked());
}

void tst_MainArea::commButtonPageKeepsTheAddress()
{
    m_area->setAddress(u"http://127.0.0.1/home"_s);
    QSignalSpy changed(m_area.get(), &MainArea::addressChanged);

    // From picture mode this loads the current address first and then the page, but the address
    // box is not changed and no change is reported.
    m_area->OpenCommButPage(u"http://127.0.0.1/camera"_s);

    QVERIFY(m_area->isShowingWebPage());
    QCOMPARE(stub()->loads(),
             (QList<QUrl>{QUrl(u"http://127.0.0.1/home"_s), QUrl(u"http://127.0.0.1/camera"_s)}));
    QCOMPARE(m_area->address(), u"http://127.0.0.1/home"_s);
    QCOMPARE(changed.count(), 0);
}

void tst_MainArea::backAndNextWalkTheHistory()
{
    m_area->setAddress(u"http://127.0.0.1/a"_s);
    m_area->ShowWebPage();
    m_area->OpenCommButPage(u"http://127.0.0.1/b"_s);
    QCOMPARE(stub()->currentUrl(), QUrl(u"http://127.0.0.1/b"_s));
    tap("btnBack");
    // Back returns to the address page loaded before the OpenCommButPage page, and next goes
    // forward to it again.
    QCOMPARE(stub()->currentUrl(), QUrl(u"http://127.0.0.1/a"_s));
    tap("btnNext");
    QCOMPARE(stub()->currentUrl(), QUrl(u"http://127.0.0.1/b"_s));
}

void tst_MainArea::aPageLoadedOnEveryReportKeepsTheHistoryBounded()
{
    // A reaction that opens a page on every bus report loads it thousands of times a day: the
    // history keeps the newest pages only, and back still walks them.
    m_area->ShowWebPage();
    const auto page = [](int n) { return u"http://127.0.0.1/%1"_s.arg(n); };
    for (int n = 1; n <= 1000; ++n)
        m_area->OpenCommButPage(page(n));
    // The stub keeps only the newest MaxLoadsKept loads, the last being page 1000.
    QCOMPARE(stub()->loads().size(), WebViewStub::MaxLoadsKept);
    QCOMPARE(stub()->loads().last(), QUrl(page(1000)));
    // More back taps than the history holds; once at the oldest kept entry, further taps change
    // nothing.
    for (int n = 1; n < WebViewStub::MaxHistory + 10; ++n)
        tap("btnBack");
    // A history of MaxHistory entries ending at page 1000 starts at page 1000 - MaxHistory + 1.
    QCOMPARE(stub()->currentUrl(), QUrl(page(1000 - WebViewStub::MaxHistory + 1)));
}

void tst_MainArea::everyPressCountsAsActivity()
{
    QSignalSpy activity(m_area.get(), &MainArea::activity);
    int expected = 0;
    // The order keeps each button visible when it is tapped: btnShowWeb first brings up the
    // browser tools, and btnShowPicture comes last.
    for (const char *name : {"btnShowWeb", "btnBack", "btnNext", "btnZoomIn", "btnZoomOut", "btnGo",
                             "btnHelp", "btnShowPicture"}) {
        tap(name);
        QCOMPARE(activity.count(), ++expected);
    }
    // btnShowPicture was tapped last, so the web is shown again to reach the address box.
    m_area->ShowWebPage();
    QTest::mouseClick(addressBox(), Qt::LeftButton);
    QCOMPARE(activity.count(), ++expected);
    // Each typed character counts as one more activity: two characters add 2.
    QTest::keyClicks(addressBox(), u"ab"_s);
    QCOMPARE(activity.count(), expected + 2);
    activity.clear();
    m_area->setAddress(u"www.voorbeeld.nl"_s); // the program's own changes are no activity
    QCOMPARE(activity.count(), 0);
}

void tst_MainArea::colours_data()
{
    QTest::addColumn<TColor>("backGnd");
    QTest::addColumn<QColor>("expected");

    // The TColor's low byte becomes red: 0x402010 gives red 0x10, green 0x20, blue 0x40.
    QTest::newRow("coloured background") << TColor(0x402010) << QColor(0x10, 0x20, 0x40);
    QTest::newRow("black becomes gray") << ColorCodec::clBlack << QColor(0x80, 0x80, 0x80);
}

void tst_MainArea::colours()
{
    QFETCH(TColor, backGnd);
    QFETCH(QColor, expected);

    // Background and text colour go to every button, the address box and the three panels.
    m_area->applyColors(backGnd, ColorCodec::clRed);
    for (const char *name : {"btnGo", "btnBack", "btnNext", "btnShowWeb", "btnHelp", "btnShowPicture",
                             "btnZoomIn", "btnZoomOut"}) {
        QCOMPARE(button(name)->color(), expected);
        QCOMPARE(button(name)->textColor(), QColor(Qt::red));
    }
    QCOMPARE(addressBox()->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(addressBox()->palette().color(QPalette::Base), expected);
    for (const QString &name : {u"pnlWeb"_s, u"pnlBrowserTools"_s, u"pnlBrowserBar"_s})
        QCOMPARE(m_area->findChild<QWidget *>(name)->palette().color(QPalette::Window), expected);
}

void tst_MainArea::closeBrowser()
{
    // stub() would be null here, so only the later calls are counted.
    m_area->closeBrowser(); // no browser yet: nothing happens
    m_area->ShowWebPage();
    for (int i = 0; i < 7; ++i)
        m_area->closeBrowser();
    // Each call once a browser exists is counted: 7 calls, 7 closes.
    QCOMPARE(stub()->closeCount(), 7);
}

void tst_MainArea::pictureFile()
{
    QPixmap builtIn(40, 30);
    builtIn.fill(Qt::blue);
    m_area->setDefaultPicture(builtIn);
    auto *picture = m_area->findChild<QLabel *>(u"imgPicture"_s);
    QCOMPARE(picture->pixmap().size(), QSize(40, 30));

    // A missing file returns false and leaves the picture shown before in place.
    QVERIFY(!m_area->loadPictureFile(m_home->filePath(u"missing.png"_s)));
    QCOMPARE(picture->pixmap().size(), QSize(40, 30));

    QPixmap file(20, 10);
    file.fill(Qt::green);
    // Saved as PNG in the temporary folder, then loaded in place of the built-in picture.
    QVERIFY(file.save(m_home->filePath(u"house.png"_s)));
    QVERIFY(m_area->loadPictureFile(m_home->filePath(u"house.png"_s)));
    QCOMPARE(picture->pixmap().size(), QSize(20, 10));

    m_area->setPictureStretched(true);
    // Stretching maps onto the label's scaled-contents flag, both ways.
    QVERIFY(picture->hasScaledContents());
    m_area->setPictureStretched(false);
    QVERIFY(!picture->hasScaledContents());
}

QTEST_MAIN(tst_MainArea)
#include "tst_mainarea.moc"
