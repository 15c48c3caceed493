/*
 * Builds and runs the music-player screen. It has a title bar, a list of found players, source
 * buttons, a cover picture or browse list, a now-playing strip and transport controls, plus
 * waiting, settings and traffic-log overlays. Taps go to m_logic, and m_link reports discovery,
 * connection, now-playing, volume and cover data through signals, which the slots here turn into
 * widget changes. Two timers keep the large picture in step with the latest cover and switch from
 * browsing back to the cover. The browse list's web icons are downloaded at most four at a time
 * and cached by address.
 */
#include "audio/nuvoscreen.h"

#include "app/appearance.h"
#include "app/pagehost.h"
#include "audio/datamodnp.h"
#include "data/dataerror.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "platform/logging.h"
#include "touch/assets.h"
#include "touch/childbyname.h"
#include "touch/iconset.h"
#include "touch/sliderswitch.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"
#include "touch/trackbar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Appearance::setBackground;
using Appearance::setTextColor;
using Source = PlayerScreenLogic::Source;

namespace {

// Sizes in pixels; kTitleHeight also places the settings overlay just below the title bar.
constexpr int kTitleHeight = 70;
constexpr int kButtonSize = 56;
constexpr int kPictureSide = 60;
constexpr int kIconDownloads = 4;   // list icons fetched at once
constexpr int kIconCacheSize = 400; // list icons kept for the next lists
constexpr int kLogLines = 2000;     // the traffic log keeps this many lines

// Copies the player addresses out of the settings record into what PlayerLink takes; the ports are
// narrowed to quint16.
PlayerAddresses addressesFrom(const SettingsRecord &s)
{
    PlayerAddresses a;
    a.discoveryAddress = s.SsdpAddress;
    a.discoveryPort = quint16(s.SsdpPort);
    a.commandPort = quint16(s.PlayerPort);
    a.namePagePort = quint16(s.PlayerHttpPort);
    a.iconServer = s.IconServer;
    return a;
}

// Decodes with the format the reply named, not by looking at the bytes; a failed decode gives a
// null pixmap, which every caller checks.
QPixmap decode(const QByteArray &bytes, PlayerReplies::PictureFormat format)
{
    QImage image;
    if (!image.loadFromData(bytes, PlayerReplies::formatName(format)))
        return {};
    return QPixmap::fromImage(std::move(image));
}

// A panel that reports a tap anywhere on it (the now-playing panel).
class TapPanel final : public QWidget
{
public:
    using QWidget::QWidget;
    // Empty until set; mouseReleaseEvent calls it only when it has been set.
    std::function<void()> tapped;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release counts only inside the panel, so a finger that slides off the panel before
        // lifting taps nothing.
        if (rect().contains(event->position().toPoint()) && tapped)
            tapped();
    }
};

} // namespace

TNuvo::TNuvo(ScreenContext &context, TDataModNP &data, QWidget *parent)
    : QWidget(parent), m_context(context), m_link(data, addressesFrom(context.settings.record())),
      m_logic(m_link, data)
{
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"Muziek"_s);
    // keepAlive lets the logic keep the bus connection alive on user activity without knowing the
    // bus itself.
    m_logic.keepAlive = [this] { m_context.bus.KeepConAlive(); };
    // build() must run first, because connectLink() connects to the widget pointers that build()
    // creates.
    build();
    connectLink();

    // The picture mirror runs for the whole life of the screen; the cover view fires once and is
    // started again on each play request.
    m_pictureMirror.setInterval(PictureMirrorInterval);
    connect(&m_pictureMirror, &QTimer::timeout, this, &TNuvo::tmrPictureMirrorTimer);
    m_pictureMirror.start();
    m_coverView.setSingleShot(true);
    m_coverView.setInterval(CoverViewInterval);
    connect(&m_coverView, &QTimer::timeout, this, &TNuvo::tmrCoverViewTimer);
    m_coverView.start();
}

TNuvo::~TNuvo()
{
    // Pending icon downloads are aborted and the queues emptied before the widgets go away.
    cancelIcons();
}

TouchButton *TNuvo::button(const QString &accessibleName) const
{
    // Looks a button up by its accessible name, for example "Stop".
    return childByAccessibleName<TouchButton>(this, accessibleName);
}

// ---- building ------------------------------------------------------------------------------------

TouchButton *TNuvo::pictureButton(QWidget *parent, const QString &name, const QString &glyph,
                                  const QString &accessible)
{
    auto *b = new TouchButton(parent);
    b->setObjectName(name);
    b->setAccessibleName(accessible);
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setPicturePosition(TouchButton::PictureCenter);
    // The glyph takes the text colour from the settings as they are at the moment the button is
    // made.
    b->setPicture(Assets::glyph(glyph, QSize(36, 36), toQColor(m_context.settings.record().TextColor)));
    return b;
}

