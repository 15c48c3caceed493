/*
 * A clock-module page: the left list picks a module, the middle list shows its switches, and the
 * right side edits one switch or sets the module's time. ClockModuleLogic holds the data. Each
 * handler gives it the editor's current values and shows the texts, entries or read-out results it
 * returns. A switch that must be read first shows a busy bar until the bus's CheckReadOut signal
 * lets the logic deliver a result, or until the logic gives up. A one-second timer keeps the PC
 * time label current and, while PC time is chosen, copies that time into the six time fields.
 */
#include "screens/clockscreen.h"

#include "app/appearance.h"
#include "app/pagehost.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Appearance::setBackground;
using Appearance::setTextColor;
using Appearance::styleButton;
using Appearance::styleList;
using Appearance::styleModuleList;
using Appearance::styleSlider;
using Entry = ClockModuleLogic::Entry;

namespace {

// Indexed by spinner column number in buildEditor, so the order has to follow the editor's
// columns.
const char16_t *const kColumnNames[] = {u"Dag", u"Uur", u"Minuut", u"Dag van de maand", u"Maand"};

// The time fields: their names and ranges (the day of the week by its name).
struct TimeField
{
    const char16_t *name;
    int minimum;
    int maximum;
};
// The order matters: timeFields and Timer1Timer address m_timeFields by position, as weekday,
// hour, minute, second, day and month. The weekday runs from 1 to 7 because it indexes kWeekdays
// with v - 1.
constexpr TimeField kTimeFields[] = {{u"Moduletijd weekdag", 1, 7}, {u"Moduletijd uur", 0, 23},
                                     {u"Moduletijd minuut", 0, 59}, {u"Moduletijd seconde", 0, 59},
                                     {u"Moduletijd dag", 0, 31},    {u"Moduletijd maand", 0, 12}};
// Indexed by weekday minus one, so 1 shows "Maandag" and 7 shows "Zondag".
const char16_t *const kWeekdays[] = {u"Maandag", u"Dinsdag",  u"Woensdag", u"Donderdag",
                                     u"Vrijdag", u"Zaterdag", u"Zondag"};

} // namespace

// The logic shares the context's bus, data and fields. The bus's CheckReadOut is forwarded to this
// page's CheckReadOut, which asks the logic whether a read-out has finished.
TRTC::TRTC(ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_logic(context.bus, context.data, context.fields)
{
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"Klokmodule"_s);
    build();
    connect(&m_context.bus, &BusPort::CheckReadOut, this, &TRTC::CheckReadOut);
    // When the logic gives up waiting, the busy bar goes and the editor comes back. The no-answer
    // text is shown with its accessible name kept in step.
    connect(&m_logic, &ClockModuleLogic::readOutGaveUp, this, [this] {
        showReading(false);
        lblNoAnswer->setText(ClockModuleLogic::noAnswerText());
        lblNoAnswer->setAccessibleName(lblNoAnswer->text());
        lblNoAnswer->show();
    });
    // The time fields hold the panel's time from the start, so a module chosen at once gets a
    // real time.
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &TRTC::Timer1Timer);
    m_timer1.start();
    Timer1Timer();
}

TRTC::~TRTC() = default;

// ---- building ------------------------------------------------------------------------------------

