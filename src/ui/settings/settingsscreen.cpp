/*
 * Builds and runs the settings screen: a row of menu buttons over a stack of pages (bus link,
 * project, colours, font sizes, screensaver, info and an empty language page), with a bottom bar
 * holding a touch keyboard and the close button. Each control writes its change at once through
 * SettingsScreenLogic. The controls are filled from the settings record only once, in the
 * constructor, after build(), and they are found again by the accessible names that the make
 * functions give them. Showing the screen takes the bus link down, recolours everything and fills
 * the info labels. Hiding it has the main screen apply the settings and brings the link back up,
 * unless the window itself is going away.
 */
#include "settings/settingsscreen.h"

#include "app/appearance.h"
#include "app/mainscreenoperations.h"
#include "app/pagehost.h"
#include "app/projectdialog.h"
#include "data/datamodulekvx.h"
#include "data/dataview.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "platform/shellopener.h"
#include "touch/assets.h"
#include "touch/childbyname.h"
#include "touch/colourswatches.h"
#include "touch/iconset.h"
#include "touch/onscreenkeyboard.h"
#include "touch/popuppanel.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;
using Appearance::setBackground;
using Appearance::setTextColor;

namespace {

// Menu order is page order: build() adds the pages to the stack in the same sequence, so a menu
// index is also a page index.
const char16_t *const kMenu[] = {u"Busverbinding", u"Projectlocatie", u"Kleuren", u"LetterGrootte",
                                 u"Screensaver",   u"Info",           u"Taal"};

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    // The object name drops spaces and colons: "IP Adres:" becomes "lblIPAdres".
    l->setObjectName(u"lbl"_s + QString(text).remove(u' ').remove(u':'));
    return l;
}

// A group: its caption above its controls.
QWidget *group(QWidget *parent, const QString &title, QWidget *content)
{
    auto *box = new QWidget(parent);
    // "Autom Verbreken" gives "grpAutomVerbreken", while the accessible name keeps the title as
    // written.
    box->setObjectName(u"grp"_s + QString(title).remove(u' ').remove(u':'));
    box->setAccessibleName(title);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption(box, title));
    // The content is reparented into the box, so it can be created on any parent first and then
    // belongs to the box.
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

} // namespace

TSettings::TSettings(ScreenContext &context, MainScreenOperations &mainScreen, ProjectDialog &dialogs,
                     QWidget *parent)
    : QWidget(parent), m_context(context), m_mainScreen(mainScreen), m_dialogs(dialogs),
      m_logic(context.bus, context.settings)
{
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"Instellingen"_s);
    // Texts to be read from a step away.
    QFont base = font();
    base.setPointSize(13);
    setFont(base);
    m_lockTimer.setInterval(LockTimerMs);
    // Single shot: a code that was shown is masked again once, LockTimerMs after showCode().
    m_lockTimer.setSingleShot(true);
    connect(&m_lockTimer, &QTimer::timeout, this, &TSettings::LockTimerTimer);
    build();
    // This has to follow build(), because fillControls() looks the controls up by accessible name
    // and would find none before they exist.
    fillControls();
    showMenuPage(0); // "Busverbinding" first
}

TSettings::~TSettings() = default;

// ---- building ------------------------------------------------------------------------------------

SliderSwitch *TSettings::makeSlider(QWidget *parent, const QString &name, const QString &on,
                                    const QString &off)
{
    auto *sl = new SliderSwitch(parent);
    // Only spaces are removed here, so a colon stays in a slider's object name: "Test: Busmonitor
    // tonen" gives "slTest:Busmonitortonen".
    sl->setObjectName(u"sl"_s + QString(name).remove(u' '));
    // This accessible name is the key that slider() uses in fillControls(), so it must match the
    // name given here character for character.
    sl->setAccessibleName(name);
    sl->setOnCaption(on);
    sl->setOffCaption(off);
    sl->setFixedSize(220, 50);
    return sl;
}

Spinner *TSettings::makeSpinner(QWidget *parent, const QString &name, int minimum, int maximum)
{
    auto *sp = new Spinner(parent);
    sp->setObjectName(u"sp"_s + QString(name).remove(u' ').remove(u':'));
    sp->setAccessibleName(name);
    // Each spinner has one column, index 0, running from minimum to maximum in steps of 1. That is
    // why the valueChanged handlers ignore their first argument and fillControls() sets column 0.
    sp->addColumn(minimum, maximum, 1, false);
    sp->setFixedSize(130, 110);
    return sp;
}

QLineEdit *TSettings::makeEdit(QWidget *parent, const QString &name)
{
    auto *ed = new QLineEdit(parent);
    ed->setObjectName(u"ed"_s + QString(name).remove(u' ').remove(u':'));
    ed->setAccessibleName(name);
    ed->setMinimumHeight(48);
    QFont f = ed->font();
    f.setPointSize(16);
    ed->setFont(f);
    return ed;
}

