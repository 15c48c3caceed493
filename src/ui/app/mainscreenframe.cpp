// The frame around the project's buttons: the dock, the clock line, the thermostat pop-up, the
// main area and the door-station launcher.
#include "app/mainscreen.h"

#include "app/mainarea.h"
#include "app/pagehost.h"
#include "bus/gatewaylink.h"
#include "data/datamodulekvx.h"
#include "panel/clockline.h"
#include "panel/panelclock.h"
#include "panel/panelsession.h"
#include "panel/settingsstore.h"
#include "panel/thermostatcomfort.h"
#include "platform/logging.h"
#include "platform/processcontrol.h"
#include "platform/shellopener.h"
#include "touch/iconset.h"
#include "touch/popuppanel.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct DockEntry
{
    // Stored as UTF-16 literals; buildDock turns each into a QString with QString::fromUtf16.
    const char16_t *objectName;
    const char16_t *accessibleName;
    const char16_t *picture; // an entry of the icon set
    // A member function of TMainScreen that takes no arguments; buildDock connects it to the
    // icon's click.
    void (TMainScreen::*handler)();
};

// Left to right, with a gap after the door station.
const DockEntry kDock[] = {
    {u"imgButtons", u"Knoppen", u"HuisAlgemeen", &TMainScreen::imgButtonsClick},
    {u"imgThermo", u"Thermostaat", u"Verwarming", &TMainScreen::imgThermoClick},
    {u"imgClock", u"Klokmodule", u"Klokscherm", &TMainScreen::imgClockClick},
    {u"imgRGB", u"RGB-verlichting", u"Sfeer", &TMainScreen::imgRGBClick},
    {u"imgMusic", u"Muziek", u"Muziek", &TMainScreen::imgMusicClick},
    {u"imgSiedle", u"Deurstation", u"Bel", &TMainScreen::imgSiedleClick},
    {u"imgRefresh", u"Vernieuwen", u"Status", &TMainScreen::imgRefreshClick},
    {u"imgCleaning", u"Reinigen", u"Help", &TMainScreen::imgCleaningClick},
    {u"imgSettings", u"Instellingen", u"Opslaan", &TMainScreen::imgSettingsClick},
    {u"imgUpdate", u"Update", u"PijlOp", &TMainScreen::imgUpdateClick},
    {u"imgMinimize", u"Minimaliseren", u"PijlNeer", &TMainScreen::imgMinimizeClick},
    {u"imgExit", u"Afsluiten", u"AanUit", &TMainScreen::imgExitClick},
};

// The width and height in pixels of every dock icon.
constexpr int kDockIconSize = 84;

} // namespace

void TMainScreen::buildDock()
{
    panDock = new QWidget(panBottom);
    panDock->setObjectName(u"panDock"_s);
    auto *row = new QHBoxLayout(panDock);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(6);
    const QStringList names = IconSet::names();
    // The icons are added in kDock order, so the table order is the order on screen.
    for (const DockEntry &entry : kDock) {
        const QString objectName = QString::fromUtf16(entry.objectName);
        // imgRefresh comes right after imgSiedle in kDock, so the 15-pixel spacing lands between
        // those two icons.
        if (objectName == u"imgRefresh"_s)
            row->addSpacing(15);
        auto *icon = new TouchButton(panDock);
        icon->setObjectName(objectName);
        icon->setAccessibleName(QString::fromUtf16(entry.accessibleName));
        icon->setToolTip(icon->accessibleName());
        icon->setFixedSize(kDockIconSize, kDockIconSize);
        icon->setBevel(false);
        icon->setPicturePosition(TouchButton::PictureCenter);
        icon->setPictureScaling(TouchButton::PictureFitted);
        // The picture is found by its position in IconSet::names(), taken from the set's off
        // variant.
        icon->setPicture(iconSet().off().icon(int(names.indexOf(QString::fromUtf16(entry.picture)))));
        const auto handler = entry.handler;
        // The member pointer is captured by value, so each icon's lambda calls its own entry's
        // handler.
        connect(icon, &TouchButton::clicked, this, [this, handler] { (this->*handler)(); });
        row->addWidget(icon);
    }
    // Shown by their rules: the special modules, the settings and the update check.
    for (const auto *name :
         {u"imgThermo", u"imgClock", u"imgRGB", u"imgMusic", u"imgSiedle", u"imgUpdate", u"imgMinimize"})
        dockIcon(QString::fromUtf16(name))->hide();
    panBottom->installEventFilter(this);
}

