// The settings screen over FakeBusPort and a stand-in of the main screen: the controls filled
// from the settings, what each one writes, the code lock, the keyboard, the pages, and the link
// dropped while the screen is open and set up again after the main screen applied the settings.
#include "settings/settingsscreen.h"

#include "app/projectdialog.h"
#include "platform/inifile.h"
#include "support/fakemainscreen.h"
#include "support/screenfixture.h"
#include "touch/colourswatches.h"
#include "touch/onscreenkeyboard.h"
#include "touch/popuppanel.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A ProjectDialog double: choosing a project file always reports a cancel, while choosing a
// picture records the initial path it was given and returns answer. A test therefore decides the
// outcome by setting answer before the click.
class PictureDialog final : public ProjectDialog
{
public:
    std::optional<QString> chooseProjectFile(QWidget *, const QString &) override { return std::nullopt; }
    std::optional<QString> choosePictureFile(QWidget *, const QString &initial) override
    {
        asked << initial;
        return answer;
    }
    // Empty until a test sets it, so an unset answer acts as a cancelled or failed choice.
    std::optional<QString> answer;
    // Holds one entry per picture dialog opened; pictureChooser counts these to prove that the
    // first click reached the dialog.
    QStringList asked;
};

// Seeds the settings record before any screen exists, so the controls are filled from these
// values. The screen itself is built only on the first call to screen() or show().
struct Settings : ScreenFixture
{
    Settings()
    {
        settings.record().DumpConnectionTimer = 90;
        settings.record().StatTimer = 120;
        settings.record().LanPort = 10001;
        settings.record().BusMon = true;
        settings.record().EndUserC = u"7086"_s;
    }

    // Builds the screen on first use and returns that same instance after that. A test can
    // therefore still change settings.record() after the fixture is made and have the screen read
    // the new values, as controlsTakeTheSettings does.
    TSettings &screen()
    {
        if (!m_screen) {
            m_screen = std::make_unique<TSettings>(context, main, dialog);
            m_screen->resize(1024, 686);
        }
        return *m_screen;
    }
    // Shows the screen, building it if needed, and waits for the window to be exposed. False means
    // it was not exposed in time, which callers turn into a failure with QVERIFY.
    bool show()
    {
        screen().show();
        return QTest::qWaitForWindowExposed(m_screen.get());
    }
    // Reads kvx.ini afresh on each call, so it sees what the screen has written up to now.
    // "<absent>" tells a key that was never written apart from one written as an empty string,
    // which cleanTimerText and portText rely on.
    QString stored(const QString &section, const QString &key) const
    {
        return IniFile(home.filePath(u"kvx.ini"_s)).readString(section, key, u"<absent>"_s);
    }
    // Types into an edit as a person does: focus, then keys.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // Selecting all before one Backspace empties the edit in a single keystroke, so the screen
    // sees one change to empty text rather than one per deleted character.
    void clear(QLineEdit *edit)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }

    FakeMainScreen main{bus};
    PictureDialog dialog;
    // Null until screen() first runs. It is declared after main and dialog, so it is destroyed
    // before the two objects it was given at construction.
    std::unique_ptr<TSettings> m_screen;
};

} // namespace

class tst_SettingsScreen : public QObject
{
    Q_OBJECT

private slots:
    void controlsTakeTheSettings();
    void menu();
    void activeTimerWrites();
    void linkDownWhileOpen();
    void lockShowsTheCodeForThreeSeconds();
    void codeWritten();
    void portText_data();
    void portText();
    void cleanTimerText();
    void templateZwartRood();
    void colourChooser();
    void exampleFollowsRoundingGlowAndFont();
    void keyboardBar();
    void keyboardTypesIntoTheFocusedEdit();
    void screensaverPage();
    void pictureChooser();
    void infoPage_data();
    void infoPage();
    void openProjectAndHelp();
    void everyControlHasAName();
};

