/*
 * Builds the RGB lighting page: a module list, four channel track bars with a colour field and a
 * mixed-colour swatch, a row of presets or loops, a floating save-as-preset panel and a settings
 * popup. RgbLogic does all bus work. The page treats the track bar positions as its current
 * colour. It hands that colour to the logic when a finger lifts, and rewrites the bars from the
 * logic's result when the bus emits SetResult. Each non-spontaneous show runs FormShow, which
 * restores the appearance, the switches, the preset buttons and the module list from settings and
 * logic. build must run before anything else, since every handler uses the widgets it creates.
 */
#include "screens/rgbscreen.h"

#include "app/appearance.h"
#include "app/pagehost.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "touch/childbyname.h"
#include "touch/colourfield.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"
#include "touch/trackbar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Appearance::setBackground;
using Appearance::setTextColor;
using Appearance::styleButton;
using Appearance::styleList;
using Appearance::styleModuleList;
using Appearance::styleSlider;
using Colour = RgbLogic::Colour;

namespace {

// Shared fixed height of the presets row and the loops row, so switching between them keeps the
// bottom panel's height.
constexpr int kRowHeight = 84;

// Caption and track end colour of one channel. The array order red, green, blue, white matches the
// Colour fields and the indices of m_bars.
struct Channel
{
    const char16_t *name;
    QColor colour;
};
// Exactly four entries, indexed 0 to 3 by buildChannels. The names also form track bar object
// names, e.g. "tbRood".
const Channel kChannels[] = {{u"Rood", QColor(255, 0, 0)},
                             {u"Groen", QColor(0, 200, 0)},
                             {u"Blauw", QColor(0, 0, 255)},
                             {u"Wit", QColor(255, 255, 255)}};

// White is dropped, so the swatch, the colour field and preset buttons show only the RGB mix:
// {255, 0, 0, 200} shows pure red.
QColor mixedColour(const Colour &c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace

TRGB::TRGB(ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_logic(context.bus, context.data, context.settings, context.fields)
{
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"RGB-verlichting"_s);
    build();
    // The logic's answer to a send or a refresh arrives through this signal, and the bars then
    // take the result.
    connect(&m_context.bus, &BusPort::SetResult, this, &TRGB::SetResult);
}

TRGB::~TRGB() = default;

// ---- building ------------------------------------------------------------------------------------

void TRGB::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);

