// The project's buttons on the main screen: the speed buttons in the right-hand panel and the
// communication buttons under the main area, their press and release, their on/off faces and
// the small panel that sets their size.
#include "app/mainscreen.h"

#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "panel/panelsession.h"
#include "panel/settingsstore.h"
#include "platform/logging.h"
#include "platform/shellopener.h"
#include "touch/iconset.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Null until LoadSpeedButtons first builds the scroll area.
QWidget *TMainScreen::speedButtonArea() const
{
    return sbSpeedButtons ? sbSpeedButtons->widget() : nullptr;
}

// Null until LoadSpeedButtons first builds the scroll area.
QWidget *TMainScreen::commButtonArea() const
{
    return sbComSpeedButtons ? sbComSpeedButtons->widget() : nullptr;
}

void TMainScreen::LoadSpeedButtons()
{
    const SettingsRecord &s = settings();
    TDataModuleKVX &data = m_context.data;
    // The sets are cleared and ClickBut dropped before the scroll areas, with their buttons, are
    // deleted, so nothing keeps a pointer to a deleted button.
    m_speedButtons.clear();
    m_commButtons.clear();
    ClickBut = nullptr;

    delete sbSpeedButtons;
    sbSpeedButtons = ProjectButtons::makeScrollArea(panSpeedButtons, u"sbSpeedButtons"_s,
                                                    QMargins(3, 3, 3, 3), toQColor(s.BackGndColor));
    // Made without a parent. setWidget hands it to the scroll area, which deletes it along with
    // the area on the next rebuild.
    auto *speedContent = new QWidget;
    auto *column = new QVBoxLayout(speedContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    DataView &speed = data.cdsMTSpeedBut;
    if (speed.isActive()) {
        // The filter is cleared first, so every row becomes a button whatever a screen last
        // filtered the table to.
        speed.clearFilter();
        // In table order from the top, as buttons docked to the top one after the other.
        for (speed.first(); !speed.eof(); speed.next()) {
            TouchButton *b = ProjectButtons::make(speed, s, speedContent);
            b->setFixedHeight(s.SpeedButHeight);
            b->setTextColor(toQColor(s.TextColor));
            b->setFontSize(s.FontSize);
            b->setPicturePosition(TouchButton::PictureLeft);
            b->setPictureScaling(TouchButton::PictureStretched);
            // A button starts with the off picture that its Dim field selects. redrawFaces later
            // switches it as the state changes.
            b->setPicture(iconSet().off().icon(ProjectButtons::field(speed, u"Dim").toInt()));
            connect(b, &TouchButton::pressed, this, [this, b] { btnSpeedButMouseDown(b); });
            connect(b, &TouchButton::released, this, &TMainScreen::btnSpeedButMouseUp);
            column->addWidget(b);
            m_speedButtons.add(b, true);
        }
    }
    // The stretch after the last button keeps the column packed at the top.
    column->addStretch(1);
    sbSpeedButtons->setWidget(speedContent);

    delete sbComSpeedButtons;
    sbComSpeedButtons = ProjectButtons::makeScrollArea(panCommButtons, u"sbComSpeedButtons"_s,
                                                       QMargins(5, 10, 5, 10), toQColor(s.BackGndColor));
    auto *commContent = new QWidget;
    auto *row = new QHBoxLayout(commContent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    DataView &comm = data.cdsMTCommBut;
    if (comm.isActive()) {
        comm.clearFilter();
        for (comm.first(); !comm.eof(); comm.next()) {
            TouchButton *b = ProjectButtons::make(comm, s, commContent);
            // Communication buttons sit side by side, so ComButHeight sets their width here.
            b->setFixedWidth(s.ComButHeight);
            b->setTextColor(toQColor(s.AccentColor));
            b->setFontSize(s.ComSpeedBFontSize);
            connect(b, &TouchButton::pressed, this, [this, b] { btnCommButMouseDown(b); });
            connect(b, &TouchButton::released, this, &TMainScreen::btnCommButMouseUp);
            row->addWidget(b);
            m_commButtons.add(b, false);
        }
    }
    row->addStretch(1);
    sbComSpeedButtons->setWidget(commContent);

    // With DumpConnection on, every rebuild asks for a fresh status poll.
    if (s.DumpConnection)
        AskStatusScreen();
}

void TMainScreen::sendAll(const QList<Telegram> &telegrams)
{
    for (const Telegram &t : telegrams)
        SendData(t);
}

void TMainScreen::btnSpeedButMouseDown(TouchButton *button)
{
    KeepConAlive();
    // The pressed button is remembered, so the release is sent for the same button.
    ClickBut = button;
    const ButtonActions::Result press = m_speedActions.press(button->objectName());
    // A non-empty startIt is opened through the shell, maximised, before the press telegrams go
    // out.
    if (!press.startIt.isEmpty()) // StartSpeedButProgram
        m_context.platform.shell.open(press.startIt, ShellOpener::ShowMode::Maximized);
    sendAll(press.telegrams); // SendSpeedActions
}

void TMainScreen::btnSpeedButMouseUp()
{
    // If the buttons were rebuilt between press and release, ClickBut is null and no release
    // telegrams are sent.
    if (ClickBut)
        sendAll(m_speedActions.release(ClickBut->objectName()).telegrams);
}

void TMainScreen::btnCommButMouseDown(TouchButton *button)
{
    KeepConAlive();
    ClickBut = button;
    const ButtonActions::Result press = m_commActions.press(button->objectName());
    // For communication buttons, startIt is an address, opened in the main area's web page instead
    // of through the shell.
    if (!press.startIt.isEmpty()) {
        ShowWebPage();
        openCommButPage(press.startIt); // OpenCommButPage
    }
    sendAll(press.telegrams); // SendCommActions
}

void TMainScreen::btnCommButMouseUp()
{
    if (ClickBut)
        sendAll(m_commActions.release(ClickBut->objectName()).telegrams);
}

void TMainScreen::SetFonts()
{
    m_session.SetFonts();
}

void TMainScreen::redrawFaces()
{
    TDataModuleKVX &data = m_context.data;
    // Speed buttons change picture from the icon set. Communication buttons change bevel, choosing
    // between red and the accent colour.
    m_speedButtons.applyPictures(data.cdsMTSpeedButFont, iconSet());
    m_commButtons.applyBevels(data.cdsMTCommButFont, toQColor(ColorCodec::clRed),
                              toQColor(settings().AccentColor));
}

void TMainScreen::Check4AddMembers()
{
    RTCPResent = false;
    TSMPResent = false;
    DMXPResent = false;
    DataView &add = m_context.data.cdsMTAddMembers;
    if (add.isActive()) {
        // Every module counts, whatever kind a screen last filtered the table to.
        add.clearFilter();
        for (add.first(); !add.eof(); add.next()) {
            // The first three characters of a module's Version give its kind. Example: a value
            // starting "TSM" marks a thermostat. Other prefixes are ignored.
            const QString kind = ProjectButtons::field(add, u"Version").toString().left(3);
            if (kind == u"RTC"_s)
                RTCPResent = true;
            else if (kind == u"TSM"_s)
                TSMPResent = true;
            else if (kind == u"DMX"_s)
                DMXPResent = true;
        }
    }
    dockIcon(u"imgClock"_s)->setVisible(RTCPResent);
    dockIcon(u"imgRGB"_s)->setVisible(DMXPResent);
    dockIcon(u"imgThermo"_s)->setVisible(TSMPResent);
    // The label is only ever shown here, never hidden, so it stays shown after a switch to a
    // project without a thermostat.
    if (TSMPResent)
        lblTemp->show();
    panThermo->setProperty("shownInPopup", TSMPResent);

    DataView &comm = m_context.data.cdsMTCommBut;
    DataView &speed = m_context.data.cdsMTSpeedBut;
    if (comm.isActive())
        comm.clearFilter();
    if (speed.isActive())
        speed.clearFilter();
    // A panel is hidden when its table is not open or has no rows, so an empty project shows
    // neither button panel.
    panCommButtons->setVisible(comm.isActive() && comm.recordCount() > 0);
    panSpeedButtons->setVisible(speed.isActive() && speed.recordCount() > 0);
    // The dock icons shown just changed, so the dock is centred again.
    CenterDock();
}

// ---- the small settings panel --------------------------------------------------------------

void TMainScreen::buildSmallSettingsPanel()
{
    panSmallSettings = new QWidget(this);
    panSmallSettings->setObjectName(u"panSmallSettings"_s);
    panSmallSettings->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(panSmallSettings);
    layout->setContentsMargins(12, 8, 12, 8);
    // Each spinner gets a caption above it and one column stepping by 1 between the given minimum
    // and maximum.
    auto addSpinner = [&](const QString &caption, const QString &name, int minimum, int maximum) {
        auto *box = new QVBoxLayout;
        auto *label = new QLabel(caption, panSmallSettings);
        label->setObjectName(u"lbl"_s + name);
        auto *spinner = new Spinner(panSmallSettings);
        spinner->setObjectName(name);
        spinner->setAccessibleName(caption);
        spinner->addColumn(minimum, maximum, 1, true);
        spinner->setFixedSize(110, 120);
        box->addWidget(label, 0, Qt::AlignHCenter);
        box->addWidget(spinner);
        layout->addLayout(box);
        return spinner;
    };
    // The ranges bound the sizes: 50–250 for communication buttons, 15–100 for speed buttons.
    spCombbHeight = addSpinner(u"Comm toetsen"_s, u"spCombbHeight"_s, 50, 250);
    spSpeedbHeight = addSpinner(u"Sneltoetsen"_s, u"spSpeedbHeight"_s, 15, 100);
    connect(spCombbHeight, &Spinner::valueChanged, this,
            [this](int, int value) { spCombbHeightSelectedValueChanged(value); });
    connect(spSpeedbHeight, &Spinner::valueChanged, this,
            [this](int, int value) { spSpeedbHeightSelectedValueChanged(value); });
    panSmallSettings->adjustSize();
    panSmallSettings->hide();
    connect(btnSettings, &TouchButton::clicked, this, &TMainScreen::btnSettingsClick);
}

void TMainScreen::btnSettingsClick()
{
    // The first tap opens the panel, loaded with the current sizes. The second tap closes it and
    // rebuilds the buttons with the new sizes, then asks for a poll to redraw their state.
    if (!panSmallSettings->isVisible()) {
        const SettingsRecord &s = settings();
        spCombbHeight->setValue(0, s.ComButHeight);
        spSpeedbHeight->setValue(0, s.SpeedButHeight);
        panSmallSettings->adjustSize();
        // Right-aligned 8 px from the window edge, just below the top bar and the accent strip (62
        // + 8 = 70 px down).
        panSmallSettings->move(width() - panSmallSettings->width() - 8,
                               panTop->height() + panAccent->height());
        panSmallSettings->raise();
        panSmallSettings->show();
        return;
    }
    panSmallSettings->hide();
    LoadSpeedButtons();
    AskStatusScreen();
}

void TMainScreen::spCombbHeightSelectedValueChanged(int value)
{
    // Each spinner change is stored at once. The buttons change size only when the panel closes.
    m_context.settings.write(u"Sett"_s, u"ComButHeight"_s, value);
}

void TMainScreen::spSpeedbHeightSelectedValueChanged(int value)
{
    m_context.settings.write(u"Sett"_s, u"SpeedButHeight"_s, value);
}