TouchButton *TSettings::makeButton(QWidget *parent, const QString &text, const QString &name)
{
    auto *b = new TouchButton(text, parent);
    // With an empty text, as for the lock pictures, the given name is what the button is known by.
    b->setAccessibleName(name.isEmpty() ? text : name);
    // Spaces, dots and colons are dropped: "Selecteer..." gives "btnSelecteer", and "Toegangscode
    // tonen" gives "btnToegangscodetonen".
    b->setObjectName(u"btn"_s + QString(b->accessibleName()).remove(u' ').remove(u'.').remove(u':'));
    b->setMinimumSize(120, 56);
    return b;
}

void TSettings::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4); // the accent shows between the menu, the page and the bottom bar

    auto *menu = new QWidget(this);
    menu->setObjectName(u"panMenu"_s);
    auto *menuRow = new QHBoxLayout(menu);
    menuRow->setContentsMargins(6, 6, 6, 6);
    menuRow->setSpacing(6);
    for (int i = 0; i < int(std::size(kMenu)); ++i) {
        TouchButton *entry = makeButton(menu, QString::fromUtf16(kMenu[i]));
        entry->setMinimumSize(100, 64);
        // Each entry captures its own index, and a tap counts as activity before the page changes.
        connect(entry, &TouchButton::clicked, this, [this, i] {
            m_logic.keepAlive();
            showMenuPage(i);
        });
        menuRow->addWidget(entry);
        m_menu.append(entry);
    }
    // showMenuPage() refuses disabled entries, so the empty "Taal" page is never reached through
    // it.
    m_menu.last()->setEnabled(false); // "Taal" cannot be chosen
    root->addWidget(menu);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildBusPage());
    m_pages->addWidget(buildProjectPage());
    m_pages->addWidget(buildColoursPage());
    m_pages->addWidget(buildFontsPage());
    m_pages->addWidget(buildScreensaverPage());
    m_pages->addWidget(buildInfoPage());
    m_pages->addWidget(new QWidget(m_pages)); // "Taal"
    root->addWidget(m_pages, 1);

    panBottom = new QWidget(this);
    panBottom->setObjectName(u"panBottom"_s);
    auto *bottom = new QVBoxLayout(panBottom);
    bottom->setContentsMargins(6, 4, 6, 4);
    auto *bottomRow = new QHBoxLayout;
    btnKeyboardShow = makeButton(panBottom, u"Klavier"_s, u"Klavier tonen"_s);
    btnKeyboardHide = makeButton(panBottom, u"Klavier"_s, u"Klavier verbergen"_s);
    btnClose = makeButton(panBottom, u"Afsluiten"_s);
    for (TouchButton *b : {btnKeyboardShow, btnKeyboardHide, btnClose})
        b->setFixedHeight(44);
    bottomRow->addWidget(btnKeyboardShow);
    bottomRow->addWidget(btnKeyboardHide);
    bottomRow->addStretch(1);
    bottomRow->addWidget(btnClose);
    bottom->addLayout(bottomRow);
    m_keyboard = new OnScreenKeyboard(panBottom);
    m_keyboard->setObjectName(u"keyboard"_s);
    bottom->addWidget(m_keyboard, 1);
    root->addWidget(panBottom);
    // The screen starts with the keyboard hidden and the bar at its plain height; the two
    // "Klavier" buttons take turns in the same place.
    showKeyboard(false);
    connect(btnKeyboardShow, &TouchButton::clicked, this, [this] { showKeyboard(true); });
    connect(btnKeyboardHide, &TouchButton::clicked, this, [this] { showKeyboard(false); });
    // The screen is closed through the page host by its page name; when the host hides it,
    // hideEvent applies the settings.
    connect(btnClose, &TouchButton::clicked, this,
            [this] { m_context.pages.closePage(QString::fromUtf16(PageName)); });

    m_colourPopup = new PopupPanel(this);
    m_colourPopup->setObjectName(u"popColour"_s);
    m_colourPopup->setHeader(u"Kleur"_s);
    auto *swatches = new ColourSwatches;
    m_colourPopup->setContentWidget(swatches);
    connect(swatches, &ColourSwatches::chosen, this, [this](TColor colour) {
        m_colourPopup->closePopup();
        // m_pickingKey is set by pickColour(). While it is empty, no chooser opened the popup and
        // the chosen colour is dropped.
        if (m_pickingKey.isEmpty())
            return;
        m_logic.setColour(m_pickingKey, colour);
        // applyColours() repaints every chooser and the example, so the new colour shows at once.
        applyColours();
    });
}

