/*
 * Tests ColourField, a widget whose inner 360 by 256 area, inside ColourField::kMargin, maps
 * columns to hue and rows to brightness at full saturation. colourAt is checked against fixed
 * colours and against the widget's own painting. Mouse and finger drags must emit colourChanged at
 * each step and colourPicked once at the end. setColour must move the ring without emitting. A
 * disabled field must ignore input and end a drag in progress. Held arrow keys must step the ring
 * and pick once on the final release. Finger input comes from one touch device created in
 * initTestCase.
 */
#include "touch/colourfield.h"

#include <QKeyEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QTouchEvent>

#include <optional>

// Colours of 360 x 256 pixels inside the margin: column x of them is hue x (0..359) and row y is
// brightness 255 - y. Points below are given in these columns and rows.
static constexpr int kMargin = ColourField::kMargin;
// The margin is added on each side, so the inner area holds exactly 360 by 256 colour positions.
static constexpr QSize kFieldSize(360 + 2 * kMargin, 256 + 2 * kMargin);

static QPoint inField(QPoint p)
{
    // Turns field coordinates, where (0,0) is the top left colour, into widget coordinates.
    return p + QPoint(kMargin, kMargin);
}

class tst_ColourField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_touch = QTest::createTouchDevice(); }
    void colourAt_data();
    void colourAt();
    void paintsTheColoursItPicks();
    void drag_data();
    void drag();
    void setColourMovesWithoutEmitting_data();
    void setColourMovesWithoutEmitting();
    void disabledFieldEmitsNothing_data();
    void disabledFieldEmitsNothing();
    void arrowKeys_data();
    void arrowKeys();

private:
    // Presses at press, moves along moves, then lifts at release (or the system cancels the touch).
    void drag(ColourField &field, bool finger, QPoint press, const QList<QPoint> &moves,
              std::optional<QPoint> release);

    QPointingDevice *m_touch = nullptr;
};

void tst_ColourField::drag(ColourField &field, bool finger, QPoint press, const QList<QPoint> &moves,
                           std::optional<QPoint> release)
{
    if (finger) {
        QTest::touchEvent(&field, m_touch).press(0, inField(press));
        for (const QPoint &p : moves)
            QTest::touchEvent(&field, m_touch).move(0, inField(p));
        if (release) {
            QTest::touchEvent(&field, m_touch).release(0, inField(*release));
        } else {
            // With no release point, the touch ends with a TouchCancel sent straight to the field.
            QTouchEvent cancel(QEvent::TouchCancel, m_touch);
            QCoreApplication::sendEvent(&field, &cancel);
        }
    } else {
        QTest::mousePress(&field, Qt::LeftButton, {}, inField(press));
        for (const QPoint &p : moves)
            QTest::mouseMove(&field, inField(p));
        // The mouse always lifts; without a release point it lifts at the last move, so moves must
        // not be empty on this path.
        QTest::mouseRelease(&field, Qt::LeftButton, {}, inField(release.value_or(moves.last())));
    }
}

void tst_ColourField::colourAt_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("top left: red at full brightness") << QPointF(0, 0) << QColor(255, 0, 0);
    QTest::newRow("top, a third across: green") << QPointF(120, 0) << QColor(0, 255, 0);
    // Hue 359 is one step short of red, so a little blue remains.
    QTest::newRow("top right: the last hue, nearly red") << QPointF(359, 0) << QColor(255, 0, 4);
    // Row 128 gives brightness 255 - 128 = 127 on green and blue.
    QTest::newRow("middle: cyan at half brightness") << QPointF(180, 128) << QColor(0, 127, 127);
    QTest::newRow("blue, three quarters down") << QPointF(240, 191) << QColor(0, 0, 64);
    QTest::newRow("bottom left: black") << QPointF(0, 255) << QColor(0, 0, 0);
    QTest::newRow("bottom right: black") << QPointF(359, 255) << QColor(0, 0, 0);
    // Points outside the colour area clamp to its nearest edge: the top-left corner, the last hue
    // at the right, or black below.
    QTest::newRow("in the margin at the top left: red") << QPointF(-4, -4) << QColor(255, 0, 0);
    QTest::newRow("above and left of the widget: red") << QPointF(-40, -40) << QColor(255, 0, 0);
    QTest::newRow("right of the field: the right edge") << QPointF(500, 0) << QColor(255, 0, 4);
    QTest::newRow("below the field: black") << QPointF(100, 900) << QColor(0, 0, 0);
}

