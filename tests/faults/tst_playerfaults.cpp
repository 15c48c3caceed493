// The player screen in the panel against a player that misbehaves: it closes the link in the middle
// of a line, sends a line of 200,000 characters or binary garbage, serves a cover that is no
// picture, or a name page that never ends. The player is the test's own, on 127.0.0.1: a search
// responder, the command link and an HTTP server. After each fault the screen is in the state the
// link's rules give, the next good reply is handled, a tap still works and the user-interface
// thread never hung.
#include "simserver.h"
#include "support/faultyhttpserver.h"
#include "support/mainscreenfixture.h"
#include "support/playercommandlink.h"
#include "support/stallprobe.h"

#include "audio/nuvoscreen.h"
#include "audio/playerrequests.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QUdpSocket>

#include <functional>

using namespace Qt::StringLiterals;
using MainScreenFixture::Panel;

namespace {

const QByteArray TopLevel =
    R"({"id":"req-TopLevel","channel":"ch5","result":{"item":{"title":"Music","url":"/stable/music/"},"count":2,"items":[{"title":"Library","icon":"skin:iconLibrary","url":"/stable/library/","type":"container"},{"title":"TuneIn","icon":"skin:iconTuneIn","url":"/stable/tunein/","type":"container"}]}})";
const QByteArray Volume = R"({"id":"volume","channel":"ch2","result":{"value":{"level":37}},"mute":false})";

QByteArray nowPlaying(const QString &title, const QString &cover = {})
{
    return (uR"({"id":"info","channel":"ch1","result":{"value":{"title":")"_s + title +
            uR"(","creator":"X")"_s + (cover.isEmpty() ? QString() : uR"(,"icon":")"_s + cover + u'"') +
            u"}}}"_s)
        .toUtf8();
}

QByteArray jpeg()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Answers every search datagram with one player on 127.0.0.1 whose pages are at httpPort.
class SearchResponder
{
public:
    explicit SearchResponder(quint16 httpPort)
    {
        if (!m_socket.bind(QHostAddress::LocalHost, 0))
            qFatal("cannot bind 127.0.0.1");
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this, httpPort] {
            while (m_socket.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                QByteArray datagram(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
                m_socket.readDatagram(datagram.data(), datagram.size(), &from, &port);
                m_socket.writeDatagram(
                    "HTTP/1.1 200 OK\r\nLOCATION: http://127.0.0.1:" + QByteArray::number(httpPort) +
                        "/d.xml\r\nST: urn:schemas-nuvotechnologies-com:device:Player:1\r\n"
                        "USN: uuid:nuvo-002504A1B2C3::urn:x\r\n\r\n",
                    from, port);
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }

private:
    QUdpSocket m_socket;
};

// The panel with its player screen, and the test's player.
struct Rig
{
    Rig()
        : search(http.port()), panel({{u"Sett"_s, u"DispNuvo"_s, u"1"_s},
                                      {u"Halvane"_s, u"SsdpAddress"_s, u"127.0.0.1"_s},
                                      {u"Halvane"_s, u"SsdpPort"_s, QString::number(search.port())},
                                      {u"Halvane"_s, u"PlayerPort"_s, QString::number(link.port())},
                                      {u"Halvane"_s, u"PlayerHttpPort"_s, QString::number(http.port())},
                                      {u"Halvane"_s, u"IconServer"_s, http.address() + u"/icons/"_s}})
    {
        http.route("/home.fcgi", {.body = "<tr><td>Friendly Name</td><td>Woonkamer</td></tr>"});
        http.route("", {.body = "", .status = 404});
        link.answer = [this](const QString &line) { answerAsAPlayer(line); };
    }

    void answerAsAPlayer(const QString &line)
    {
        if (line == PlayerRequests::topLevel())
            link.send(TopLevel + "\r\n");
        else if (line == PlayerRequests::nowPlaying())
            link.send(nowPlaying(u"Song"_s) + "\r\n");
        else if (line == PlayerRequests::volume())
            link.send(Volume + "\r\n");
    }

    // The music icon opens the player screen, which finds the player.
    bool open(const QString &listedAs = u"Woonkamer"_s)
    {
        QTest::mouseClick(panel.screen->dockIcon(u"imgMusic"_s), Qt::LeftButton);
        screen = qobject_cast<TNuvo *>(panel.window->currentPage());
        if (!screen)
            return false;
        screen->link().setTimeouts(300, 1000, 500);
        screen->link().setPollInterval(50);
        // Listed under its address at first, then under the name the name page gives (or the
        // address again when the page gives none).
        QSignalSpy named(&screen->link(), &PlayerLink::playerNamed);
        return QTest::qWaitFor(
            [&] {
                return named.size() == 1 && screen->moduleList()->count() == 1 &&
                       screen->moduleList()->itemCaption(0) == listedAs;
            },
            5000);
    }

    bool sourcesShown() const { return screen->button(u"Library"_s)->isVisible(); }

    // Choosing the player connects the link and asks for its sources, what it plays and its volume.
    bool choose()
    {
        screen->moduleList()->activateItem(0);
        return QTest::qWaitFor([&] { return link.lines.contains(PlayerRequests::volume()); }, 5000);
    }

    // Home leads back to the main screen, whose speed button still sends its telegram.
    bool homeAndTap()
    {
        QTest::mouseClick(screen->button(u"Home"_s), Qt::LeftButton);
        if (panel.window->currentPage() != panel.screen)
            return false;
        QTest::mouseClick(panel.speedButton(u"SpdKeuken"_s), Qt::LeftButton);
        return panel.sync() && panel.sentBeforeSync().contains(Telegram{10, 0x24});
    }

    FaultyHttpServer http;
    SearchResponder search;
    PlayerCommandLink link;
    Panel panel;
    TNuvo *screen = nullptr;
};

} // namespace

class tst_PlayerFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePlayerClosesTheLinkMidLine();
    void aLineOfTwoHundredThousandCharacters();
    void binaryGarbage();
    void aCoverThatIsNoPicture_data();
    void aCoverThatIsNoPicture();
    void aNamePageThatNeverEnds_data();
    void aNamePageThatNeverEnds();
};

