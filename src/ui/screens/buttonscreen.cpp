/*
 * Builds the button screen: a top bar with home, minimise, refresh and settings buttons, a clock
 * and a poll progress bar, above a splitter that holds the navigation list and a scrolling grid of
 * project buttons. Choosing a navigation entry tells ButtonScreenLogic which record is current,
 * and SetButtons then lays out the grid that the logic computes for the button pane's width. The
 * grid reuses one pool of buttons across rebuilds. Presses and releases go to the logic by button
 * object name, and its poll signals drive the progress bar and lock input while a poll runs.
 * Non-spontaneous show and hide events run FormShow and FormClose, and the settings record
 * supplies the sizes, colours and flags.
 */
#include "screens/buttonscreen.h"

#include "app/appearance.h"
#include "app/pagehost.h"
#include "data/datamodulekvx.h"
#include "panel/busport.h"
#include "panel/panelclock.h"
#include "panel/settingsstore.h"
#include "platform/logging.h"
#include "touch/fingerscrollarea.h"
#include "touch/iconset.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Row margins of 6 above and below leave 70 - 12 = 58 pixels, enough for the 56-pixel square top
// buttons.
constexpr int kTopBarHeight = 70;
constexpr int kTopButtonSize = 56;

// Gives the name's position in IconSet::names(), or -1 when the name is not there.
int iconIndex(const QString &name)
{
    return int(IconSet::names().indexOf(name));
}

} // namespace

using Appearance::setBackground;