void TRTC::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);

    // m_top is kept as well as its widgets, because showModuleList goes through it to toggle the
    // module list.
    m_top = ScreenTopBar::build(this, m_context, u"Klokmodules"_s);
    panTop = m_top.panel;
    btnHome = m_top.home;
    lblSelected = m_top.selected;
    lblTime = m_top.time;
    btnShowModules = m_top.showModules;
    btnHideModules = m_top.hideModules;
    // This top-bar button toggles the time panel; it does not open a separate page.
    btnSettings = m_top.addButton(u"btnSettings"_s, u"Moduletijd instellen"_s, 150);
    for (TouchButton *b : {btnShowModules, btnHideModules})
        b->setMinimumWidth(150);
    root->addWidget(panTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(4, 0, 4, 4);
    body->setSpacing(4);
    panSelect = new QWidget(this);
    panSelect->setObjectName(u"panSelect"_s);
    panSelect->setFixedWidth(220);
    auto *selectLayout = new QVBoxLayout(panSelect);
    selectLayout->setContentsMargins(4, 4, 4, 4);
    lbModules = new TouchListBox(panSelect);
    lbModules->setObjectName(u"lbModules"_s);
    lbModules->setAccessibleName(u"Klokmodules"_s);
    lbModules->setCaptionAlignment(Qt::AlignCenter);
    selectLayout->addWidget(lbModules);
    body->addWidget(panSelect);

    lbSelection = new TouchListBox(this);
    lbSelection->setObjectName(u"lbSelection"_s);
    lbSelection->setAccessibleName(u"Schakelingen"_s);
    // One numbered item per switch, from 1 to SwitchCount. showSwitchTexts replaces these captions
    // once a module is chosen.
    for (int i = 1; i <= ClockModuleLogic::SwitchCount; ++i)
        lbSelection->addItem(QString::number(i));
    body->addWidget(lbSelection, 1);

    panRight = new QWidget(this);
    panRight->setObjectName(u"panRight"_s);
    panRight->setFixedWidth(430);
    auto *right = new QVBoxLayout(panRight);
    right->setContentsMargins(10, 10, 10, 10);
    right->setSpacing(8);
    panSetBorder = buildTimePanel();
    panSetBorder->hide(); // "Moduletijd instellen" shows it
    right->addWidget(panSetBorder);
    right->addStretch(1);
    // The editor in the middle; "Niet gebruikt" takes exactly its place.
    m_editorStack = new QStackedWidget(panRight);
    m_editorStack->addWidget(buildEditor());
    panNotUsed = new QWidget(m_editorStack);
    panNotUsed->setObjectName(u"panNotUsed"_s);
    panNotUsed->setAccessibleName(u"Niet gebruikt"_s);
    auto *notUsed = new QVBoxLayout(panNotUsed);
    auto *notUsedText = new QLabel(u"Niet gebruikt"_s, panNotUsed);
    notUsedText->setObjectName(u"lblNotUsed"_s);
    notUsedText->setAlignment(Qt::AlignCenter);
    notUsed->addWidget(notUsedText);
    m_editorStack->addWidget(panNotUsed);
    m_editorStack->hide(); // until a switch is chosen
    right->addWidget(m_editorStack);
    Progress = new QProgressBar(panRight);
    Progress->setObjectName(u"Progress"_s);
    Progress->setAccessibleName(u"Klokmodule lezen"_s);
    Progress->setRange(0, 0); // busy while the module is read
    Progress->setTextVisible(false);
    Progress->hide();
    right->addWidget(Progress);
    right->addStretch(1);
    body->addWidget(panRight);
    root->addLayout(body, 1);

    connect(btnHome, &TouchButton::clicked, this, &TRTC::btnHomeClick);
    connect(btnShowModules, &TouchButton::clicked, this, [this] {
        m_context.bus.KeepConAlive();
        showModuleList(true);
    });
    connect(btnHideModules, &TouchButton::clicked, this, [this] {
        m_context.bus.KeepConAlive();
        showModuleList(false);
    });
    connect(btnSettings, &TouchButton::clicked, this, &TRTC::btnSettingsClick);
    connect(lbModules, &TouchListBox::itemSelected, this, &TRTC::lbModulesItemSelected);
    connect(lbSelection, &TouchListBox::itemSelected, this, &TRTC::lbSelectionItemSelected);
}