void TNuvo::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);
    root->addWidget(buildTitleBar());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(4, 0, 4, 0);
    body->setSpacing(4);
    body->addWidget(buildModulePanel());

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(buildSourceBar());
    panMain = new QWidget(this);
    panMain->setObjectName(u"panMain"_s);
    auto *main = new QGridLayout(panMain);
    main->setContentsMargins(0, 0, 0, 0);
    imgLarge = new QLabel(panMain);
    imgLarge->setObjectName(u"imgLarge"_s);
    imgLarge->setAccessibleName(u"Hoes"_s);
    imgLarge->setAlignment(Qt::AlignCenter);
    imgLarge->setMinimumSize(1, 1);
    lbBrowse = new TouchListBox(panMain);
    lbBrowse->setObjectName(u"lbBrowse"_s);
    lbBrowse->setAccessibleName(u"Bladeren"_s);
    lbBrowse->setItemHeight(60);
    lbBrowse->setPictureSize(kPictureSide);
    lbBrowse->setPictureMargin(0);
    lbBrowse->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbBrowse->hide();
    // imgLarge and lbBrowse share cell 0,0; the browse list starts hidden, and tmrCoverViewTimer
    // hides it again to show the cover.
    main->addWidget(imgLarge, 0, 0);
    main->addWidget(lbBrowse, 0, 0);
    // Stretch 1 gives panMain all the spare height of the column.
    column->addWidget(panMain, 1);
    column->addWidget(buildNowPlaying());
    body->addLayout(column, 1);
    root->addLayout(body, 1);
    root->addWidget(buildTransportBar());
    buildOverlays();
}

QWidget *TNuvo::buildTitleBar()
{
    panTitle = new QWidget(this);
    panTitle->setObjectName(u"panTitle"_s);
    panTitle->setFixedHeight(kTitleHeight);
    auto *layout = new QHBoxLayout(panTitle);
    layout->setContentsMargins(8, 6, 8, 6);

    btnHome = new TouchButton(panTitle);
    btnHome->setObjectName(u"btnHome"_s);
    btnHome->setAccessibleName(u"Home"_s);
    btnHome->setFixedSize(kButtonSize, kButtonSize);
    btnHome->setPicturePosition(TouchButton::PictureCenter);
    // The home picture is looked up by its name in the icon set's name list.
    btnHome->setPicture(m_context.icons.off().icon(int(IconSet::names().indexOf(u"HuisAlgemeen"_s))));
    lblTitle = new QLabel(u"Zoeken..."_s, panTitle);
    lblTitle->setObjectName(u"lblTitle"_s);
    lblTitle->setAlignment(Qt::AlignCenter);
    // Both link pictures start hidden, and connectedChanged shows exactly one of them.
    auto linkPicture = [this](const QString &name, const QString &glyph, const QString &accessible) {
        auto *label = new QLabel(panTitle);
        label->setObjectName(name);
        label->setAccessibleName(accessible);
        label->setPixmap(
            Assets::glyph(glyph, QSize(36, 36), toQColor(m_context.settings.record().TextColor)));
        label->hide();
        return label;
    };
    imgConnected = linkPicture(u"imgConnected"_s, u"lan-connect"_s, u"Verbonden met de speler"_s);
    imgDisconnected =
        linkPicture(u"imgDisconnected"_s, u"lan-disconnect"_s, u"Geen verbinding met de speler"_s);
    btnRefresh = pictureButton(panTitle, u"btnRefresh"_s, u"refresh"_s, u"Vernieuwen"_s);
    btnSettings = pictureButton(panTitle, u"btnSettings"_s, u"cog"_s, u"Instellingen"_s);

    layout->addWidget(btnHome);
    layout->addStretch(1);
    layout->addWidget(lblTitle);
    layout->addStretch(1);
    layout->addWidget(imgConnected);
    layout->addWidget(imgDisconnected);
    layout->addSpacing(12);
    layout->addWidget(btnRefresh);
    layout->addWidget(btnSettings);
    return panTitle;
}

