// The player screen as the panel has it: opened from the main screen's music icon, finding the
// fake player on loopback, and leaving no browse result behind when the panel closes.
#include "audio/nuvoscreen.h"
#include "fakeplayer.h"
#include "support/mainscreenfixture.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPlayerE2E : public QObject
{
    Q_OBJECT

private slots:
    void theMusicIconOpensThePlayerScreen();
};

void TestPlayerE2E::theMusicIconOpensThePlayerScreen()
{
    FakePlayer player(FakePlayer::Options{});
    if (!player.start())
        QSKIP("cannot listen on 127.0.0.2 on this machine");
    const QString address = player.options().address;
    MainScreenFixture::Panel p({{u"Sett"_s, u"DispNuvo"_s, u"1"_s},
                                {u"Halvane"_s, u"SsdpAddress"_s, address},
                                {u"Halvane"_s, u"SsdpPort"_s, QString::number(player.discoveryPort())},
                                {u"Halvane"_s, u"PlayerPort"_s, QString::number(player.commandPort())},
                                {u"Halvane"_s, u"PlayerHttpPort"_s, QString::number(player.httpPort())},
                                {u"Halvane"_s, u"IconServer"_s,
                                 u"http://%1:%2/icons/png/light/"_s.arg(address).arg(player.httpPort())}});
    QVERIFY(p.startQuiet());

    QWidget *music = p.screen->dockIcon(u"imgMusic"_s);
    QVERIFY(music->isVisible());
    QTest::mouseClick(music, Qt::LeftButton);
    auto *screen = qobject_cast<TNuvo *>(p.window->currentPage());
    QVERIFY(screen);
    QTRY_COMPARE(screen->moduleList()->count(), 1);
    QTRY_COMPARE(screen->moduleList()->itemCaption(0), u"Woonkamer"_s);
    screen->moduleList()->activateItem(0);
    QTRY_VERIFY(screen->button(u"Library"_s)->isVisible());
    screen->button(u"Library"_s)->click();
    QTRY_VERIFY(screen->browseList()->isVisible());
    const QDir program(p.home.path());
    QVERIFY(program.exists(u"TopLevel.xml"_s));
    QVERIFY(program.exists(u"Niv1.xml"_s));

    // Home goes back to the main screen; the player screen is kept.
    screen->button(u"Home"_s)->click();
    QCOMPARE(p.window->currentPage(), p.screen);

    // The panel closes: the level tables and their files go.
    p.window->close();
    QVERIFY(!program.exists(u"TopLevel.xml"_s));
    for (int level = 1; level <= 10; ++level)
        QVERIFY(!program.exists(u"Niv%1.xml"_s.arg(level)));
}

QTEST_MAIN(TestPlayerE2E)
#include "tst_playere2e.moc"
