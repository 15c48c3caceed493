// The RGB light screen over FakeBusPort: the module and its colour answer, a colour sent once
// when the finger lifts (from a track bar or the colour field), fade, the hidden white channel,
// presets, loops, reset and the settings, and the names the controls are found by.
#include "screens/rgbscreen.h"

#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "platform/inifile.h"
#include "support/screenfixture.h"
#include "touch/colourfield.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"
#include "touch/trackbar.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;
using Colour = RgbLogic::Colour;
// Each channel telegram is followed by this one, which is addressed like the fixture's default
// module (address 60, group 3).
constexpr Telegram direct = Telegram::timerDirect(60, 3);

// Builds the eight telegrams that one colour send should produce: each channel's data telegram,
// then direct, in the order red, green, blue, white. White is always included.
Telegrams colourTelegrams(const Colour &c, bool fade)
{
    // Channel numbers run from 1 to 4 with fade and from 11 to 14 without. For example, {255, 128,
    // 0, 10} with fade gives data(255, 1), direct, data(128, 2), direct, data(0, 3), direct,
    // data(10, 4), direct.
    const int k = fade ? 1 : 11;
    return {Telegram::data(c.red, k),      direct, Telegram::data(c.green, k + 1), direct,
            Telegram::data(c.blue, k + 2), direct, Telegram::data(c.white, k + 3), direct};
}

// A project with zero, one or two DMX_4 members in MTAddMembers.xml under the fixture's home,
// opened into the data sets, with a TRGB screen over the fixture's context.
struct Screen : ScreenFixture
{
    // The screen member is built before this body runs, so the member table written here only
    // matters for what the screen does afterwards, for example when it is shown.
    explicit Screen(int modules = 1)
    {
        const QString project = home.filePath(u"project"_s);
        QDir().mkpath(project);
        QList<QVariantHash> rows;
        const QVariantHash first{{u"MemberID"_s, u"M40"_s},
                                 {u"Name"_s, u"Sfeerlicht"_s},
                                 {u"Version"_s, u"DMX_4"_s},
                                 {u"Group"_s, 3},
                                 {u"Address"_s, 60}};
        // 0 leaves the table empty, as noModule needs; 2 adds a second module in a higher group;
        // counts above 2 add nothing more.
        if (modules >= 1)
            rows << first;
        if (modules >= 2)
            rows << QVariantHash{{u"MemberID"_s, u"M41"_s},
                                 {u"Name"_s, u"Tuinlicht"_s},
                                 {u"Version"_s, u"DMX_4"_s},
                                 {u"Group"_s, 4},
                                 {u"Address"_s, 61}};
        TableFiles::write(QDir(project).filePath(u"MTAddMembers.xml"_s), TableDeclarations::mtAddMembers(),
                          rows);
        data.setProjDir(project);
        TOpenDataSets::OpenAllTouchXML(data);
        screen.resize(1024, 686);
    }
    // Returns whether the screen got exposed, so a test can wrap it in QVERIFY before it clicks or
    // drags.
    bool show()
    {
        screen.show();
        return QTest::qWaitForWindowExposed(&screen);
    }
    // A finger's drag along a widget from one point to another, in steps.
    static void drag(QWidget *w, QPoint from, QPoint to, int steps = 5)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(w, from + (to - from) * i / steps);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }

    TRGB screen{context};
};

} // namespace

class tst_RgbScreen : public QObject
{
    Q_OBJECT

private slots:
    void noModule();
    void askAndAnswer();
    void severalModules();
    void trackBarSendsOnRelease_data();
    void trackBarSendsOnRelease();
    void whiteHiddenStillSent();
    void colourFieldSendsOnce();
    void presets();
    void saveAsPreset();
    void loopsAndReset();
    void settings();
    void names();
};

