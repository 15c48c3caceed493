#include "audio/datamodnp.h"
#include "audio/nuvoscreen.h"
#include "audio/playerrequests.h"
#include "fakeplayer.h"
#include "support/screenfixture.h"
#include "touch/childbyname.h"
#include "touch/sliderswitch.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"
#include "touch/trackbar.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The player screen with its data, and a fake player on 127.0.0.2 that it finds by a unicast
// search; nothing leaves the machine.
struct PlayerScreen
{
    ScreenFixture f;
    TDataModNP data{f.data};
    FakePlayer player;
    std::unique_ptr<TNuvo> screen;

    explicit PlayerScreen(const FakePlayer::Options &options) : player(options) {}

    bool start()
    {
        if (!player.start())
            return false;
        f.data.setProjDir(f.home.path());
        SettingsRecord &s = f.settings.record();
        s.SsdpAddress = player.options().address;
        s.SsdpPort = player.discoveryPort();
        s.PlayerPort = player.commandPort();
        s.PlayerHttpPort = player.httpPort();
        s.IconServer =
            u"http://%1:%2/icons/png/light/"_s.arg(player.options().address).arg(player.httpPort());
        screen = std::make_unique<TNuvo>(f.context, data);
        screen->link().setTimeouts(300, 2000, 2000);
        screen->resize(1024, 686);
        screen->show();
        return true;
    }

    TouchListBox &modules() const { return *screen->moduleList(); }
    TouchListBox &browse() const { return *screen->browseList(); }
    TouchButton *button(const QString &name) const { return screen->button(name); }

    // The entry whose caption begins with the text, -1 when none.
    int entry(const QString &captionStart) const
    {
        for (int i = 0; i < browse().count(); ++i) {
            if (browse().itemCaption(i).startsWith(captionStart))
                return i;
        }
        return -1;
    }
    void tapEntry(const QString &captionStart)
    {
        const int i = entry(captionStart);
        QVERIFY2(i >= 0, qPrintable(captionStart));
        browse().activateItem(i);
    }
};

FakePlayer::Options options()
{
    FakePlayer::Options o;
    o.name = u"Woonkamer"_s;
    return o;
}

} // namespace

class TestNuvoScreen : public QObject
{
    Q_OBJECT

private slots:
    void findsBrowsesAndPlays();
    void aPlayerWithoutNamePageIsListedUnderItsAddress();
    void fortyRepliesFillTheThirtyTwoEntries();
    void aLevelBeyondTenIsRefused();
    void theSettingsSlidersWriteKvxIni();
    void theFirstShowOpensThePlayerData();
};

#define START(ps)                                                                                            \
    if (!(ps).start())                                                                                       \
        QSKIP("cannot listen on 127.0.0.2 on this machine");

