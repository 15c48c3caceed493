/*
 * Checks the player's text decoders (PlayerReplies) and request builders (PlayerRequests) with
 * data-driven Qt tests. Each slot ending in _data declares columns and rows, and QTest then runs
 * the slot of the same name once per row, which fetches the row, calls one function and compares
 * the result. The browseReply and summary helpers build browse input lines and flatten decoded
 * items, so each row states its inputs and outputs as short strings. kIconServer is the one icon
 * base shared by every decoder that rewrites icons. Many rows fix what the decoders return when
 * their markers are missing, cut short or not numeric.
 */
#include "audio/playerreplies.h"
#include "audio/playerrequests.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace PlayerReplies;

// Without this, LevelKind could not be a QTest column in level_data or be read back with QFETCH in
// level.
Q_DECLARE_METATYPE(PlayerReplies::LevelKind)

namespace {

const QString kIconServer = u"http://icons.test/png/"_s;

// A browse reply around the given items (each without its braces).
QString browseReply(const QStringList &items, int count)
{
    // With items {a, b} and count 2 the result ends in "count":2,"items":[{a},{b}]}}; the closing
    // "}]}}" is what the truncated row removes with chopped(10).
    return uR"({"id":"req-Library","channel":"ch7","result":{"item":{"title":"Albums","url":"/a/"},"count":)"_s +
           QString::number(count) + uR"(,"items":[{)"_s + items.join(u"},{"_s) + u"}]}}"_s;
}

// Title|subtitle|icon|url|invoke|headerFooter per item, for compact expectations.
QStringList summary(const LevelReply &reply)
{
    // Six fields per item joined by '|', with invoke shown as "av" and headerFooter as "hf", so an
    // item with every text empty and only headerFooter set reads "|||||hf".
    QStringList out;
    for (const LevelItem &i : reply.items)
        out.append(QStringList{i.title, i.subtitle, i.icon, i.url, i.invoke ? u"av"_s : u""_s,
                               i.headerFooter ? u"hf"_s : u""_s}
                       .join(u'|'));
    return out;
}

} // namespace

// Only the slots are run by QTest, in declaration order; each _data slot feeds the slot of the
// same name that follows it.
class TestPlayerReplies : public QObject
{
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void level_data();
    void level();
    void levelKeepsTheItemTextsAsReceived();
    void levelWithAGarbledCountStaysBounded();
    void nowPlaying_data();
    void nowPlaying();
    void volume_data();
    void volume();
    void icon_data();
    void icon();
    void searchReply_data();
    void searchReply();
    void friendlyName_data();
    void friendlyName();
    void sniff_data();
    void sniff();
    void requests_data();
    void requests();
};

void TestPlayerReplies::classify_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("channel"); // "-" for none
    QTest::addColumn<QString>("classes");

    // The channel column holds the digits after "ch", so "ch12" is expected as "12".
    QTest::newRow("top level with channel")
        << uR"({"id":"req-TopLevel","channel":"ch12","result":{}})"_s << u"12"_s << u"top"_s;
    QTest::newRow("browse") << uR"({"id":"req-Library","channel":"ch3","result":{}})"_s << u"3"_s
                            << u"browse"_s;
    QTest::newRow("info") << uR"({"id":"info","channel":"ch1","result":{}})"_s << u"1"_s << u"info"_s;
    QTest::newRow("volume") << uR"({"id":"volume","channel":"ch2","result":{}})"_s << u"2"_s << u"volume"_s;
    QTest::newRow("played") << uR"({"id":"req-LibPlay","result":{"ok":true}})"_s << u"-"_s << u"played"_s;
    // Several flags can be set on one line; the order in the classes string is the order in which
    // classify() below appends them.
    QTest::newRow("top level and error")
        << uR"({"id":"req-TopLevel","channel":"ch4","result":{"error":"busy"}})"_s << u"4"_s
        << u"error top"_s;
    // A channel with no result in the line still gives an empty channel and no flags.
    QTest::newRow("channel without result marker") << uR"({"channel":"ch9"})"_s << u"-"_s << u""_s;
    QTest::newRow("nothing") << u"garbage"_s << u"-"_s << u""_s;
}