void tst_RgbScreen::noModule()
{
    // With no module, the screen reports it through the page host and asks nothing.
    Screen f(0);
    QVERIFY(f.show());
    QCOMPARE(f.pages.messages, QStringList{u"Er is geen RGB module beschikbaar in deze installatie."_s});
    QVERIFY(f.bus.sent.isEmpty());
}

void tst_RgbScreen::askAndAnswer()
{
    Screen f;
    f.screen.trackBar(3)->setPosition(77);
    QVERIFY(f.show());
    QVERIFY(!f.screen.moduleListPanel()->isVisible()); // one module: asked at once
    // With one module the question goes out on show: data(3) first, then the select of that
    // module.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(3), Telegram::select(60, 3)}));
    QVERIFY(f.fields.AskDMX);
    f.fields.AskDMX = false;
    // The answer carries a white value of 200, and the check below shows that it is not taken
    // over.
    f.fields.DMXR = 255;
    f.fields.DMXG = 128;
    f.fields.DMXB = 0;
    f.fields.DMXW = 200;
    Q_EMIT f.bus.SetResult();
    QCOMPARE(f.screen.colour(), (Colour{255, 128, 0, 77})); // white untouched
    QCOMPARE(f.screen.mixedColourPanel()->palette().color(QPalette::Window), QColor(255, 128, 0));
    // "Vernieuwen" asks again.
    f.bus.sent.clear();
    QTest::mouseClick(f.screen.button(u"Vernieuwen"_s), Qt::LeftButton);
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(3), Telegram::select(60, 3)}));
}

void tst_RgbScreen::severalModules()
{
    // With two modules the list is shown, and nothing is asked until one is picked.
    Screen f(2);
    QVERIFY(f.show());
    QVERIFY(f.screen.moduleListPanel()->isVisible());
    QVERIFY(f.bus.sent.isEmpty());
    // Row 1 is Tuinlicht because its group 4 comes after Sfeerlicht's group 3.
    QCOMPARE(f.screen.moduleList()->itemCaption(1), u"Tuinlicht"_s); // in group order
    f.screen.moduleList()->activateItem(1);
    // Picking it sends the same data(3) as before, then the select with Tuinlicht's address 61 and
    // group 4.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(3), Telegram::select(61, 4)}));
}

void tst_RgbScreen::trackBarSendsOnRelease_data()
{
    QTest::addColumn<bool>("fade");
    QTest::newRow("fade on") << true;
    QTest::newRow("fade off") << false;
}

void tst_RgbScreen::trackBarSendsOnRelease()
{
    QFETCH(bool, fade);
    Screen f;
    f.settings.record().DMXFade = fade;
    QVERIFY(f.show());
    // Red starts at 255, so a drag that ends at the right edge brings it back to the same colour.
    f.screen.setColour({255, 128, 0, 10});
    f.bus.sent.clear();
    TrackBar *red = f.screen.trackBar(0);
    // The finger moves along the bar and comes back to the far right: one colour, on release.
    const QPoint end(red->width() - 2, red->height() / 2);
    QTest::mousePress(red, Qt::LeftButton, {}, QPoint(red->width() / 2, red->height() / 2));
    QTest::mouseMove(red, QPoint(red->width() / 3, red->height() / 2));
    // Mid-drag, with red at a lower value, nothing has been sent.
    QVERIFY(f.bus.sent.isEmpty());
    QTest::mouseMove(red, end);
    QTest::mouseRelease(red, Qt::LeftButton, {}, end);
    QCOMPARE(f.screen.colour(), (Colour{255, 128, 0, 10}));
    // Release sends one full set of eight telegrams, whose channel numbers depend on the fade
    // setting.
    QCOMPARE(f.bus.sent, colourTelegrams({255, 128, 0, 10}, fade));
    QCOMPARE(f.screen.fadeSwitch()->isChecked(), fade);
}