QWidget *TNuvo::buildModulePanel()
{
    panModules = new QWidget(this);
    panModules->setObjectName(u"panModules"_s);
    panModules->setFixedWidth(260);
    auto *layout = new QVBoxLayout(panModules);
    layout->setContentsMargins(4, 4, 4, 4);
    lblModules = new QLabel(u"Selecteer de gewenste module:"_s, panModules);
    lblModules->setObjectName(u"lblModules"_s);
    lblModules->setWordWrap(true);
    lbModules = new TouchListBox(panModules);
    lbModules->setObjectName(u"lbModules"_s);
    lbModules->setAccessibleName(u"Spelers"_s);
    lbModules->setItemHeight(50);
    lbModules->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(lblModules);
    layout->addWidget(lbModules, 1);
    return panModules;
}

QWidget *TNuvo::buildSourceBar()
{
    panSources = new QWidget(this);
    panSources->setObjectName(u"panSources"_s);
    panSources->setFixedHeight(64);
    auto *layout = new QHBoxLayout(panSources);
    layout->setContentsMargins(4, 4, 4, 4);
    btnBack = pictureButton(panSources, u"btnBack"_s, u"arrow-left"_s, u"Terug"_s);
    btnBack->hide();
    layout->addWidget(btnBack);
    // Shown in this order; kept in the logic's order.
    m_sourceButtons.resize(PlayerScreenLogic::SourceCount);
    for (Source source : {Source::LineIn, Source::Bluetooth, Source::TuneIn, Source::Library}) {
        const QString caption = PlayerScreenLogic::sourceCaption(source);
        auto *b = new TouchButton(caption, panSources);
        // The object name comes from the caption: "btn" followed by the source's caption.
        b->setObjectName(u"btn"_s + caption);
        b->setAccessibleName(caption);
        b->setFixedHeight(kButtonSize);
        b->setMinimumWidth(90);
        b->hide();
        // Every source button takes an equal share of the bar.
        layout->addWidget(b, 1);
        m_sourceButtons[int(source)] = b;
        // The source is captured by value, so each button reports its own source.
        connect(b, &TouchButton::clicked, this, [this, source] { m_logic.sourceTapped(source); });
    }
    lblLevel = new QLabel(u"0"_s, panSources);
    lblLevel->setObjectName(u"lblLevel"_s);
    lblLevel->setAccessibleName(u"Niveau: 0"_s);
    lblLevel->setFixedWidth(40);
    lblLevel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lblLevel);
    // The source bar stays hidden until a player is chosen or the top level has been decoded.
    panSources->hide();
    return panSources;
}

QWidget *TNuvo::buildNowPlaying()
{
    auto *panel = new TapPanel(this);
    panel->tapped = [this] { m_logic.nowPlayingTapped(); };
    panNowPlaying = panel;
    panNowPlaying->setObjectName(u"panNowPlaying"_s);
    panNowPlaying->setAccessibleName(u"Now playing:"_s);
    panNowPlaying->setFixedHeight(84);
    auto *layout = new QHBoxLayout(panNowPlaying);
    layout->setContentsMargins(8, 4, 8, 4);
    // The placeholder glyph is imgSmall's first picture, shown until a cover arrives.
    m_placeholder = Assets::glyph(u"music-circle-outline"_s, QSize(kPictureSide, kPictureSide), Qt::gray);
    imgSmall = new QLabel(panNowPlaying);
    imgSmall->setObjectName(u"imgSmall"_s);
    imgSmall->setAccessibleName(u"Hoes klein"_s);
    imgSmall->setFixedSize(72, 72);
    imgSmall->setAlignment(Qt::AlignCenter);
    imgSmall->setPixmap(m_placeholder);
    // The small cover stays hidden until a cover fetch ends, or until the picture mirror shows it
    // while browsing.
    imgSmall->hide();
    lblNowPlaying = new QLabel(u"Now playing:"_s, panNowPlaying);
    lblNowPlaying->setObjectName(u"lblNowPlaying"_s);
    auto *texts = new QVBoxLayout;
    lblNowTitle = new QLabel(u"..."_s, panNowPlaying);
    lblNowTitle->setObjectName(u"lblNowTitle"_s);
    lblNowSubtitle = new QLabel(u"..."_s, panNowPlaying);
    lblNowSubtitle->setObjectName(u"lblNowSubtitle"_s);
    texts->addWidget(lblNowTitle);
    texts->addWidget(lblNowSubtitle);
    layout->addWidget(imgSmall);
    layout->addWidget(lblNowPlaying);
    layout->addLayout(texts, 1);
    return panNowPlaying;
}