void TestPlayerReplies::classify()
{
    QFETCH(QString, line);
    QFETCH(QString, channel);
    QFETCH(QString, classes);
    const ReplyClass c = PlayerReplies::classify(line);
    // value_or turns an empty channel into "-", matching the column's marker for none.
    QCOMPARE(c.channel.value_or(u"-"_s), channel);
    // Flags go in a fixed order so that the joined string can be compared as a whole.
    QStringList found;
    if (c.error)
        found << u"error"_s;
    if (c.nowPlaying)
        found << u"info"_s;
    if (c.volume)
        found << u"volume"_s;
    if (c.topLevel)
        found << u"top"_s;
    if (c.browse)
        found << u"browse"_s;
    if (c.played)
        found << u"played"_s;
    QCOMPARE(found.join(u' '), classes);
}

void TestPlayerReplies::level_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LevelKind>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("items");

    // Item bodies are written without braces because browseReply adds them between items.
    const QString track1 =
        uR"("title":"One","subtitle":"Band","icon":"http://p/1.jpg","url":"/t/1","type":"audio","av":true)"_s;
    const QString track2 = uR"("title":"Two","url":"/t/2","type":"audio","av":true)"_s;
    const QString header = uR"("title":"Side A","type":"header")"_s;
    const QString footer = uR"("title":"2 nummers","type":"footer")"_s;
    const QString folder = uR"("title":"More","icon":"skin:iconFolder","url":"/more/","type":"container")"_s;
    const QString untyped = uR"("title":"Plain","url":"/p/")"_s;

    // Header and footer items keep only their title and come out with headerFooter set; the typed
    // tracks keep their "av" flag.
    QTest::newRow("many, header, footer, typed")
        << browseReply({header, track1, track2, footer}, 4) << LevelKind::Browse
        << uR"({"title":"Albums","url":"/a/"})"_s << 4
        << QStringList{u"Side A||\":|\":||hf"_s, u"One|Band|http://p/1.jpg|/t/1|av|"_s,
                       u"Two||\":|/t/2|av|"_s, u"2 nummers||\":|\":||hf"_s};
    // An item without an icon: its position is 0, and the cut from there gives what it gives.
    QTest::newRow("container with skin icon, untyped")
        << browseReply({folder, untyped}, 2) << LevelKind::Browse << uR"({"title":"Albums","url":"/a/"})"_s
        << 2
        << QStringList{u"More||http://icons.test/png/iconFolder.png|/more/||"_s, u"Plain||\":|/p/||hf"_s};
    QTest::newRow("count 1") << browseReply({track2}, 1) << LevelKind::Browse
                             << uR"({"title":"Albums","url":"/a/"})"_s << 1
                             << QStringList{u"Two||\":|/t/2|av|"_s};
    // A count of 0 still gives the one record cut from before "}]}}".
    QTest::newRow("count 0") << browseReply({track2}, 0) << LevelKind::Browse
                             << uR"({"title":"Albums","url":"/a/"})"_s << 0
                             << QStringList{u"Two||\":|/t/2|av|"_s};
    // A count that is not a number decodes as 0, while the parent is still the item object exactly
    // as written.
    QTest::newRow("count not a number")
        << uR"({"id":"req-Library","result":{"item":{"title":"X"},"count":many,"items":[{"title":"A","url":"/a"}]}})"_s
        << LevelKind::Browse << uR"({"title":"X"})"_s << 0 << QStringList{u"A||\":|/a||hf"_s};
    // With TopLevel, "Line In" carries "av":true yet its invoke column stays empty, and no item
    // gets headerFooter; only title, icon and url are filled.
    QTest::newRow("top level fills title, icon and url only")
        << uR"({"id":"req-TopLevel","channel":"ch1","result":{"item":{"title":"Music","url":"/stable/music/"},"count":2,"items":[{"title":"Library","icon":"skin:iconLibrary","url":"/stable/library/","type":"container"},{"title":"Line In","url":"/stable/linein/","av":true}]}})"_s
        << LevelKind::TopLevel << uR"({"title":"Music","url":"/stable/music/"})"_s << 2
        << QStringList{u"Library||http://icons.test/png/iconLibrary.png|/stable/library/||"_s,
                       u"Line In||\":|/stable/linein/||"_s};
    // Markers missing: the cutting goes on with position 0 and gives empty or cut texts.
    QTest::newRow("no item, no count, no items")
        << u"{\"id\":\"req-Library\"}"_s << LevelKind::Browse << u""_s << 0 << QStringList{u"|||||hf"_s};
    // An empty line gives the same single item as a line without markers.
    QTest::newRow("empty line") << u""_s << LevelKind::Browse << u""_s << 0 << QStringList{u"|||||hf"_s};
    // The line ends before the closing "}]}}": the last item comes out empty.
    QTest::newRow("truncated line") << browseReply({track1, track2}, 2).chopped(10) << LevelKind::Browse
                                    << uR"({"title":"Albums","url":"/a/"})"_s << 2
                                    << QStringList{u"One|Band|http://p/1.jpg|/t/1|av|"_s, u"|||||hf"_s};
    // More counted than present: the missing ones are empty, each taking one character away.
    QTest::newRow("count beyond the items")
        << browseReply({track2, untyped}, 4) << LevelKind::Browse << uR"({"title":"Albums","url":"/a/"})"_s
        << 4 << QStringList{u"Two||\":|/t/2|av|"_s, u"|||||hf"_s, u"|||||hf"_s, u"lain||\"Plain|/p/||hf"_s};
}