    // The shared top bar is built first. Its parts are copied into this page's fields, and the
    // added buttons are appended to it.
    m_top = ScreenTopBar::build(this, m_context, u"RGB modules"_s);
    panTop = m_top.panel;
    btnHome = m_top.home;
    lblSelected = m_top.selected;
    lblTime = m_top.time;
    btnShowModules = m_top.showModules;
    btnHideModules = m_top.hideModules;
    btnRefresh = m_top.addButton(u"btnRefresh"_s, u"Vernieuwen"_s, 130);
    btnSettings = m_top.addButton(u"btnSettings"_s, u"Instellingen"_s, 130);
    // The show and hide buttons get the same width as the two added buttons.
    for (TouchButton *b : {btnShowModules, btnHideModules})
        b->setMinimumWidth(130);
    root->addWidget(panTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(4, 0, 4, 0);
    body->setSpacing(4);
    panSelect = new QWidget(this);
    panSelect->setObjectName(u"panSelect"_s);
    panSelect->setFixedWidth(220);
    auto *selectLayout = new QVBoxLayout(panSelect);
    selectLayout->setContentsMargins(4, 4, 4, 4);
    lbModules = new TouchListBox(panSelect);
    lbModules->setObjectName(u"lbModules"_s);
    lbModules->setAccessibleName(u"RGB modules"_s);
    lbModules->setCaptionAlignment(Qt::AlignCenter);
    selectLayout->addWidget(lbModules);
    body->addWidget(panSelect);
    body->addWidget(buildChannels(), 1);
    root->addLayout(body, 1);
    root->addWidget(buildRows());
    // The save panel gets no layout slot, so it can float over the rows. placeSavePanel gives it
    // its place.
    buildSavePanel();

    panSettings = new QWidget(this);
    panSettings->setObjectName(u"panSettings"_s);
    panSettings->setAccessibleName(u"Instellingen"_s);
    auto *settings = new QHBoxLayout(panSettings);
    settings->setContentsMargins(12, 12, 12, 12);
    sl4Color = new SliderSwitch(panSettings);
    sl4Color->setObjectName(u"sl4Color"_s);
    sl4Color->setAccessibleName(u"4e kleur weergeven"_s);
    sl4Color->setOnCaption(u"4e kleur weergeven"_s);
    sl4Color->setOffCaption(u"Geen 4e kleur weergeven"_s);
    sl4Color->setFixedSize(300, 52);
    settings->addWidget(sl4Color);
    // The popup also stays out of every layout. adjustSize gives it the width the settings button
    // needs to place it against the right edge.
    panSettings->adjustSize();
    panSettings->hide();

    connect(btnHome, &TouchButton::clicked, this, &TRGB::btnHomeClick);
    connect(btnRefresh, &TouchButton::clicked, this, [this] {
        m_context.bus.KeepConAlive();
        m_logic.AskRGBStatus();
    });
    connect(btnSettings, &TouchButton::clicked, this, [this] {
        m_context.bus.KeepConAlive();
        // Placed again on each click, because the page width may have changed since the popup was
        // last shown.
        panSettings->move(width() - panSettings->width() - 20, ScreenTopBar::Height);
        panSettings->setVisible(!panSettings->isVisible());
        panSettings->raise();
    });
    connect(btnShowModules, &TouchButton::clicked, this, [this] { showModuleList(true); });
    connect(btnHideModules, &TouchButton::clicked, this, [this] { showModuleList(false); });
    connect(lbModules, &TouchListBox::itemSelected, this, &TRGB::lbModulesItemSelected);
    // The white row is hidden with colour 4 off, but its bar keeps its position, and colour()
    // still reads it.
    connect(sl4Color, &SliderSwitch::changed, this, [this](bool on) {
        m_context.bus.KeepConAlive();
        panWhite->setVisible(on);
        m_logic.setColor4(on);
    });
}

QWidget *TRGB::buildChannels()
{
    panMain = new QWidget(this);
    panMain->setObjectName(u"panMain"_s);
    auto *layout = new QHBoxLayout(panMain);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(20);

    auto *channels = new QVBoxLayout;
    channels->setSpacing(10);
    // Rows are created in channel order, so m_bars and m_barValues share indices, which colour()
    // and setColour() rely on.
    for (int i = 0; i < 4; ++i) {
        auto *row = new QWidget(panMain);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(QString::fromUtf16(kChannels[i].name), row);
        name->setObjectName(u"lblChannel"_s + QString::number(i));
        name->setFixedWidth(70);
        auto *bar = new TrackBar(Qt::Horizontal, row);
        bar->setObjectName(u"tb"_s + QString::fromUtf16(kChannels[i].name));
        bar->setAccessibleName(QString::fromUtf16(kChannels[i].name));
        // 0 to 255 per channel, the range of a QColor component.
        bar->setRange(0, 255);
        bar->setTrackStartColor(Qt::black);
        bar->setTrackEndColor(kChannels[i].colour);
        bar->setMinimumHeight(56);
        auto *value = new QLabel(u"0"_s, row);
        value->setObjectName(u"lblValue"_s + QString::number(i));
        value->setFixedWidth(48);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(name);
        line->addWidget(bar, 1);
        line->addWidget(value);
        channels->addWidget(row);
        m_bars.append(bar);
        m_barValues.append(value);
        if (i == 3)
            panWhite = row;
        // Dragging only updates the number beside the bar and the swatch.
        connect(bar, &TrackBar::positionChanged, this, [this, value](int position) {
            value->setText(QString::number(position));
            showMixedColour();
        });
        // A colour leaves when the finger lifts, never while it moves.
        connect(bar, &TrackBar::released, this, [this] { SendColour(); });
    }
    auto *controls = new QHBoxLayout;
    slFade = new SliderSwitch(panMain);
    slFade->setObjectName(u"slFade"_s);
    slFade->setAccessibleName(u"Fade"_s);
    slFade->setOnCaption(u"Fade on"_s);
    slFade->setOffCaption(u"Fade off"_s);
    slFade->setFixedSize(180, 52);
    btnResetRGB = new TouchButton(u"Reset"_s, panMain);
    btnResetRGB->setObjectName(u"btnResetRGB"_s);
    btnResetRGB->setAccessibleName(u"Reset"_s);
    btnResetRGB->setFixedSize(130, 52);
    controls->addWidget(slFade);
    controls->addStretch(1);
    controls->addWidget(btnResetRGB);
    channels->addLayout(controls);
    channels->addStretch(1);
    layout->addLayout(channels, 3);

    auto *picker = new QVBoxLayout;
    picker->setSpacing(10);
    m_field = new ColourField(panMain);
    m_field->setObjectName(u"cfColour"_s);
    m_field->setAccessibleName(u"Kleurkiezer"_s);
    m_field->setMinimumSize(240, 170);
    panColors = new QWidget(panMain);
    panColors->setObjectName(u"panColors"_s);
    panColors->setAccessibleName(u"Kleur"_s);
    panColors->setFixedHeight(56);
    panColors->setAutoFillBackground(true);
    picker->addWidget(m_field, 1);
    picker->addWidget(panColors);
    layout->addLayout(picker, 2);

    // The field moves the track bars while the finger moves; the colour leaves when it lifts.
    connect(m_field, &ColourField::colourChanged, this, [this](const QColor &c) {
        // The field picks only red, green and blue. White keeps the white bar's current position.
        Colour now = colour();
        setColour({c.red(), c.green(), c.blue(), now.white});
    });
    // colourPicked is the lift of the finger: the same update as above, then the colour is sent.
    connect(m_field, &ColourField::colourPicked, this, [this](const QColor &c) {
        Colour now = colour();
        setColour({c.red(), c.green(), c.blue(), now.white});
        SendColour();
    });
    connect(slFade, &SliderSwitch::changed, this, [this](bool on) {
        m_context.bus.KeepConAlive();
        m_logic.setFade(on);
    });
    connect(btnResetRGB, &TouchButton::clicked, this, &TRGB::btnResetRGBClick);
    return panMain;
}

QWidget *TRGB::buildRows()
{
    panRows = new QWidget(this);
    panRows->setObjectName(u"panRows"_s);
    auto *layout = new QVBoxLayout(panRows);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    auto *head = new QHBoxLayout;
    slLoops = new SliderSwitch(panRows);
    slLoops->setObjectName(u"slLoops"_s);
    slLoops->setAccessibleName(u"Presets of loops"_s);
    slLoops->setOnCaption(u"Presets"_s);
    slLoops->setOffCaption(u"Loops"_s);
    slLoops->setFixedSize(180, 48);
    btnSaveAsPreset = new TouchButton(u"Opslaan als preset..."_s, panRows);
    btnSaveAsPreset->setObjectName(u"btnSaveAsPreset"_s);
    btnSaveAsPreset->setAccessibleName(btnSaveAsPreset->text());
    btnSaveAsPreset->setFixedSize(220, 48);
    head->addWidget(slLoops);
    head->addStretch(1);
    head->addWidget(btnSaveAsPreset);
    layout->addLayout(head);

    panPresets = new QWidget(panRows);
    panPresets->setObjectName(u"panPresets"_s);
    panPresets->setFixedHeight(kRowHeight);
    auto *presets = new QHBoxLayout(panPresets);
    presets->setContentsMargins(0, 0, 0, 0);
    presets->setSpacing(6);
    // Presets are numbered from 1, so preset p sits at m_presets[p - 1], which btnPresetSaveClick
    // relies on.
    for (int p = 1; p <= RgbLogic::PresetCount; ++p) {
        auto *panel = new TouchButton(panPresets);
        panel->setObjectName(u"panPreset"_s + QString::number(p));
        panel->setBevelWidth(3);
        connect(panel, &TouchButton::clicked, this, [this, p] { presetClick(p); });
        presets->addWidget(panel);
        m_presets.append(panel);
    }
    panLoops = new QWidget(panRows);
    panLoops->setObjectName(u"panLoops"_s);
    panLoops->setFixedHeight(kRowHeight);
    auto *loops = new QHBoxLayout(panLoops);
    loops->setContentsMargins(0, 0, 0, 0);
    loops->setSpacing(6);
    // One button per entry of RgbLogic::loops(). The code is copied into an int so the lambda
    // holds the value, not a reference into the list.
    for (const RgbLogic::Loop &loop : RgbLogic::loops()) {
        auto *b = new TouchButton(loop.caption, panLoops);
        b->setObjectName(QString::fromUtf16(loop.name));
        b->setAccessibleName(loop.caption);
        const int code = loop.code;
        connect(b, &TouchButton::clicked, this, [this, code] { m_logic.sendLoop(code); });
        loops->addWidget(b);
        m_loops.append(b);
    }
    layout->addWidget(panPresets);
    layout->addWidget(panLoops);
    // The presets row is hidden and the loops row shown. slLoops on means presets.
    showRows(false); // starts on "Loops"

    connect(slLoops, &SliderSwitch::changed, this, [this](bool presets) {
        m_context.bus.KeepConAlive();
        showRows(presets);
    });
    connect(btnSaveAsPreset, &TouchButton::clicked, this, &TRGB::btnSaveAsPresetClick);
    return panRows;
}

void TRGB::buildSavePanel()
{
    panSavePreset = new QWidget(this);
    panSavePreset->setObjectName(u"panSavePreset"_s);
    panSavePreset->setAccessibleName(u"Opslaan als preset"_s);
    panSavePreset->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(panSavePreset);
    layout->setContentsMargins(8, 8, 8, 8);
    spSavePreset = new Spinner(panSavePreset);
    spSavePreset->setObjectName(u"spSavePreset"_s);
    spSavePreset->setAccessibleName(u"Preset"_s);
    // A single column of preset numbers from 1 to PresetCount. Its value is the 1-based preset
    // that btnPresetSaveClick saves to.
    spSavePreset->addColumn(1, RgbLogic::PresetCount, 1, true);
    spSavePreset->setColumnName(0, u"Preset"_s);
    spSavePreset->setMinimumSize(150, 110);
    auto *buttons = new QVBoxLayout;
    btnPresetSave = new TouchButton(u"Opslaan"_s, panSavePreset);
    btnPresetSave->setObjectName(u"btnPresetSave"_s);
    btnPresetCancel = new TouchButton(u"Annuleren"_s, panSavePreset);
    btnPresetCancel->setObjectName(u"btnPresetCancel"_s);
    for (TouchButton *b : {btnPresetSave, btnPresetCancel}) {
        b->setAccessibleName(b->text());
        b->setFixedSize(120, 48);
        buttons->addWidget(b);
    }
    layout->addWidget(spSavePreset, 1);
    layout->addLayout(buttons);
    panSavePreset->resize(300, 130);
    panSavePreset->move(0, 0); // placed when shown
    panSavePreset->hide();
    // Each spinner change rewrites the names and background through FillPresetNames.
    connect(spSavePreset, &Spinner::valueChanged, this, [this] { FillPresetNames(); });
    connect(btnPresetSave, &TouchButton::clicked, this, &TRGB::btnPresetSaveClick);
    connect(btnPresetCancel, &TouchButton::clicked, this, &TRGB::btnPresetCancelClick);
}

// ---- showing -------------------------------------------------------------------------------------

void TRGB::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only
    // shows the application makes reload settings and the module list.
    if (!event->spontaneous())
        FormShow();
}

