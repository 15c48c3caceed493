/*
 * Tests that TouchButton gives exactly one pressed() and one released() for each press. This must
 * hold for a mouse or a touch point, when the pointer leaves and comes back, and when the window
 * is disabled while the button is held. Events are sent to the shown window's handle, so Qt's
 * implicit grab keeps the release with the pressed button even when it is lifted over the
 * neighbour. Further tests check that an ampersand in the text makes no shortcut. They also check
 * that setPicture asks for a layout only when the size hint changes, counting requests with an
 * event filter on the window.
 */
#include "touch/touchbutton.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Two buttons side by side in a shown window, so that events go through the window as a real
// finger or mouse would send them (with the implicit grab of the pressed widget).
class Fixture
{
public:
    Fixture()
    {
        window.resize(400, 200);
        auto *layout = new QHBoxLayout(&window);
        a = new TouchButton(u"Lamp"_s, &window);
        b = new TouchButton(u"Rolluik"_s, &window);
        layout->addWidget(a);
        layout->addWidget(b);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Maps into window coordinates because the QTest events target the window handle, not the
    // button itself.
    QPoint centre(QWidget *w) const { return w->mapTo(&window, w->rect().center()); }
    QWindow *handle() const { return window.windowHandle(); }

    QWidget window;
    TouchButton *a = nullptr;
    TouchButton *b = nullptr;
};

// Counts the layout requests a widget receives.
class LayoutRequests final : public QObject
{
public:
    int count = 0;
    // Only counts; it returns false so the window still receives and handles every layout request.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// 16×16 matches the size read back in the picture test, and pixel (8, 8) lies inside it.
QPixmap filled(const QColor &colour)
{
    QPixmap pm(16, 16);
    pm.fill(colour);
    return pm;
}

class tst_TouchButton : public QObject
{
    Q_OBJECT

private slots:
    // A single touch device, created once, serves every touch sequence in the test case.
    void initTestCase() { m_touch = QTest::createTouchDevice(); }
    void pressReleasePair_data();
    void pressReleasePair();
    void leavingAndComingBackKeepsOnePair();
    void disablingWhileHeldReleases();
    void ampersandIsNoShortcut();
    void newPictureAsksForALayoutOnlyWhenTheSizeHintChanges_data();
    void newPictureAsksForALayoutOnlyWhenTheSizeHintChanges();

private:
    QPointingDevice *m_touch = nullptr;
};

void tst_TouchButton::pressReleasePair_data()
{
    QTest::addColumn<bool>("finger");
    QTest::addColumn<bool>("liftOverOther");
    QTest::addColumn<int>("clicks");

    // Lifting over the other button still releases a (released is expected once) but gives no
    // click.
    QTest::newRow("mouse, lifted on the button") << false << false << 1;
    QTest::newRow("mouse, lifted over the other button") << false << true << 0;
    QTest::newRow("finger, lifted on the button") << true << false << 1;
    QTest::newRow("finger, lifted over the other button") << true << true << 0;
}

void tst_TouchButton::pressReleasePair()
{
    QFETCH(bool, finger);
    QFETCH(bool, liftOverOther);
    QFETCH(int, clicks);

    Fixture f;
    QSignalSpy aPressed(f.a, &QAbstractButton::pressed);
    QSignalSpy aReleased(f.a, &QAbstractButton::released);
    QSignalSpy aClicked(f.a, &QAbstractButton::clicked);
    QSignalSpy bPressed(f.b, &QAbstractButton::pressed);
    QSignalSpy bReleased(f.b, &QAbstractButton::released);

    const QPoint down = f.centre(f.a);
    const QPoint up = liftOverOther ? f.centre(f.b) : down;
    if (finger) {
        QTest::touchEvent(f.handle(), m_touch).press(0, down);
        // pressed() comes at touch-down, and the button reports itself down before any move or
        // lift.
        QCOMPARE(aPressed.count(), 1); // at once, not at the lift
        QCOMPARE(aReleased.count(), 0);
        QVERIFY(f.a->isDown());
        // The move comes before the release so that the lift point can differ from the press
        // point.
        QTest::touchEvent(f.handle(), m_touch).move(0, up);
        QTest::touchEvent(f.handle(), m_touch).release(0, up);
    } else {
        QTest::mousePress(f.handle(), Qt::LeftButton, {}, down);
        QCOMPARE(aPressed.count(), 1);
        QCOMPARE(aReleased.count(), 0);
        QTest::mouseMove(f.handle(), up);
        QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, up);
    }
    QCOMPARE(aPressed.count(), 1);
    QCOMPARE(aReleased.count(), 1);
    QCOMPARE(aClicked.count(), clicks);
    QVERIFY(!f.a->isDown());
    // b sees nothing, although the pointer ends over it, because the grab stays with a.
    QCOMPARE(bPressed.count(), 0);
    QCOMPARE(bReleased.count(), 0);
}

void tst_TouchButton::leavingAndComingBackKeepsOnePair()
{
    // A plain QAbstractButton emits released() when the pointer leaves and pressed() again when
    // it comes back, which would send a button's telegrams twice.
    Fixture f;
    QSignalSpy pressed(f.a, &QAbstractButton::pressed);
    QSignalSpy released(f.a, &QAbstractButton::released);
    const QPoint in = f.centre(f.a);
    const QPoint out = f.centre(f.b);
    QTest::mousePress(f.handle(), Qt::LeftButton, {}, in);
    // Out, in, out again. A plain QAbstractButton would emit two more released() and one more
    // pressed() on this path.
    QTest::mouseMove(f.handle(), out);
    QTest::mouseMove(f.handle(), in);
    QTest::mouseMove(f.handle(), out);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 0);
    QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, out);
    QCOMPARE(released.count(), 1);
}