// The overrides come before screen(), because the controls are filled when the screen is built;
// the screen is never shown here.
void tst_SettingsScreen::controlsTakeTheSettings()
{
    Settings f;
    f.settings.record().EndUserOnly = true;
    f.settings.record().ScreenSPict = false;
    f.settings.record().AutoCloseWeb = true;
    TSettings &s = f.screen();
    // The spinner counts whole units of 60 s: 90 s gives 1, and activeTimerWrites shows 4 written
    // back as 240.
    QCOMPARE(s.spinner(u"Actief timer"_s)->value(0), 1); // 90 s
    QCOMPARE(s.spinner(u"StatusTimer"_s)->value(0), 120);
    QCOMPARE(s.edit(u"Poort:"_s)->text(), u"10001"_s);
    QVERIFY(s.slider(u"Test: Busmonitor tonen"_s)->isChecked());
    QVERIFY(s.slider(u"Enkel voor eindgebruiker"_s)->isChecked());
    QCOMPARE(s.edit(u"Toegangscode:"_s)->text(), u"7086"_s);
    QCOMPARE(s.edit(u"Toegangscode:"_s)->echoMode(), QLineEdit::Password);
    QCOMPARE(s.label(u"lblPicture"_s)->text(), u"Webpagina tonen"_s);
    QCOMPARE(s.label(u"lblReturn"_s)->text(), u"Terugkeren naar foto"_s);
    // The unlocked picture stays hidden while the code is masked.
    QVERIFY(s.unlockedPicture()->isHidden());
    // Filling the controls writes nothing.
    QVERIFY(!QFile::exists(f.home.filePath(u"kvx.ini"_s)));
    // Filling the controls counts no keep-alive, unlike the changes made in menu and
    // activeTimerWrites.
    QCOMPARE(f.bus.keepAlives, 0);
}

// Page indexes follow the order of the entries list, so "Kleuren", third in it, is page 2.
void tst_SettingsScreen::menu()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    QCOMPARE(s.currentMenuPage(), 0); // "Busverbinding"
    const QStringList entries{u"Busverbinding"_s, u"Projectlocatie"_s, u"Kleuren"_s, u"LetterGrootte"_s,
                              u"Screensaver"_s,   u"Info"_s,           u"Taal"_s};
    for (int i = 0; i < entries.size(); ++i)
        QVERIFY2(s.menuEntry(entries[i]), qPrintable(entries[i]));
    QTest::mouseClick(s.menuEntry(u"Kleuren"_s), Qt::LeftButton);
    QCOMPARE(s.currentMenuPage(), 2);
    // Choosing a page counts as activity: one keep-alive goes to the bus.
    QCOMPARE(f.bus.keepAlives, 1);
    // "Taal" is shown, and cannot be chosen.
    QVERIFY(s.menuEntry(u"Taal"_s)->isVisible());
    QVERIFY(!s.menuEntry(u"Taal"_s)->isEnabled());
    QTest::mouseClick(s.menuEntry(u"Taal"_s), Qt::LeftButton);
    QCOMPARE(s.currentMenuPage(), 2);
}

void tst_SettingsScreen::activeTimerWrites()
{
    Settings f;
    TSettings &s = f.screen();
    // Setting 4 on the spinner yields 4 × 60 = 240 s. The value is written both to the record and
    // to the MTSS section of kvx.ini, with one keep-alive.
    s.spinner(u"Actief timer"_s)->setValue(0, 4, true);
    // The key is spelled exactly as the screen writes it.
    QCOMPARE(f.stored(u"MTSS"_s, u"DumPConnectionTimer"_s), u"240"_s);
    QCOMPARE(f.settings.record().DumpConnectionTimer, 240);
    QCOMPARE(f.bus.keepAlives, 1);
}

void tst_SettingsScreen::linkDownWhileOpen()
{
    Settings f;
    // Showing the screen resets the bus connections once and sets none up.
    QVERIFY(f.show());
    QCOMPARE(f.bus.resetConnections, 1);
    QCOMPARE(f.bus.setConnections, 0);
    // Hiding the screen is what triggers the main screen's calls and the single setConnections
    // checked below.
    f.screen().hide();
    // The main screen applies the settings first; the link comes back last.
    QCOMPARE(f.main.calls, (QStringList{u"AdjustSettings"_s, u"LoadSpeedButtons"_s, u"SetFonts"_s}));
    QCOMPARE(f.bus.setConnections, 1);
    // Shown again: down again.
    f.screen().show();
    // Each showing resets the connections again, so the count reaches 2.
    QCOMPARE(f.bus.resetConnections, 2);
}

