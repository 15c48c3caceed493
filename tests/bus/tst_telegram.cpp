/*
 * Checks that each named Telegram builder puts the address in byte0 and the function and group in
 * byte1, including how values out of range spill over. Each row holds a built Telegram and the two
 * bytes it must carry, and builders compares them as ints.
 */
#include "bus/telegram.h"

#include <QTest>

// The named builders: every telegram the panel sends is made by one of them.
class tst_Telegram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builders_data();
    void builders();
};

void tst_Telegram::builders_data()
{
    QTest::addColumn<Telegram>("built");
    QTest::addColumn<int>("byte0");
    QTest::addColumn<int>("byte1");

    QTest::newRow("status of 7/2") << Telegram::status(7, 2) << 7 << 0x52;
    QTest::newRow("select of 40/2") << Telegram::select(40, 2) << 40 << 0xD2;
    QTest::newRow("data 13") << Telegram::data(13) << 13 << 0xE0;
    QTest::newRow("data with a sub-code") << Telegram::data(200, 3) << 200 << 0xE3;
    QTest::newRow("program") << Telegram::program(1, 4) << 1 << 0xF4;
    QTest::newRow("null") << Telegram::null(5, 1) << 5 << 0x01;
    // The low byte 0x34 goes to byte0, and the high part 2 is added to 0x70, giving 0x72.
    QTest::newRow("value: low byte and high part") << Telegram::value(0x34, 2) << 0x34 << 0x72;
    QTest::newRow("settings") << Telegram::settings(45, 0) << 45 << 0xC0;
    QTest::newRow("system") << Telegram::system(12, 15) << 12 << 0xBF;
    QTest::newRow("set") << Telegram::set(12, 5) << 12 << 0x35;
    QTest::newRow("reset") << Telegram::reset(12, 5) << 12 << 0x15;
    QTest::newRow("timer/direct") << Telegram::timerDirect(9, 1) << 9 << 0x61;
    // The stored function 0x20 plus group 5 gives 0x25.
    QTest::newRow("action: group + stored function") << Telegram::action(12, 5, 0x20) << 12 << 0x25;
    QTest::newRow("action wraps modulo 256") << Telegram::action(1, 15, 0xF0) << 1 << 0xFF;
    // The byte arithmetic of the screens: a group past 15 carries into the function nibble.
    QTest::newRow("status with group 16 carries") << Telegram::status(0, 16) << 0 << 0x60;
    // Address 263 keeps only its low byte, 7.
    QTest::newRow("address past 255 keeps its low byte") << Telegram::status(256 + 7, 2) << 7 << 0x52;
}

void tst_Telegram::builders()
{
    QFETCH(Telegram, built);
    QFETCH(int, byte0);
    QFETCH(int, byte1);
    QCOMPARE(int(built.byte0), byte0);
    QCOMPARE(int(built.byte1), byte1);
}

QTEST_GUILESS_MAIN(tst_Telegram)
#include "tst_telegram.moc"
