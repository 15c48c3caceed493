/*
 * Builds each command-link request as one fixed JSON text, with the caller's values joined in by
 * plain concatenation: nothing is escaped, and no quotes are added beyond those the literals
 * already hold. Both entry requests share the params block that itemContext builds, so browsing
 * and playing an entry send the same context. The discovery datagram is plain bytes rather than a
 * QString.
 */
#include "audio/playerrequests.h"

using namespace Qt::StringLiterals;

namespace PlayerRequests {

QString topLevel()
{
    return uR"({"id": "req-TopLevel" ,"url":"/stable/music/", "method" : "browse"})"_s;
}

QString nowPlaying()
{
    return uR"({"url" : "/stable/av/info" , "method" : "browse"})"_s;
}

QString volume()
{
    return uR"({"url" : "/stable/av/volume" , "method" : "browse"})"_s;
}

QString play()
{
    return uR"({"url" : "/stable/av/play" , "method" : "invoke"})"_s;
}

QString pause()
{
    return uR"({"url" : "/stable/av/pause" , "method" : "invoke"})"_s;
}

QString stop()
{
    return uR"({"url" : "/stable/av/stop" , "method" : "invoke"})"_s;
}

QString mute(bool on)
{
    return on ? uR"({"url" : "/stable/av/volume" , "method" : "updateValue", "params" : {"value" : {"bool" : true}}})"_s
              : uR"({"url" : "/stable/av/volume" , "method" : "updateValue", "params" : {"value" : {"bool" : false}}})"_s;
}

QString setVolume(int volume)
{
    // The level is written in decimal: 35 gives {"int" : 35}}}, where the three closing braces end
    // value, params and the request; no range is checked here.
    return uR"({"id" : "req-Vol","url" : "nuvoApi:av/volume","method" : "updateValue","params" : {"value" : {"int" : )"_s +
           QString::number(volume) + u"}}}"_s;
}

QString sourceBrowse(const QString &url)
{
    return uR"({"id": "req-Library" ,"url":")"_s + url + uR"(", "method" : "browse"})"_s;
}

QString libraryCategory(const QString &category)
{
    // The category is lowered, so "Artists" asks for /stable/library/artists/.
    return uR"({"id": "req-Library" ,"url":"/stable/library/)"_s + category.toLower() +
           uR"(/", "method" : "browse"})"_s;
}

QString libraryDefault()
{
    return uR"({"id": "req-Library" ,"url":"/stable/library/artists/", "method" : "browse"})"_s;
}

namespace {

QString itemContext(const QString &var, int index, const QString &parent, const QString &mac)
{
    // var arrives without its outer braces, so they are put back around it here. parent goes in as
    // it is, without quotes, so it must already be a JSON value. avUrl names the player by its
    // hardware address.
    return uR"("params":{"context":{"item":{)"_s + var + u"},\"index\":"_s + QString::number(index) +
           u",\"parent\":"_s + parent + u",\"avUrl\":\"nuvoremote:memberId-"_s + mac + u"//stable/av/\"}}}"_s;
}

} // namespace

QString itemBrowse(const QString &url, const QString &var, int index, const QString &parent,
                   const QString &mac)
{
    return uR"({"id":"req-Library","url":")"_s + url + uR"(","method":"browse",)"_s +
           itemContext(var, index, parent, mac);
}

QString itemPlay(const QString &var, int index, const QString &parent, const QString &mac)
{
    return uR"({"id":"req-LibPlay","url":"/stable/contextAv/load","method":"invoke",)"_s +
           itemContext(var, index, parent, mac);
}

QString channelClose(const QString &channel)
{
    // The channel digits appear twice: in the id, as req-close7 for channel 7, and as ch7 in
    // params, the form the replies carry.
    return uR"({"id" : "req-close)"_s + channel + uR"(", "method" : "close", "params" : {"channel" : "ch)"_s +
           channel + u"\"}}"_s;
}

QByteArray searchDatagram()
{
    // The adjacent literals join into one text, and the empty CR LF line ends the request.
    return "M-SEARCH * HTTP/1.1\r\n"
           "HOST: 239.255.255.250:1900\r\n"
           "MAN: \"ssdp:discover\"\r\n"
           "MX: 3\r\n"
           "ST: ssdp:all\r\n"
           "\r\n";
}

} // namespace PlayerRequests
