/*
 * Builds the thermostat screen and ties its touches and the bus answers to ThermostatLogic, which
 * holds the chosen thermostat, the manual set-point and the following state. A program-initiated
 * show runs FormShow: appearance first, then the module list. With one thermostat the status is
 * asked at once; with several, the list waits for a choice. The bus answer comes in through
 * ShowTemp, which asks for the heating state; that answer comes in through ProcessAskVW. Both pass
 * their result on by signal to the main screen. The save panel floats over the buttons and is
 * placed by layoutButtons.
 */
#include "screens/thermostatscreen.h"

#include "app/appearance.h"
#include "app/pagehost.h"
#include "data/datamodulekvx.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Appearance::setBackground;
using Appearance::setTextColor;
using Appearance::styleButton;
using Appearance::styleList;
using Appearance::styleModuleList;
using Appearance::styleSlider;

namespace {} // namespace

TTSM::TTSM(ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_logic(context.bus, context.data, context.settings, context.fields)
{
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"Thermostaat"_s);
    build();

    // The bus connections are made here rather than on show, so answers reach this screen even
    // while it has never been shown or is hidden.
    connect(&m_context.bus, &BusPort::ShowTemp, this, &TTSM::ShowTemp);
    connect(&m_context.bus, &BusPort::ProcessAskVW, this, &TTSM::ProcessAskVW);
    connect(&m_logic, &ThermostatLogic::manualValueChanged, this,
            [this](const QString &text) { setValueLabel(lblpanManTTemp, u"Manuele temperatuur"_s, text); });
    // The signal only brings later changes, so the manual label gets its first text here.
    setValueLabel(lblpanManTTemp, u"Manuele temperatuur"_s, m_logic.manualText());
}

TTSM::~TTSM() = default;