// Only direct children of panDock are searched. Callers use the result without a null check, so
// the name they pass must be one of kDock's objectName values.
TouchButton *TMainScreen::dockIcon(const QString &objectName) const
{
    return panDock->findChild<TouchButton *>(objectName, Qt::FindDirectChildrenOnly);
}

void TMainScreen::CenterDock()
{
    // Showing or hiding icons changes the dock's width, so adjustSize runs first to give the new
    // width before centring. For example, a 1280-wide screen and a 900-wide dock put the dock at x
    // = 190.
    panDock->adjustSize();
    panDock->move((width() - panDock->width()) / 2, (panBottom->height() - panDock->height()) / 2);
}

// Only the music, door-station and minimise icons follow the settings here. After changing their
// visibility, the dock is centred again.
void TMainScreen::FormActivate()
{
    m_session.link().resetInactivityCount();
    const SettingsRecord &s = settings();
    dockIcon(u"imgMusic"_s)->setVisible(s.DispNuvo);
    dockIcon(u"imgSiedle"_s)->setVisible(s.DispSiedle);
    dockIcon(u"imgMinimize"_s)->setVisible(s.AMinimalise);
    CenterDock();
}

// The action is skipped while the status screen is up or before ProgramStarted is set.
// KeepConAlive runs in both cases, so even an ignored tap keeps the connection alive.
void TMainScreen::dockAction(const std::function<void()> &action)
{
    if (!StatusScreen() && ProgramStarted)
        action();
    KeepConAlive();
}

void TMainScreen::showScreen(const char16_t *page)
{
    m_context.pages.showPage(QString::fromUtf16(page));
}

// The screens these icons open are pages of the window, registered by their screens.
void TMainScreen::imgButtonsClick()
{
    dockAction([this] { showScreen(ButtonScreenPage); });
}

void TMainScreen::imgThermoClick()
{
    dockAction([this] { showScreen(ThermostatPage); });
}

void TMainScreen::imgClockClick()
{
    dockAction([this] { showScreen(ClockPage); });
}

void TMainScreen::imgRGBClick()
{
    dockAction([this] { showScreen(RgbPage); });
}

void TMainScreen::imgMusicClick()
{
    dockAction([this] { showScreen(PlayerPage); });
}

void TMainScreen::imgRefreshClick()
{
    dockAction([this] {
        SetConnection();
        AskStatusScreen();
    });
}

void TMainScreen::imgCleaningClick()
{
    dockAction([this] { showScreen(CleaningPage); });
}

void TMainScreen::imgSettingsClick()
{
    dockAction([this] {
        // With EndUserOnly, the access code page comes first. EUSettings is set and EUClose
        // cleared, so accessCodeAction reports Settings. imgExitClick sets the flags the other way
        // round.
        if (settings().EndUserOnly) {
            EUSettings = true;
            EUClose = false;
            ShowAccessCodeForm();
        } else {
            ShowSettingsForm();
        }
    });
}

void TMainScreen::imgUpdateClick()
{
    dockAction([this] {
        m_context.pages.showMessage(
            u"Er is een nieuwere versie beschikbaar.\nHet downloaden zal starten als je dit "
            u"programma afsluit."_s);
    });
}

void TMainScreen::imgMinimizeClick()
{
    dockAction([this] { window()->showMinimized(); });
}

void TMainScreen::imgExitClick()
{
    dockAction([this] {
        if (settings().EndUserOnly) {
            EUClose = true;
            EUSettings = false;
            ShowAccessCodeForm();
        } else {
            DoTheClose();
        }
    });
}

void TMainScreen::ShowAccessCodeForm()
{
    showScreen(AccessCodePage);
}

AccessCodeEntry::Action TMainScreen::accessCodeAction() const
{
    // EUClose is checked first, so Close wins if both flags are set.
    if (EUClose)
        return AccessCodeEntry::Action::Close;
    if (EUSettings)
        return AccessCodeEntry::Action::Settings;
    return AccessCodeEntry::Action::None;
}

