// The layout panel of the button screen: navigation width and item height, button height, the
// number of columns, the wide splitter, single-column mode, the on/off colours and the home
// switch. Every change the user makes is written to kvx.ini at once; OK applies the layout.
#include "screens/buttonscreen.h"

#include "app/pagehost.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "touch/colourswatches.h"
#include "touch/popuppanel.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Pairs a setting key with the accessible name of its picker; the key is also the suffix of the
// picker's object name, which is how colourPicker finds it.
struct ColourKey
{
    const char16_t *key;
    const char16_t *accessibleName;
};
// The four pickers: "Rand" and "Tekst" in the groups "Aan" and "Uit".
constexpr ColourKey kColourKeys[] = {
    {u"btnBevelColorOn", u"Aan: Rand"},
    {u"btnTextColorOn", u"Aan: Tekst"},
    {u"btnBevelColorOff", u"Uit: Rand"},
    {u"btnTextColorOff", u"Uit: Tekst"},
};

// Maps a key to the matching colour of the record. Any key other than the first three falls
// through to btnTextColorOff.
TColor colourOf(const SettingsRecord &s, const QString &key)
{
    if (key == u"btnBevelColorOn")
        return s.btnBevelColorOn;
    if (key == u"btnTextColorOn")
        return s.btnTextColorOn;
    if (key == u"btnBevelColorOff")
        return s.btnBevelColorOff;
    return s.btnTextColorOff;
}

} // namespace