// Runs decodeLevel on each row and compares the parent text, the count and the flattened items.
void TestPlayerReplies::level()
{
    QFETCH(QString, line);
    QFETCH(LevelKind, kind);
    QFETCH(QString, parent);
    QFETCH(int, count);
    QFETCH(QStringList, items);
    const LevelReply reply = decodeLevel(line, kind, kIconServer);
    QCOMPARE(reply.parent, parent);
    QCOMPARE(reply.count, count);
    QCOMPARE(summary(reply), items);
}

void TestPlayerReplies::levelKeepsTheItemTextsAsReceived()
{
    // Var goes back to the player when the entry is tapped: exactly as it came, non-ASCII
    // included.
    const QString item =
        uR"("title":"Café del Mar","url":"/x/é","type":"audio","av":true,"extra":"\u00e9")"_s;
    // Two identical items check that both, and not just the first, get the full text as var.
    const LevelReply reply = decodeLevel(browseReply({item, item}, 2), LevelKind::Browse, kIconServer);
    QCOMPARE(reply.items.size(), 2);
    QCOMPARE(reply.items[0].var, item);
    QCOMPARE(reply.items[1].var, item);
    // The title is still read out of that same text, é included.
    QCOMPARE(reply.items[0].title, u"Café del Mar"_s);
}

// The count is reported as given, but the number of decoded items is limited by the line length,
// not by the count.
void TestPlayerReplies::levelWithAGarbledCountStaysBounded()
{
    // A count of two billion over a short line: the decoding ends with the line.
    const QString line = browseReply({uR"("title":"A")"_s}, 2147483647);
    const LevelReply reply = decodeLevel(line, LevelKind::Browse, kIconServer);
    QCOMPARE(reply.count, 2147483647);
    QVERIFY(reply.items.size() <= line.size() + 1);
}