QWidget *TRTC::buildEditor()
{
    panEditor = new QWidget;
    panEditor->setObjectName(u"panEditor"_s);
    auto *layout = new QVBoxLayout(panEditor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    lblAction1 = new QLabel(u"Actie info:"_s, panEditor);
    lblAction1->setObjectName(u"lblAction1"_s);
    lblAction2 = new QLabel(u"Actie info:"_s, panEditor);
    lblAction2->setObjectName(u"lblAction2"_s);
    for (QLabel *l : {lblAction1, lblAction2})
        l->setWordWrap(true);
    layout->addWidget(lblAction1);
    layout->addWidget(lblAction2);

    spSettings = new Spinner(panEditor);
    spSettings->setObjectName(u"spSettings"_s);
    spSettings->setAccessibleName(u"Schakeltijd"_s);
    spSettings->setMinimumHeight(170);
    // One spinner column per editor column, each with the range the logic gives. Only the
    // day-of-week column gets texts, so it shows day names instead of numbers. It is also
    // stretched four times as wide, to fit those names.
    for (int c = 0; c < ClockModuleLogic::ColumnCount; ++c) {
        spSettings->addColumn(ClockModuleLogic::columnMinimum(c), ClockModuleLogic::columnMaximum(c), 1, true,
                              c == ClockModuleLogic::DowColumn ? ClockModuleLogic::dowEditorTexts()
                                                               : QStringList());
        spSettings->setColumnName(c, QString::fromUtf16(kColumnNames[c]));
    }
    spSettings->setColumnStretch(ClockModuleLogic::DowColumn, 4);
    layout->addWidget(spSettings);

    auto *row = new QHBoxLayout;
    slDetail = new SliderSwitch(panEditor);
    slDetail->setObjectName(u"slDetail"_s);
    slDetail->setAccessibleName(u"Schakeling actief"_s);
    slDetail->setOnCaption(u"On"_s);
    slDetail->setOffCaption(u"Off"_s);
    slDetail->setFixedSize(160, 52);
    cbActPulse = new QCheckBox(u"Puls"_s, panEditor);
    cbActPulse->setObjectName(u"cbActPulse"_s);
    cbActPulse->setAccessibleName(u"Puls"_s);
    cbActPulse->setEnabled(false); // shows what the module says; not changed here
    btnSave = new TouchButton(u"Opslaan"_s, panEditor);
    btnSave->setObjectName(u"btnSave"_s);
    btnSave->setAccessibleName(u"Opslaan"_s);
    btnSave->setFixedSize(140, 56);
    row->addWidget(slDetail);
    row->addWidget(cbActPulse);
    row->addStretch(1);
    row->addWidget(btnSave);
    layout->addLayout(row);
    lblNoAnswer = new QLabel(panEditor);
    lblNoAnswer->setObjectName(u"lblNoAnswer"_s);
    lblNoAnswer->setWordWrap(true);
    lblNoAnswer->hide();
    layout->addWidget(lblNoAnswer);

    // A month change narrows or widens the day column to that month's maximum, so a day that month
    // cannot have cannot be picked.
    connect(spSettings, &Spinner::valueChanged, this, [this](int column, int value) {
        m_context.bus.KeepConAlive();
        if (column == ClockModuleLogic::MonthColumn)
            spSettings->setMaximum(ClockModuleLogic::DayColumn, ClockModuleLogic::dayMaximum(value));
    });
    connect(slDetail, &SliderSwitch::changed, this, [this] { m_context.bus.KeepConAlive(); });
    connect(btnSave, &TouchButton::clicked, this, &TRTC::btnSaveClick);
    return panEditor;
}

QWidget *TRTC::buildTimePanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"panSetBorder"_s);
    panel->setAccessibleName(u"Moduletijd instellen"_s);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *title = new QLabel(u"Moduletijd instellen"_s, panel);
    title->setObjectName(u"lblSetTitle"_s);
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    // i numbers the fields: it forms the object names cbTime0 to cbTime5 and places them in two
    // rows of three. For example, i = 4 goes to row 1, column 1.
    int i = 0;
    for (const TimeField &field : kTimeFields) {
        auto *box = new QComboBox(panel);
        box->setObjectName(u"cbTime"_s + QString::number(i));
        box->setAccessibleName(QString::fromUtf16(field.name));
        box->setEditable(false); // picked from the list, never typed
        box->setMinimumHeight(44);
        for (int v = field.minimum; v <= field.maximum; ++v)
            box->addItem(i == 0 ? QString::fromUtf16(kWeekdays[v - 1]) : QString::number(v), v);
        grid->addWidget(box, i / 3, i % 3);
        m_timeFields.append(box);
        ++i;
    }
    layout->addLayout(grid);
    auto *row = new QHBoxLayout;
    slTimeKind = new SliderSwitch(panel);
    slTimeKind->setObjectName(u"slTimeKind"_s);
    slTimeKind->setAccessibleName(u"Tijdsbron"_s);
    slTimeKind->setOnCaption(u"PC tijd gebruiken"_s);
    slTimeKind->setOffCaption(u"Eigen tijd gebruiken"_s);
    slTimeKind->setFixedSize(260, 52);
    // Starts on PC time, so the fields follow the clock from construction.
    slTimeKind->setChecked(true, false);
    btnSaveTime = new TouchButton(u"Opslaan"_s, panel);
    btnSaveTime->setObjectName(u"btnSaveTime"_s);
    btnSaveTime->setAccessibleName(u"Tijd opslaan"_s);
    btnSaveTime->setFixedSize(120, 52);
    row->addWidget(slTimeKind);
    row->addStretch(1);
    row->addWidget(btnSaveTime);
    layout->addLayout(row);
    lblPCTime = new QLabel(panel);
    lblPCTime->setObjectName(u"lblPCTime"_s);
    layout->addWidget(lblPCTime);
    connect(btnSaveTime, &TouchButton::clicked, this, &TRTC::btnSaveTimeClick);
    // Switching back to PC time refreshes the fields at once instead of at the next tick.
    connect(slTimeKind, &SliderSwitch::changed, this, [this] {
        m_context.bus.KeepConAlive();
        Timer1Timer();
    });
    return panel;
}