QWidget *TSettings::buildBusPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pagBusverbinding"_s);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setSpacing(16);
    SliderSwitch *dump = makeSlider(page, u"Autom Verbreken"_s);
    SliderSwitch *monitor = makeSlider(page, u"Test: Busmonitor tonen"_s);
    grid->addWidget(group(page, u"Autom Verbreken"_s, dump), 0, 0);
    grid->addWidget(group(page, u"Test: Busmonitor tonen"_s, monitor), 0, 1);

    auto *connection = new QWidget;
    auto *form = new QGridLayout(connection);
    form->setContentsMargins(0, 0, 0, 0);
    QLineEdit *host = makeEdit(connection, u"IP Adres:"_s);
    QLineEdit *port = makeEdit(connection, u"Poort:"_s);
    lblPortWarning = new QLabel(connection);
    lblPortWarning->setObjectName(u"lblPortWarning"_s);
    lblPortWarning->setWordWrap(true);
    lblPortWarning->hide();
    auto *version = new QLabel(u"IPV4"_s, connection);
    version->setObjectName(u"lblIPVersion"_s);
    version->setEnabled(false);
    form->addWidget(caption(connection, u"IP Adres:"_s), 0, 0);
    form->addWidget(host, 0, 1);
    form->addWidget(caption(connection, u"Poort:"_s), 1, 0);
    form->addWidget(port, 1, 1);
    form->addWidget(lblPortWarning, 2, 1);
    form->addWidget(caption(connection, u"IP Versie:"_s), 3, 0);
    form->addWidget(version, 3, 1);
    grid->addWidget(group(page, u"Gegevens van de verbinding"_s, connection), 1, 0, 1, 2);

    Spinner *status = makeSpinner(page, u"StatusTimer"_s, 10, 500);
    Spinner *active = makeSpinner(page, u"Actief timer"_s, 1, 15);
    grid->addWidget(group(page, u"StatusTimer"_s, status), 2, 0);
    grid->addWidget(group(page, u"Actief timer"_s, active), 2, 1);
    grid->setRowStretch(3, 1);

    connect(dump, &SliderSwitch::changed, this, [this](bool on) { m_logic.setDumpConnection(on); });
    connect(monitor, &SliderSwitch::changed, this, [this](bool on) { m_logic.setBusMon(on); });
    connect(host, &QLineEdit::textEdited, this, [this](const QString &text) { m_logic.setLanHost(text); });
    connect(port, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires only for the user's edits, not for the setText in fillControls(), so
        // filling writes nothing back. setLanPort reports whether the text was a whole number, and
        // the warning shows only while it was not.
        const bool whole = m_logic.setLanPort(text);
        lblPortWarning->setText(SettingsScreenLogic::notAWholeNumber());
        lblPortWarning->setVisible(!whole);
    });
    connect(status, &Spinner::valueChanged, this, [this](int, int v) { m_logic.setStatTimer(v); });
    // The spinner counts minutes; fillControls() converts the stored DumpConnectionTimer with
    // activeTimerMinutes.
    connect(active, &Spinner::valueChanged, this, [this](int, int v) { m_logic.setActiveTimerMinutes(v); });
    return page;
}

QWidget *TSettings::buildProjectPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pagProjectlocatie"_s);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setSpacing(14);
    edProject = makeEdit(page, u"Bestandslocatie van het project:"_s);
    // The edit is read-only: the location shown changes only through setProjectLocation().
    edProject->setReadOnly(true);
    TouchButton *open = makeButton(page, u"Open project"_s);
    grid->addWidget(caption(page, u"Bestandslocatie van het project:"_s), 0, 0, 1, 3);
    grid->addWidget(edProject, 1, 0, 1, 2);
    grid->addWidget(open, 1, 2);

    SliderSwitch *endUser = makeSlider(page, u"Enkel voor eindgebruiker"_s);
    edCode = makeEdit(page, u"Toegangscode:"_s);
    edCode->setEchoMode(QLineEdit::Password);
    edCode->setStyleSheet(u"lineedit-password-character: 42;"_s); // masked with "*"
    imgLocked = makeButton(page, QString(), u"Toegangscode tonen"_s);
    imgUnlocked = makeButton(page, QString(), u"Toegangscode verbergen"_s);
    for (TouchButton *b : {imgLocked, imgUnlocked}) {
        b->setFixedSize(56, 56);
        b->setPicturePosition(TouchButton::PictureCenter);
    }
    imgUnlocked->hide(); // exactly over the locked one, hidden
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(edCode, 1);
    codeRow->addWidget(imgLocked);
    codeRow->addWidget(imgUnlocked);
    grid->addWidget(group(page, u"Enkel voor eindgebruiker"_s, endUser), 2, 0);
    grid->addWidget(caption(page, u"Toegangscode:"_s), 2, 1);
    grid->addLayout(codeRow, 3, 1, 1, 2);

    SliderSwitch *minimise = makeSlider(page, u"Minimaliseren toelaten"_s);
    Spinner *delay = makeSpinner(page, u"Opstartvertraging"_s, 1, 1000);
    SliderSwitch *nuvo = makeSlider(page, u"Muziek icoon weergeven (Nuvo)"_s);
    SliderSwitch *siedle = makeSlider(page, u"Sielde parlofoon icoon weergeven"_s);
    grid->addWidget(group(page, u"Minimaliseren toelaten"_s, minimise), 4, 0);
    grid->addWidget(group(page, u"Opstartvertraging"_s, delay), 4, 1, 2, 1);
    grid->addWidget(group(page, u"Muziek icoon weergeven (Nuvo)"_s, nuvo), 5, 0);
    grid->addWidget(group(page, u"Sielde parlofoon icoon weergeven"_s, siedle), 6, 0);
    grid->setRowStretch(7, 1);

    connect(open, &TouchButton::clicked, this, [this] {
        m_logic.keepAlive();
        // The tap counts as activity before the main screen opens the project.
        m_mainScreen.OpenProject();
    });
    connect(endUser, &SliderSwitch::changed, this, [this](bool on) { m_logic.setEndUserOnly(on); });
    connect(edCode, &QLineEdit::textEdited, this, [this](const QString &text) { m_logic.setEndUserC(text); });
    connect(imgLocked, &TouchButton::clicked, this, &TSettings::showCode);
    connect(imgUnlocked, &TouchButton::clicked, this, &TSettings::hideCode);
    connect(minimise, &SliderSwitch::changed, this, [this](bool on) { m_logic.setAMinimalise(on); });
    connect(delay, &Spinner::valueChanged, this, [this](int, int v) { m_logic.setStartDelay(v); });
    connect(nuvo, &SliderSwitch::changed, this, [this](bool on) { m_logic.setDispNuvo(on); });
    connect(siedle, &SliderSwitch::changed, this, [this](bool on) { m_logic.setDispSiedle(on); });
    return page;
}