void TestPlayerReplies::nowPlaying_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("pause");

    // With a description the title reads title, " - ", description; the subtitle comes from
    // creator and the cover from icon.
    QTest::newRow("playing with description")
        << uR"({"id":"info","channel":"ch1","result":{"value":{"title":"Song","description":"Album","creator":"Artist","subtitle":"Artist","icon":"http://p/c.jpg"}}})"_s
        << u"Song - Album"_s << u"Artist"_s << u"http://p/c.jpg"_s << true;
    QTest::newRow("stopped, no description")
        << uR"({"id":"info","channel":"ch1","result":{"value":{"title":"Niets","creator":"","state":"stopped"}}})"_s
        << u"Niets"_s << u""_s << u""_s << false;
    // A skin icon here goes through the same rewrite as in rewriteIcon, giving the kIconServer
    // address.
    QTest::newRow("skin icon")
        << uR"({"id":"info","value":{"title":"BT","creator":"","icon":"skin:iconBluetooth"}})"_s << u"BT"_s
        << u""_s << u"http://icons.test/png/iconBluetooth.png"_s << false;
    // Without a creator marker every field comes out empty, the title as well, even though the
    // line has one.
    QTest::newRow("no creator marker")
        << uR"({"id":"info","value":{"title":"Song"}})"_s << u""_s << u""_s << u""_s << false;
}

void TestPlayerReplies::nowPlaying()
{
    QFETCH(QString, line);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, cover);
    QFETCH(bool, pause);
    const NowPlaying np = decodeNowPlaying(line, kIconServer);
    QCOMPARE(np.title, title);
    QCOMPARE(np.subtitle, subtitle);
    QCOMPARE(np.coverUrl, cover);
    QCOMPARE(np.pausePossible, pause);
}

void TestPlayerReplies::volume_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("level"); // -1: not a number
    QTest::addColumn<bool>("muted");

    // Level comes from the level field inside value and muted from the mute field outside result.
    QTest::newRow("muted")
        << uR"({"id":"volume","channel":"ch2","result":{"value":{"level":37}},"mute":true})"_s << 37 << true;
    QTest::newRow("not muted")
        << uR"({"id":"volume","channel":"ch2","result":{"value":{"level":0}},"mute":false})"_s << 0 << false;
    // A level that is not a number gives no value at all, written as -1 in the level column.
    QTest::newRow("level not a number")
        << uR"({"id":"volume","result":{"value":{"level":"loud"}},"mute":true})"_s << -1 << false;
    QTest::newRow("no level marker") << uR"({"id":"volume"})"_s << -1 << false;
}

void TestPlayerReplies::volume()
{
    QFETCH(QString, line);
    QFETCH(int, level);
    QFETCH(bool, muted);
    const auto v = decodeVolume(line);
    // Expects a value just for rows whose level column is 0 or above; level and muted are compared
    // only then.
    QCOMPARE(v.has_value(), level >= 0);
    if (v) {
        QCOMPARE(v->level, level);
        QCOMPARE(v->muted, muted);
    }
}

void TestPlayerReplies::icon_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("rewritten");
    QTest::newRow("skin") << u"skin:iconTuneIn"_s << u"http://icons.test/png/iconTuneIn.png"_s;
    // Every "skin:" is replaced once the text starts with one, and ".png" is added once at the
    // end.
    QTest::newRow("skin twice") << u"skin:a/skin:b"_s
                                << u"http://icons.test/png/a/http://icons.test/png/b.png"_s;
    // Texts that do not start with "skin:", addresses and the empty text included, come back
    // unchanged.
    QTest::newRow("address") << u"http://p/x.png"_s << u"http://p/x.png"_s;
    QTest::newRow("skin not at the start") << u"x skin:a"_s << u"x skin:a"_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void TestPlayerReplies::icon()
{
    QFETCH(QString, icon);
    QFETCH(QString, rewritten);
    QCOMPARE(rewriteIcon(icon, kIconServer), rewritten);
}

