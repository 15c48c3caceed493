/*
 * Answers one JSON request line of a fake player's command link with the reply lines to send back.
 * handle picks a handler from the request's method and url. The handlers change the chosen item,
 * play state, volume or mute, and usually answer with an acknowledgement followed by a
 * notification on the info or volume channel. Channel numbers live in the caller's Channels, so
 * each connection counts its own. notificationChannel opens a channel only when none is
 * remembered. All text is assembled by hand with JsonText helpers.
 */
#include "playercommands.h"

#include "jsontext.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Fixed replies that carry no request id, used for acknowledgements and for every rejected
// request.
const QByteArray Ok = R"({"result":{"ok":true}})";
const QByteArray NotOk = R"({"result":{"ok":false}})";

// For channel 3 this yields "channel":"ch3", which is spliced between other members of a
// notification object.
QByteArray channelText(int channel)
{
    return "\"channel\":\"ch" + QByteArray::number(channel) + '"';
}

} // namespace

PlayerCommands::PlayerCommands(int albums, int tracksPerAlbum) : m_library(albums, tracksPerAlbum) {}

QString PlayerCommands::nowPlayingTitle() const
{
    return m_nowPlaying ? m_nowPlaying->title : QString();
}

// A missing or empty id falls back to the given one, so replies that quote an id always have a
// non-empty one.
QString PlayerCommands::idOr(QStringView request, const QString &fallback)
{
    const std::optional<QString> id = JsonText::value(request, u"id");
    return id && !id->isEmpty() ? *id : fallback;
}

QList<QByteArray> PlayerCommands::handle(QStringView request, Channels &channels)
{
    const QString method = JsonText::value(request, u"method").value_or(QString());
    const QString url = JsonText::value(request, u"url").value_or(QString());

    if (method == u"browse")
        return browse(request, url, channels);
    if (method == u"invoke") {
        if (url == u"/stable/contextAv/load")
            return playItem(request, channels);
        if (url == u"/stable/av/play")
            return setState(m_nowPlaying ? PlayState::Playing : PlayState::Stopped, channels);
        if (url == u"/stable/av/pause")
            return setState(m_state == PlayState::Stopped ? PlayState::Stopped : PlayState::Paused, channels);
        if (url == u"/stable/av/stop")
            return setState(PlayState::Stopped, channels);
    }
    if (method == u"updateValue") {
        if (url == u"nuvoApi:av/volume")
            return setVolume(request, channels);
        if (url == u"/stable/av/volume")
            return setMuted(request, channels);
    }
    if (method == u"close")
        return closeChannel(request, channels);
    // An unknown method, or a known method with an unknown url, gets ok false.
    return {NotOk};
}

QList<QByteArray> PlayerCommands::browse(QStringView request, const QString &url, Channels &channels)
{
    if (url == u"/stable/av/info") {
        // Each info browse opens a fresh channel and replaces the remembered one, so later
        // notifications go to the newest subscriber.
        channels.info = channels.next++;
        return {infoText(channels.info)};
    }
    if (url == u"/stable/av/volume") {
        channels.volume = channels.next++;
        return {volumeText(channels.volume)};
    }
    // The top-level music url and all other library urls get different fallback ids.
    const QString id = idOr(request, url == u"/stable/music/" ? u"req-TopLevel"_s : u"req-Library"_s);
    if (const std::optional<LibraryLevel> level = m_library.browse(url))
        return {FakeLibrary::levelText(id, channels.next++, *level)};
    // An unknown url takes no channel number: next only advances when a level is found.
    return {"{\"id\":" + JsonText::quoted(id) + R"(,"error":{"code":404,"message":"not found"}})"};
}

QList<QByteArray> PlayerCommands::playItem(QStringView request, Channels &channels)
{
    // The played item is an object without nested objects: its url is the first one inside it.
    const qsizetype item = JsonText::valueStart(request, u"item");
    // valueStart can give a negative or out-of-range position. A value that is not an object is
    // rejected as well.
    if (item < 0 || item >= request.size() || request[item] != u'{')
        return {NotOk};
    // The first closing brace ends the item, so a nested object inside it would cut the search
    // short.
    const qsizetype end = request.indexOf(u'}', item);
    if (end < 0)
        return {NotOk};
    // The url is looked up only inside the item, so a url member elsewhere in the request is not
    // taken.
    const std::optional<QString> url = JsonText::value(request.mid(item, end - item + 1), u"url");
    const std::optional<PlayableItem> playable = url ? m_library.playable(*url) : std::nullopt;
    if (!playable)
        return {NotOk};
    // Choosing an item starts it at once; there is no separate play step.
    m_nowPlaying = playable;
    m_state = PlayState::Playing;
    // Two lines: the acknowledgement with the request's id, then the info notification on the
    // remembered or a newly opened channel.
    return {"{\"id\":" + JsonText::quoted(idOr(request, u"req-LibPlay"_s)) + R"(,"result":{"ok":true}})",
            infoText(notificationChannel(channels.info, channels))};
}