QWidget *TSettings::buildColoursPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pagKleuren"_s);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 12, 24, 12);
    grid->setSpacing(10);
    const std::pair<const char16_t *, const char16_t *> pickers[] = {
        {u"Achtergrond", u"BackGndColor"}, {u"Tekst", u"TextColor"}, {u"Accent", u"AccentColor"}};
    int column = 0;
    for (const auto &[text, key] : pickers) {
        TouchButton *picker = makeButton(page, QString::fromUtf16(text));
        const QString k = QString::fromUtf16(key);
        // The settingKey property marks a colour chooser. pickColour() finds the chooser by it,
        // and applyColours() paints each chooser in its own colour and leaves it out of the
        // general button colours.
        picker->setProperty("settingKey", k);
        connect(picker, &TouchButton::clicked, this, [this, k] { pickColour(k); });
        grid->addWidget(picker, 0, column++);
    }
    Spinner *rounding = makeSpinner(page, u"Afronding:"_s, 0, 20);
    Spinner *glow = makeSpinner(page, u"Gloed:"_s, 0, 100);
    grid->addWidget(group(page, u"Afronding:"_s, rounding), 1, 0);
    grid->addWidget(group(page, u"Gloed:"_s, glow), 1, 1);

    panExample = new QWidget(page);
    panExample->setObjectName(u"panExample"_s);
    auto *example = new QVBoxLayout(panExample);
    example->setContentsMargins(0, 0, 0, 8);
    panExampleAccent = new QWidget(panExample);
    panExampleAccent->setObjectName(u"panExampleAccent"_s);
    panExampleAccent->setFixedHeight(8);
    lblExample = new QLabel(u"Voorbeeld"_s, panExample);
    btnExample = makeButton(panExample, u"Knop"_s);
    example->addWidget(panExampleAccent);
    example->addWidget(lblExample, 0, Qt::AlignHCenter);
    example->addWidget(btnExample, 0, Qt::AlignHCenter);
    grid->addWidget(panExample, 1, 2);

    auto *heating = new QWidget;
    auto *heatingRow = new QHBoxLayout(heating);
    heatingRow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[text, key] : {std::pair{u"Aan", u"HeatingOnColor"}, {u"Uit", u"HeatingOffColor"}}) {
        const QString k = QString::fromUtf16(key);
        TouchButton *picker = makeButton(heating, QString::fromUtf16(text));
        // The object name is set again after makeButton, so the two read "btnVerwarmingAan" and
        // "btnVerwarmingUit" rather than "btnAan" and "btnUit".
        picker->setObjectName(u"btnVerwarming"_s + QString::fromUtf16(text));
        picker->setAccessibleDescription(u"Kleur van de verwarming"_s);
        picker->setProperty("settingKey", k);
        connect(picker, &TouchButton::clicked, this, [this, k] { pickColour(k); });
        heatingRow->addWidget(picker);
    }
    grid->addWidget(group(page, u"Verwarming:"_s, heating), 2, 0, 1, 3);

    auto *templates = new QWidget;
    auto *templateGrid = new QGridLayout(templates);
    templateGrid->setContentsMargins(0, 0, 0, 0);
    templateGrid->setSpacing(6);
    const QList<SettingsScreenLogic::Template> &list = SettingsScreenLogic::templates();
    for (int i = 0; i < list.size(); ++i) {
        const SettingsScreenLogic::Template &t = list[i];
        auto *panel = new TouchButton(QString::fromUtf16(t.caption), templates);
        // Template buttons are named from 1, as tpl1, tpl2 and so on. applyColours() skips names
        // that start with "tpl", so each keeps its template's own colours.
        panel->setObjectName(u"tpl"_s + QString::number(i + 1));
        panel->setAccessibleName(QString::fromUtf16(t.name));
        panel->setColor(toQColor(t.background));
        panel->setTextColor(toQColor(t.text));
        panel->setBevelColor(toQColor(t.accent));
        panel->setBevelWidth(4);
        panel->setMinimumSize(130, 52);
        connect(panel, &TouchButton::clicked, this, [this, i] {
            m_logic.applyTemplate(i);
            applyColours();
        });
        // Five templates per row: the eighth (i = 7) goes to row 1, column 2.
        templateGrid->addWidget(panel, i / 5, i % 5);
    }
    grid->addWidget(group(page, u"Sjablonen:"_s, templates), 3, 0, 1, 3);
    grid->setRowStretch(4, 1);

    connect(rounding, &Spinner::valueChanged, this, [this](int, int v) {
        m_logic.setRounding(v);
        // updateExample() repaints only the example panel, so the new rounding and glow show there
        // at once.
        updateExample();
    });
    connect(glow, &Spinner::valueChanged, this, [this](int, int v) {
        m_logic.setGlow(v);
        updateExample();
    });
    return page;
}

