// The panel's update check against an update server that is slow, huge or talks garbage. The check
// runs while the panel is in use: taps keep working, the user-interface thread never hangs, the
// check ends by itself, and the update icon shows only for a whole update file of a newer release.
#include "simserver.h"
#include "support/faultyhttpserver.h"
#include "support/mainscreenfixture.h"
#include "support/stallprobe.h"

#include "touch/touchbutton.h"

#include <QSignalSpy>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using MainScreenFixture::Panel;
using Mode = FaultyHttpServer::Mode;
using Reply = FaultyHttpServer::Reply;

Q_DECLARE_METATYPE(FaultyHttpServer::Reply)

namespace {

// The panel asks for "HalvaneVCL" at release 7.
const QByteArray Release8 = "[HalvaneVCL]\r\nREL=8\r\nDLFW=HalvaneSetup8.exe\r\nDLFM=Halvane8.dmg\r\n";

// A tap on a speed button still sends its telegram.
bool tapWorks(Panel &p)
{
    QTest::mouseClick(p.speedButton(u"SpdKeuken"_s), Qt::LeftButton);
    return p.sync() && p.sentBeforeSync().contains(Telegram{10, 0x24});
}

} // namespace

class tst_UpdateFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aServerThatMisbehaves_data();
    void aServerThatMisbehaves();
};

void tst_UpdateFaults::aServerThatMisbehaves_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("ready");

    QTest::newRow("slow, within the time allowed")
        << Reply{.mode = Mode::Trickle, .body = Release8, .chunkBytes = 4, .intervalMs = 15} << 5000 << true;
    QTest::newRow("slower than the time allowed")
        << Reply{.mode = Mode::Trickle, .body = Release8, .chunkBytes = 1, .intervalMs = 100} << 400 << false;
    Reply hold;
    hold.mode = Mode::Hold;
    QTest::newRow("takes the request, never answers") << hold << 300 << false;
    QTest::newRow("huge, and says so") << Reply{.mode = Mode::Endless,
                                                .body = Release8,
                                                .announcedLength = 50 << 20,
                                                .chunkBytes = 64 * 1024,
                                                .intervalMs = 1,
                                                .maxBytes = 50 << 20}
                                       << 5000 << false;
    QTest::newRow("huge, without a length") << Reply{.mode = Mode::Endless,
                                                     .body = Release8,
                                                     .withLength = false,
                                                     .chunkBytes = 64 * 1024,
                                                     .intervalMs = 1,
                                                     .maxBytes = 32 << 20}
                                            << 5000 << false;
    QTest::newRow("garbage") << Reply{.body = SimServer::noise(4096, 11)} << 5000 << false;
    QTest::newRow("garbage around the update file")
        << Reply{.body = SimServer::noise(2048, 12) + "\r\n" + Release8 + SimServer::noise(2048, 13)} << 5000
        << true;
    QTest::newRow("garbage instead of HTTP")
        << Reply{.mode = Mode::NotHttp, .body = SimServer::noise(4096, 14)} << 5000 << false;
}

void tst_UpdateFaults::aServerThatMisbehaves()
{
    QFETCH(Reply, reply);
    QFETCH(int, timeoutMs);
    QFETCH(bool, ready);

    FaultyHttpServer server;
    server.route("/Software/Update.ini", reply);
    Panel p;
    QVERIFY(p.startQuiet());
    // The check of the program's start, against this server.
    p.update = std::make_unique<TUpdateCheckVCL>(server.address(), p.home.path(), p.platform.services());
    p.update->setTimeout(std::chrono::milliseconds(timeoutMs));
    p.screen->setUpdateCheck(p.update.get());
    QSignalSpy finished(p.update.get(), &TUpdateCheckVCL::checkFinished);
    StallProbe probe;

    p.update->Check4Update(QString::fromUtf16(TMainScreen::UpdateAppName), TMainScreen::UpdateRelease);
    QTRY_VERIFY(!server.requests.isEmpty());
    QVERIFY(tapWorks(p)); // while the check runs
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QVERIFY(!p.update->isChecking());
    QCOMPARE(p.update->UpdateReady, ready);
    QCOMPARE(p.update->RemoteRel, ready ? 8 : 0);

    // The update icon's moment comes (its 5 s, run now).
    p.screen->UpdateIconTimerTimer();
    QCOMPARE(p.screen->dockIcon(u"imgUpdate"_s)->isVisibleTo(p.screen->dock()), ready);
    QVERIFY(tapWorks(p));
    qInfo("%lld bytes of the reply were sent", server.bytesStreamed);
    VERIFY_NO_HANG(probe);
}

QTEST_MAIN(tst_UpdateFaults)
#include "tst_updatefaults.moc"