// ---- showing -------------------------------------------------------------------------------------

void TRTC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows started by the program run FormShow. Spontaneous shows from the window system,
    // such as restoring a minimised window, leave the lists and selection as they are.
    if (!event->spontaneous())
        FormShow();
}

void TRTC::FormShow()
{
    m_context.bus.KeepConAlive();
    applyAppearance();
    FillModuleList();
}

void TRTC::applyAppearance()
{
    const SettingsRecord &s = m_context.settings.record();
    // The page background uses the accent colour and the three panels use the background colour,
    // so the panels stand out against the page.
    setBackground(this, s.AccentColor);
    for (QWidget *w : {panTop, panSelect, panRight})
        setBackground(w, s.BackGndColor);
    // This covers every label on the page, the top bar's included, and sets its colour and font
    // size.
    for (QLabel *l : findChildren<QLabel *>()) {
        setTextColor(l, s.TextColor);
        QFont f = l->font();
        f.setPointSize(s.FontSize);
        l->setFont(f);
    }
    QFont pulseFont = cbActPulse->font();
    pulseFont.setPointSize(s.FontSize);
    cbActPulse->setFont(pulseFont);
    // The panel's time in the background colour, as a quiet line.
    setTextColor(lblPCTime, s.BackGndColor == s.AccentColor ? s.TextColor : s.AccentColor);
    for (TouchButton *b : {btnHome, btnShowModules, btnHideModules, btnSettings, btnSave, btnSaveTime})
        styleButton(b, s);
    for (SliderSwitch *sl : {slDetail, slTimeKind})
        styleSlider(sl, s);
    spSettings->setColor(toQColor(s.BackGndColor));
    spSettings->setBorderColor(toQColor(s.AccentColor));
    spSettings->setTextColor(toQColor(s.TextColor));
    spSettings->setSelectedColor(toQColor(s.BackGndColor).darker(115));
    spSettings->setFontSize(s.FontSize);
    styleModuleList(lbModules, s);
    styleList(lbSelection, s);
    lbSelection->setCaptionFontSize(s.FontSize);
    lbSelection->setSelectedCaptionFontSize(s.FontSize);
    // The switch rows are two thirds of the navigation height, but never below 44. For example,
    // NavHeight 90 gives 60, and NavHeight 50 gives 33, which is raised to 44.
    lbSelection->setItemHeight(qMax(44, s.NavHeight * 2 / 3));
}