// Builds the panel hidden, as a child of the screen rather than a layout member, so
// btnSettingsClick can place it over the grid. Every control gets an object name, because
// settingsSwitch, settingsSpinner and colourPicker look them up by name.
void TButtonScreen::buildSettingsPanel()
{
    panButtonSettings = new QWidget(this);
    panButtonSettings->setObjectName(u"panButtonSettings"_s);
    panButtonSettings->setAutoFillBackground(true);
    auto *grid = new QGridLayout(panButtonSettings);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    // Makes one labelled spinner column: the caption sits in grid row 0 and the spinner below it
    // in row 1 of the given column. It returns both widgets so the caller can keep the label when
    // it must hide it.
    auto spinner = [this, grid](const QString &objectName, const QString &caption, int minimum, int maximum,
                                int column) {
        auto *label = new QLabel(caption, panButtonSettings);
        auto *sp = new Spinner(panButtonSettings);
        sp->setObjectName(objectName);
        sp->setAccessibleName(caption);
        sp->addColumn(minimum, maximum, 1, false);
        sp->setFixedSize(120, 110);
        grid->addWidget(label, 0, column, Qt::AlignHCenter);
        grid->addWidget(sp, 1, column);
        return std::pair{sp, label};
    };
    spNavWidth = spinner(u"spNavWidth"_s, u"Breedte navigatie"_s, 40, 1000, 0).first;
    spNavHeight = spinner(u"spNavHeight"_s, u"Hoogte navigatie"_s, 40, 1000, 1).first;
    spButHeight = spinner(u"spButHeight"_s, u"Hoogte knoppen"_s, 40, 1000, 2).first;
    // The columns label is kept because single-column mode hides it together with its spinner.
    const auto columns = spinner(u"spColumns"_s, u"Kolommen"_s, 2, 10, 3);
    spColumns = columns.first;
    lblColumns = columns.second;

    // Uses the "on" caption as the accessible name, so a switch is found by its "on" text whatever
    // state it is in.
    auto slider = [this](const QString &objectName, const QString &on, const QString &off) {
        auto *sl = new SliderSwitch(panButtonSettings);
        sl->setObjectName(objectName);
        sl->setOnCaption(on);
        sl->setOffCaption(off);
        sl->setAccessibleName(on);
        sl->setFixedSize(240, 48);
        return sl;
    };
    slSplitterSize = slider(u"slSplitterSize"_s, u"Brede splitter"_s, u"Smalle splitter"_s);
    slUseSingleButtons = slider(u"slUseSingleButtons"_s, u"1 Kolom"_s, u"Kolommen instelbaar"_s);
    slbtnOnOffColors = slider(u"slbtnOnOffColors"_s, u"Kleuren instelbaar"_s, u"Standaard kleuren"_s);
    slNavStay = slider(u"slNavStay"_s, u"Dit scherm is basis"_s, u"Standaard basis"_s);
    grid->addWidget(slSplitterSize, 2, 0, 1, 2);
    grid->addWidget(slUseSingleButtons, 2, 2, 1, 2);
    grid->addWidget(slbtnOnOffColors, 3, 0, 1, 2);
    grid->addWidget(slNavStay, 3, 2, 1, 2);

    // The colour groups, each with its example button.
    auto group = [this](const QString &title, QWidget **out, TouchButton **example, int first) {
        auto *box = new QWidget(panButtonSettings);
        box->setObjectName(u"grp"_s + title);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(title, box));
        for (int i = first; i < first + 2; ++i) {
            const QString key = QString::fromUtf16(kColourKeys[i].key);
            auto *picker = new TouchButton(i % 2 == 0 ? u"Rand"_s : u"Tekst"_s, box);
            picker->setObjectName(u"pick"_s + key);
            picker->setAccessibleName(QString::fromUtf16(kColourKeys[i].accessibleName));
            picker->setFixedSize(90, 48);
            // The key is captured by value, so each picker opens the popup for its own setting.
            connect(picker, &TouchButton::clicked, this, [this, key] { pickColour(key); });
            layout->addWidget(picker);
        }
        *example = new TouchButton(title, box);
        (*example)->setObjectName(u"btnExample"_s + title);
        (*example)->setAccessibleName(u"Voorbeeld "_s + title.toLower());
        (*example)->setFixedSize(110, 56);
        (*example)->setBevelWidth(4);
        // The example button shows the chosen bevel and text colours; updateColourControls
        // repaints it after every change.
        layout->addWidget(*example);
        *out = box;
    };
    group(u"Aan"_s, &grpOn, &btnExampleOn, 0);
    group(u"Uit"_s, &grpOff, &btnExampleOff, 2);
    grid->addWidget(grpOn, 4, 0, 1, 4);
    grid->addWidget(grpOff, 5, 0, 1, 4);

    lblGotoSettings = new QLabel(u"Meer kleurinstellingen in het configuratiescherm..."_s, panButtonSettings);
    lblGotoSettings->setObjectName(u"lblGotoSettings"_s);
    lblGotoSettings->setAccessibleName(lblGotoSettings->text());
    lblGotoSettings->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter turns a release on this label into
    // lblGotoSettingsClick.
    lblGotoSettings->installEventFilter(this);
    bntSettingsOK = new TouchButton(u"OK"_s, panButtonSettings);
    bntSettingsOK->setObjectName(u"bntSettingsOK"_s);
    bntSettingsOK->setAccessibleName(u"OK"_s);
    bntSettingsOK->setFixedSize(140, 56);
    grid->addWidget(lblGotoSettings, 6, 0, 1, 3);
    grid->addWidget(bntSettingsOK, 6, 3, Qt::AlignRight);

    // One popup serves all four pickers; m_pickingKey records which setting it is for.
    m_colourPopup = new PopupPanel(this);
    m_colourPopup->setObjectName(u"popColour"_s);
    m_colourPopup->setHeader(u"Kleur"_s);
    auto *swatches = new ColourSwatches;
    m_colourPopup->setContentWidget(swatches);
    connect(swatches, &ColourSwatches::chosen, this, [this](TColor colour) {
        m_colourPopup->closePopup();
        // A colour chosen while no picker has set a key is dropped, so setColour never gets an
        // empty key.
        if (m_pickingKey.isEmpty())
            return;
        m_logic.setColour(m_pickingKey, colour);
        updateColourControls();
    });

    // The user's changes: written at once.
    connect(spNavWidth, &Spinner::valueChanged, this, [this](int, int v) { m_logic.setNavWidth(v); });
    connect(spNavHeight, &Spinner::valueChanged, this, [this](int, int v) { m_logic.setNavHeight(v); });
    connect(spButHeight, &Spinner::valueChanged, this, [this](int, int v) { m_logic.setRowHeight(v); });
    connect(spColumns, &Spinner::valueChanged, this, [this](int, int v) { m_logic.setColumns(v); });
    // A changed splitter width is applied straight away, not only on OK.
    connect(slSplitterSize, &SliderSwitch::changed, this, [this](bool on) {
        m_logic.setWideNav(on);
        applySplitterWidth();
    });
    // In single-column mode the column count has no effect, so its spinner and label are hidden.
    connect(slUseSingleButtons, &SliderSwitch::changed, this, [this](bool on) {
        m_logic.setSingleButtons(on);
        spColumns->setVisible(!on);
        lblColumns->setVisible(!on);
    });
    connect(slbtnOnOffColors, &SliderSwitch::changed, this, [this](bool on) {
        m_logic.setOnOffColors(on);
        updateColourControls();
    });
    connect(slNavStay, &SliderSwitch::changed, this, [this](bool on) { m_logic.setHomeScreen(on); });
    connect(bntSettingsOK, &TouchButton::clicked, this, &TButtonScreen::bntSettingsOKClick);

    panButtonSettings->adjustSize();
    panButtonSettings->hide();
}

// Every control is refilled from the stored record each time the panel opens. The one exception is
// the navigation width, which comes from the live pane width.
void TButtonScreen::loadSettingsControls()
{
    // Setting the controls writes nothing: none of them reports a change made by the program.
    const SettingsRecord &s = m_context.settings.record();
    spNavWidth->setValue(0, panNavigation->width());
    spNavHeight->setValue(0, s.NavHeight);
    spButHeight->setValue(0, s.RowHeight);
    spColumns->setValue(0, s.NoColumns);
    // The switch reads the actual handle width: 25 or more counts as the wide splitter.
    slSplitterSize->setChecked(splSplitter->handleWidth() >= 25, false);
    slUseSingleButtons->setChecked(s.UseSingleButtons, false);
    spColumns->setVisible(!s.UseSingleButtons);
    lblColumns->setVisible(!s.UseSingleButtons);
    slbtnOnOffColors->setChecked(s.btnOnOffColors, false);
    slNavStay->setChecked(m_logic.homeSwitchState(), false);
    updateColourControls();
}