void TRGB::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps an open save panel above the presets row after a resize. A hidden panel is placed when
    // it is next shown.
    if (panSavePreset->isVisible())
        placeSavePanel();
}

void TRGB::FormShow()
{
    m_context.bus.KeepConAlive();
    applyAppearance();
    const SettingsRecord &s = m_context.settings.record();
    // The switches and the white row follow the stored settings on every show, discarding changes
    // made since the last one.
    sl4Color->setChecked(s.DMXColor4, false);
    panWhite->setVisible(s.DMXColor4);
    slFade->setChecked(s.DMXFade, false);
    readPresets();
    FillModuleList();
}

void TRGB::applyAppearance()
{
    const SettingsRecord &s = m_context.settings.record();
    setBackground(this, s.AccentColor);
    // The page itself takes the accent colour, and each panel the background colour, so gaps
    // between panels show the accent.
    for (QWidget *w : {panTop, panSelect, panMain, panRows, panSavePreset, panSettings})
        setBackground(w, s.BackGndColor);
    for (QLabel *l : findChildren<QLabel *>()) {
        setTextColor(l, s.TextColor);
        QFont f = l->font();
        f.setPointSize(s.FontSize);
        l->setFont(f);
    }
    // The loop buttons come first, because their number depends on RgbLogic::loops(). The fixed
    // buttons are appended.
    QList<TouchButton *> buttons = m_loops;
    buttons << btnHome << btnRefresh << btnSettings << btnShowModules << btnHideModules << btnResetRGB
            << btnSaveAsPreset << btnPresetSave << btnPresetCancel;
    for (TouchButton *b : std::as_const(buttons))
        styleButton(b, s);
    // Preset buttons skip styleButton, since their fill is the preset colour. Only bevel, rounding
    // and font follow settings.
    for (TouchButton *p : std::as_const(m_presets)) {
        p->setBevelColor(toQColor(s.AccentColor));
        p->setRounding(s.btnRounding);
        p->setFontSize(s.FontSize);
    }
    for (SliderSwitch *sl : {slFade, slLoops, sl4Color})
        styleSlider(sl, s);
    spSavePreset->setColor(toQColor(s.BackGndColor));
    spSavePreset->setBorderColor(toQColor(s.AccentColor));
    spSavePreset->setTextColor(toQColor(s.TextColor));
    styleModuleList(lbModules, s);
}