void TRTC::showModuleList(bool shown)
{
    // The last argument tells the top bar whether toggling the list makes sense, which is only
    // when there is more than one module.
    m_top.showModuleList(panSelect, shown, lbModules->count() > 1);
}

void TRTC::FillModuleList()
{
    // With no modules, a message is shown and the list keeps whatever it held before.
    const QStringList names = m_logic.FillModuleList();
    if (names.isEmpty()) {
        m_context.pages.showMessage(ClockModuleLogic::noClockText());
        return;
    }
    lbModules->beginUpdate();
    lbModules->clear();
    for (const QString &name : names)
        lbModules->addItem(name);
    lbModules->endUpdate();
    lbSelection->show(); // its texts come when a module is chosen
    // A single module is chosen at once and its list hidden. With several modules, the list stays
    // open for a choice.
    if (names.size() == 1) {
        showModuleList(false);
        lbModulesItemSelected(0);
    } else {
        showModuleList(true);
    }
}

void TRTC::lbModulesItemSelected(int index)
{
    // Choosing a module returns the captions of its switches. Any open editor and no-answer text
    // are hidden, because they belonged to the previous module.
    const QStringList texts = m_logic.selectModule(index);
    // The switches get the room; "Klokmodules" brings the list back.
    if (lbModules->count() > 1)
        showModuleList(false);
    lblSelected->setText(m_logic.selectedName());
    lblSelected->setAccessibleName(lblSelected->text());
    showSwitchTexts(texts);
    m_editorStack->hide();
    lblNoAnswer->hide();
    // Every module choice sends the time fields' current values to the module.
    m_logic.SendModuleTime(timeFields());
}

void TRTC::showSwitchTexts(const QStringList &texts)
{
    // Stops at the shorter of the two lengths. Extra texts are ignored, and items without a text
    // keep their old caption.
    for (int i = 0; i < texts.size() && i < lbSelection->count(); ++i)
        lbSelection->setItemCaption(i, texts[i]);
}

// ---- a switch ------------------------------------------------------------------------------------

Entry TRTC::editor() const
{
    // Collects the editor's current values into an entry. The logic gets it on every switch choice
    // and read-out check.
    Entry e;
    e.dow = spSettings->value(ClockModuleLogic::DowColumn);
    e.hour = spSettings->value(ClockModuleLogic::HourColumn);
    e.minute = spSettings->value(ClockModuleLogic::MinuteColumn);
    e.day = spSettings->value(ClockModuleLogic::DayColumn);
    e.month = spSettings->value(ClockModuleLogic::MonthColumn);
    e.enabled = slDetail->isChecked();
    e.pulse = cbActPulse->isChecked();
    return e;
}

void TRTC::setEditor(const Entry &e)
{
    // The month first: the day column's range follows it.
    spSettings->setValue(ClockModuleLogic::MonthColumn, e.month);
    // The maximum is taken from the month the spinner actually holds, and it is set before the
    // day. That way the day is placed within its new range.
    spSettings->setMaximum(ClockModuleLogic::DayColumn,
                           ClockModuleLogic::dayMaximum(spSettings->value(ClockModuleLogic::MonthColumn)));
    spSettings->setValue(ClockModuleLogic::DowColumn, e.dow);
    spSettings->setValue(ClockModuleLogic::HourColumn, e.hour);
    spSettings->setValue(ClockModuleLogic::MinuteColumn, e.minute);
    spSettings->setValue(ClockModuleLogic::DayColumn, e.day);
    slDetail->setChecked(e.enabled, false);
    cbActPulse->setChecked(e.pulse);
}

