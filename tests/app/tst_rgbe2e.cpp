// The RGB light screen in the panel against the bus simulator's RGB controller, on a copy of the
// demo house: the screen reads the controller's colour, a preset changes it, and opening the
// screen again reads the new colour back from the controller.
#include "support/simulatedhouse.h"

#include "screens/rgbscreen.h"
#include "touch/touchbutton.h"

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using SimulatedHouse::House;

class tst_RgbE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readPresetAndReadBack();
};

void tst_RgbE2E::readPresetAndReadBack()
{
    House h;
    QVERIFY(h.start());
    QTest::mouseClick(h.panel.screen->dockIcon(u"imgRGB"_s), Qt::LeftButton);
    auto *rgb = qobject_cast<TRGB *>(h.panel.window->currentPage());
    QVERIFY(rgb);
    // The controller starts dark; choose a colour that differs, so that the answer is seen.
    rgb->setColour({1, 2, 3, 0});
    QTest::mouseClick(rgb->button(u"Vernieuwen"_s), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rgb->colour(), (RgbLogic::Colour{0, 0, 0, 0}), 5000);

    // Preset 6 (255, 125, 5) goes to the controller.
    rgb->presetClick(6);
    QCOMPARE(rgb->colour(), (RgbLogic::Colour{255, 125, 5, 0}));

    // Away and back: what the screen shows is the controller's answer.
    QTest::mouseClick(rgb->button(u"Home"_s), Qt::LeftButton);
    rgb->setColour({0, 0, 0, 0});
    QTest::mouseClick(h.panel.screen->dockIcon(u"imgRGB"_s), Qt::LeftButton);
    QCOMPARE(h.panel.window->currentPage(), rgb);
    QTRY_COMPARE_WITH_TIMEOUT(rgb->colour(), (RgbLogic::Colour{255, 125, 5, 0}), 5000);
}

QTEST_MAIN(tst_RgbE2E)
#include "tst_rgbe2e.moc"