void TRGB::readPresets()
{
    const QList<RgbLogic::Preset> presets = m_logic.presets();
    // Bounded by both lists, so if the logic returns fewer presets, the remaining buttons keep
    // what they had.
    for (int i = 0; i < m_presets.size() && i < presets.size(); ++i) {
        const RgbLogic::Preset &p = presets[i];
        TouchButton *panel = m_presets[i];
        const QColor c(p.red, p.green, p.blue);
        panel->setColor(c);
        // Text contrast by lightness. (0, 0, 128) has lightness 64 and gets white text, and (255,
        // 255, 255) has 255 and gets black.
        panel->setTextColor(c.lightness() < 128 ? Qt::white : Qt::black);
        panel->setText(p.name);
        panel->setAccessibleName(p.name);
    }
}

void TRGB::showModuleList(bool shown)
{
    m_context.bus.KeepConAlive();
    // The last argument tells the top bar whether more than one module exists to choose from.
    m_top.showModuleList(panSelect, shown, lbModules->count() > 1);
}

void TRGB::FillModuleList()
{
    const QStringList names = m_logic.FillModuleList();
    // With no modules a message is shown and the list keeps its previous items.
    if (names.isEmpty()) {
        m_context.pages.showMessage(RgbLogic::noModuleText());
        return;
    }
    lbModules->beginUpdate();
    lbModules->clear();
    for (const QString &name : names)
        lbModules->addItem(name);
    lbModules->endUpdate();
    // One module needs no choice. The list is hidden, the name the logic reports as selected is
    // shown, and the status is asked at once. With several modules nothing is asked until one is
    // picked.
    if (names.size() == 1) {
        showModuleList(false);
        lblSelected->setText(m_logic.selectedName());
        m_logic.AskRGBStatus();
    } else {
        showModuleList(true);
    }
}