QWidget *TNuvo::buildTransportBar()
{
    panTransport = new QWidget(this);
    panTransport->setObjectName(u"panTransport"_s);
    panTransport->setFixedHeight(72);
    auto *layout = new QHBoxLayout(panTransport);
    layout->setContentsMargins(8, 6, 8, 6);
    btnStop = pictureButton(panTransport, u"btnStop"_s, u"stop"_s, u"Stop"_s);
    btnPause = pictureButton(panTransport, u"btnPause"_s, u"pause"_s, u"Pauze"_s);
    btnPlay = pictureButton(panTransport, u"btnPlay"_s, u"play"_s, u"Afspelen"_s);
    tbVolume = new TrackBar(Qt::Horizontal, panTransport);
    tbVolume->setObjectName(u"tbVolume"_s);
    tbVolume->setAccessibleName(u"Volume"_s);
    // Volume runs from 0 to 100 in steps of 1, and volumeShown sets the position from the player's
    // report.
    tbVolume->setRange(0, 100);
    tbVolume->setStep(1);
    tbVolume->setMinimumHeight(52);
    btnMuteOn = pictureButton(panTransport, u"btnMuteOn"_s, u"volume-off"_s, u"Geluid uit"_s);
    btnMuteOff = pictureButton(panTransport, u"btnMuteOff"_s, u"volume-high"_s, u"Geluid aan"_s);
    // Only one mute button is visible at a time: mute on while sound plays, mute off while muted.
    btnMuteOff->hide();
    layout->addWidget(btnStop);
    layout->addWidget(btnPause);
    layout->addWidget(btnPlay);
    layout->addSpacing(16);
    layout->addWidget(tbVolume, 1);
    layout->addSpacing(16);
    layout->addWidget(btnMuteOn);
    layout->addWidget(btnMuteOff);
    panTransport->hide();
    return panTransport;
}

void TNuvo::buildOverlays()
{
    panWaiting = new QWidget(this);
    panWaiting->setObjectName(u"panWaiting"_s);
    auto *waiting = new QVBoxLayout(panWaiting);
    waiting->addStretch(1);
    imgWaiting = new TouchButton(panWaiting);
    imgWaiting->setObjectName(u"imgWaiting"_s);
    imgWaiting->setAccessibleName(u"Wachten sluiten"_s);
    imgWaiting->setFixedSize(140, 140);
    imgWaiting->setPicturePosition(TouchButton::PictureCenter);
    imgWaiting->setPicture(Assets::glyph(u"timer-sand"_s, QSize(96, 96), Qt::white));
    waiting->addWidget(imgWaiting, 0, Qt::AlignHCenter);
    lblWaiting = new QLabel(u"Een ogenblik geduld. Gegevens worden opgehaald..."_s, panWaiting);
    lblWaiting->setObjectName(u"lblWaiting"_s);
    lblWaiting->setAlignment(Qt::AlignCenter);
    waiting->addWidget(lblWaiting);
    waiting->addStretch(1);
    panWaiting->hide();

    panSettings = new QWidget(this);
    panSettings->setObjectName(u"panSettings"_s);
    panSettings->setAccessibleName(u"Instellingen"_s);
    auto *settings = new QVBoxLayout(panSettings);
    settings->setContentsMargins(12, 12, 12, 12);
    // Each call adds its caption and switch to panSettings' layout in call order, so both switches
    // sit above btnAdvanced, which is added after them.
    auto slider = [this](const QString &caption) {
        auto *label = new QLabel(caption, panSettings);
        auto *s = new SliderSwitch(panSettings);
        s->setAccessibleName(caption);
        s->setOnCaption(u"Aan"_s);
        s->setOffCaption(u"Uit"_s);
        s->setFixedSize(200, 48);
        panSettings->layout()->addWidget(label);
        panSettings->layout()->addWidget(s);
        return s;
    };
    slAutoClose = slider(u"Automatisch naar hoofdscherm"_s);
    slAutoClose->setObjectName(u"slAutoClose"_s);
    slInternet = slider(u"Geen internet aanwezig"_s);
    slInternet->setObjectName(u"slInternet"_s);
    btnAdvanced = new TouchButton(u"Geavanceerd"_s, panSettings);
    btnAdvanced->setObjectName(u"btnAdvanced"_s);
    btnAdvanced->setAccessibleName(u"Geavanceerd"_s);
    btnAdvanced->setFixedHeight(kButtonSize);
    settings->addWidget(btnAdvanced);
    // The overlay is placed with move() rather than by a layout, so it takes its size from its
    // contents here.
    panSettings->adjustSize();
    panSettings->hide();

    panAdvanced = new QWidget(this);
    panAdvanced->setObjectName(u"panAdvanced"_s);
    auto *advanced = new QVBoxLayout(panAdvanced);
    memLog = new QPlainTextEdit(panAdvanced);
    memLog->setObjectName(u"memLog"_s);
    memLog->setAccessibleName(u"Verkeer"_s);
    memLog->setReadOnly(true);
    memLog->setMaximumBlockCount(kLogLines);
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnClearLog = new TouchButton(u"Wis"_s, panAdvanced);
    btnClearLog->setObjectName(u"btnClearLog"_s);
    btnClearLog->setAccessibleName(u"Wis"_s);
    btnClearLog->setFixedSize(140, kButtonSize);
    advanced->addWidget(memLog, 1);
    advanced->addWidget(btnClearLog, 0, Qt::AlignRight);
    panAdvanced->hide();

    connect(imgWaiting, &TouchButton::clicked, panWaiting, &QWidget::hide);
    // The button toggles the log overlay, which covers everything below the top 80 px; resizeEvent
    // keeps that geometry while the overlay is visible.
    connect(btnAdvanced, &TouchButton::clicked, this, [this] {
        if (panAdvanced->isVisible()) {
            panAdvanced->hide();
            return;
        }
        panAdvanced->setGeometry(0, 80, width(), height() - 80);
        panAdvanced->show();
        panAdvanced->raise();
    });
    connect(btnClearLog, &TouchButton::clicked, memLog, &QPlainTextEdit::clear);
    // Each switch writes to the "Nuvo" section of the settings at once, with no separate save
    // step.
    connect(slAutoClose, &SliderSwitch::changed, this,
            [this](bool on) { m_context.settings.write(u"Nuvo"_s, u"AutoClose"_s, on); });
    connect(slInternet, &SliderSwitch::changed, this,
            [this](bool on) { m_context.settings.write(u"Nuvo"_s, u"Internet"_s, on); });
}