void TMainScreen::forgetAccessCodeAction()
{
    // Both flags are cleared so that a later access code entry starts with no pending action.
    EUClose = false;
    EUSettings = false;
}

void TMainScreen::ShowSettingsForm()
{
    const QString page = QString::fromUtf16(SettingsPage);
    // A panel without a registered settings page only logs the request and keeps its connection.
    if (!m_context.pages.isPageRegistered(page)) {
        qCInfo(lcApp) << "settings screen asked for; this panel has none";
        return;
    }
    // The connection is reset before the settings page shows. processEvents lets events already
    // queued be handled before the page is raised.
    ResetConnection();
    QCoreApplication::processEvents();
    m_context.pages.showPage(page);
}

// The door station: no guard and no activity count.
void TMainScreen::imgSiedleClick()
{
    const QString path = QString::fromUtf16(SiedlePath);
    // The file name is the part after the last backslash, so a\b.exe gives b.exe. With no
    // backslash, lastIndexOf gives -1 and the whole path is used.
    const QString fileName = path.mid(path.lastIndexOf(u'\\') + 1);
    bool ok = true;
    if (m_context.platform.processes.ProcessExists(fileName))
        m_context.platform.processes.KillProcess(u"BSHT.exe"_s);
    // A failed open is reported with a message over the window. Unlike the other dock icons,
    // nothing is guarded and no inactivity count is reset.
    ok = m_context.platform.shell.open(path, ShellOpener::ShowMode::Normal);
    if (!ok)
        m_context.pages.showMessage(u"Het geselecteerde programma kan niet geopend worden"_s);
}

// ---- clock line ----------------------------------------------------------------------------

void TMainScreen::ClockTimerTimer()
{
    // The text is formatted once, so lblTime and the shared clock show the same string.
    const QString text = ClockLine::text(QDateTime::currentDateTime());
    lblTime->setText(text);
    // The clock labels of the other screens follow the panel's clock.
    m_context.clock.setText(text);
}

// ---- thermostat pop-up ---------------------------------------------------------------------

void TMainScreen::buildThermostatPopup()
{
    m_thermoPopup = new PopupPanel(this);
    m_thermoPopup->setObjectName(u"popThermo"_s);
    m_thermoPopup->setHeader(u"Thermostaat"_s);
    // The rows are laid out on a four-column grid. The captions take columns 0-1, the values take
    // columns 2-3 aligned right, and the comfort row and the strip span all four.
    m_thermoPopup->setFooter(u"-"_s);
    panThermo = new QWidget;
    panThermo->setObjectName(u"panThermo"_s);
    auto *grid = new QGridLayout(panThermo);
    auto *measured = new QLabel(u"Gemeten temperatuur:"_s, panThermo);
    auto *set = new QLabel(u"Ingestelde temperatuur:"_s, panThermo);
    lblThermoMeasured = new QLabel(u"..."_s, panThermo);
    lblThermoMeasured->setObjectName(u"lblThermoMeasured"_s);
    lblThermoSet = new QLabel(u"..."_s, panThermo);
    lblThermoSet->setObjectName(u"lblThermoSet"_s);
    grid->addWidget(measured, 0, 0, 1, 2);
    grid->addWidget(lblThermoMeasured, 0, 2, 1, 2, Qt::AlignRight);
    grid->addWidget(set, 1, 0, 1, 2);
    grid->addWidget(lblThermoSet, 1, 2, 1, 2, Qt::AlignRight);
    auto *comforts = new QWidget(panThermo);
    comforts->setObjectName(u"panComfort"_s);
    auto *row = new QHBoxLayout(comforts);
    row->setContentsMargins(4, 4, 4, 4);
    // The buttons are numbered 1 to 4 and appended in order, so the button at index i is comfort i
    // + 1. showFollowedThermostat relies on this when it makes one of them bold.
    for (int n = 1; n <= 4; ++n) {
        auto *b = new TouchButton(comforts);
        b->setObjectName(u"btnComfort"_s + QString::number(n));
        b->setMinimumHeight(64);
        // n is captured by value. A tap stores the DSFunct for that comfort number in the session
        // fields, then SendComfort sends it.
        connect(b, &TouchButton::clicked, this, [this, n] {
            m_session.Fields.DSFunct = ThermostatComfort::dsFunct(n);
            SendComfort();
        });
        row->addWidget(b);
        m_comfortButtons.append(b);
    }
    grid->addWidget(comforts, 2, 0, 1, 4);
    // The thin strip along the bottom: the heating state of the followed thermostat.
    panThermoStrip = new QWidget(panThermo);
    panThermoStrip->setObjectName(u"panThermoStrip"_s);
    panThermoStrip->setFixedHeight(4);
    grid->addWidget(panThermoStrip, 3, 0, 1, 4);
    // panThermo has no parent when it is created; setContentWidget hands it to the pop-up as its
    // content.
    panThermo->setMinimumWidth(460);
    m_thermoPopup->setContentWidget(panThermo);
    lblTemp->installEventFilter(this);
}