void TTSM::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The top bar: home, the selected thermostat, the clock line, the list.
    m_top = ScreenTopBar::build(this, m_context, u"Thermostaten"_s);
    panTop = m_top.panel;
    btnHome = m_top.home;
    lblSelected = m_top.selected;
    lblTime = m_top.time;
    btnShowModules = m_top.showModules;
    btnHideModules = m_top.hideModules;
    root->addWidget(panTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    panSelect = new QWidget(this);
    panSelect->setObjectName(u"panSelect"_s);
    panSelect->setFixedWidth(260);
    auto *selectLayout = new QVBoxLayout(panSelect);
    selectLayout->setContentsMargins(4, 4, 4, 4);
    lbModules = new TouchListBox(panSelect);
    lbModules->setObjectName(u"lbModules"_s);
    lbModules->setAccessibleName(u"Thermostaten"_s);
    lbModules->setCaptionAlignment(Qt::AlignCenter);
    selectLayout->addWidget(lbModules);
    body->addWidget(panSelect);

    panMain = new QWidget(this);
    panMain->setObjectName(u"panMain"_s);
    auto *main = new QVBoxLayout(panMain);
    main->setContentsMargins(24, 0, 24, 16);
    main->setSpacing(12);
    panHeatingState = new QWidget(panMain);
    panHeatingState->setObjectName(u"panHeatingState"_s);
    panHeatingState->setAccessibleName(u"Verwarming"_s);
    panHeatingState->setFixedHeight(6);
    main->addWidget(panHeatingState);

    auto *values = new QGridLayout;
    values->setHorizontalSpacing(24);
    lblActCaption = new QLabel(u"Gemeten temperatuur:"_s, panMain);
    lblPanActTempTemp = new QLabel(u"..."_s, panMain);
    lblPanActTempTemp->setObjectName(u"lblPanActTempTemp"_s);
    // A QLabel has no click signal; eventFilter() below catches the release on this label.
    lblPanActTempTemp->installEventFilter(this); // a touch asks the status again
    lblSettCaption = new QLabel(u"Ingestelde temperatuur:"_s, panMain);
    lblPanSettTempTemp = new QLabel(u"..."_s, panMain);
    lblPanSettTempTemp->setObjectName(u"lblPanSettTempTemp"_s);
    values->addWidget(lblActCaption, 0, 0);
    values->addWidget(lblPanActTempTemp, 0, 1, Qt::AlignRight);
    values->addWidget(lblSettCaption, 1, 0);
    values->addWidget(lblPanSettTempTemp, 1, 1, Qt::AlignRight);
    main->addLayout(values);
    // The value labels show "..." until the first answer, and are read together with their
    // caption.
    setValueLabel(lblPanActTempTemp, u"Gemeten temperatuur"_s, u"..."_s);
    setValueLabel(lblPanSettTempTemp, u"Ingestelde temperatuur"_s, u"..."_s);

    auto *switches = new QHBoxLayout;
    slTempSel = new SliderSwitch(panMain);
    slTempSel->setObjectName(u"slTempSel"_s);
    slTempSel->setOnCaption(u"Comforts"_s);
    slTempSel->setOffCaption(u"Manueel"_s);
    slTempSel->setAccessibleName(u"Comforts of manueel"_s);
    slTempSel->setFixedSize(240, 52);
    // The switch starts on Comforts, which matches panManTemp being hidden further down;
    // slTempSelChanged keeps the two panels opposite after that.
    slTempSel->setChecked(true, false);
    slFollowingTSM = new SliderSwitch(panMain);
    slFollowingTSM->setObjectName(u"slFollowingTSM"_s);
    slFollowingTSM->setOnCaption(u"In hoofdscherm"_s);
    slFollowingTSM->setOffCaption(u"Niet in hoofdscherm"_s);
    slFollowingTSM->setAccessibleName(u"In hoofdscherm"_s);
    slFollowingTSM->setFixedSize(260, 52);
    switches->addWidget(slTempSel);
    switches->addStretch(1);
    switches->addWidget(slFollowingTSM);
    main->addLayout(switches);
    main->addStretch(1);

    // The thermostat buttons: the comforts, or the manual set-point.
    panThermoButtons = new QWidget(panMain);
    panThermoButtons->setObjectName(u"panThermoButtons"_s);
    panThermoButtons->setMinimumHeight(140);
    auto *buttons = new QVBoxLayout(panThermoButtons);
    buttons->setContentsMargins(10, 10, 10, 10);
    panComforts = new QWidget(panThermoButtons);
    panComforts->setObjectName(u"panComforts"_s);
    auto *comforts = new QHBoxLayout(panComforts);
    comforts->setContentsMargins(0, 0, 0, 0);
    comforts->setSpacing(8);
    // Comforts are numbered 1 to 4; n is captured by value, so each button passes its own number,
    // and ShowTemp bolds button i for comfort i + 1.
    for (int n = 1; n <= 4; ++n) {
        auto *b = new TouchButton(panComforts);
        b->setObjectName(u"btnComfort"_s + QString::number(n));
        b->setMinimumHeight(100);
        connect(b, &TouchButton::clicked, this, [this, n] { btnComfortClick(n); });
        comforts->addWidget(b);
        m_comfortButtons.append(b);
    }
    buttons->addWidget(panComforts);
    panManTemp = new QWidget(panThermoButtons);
    panManTemp->setObjectName(u"panManTemp"_s);
    auto *manual = new QHBoxLayout(panManTemp);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(12);
    lblManCaption = new QLabel(u"Manuele temperatuur:"_s, panManTemp);
    lblpanManTTemp = new QLabel(panManTemp);
    lblpanManTTemp->setObjectName(u"lblpanManTTemp"_s);
    btnThermoDn = new TouchButton(u"-"_s, panManTemp);
    btnThermoDn->setObjectName(u"btnThermoDn"_s);
    btnThermoDn->setAccessibleName(u"-"_s);
    btnThermoUp = new TouchButton(u"+"_s, panManTemp);
    btnThermoUp->setObjectName(u"btnThermoUp"_s);
    btnThermoUp->setAccessibleName(u"+"_s);
    for (TouchButton *b : {btnThermoDn, btnThermoUp})
        b->setFixedSize(100, 100);
    btnSaveMan = new TouchButton(u"Opnemen in comfort"_s, panManTemp);
    btnSaveMan->setObjectName(u"btnSaveMan"_s);
    btnSaveMan->setAccessibleName(btnSaveMan->text());
    btnSaveMan->setFixedSize(200, 100);
    manual->addWidget(lblManCaption);
    manual->addWidget(lblpanManTTemp);
    manual->addWidget(btnThermoDn);
    manual->addWidget(btnThermoUp);
    manual->addWidget(btnSaveMan);
    buttons->addWidget(panManTemp, 0, Qt::AlignHCenter);
    panManTemp->hide();
    main->addWidget(panThermoButtons);
    body->addWidget(panMain, 1);
    root->addLayout(body, 1);

    // The save panel, over the thermostat buttons when it is shown.
    panSaveComfort = new QWidget(this);
    panSaveComfort->setObjectName(u"panSaveComfort"_s);
    panSaveComfort->setAutoFillBackground(true);
    auto *save = new QHBoxLayout(panSaveComfort);
    save->setContentsMargins(16, 10, 16, 10);
    save->setSpacing(12);
    lblSaveComfort = new QLabel(u"Opslaan als..."_s, panSaveComfort);
    lblSaveComfort->setObjectName(u"lblSaveComfort"_s);
    spSaveComfort = new Spinner(panSaveComfort);
    spSaveComfort->setObjectName(u"spSaveComfort"_s);
    spSaveComfort->setAccessibleName(u"Comfort"_s);
    // Column 0 gets its texts (the comfort names) in applyAppearance(); btnSaveComfortClick reads
    // its value back.
    spSaveComfort->addColumn(0, 3, 1, true);
    spSaveComfort->setFixedSize(220, 110);
    btnSaveComfort = new TouchButton(u"Opslaan"_s, panSaveComfort);
    btnSaveComfort->setObjectName(u"btnSaveComfort"_s);
    btnSaveComfort->setAccessibleName(u"Opslaan"_s);
    btnCancelComfort = new TouchButton(u"Annuleren"_s, panSaveComfort);
    btnCancelComfort->setObjectName(u"btnCancelComfort"_s);
    btnCancelComfort->setAccessibleName(u"Annuleren"_s);
    for (TouchButton *b : {btnSaveComfort, btnCancelComfort})
        b->setFixedSize(150, 80);
    save->addWidget(lblSaveComfort);
    save->addWidget(spSaveComfort);
    save->addWidget(btnSaveComfort);
    save->addWidget(btnCancelComfort);
    panSaveComfort->hide();

    connect(btnHome, &TouchButton::clicked, this, &TTSM::btnHomeClick);
    // The list buttons send nothing themselves, so they call KeepConAlive to keep the bus
    // connection open on each touch.
    connect(btnShowModules, &TouchButton::clicked, this, [this] {
        m_context.bus.KeepConAlive();
        showModuleList(true);
    });
    connect(btnHideModules, &TouchButton::clicked, this, [this] {
        m_context.bus.KeepConAlive();
        showModuleList(false);
    });
    connect(lbModules, &TouchListBox::itemSelected, this, &TTSM::lbModulesItemSelected);
    connect(btnThermoUp, &TouchButton::clicked, this, &TTSM::btnThermoUpClick);
    connect(btnThermoDn, &TouchButton::clicked, this, &TTSM::btnThermoDnClick);
    connect(btnSaveMan, &TouchButton::clicked, this, &TTSM::btnSaveManClick);
    connect(btnSaveComfort, &TouchButton::clicked, this, &TTSM::btnSaveComfortClick);
    connect(btnCancelComfort, &TouchButton::clicked, this, &TTSM::btnCancelComfortClick);
    connect(slTempSel, &SliderSwitch::changed, this, &TTSM::slTempSelChanged);
    connect(slFollowingTSM, &SliderSwitch::changed, this, &TTSM::slFollowingTSMChanged);
    // The list starts hidden; it has no items yet, so the show button stays hidden too.
    showModuleList(false);
}