QWidget *TSettings::buildFontsPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pagLetterGrootte"_s);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setSpacing(16);
    const std::pair<const char16_t *, const char16_t *> sizes[] = {
        {u"Knoppen", u"FontSize"}, {u"Thermo", u"TempFontSize"}, {u"Comm knoppen", u"CommSpeedBFontSize"}};
    int column = 0;
    for (const auto &[text, key] : sizes) {
        // Each font size ranges from 8 to 40 points.
        Spinner *sp = makeSpinner(page, QString::fromUtf16(text), 8, 40);
        auto *example = new QLabel(u"Voorbeeld"_s, page);
        example->setObjectName(u"lblVoorbeeld"_s + QString::fromUtf16(key));
        m_fontExamples.append(example);
        grid->addWidget(group(page, QString::fromUtf16(text), sp), 0, column);
        grid->addWidget(example, 1, column, Qt::AlignHCenter);
        const QString k = QString::fromUtf16(key);
        // The lambda captures its own example label and key, so each spinner writes its own
        // setting and resizes its own preview.
        connect(sp, &Spinner::valueChanged, this, [this, k, example](int, int v) {
            m_logic.setFontSize(k, v);
            QFont f = example->font();
            f.setPointSize(v);
            example->setFont(f);
            // Only the button size also resizes the example button on the colours page.
            if (k == u"FontSize")
                btnExample->setFontSize(v);
        });
        ++column;
    }
    grid->setRowStretch(2, 1);
    return page;
}

QWidget *TSettings::buildScreensaverPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pagScreensaver"_s);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setSpacing(14);
    edPicture = makeEdit(page, u"Achtergrondafbeelding:"_s);
    TouchButton *choose = makeButton(page, u"Selecteer..."_s);
    grid->addWidget(caption(page, u"Achtergrondafbeelding:"_s), 0, 0, 1, 2);
    grid->addWidget(edPicture, 1, 0);
    grid->addWidget(choose, 1, 1);

    SliderSwitch *picture = makeSlider(page, u"Afbeelding of webpagina"_s, u"Foto"_s, u"Web"_s);
    lblPicture = new QLabel(page);
    lblPicture->setObjectName(u"lblPicture"_s);
    SliderSwitch *back = makeSlider(page, u"Terugkeren"_s);
    lblReturn = new QLabel(page);
    lblReturn->setObjectName(u"lblReturn"_s);
    // Each slider with its label right beside it.
    for (auto [row, slider, label] : {std::tuple{2, picture, lblPicture}, std::tuple{3, back, lblReturn}}) {
        auto *line = new QHBoxLayout;
        line->setSpacing(16);
        line->addWidget(slider);
        line->addWidget(label, 1);
        grid->addLayout(line, row, 0, 1, 2);
    }

    QLineEdit *clean = makeEdit(page, u"Reinigingstimer (sec):"_s);
    lblCleanWarning = new QLabel(page);
    lblCleanWarning->setObjectName(u"lblCleanWarning"_s);
    lblCleanWarning->setWordWrap(true);
    lblCleanWarning->hide();
    grid->addWidget(caption(page, u"Reinigingstimer (sec):"_s), 4, 0);
    grid->addWidget(clean, 5, 0);
    grid->addWidget(lblCleanWarning, 5, 1);
    SliderSwitch *stretch =
        makeSlider(page, u"Afbeelding aanpassen"_s, u"Afbeelding aanpassen"_s, u"Originele grootte"_s);
    stretch->setFixedSize(300, 50);
    grid->addWidget(stretch, 6, 0);
    grid->setRowStretch(7, 1);

    connect(choose, &TouchButton::clicked, this, [this] {
        // A picture chosen goes into the edit, which writes it; a failure is ignored.
        if (const auto file = m_dialogs.choosePictureFile(window(), edPicture->text()))
            edPicture->setText(*file);
    });
    // textChanged also fires for setText, so a picture chosen with "Selecteer..." is written too.
    // The "filling" property, set only around the setText in fillControls(), keeps the first fill
    // from being written back.
    connect(edPicture, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!edPicture->property("filling").toBool())
            m_logic.setScreenSImage(text);
    });
    connect(picture, &SliderSwitch::changed, this, [this](bool on) {
        lblPicture->setText(SettingsScreenLogic::pictureLabel(on));
        m_logic.setScreenSPict(on);
    });
    connect(back, &SliderSwitch::changed, this, [this](bool on) {
        lblReturn->setText(SettingsScreenLogic::returnLabel(on));
        m_logic.setAutoCloseWeb(on);
    });
    connect(clean, &QLineEdit::textEdited, this, [this](const QString &text) {
        // As for the port, the warning shows only while the text is not a whole number.
        const bool whole = m_logic.setCleanTimer(text);
        lblCleanWarning->setText(SettingsScreenLogic::notAWholeNumber());
        lblCleanWarning->setVisible(!whole);
    });
    connect(stretch, &SliderSwitch::changed, this, [this](bool on) {
        m_logic.setScreenSWrap(on);
        // Besides the setting being written, the main screen is told at once.
        m_mainScreen.setPictureStretched(on);
    });
    return page;
}