void TMainScreen::lblTempClick()
{
    // The pop-up is placed so its left edge is half its width to the left of the label, at a fixed
    // y of 50. For example, a label at x = 900 and a 460-wide panel give x = 670.
    const QSize size = m_thermoPopup->panelSize();
    const QPoint labelLeft = lblTemp->mapTo(this, QPoint(0, 0));
    m_thermoPopup->popupAt(QPoint(labelLeft.x() - size.width() / 2, 50));
    // After opening, a fresh reading of the followed thermostat is requested. The value labels
    // show "..." until the first reading arrives.
    AskFollowedThermostat();
}

void TMainScreen::showFollowedThermostat(const ThermostatLogic::Reading &reading)
{
    lblThermoMeasured->setText(reading.measured);
    lblThermoMeasured->setAccessibleName(reading.measured);
    lblThermoSet->setText(reading.setPoint);
    lblThermoSet->setAccessibleName(reading.setPoint);
    // Only the button whose number equals reading.comfort is bold; any other value leaves all four
    // plain.
    for (qsizetype i = 0; i < m_comfortButtons.size(); ++i)
        m_comfortButtons[i]->setBold(reading.comfort == i + 1);
    lblTemp->setText(reading.topBarText);
    lblTemp->setAccessibleName(reading.topBarText);
    lblTemp->adjustSize();
    // The heating indicator strip is as wide as the temperature label.
    panHeating->setFixedWidth(qMax(1, lblTemp->sizeHint().width()));
    panHeating->move(lblTemp->mapTo(this, QPoint(0, 0)).x(),
                     (panAccent->height() - panHeating->height()) / 2);
}

void TMainScreen::showHeating(const QColor &colour)
{
    // Both strips get the same colour. autoFillBackground is needed for the Window colour to be
    // painted at all.
    for (QWidget *strip : {panHeating, panThermoStrip}) {
        strip->setAutoFillBackground(true);
        QPalette pal = strip->palette();
        pal.setColor(QPalette::Window, colour);
        strip->setPalette(pal);
    }
    // Only panHeating is shown here; panThermoStrip is shown along with the pop-up's content.
    panHeating->show();
}

bool TMainScreen::updateIconShown() const
{
    // isVisibleTo asks only whether the icon is hidden within the dock, so the answer holds even
    // while the dock or the window is not shown.
    return dockIcon(u"imgUpdate"_s)->isVisibleTo(panDock);
}

void TMainScreen::setPictureStretched(bool stretched)
{
    m_mainArea->setPictureStretched(stretched);
}

void TMainScreen::showFollowing(bool on)
{
    lblTemp->setVisible(on);
    panHeating->setVisible(on);
}

void TMainScreen::AskFollowedThermostat()
{
    m_session.AskFollowedThermostat();
}

void TMainScreen::SendComfort()
{
    // The connection is kept alive before the comfort telegrams go out.
    KeepConAlive();
    // The target comes from the settings and the data module's cdsMTAddMembers. The telegrams use
    // the DSFunct that the comfort button has just stored.
    const auto target = ThermostatComfort::popupTarget(settings(), m_context.data.cdsMTAddMembers);
    sendAll(ThermostatComfort::telegrams(m_session.Fields.DSFunct, target));
}