// While reading, the stack is shown but the editor inside it is hidden, with the busy bar visible
// below. Otherwise the editor is shown.
void TRTC::showReading(bool reading)
{
    Progress->setVisible(reading);
    m_editorStack->setVisible(true);
    panEditor->setVisible(!reading);
    m_editorStack->setCurrentWidget(panEditor);
}

void TRTC::lbSelectionItemSelected(int index)
{
    lblNoAnswer->hide();
    // No entry means the switch is not in use, so the "Niet gebruikt" page takes the editor's
    // place.
    const std::optional<Entry> entry = m_logic.selectSwitch(index, editor());
    if (!entry) {
        Progress->hide();
        m_editorStack->show();
        m_editorStack->setCurrentWidget(panNotUsed);
        return;
    }
    setEditor(*entry);
    btnSave->setEnabled(true);
    // The logic decides whether the entry must first be read from the module. If so, the busy bar
    // shows until CheckReadOut delivers a result.
    showReading(m_logic.isReading());
}

void TRTC::CheckReadOut()
{
    // No result means nothing has been read yet, so the page stays as it is.
    const std::optional<ClockModuleLogic::ReadOut> result = m_logic.CheckReadOut(editor());
    if (!result)
        return;
    lblAction1->setText(result->action1);
    lblAction2->setText(result->action2);
    for (QLabel *l : {lblAction1, lblAction2})
        l->setAccessibleName(l->text());
    setEditor(result->entry);
    showSwitchTexts(result->list);
    showReading(false);
    m_context.bus.KeepConAlive();
}

void TRTC::btnSaveClick()
{
    const Entry e = editor();
    // save returns the updated switch captions. ShowEntry returns the entry as it should be shown,
    // which is put back into the editor.
    showSwitchTexts(m_logic.save(e));
    setEditor(m_logic.ShowEntry(e));
}

// ---- the module's clock --------------------------------------------------------------------------

ClockModuleLogic::ModuleTime TRTC::timeFields() const
{
    // Reads the numeric item data, not the visible text, so the weekday comes back as 1 to 7.
    ClockModuleLogic::ModuleTime t;
    t.weekday = m_timeFields[0]->currentData().toInt();
    t.hour = m_timeFields[1]->currentData().toInt();
    t.minute = m_timeFields[2]->currentData().toInt();
    t.second = m_timeFields[3]->currentData().toInt();
    t.day = m_timeFields[4]->currentData().toInt();
    t.month = m_timeFields[5]->currentData().toInt();
    return t;
}

void TRTC::Timer1Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The label follows the PC clock on every tick, whichever time source is chosen.
    lblPCTime->setText(QLocale::system().toString(now, QLocale::ShortFormat));
    if (!slTimeKind->isChecked())
        return; // "Eigen tijd gebruiken": the fields keep what was picked
    const ClockModuleLogic::ModuleTime t = ClockModuleLogic::ModuleTime::from(now);
    // The values follow kTimeFields' order. A value with no matching item makes findData return
    // -1, which leaves that field with no current item.
    const int values[] = {t.weekday, t.hour, t.minute, t.second, t.day, t.month};
    for (int i = 0; i < m_timeFields.size(); ++i)
        m_timeFields[i]->setCurrentIndex(m_timeFields[i]->findData(values[i]));
}

void TRTC::btnSaveTimeClick()
{
    m_logic.SendModuleTime(timeFields());
}

void TRTC::btnSettingsClick()
{
    m_context.bus.KeepConAlive();
    // Each press toggles the time panel.
    panSetBorder->setVisible(!panSetBorder->isVisible());
}

void TRTC::btnHomeClick()
{
    m_context.bus.KeepConAlive();
    // Closes this page by its own page name.
    m_context.pages.closePage(QString::fromUtf16(PageName));
}