void tst_SettingsScreen::lockShowsTheCodeForThreeSeconds()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    // The code edit and its two lock pictures are on page 1.
    s.showMenuPage(1);
    QLineEdit *code = s.edit(u"Toegangscode:"_s);
    QCOMPARE(s.lockedPicture()->accessibleName(), u"Toegangscode tonen"_s);

    // Unmasking starts a single 3000 ms timer and swaps the two pictures.
    QTest::mouseClick(s.lockedPicture(), Qt::LeftButton);
    QCOMPARE(code->echoMode(), QLineEdit::Normal);
    QVERIFY(s.unlockedPicture()->isVisible());
    QVERIFY(!s.lockedPicture()->isVisible());
    QVERIFY(s.lockTimer().isActive());
    QCOMPARE(s.lockTimer().interval(), 3000);
    // The timer's tick masks it again.
    s.LockTimerTimer();
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    QVERIFY(s.lockedPicture()->isVisible());
    QVERIFY(!s.lockTimer().isActive());

    // The unlocked picture masks it at once.
    QTest::mouseClick(s.lockedPicture(), Qt::LeftButton);
    // When the code is masked before the timer fires, the timer is stopped too, so no late tick
    // acts on it.
    QTest::mouseClick(s.unlockedPicture(), Qt::LeftButton);
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    QVERIFY(!s.lockTimer().isActive());
    QVERIFY(s.lockedPicture()->isVisible());
}

void tst_SettingsScreen::codeWritten()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    s.showMenuPage(1);
    QLineEdit *code = s.edit(u"Toegangscode:"_s);
    // Clearing first removes the fixture's 7086, so the final text is exactly what is typed.
    f.clear(code);
    f.type(code, u"Ab1"_s);
    QCOMPARE(f.settings.record().EndUserC, u"Ab1"_s);
    QCOMPARE(f.stored(u"Sett"_s, u"EndUserC"_s), u"Ab1"_s);
}

void tst_SettingsScreen::portText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("warning");
    QTest::newRow("number") << u"7000"_s << u"7000"_s << 7000 << false;
    // Letters are still written to the ini as typed, but the port keeps the fixture's 10001 and a
    // warning shows. An emptied edit writes nothing at all.
    QTest::newRow("letters") << u"abc"_s << u"abc"_s << 10001 << true;
    QTest::newRow("emptied: nothing written") << QString() << u"<absent>"_s << 10001 << false;
}

void tst_SettingsScreen::portText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, port);
    QFETCH(bool, warning);

    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    QLineEdit *edit = s.edit(u"Poort:"_s);
    // The empty row types nothing, so the edit is left as clear() emptied it.
    f.clear(edit);
    f.type(edit, typed);
    QCOMPARE(f.stored(u"MTCom"_s, u"LanPort"_s), stored);
    QCOMPARE(f.settings.record().LanPort, port);
    // The screen was shown first, so the warning's visibility can be checked here.
    QCOMPARE(s.portWarning()->isVisible(), warning);
    if (warning) {
        QVERIFY(!s.portWarning()->text().isEmpty());
        // Mending the text takes the warning away.
        f.clear(edit);
        f.type(edit, u"7001"_s);
        QVERIFY(!s.portWarning()->isVisible());
        QCOMPARE(f.settings.record().LanPort, 7001);
    }
}

void tst_SettingsScreen::cleanTimerText()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    // Page 4 is Screensaver, which holds the clean timer edit.
    s.showMenuPage(4);
    QLineEdit *edit = s.edit(u"Reinigingstimer (sec):"_s);
    f.clear(edit);
    // The empty text is written too, and is no number.
    QCOMPARE(f.stored(u"MTSS"_s, u"CleanTimer"_s), QString());
    QVERIFY(s.cleanTimerWarning()->isVisible());
    // The text is no number, so the record keeps its earlier 120, a value the fixture does not
    // set.
    QCOMPARE(f.settings.record().CleanTimer, 120);
    f.type(edit, u"45"_s);
    QCOMPARE(f.stored(u"MTSS"_s, u"CleanTimer"_s), u"45"_s);
    QCOMPARE(f.settings.record().CleanTimer, 45);
    QVERIFY(!s.cleanTimerWarning()->isVisible());
}