void TestPlayerReplies::searchReply_data()
{
    QTest::addColumn<QString>("datagram");
    QTest::addColumn<bool>("player");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mac");

    // The address is the host from LOCATION without scheme or port, and the mac is the twelve
    // characters in the USN that follow the prefix before them.
    const QString reply =
        u"HTTP/1.1 200 OK\r\nLOCATION: http://10.0.0.7:80/description.xml\r\n"
        "ST: urn:schemas-nuvotechnologies-com:device:Player:1\r\n"
        "USN: uuid:nuvo-002504A1B2C3::urn:schemas-nuvotechnologies-com:device:Player:1\r\n\r\n"_s;
    QTest::newRow("player") << reply << true << u"10.0.0.7"_s << u"002504A1B2C3"_s;
    // A reply whose search target is another device type gives no result.
    QTest::newRow("another device")
        << u"HTTP/1.1 200 OK\r\nLOCATION: http://10.0.0.8:80/\r\nST: upnp:rootdevice\r\n"_s << false << u""_s
        << u""_s;
    // Markers missing: the cut texts come out as the positions give them.
    QTest::newRow("no address, no hardware marker")
        << u"ST: urn:schemas-nuvotechnologies-com:x"_s << true << u"n"_s << u"n:schemas-nu"_s;
}

void TestPlayerReplies::searchReply()
{
    QFETCH(QString, datagram);
    QFETCH(bool, player);
    QFETCH(QString, address);
    QFETCH(QString, mac);
    const auto found = parseSearchReply(datagram);
    QCOMPARE(found.has_value(), player);
    if (found) {
        QCOMPARE(found->address, address);
        QCOMPARE(found->mac, mac);
    }
}

void TestPlayerReplies::friendlyName_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    // The name is the cell that follows the "Friendly Name" cell, found among other rows.
    QTest::newRow("row")
        << u"<table><tr><td>Model</td><td>P4</td></tr><tr><td>Friendly Name</td><td>Keuken</td></tr>"_s
        << u"Keuken"_s;
    // Without a closing tag after the name the result is empty.
    QTest::newRow("no end") << u"Friendly Name</td><td>Keuken"_s << u""_s;
    QTest::newRow("empty page") << u""_s << u""_s;
}

void TestPlayerReplies::friendlyName()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QCOMPARE(PlayerReplies::friendlyName(page), name);
}

void TestPlayerReplies::sniff_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format"); // -1: unrecognised
    // QByteArray built from a string literal stops at the first zero byte, so this row is the
    // three bytes B, M and 0x10.
    QTest::newRow("bmp") << QByteArray("BM\x10\x00") << int(PictureFormat::Bmp);
    QTest::newRow("gif") << QByteArray("GIF89a") << int(PictureFormat::Gif);
    QTest::newRow("png") << QByteArray("\x89PNG\r\n") << int(PictureFormat::Png);
    QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0") << int(PictureFormat::Jpeg);
    QTest::newRow("html") << QByteArray("<html>") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    // A single 0xFF is too short to match the JPEG start sequence.
    QTest::newRow("one byte") << QByteArray("\xFF") << -1;
}

void TestPlayerReplies::sniff()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    const auto found = sniffPicture(bytes);
    // An unrecognised picture maps to -1, matching the column's marker.
    QCOMPARE(found ? int(*found) : -1, format);
}