QWidget *TSettings::buildInfoPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"pagInfo"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(10);
    auto *name = new QLabel(SettingsScreenLogic::programName(), page);
    name->setObjectName(u"lblProgramName"_s);
    QFont big = name->font();
    big.setPointSize(22);
    big.setBold(true);
    name->setFont(big);
    lblProject = new QLabel(page);
    lblProject->setObjectName(u"lblProject"_s);
    lblVersion = new QLabel(page);
    lblVersion->setObjectName(u"lblVersion"_s);
    lblDate = new QLabel(page);
    lblDate->setObjectName(u"lblDate"_s);
    lblUpdate = new QLabel(page);
    lblUpdate->setObjectName(u"lblUpdate"_s);
    lblUpdate->setWordWrap(true);
    TouchButton *help = makeButton(page, u"Open help"_s);
    help->setPicture(m_context.icons.off().icon(int(IconSet::names().indexOf(u"Help"_s))));
    help->setPicturePosition(TouchButton::PictureLeft);
    help->setFixedSize(220, 64);
    column->addWidget(name);
    column->addWidget(lblProject);
    column->addWidget(lblVersion);
    column->addWidget(lblDate);
    column->addWidget(lblUpdate);
    column->addWidget(help);
    column->addStretch(1);
    connect(help, &TouchButton::clicked, this, [this] {
        // The manual address is read at each tap, so a changed ManualUrl is used without
        // rebuilding the page.
        m_context.platform.shell.open(m_context.settings.record().ManualUrl, ShellOpener::ShowMode::Normal);
    });
    return page;
}

// ---- filling, showing, closing -------------------------------------------------------------------

void TSettings::fillControls()
{
    // The controls take the settings once, when the screen is made; setting them reports nothing.
    const SettingsRecord &s = m_context.settings.record();
    slider(u"Autom Verbreken"_s)->setChecked(s.DumpConnection, false);
    slider(u"Test: Busmonitor tonen"_s)->setChecked(s.BusMon, false);
    edit(u"IP Adres:"_s)->setText(s.LanHost);
    edit(u"Poort:"_s)->setText(QString::number(s.LanPort));
    spinner(u"StatusTimer"_s)->setValue(0, s.StatTimer);
    spinner(u"Actief timer"_s)->setValue(0, SettingsScreenLogic::activeTimerMinutes(s.DumpConnectionTimer));
    edProject->setText(m_context.data.ProjDir());
    edCode->setText(s.EndUserC);
    spinner(u"Opstartvertraging"_s)->setValue(0, s.StartDelay);
    slider(u"Enkel voor eindgebruiker"_s)->setChecked(s.EndUserOnly, false);
    slider(u"Minimaliseren toelaten"_s)->setChecked(s.AMinimalise, false);
    slider(u"Muziek icoon weergeven (Nuvo)"_s)->setChecked(s.DispNuvo, false);
    slider(u"Sielde parlofoon icoon weergeven"_s)->setChecked(s.DispSiedle, false);
    spinner(u"Afronding:"_s)->setValue(0, s.btnRounding);
    spinner(u"Gloed:"_s)->setValue(0, s.GlowPercent);
    // The order matches the spinners in buildFontsPage(), because m_fontExamples is indexed with
    // i.
    const int sizes[] = {s.FontSize, s.TempFontSize, s.ComSpeedBFontSize};
    const char16_t *names[] = {u"Knoppen", u"Thermo", u"Comm knoppen"};
    for (int i = 0; i < 3; ++i) {
        spinner(QString::fromUtf16(names[i]))->setValue(0, sizes[i]);
        QFont f = m_fontExamples[i]->font();
        f.setPointSize(sizes[i]);
        m_fontExamples[i]->setFont(f);
    }
    // The property is set only around this setText, so the textChanged handler writes nothing
    // while filling.
    edPicture->setProperty("filling", true);
    edPicture->setText(s.ScreenSImage);
    edPicture->setProperty("filling", false);
    slider(u"Afbeelding of webpagina"_s)->setChecked(s.ScreenSPict, false);
    lblPicture->setText(s.ScreenSPict ? u"Tekening tonen"_s : u"Webpagina tonen"_s);
    slider(u"Terugkeren"_s)->setChecked(s.AutoCloseWeb, false);
    lblReturn->setText(SettingsScreenLogic::returnLabel(s.AutoCloseWeb));
    slider(u"Afbeelding aanpassen"_s)->setChecked(s.ScreenSWrap, false);
    // The clean timer is shown as its number; only typing in the edit writes it back, through
    // setCleanTimer.
    edit(u"Reinigingstimer (sec):"_s)->setText(QString::number(s.CleanTimer));
}

