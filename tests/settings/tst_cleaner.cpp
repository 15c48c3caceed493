// The screen-cleaning lock: its countdown and colours, closing at the end or after a held button,
// touches that reach nothing beneath it, and the lock as a page of the panel's window.
#include "settings/cleaner.h"

#include "bus/gatewaylink.h"
#include "support/mainscreenfixture.h"
#include "support/screenfixture.h"
#include "touch/touchbutton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// Counts the pointer events a widget gets itself (not those its children take).
class PointerCounter final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            ++count;
            break;
        default:
            break;
        }
        return false;
    }
    int count = 0;
};

TouchButton *buttonNamed(QWidget *screen, const QString &accessibleName)
{
    const QList<TouchButton *> buttons = screen->findChildren<TouchButton *>();
    for (TouchButton *b : buttons) {
        if (b->accessibleName() == accessibleName)
            return b;
    }
    return nullptr;
}

// The lock over a stand-in of the main screen (one button over the whole window), as the window
// holds it: made hidden, shown later. The page host records the close; the lock stays in view
// then. Its own timers are stopped: the tests tick it.
struct Lock : ScreenFixture
{
    explicit Lock(int cleanTimer = 120, int fontSize = 14)
    {
        settings.record().CleanTimer = cleanTimer;
        settings.record().FontSize = fontSize;
        window.resize(1024, 686);
        beneath = new TouchButton(u"Knoppen"_s, &window);
        beneath->setGeometry(window.rect());
        lock = new TCleaner(context, &window);
        lock->setGeometry(window.rect());
        lock->hide();
        timersWereRunning = lock->countdownTimer().isActive() && lock->holdTimer().isActive() &&
                            lock->countdownTimer().interval() == 1000 && lock->holdTimer().interval() == 1000;
        lock->countdownTimer().stop();
        lock->holdTimer().stop();
        window.show();
    }

    bool open()
    {
        lock->show();
        lock->raise();
        return QTest::qWaitForWindowExposed(&window);
    }

    int closes() const { return int(pages.calls.count(u"close TCleaner"_s)); }
    QColor numberColour() const { return lock->countdownLabel()->palette().color(QPalette::WindowText); }
    TouchButton *button() const { return buttonNamed(lock, u"Sluit af"_s); }

    QWidget window;
    TouchButton *beneath = nullptr;
    TCleaner *lock = nullptr;
    bool timersWereRunning = false;
};

} // namespace

class tst_Cleaner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_touch = QTest::createTouchDevice(); }
    void countdownShowsAndCloses_data();
    void countdownShowsAndCloses();
    void eachOpeningStartsFromTheSetting();
    void hiddenTicksCloseNothing_data();
    void hiddenTicksCloseNothing();
    void holdingTheButton_data();
    void holdingTheButton();
    void touchesReachNothingBeneath_data();
    void touchesReachNothingBeneath();
    void textsTakeTheFontSizeOfTheLocksMaking();
    void inThePanelTheLockStaysOnTopAndClosesBackToThePageBeneath();

private:
    QPointingDevice *m_touch = nullptr;
};

void tst_Cleaner::countdownShowsAndCloses_data()
{
    QTest::addColumn<int>("cleanTimer");
    QTest::addColumn<int>("ticks"); // the ticks before the last must not close
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("closed");

    QTest::newRow("120: first tick, white") << 120 << 1 << u"120"_s << false << false;
    QTest::newRow("120: 10 still white") << 120 << 111 << u"10"_s << false << false;
    QTest::newRow("120: 9 in red") << 120 << 112 << u"9"_s << true << false;
    QTest::newRow("120: 1 stays open") << 120 << 120 << u"1"_s << true << false;
    QTest::newRow("120: closes on the 121st tick, showing 0") << 120 << 121 << u"0"_s << true << true;
    QTest::newRow("0: closes on the first tick") << 0 << 1 << u"0"_s << true << true;
}

void tst_Cleaner::countdownShowsAndCloses()
{
    QFETCH(int, cleanTimer);
    QFETCH(int, ticks);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    QFETCH(bool, closed);

    Lock l(cleanTimer);
    QVERIFY(l.open());
    for (int n = 1; n < ticks; ++n) {
        l.lock->countdownTick();
        QVERIFY2(l.closes() == 0, qPrintable(u"closed on tick "_s + QString::number(n)));
    }
    QCOMPARE(l.bus.keepAlives, 0);
    l.lock->countdownTick();
    QCOMPARE(l.lock->countdownLabel()->text(), shown);
    QCOMPARE(l.lock->countdownLabel()->accessibleName(), u"Resterende tijd: "_s + shown);
    QCOMPARE(l.numberColour(), red ? QColor(Qt::red) : QColor(Qt::white));
    QCOMPARE(l.closes(), closed ? 1 : 0);
    QCOMPARE(l.bus.keepAlives, closed ? 1 : 0); // the idle count starts again after the lock
    if (closed) {
        // Closed once: a tick that comes before the window has hidden it closes nothing more.
        l.lock->countdownTick();
        QCOMPARE(l.closes(), 1);
        QCOMPARE(l.bus.keepAlives, 1);
    }
}