void TTSM::setValueLabel(QLabel *label, const QString &caption, const QString &value)
{
    // A label that shows a value is read with its caption, kept current.
    label->setText(value);
    // For example, value "21.5" under caption "Gemeten temperatuur" is read as "Gemeten
    // temperatuur: 21.5".
    label->setAccessibleName(caption + u": "_s + value);
}

void TTSM::showModuleList(bool shown)
{
    m_top.showModuleList(panSelect, shown, lbModules->count() > 1);
}

// ---- opening -------------------------------------------------------------------------------------

void TTSM::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a window restored by the system, do not reload the list or
    // restyle the screen.
    if (!event->spontaneous())
        FormShow();
}

void TTSM::FormShow()
{
    // Appearance comes first so that the comfort captions and button widths are in place before a
    // status answer can bold a button.
    applyAppearance();
    FillModuleList();
}

void TTSM::applyAppearance()
{
    const SettingsRecord &s = m_context.settings.record();
    setBackground(this, s.AccentColor);
    for (QWidget *w : {panTop, panSelect, panMain, panSaveComfort})
        setBackground(w, s.BackGndColor);
    setBackground(panThermoButtons, s.AccentColor);
    for (QLabel *l : {lblTime, lblActCaption, lblSettCaption, lblManCaption, lblSaveComfort})
        setTextColor(l, s.TextColor);
    // When the background and text colours are equal, the thermostat's name would be invisible on
    // the bar, so the accent colour is used instead.
    setTextColor(lblSelected, s.BackGndColor == s.TextColor ? s.AccentColor : s.TextColor);
    for (QLabel *l : {lblTime, lblActCaption, lblSettCaption, lblManCaption, lblSaveComfort, lblSelected}) {
        QFont f = l->font();
        f.setPointSize(s.FontSize);
        l->setFont(f);
    }
    for (QLabel *l : {lblPanActTempTemp, lblPanSettTempTemp, lblpanManTTemp}) {
        setTextColor(l, s.TextColor);
        QFont f = l->font();
        f.setPointSize(s.TempFontSize);
        l->setFont(f);
    }
    QList<TouchButton *> all = m_comfortButtons;
    all << btnHome << btnShowModules << btnHideModules << btnThermoDn << btnThermoUp << btnSaveMan
        << btnSaveComfort << btnCancelComfort;
    for (TouchButton *b : std::as_const(all))
        styleButton(b, s);
    for (SliderSwitch *sl : {slTempSel, slFollowingTSM})
        styleSlider(sl, s);
    styleModuleList(lbModules, s);

    // The comfort names of the project, on the buttons and in the save panel's chooser.
    const QStringList names = m_context.data.comfortCaptions();
    // names.value(i) gives an empty caption when the project has fewer than four comfort names.
    for (qsizetype i = 0; i < m_comfortButtons.size(); ++i) {
        m_comfortButtons[i]->setText(names.value(i));
        m_comfortButtons[i]->setAccessibleName(names.value(i));
    }
    spSaveComfort->setTexts(0, names);
    // Changed captions and fonts can change the save panel's size, so it is placed again.
    layoutButtons();
}