void TSettings::setProjectLocation(const QString &file)
{
    edProject->setText(file);
}

void TSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSettings::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden with the window as the panel closes: nothing to apply, and the link stays down.
    const bool windowClosing = parentWidget() && !parentWidget()->isVisible();
    // A spontaneous hide, for example minimising, applies nothing either.
    if (!event->spontaneous() && !windowClosing)
        FormClose();
}

void TSettings::FormShow()
{
    m_context.bus.ResetConnection(); // the link is down while the settings are open
    applyColours();
    // Pending events, such as the repaints from the new colours, run before the info labels are
    // filled.
    QCoreApplication::processEvents();
    lblVersion->setText(u"Versie: "_s + SettingsScreenLogic::versionText());
    lblDate->setText(u"Datum: "_s + SettingsScreenLogic::dateText());
    lblUpdate->setText(u"Update: "_s + (m_mainScreen.updateIconShown()
                                            ? u"Er is een nieuwere versie beschikbaar. Het downloaden start "
                                              u"automatisch als je het programmma afsluit"_s
                                            : u"Je gebruikt reeds de recentste versie"_s));
    QString project;
    const DataView &settings = m_context.data.cdsMTSettings;
    // The project name is read only from an active, non-empty data set that has a ProjectName
    // field; otherwise the label stays empty, without the "Project: " prefix.
    if (settings.isActive() && !settings.isEmpty() && settings.hasField(u"ProjectName"))
        project = settings.fieldText(u"ProjectName");
    lblProject->setText(project.isEmpty() ? QString() : u"Project: "_s + project);
    // The accessible names repeat the texts, so tools that read the screen get the values.
    for (QLabel *l : {lblVersion, lblDate, lblUpdate, lblProject})
        l->setAccessibleName(l->text());
}

void TSettings::FormClose()
{
    // The timer is stopped and the code masked, so the code is hidden the next time the screen
    // opens.
    m_lockTimer.stop();
    hideCode();
    // The settings reach the main screen first, then its buttons and fonts, and only after that
    // does the link come back up that FormShow() took down; pending events run between the steps.
    m_mainScreen.AdjustSettings();
    QCoreApplication::processEvents();
    m_mainScreen.LoadSpeedButtons();
    QCoreApplication::processEvents();
    m_mainScreen.SetFonts();
    QCoreApplication::processEvents();
    m_context.bus.SetConnection();
    QCoreApplication::processEvents();
}

void TSettings::applyColours()
{
    const SettingsRecord &s = m_context.settings.record();
    // The screen's own background is the accent colour; the 4-pixel spacing of the root layout
    // lets it show between the three parts.
    setBackground(this, s.AccentColor);
    // The menu and the bottom bar in the background colour on the accent of the screen; the pages
    // too, so that their texts read in every template.
    setBackground(findChild<QWidget *>(u"panMenu"_s), s.BackGndColor);
    setBackground(m_pages, s.BackGndColor);
    setBackground(panBottom, s.BackGndColor);
    for (QLabel *l : findChildren<QLabel *>())
        setTextColor(l, s.TextColor);
    for (TouchButton *b : findChildren<TouchButton *>()) {
        // Templates, colour choosers and the swatches of the colour popup keep their own colours;
        // every other button gets the settings colours and rounding.
        if (b->objectName().startsWith(u"tpl") || b->property("settingKey").isValid() ||
            b->parentWidget()->objectName() == u"popColour_content" || b->objectName().startsWith(u"swatch"))
            continue;
        b->setColor(toQColor(s.BackGndColor));
        b->setTextColor(toQColor(s.TextColor));
        b->setBevelColor(toQColor(s.AccentColor));
        b->setRounding(s.btnRounding);
    }
    // The lock pictures in the text colour, so that every template shows them.
    imgLocked->setPicture(
        QIcon(Assets::glyph(u"lock"_s, QSize(36, 36), toQColor(s.TextColor), devicePixelRatioF())));
    imgUnlocked->setPicture(QIcon(
        Assets::glyph(u"lock-open-variant"_s, QSize(36, 36), toQColor(s.TextColor), devicePixelRatioF())));
    // The colour choosers show their colours.
    for (TouchButton *picker : findChildren<TouchButton *>()) {
        const QVariant key = picker->property("settingKey");
        if (!key.isValid())
            continue;
        const QString k = key.toString();
        // Any key other than the first four falls through to HeatingOffColor.
        const TColor colour = k == u"BackGndColor"     ? s.BackGndColor
                              : k == u"TextColor"      ? s.TextColor
                              : k == u"AccentColor"    ? s.AccentColor
                              : k == u"HeatingOnColor" ? s.HeatingOnColor
                                                       : s.HeatingOffColor;
        picker->setColor(toQColor(colour));
        // The text is black or white by lightness, with the switch at 128: pure black (lightness
        // 0) gets white text, and white (255) gets black.
        picker->setTextColor(toQColor(colour).lightness() < 128 ? Qt::white : Qt::black);
    }
    // The example comes last, as it also follows rounding, glow and FontSize.
    updateExample();
}