void TNuvo::connectLink()
{
    // Home asks the page host to close this page by its object name, which is PageName.
    connect(btnHome, &TouchButton::clicked, this, [this] { m_context.pages.closePage(objectName()); });
    connect(btnRefresh, &TouchButton::clicked, this, [this] { m_logic.refreshTapped(); });
    connect(btnSettings, &TouchButton::clicked, this, [this] {
        // Opening settings counts as activity on the bus; the overlay is aligned 12 px from the
        // right edge, just under the title bar.
        m_context.bus.KeepConAlive();
        panSettings->move(width() - panSettings->width() - 12, kTitleHeight);
        panSettings->setVisible(!panSettings->isVisible());
        panSettings->raise();
    });
    connect(lbModules, &TouchListBox::itemSelected, &m_logic, &PlayerScreenLogic::moduleTapped);
    // The tapped row's caption goes along with its index, so the logic does not need to read the
    // list itself.
    connect(lbBrowse, &TouchListBox::itemSelected, this,
            [this](int index) { m_logic.browseEntryTapped(index, lbBrowse->itemCaption(index)); });
    connect(btnBack, &TouchButton::clicked, this, [this] { m_logic.backTapped(); });
    connect(btnPlay, &TouchButton::clicked, &m_logic, &PlayerScreenLogic::playTapped);
    connect(btnPause, &TouchButton::clicked, &m_logic, &PlayerScreenLogic::pauseTapped);
    connect(btnStop, &TouchButton::clicked, &m_logic, &PlayerScreenLogic::stopTapped);
    connect(btnMuteOn, &TouchButton::clicked, this, [this] { m_logic.muteTapped(true); });
    connect(btnMuteOff, &TouchButton::clicked, this, [this] { m_logic.muteTapped(false); });
    // The volume leaves when the finger lifts, never while it moves.
    connect(tbVolume, &TrackBar::released, &m_logic, &PlayerScreenLogic::volumeReleased);

    // The level label and its accessible name are kept in step, for example "Niveau: 2".
    connect(&m_logic, &PlayerScreenLogic::levelChanged, this, [this](int level) {
        lblLevel->setText(QString::number(level));
        lblLevel->setAccessibleName(u"Niveau: "_s + QString::number(level));
    });
    connect(&m_logic, &PlayerScreenLogic::messageRequested, this,
            [this](const QString &text) { m_context.pages.showMessage(text); });
    connect(&m_logic, &PlayerScreenLogic::playerChosen, this, [this] {
        panSources->show();
        panTransport->show();
    });
    connect(&m_logic, &PlayerScreenLogic::logCleared, memLog, &QPlainTextEdit::clear);
    connect(&m_logic, &PlayerScreenLogic::waitingStarted, this, &TNuvo::ShowWaiting);
    // Each play request starts the single-shot cover timer again, so the cover returns
    // CoverViewInterval after the last play.
    connect(&m_logic, &PlayerScreenLogic::playRequested, this, [this] { m_coverView.start(); });
    connect(&m_logic, &PlayerScreenLogic::browseListRequested, this, &TNuvo::FillBrowseList);

    connect(&m_link, &PlayerLink::searchStarted, this, &TNuvo::searchStarted);
    connect(&m_link, &PlayerLink::playerFound, this, &TNuvo::playerFound);
    connect(&m_link, &PlayerLink::playerNamed, this,
            [this](int index, const QString &name) { lbModules->setItemCaption(index, name); });
    connect(&m_link, &PlayerLink::connectedChanged, this, [this](bool connected) {
        imgConnected->setVisible(connected);
        imgDisconnected->setVisible(!connected);
    });
    connect(&m_link, &PlayerLink::logged, this, &TNuvo::log);
    connect(&m_link, &PlayerLink::topLevelDecoded, this, &TNuvo::topLevelDecoded);
    connect(&m_link, &PlayerLink::nowPlayingShown, this, &TNuvo::nowPlayingShown);
    connect(&m_link, &PlayerLink::volumeShown, this, &TNuvo::volumeShown);
    connect(&m_link, &PlayerLink::coverLoaded, this, &TNuvo::coverLoaded);
    // The small cover is shown when a fetch ends, whether or not its picture could be decoded.
    connect(&m_link, &PlayerLink::coverFetchFinished, imgSmall, &QWidget::show);
}

