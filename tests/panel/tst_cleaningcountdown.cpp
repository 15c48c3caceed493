// The cleaning lock's rules: the countdown from the cleaning time to 0 with its colours and the
// tick it closes on, and the hold of the button that closes it early.
#include "panel/cleaningcountdown.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_CleaningCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countdownShowsAndCloses_data();
    void countdownShowsAndCloses();
    void showingAgainStartsOver();
    void holdingTheButton_data();
    void holdingTheButton();
};

void tst_CleaningCountdown::countdownShowsAndCloses_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("tick"); // counted from 1; the ticks before it must not close
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("close");

    QTest::newRow("120: the first tick shows 120 in white") << 120 << 1 << 120 << false << false;
    QTest::newRow("120: 10 is still white") << 120 << 111 << 10 << false << false;
    QTest::newRow("120: 9 is red") << 120 << 112 << 9 << true << false;
    QTest::newRow("120: 1 stays open") << 120 << 120 << 1 << true << false;
    QTest::newRow("120: closes on the tick that shows 0") << 120 << 121 << 0 << true << true;
    QTest::newRow("10: white at the first tick") << 10 << 1 << 10 << false << false;
    QTest::newRow("9: red from the first tick") << 9 << 1 << 9 << true << false;
    QTest::newRow("1: closes on the second tick") << 1 << 2 << 0 << true << true;
    QTest::newRow("0: closes on the first tick") << 0 << 1 << 0 << true << true;
    QTest::newRow("a negative time closes at once") << -5 << 1 << -5 << true << true;
}

void tst_CleaningCountdown::countdownShowsAndCloses()
{
    QFETCH(int, seconds);
    QFETCH(int, tick);
    QFETCH(int, number);
    QFETCH(bool, red);
    QFETCH(bool, close);

    CleaningCountdown c;
    c.start(seconds);
    for (int n = 1; n < tick; ++n) {
        const CleaningCountdown::Step step = c.countdownTick();
        QVERIFY2(!step.close, qPrintable(u"closed on tick "_s + QString::number(n)));
    }
    const CleaningCountdown::Step step = c.countdownTick();
    QCOMPARE(step.number, number);
    QCOMPARE(step.red, red);
    QCOMPARE(step.close, close);
    if (close) {
        // Hidden, the lock goes on ticking: it stays at 0 and keeps asking to close.
        const CleaningCountdown::Step after = c.countdownTick();
        QCOMPARE(after.number, qMin(number, 0));
        QVERIFY(after.close);
    }
}

void tst_CleaningCountdown::showingAgainStartsOver()
{
    CleaningCountdown c;
    c.start(0);
    QVERIFY(c.countdownTick().close);
    c.start(30); // shown again, with another cleaning time
    const CleaningCountdown::Step step = c.countdownTick();
    QCOMPARE(step.number, 30);
    QVERIFY(!step.close);
    QCOMPARE(c.varCleanTimer, 29);
}

void tst_CleaningCountdown::holdingTheButton_data()
{
    // What happens to the button, in order: p pressed, r released, t a hold tick.
    QTest::addColumn<QString>("events");
    // The hold tick (counted from 1) that closes the lock; 0 for none.
    QTest::addColumn<int>("closingTick");

    QTest::newRow("nobody touches it") << u"tttttttt"_s << 0;
    QTest::newRow("held for five ticks closes on the fifth") << u"pttttt"_s << 5;
    QTest::newRow("held for three ticks and released stays open") << u"ptttrtttttt"_s << 0;
    QTest::newRow("held for four ticks and released stays open") << u"pttttrttt"_s << 0;
    QTest::newRow("released before a tick stays open") << u"prtttttt"_s << 0;
    QTest::newRow("pressed again after a release starts over at 5") << u"ptttrpttttt"_s << 8;
    QTest::newRow("ticks before the press do not count") << u"tttpttttt"_s << 8;
}

void tst_CleaningCountdown::holdingTheButton()
{
    QFETCH(QString, events);
    QFETCH(int, closingTick);

    CleaningCountdown c;
    int ticks = 0;
    int closedAt = 0;
    for (const QChar e : std::as_const(events)) {
        if (e == u'p') {
            c.press();
            QVERIFY(c.PushTimer);
            QCOMPARE(c.PushTimerVal, CleaningCountdown::HoldTicks);
        } else if (e == u'r') {
            c.release();
            QVERIFY(!c.PushTimer);
        } else {
            ++ticks;
            if (c.holdTick() && closedAt == 0)
                closedAt = ticks;
        }
    }
    QCOMPARE(closedAt, closingTick);
}

QTEST_APPLESS_MAIN(tst_CleaningCountdown)
#include "tst_cleaningcountdown.moc"