void TSettings::updateExample()
{
    const SettingsRecord &s = m_context.settings.record();
    setBackground(panExample, s.BackGndColor);
    setBackground(panExampleAccent, s.AccentColor);
    setTextColor(lblExample, s.TextColor);
    btnExample->setColor(toQColor(s.BackGndColor));
    btnExample->setTextColor(toQColor(s.TextColor));
    btnExample->setBevelColor(toQColor(s.AccentColor));
    btnExample->setRounding(s.btnRounding);
    btnExample->setGlowPercent(s.GlowPercent);
    btnExample->setFontSize(s.FontSize);
}

// ---- controls ------------------------------------------------------------------------------------

void TSettings::showMenuPage(int index)
{
    // An index out of range or a disabled entry does nothing, so the current page stays; index 6,
    // "Taal", is refused.
    if (index < 0 || index >= m_pages->count() || !m_menu[index]->isEnabled())
        return;
    m_pages->setCurrentIndex(index);
    // Only the chosen entry is bold, which marks the page being shown.
    for (int i = 0; i < m_menu.size(); ++i)
        m_menu[i]->setBold(i == index);
}

int TSettings::currentMenuPage() const
{
    return m_pages->currentIndex();
}

void TSettings::showCode()
{
    edCode->setEchoMode(QLineEdit::Normal);
    imgLocked->hide();
    imgUnlocked->show();
    // Starting the single-shot timer on every show gives the full time again.
    m_lockTimer.start();
}

void TSettings::hideCode()
{
    // The timer is stopped so that no timeout is left pending once the code is masked by hand.
    m_lockTimer.stop();
    edCode->setEchoMode(QLineEdit::Password);
    imgUnlocked->hide();
    imgLocked->show();
}

void TSettings::LockTimerTimer()
{
    hideCode();
}

void TSettings::showKeyboard(bool shown)
{
    btnKeyboardShow->setVisible(!shown);
    btnKeyboardHide->setVisible(shown);
    m_keyboard->setVisible(shown);
    panBottom->setFixedHeight(shown ? KeyboardBarHeight : PlainBarHeight);
}

void TSettings::pickColour(const QString &key)
{
    // The key is kept for the popup's chosen handler, which writes the colour under it.
    m_pickingKey = key;
    for (TouchButton *picker : findChildren<TouchButton *>()) {
        // The first button with that key is the popup's anchor. If no button has the key, the
        // popup does not open, but the key stays set.
        if (picker->property("settingKey").toString() == key) {
            m_colourPopup->popupBelow(picker);
            return;
        }
    }
}

// ---- lookups -------------------------------------------------------------------------------------

TouchButton *TSettings::menuEntry(const QString &text) const
{
    // Entries are compared by their shown text, so the menu captions are the keys; nullptr when no
    // entry has that text.
    for (TouchButton *b : m_menu) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

TouchButton *TSettings::button(const QString &accessibleName) const
{
    // The button is found by the accessible name that the make functions set; the lookups for
    // sliders, spinners and edits below work the same way.
    return childByAccessibleName<TouchButton>(this, accessibleName);
}

SliderSwitch *TSettings::slider(const QString &accessibleName) const
{
    return childByAccessibleName<SliderSwitch>(this, accessibleName);
}

Spinner *TSettings::spinner(const QString &accessibleName) const
{
    return childByAccessibleName<Spinner>(this, accessibleName);
}

QLineEdit *TSettings::edit(const QString &accessibleName) const
{
    return childByAccessibleName<QLineEdit>(this, accessibleName);
}

QLabel *TSettings::label(const QString &objectName) const
{
    // Labels alone are looked up by object name, for example "lblPortWarning".
    return findChild<QLabel *>(objectName);
}