// Repaints each picker in its own colour. The caption turns white on colours whose lightness is
// below 128 and black otherwise, so it stays readable. Both groups are disabled unless own on/off
// colours are switched on.
void TButtonScreen::updateColourControls()
{
    const SettingsRecord &s = m_context.settings.record();
    for (const ColourKey &k : kColourKeys) {
        const QString key = QString::fromUtf16(k.key);
        if (auto *picker = colourPicker(key)) {
            picker->setColor(toQColor(colourOf(s, key)));
            picker->setTextColor(toQColor(colourOf(s, key)).lightness() < 128 ? Qt::white : Qt::black);
        }
    }
    btnExampleOn->setBevelColor(toQColor(s.btnBevelColorOn));
    btnExampleOn->setTextColor(toQColor(s.btnTextColorOn));
    btnExampleOff->setBevelColor(toQColor(s.btnBevelColorOff));
    btnExampleOff->setTextColor(toQColor(s.btnTextColorOff));
    grpOn->setEnabled(s.btnOnOffColors);
    grpOff->setEnabled(s.btnOnOffColors);
}

TouchButton *TButtonScreen::colourPicker(const QString &key) const
{
    return panButtonSettings->findChild<TouchButton *>(u"pick"_s + key);
}

SliderSwitch *TButtonScreen::settingsSwitch(const QString &objectName) const
{
    return panButtonSettings->findChild<SliderSwitch *>(objectName);
}

Spinner *TButtonScreen::settingsSpinner(const QString &objectName) const
{
    return panButtonSettings->findChild<Spinner *>(objectName);
}

void TButtonScreen::pickColour(const QString &key)
{
    // Keeps the bus connection alive on every user action here, as the other handlers do.
    m_context.bus.KeepConAlive();
    // The key is set before the popup opens, so the chosen handler knows which setting it is
    // writing.
    m_pickingKey = key;
    if (TouchButton *picker = colourPicker(key))
        m_colourPopup->popupBelow(picker);
}

// Loads the controls first, so the panel opens showing the stored values. It then gives the panel
// the screen's background and text colours, sizes it to its content and places it before raising
// it above the grid.
void TButtonScreen::btnSettingsClick()
{
    m_context.bus.KeepConAlive();
    loadSettingsControls();
    const SettingsRecord &s = m_context.settings.record();
    panButtonSettings->setAutoFillBackground(true);
    QPalette pal = panButtonSettings->palette();
    pal.setColor(QPalette::Window, toQColor(s.BackGndColor));
    pal.setColor(QPalette::WindowText, toQColor(s.TextColor));
    panButtonSettings->setPalette(pal);
    panButtonSettings->adjustSize();
    placeSettingsPanel();
    panButtonSettings->raise();
    panButtonSettings->show();
}

// The settings are already stored by then, so OK only applies them. It sets the splitter sizes,
// rebuilds the navigation list and the grid, and hides the panel. For example, a splitter 1000
// wide with NavWidth 250 gets {250, 750}; qMax keeps the second pane at least 1 wide when NavWidth
// reaches the full width.
void TButtonScreen::bntSettingsOKClick()
{
    m_context.bus.KeepConAlive();
    const SettingsRecord &s = m_context.settings.record();
    splSplitter->setSizes({s.NavWidth, qMax(1, splSplitter->width() - s.NavWidth)});
    FillNavList();
    SetButtons();
    panButtonSettings->hide();
    m_context.bus.SetFonts();
}

// Prefers an existing settings page. Otherwise it uses openSettingsRoute if that is set, and does
// nothing when neither exists.
void TButtonScreen::lblGotoSettingsClick()
{
    m_context.bus.KeepConAlive();
    const QString settings = u"TSettings"_s;
    if (m_context.pages.page(settings))
        m_context.pages.showPage(settings);
    else if (openSettingsRoute)
        openSettingsRoute(); // the main screen's route, access code included
}

// For example, a screen 1024 wide and a panel 600 wide put the panel at x = 404.
void TButtonScreen::placeSettingsPanel()
{
    // At the right edge, 20 from the border, just under the top bar.
    panButtonSettings->move(width() - panButtonSettings->width() - 20, panTop->height());
}

// A rebuild happens only when the width differs from the one the grid was built for, so resizes
// that keep the width cost nothing. It never happens while the status screen is active. The
// label's release is consumed by returning true.
bool TButtonScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The panel turned or the splitter moved the area: the grid is built again for its width, so
    // that no column ends up beyond the edge.
    if (watched == panButtons && event->type() == QEvent::Resize && sbButtons &&
        panButtons->width() != m_gridWidth && !m_logic.StatusScreen()) {
        // SetFonts follows SetButtons so the new buttons get their on/off faces.
        SetButtons();
        SetFonts();
    }
    if (watched == lblGotoSettings &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TouchEnd)) {
        lblGotoSettingsClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