void tst_RgbScreen::whiteHiddenStillSent()
{
    Screen f;
    f.settings.record().DMXColor4 = false;
    QVERIFY(f.show());
    QVERIFY(!f.screen.trackBar(3)->isVisible());
    f.screen.setColour({1, 2, 3, 44});
    f.bus.sent.clear();
    // SendColour still sends all four channels, white 44 included, while the white bar is hidden.
    f.screen.SendColour();
    QCOMPARE(f.bus.sent, colourTelegrams({1, 2, 3, 44}, false));
}

void tst_RgbScreen::colourFieldSendsOnce()
{
    Screen f;
    QVERIFY(f.show());
    f.screen.setColour({0, 0, 0, 9});
    f.bus.sent.clear();
    ColourField *field = f.screen.colourField();
    const QPoint from(5, 5);
    const QPoint to(field->width() / 2, field->height() / 3);
    QTest::mousePress(field, Qt::LeftButton, {}, from);
    QTest::mouseMove(field, to);
    // The track bars follow the finger; nothing leaves yet.
    const QColor under = field->colourAt(to);
    QCOMPARE(f.screen.colour(), (Colour{under.red(), under.green(), under.blue(), 9}));
    QVERIFY(f.bus.sent.isEmpty());
    QTest::mouseRelease(field, Qt::LeftButton, {}, to);
    // Release sends the colour under the last point, once.
    QCOMPARE(f.bus.sent, colourTelegrams({under.red(), under.green(), under.blue(), 9}, false));
}

void tst_RgbScreen::presets()
{
    Screen f;
    QVERIFY(f.show());
    f.screen.setColour({0, 0, 0, 5});
    f.bus.sent.clear();
    // Panels are indexed from 0, so preset 6 is at 5, while presetClick takes the number counted
    // from 1.
    TouchButton *six = f.screen.presetPanels().at(5);
    QCOMPARE(six->text(), u"Preset6"_s);
    QCOMPARE(six->color(), QColor(255, 125, 5));
    f.screen.presetClick(6);
    // The preset sets red, green and blue; white stays 5, and the colour is sent without fade.
    QCOMPARE(f.screen.colour(), (Colour{255, 125, 5, 5}));
    QCOMPARE(f.bus.sent, colourTelegrams({255, 125, 5, 5}, false));
}

void tst_RgbScreen::saveAsPreset()
{
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.screen.loopRow()->isVisible()); // starts on "Loops"
    QTest::mouseClick(f.screen.button(u"Opslaan als preset..."_s), Qt::LeftButton);
    // Opening the save panel turns the loops switch on, which shows the preset row in place of the
    // loop row.
    QVERIFY(f.screen.loopsSwitch()->isChecked());
    QVERIFY(f.screen.presetRow()->isVisible());
    QVERIFY(!f.screen.loopRow()->isVisible());
    QVERIFY(f.screen.savePresetPanel()->isVisible());
    QCOMPARE(f.screen.savePresetChooser()->texts(0).value(2), u"Preset3"_s);
    f.screen.setColour({10, 20, 30, 0});
    // Value 3 in column 0 stores under the PS3 keys, the entry whose caption sits at index 2
    // above.
    f.screen.savePresetChooser()->setValue(0, 3, true);
    QTest::mouseClick(f.screen.button(u"Opslaan"_s), Qt::LeftButton);
    QVERIFY(!f.screen.savePresetPanel()->isVisible());
    const IniFile kvx(f.home.filePath(u"kvx.ini"_s));
    QCOMPARE(kvx.readString(u"DMX"_s, u"PS3R"_s, {}), u"10"_s);
    QCOMPARE(kvx.readString(u"DMX"_s, u"PS3G"_s, {}), u"20"_s);
    QCOMPARE(kvx.readString(u"DMX"_s, u"PS3B"_s, {}), u"30"_s);
    QCOMPARE(kvx.readString(u"DMX"_s, u"PS3Name"_s, u"<absent>"_s), u"<absent>"_s);
    // The third preset panel takes the stored colour at once.
    QCOMPARE(f.screen.presetPanels().at(2)->color(), QColor(10, 20, 30));

    // "Annuleren" stores nothing.
    QTest::mouseClick(f.screen.button(u"Opslaan als preset..."_s), Qt::LeftButton);
    f.screen.setColour({99, 99, 99, 0});
    QTest::mouseClick(f.screen.button(u"Annuleren"_s), Qt::LeftButton);
    QVERIFY(!f.screen.savePresetPanel()->isVisible());
    // PS3R keeps the 10 stored before, although the colour was 99 when Annuleren was pressed.
    QCOMPARE(IniFile(f.home.filePath(u"kvx.ini"_s)).readString(u"DMX"_s, u"PS3R"_s, {}), u"10"_s);
}