void TRGB::lbModulesItemSelected(int index)
{
    m_logic.selectModule(index);
    lblSelected->setText(m_logic.selectedName());
    lblSelected->setAccessibleName(lblSelected->text());
}

// ---- the colour ----------------------------------------------------------------------------------

Colour TRGB::colour() const
{
    // The bars hold the page's colour. No separate copy is kept, so changing a bar changes what is
    // sent.
    return {m_bars[0]->position(), m_bars[1]->position(), m_bars[2]->position(), m_bars[3]->position()};
}

void TRGB::setColour(const Colour &c)
{
    // The loop runs over m_bars, which build makes four long to match values.
    const int values[] = {c.red, c.green, c.blue, c.white};
    for (int i = 0; i < m_bars.size(); ++i)
        m_bars[i]->setPosition(values[i]);
    showMixedColour();
}

void TRGB::showMixedColour()
{
    const Colour c = colour();
    QPalette pal = panColors->palette();
    pal.setColor(QPalette::Window, mixedColour(c));
    panColors->setPalette(pal);
    const QString name = u"Kleur: rood %1, groen %2, blauw %3"_s.arg(c.red).arg(c.green).arg(c.blue);
    panColors->setAccessibleName(name);
    // The field's marker follows the track bars (quietly).
    if (m_field && mixedColour(c) != m_field->colour())
        m_field->setColour(mixedColour(c));
}