// ---- showing ---------------------------------------------------------------------------------------

void TNuvo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows the program asks for run FormShow; spontaneous shows from the window system do
    // not.
    if (!event->spontaneous())
        FormShow();
}

void TNuvo::FormShow()
{
    applyColours();
    const SettingsRecord &s = m_context.settings.record();
    // A DataError while opening the player data becomes a message on screen, and the switches
    // below are still set.
    try {
        m_logic.FormShow();
    } catch (const DataError &e) {
        qCWarning(lcAudio) << "player data cannot be opened:" << e.what();
        m_context.pages.showMessage(u"De gegevens van de muziekspelers konden niet geopend worden: "_s +
                                    e.message());
    }
    slAutoClose->setChecked(s.NuvAutoClose);
    slInternet->setChecked(s.NuvInternetState);
}

void TNuvo::applyColours()
{
    const SettingsRecord &s = m_context.settings.record();
    // The screen itself takes the accent colour and the panels take the background colour, so the
    // gaps between panels show the accent.
    setBackground(this, s.AccentColor);
    for (QWidget *panel :
         {panTitle, panModules, panSources, panNowPlaying, panTransport, panSettings, panAdvanced})
        setBackground(panel, s.BackGndColor);
    setBackground(panWaiting, s.BackGndColor);
    // The casts give the initializer list one element type, so labels and the settings panel can
    // share the loop.
    for (QWidget *text : {static_cast<QWidget *>(lblTitle), static_cast<QWidget *>(lblModules),
                          static_cast<QWidget *>(lblNowPlaying), static_cast<QWidget *>(lblNowTitle),
                          static_cast<QWidget *>(lblNowSubtitle), static_cast<QWidget *>(lblWaiting),
                          static_cast<QWidget *>(lblLevel), panSettings})
        setTextColor(text, s.TextColor);
    for (QLabel *label : {lblTitle, lblNowPlaying, lblNowTitle, lblNowSubtitle, lblWaiting, lblLevel}) {
        QFont f = label->font();
        f.setPointSize(s.FontSize);
        label->setFont(f);
    }
    // Every button the screen's way; the captioned ones (sources, "Geavanceerd", "Wis") at FontSize.
    const QList<TouchButton *> buttons = findChildren<TouchButton *>();
    for (TouchButton *b : buttons)
        Appearance::styleButton(b, s);
    tbVolume->setTrackStartColor(toQColor(s.BackGndColor));
    tbVolume->setTrackEndColor(toQColor(s.AccentColor));

    Appearance::styleList(lbModules, s);
    lbModules->setSelectedColor(toQColor(s.BackGndColor));
    lbModules->setCaptionFontSize(s.FontSize);
    // The chosen player's caption is 4 points larger than the others.
    lbModules->setSelectedCaptionFontSize(s.FontSize + 4);
    lbModules->setNoteColor(toQColor(s.TextColor));
    lbModules->setSelectedNoteColor(toQColor(s.TextColor));
    Appearance::styleList(lbBrowse, s);
    lbBrowse->setSelectedColor(toQColor(s.AccentColor));
    lbBrowse->setSelectedCaptionColor(toQColor(s.BackGndColor)); // readable on the accent
    lbBrowse->setHeaderColor(toQColor(s.AccentColor));
    lbBrowse->setCaptionFontSize(s.FontSize);
    lbBrowse->setSelectedCaptionFontSize(s.FontSize + 2);
    for (SliderSwitch *slider : {slAutoClose, slInternet})
        Appearance::styleSlider(slider, s);
}