void tst_RgbScreen::loopsAndReset()
{
    Screen f;
    QVERIFY(f.show());
    f.bus.sent.clear();
    QTest::mouseClick(f.screen.button(u"Rainbow"_s), Qt::LeftButton);
    QTest::mouseClick(f.screen.button(u"Stop Loops"_s), Qt::LeftButton);
    // Each loop button sends one value on channel 5 followed by direct: Rainbow's value, then 0
    // for Stop Loops.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(7, 5), direct, Telegram::data(0, 5), direct}));
    f.screen.setColour({9, 8, 7, 6});
    f.bus.sent.clear();
    QTest::mouseClick(f.screen.button(u"Reset"_s), Qt::LeftButton);
    // Reset sends only the reset telegram for the module and zeros all four channels, white
    // included, without a colour send.
    QCOMPARE(f.bus.sent, Telegrams{Telegram::reset(60, 3)});
    QCOMPARE(f.screen.colour(), (Colour{0, 0, 0, 0}));
}

void tst_RgbScreen::settings()
{
    Screen f;
    QVERIFY(f.show());
    // The settings panel starts hidden and opens on Instellingen.
    QVERIFY(!f.screen.settingsPanel()->isVisible());
    QTest::mouseClick(f.screen.button(u"Instellingen"_s), Qt::LeftButton);
    QVERIFY(f.screen.settingsPanel()->isVisible());
    f.screen.whiteSwitch()->setChecked(true, true);
    // Turning the white switch on shows the white bar and sets DMXColor4 in the record.
    QVERIFY(f.screen.trackBar(3)->isVisible());
    QVERIFY(f.settings.record().DMXColor4);
    f.screen.fadeSwitch()->setChecked(true, true);
    const IniFile kvx(f.home.filePath(u"kvx.ini"_s));
    // Both switches are written to the DMX section of kvx.ini as 1.
    QCOMPARE(kvx.readString(u"DMX"_s, u"Color4"_s, {}), u"1"_s);
    QCOMPARE(kvx.readString(u"DMX"_s, u"Fade"_s, {}), u"1"_s);
    f.screen.whiteSwitch()->setChecked(false, true);
    QVERIFY(!f.screen.trackBar(3)->isVisible());
}

void tst_RgbScreen::names()
{
    Screen f;
    QVERIFY(f.show());
    const QStringList bars{u"Rood"_s, u"Groen"_s, u"Blauw"_s, u"Wit"_s};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.screen.trackBar(i)->accessibleName(), bars[i]);
    QCOMPARE(f.screen.colourField()->accessibleName(), u"Kleurkiezer"_s);
    for (int p = 0; p < 8; ++p)
        QCOMPARE(f.screen.presetPanels().at(p)->accessibleName(), u"Preset"_s + QString::number(p + 1));
    for (const QString &name :
         {u"Stop Loops"_s, u"Loop1"_s, u"Loop1234"_s, u"Random"_s, u"Rainbow"_s, u"Reset"_s,
          u"Opslaan als preset..."_s, u"Opslaan"_s, u"Annuleren"_s, u"Vernieuwen"_s})
        QVERIFY2(f.screen.button(name), qPrintable(name));
}

QTEST_MAIN(tst_RgbScreen)
#include "tst_rgbscreen.moc"