void TestNuvoScreen::findsBrowsesAndPlays()
{
    PlayerScreen ps(options());
    START(ps);
    TNuvo &screen = *ps.screen;
    // The cover view armed at creation would hide the list ten seconds on, however slow the
    // machine: this test runs it by hand.
    QVERIFY(screen.coverViewTimer().isActive());
    screen.coverViewTimer().stop();

    // Found and named; the bars wait for a choice.
    QTRY_COMPARE(ps.modules().count(), 1);
    QTRY_COMPARE(ps.modules().itemCaption(0), u"Woonkamer"_s);
    QCOMPARE(ps.modules().item(0).note, u"127.0.0.2, 002504A1B2C3"_s);
    QVERIFY(!screen.sourceBar()->isVisible());
    QVERIFY(!screen.transportBar()->isVisible());

    ps.modules().activateItem(0);
    QVERIFY(screen.sourceBar()->isVisible());
    QVERIFY(screen.transportBar()->isVisible());
    QTRY_VERIFY(ps.button(u"Library"_s)->isVisible());
    for (const QString &source : {u"TuneIn"_s, u"Bluetooth"_s, u"LineIn"_s})
        QVERIFY(ps.button(source)->isVisible());
    QTRY_VERIFY(screen.connectedPicture()->isVisible());
    QVERIFY(!screen.disconnectedPicture()->isVisible());
    // The now-playing and volume queries were answered.
    QTRY_COMPARE(screen.volumeSlider()->position(), 25);

    // Library: its categories; Albums in any letter case asks for the albums.
    QSignalSpy filled(&screen, &TNuvo::browseListFilled);
    ps.button(u"Library"_s)->click();
    QTRY_COMPARE(filled.size(), 1);
    QCOMPARE(screen.levelLabel()->text(), u"1"_s);
    QVERIFY(ps.browse().isVisible());
    QVERIFY(ps.entry(u"Albums"_s) >= 0);
    QVERIFY(!ps.button(u"Terug"_s)->isVisible());
    ps.tapEntry(u"Albums"_s);
    QTRY_COMPARE(filled.size(), 2);
    QVERIFY(ps.player.commandLines().contains(PlayerRequests::libraryCategory(u"albums"_s)));
    QCOMPARE(screen.levelLabel()->text(), u"2"_s);
    QCOMPARE(ps.browse().count(), 8);
    QVERIFY(ps.button(u"Terug"_s)->isVisible());

    // An album: the waiting overlay until its tracks are listed, a header first.
    ps.tapEntry(u"Zomer aan Zee - "_s);
    QVERIFY(screen.waitingOverlay()->isVisible());
    QTRY_COMPARE(filled.size(), 3);
    QVERIFY(!screen.waitingOverlay()->isVisible());
    QCOMPARE(screen.levelLabel()->text(), u"3"_s);
    QCOMPARE(ps.browse().count(), 14); // header, 12 tracks, footer
    QCOMPARE(ps.browse().item(0).kind, TouchListItem::Header);
    QVERIFY(!ps.browse().isSelectable(0));
    // The album's cover comes in as the entries' pictures.
    QTRY_VERIFY(!ps.browse().item(1).picture.isNull());

    // A track plays: its title and the album, and the cover.
    const QString track = ps.browse().itemCaption(1);
    const QString trackName = track.section(u". "_s, 1).section(u" - "_s, 0, 0);
    const qsizetype before = ps.player.commandLines().size();
    ps.browse().activateItem(1);
    QVERIFY(screen.coverViewTimer().isActive());
    QTRY_COMPARE(screen.nowPlayingTitle()->text(), trackName + u" - Zomer aan Zee"_s);
    QTRY_VERIFY(!screen.cover().isNull());
    QCOMPARE(ps.player.playState(), PlayState::Playing);
    QCOMPARE(screen.levelLabel()->text(), u"3"_s); // a play goes no deeper
    const QStringList sent = ps.player.commandLines().mid(before);
    QVERIFY(!sent.isEmpty());
    QVERIFY(sent.first().startsWith(
        uR"({"id":"req-LibPlay","url":"/stable/contextAv/load","method":"invoke","params":{"context":{"item":{"title":")"_s));
    QVERIFY(sent.first().endsWith(
        u",\"index\":1,\"parent\":{\"title\":\"Zomer aan Zee\",\"url\":\"/stable/library/albums/1/\",\"type\":\"container\"},\"avUrl\":\"nuvoremote:memberId-002504A1B2C3//stable/av/\"}}}"_s));

    // The cover view replaces the list.
    screen.coverViewTimer().stop();
    screen.tmrCoverViewTimer();
    QVERIFY(!ps.browse().isVisible());
    QVERIFY(screen.largePicture()->isVisible());

    // Mute, and the volume when the finger lifts.
    ps.button(u"Geluid uit"_s)->click();
    QTRY_VERIFY(ps.player.muted());
    QTRY_VERIFY(ps.button(u"Geluid aan"_s)->isVisible());
    QVERIFY(!ps.button(u"Geluid uit"_s)->isVisible());
    Q_EMIT screen.volumeSlider()->released(37);
    QTRY_COMPARE(ps.player.volume(), 37);
    ps.button(u"Geluid aan"_s)->click();
    QTRY_VERIFY(!ps.player.muted());
    QTRY_VERIFY(ps.button(u"Geluid uit"_s)->isVisible());

    // Back: the albums again from their table, nothing asked.
    const qsizetype asked = ps.player.commandLines().size();
    ps.button(u"Terug"_s)->click();
    QCOMPARE(screen.levelLabel()->text(), u"2"_s);
    QVERIFY(ps.browse().isVisible());
    QCOMPARE(ps.browse().count(), 8);
    QVERIFY(ps.entry(u"Zomer aan Zee"_s) >= 0);
    QTest::qWait(50);
    QCOMPARE(ps.player.commandLines().size(), asked);

    // Every line went through the traffic log; "Wis" clears it.
    QVERIFY(screen.trafficLog()->toPlainText().contains(u">"_s + PlayerRequests::setVolume(37)));
    ps.button(u"Instellingen"_s)->click();
    ps.button(u"Geavanceerd"_s)->click();
    QVERIFY(screen.advancedPanel()->isVisible());
    ps.button(u"Wis"_s)->click();
    QVERIFY(screen.trafficLog()->toPlainText().isEmpty());

    // A new show searches again and lists only the players of the new search.
    screen.hide();
    screen.show();
    QVERIFY(!screen.sourceBar()->isVisible());
    QTRY_COMPARE(ps.modules().count(), 1);
}

void TestNuvoScreen::aPlayerWithoutNamePageIsListedUnderItsAddress()
{
    FakePlayer::Options o = options();
    o.silentNamePage = true;
    PlayerScreen ps(o);
    START(ps);
    QSignalSpy named(&ps.screen->link(), &PlayerLink::playerNamed);
    QTRY_COMPARE(ps.modules().count(), 1);
    QCOMPARE(ps.modules().itemCaption(0), u"127.0.0.2"_s);
    QTRY_COMPARE(named.size(), 1);
    QCOMPARE(ps.modules().itemCaption(0), u"127.0.0.2"_s);
    // It can be chosen all the same.
    ps.modules().activateItem(0);
    QTRY_VERIFY(ps.button(u"Library"_s)->isVisible());
}

void TestNuvoScreen::fortyRepliesFillTheThirtyTwoEntries()
{
    FakePlayer::Options o = options();
    o.discoveryReplies = 40;
    PlayerScreen ps(o);
    START(ps);
    QTRY_COMPARE(ps.modules().count(), 32);
    QTRY_COMPARE(ps.modules().itemCaption(31), u"Woonkamer"_s);
    QTest::qWait(50);
    QCOMPARE(ps.modules().count(), 32);
    QCOMPARE(ps.screen->link().IPList.size(), 32);
    QCOMPARE(ps.screen->link().MacList.size(), 32);
    // The last entry picks the last address.
    ps.modules().activateItem(31);
    QCOMPARE(ps.screen->link().SelZoneIP, u"127.0.0.2"_s);
}

void TestNuvoScreen::aLevelBeyondTenIsRefused()
{
    PlayerScreen ps(options());
    START(ps);
    PlayerScreenLogic &logic = ps.screen->logic();
    logic.SelectedLevel = 10;
    logic.SelectLevelTable();
    QCOMPARE(logic.SelDataSet, &ps.data.cdsNiv10);
    logic.SelectedLevel = 11;
    logic.SelectLevelTable();
    QCOMPARE(ps.f.pages.messages, QStringList{u"NiveauFout"_s});
    QCOMPARE(logic.SelDataSet, &ps.data.cdsNiv10);
    QCOMPARE(ps.screen->levelLabel()->text(), u"11"_s);
}

void TestNuvoScreen::theSettingsSlidersWriteKvxIni()
{
    PlayerScreen ps(options());
    START(ps);
    ps.button(u"Instellingen"_s)->click();
    QVERIFY(ps.screen->settingsPanel()->isVisible());
    auto *autoClose = childByAccessibleName<SliderSwitch>(ps.screen.get(), u"Automatisch naar hoofdscherm"_s);
    auto *internet = childByAccessibleName<SliderSwitch>(ps.screen.get(), u"Geen internet aanwezig"_s);
    QVERIFY(autoClose && internet);
    QCOMPARE(autoClose->isChecked(), ps.f.settings.record().NuvAutoClose);
    autoClose->setChecked(false, true);
    internet->setChecked(false, true);
    QCOMPARE(ps.f.settings.record().NuvAutoClose, false);
    QCOMPARE(ps.f.settings.record().NuvInternetState, false);
    SettingsStore reread(ps.f.settings.fileName());
    reread.load();
    QCOMPARE(reread.record().NuvAutoClose, false);
    QCOMPARE(reread.record().NuvInternetState, false);
}

void TestNuvoScreen::theFirstShowOpensThePlayerData()
{
    PlayerScreen ps(options());
    START(ps);
    QVERIFY(ps.data.cdsTopLevel.isActive());
    QVERIFY(QFile::exists(ps.data.levelFile(10)));
    QVERIFY(ps.f.pages.messages.isEmpty());

    // A project folder that cannot take the player table: the screen says so, in Dutch.
    ScreenFixture f;
    f.settings.record().SsdpAddress = u"127.0.0.1"_s; // the later search stays on loopback
    f.settings.record().SsdpPort = 9;
    f.data.setProjDir(f.home.filePath(u"gone"_s));
    TDataModNP data(f.data);
    TNuvo screen(f.context, data);
    screen.show();
    QCOMPARE(f.pages.messages.size(), 1);
    QVERIFY(
        f.pages.messages[0].startsWith(u"De gegevens van de muziekspelers konden niet geopend worden: "_s));
    // Not tried again.
    screen.hide();
    screen.show();
    QCOMPARE(f.pages.messages.size(), 1);
}

QTEST_MAIN(TestNuvoScreen)
#include "tst_nuvoscreen.moc"