void TTSM::FillModuleList()
{
    const QStringList names = m_logic.FillModuleList();
    // With no thermostats only a message is shown; the list keeps its old items and nothing is
    // asked.
    if (names.isEmpty()) {
        m_context.pages.showMessage(ThermostatLogic::noThermostatText());
        return;
    }
    lbModules->beginUpdate();
    lbModules->clear();
    for (const QString &name : names)
        lbModules->addItem(name);
    lbModules->endUpdate();
    // With one thermostat there is nothing to choose, so the list stays closed and the status is
    // asked at once; with several, the list is shown and AskStatus waits for
    // lbModulesItemSelected.
    if (names.size() == 1) {
        showModuleList(false);
        slFollowingTSM->setChecked(m_logic.ShowFollowState(), false); // ShowFollowState
        AskStatus();
    } else {
        showModuleList(true);
    }
}

void TTSM::lbModulesItemSelected(int index)
{
    m_logic.selectModule(index);
    slFollowingTSM->setChecked(m_logic.ShowFollowState(), false);
    AskStatus();
}

// ---- answers -------------------------------------------------------------------------------------

void TTSM::AskStatus()
{
    // The name is shown before the question goes out, so it is visible while the answer is
    // pending.
    lblSelected->setText(m_logic.selectedName());
    lblSelected->setAccessibleName(lblSelected->text());
    m_logic.AskStatus();
}