void tst_ColourField::colourAt()
{
    QFETCH(QPointF, pos);
    QFETCH(QColor, expected);

    ColourField field;
    field.resize(kFieldSize);
    // Compares packed RGB values, so the colours' specs do not matter.
    QCOMPARE(field.colourAt(pos + QPointF(kMargin, kMargin)).rgb(), expected.rgb());
}

void tst_ColourField::paintsTheColoursItPicks()
{
    ColourField field; // the ring rests in the top left corner
    field.resize(kFieldSize);
    const QImage image = field.grab().toImage();
    for (const QPoint p :
         {QPoint(60, 40), QPoint(180, 128), QPoint(300, 200), QPoint(200, 20), QPoint(30, 230)}) {
        const QColor painted = image.pixelColor(inField(p));
        const QColor picked = field.colourAt(inField(p));
        const int diff =
            std::max({std::abs(painted.red() - picked.red()), std::abs(painted.green() - picked.green()),
                      std::abs(painted.blue() - picked.blue())});
        // Painting and picking may round differently, so each channel may be off by up to 2.
        QVERIFY2(diff <= 2, qPrintable(QStringLiteral("at %1,%2 painted %3, picks %4")
                                           .arg(p.x())
                                           .arg(p.y())
                                           .arg(painted.name(), picked.name())));
    }
}

void tst_ColourField::drag_data()
{
    QTest::addColumn<bool>("finger");
    QTest::addColumn<bool>("cancel");

    QTest::newRow("mouse") << false << false;
    QTest::newRow("finger lifts") << true << false;
    QTest::newRow("touch cancelled by the system") << true << true;
}

void tst_ColourField::drag()
{
    QFETCH(bool, finger);
    QFETCH(bool, cancel);

    ColourField field;
    field.resize(kFieldSize);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy changed(&field, &ColourField::colourChanged);
    QSignalSpy picked(&field, &ColourField::colourPicked);

    const QPoint press(40, 30);
    // The last move leaves the field on the right: the ring stays at the edge.
    const QList<QPoint> moves{{80, 60}, {120, 90}, {160, 120}, {500, 10}};
    const std::optional<QPoint> release = cancel ? std::nullopt : std::optional<QPoint>(QPoint(200, 100));
    drag(field, finger, press, moves, release);

    // Each press, move and release emits colourChanged with the colour under its point. A
    // cancelled touch has no release step. Example: 1 press + 4 moves + 1 release gives 6 signals,
    // or 5 after a cancel.
    QList<QPoint> steps{press};
    steps += moves;
    if (release)
        steps += *release;
    QCOMPARE(changed.count(), steps.count());
    for (qsizetype i = 0; i < steps.count(); ++i)
        QCOMPARE(changed.at(i).first().value<QColor>(), field.colourAt(inField(steps.at(i))));

    // The last step decides the pick: the release point, or, after a cancel, the last move, which
    // clamps to the right edge.
    const QColor expected = field.colourAt(inField(steps.last()));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().value<QColor>(), expected);
    QCOMPARE(field.colour(), expected);
    QVERIFY(!field.isDragging());
    // The ring stays inside the widget even though the last move left it.
    QVERIFY(field.rect().contains(field.markerPosition().toPoint()));
    QCOMPARE(field.colourAt(field.markerPosition()), expected);
}

void tst_ColourField::setColourMovesWithoutEmitting_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("set");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("value");

    const QColor sky = QColor::fromHsv(200, 255, 255);
    QTest::newRow("pure blue") << QColor(Qt::red) << QColor(0, 0, 255) << 240 << 255;
    QTest::newRow("dark green") << QColor(Qt::red) << QColor(0, 128, 0) << 120 << 128;
    // Saturation is dropped: the field keeps hue 0 and brightness 255 from the pale pink, and
    // colour() reports full saturation.
    QTest::newRow("pale pink: its hue and brightness") << sky << QColor(255, 200, 200) << 0 << 255;
    // QColor gives greys a hue of -1, so the ring keeps hue 200 from the sky it started with.
    QTest::newRow("grey keeps the ring's hue") << sky << QColor(128, 128, 128) << 200 << 128;
    QTest::newRow("black keeps the ring's hue") << sky << QColor(0, 0, 0) << 200 << 0;
}