void tst_PlayerFaults::thePlayerClosesTheLinkMidLine()
{
    Rig r;
    QVERIFY(r.panel.startQuiet());
    QVERIFY(r.open());
    StallProbe probe;

    // Half of the sources' reply, then the player hangs up.
    r.link.answer = [&](const QString &line) {
        if (line == PlayerRequests::topLevel()) {
            r.link.send(TopLevel.left(TopLevel.size() / 2));
            r.link.close();
        }
    };
    r.screen->moduleList()->activateItem(0);
    QTRY_VERIFY(r.link.lines.contains(PlayerRequests::topLevel()));
    QTRY_VERIFY(r.screen->disconnectedPicture()->isVisible());
    QVERIFY(!r.screen->connectedPicture()->isVisible());
    QVERIFY(!r.sourcesShown()); // half a line is no reply
    QVERIFY(!r.screen->trafficLog()->toPlainText().contains(u"req-TopLevel\",\"channel"_s));

    // A lost link only shows as such; the player's next choice connects again and the full reply
    // is decoded.
    r.link.answer = [&](const QString &line) { r.answerAsAPlayer(line); };
    QVERIFY(r.choose());
    QTRY_VERIFY(r.sourcesShown());
    QVERIFY(r.screen->connectedPicture()->isVisible());
    QCOMPARE(r.link.connections, 2);
    QVERIFY(r.homeAndTap());
    VERIFY_NO_HANG(probe);
}

void tst_PlayerFaults::aLineOfTwoHundredThousandCharacters()
{
    Rig r;
    QVERIFY(r.panel.startQuiet());
    QVERIFY(r.open());
    StallProbe probe;

    r.link.answer = [&](const QString &line) {
        if (line == PlayerRequests::topLevel())
            r.link.send(QByteArray(200000, 'x') + "\r\n" + TopLevel + "\r\n");
    };
    QVERIFY(r.choose());
    // Too long to be a reply: dropped, and the poll pauses with the next reply waiting.
    QTRY_VERIFY(!r.screen->link().isPolling());
    QTest::qWait(100);
    QVERIFY(!r.sourcesShown());
    QVERIFY(!r.screen->trafficLog()->toPlainText().contains(QString(1000, u'x')));

    // The next tap that sends starts the poll again: the waiting reply is decoded.
    QTest::mouseClick(r.screen->button(u"Afspelen"_s), Qt::LeftButton);
    QTRY_VERIFY(r.link.lines.contains(PlayerRequests::play()));
    QTRY_VERIFY(r.sourcesShown());
    QVERIFY(r.screen->link().isPolling());
    QVERIFY(r.homeAndTap());
    VERIFY_NO_HANG(probe);
}