void tst_Cleaner::eachOpeningStartsFromTheSetting()
{
    Lock l(0);
    QVERIFY(l.open());
    l.lock->countdownTick();
    QCOMPARE(l.closes(), 1);
    l.lock->hide(); // as the window does at the close

    l.settings.record().CleanTimer = 30; // changed on the settings screen meanwhile
    QVERIFY(l.open());
    QCOMPARE(l.lock->countdownLabel()->text(), u"30"_s); // not the 0 of last time
    QCOMPARE(l.numberColour(), QColor(Qt::white));
    l.lock->countdownTick();
    QCOMPARE(l.lock->countdownLabel()->text(), u"30"_s);
    l.lock->countdownTick();
    QCOMPARE(l.lock->countdownLabel()->text(), u"29"_s);
    QCOMPARE(l.closes(), 1);
}

void tst_Cleaner::hiddenTicksCloseNothing_data()
{
    QTest::addColumn<bool>("openedBefore");

    QTest::newRow("never opened") << false;
    QTest::newRow("opened, closed and hidden") << true;
}

void tst_Cleaner::hiddenTicksCloseNothing()
{
    QFETCH(bool, openedBefore);

    Lock l(0);                    // a countdown that would close at every tick
    QVERIFY(l.timersWereRunning); // both, at one second, from the lock's making
    if (openedBefore) {
        QVERIFY(l.open());
        l.lock->buttonPressed();
        for (int n = 0; n < CleaningCountdown::HoldTicks; ++n)
            l.lock->holdTick();
        QCOMPARE(l.closes(), 1);
        l.lock->hide();
    }
    const int closesBefore = l.closes();
    const int keepAlivesBefore = l.bus.keepAlives;
    for (int n = 0; n < 10; ++n) {
        l.lock->countdownTick();
        l.lock->holdTick();
    }
    QCOMPARE(l.closes(), closesBefore);
    QCOMPARE(l.bus.keepAlives, keepAlivesBefore); // the idle count of the panel goes on
}

void tst_Cleaner::holdingTheButton_data()
{
    // The hold ticks of each hold, released in between.
    QTest::addColumn<QList<int>>("holds");
    QTest::addColumn<bool>("byFinger");
    // The hold tick, counted over all holds from 1, that closes the lock; 0 for none.
    QTest::addColumn<int>("closingTick");

    QTest::newRow("mouse, three ticks") << QList<int>{3} << false << 0;
    QTest::newRow("mouse, four ticks") << QList<int>{4} << false << 0;
    QTest::newRow("mouse, five ticks") << QList<int>{5} << false << 5;
    QTest::newRow("finger, three ticks") << QList<int>{3} << true << 0;
    QTest::newRow("finger, five ticks") << QList<int>{5} << true << 5;
    QTest::newRow("three, released, four: starts over") << QList<int>{3, 4} << false << 0;
    QTest::newRow("three, released, five") << QList<int>{3, 5} << false << 8;
}

void tst_Cleaner::holdingTheButton()
{
    QFETCH(QList<int>, holds);
    QFETCH(bool, byFinger);
    QFETCH(int, closingTick);

    Lock l;
    QVERIFY(l.open());
    TouchButton *button = l.button();
    QVERIFY(button);
    const QPoint centre = button->rect().center();
    int tick = 0;
    int closedAt = 0;
    for (const int ticks : std::as_const(holds)) {
        if (byFinger)
            QTest::touchEvent(button, m_touch).press(0, centre);
        else
            QTest::mousePress(button, Qt::LeftButton, {}, centre);
        for (int n = 0; n < ticks; ++n) {
            ++tick;
            l.lock->holdTick();
            if (closedAt == 0 && l.closes() > 0)
                closedAt = tick;
        }
        if (byFinger)
            QTest::touchEvent(button, m_touch).release(0, centre);
        else
            QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        // Released: the ticks that follow do not count.
        l.lock->holdTick();
        l.lock->holdTick();
        QCOMPARE(l.closes(), closedAt > 0 ? 1 : 0);
    }
    QCOMPARE(closedAt, closingTick);
    QCOMPARE(l.bus.keepAlives, closingTick > 0 ? 1 : 0);
    QVERIFY(l.bus.sent.isEmpty());
}

void tst_Cleaner::touchesReachNothingBeneath_data()
{
    QTest::addColumn<QString>("target"); // object name of the part of the lock touched
    QTest::addColumn<QString>("kind");

    for (const QString &target : {u"lblCountdown"_s, u"lblHold"_s, u"imgCleaning"_s, u"panTop"_s}) {
        for (const QString &kind : {u"click"_s, u"double click"_s, u"finger"_s, u"wheel"_s})
            QTest::addRow("%s, %s", qPrintable(kind), qPrintable(target)) << target << kind;
    }
    QTest::newRow("right click, lblTouch") << u"lblTouch"_s << u"right click"_s;
}