void tst_ColourField::setColourMovesWithoutEmitting()
{
    QFETCH(QColor, start);
    QFETCH(QColor, set);
    QFETCH(int, hue);
    QFETCH(int, value);

    ColourField field;
    field.resize(kFieldSize);
    field.setColour(start);
    QSignalSpy changed(&field, &ColourField::colourChanged);
    QSignalSpy picked(&field, &ColourField::colourPicked);

    // The spies are attached after the first setColour, so only this call is watched.
    field.setColour(set);
    QCOMPARE(field.hue(), hue);
    QCOMPARE(field.value(), value);
    QCOMPARE(field.colour(), QColor::fromHsv(hue, 255, value));
    // The ring sits at column hue and row 255 - value; dark green gives (120, 127) in field
    // coordinates.
    QCOMPARE(field.markerPosition(), QPointF(inField(QPoint(hue, 255 - value))));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(picked.count(), 0);
}

void tst_ColourField::disabledFieldEmitsNothing_data()
{
    QTest::addColumn<bool>("finger");
    QTest::addColumn<bool>("midDrag");

    QTest::newRow("mouse on a disabled field") << false << false;
    QTest::newRow("finger on a disabled field") << true << false;
    QTest::newRow("finger, field disabled while it drags") << true << true;
}

void tst_ColourField::disabledFieldEmitsNothing()
{
    QFETCH(bool, finger);
    QFETCH(bool, midDrag);

    ColourField field;
    field.resize(kFieldSize);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));

    QColor before = field.colour();
    // Here a finger is already down at (100, 100), so the field is mid-drag with that colour when
    // it is disabled.
    if (midDrag) {
        QTest::touchEvent(&field, m_touch).press(0, inField(QPoint(100, 100)));
        before = field.colourAt(inField(QPoint(100, 100)));
        QCOMPARE(field.colour(), before);
    }
    QSignalSpy changed(&field, &ColourField::colourChanged);
    QSignalSpy picked(&field, &ColourField::colourPicked);
    field.setEnabled(false);
    // The lift of a drag cut short will not come: disabling ends it with the colour reached.
    QCOMPARE(picked.count(), midDrag ? 1 : 0);
    // Clears the pick caused by disabling, so the later checks see only what comes after it.
    picked.clear();

    if (midDrag) {
        // The rest of the cut-short touch, then a whole new drag, must change nothing.
        QTest::touchEvent(&field, m_touch).move(0, inField(QPoint(250, 50)));
        QTest::touchEvent(&field, m_touch).release(0, inField(QPoint(250, 50)));
    }
    drag(field, finger, QPoint(40, 30), {{80, 60}, {160, 120}}, QPoint(200, 100));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(picked.count(), 0);
    QCOMPARE(field.colour(), before);
}

void tst_ColourField::arrowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("changes");

    const QColor red = QColor::fromHsv(0, 255, 255);
    const QColor green = QColor::fromHsv(100, 255, 255);
    // Three presses step the hue by 5 each, from 0 to 15. Down steps brightness by 8 each, from
    // 255 to 255 - 24 = 231.
    QTest::newRow("right: the hue goes up") << int(Qt::Key_Right) << red << 15 << 255 << 3;
    QTest::newRow("down: darker") << int(Qt::Key_Down) << green << 100 << 231 << 3;
    // At brightness 255 the ring is on the top row, so Up changes nothing, yet the final release
    // still picks.
    QTest::newRow("up at the top edge: stays") << int(Qt::Key_Up) << green << 100 << 255 << 0;
}

void tst_ColourField::arrowKeys()
{
    QFETCH(int, key);
    QFETCH(QColor, start);
    QFETCH(int, hue);
    QFETCH(int, value);
    QFETCH(int, changes);

    ColourField field;
    field.resize(kFieldSize);
    field.setColour(start);
    QSignalSpy changed(&field, &ColourField::colourChanged);
    QSignalSpy picked(&field, &ColourField::colourPicked);

    // A key held down: a press, two repeats (each a release and a press), the final release.
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(&field, &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 2; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    // Auto-repeat releases must not pick; only the final release without the repeat flag does.
    QCOMPARE(picked.count(), 0);
    send(QEvent::KeyRelease, false);

    QCOMPARE(field.hue(), hue);
    QCOMPARE(field.value(), value);
    QCOMPARE(changed.count(), changes);
    if (changes > 0)
        QCOMPARE(changed.last().first().value<QColor>(), field.colour());
    // The pick comes even when no step changed the colour.
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().value<QColor>(), field.colour());
}

QTEST_MAIN(tst_ColourField)
#include "tst_colourfield.moc"