void TRGB::SetResult()
{
    // The logic gets the current colour and returns the colour the bars should show after its
    // answer.
    setColour(m_logic.result(colour()));
}

void TRGB::SendColour()
{
    // The fade switch state travels with each colour. Any open save panel closes after a send.
    m_logic.SendColour(colour(), slFade->isChecked());
    showMixedColour();
    panSavePreset->hide();
}

// ---- presets -------------------------------------------------------------------------------------

void TRGB::presetClick(int preset)
{
    // The logic applies the preset from the current colour and fade state and returns the colour
    // the bars then take.
    setColour(m_logic.applyPreset(preset, colour(), slFade->isChecked()));
    panSavePreset->hide();
}

void TRGB::showRows(bool presets)
{
    panPresets->setVisible(presets);
    panLoops->setVisible(!presets);
}

void TRGB::placeSavePanel()
{
    const QPoint rowTop = panPresets->mapTo(this, QPoint(0, 0));
    // The panel is at least 300 wide, or as wide as a preset button if that is wider.
    const int presetWidth = m_presets.isEmpty() ? 0 : m_presets.first()->width();
    panSavePreset->resize(qMax(presetWidth, 300), panSavePreset->height());
    // x is clamped inside the page: with width 800, panel 300 and row x 600, x becomes 500. y is
    // 20 above the presets row but never over the top bar.
    panSavePreset->move(qBound(0, rowTop.x(), qMax(0, width() - panSavePreset->width())),
                        qMax(ScreenTopBar::Height, rowTop.y() - panSavePreset->height() - 20));
}

void TRGB::btnSaveAsPresetClick()
{
    m_context.bus.KeepConAlive();
    // Forces the presets row into view so the panel lands above it. The layout is activated so
    // panPresets has real geometry before placeSavePanel maps it.
    slLoops->setChecked(true, false);
    showRows(true);
    panRows->layout()->activate();
    placeSavePanel();
    panSavePreset->show();
    panSavePreset->raise();
    FillPresetNames();
}

void TRGB::FillPresetNames()
{
    // The spinner lists the preset buttons' captions, and the panel background shows the current
    // mix.
    QStringList names;
    for (TouchButton *p : std::as_const(m_presets))
        names << p->text();
    spSavePreset->setTexts(0, names);
    QPalette pal = panSavePreset->palette();
    pal.setColor(QPalette::Window, mixedColour(colour()));
    panSavePreset->setPalette(pal);
}

void TRGB::btnPresetSaveClick()
{
    const int preset = spSavePreset->value(0);
    const Colour c = colour();
    m_logic.savePreset(preset, c);
    // The spinner value is range-checked against the buttons. Only the button's colours change,
    // and its caption is kept.
    if (preset >= 1 && preset <= m_presets.size()) {
        TouchButton *panel = m_presets[preset - 1];
        panel->setColor(mixedColour(c));
        panel->setTextColor(mixedColour(c).lightness() < 128 ? Qt::white : Qt::black);
    }
    panSavePreset->hide();
}

void TRGB::btnPresetCancelClick()
{
    panSavePreset->hide();
}

void TRGB::btnResetRGBClick()
{
    // The logic is reset first, then all four bars go to zero, white included. The page itself
    // sends nothing here.
    m_logic.reset();
    setColour({0, 0, 0, 0});
}

void TRGB::btnHomeClick()
{
    m_context.bus.KeepConAlive();
    m_context.pages.closePage(QString::fromUtf16(PageName));
}

TouchButton *TRGB::button(const QString &accessibleName) const
{
    // Finds a child button by accessible name. Loop and preset buttons take theirs from their
    // captions and names.
    return childByAccessibleName<TouchButton>(this, accessibleName);
}