void TNuvo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The overlays are placed by geometry, not by a layout, so they follow a resize only while
    // visible; they take a fresh geometry each time they are shown.
    if (panWaiting->isVisible())
        panWaiting->setGeometry(rect());
    if (panAdvanced->isVisible())
        panAdvanced->setGeometry(0, 80, width(), height() - 80);
    layoutSourceButtons();
}

void TNuvo::layoutSourceButtons()
{
    // Equal shares of what the back button and the level leave, at most a quarter of the bar.
    const int w = qMax(90, (panSources->width() - 40) / 4);
    for (TouchButton *b : std::as_const(m_sourceButtons))
        b->setMaximumWidth(w);
}

void TNuvo::ShowWaiting()
{
    // The waiting overlay covers the whole screen and is raised above every panel.
    panWaiting->setGeometry(rect());
    panWaiting->show();
    panWaiting->raise();
}

// ---- what the link reports -----------------------------------------------------------------------

void TNuvo::searchStarted()
{
    // A new search hides the sources and the browse list and empties the player list and the
    // traffic log.
    panSources->hide();
    lbBrowse->hide();
    lbModules->clear();
    memLog->clear();
}

void TNuvo::playerFound(int index, const QString &address, const QString &mac)
{
    // Entries are filled in the order of the index; a name follows when the name page answers.
    TouchListItem item;
    item.caption = address;
    // The note holds both the address and the MAC address; the caption is replaced by the name
    // later.
    item.note = address + u", "_s + mac;
    // An index equal to the count appends a row; any other index replaces the row already there.
    if (index == lbModules->count())
        lbModules->addItem(item);
    else
        lbModules->setItem(index, item);
}

void TNuvo::topLevelDecoded()
{
    panSources->show();
    btnBack->hide();
    // visibleSources() is indexed by Source value, as m_sourceButtons is.
    const QList<bool> visible = m_logic.visibleSources();
    for (int i = 0; i < PlayerScreenLogic::SourceCount; ++i)
        m_sourceButtons[i]->setVisible(visible[i]);
    layoutSourceButtons();
}

void TNuvo::nowPlayingShown(const PlayerReplies::NowPlaying &nowPlaying)
{
    // The pause button appears only when the report allows a pause.
    btnPause->setVisible(nowPlaying.pausePossible);
    lblNowTitle->setText(nowPlaying.title);
    lblNowSubtitle->setText(nowPlaying.subtitle);
    lblNowTitle->setAccessibleName(nowPlaying.title);
    lblNowSubtitle->setAccessibleName(nowPlaying.subtitle);
    // Shown again when the cover download ends, or by the picture mirror within a second.
    imgSmall->hide();
}

void TNuvo::volumeShown(int level, bool muted)
{
    tbVolume->setPosition(level);
    // The muted state decides which of the two mute buttons is visible.
    btnMuteOff->setVisible(muted);
    btnMuteOn->setVisible(!muted);
}