void tst_SettingsScreen::templateZwartRood()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    // Page 2 is Kleuren, the colour page.
    s.showMenuPage(2);
    // The template writes all three colours to the Sett section as colour names.
    QTest::mouseClick(s.button(u"Zwart-Rood"_s), Qt::LeftButton);
    QCOMPARE(f.stored(u"Sett"_s, u"BackGndColor"_s), u"clBlack"_s);
    QCOMPARE(f.stored(u"Sett"_s, u"TextColor"_s), u"clWhite"_s);
    QCOMPARE(f.stored(u"Sett"_s, u"AccentColor"_s), u"clMaroon"_s);
    // The screen takes the colours at once.
    QCOMPARE(s.exampleButton()->color(), QColor(Qt::black));
    QCOMPARE(s.exampleButton()->textColor(), QColor(Qt::white));
    QCOMPARE(s.exampleAccent()->palette().color(QPalette::Window), toQColor(0x000080));
    // The accent also becomes the whole screen's window colour, not just the sample's.
    QCOMPARE(s.palette().color(QPalette::Window), toQColor(0x000080));
    // Both "Light" panels are there, told apart by their names.
    QVERIFY(s.button(u"Light"_s));
    QVERIFY(s.button(u"Light 2"_s));
    QCOMPARE(s.button(u"Light 2"_s)->text(), u"Light"_s);
}

void tst_SettingsScreen::colourChooser()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    s.showMenuPage(2);
    TouchButton *accent = s.button(u"Accent"_s);
    QVERIFY(accent);
    QTest::mouseClick(accent, Qt::LeftButton);
    // Clicking a colour button opens the popup. Emitting chosen directly then picks a colour
    // without locating a swatch.
    QVERIFY(s.colourPopup()->isVisible());
    auto *swatches = s.colourPopup()->findChild<ColourSwatches *>();
    QVERIFY(swatches);
    Q_EMIT swatches->chosen(0x00FF00);
    // A choice closes the popup and reaches the record, the ini as a colour name, the button and
    // the sample.
    QVERIFY(!s.colourPopup()->isVisible());
    QCOMPARE(uint(f.settings.record().AccentColor), 0x00FF00u);
    QCOMPARE(f.stored(u"Sett"_s, u"AccentColor"_s), u"clLime"_s);
    QCOMPARE(accent->color(), toQColor(0x00FF00));
    QCOMPARE(s.exampleAccent()->palette().color(QPalette::Window), toQColor(0x00FF00));

    // The heating colours are written and nothing else changes.
    QTest::mouseClick(s.button(u"Aan"_s), Qt::LeftButton);
    Q_EMIT swatches->chosen(0x0000FF);
    QCOMPARE(uint(f.settings.record().HeatingOnColor), 0x0000FFu);
    QCOMPARE(uint(f.settings.record().AccentColor), 0x00FF00u);
}

void tst_SettingsScreen::exampleFollowsRoundingGlowAndFont()
{
    Settings f;
    // The screen is never shown: the spinner changes reach the sample, the ini and the labels
    // regardless.
    TSettings &s = f.screen();
    s.spinner(u"Afronding:"_s)->setValue(0, 12, true);
    s.spinner(u"Gloed:"_s)->setValue(0, 60, true);
    s.spinner(u"Knoppen"_s)->setValue(0, 30, true);
    QCOMPARE(s.exampleButton()->rounding(), 12);
    QCOMPARE(s.exampleButton()->glowPercent(), 60);
    QCOMPARE(s.exampleButton()->fontSize(), 30);
    QCOMPARE(f.stored(u"Sett"_s, u"btnRounding"_s), u"12"_s);
    QCOMPARE(f.stored(u"Sett"_s, u"GlowPercent"_s), u"60"_s);
    QCOMPARE(f.stored(u"Sett"_s, u"FontSize"_s), u"30"_s);
    QCOMPARE(s.label(u"lblVoorbeeldFontSize"_s)->font().pointSize(), 30);
    s.spinner(u"Thermo"_s)->setValue(0, 18, true);
    QCOMPARE(s.label(u"lblVoorbeeldTempFontSize"_s)->font().pointSize(), 18);
    QCOMPARE(f.settings.record().TempFontSize, 18);
}