void TestPlayerReplies::requests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("expected");

    // Var and parent are inserted into the requests exactly as given, so they must already be
    // valid JSON text.
    const QString var = uR"("title":"One","url":"/t/1","type":"audio","av":true)"_s;
    const QString parent = uR"({"title":"Album","url":"/a/1/"})"_s;
    QTest::newRow("set volume 37")
        << PlayerRequests::setVolume(37)
        << uR"({"id" : "req-Vol","url" : "nuvoApi:av/volume","method" : "updateValue","params" : {"value" : {"int" : 37}}})"_s;
    // The item object wraps var in braces, and avUrl is built from the given hardware id.
    QTest::newRow("item browse")
        << PlayerRequests::itemBrowse(u"/a/1/"_s, var, 3, parent, u"002504A1B2C3"_s)
        << uR"({"id":"req-Library","url":"/a/1/","method":"browse","params":{"context":{"item":{"title":"One","url":"/t/1","type":"audio","av":true},"index":3,"parent":{"title":"Album","url":"/a/1/"},"avUrl":"nuvoremote:memberId-002504A1B2C3//stable/av/"}}})"_s;
    // Play takes no url argument and always posts to the fixed load url shown, with the same
    // context as browse.
    QTest::newRow("item play")
        << PlayerRequests::itemPlay(var, 0, parent, u"002504A1B2C3"_s)
        << uR"({"id":"req-LibPlay","url":"/stable/contextAv/load","method":"invoke","params":{"context":{"item":{"title":"One","url":"/t/1","type":"audio","av":true},"index":0,"parent":{"title":"Album","url":"/a/1/"},"avUrl":"nuvoremote:memberId-002504A1B2C3//stable/av/"}}})"_s;
    // The bare channel "12" gets the "ch" prefix in params and is appended to the request id.
    QTest::newRow("channel close")
        << PlayerRequests::channelClose(u"12"_s)
        << uR"({"id" : "req-close12", "method" : "close", "params" : {"channel" : "ch12"}})"_s;
    // The category name is lower-cased to form the library path, so "Albums" gives
    // /stable/library/albums/.
    QTest::newRow("library category in lower case")
        << PlayerRequests::libraryCategory(u"Albums"_s)
        << uR"({"id": "req-Library" ,"url":"/stable/library/albums/", "method" : "browse"})"_s;
    QTest::newRow("source browse")
        << PlayerRequests::sourceBrowse(u"/stable/tunein/"_s)
        << uR"({"id": "req-Library" ,"url":"/stable/tunein/", "method" : "browse"})"_s;
    QTest::newRow("top level") << PlayerRequests::topLevel()
                               << uR"({"id": "req-TopLevel" ,"url":"/stable/music/", "method" : "browse"})"_s;
    QTest::newRow("now playing") << PlayerRequests::nowPlaying()
                                 << uR"({"url" : "/stable/av/info" , "method" : "browse"})"_s;
    QTest::newRow("volume") << PlayerRequests::volume()
                            << uR"({"url" : "/stable/av/volume" , "method" : "browse"})"_s;
    QTest::newRow("play") << PlayerRequests::play()
                          << uR"({"url" : "/stable/av/play" , "method" : "invoke"})"_s;
    QTest::newRow("pause") << PlayerRequests::pause()
                           << uR"({"url" : "/stable/av/pause" , "method" : "invoke"})"_s;
    QTest::newRow("stop") << PlayerRequests::stop()
                          << uR"({"url" : "/stable/av/stop" , "method" : "invoke"})"_s;
    QTest::newRow("mute on")
        << PlayerRequests::mute(true)
        << uR"({"url" : "/stable/av/volume" , "method" : "updateValue", "params" : {"value" : {"bool" : true}}})"_s;
    QTest::newRow("mute off")
        << PlayerRequests::mute(false)
        << uR"({"url" : "/stable/av/volume" , "method" : "updateValue", "params" : {"value" : {"bool" : false}}})"_s;
    // Without a category the library path is the artists list.
    QTest::newRow("library default")
        << PlayerRequests::libraryDefault()
        << uR"({"id": "req-Library" ,"url":"/stable/library/artists/", "method" : "browse"})"_s;
    QTest::newRow("search datagram")
        << QString::fromLatin1(PlayerRequests::searchDatagram())
        << u"M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 3\r\nST: ssdp:all\r\n\r\n"_s;
}

void TestPlayerReplies::requests()
{
    QFETCH(QString, request);
    QFETCH(QString, expected);
    // The comparison is exact, so spacing and field order in each expected request are part of
    // what is checked.
    QCOMPARE(request, expected);
}

// Builds a main that starts a QCoreApplication and runs every slot; the moc include below is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestPlayerReplies)
#include "tst_playerreplies.moc"