void tst_PlayerFaults::binaryGarbage()
{
    Rig r;
    QVERIFY(r.panel.startQuiet());
    QVERIFY(r.open());
    StallProbe probe;

    // 64 KiB of noise (lines of it, as its line ends fall), then the real reply.
    const QByteArray garbage = SimServer::noise(64 * 1024, 3);
    r.link.answer = [&](const QString &line) {
        if (line == PlayerRequests::topLevel())
            r.link.send(garbage + "\r\n" + TopLevel + "\r\n");
        else
            r.answerAsAPlayer(line);
    };
    QVERIFY(r.choose());
    // Noise matches no reply: it is only logged, and the reply behind it is decoded.
    QTRY_VERIFY_WITH_TIMEOUT(r.sourcesShown(), 10000);
    QVERIFY(r.screen->link().isPolling());
    QVERIFY(r.screen->connectedPicture()->isVisible());
    QCOMPARE(r.link.connections, 1);
    QVERIFY(r.homeAndTap());
    VERIFY_NO_HANG(probe);
}

void tst_PlayerFaults::aCoverThatIsNoPicture_data()
{
    QTest::addColumn<QByteArray>("cover");
    QTest::newRow("a web page") << QByteArray("<html><body>Not found</body></html>");
    QTest::newRow("looks like a JPEG, is not one")
        << QByteArray("\xFF\xD8\xFF\xE0 and then nothing of a picture");
    QTest::newRow("binary garbage") << SimServer::noise(100000, 5);
}

void tst_PlayerFaults::aCoverThatIsNoPicture()
{
    QFETCH(QByteArray, cover);
    Rig r;
    r.http.route("/bad.jpg", {.body = cover});
    r.http.route("/good.jpg", {.body = jpeg()});
    QVERIFY(r.panel.startQuiet());
    QVERIFY(r.open());
    QSignalSpy fetched(&r.screen->link(), &PlayerLink::coverFetchFinished);
    StallProbe probe;

    r.link.answer = [&](const QString &line) {
        if (line == PlayerRequests::nowPlaying())
            r.link.send(nowPlaying(u"Bad cover"_s, r.http.address() + u"/bad.jpg"_s) + "\r\n");
        else
            r.answerAsAPlayer(line);
    };
    QVERIFY(r.choose());
    QTRY_COMPARE(r.screen->nowPlayingTitle()->text(), u"Bad cover"_s);
    // The download ends without a picture: none is shown.
    QTRY_COMPARE(fetched.size(), 1);
    QVERIFY(r.http.requests.contains("GET /bad.jpg HTTP/1.1"));
    QVERIFY(r.screen->cover().isNull());

    // The player's next song has a real cover: it shows.
    r.link.send(nowPlaying(u"Good cover"_s, r.http.address() + u"/good.jpg"_s) + "\r\n");
    QTRY_COMPARE(r.screen->nowPlayingTitle()->text(), u"Good cover"_s);
    QTRY_COMPARE(fetched.size(), 2);
    QVERIFY(!r.screen->cover().isNull());
    QVERIFY(r.homeAndTap());
    VERIFY_NO_HANG(probe);
}

void tst_PlayerFaults::aNamePageThatNeverEnds_data()
{
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<int>("intervalMs");
    // Past the page's size bound quickly, or past its deadline slowly.
    QTest::newRow("fast") << 16 * 1024 << 1;
    QTest::newRow("slow") << 1 << 20;
}

void tst_PlayerFaults::aNamePageThatNeverEnds()
{
    QFETCH(int, chunkBytes);
    QFETCH(int, intervalMs);
    Rig r;
    r.http.route("/home.fcgi", {.mode = FaultyHttpServer::Mode::Endless,
                                .body = "<tr><td>Friendly Name</td><td>Woonkamer",
                                .withLength = false,
                                .chunkBytes = chunkBytes,
                                .intervalMs = intervalMs,
                                .maxMs = 5000});
    QVERIFY(r.panel.startQuiet());
    StallProbe probe;

    // The page is given up: the player is listed under its address, and can be chosen.
    QVERIFY(r.open(u"127.0.0.1"_s));
    QVERIFY(r.http.requests.contains("GET /home.fcgi HTTP/1.1"));
    QVERIFY(r.choose());
    QTRY_VERIFY(r.sourcesShown());
    QVERIFY(r.homeAndTap());
    qInfo("%lld bytes of the name page were sent", r.http.bytesStreamed);
    VERIFY_NO_HANG(probe);
}

QTEST_MAIN(tst_PlayerFaults)
#include "tst_playerfaults.moc"