void tst_SettingsScreen::keyboardBar()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    // The bottom bar is 55 px high with the keyboard hidden and 160 px with it shown, and the show
    // and hide buttons swap in turn.
    QCOMPARE(s.bottomBar()->height(), 55);
    QVERIFY(!s.keyboard()->isVisible());
    QTest::mouseClick(s.button(u"Klavier tonen"_s), Qt::LeftButton);
    QCOMPARE(s.bottomBar()->height(), 160);
    QVERIFY(s.keyboard()->isVisible());
    QVERIFY(!s.button(u"Klavier tonen"_s)->isVisible());
    QVERIFY(s.button(u"Klavier verbergen"_s)->isVisible());
    QTest::mouseClick(s.button(u"Klavier verbergen"_s), Qt::LeftButton);
    QCOMPARE(s.bottomBar()->height(), 55);
    QVERIFY(!s.keyboard()->isVisible());
    QVERIFY(s.button(u"Klavier tonen"_s)->isVisible());
}

void tst_SettingsScreen::keyboardTypesIntoTheFocusedEdit()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    // The window is activated so that the edit focused by clear() holds real keyboard focus, which
    // is what the on-screen keys type into.
    s.activateWindow();
    QTest::mouseClick(s.button(u"Klavier tonen"_s), Qt::LeftButton);
    QLineEdit *host = s.edit(u"IP Adres:"_s);
    f.clear(host);
    QAbstractButton *a = s.keyboard()->key(u"a"_s);
    QVERIFY(a);
    // A key click on the on-screen keyboard reaches the host edit and is written through to
    // LanHost like typed text.
    QTest::mouseClick(a, Qt::LeftButton);
    QCOMPARE(host->text(), u"a"_s);
    QCOMPARE(f.settings.record().LanHost, u"a"_s);
    QCOMPARE(f.stored(u"MTCom"_s, u"LanHost"_s), u"a"_s);
}

void tst_SettingsScreen::screensaverPage()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    s.showMenuPage(4);
    // Turning the slider off switches the label to the web page text and writes 0 for ScreenSPict.
    s.slider(u"Afbeelding of webpagina"_s)->setChecked(false, true);
    QCOMPARE(s.label(u"lblPicture"_s)->text(), u"Achtergrond = webpagina"_s);
    QCOMPARE(f.stored(u"MTSS"_s, u"ScreenSPict"_s), u"0"_s);
    s.slider(u"Terugkeren"_s)->setChecked(false, true);
    QCOMPARE(s.label(u"lblReturn"_s)->text(), u"Webpagina laten staan"_s);
    QVERIFY(!f.settings.record().AutoCloseWeb);
    // The main screen's picture follows the stretch at once.
    SliderSwitch *stretch = s.slider(u"Afbeelding aanpassen"_s);
    // Flipping from whatever the current state is keeps the test valid for either starting value;
    // the main screen's last call names the mode now in force.
    stretch->setChecked(!stretch->isChecked(), true);
    QCOMPARE(f.main.calls.last(), stretch->isChecked() ? u"stretched"_s : u"own size"_s);
    QCOMPARE(f.settings.record().ScreenSWrap, stretch->isChecked());
}