void TNuvo::coverLoaded(const QByteArray &bytes, PlayerReplies::PictureFormat format)
{
    const QPixmap picture = decode(bytes, format);
    if (picture.isNull()) {
        qCDebug(lcAudio) << "cover cannot be decoded";
        // A null pixmap leaves m_cover unchanged, so the mirror keeps the last good cover.
        return; // the previous picture stays
    }
    // The new pixmap has a new cache key, so the next mirror tick rescales imgLarge.
    m_cover = picture;
    imgSmall->setPixmap(picture.scaled(imgSmall->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TNuvo::log(const QString &line)
{
    // The log keeps its last lines, each cut to what a person reads.
    constexpr qsizetype longest = 2000;
    // A line longer than 2000 characters keeps its first 2000 and gets " …"; memLog's block limit
    // then drops the oldest lines beyond kLogLines.
    memLog->appendPlainText(line.size() > longest ? line.left(longest) + u" …"_s : line);
}

// ---- timers ----------------------------------------------------------------------------------------

void TNuvo::tmrPictureMirrorTimer()
{
    // The large picture is rescaled only when the cover or the room for it changed.
    const QSize side = imgLarge->size();
    // Key 0 marks the state with no cover, so a change between cover and no cover also triggers a
    // redraw.
    const qint64 key = m_cover.isNull() ? 0 : m_cover.cacheKey();
    if (key != m_mirroredKey || side != m_mirroredSize) {
        m_mirroredKey = key;
        m_mirroredSize = side;
        // The picture is 20 px smaller than the shorter side, at least 1: a 400x300 area gives
        // 280x280.
        const int edge = qMax(1, qMin(side.width(), side.height()) - 20);
        imgLarge->setPixmap(
            m_cover.isNull()
                ? Assets::glyph(u"music-circle-outline"_s, QSize(edge, edge), Qt::gray)
                : m_cover.scaled(QSize(edge, edge), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The small cover is visible only while browsing, since the large picture shows the cover
    // otherwise.
    imgSmall->setVisible(lbBrowse->isVisible());
}

void TNuvo::tmrCoverViewTimer()
{
    m_coverView.stop();
    // The mirror runs before imgLarge is shown, so the large picture is current when it appears.
    tmrPictureMirrorTimer();
    imgLarge->show();
    lbBrowse->hide();
}

// ---- the browse list -------------------------------------------------------------------------------

void TNuvo::FillBrowseList()
{
    // Earlier downloads are cancelled first, because their row indexes point into the old list.
    cancelIcons();
    const QList<PlayerScreenLogic::BrowseEntry> entries = m_logic.browseEntries();
    QList<TouchListItem> items;
    items.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const PlayerScreenLogic::BrowseEntry &e = entries[i];
        TouchListItem item;
        item.caption = e.caption;
        item.kind = e.headerFooter ? TouchListItem::Header : TouchListItem::Normal;
        // An icon server of the settings may well be https, as the default is.
        if (e.icon.startsWith(u"http://") || e.icon.startsWith(u"https://")) {
            // A cached icon is used at once; otherwise the row is queued under its address, so
            // rows that share an icon start one download.
            if (auto cached = m_iconCache.constFind(e.icon); cached != m_iconCache.constEnd())
                item.picture = QIcon(*cached);
            else
                m_iconWanted[e.icon].append(int(i));
        }
        items.append(item);
    }
    // The clear and the add run between beginUpdate and endUpdate, as one update of the list.
    lbBrowse->beginUpdate();
    lbBrowse->clear();
    lbBrowse->addItems(items);
    lbBrowse->endUpdate();
    lbBrowse->show();
    panWaiting->hide();
    // The back button shows from level 2 onwards.
    btnBack->setVisible(m_logic.SelectedLevel >= 2);
    loadIcons();
    Q_EMIT browseListFilled();
}

void TNuvo::loadIcons()
{
    // The queue takes each wanted address once, since the addresses are the keys of the hash.
    m_iconQueue = m_iconWanted.keys();
    pumpIcons();
}

void TNuvo::pumpIcons()
{
    // Replies that have been deleted read as null through QPointer and no longer count against the
    // limit.
    m_iconReplies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull(); });
    // At most kIconDownloads (4) replies are open at once; the rest wait in the queue.
    while (m_iconReplies.size() < kIconDownloads && !m_iconQueue.isEmpty()) {
        const QString url = m_iconQueue.takeFirst();
        QNetworkReply *reply = m_link.LoadPictureFromUrl(
            url, m_link.addresses().iconTimeoutMs, [this, url](std::optional<PlayerLink::Picture> picture) {
                // take() removes the address, so after cancelIcons() the row list is empty and no
                // row is touched.
                const QList<int> entries = m_iconWanted.take(url);
                if (picture) {
                    QPixmap pixmap = decode(picture->bytes, picture->format);
                    if (!pixmap.isNull()) {
                        pixmap = pixmap.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation);
                        // Once the cache reaches 400 icons it is emptied as a whole, not oldest
                        // first.
                        if (m_iconCache.size() >= kIconCacheSize)
                            m_iconCache.clear();
                        m_iconCache.insert(url, pixmap);
                        const QIcon icon(pixmap);
                        for (int index : entries)
                            lbBrowse->setItemPicture(index, icon);
                    }
                }
                // The next one starts once this reply is done with.
                QMetaObject::invokeMethod(this, &TNuvo::pumpIcons, Qt::QueuedConnection);
            });
        m_iconReplies.append(reply);
    }
}

void TNuvo::cancelIcons()
{
    m_iconQueue.clear();
    m_iconWanted.clear();
    // The member list is emptied before the aborts, so it holds no reply from the cancelled batch.
    const auto replies = std::exchange(m_iconReplies, {});
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply)
            reply->abort();
    }
}