void TTSM::ShowTemp()
{
    const auto reading = m_logic.reading();
    // Without a reading from the logic, the labels and buttons keep what they last showed.
    if (!reading)
        return;
    setValueLabel(lblPanActTempTemp, u"Gemeten temperatuur"_s, reading->measured);
    // Pending events are processed between the two labels so the measured value is painted before
    // the rest is filled in.
    QCoreApplication::processEvents();
    setValueLabel(lblPanSettTempTemp, u"Ingestelde temperatuur"_s, reading->setPoint);
    for (qsizetype i = 0; i < m_comfortButtons.size(); ++i)
        m_comfortButtons[i]->setBold(reading->comfort == i + 1);
    // Only a reading of the followed thermostat goes to the main screen; the heating question is
    // asked either way, and its answer arrives in ProcessAskVW.
    if (reading->followed)
        Q_EMIT followedShown(*reading);
    m_logic.askHeating(reading->followed);
}

void TTSM::ProcessAskVW()
{
    const SettingsRecord &s = m_context.settings.record();
    // The logic decodes the heating answer; true picks HeatingOnColor for the strip, false
    // HeatingOffColor.
    const TColor colour = m_logic.ProcessAskVW() ? s.HeatingOnColor : s.HeatingOffColor;
    setBackground(panHeatingState, colour);
    Q_EMIT heatingShown(toQColor(colour));
}

// ---- choices -------------------------------------------------------------------------------------

void TTSM::btnComfortClick(int comfort)
{
    m_logic.chooseComfort(comfort);
}

void TTSM::btnThermoUpClick()
{
    m_logic.stepManual(+1);
}

void TTSM::btnThermoDnClick()
{
    m_logic.stepManual(-1);
}

void TTSM::btnSaveManClick()
{
    // The logic supplies the panel's title for the value being stored.
    lblSaveComfort->setText(m_logic.startSaveComfort());
    lblSaveComfort->setAccessibleName(lblSaveComfort->text());
    layoutButtons();
    // Raised before it is shown so it lies above the thermostat buttons it overlaps.
    panSaveComfort->raise();
    panSaveComfort->show();
}

void TTSM::btnSaveComfortClick()
{
    // Column 0 of the chooser is the comfort picked from the names set in applyAppearance().
    m_logic.saveComfort(spSaveComfort->value(0));
    panSaveComfort->hide();
}

void TTSM::btnCancelComfortClick()
{
    m_context.bus.KeepConAlive();
    panSaveComfort->hide();
}

void TTSM::slTempSelChanged(bool comforts)
{
    m_context.bus.KeepConAlive();
    // The switch swaps the comfort buttons and the manual controls; exactly one of the two is
    // visible.
    panComforts->setVisible(comforts);
    panManTemp->setVisible(!comforts);
}

void TTSM::slFollowingTSMChanged(bool on)
{
    m_logic.setFollowing(on);
    Q_EMIT followingChanged(on);
}

void TTSM::btnHomeClick()
{
    m_context.bus.KeepConAlive();
    // The page is closed by the same name it was registered under.
    m_context.pages.closePage(QString::fromUtf16(PageName));
}

// ---- layout --------------------------------------------------------------------------------------

void TTSM::layoutButtons()
{
    // Each comfort button (panel width − 40) div 4 wide; the save panel centred over the main panel
    // at the height of the thermostat buttons.
    const int w = (panComforts->width() - 40) / 4;
    // For example, panComforts 440 wide gives (440 − 40) / 4 = 100 per button; before the panel
    // has a real width the result is held at 40 at least.
    for (TouchButton *b : std::as_const(m_comfortButtons))
        b->setFixedWidth(qMax(40, w));
    panSaveComfort->adjustSize();
    // Both points are mapped into this widget's coordinates because panSaveComfort is a direct
    // child of it.
    const QPoint buttonsTop = panThermoButtons->mapTo(this, QPoint(0, 0));
    const QPoint mainLeft = panMain->mapTo(this, QPoint(0, 0));
    // For example, panMain at x 260 and 700 wide, with a 500-wide save panel, gives 260 + 350 −
    // 250 = 360.
    panSaveComfort->move(mainLeft.x() + panMain->width() / 2 - panSaveComfort->width() / 2, buttonsTop.y());
}

void TTSM::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel sizes change with the window, so the button widths and the save panel's place are
    // worked out again.
    layoutButtons();
}

bool TTSM::eventFilter(QObject *watched, QEvent *event)
{
    // A release or touch end on the measured value asks the status again; returning true stops the
    // label from handling that event itself.
    if (watched == lblPanActTempTemp &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TouchEnd)) {
        m_context.bus.KeepConAlive();
        AskStatus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