void tst_SettingsScreen::pictureChooser()
{
    Settings f;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    s.showMenuPage(4);
    // Cancelled (or failed): nothing changes.
    QTest::mouseClick(s.button(u"Selecteer..."_s), Qt::LeftButton);
    // The dialog was asked once; with no answer, ScreenSImage stays unwritten.
    QCOMPARE(f.dialog.asked.size(), 1);
    QCOMPARE(f.stored(u"MTSS"_s, u"ScreenSImage"_s), u"<absent>"_s);
    f.dialog.answer = f.home.filePath(u"foto.png"_s);
    // With an answer set, the chosen path fills the edit, the ini and the record.
    QTest::mouseClick(s.button(u"Selecteer..."_s), Qt::LeftButton);
    QCOMPARE(s.edit(u"Achtergrondafbeelding:"_s)->text(), *f.dialog.answer);
    QCOMPARE(f.stored(u"MTSS"_s, u"ScreenSImage"_s), *f.dialog.answer);
    QCOMPARE(f.settings.record().ScreenSImage, *f.dialog.answer);
}

void tst_SettingsScreen::infoPage_data()
{
    QTest::addColumn<bool>("updateIcon");
    QTest::addColumn<QString>("text");
    // The update label's text depends on main.updateIcon, and infoPage matches it against the end
    // of the label.
    QTest::newRow("no update") << false << u"Je gebruikt reeds de recentste versie"_s;
    QTest::newRow("update")
        << true
        << u"Er is een nieuwere versie beschikbaar. Het downloaden start automatisch als je het "
           u"programmma afsluit"_s;
}

void tst_SettingsScreen::infoPage()
{
    QFETCH(bool, updateIcon);
    QFETCH(QString, text);
    Settings f;
    f.main.updateIcon = updateIcon;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    QVERIFY(s.label(u"lblUpdate"_s)->text().endsWith(text));
    // The running program's own version and date.
    QVERIFY(s.label(u"lblVersion"_s)->text().contains(QStringLiteral(HALVANE_VERSION)));
    // Both labels must hold none of the fixed strings checked in these two lines.
    QVERIFY(!s.label(u"lblVersion"_s)->text().contains(u"2.8L"_s));
    QVERIFY(!s.label(u"lblDate"_s)->text().contains(u"02/03/2016"_s));
}

void tst_SettingsScreen::openProjectAndHelp()
{
    Settings f;
    f.settings.record().ManualUrl = u"http://127.0.0.1/manual.html"_s;
    QVERIFY(f.show());
    TSettings &s = f.screen();
    s.showMenuPage(1);
    // The project is opened by the main screen, not by the settings screen, and the click counts
    // one keep-alive.
    QTest::mouseClick(s.button(u"Open project"_s), Qt::LeftButton);
    QCOMPARE(f.main.calls, QStringList{u"OpenProject"_s});
    QCOMPARE(f.bus.keepAlives, 1);
    // setProjectLocation fills the location edit with the given path as it stands.
    s.setProjectLocation(u"/srv/project/MTNav.xml"_s);
    QCOMPARE(s.edit(u"Bestandslocatie van het project:"_s)->text(), u"/srv/project/MTNav.xml"_s);

    s.showMenuPage(5);
    // Page 5 is Info. Its help button opens ManualUrl once through the platform shell.
    QTest::mouseClick(s.button(u"Open help"_s), Qt::LeftButton);
    QCOMPARE(f.platform.shell.calls().size(), 1);
    QCOMPARE(f.platform.shell.calls().first().target, u"http://127.0.0.1/manual.html"_s);
}

void tst_SettingsScreen::everyControlHasAName()
{
    Settings f;
    TSettings &s = f.screen();
    QStringList unnamed;
    // Walks every descendant widget and collects the buttons, slider switches, spinners and line
    // edits that have no accessible name. Each one is named by object name and class name in the
    // failure message.
    for (QWidget *w : s.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<SliderSwitch *>(w) ||
                             qobject_cast<Spinner *>(w) || qobject_cast<QLineEdit *>(w);
        // Controls whose parent is the on-screen keyboard, that is its keys, are left out.
        if (control && w->accessibleName().isEmpty() && !w->parentWidget()->inherits("OnScreenKeyboard"))
            unnamed << w->objectName() + u'(' + QString::fromLatin1(w->metaObject()->className()) + u')';
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", ")));
}

QTEST_MAIN(tst_SettingsScreen)
#include "tst_settingsscreen.moc"