void tst_TouchButton::disablingWhileHeldReleases()
{
    // A status poll disables the button area; a button held at that moment still gets its
    // release, so the release telegrams of the press are not lost.
    Fixture f;
    QSignalSpy released(f.a, &QAbstractButton::released);
    QTest::touchEvent(f.handle(), m_touch).press(0, f.centre(f.a));
    // Disabling the parent while a is held must emit released() at once. The later finger lift
    // then adds no second one.
    f.window.setEnabled(false);
    QCOMPARE(released.count(), 1);
    QTest::touchEvent(f.handle(), m_touch).release(0, f.centre(f.a));
    QCOMPARE(released.count(), 1);
    f.window.setEnabled(true);

    // The next press starts a fresh pair.
    QSignalSpy pressed(f.a, &QAbstractButton::pressed);
    // The spy on released was created earlier, so its total reaches 2 after this click's own
    // release.
    QTest::mouseClick(f.handle(), Qt::LeftButton, {}, f.centre(f.a));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 2);
}

void tst_TouchButton::ampersandIsNoShortcut()
{
    TouchButton b(u"Licht & TV"_s);
    QVERIFY(b.shortcut().isEmpty());
}

void tst_TouchButton::newPictureAsksForALayoutOnlyWhenTheSizeHintChanges_data()
{
    QTest::addColumn<bool>("before"); // a picture before
    QTest::addColumn<bool>("after");  // a picture after
    QTest::addColumn<bool>("laidOut");

    // A 16×16 picture replaced by another 16×16 one keeps the size hint, so no layout is expected.
    QTest::newRow("picture replaced") << true << true << false;
    QTest::newRow("picture added") << false << true << true;
    QTest::newRow("picture removed") << true << false << true;
}

void tst_TouchButton::newPictureAsksForALayoutOnlyWhenTheSizeHintChanges()
{
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(bool, laidOut);
    Fixture f;
    if (before)
        f.a->setPicture(filled(Qt::red));
    // Flushes the layout requests posted by show() and the first picture, so that only requests
    // from the change under test are counted.
    QCoreApplication::sendPostedEvents(); // laid out with the first picture
    const QSize hintBefore = f.a->sizeHint();

    LayoutRequests requests;
    f.window.installEventFilter(&requests);
    QSignalSpy changed(f.a, &TouchButton::pictureChanged);
    f.a->setPicture(after ? filled(Qt::blue) : QPixmap());
    // The button's layout request is expected to reach the window, its parent, where the filter
    // counts it.
    QCoreApplication::sendPostedEvents(&f.window, QEvent::LayoutRequest);

    QCOMPARE(requests.count > 0, laidOut);
    QCOMPARE(f.a->sizeHint() != hintBefore, laidOut);
    // pictureChanged fires once in every row, even when the size hint stays the same.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.a->picture().isNull(), !after);
    if (after)
        QCOMPARE(f.a->picture().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

QTEST_MAIN(tst_TouchButton)
#include "tst_touchbutton.moc"