TButtonScreen::TButtonScreen(ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_logic(context.bus, context.data, context.settings, context.platform)
{
    // The page host gets the same string from StartAutoNav and btnHomeClick, so those calls reach
    // this page.
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"Knoppen"_s);
    // The lambda holds the bus by reference, so the bus must outlive m_buttons.
    m_buttons.setConfirmed(
        [&bus = context.bus](int address, int group) { return bus.isStateConfirmed(address, group); });
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The top bar has to exist before the constructor's end, which connects the clock to lblTime
    // and sets its first text.
    buildTopBar();
    root->addWidget(panTop);

    splSplitter = new QSplitter(Qt::Horizontal, this);
    splSplitter->setObjectName(u"splSplitter"_s);
    // Neither pane can be dragged down to zero width.
    splSplitter->setChildrenCollapsible(false);
    panNavigation = new QWidget(splSplitter);
    panNavigation->setObjectName(u"panNavigation"_s);
    auto *navLayout = new QVBoxLayout(panNavigation);
    navLayout->setContentsMargins(0, 0, 0, 0);
    lbNav = new TouchListBox(panNavigation);
    lbNav->setObjectName(u"lbNav"_s);
    lbNav->setAccessibleName(u"Navigatie"_s);
    lbNav->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    navLayout->addWidget(lbNav);
    panButtons = new QWidget(splSplitter);
    panButtons->setObjectName(u"panButtons"_s);
    auto *buttonsLayout = new QVBoxLayout(panButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    splSplitter->addWidget(panNavigation);
    splSplitter->addWidget(panButtons);
    // On a resize all extra width goes to the button pane, and the navigation list keeps its
    // width.
    splSplitter->setStretchFactor(0, 0);
    splSplitter->setStretchFactor(1, 1);
    root->addWidget(splSplitter, 1);

    buildSettingsPanel();

    // This object now sees panButtons' events before the pane does.
    panButtons->installEventFilter(this);
    connect(lbNav, &TouchListBox::itemSelected, this, &TButtonScreen::lbNavItemSelected);
    connect(lbNav, &TouchListBox::itemPictureTouched, this, &TButtonScreen::lbNavItemImageClick);
    connect(splSplitter, &QSplitter::splitterMoved, this, [this] {
        // A dragged splitter: the new width is the navigation width.
        m_logic.setNavWidth(panNavigation->width());
        // SetButtons reads panButtons' new width, so the grid's columns follow the drag.
        SetButtons();
        m_context.bus.SetFonts();
    });
    connect(&m_logic, &ButtonScreenLogic::pollStarted, this, &TButtonScreen::pollStarted);
    // Each poll step moves the bar to that position within the range set by pollStarted.
    connect(&m_logic, &ButtonScreenLogic::pollStepped, this,
            [this](int position) { Progress->setValue(position); });
    connect(&m_logic, &ButtonScreenLogic::pollFinished, this, &TButtonScreen::pollFinished);
    connect(&m_context.bus, &BusPort::facesChanged, this, &TButtonScreen::SetFonts);
    connect(&m_context.bus, &BusPort::autoNavRequested, this, &TButtonScreen::StartAutoNav);
    connect(&m_context.clock, &PanelClock::textChanged, lblTime, &QLabel::setText);
    // The signal fires only on a change, so the current text is set once here.
    lblTime->setText(m_context.clock.text());
}

TButtonScreen::~TButtonScreen() = default;

void TButtonScreen::buildTopBar()
{
    panTop = new QWidget(this);
    panTop->setObjectName(u"panTop"_s);
    panTop->setFixedHeight(kTopBarHeight);
    auto *row = new QHBoxLayout(panTop);
    row->setContentsMargins(8, 6, 8, 6);
    auto topButton = [this](const QString &objectName, const QString &name, const QString &picture) {
        auto *b = new TouchButton(panTop);
        b->setObjectName(objectName);
        b->setAccessibleName(name);
        b->setToolTip(name);
        b->setFixedSize(kTopButtonSize, kTopButtonSize);
        b->setPicturePosition(TouchButton::PictureCenter);
        b->setPictureScaling(TouchButton::PictureFitted);
        // Every top button takes its picture from the "off" icon set.
        b->setPicture(m_context.icons.off().icon(iconIndex(picture)));
        return b;
    };
    btnHome = topButton(u"btnHome"_s, u"Home"_s, u"HuisAlgemeen"_s);
    btnMinimize = topButton(u"btnMinimize"_s, u"Minimaliseren"_s, u"PijlNeer"_s);
    btnRefresh = topButton(u"btnRefresh"_s, u"Vernieuwen"_s, u"Status"_s);
    btnSettings = topButton(u"btnSettings"_s, u"Instellingen"_s, u"Opslaan"_s);
    lblTime = new QLabel(panTop);
    lblTime->setObjectName(u"lblTime"_s);
    Progress = new QProgressBar(panTop);
    Progress->setObjectName(u"Progress"_s);
    Progress->setAccessibleName(u"Status opvragen"_s);
    Progress->setTextVisible(false);
    Progress->setFixedSize(200, 10);
    // The bar stays hidden until pollStarted shows it.
    Progress->hide();
    row->addWidget(btnHome);
    row->addSpacing(12);
    row->addWidget(lblTime);
    // The stretches on both sides centre the progress bar between the clock and the right-hand
    // buttons.
    row->addStretch(1);
    row->addWidget(Progress);
    row->addStretch(1);
    row->addWidget(btnRefresh);
    row->addWidget(btnMinimize);
    row->addWidget(btnSettings);
    connect(btnHome, &TouchButton::clicked, this, &TButtonScreen::btnHomeClick);
    connect(btnMinimize, &TouchButton::clicked, this, &TButtonScreen::btnMinimizeClick);
    connect(btnRefresh, &TouchButton::clicked, this, &TButtonScreen::btnRefreshClick);
    connect(btnSettings, &TouchButton::clicked, this, &TButtonScreen::btnSettingsClick);
}

// Matches the accessible names given in buildTopBar, such as "Home", and returns nullptr when none
// of the four buttons matches.
TouchButton *TButtonScreen::topButton(const QString &accessibleName) const
{
    for (TouchButton *b : {btnHome, btnMinimize, btnRefresh, btnSettings}) {
        if (b->accessibleName() == accessibleName)
            return b;
    }
    return nullptr;
}

// ---- navigation ----------------------------------------------------------------------------------

void TButtonScreen::FillNavList()
{
    const SettingsRecord &s = m_context.settings.record();
    // The items are kept so that StartAutoNav can later turn a caption into a list row.
    m_navItems = m_logic.navItems();
    // The clear, the style changes and the additions are grouped in one begin/end update.
    lbNav->beginUpdate();
    lbNav->clear();
    lbNav->setItemHeight(s.NavHeight);
    lbNav->setCaptionFontSize(s.FontSize);
    // The chosen row's caption is 4 points larger, so a FontSize of 12 gives 16.
    lbNav->setSelectedCaptionFontSize(s.FontSize + 4);
    lbNav->setCaptionColor(toQColor(s.TextColor));
    lbNav->setSelectedCaptionColor(toQColor(s.TextColor));
    // The chosen screen stands out by its larger caption on a lighter face; its text stays
    // TextColor, so the face must stay light enough to read it on.
    lbNav->setSelectedColor(toQColor(s.BackGndColor).lighter(118));
    // The picture fills the row less 20 pixels, matching the margin of 10 on each side. A
    // NavHeight of 60 gives 40, and any NavHeight of 20 or less gives 0.
    lbNav->setPictureSize(qMax(0, s.NavHeight - 20));
    lbNav->setPictureMargin(10);
    for (const ButtonScreenLogic::NavItem &item : std::as_const(m_navItems))
        lbNav->addItem(item.caption, {}, m_context.icons.off().icon(item.image));
    lbNav->endUpdate();
}

// recNo counts from 1. Each call rebuilds the grid before polling, so the poll and the faces apply
// to the new buttons.
void TButtonScreen::SelectNavItem(int recNo)
{
    m_logic.selectNavRecord(recNo);
    SetButtons();
    if (m_context.settings.record().DumpConnection)
        StartStatusPoll();
    // Queued events get to run before the bus refreshes its faces.
    QCoreApplication::processEvents();
    m_context.bus.SetFonts();
}

void TButtonScreen::lbNavItemSelected(int index)
{
    // List rows count from 0 and records from 1, so row 0 selects record 1.
    SelectNavItem(index + 1);
}

void TButtonScreen::lbNavItemImageClick(int index)
{
    SelectNavItem(index + 1);
    // A touch on the picture also moves the list's highlight to that row, which lbNavItemSelected
    // does not do.
    lbNav->setSelectedIndex(index);
}

// ---- the grid ------------------------------------------------------------------------------------

void TButtonScreen::SetButtons()
{
    const SettingsRecord &s = m_context.settings.record();
    // A button held while the grid is rebuilt is let go first: its press keeps its release.
    if (ClickBut && ClickBut->isDown())
        ClickBut->cancelPress();
    // ClickBut is cleared so that a later release cannot reach a button that now has another name.
    ClickBut = nullptr;
    // Registrations and the visible list are rebuilt below, while m_pool keeps its widgets.
    m_buttons.clear();
    m_gridButtons.clear();

    if (!sbButtons) {
        // The scroll box and its buttons are made once and filled anew each time: a switch of
        // navigation screen then costs no widgets made and destroyed, only what shows changes.
        sbButtons = new FingerScrollArea(panButtons);
        sbButtons->setObjectName(u"sbButtons"_s);
        sbButtons->setFrameShape(QFrame::NoFrame);
        sbButtons->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A thin bar, and only when the grid is taller than the area: a finger scrolls the grid
        // itself, and the columns keep the whole width they are computed for.
        sbButtons->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The bar is kept 8 pixels wide.
        sbButtons->verticalScrollBar()->setFixedWidth(8);
        auto *content = new QWidget;
        content->setObjectName(u"sbButtonsContent"_s);
        sbButtons->setWidget(content);
        sbButtons->follow(content);
        panButtons->layout()->addWidget(sbButtons);
    }
    QWidget *content = sbButtons->widget();
    setBackground(sbButtons, s.BackGndColor);
    setBackground(sbButtons->viewport(), s.BackGndColor);
    setBackground(content, s.BackGndColor);
    // Hidden while it is filled.
    content->setUpdatesEnabled(false);

    // Without this step the width read next could be the width from before a splitter or window
    // change.
    layout()->activate(); // the button area's width is the grid's
    const int width = panButtons->width();
    m_gridWidth = width;
    const ButtonScreenLogic::Grid grid = m_logic.grid(width);
    // The content has exactly the pane's width, so only a grid taller than the viewport scrolls,
    // and only vertically.
    content->setFixedSize(width, grid.contentHeight);
    for (qsizetype i = 0; i < grid.buttons.size(); ++i) {
        const ButtonScreenLogic::GridButton &g = grid.buttons[i];
        // The pool grows only as far as needed. With 10 pooled buttons a 12-button grid makes 2
        // more, and an 8-button grid hides pool entries 8 and 9 in the loop after this one.
        if (i == m_pool.size()) {
            TouchButton *made = ProjectButtons::make(g.name, g.caption, s, content);
            // Pressed carries the button in the lambda, and released needs no argument because
            // ClickBut remembers which button was pressed.
            connect(made, &TouchButton::pressed, this, [this, made] { btnButMouseDown(made); });
            connect(made, &TouchButton::released, this, &TButtonScreen::btnButMouseUp);
            sbButtons->follow(made);
            m_pool.append(made);
        }
        TouchButton *b = m_pool[i];
        ProjectButtons::setLook(b, g.name, g.caption, s);
        b->setTextColor(toQColor(s.TextColor));
        b->setFontSize(s.FontSize);
        b->setPictureScaling(TouchButton::PictureFitted);
        // Single buttons put the picture left of the caption, and the other layout puts it above.
        if (s.UseSingleButtons) {
            b->setPicturePosition(TouchButton::PictureLeft);
            b->setPictureAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            b->setPicturePosition(TouchButton::PictureTop);
            b->setPictureAlignment(Qt::AlignCenter);
        }
        // Each button starts with its dim "off" picture and an inactive face, since a reused
        // button may still show an earlier state. SetFonts then applies the real states.
        b->setPicture(m_context.icons.off().icon(g.dim));
        b->setProperty("faceActive", false);
        ProjectButtons::placeInGrid(b, g.cell);
        b->setVisible(g.visible);
        m_buttons.add(b, true);
        m_gridButtons.append(b);
    }
    for (qsizetype i = grid.buttons.size(); i < m_pool.size(); ++i)
        m_pool[i]->hide();
    // The faces as the states stand, so that the grid is painted once, and right.
    SetFonts();
    // Every rebuild starts scrolled to the top.
    sbButtons->verticalScrollBar()->setValue(0);
    content->setUpdatesEnabled(true);
    sbButtons->show();
}

QList<TouchButton *> TButtonScreen::gridButtons() const
{
    return m_gridButtons;
}

TouchButton *TButtonScreen::gridButton(const QString &name) const
{
    for (TouchButton *b : m_gridButtons) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

void TButtonScreen::btnButMouseDown(TouchButton *button)
{
    ClickBut = button;
    // The logic is told the button's object name, and the release later sends the same name.
    m_logic.press(button->objectName());
}

void TButtonScreen::btnButMouseUp()
{
    // A release with no ClickBut, for example after SetButtons cancelled the press, reaches the
    // logic as nothing.
    if (ClickBut)
        m_logic.release(ClickBut->objectName());
}

void TButtonScreen::SetFonts()
{
    const SettingsRecord &s = m_context.settings.record();
    // Without on/off colours the pictures are applied with no colour set. With them, the on and
    // off text and bevel colours are passed together.
    if (!s.btnOnOffColors) {
        m_buttons.applyPictures(m_context.data.cdsMTButFont, m_context.icons);
        return;
    }
    const ProjectButtonSet::Colours colours{toQColor(s.btnTextColorOn), toQColor(s.btnTextColorOff),
                                            toQColor(s.btnBevelColorOn), toQColor(s.btnBevelColorOff)};
    m_buttons.applyPictures(m_context.data.cdsMTButFont, m_context.icons, &colours);
}

// ---- the poll ------------------------------------------------------------------------------------

void TButtonScreen::pollStarted(int maximum)
{
    // The range runs from 0 to the step count that the logic announces.
    Progress->setRange(0, maximum);
    Progress->setValue(0);
    Progress->show();
    // Buttons and navigation stay disabled until pollFinished, so nothing is pressed or switched
    // during a poll.
    panButtons->setEnabled(false);
    lbNav->setEnabled(false);
}

void TButtonScreen::pollFinished()
{
    Progress->hide();
    panButtons->setEnabled(true);
    lbNav->setEnabled(true);
}

// ---- home ----------------------------------------------------------------------------------------

void TButtonScreen::StartAutoNav()
{
    const SettingsRecord &s = m_context.settings.record();
    // Nothing is done when the screen already shows home, or when no main navigation is
    // configured.
    if (m_logic.isAtHome() && isVisible())
        return;
    if (s.TouchMainNav.isEmpty())
        return;
    if (s.DumpConnection)
        StartStatusPoll(); // its ticks run after the switch below
    m_context.bus.SetFonts();
    m_context.pages.showPage(QString::fromUtf16(PageName));
    // An empty caption stands for "no home found", and listIndexFor looks it up among the cached
    // navigation items.
    const QString caption = m_logic.locateHome().value_or(QString());
    SetButtons();
    lbNav->beginUpdate();
    lbNav->setSelectedIndex(ButtonScreenLogic::listIndexFor(m_navItems, caption));
    lbNav->endUpdate();
}

// ---- the top bar ---------------------------------------------------------------------------------

void TButtonScreen::btnHomeClick()
{
    // Each top-bar action first keeps the bus connection alive.
    m_context.bus.KeepConAlive();
    m_context.pages.closePage(QString::fromUtf16(PageName));
}

void TButtonScreen::btnMinimizeClick()
{
    m_context.bus.KeepConAlive();
    window()->showMinimized();
}

void TButtonScreen::btnRefreshClick()
{
    m_context.bus.KeepConAlive();
    StartStatusPoll();
}

// ---- show, close, resize -------------------------------------------------------------------------

void TButtonScreen::FormShow()
{
    // Loading is set for the whole of the show and cleared at its end.
    m_logic.Loading = true;
    // The list is filled on the first show. With DumpConnection it is filled again on every show,
    // so the first show fills it twice.
    if (First) {
        First = false;
        FillNavList();
    }
    applyAppearance();
    const SettingsRecord &s = m_context.settings.record();
    // With DumpConnection every navigation choice already polls, so the refresh button is hidden.
    btnRefresh->setVisible(!s.DumpConnection);
    btnMinimize->setVisible(s.AMinimalise);
    if (s.DumpConnection)
        FillNavList();
    m_logic.Loading = false;
}

void TButtonScreen::FormClose()
{
    // Buttons hidden here return with the next SetButtons.
    if (m_context.settings.record().DumpConnection) {
        for (TouchButton *b : std::as_const(m_gridButtons))
            b->hide(); // they come back with the next SetButtons
    }
    m_context.bus.SetFonts();
}

void TButtonScreen::applyAppearance()
{
    const SettingsRecord &s = m_context.settings.record();
    setBackground(this, s.AccentColor);
    setBackground(panTop, s.BackGndColor);
    setBackground(panButtons, s.BackGndColor);
    lbNav->setColor(toQColor(s.BackGndColor));
    lbNav->setItemColor(toQColor(s.BackGndColor));
    lbNav->setItemBorderColor(toQColor(s.AccentColor));
    Appearance::setTextColor(lblTime, s.TextColor);
    QFont font = lblTime->font();
    font.setPointSize(s.FontSize);
    lblTime->setFont(font);
    for (TouchButton *b : {btnHome, btnMinimize, btnRefresh, btnSettings}) {
        b->setColor(toQColor(s.BackGndColor));
        b->setBevelColor(toQColor(s.AccentColor));
        b->setRounding(s.btnRounding);
    }
    splSplitter->setStyleSheet(
        u"QSplitter::handle { background: %1; }"_s.arg(toQColor(s.AccentColor).name()));
    // The second pane gets the rest of the width, at least 1. A splitter 1024 wide with a NavWidth
    // of 250 gets sizes of 250 and 774.
    splSplitter->setSizes({s.NavWidth, qMax(1, splSplitter->width() - s.NavWidth)});
    applySplitterWidth();
}

void TButtonScreen::applySplitterWidth()
{
    // The wide navigation setting uses a 30-pixel handle that is easy to drag with a finger.
    // Otherwise the handle is 3 pixels.
    splSplitter->setHandleWidth(m_context.settings.record().UseWideNav ? 30 : 3);
}

void TButtonScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events sent by the window system, such as a restore from minimised, do not rerun
    // FormShow. Only shows made by the application do.
    if (!event->spontaneous())
        FormShow();
}

void TButtonScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TButtonScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The settings panel is placed again after every resize.
    placeSettingsPanel();
}