QList<QByteArray> PlayerCommands::setState(PlayState state, Channels &channels)
{
    m_state = state;
    // The reply is Ok even when the state does not change.
    return {Ok, infoText(notificationChannel(channels.info, channels))};
}

QList<QByteArray> PlayerCommands::setVolume(QStringView request, Channels &channels)
{
    bool ok = false;
    // A missing "int" member becomes an empty string, which fails to convert and so gives NotOk.
    const qlonglong level = JsonText::value(request, u"int").value_or(QString()).toLongLong(&ok);
    if (!ok)
        return {NotOk};
    // Out-of-range levels are clamped rather than rejected: 150 becomes 100 and -5 becomes 0.
    m_volume = int(std::clamp<qlonglong>(level, 0, 100));
    return {"{\"id\":" + JsonText::quoted(idOr(request, u"req-Vol"_s)) + R"(,"result":{"ok":true}})",
            volumeText(notificationChannel(channels.volume, channels))};
}

QList<QByteArray> PlayerCommands::setMuted(QStringView request, Channels &channels)
{
    const QString value = JsonText::value(request, u"bool").value_or(QString());
    // Only the exact texts true and false are accepted, so a missing member is rejected.
    if (value != u"true" && value != u"false")
        return {NotOk};
    m_muted = value == u"true";
    return {Ok, volumeText(notificationChannel(channels.volume, channels))};
}

QList<QByteArray> PlayerCommands::closeChannel(QStringView request, Channels &channels)
{
    // One to nine digits always fit in an int, so toInt below cannot overflow.
    static const QRegularExpression channelName(u"^ch(\\d{1,9})$"_s);
    const QRegularExpressionMatch match =
        channelName.match(JsonText::value(request, u"channel").value_or(QString()));
    if (!match.hasMatch())
        return {NotOk};
    const int channel = match.capturedView(1).toInt();
    // Closed channels carry no more notifications; the next one opens a new channel.
    if (channel == channels.info)
        channels.info = 0;
    if (channel == channels.volume)
        channels.volume = 0;
    // The reply id is built from the channel number, for example req-close5 when closing ch5.
    return {"{\"id\":\"req-close" + QByteArray::number(channel) + R"(","result":{"ok":true}})"};
}

// With remembered 0 and next 3, remembered becomes 3 and next 4. A later call returns 3 without
// advancing next.
int PlayerCommands::notificationChannel(int &remembered, Channels &channels)
{
    if (remembered == 0)
        remembered = channels.next++;
    return remembered;
}

QByteArray PlayerCommands::infoText(int channel) const
{
    QByteArray text = "{\"id\":\"info\"," + channelText(channel) + ",\"result\":{\"value\":{";
    // A paused item is still reported in full; only a stopped or missing item gets the short form.
    if (m_nowPlaying && m_state != PlayState::Stopped) {
        text += "\"title\":" + JsonText::quoted(m_nowPlaying->title) +
                ",\"description\":" + JsonText::quoted(m_nowPlaying->description) +
                ",\"creator\":" + JsonText::quoted(m_nowPlaying->creator) +
                ",\"subtitle\":" + JsonText::quoted(m_nowPlaying->creator) +
                ",\"icon\":" + JsonText::quoted(m_nowPlaying->icon) +
                ",\"state\":" + (m_state == PlayState::Playing ? "\"playing\"" : "\"paused\"");
    } else {
        // When stopped, the chosen item keeps its title; with nothing chosen, a fixed placeholder
        // title is used.
        const QString title = m_nowPlaying ? m_nowPlaying->title : u"Niets aan het spelen"_s;
        text += "\"title\":" + JsonText::quoted(title) + R"(,"creator":"","state":"stopped")";
    }
    // Closes value, result and the outer object in that order.
    return text + "}}}";
}

QByteArray PlayerCommands::volumeText(int channel) const
{
    // For channel 2 with volume 25:
    // {"id":"volume","channel":"ch2","result":{"value":{"level":25}},"mute":false}. mute sits
    // beside result, not inside value.
    return "{\"id\":\"volume\"," + channelText(channel) + R"(,"result":{"value":{"level":)" +
           QByteArray::number(m_volume) + R"(}},"mute":)" + (m_muted ? "true" : "false") + '}';
}