void tst_Cleaner::touchesReachNothingBeneath()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);

    Lock l;
    QVERIFY(l.open());
    QWidget *part = l.lock->findChild<QWidget *>(target);
    QVERIFY(part);
    const QPoint at = part->mapTo(&l.window, part->rect().center());
    QVERIFY(l.lock->isAncestorOf(l.window.childAt(at)) || l.window.childAt(at) == l.lock);
    PointerCounter window;
    l.window.installEventFilter(&window);
    QSignalSpy pressed(l.beneath, &TouchButton::pressed);
    const int keepAlives = l.bus.keepAlives;

    // QTest hands mouse events to the widget it is given: the one under the point, as the
    // window would. Touches go through the window's own delivery.
    QWidget *receiver = l.window.childAt(at);
    const QPoint local = receiver->mapFrom(&l.window, at);
    if (kind == u"click"_s) {
        QTest::mouseClick(receiver, Qt::LeftButton, {}, local);
    } else if (kind == u"right click"_s) {
        QTest::mouseClick(receiver, Qt::RightButton, {}, local);
    } else if (kind == u"double click"_s) {
        QTest::mouseDClick(receiver, Qt::LeftButton, {}, local);
    } else if (kind == u"finger"_s) {
        QTest::touchEvent(&l.window, m_touch).press(0, at);
        QTest::touchEvent(&l.window, m_touch).release(0, at);
    } else {
        QWheelEvent wheel(local, receiver->mapToGlobal(QPointF(local)), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(receiver, &wheel);
    }

    QCOMPARE(window.count, 0); // not even the window itself: the lock took it
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(l.bus.keepAlives, keepAlives);
    QCOMPARE(l.closes(), 0);
}

void tst_Cleaner::textsTakeTheFontSizeOfTheLocksMaking()
{
    Lock l(120, 20);
    l.settings.record().FontSize = 30; // changed after the lock was made
    QVERIFY(l.open());
    const QList<QLabel *> labels = l.lock->textLabels();
    QStringList texts;
    for (QLabel *label : labels) {
        texts << label->text();
        QCOMPARE(label->font().pointSize(), 20);
        QVERIFY(label->isVisible());
    }
    QCOMPARE(texts,
             (QStringList{u"De knoppen zijn nu niet actief. "_s,
                          u"Je kan het scherm nu gerust aanraken om te reinigen."_s,
                          u"Klik langer dan 5 sec op de knop om dit scherm af te sluiten of wacht tot de "
                          u"timer afgelopen is."_s}));
}

void tst_Cleaner::inThePanelTheLockStaysOnTopAndClosesBackToThePageBeneath()
{
    using MainScreenFixture::Panel;
    Panel p({{u"MTSS"_s, u"CleanTimer"_s, u"45"_s}});
    QVERIFY(p.startQuiet());
    PanelWindow &window = *p.window;
    window.registerPage(
        QString::fromUtf16(TCleaner::PageName), [&window] { return new TCleaner(window.context()); },
        PageHost::InactivityRule::Keep);
    window.registerPage(
        u"TRTC"_s,
        [] {
            auto *page = new QWidget;
            page->setObjectName(u"TRTC"_s);
            return page;
        },
        PageHost::InactivityRule::Close);

    TouchButton *dockIcon = p.screen->dockIcon(u"imgCleaning"_s);
    QTest::mouseClick(dockIcon, Qt::LeftButton);
    auto *lock = qobject_cast<TCleaner *>(window.currentPage());
    QVERIFY(lock);
    lock->countdownTimer().stop();
    lock->holdTimer().stop();
    QCOMPARE(lock->geometry(), window.rect());
    QCOMPARE(lock->countdownLabel()->text(), u"45"_s);

    // A tap where the dock is reaches nothing, also after a page opened beneath the lock.
    const QPoint dock = dockIcon->mapTo(&window, dockIcon->rect().center());
    QSignalSpy dockClicks(dockIcon, &TouchButton::clicked);
    QTest::touchEvent(&window, m_touch).press(0, dock);
    QTest::touchEvent(&window, m_touch).release(0, dock);
    QWidget *page = window.showPage(u"TRTC"_s);
    QVERIFY(page && page->isVisible());
    QVERIFY(lock->isAncestorOf(window.childAt(dock)));
    QTest::touchEvent(&window, m_touch).press(0, dock);
    QTest::touchEvent(&window, m_touch).release(0, dock);
    QCOMPARE(dockClicks.count(), 0);
    QCOMPARE(window.currentPage(), page); // shown, and beneath the lock

    // Held for five ticks: back to the page beneath, the idle count started again.
    GatewayLink &link = p.session->link();
    link.DumpTimerTimer();
    link.DumpTimerTimer();
    QCOMPARE(link.SSSec(), 2);
    QTest::mousePress(buttonNamed(lock, u"Sluit af"_s), Qt::LeftButton);
    for (int n = 0; n < CleaningCountdown::HoldTicks; ++n)
        lock->holdTick();
    QVERIFY(!lock->isVisible());
    QCOMPARE(window.currentPage(), page);
    QCOMPARE(link.SSSec(), 0);
    QVERIFY(!lock->countdown().PushTimer); // the button let go as it was hidden
}

QTEST_MAIN(tst_Cleaner)
#include "tst_cleaner.moc"
