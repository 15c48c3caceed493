#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Reading what a player says. The player speaks JSON, but the panel does not parse it: each
// value is cut out of the text at fixed marker texts, at 1-based positions, with the clamps of a
// Pascal Copy (a start below 1 counts as 1, a negative length gives nothing, a length past the
// end stops there). A missing marker counts as position 0 and the arithmetic goes on with it, so
// a reply with a marker missing gives empty or cut texts, never an error. Every decoder reads only
// inside the text and runs in time linear in it.
namespace PlayerReplies {

// ---- the command link ------------------------------------------------------------------------

// What a reply line is, by the markers it contains. A line may be several things at once.
struct ReplyClass
{
    std::optional<QString> channel; // the digits after "channel":"ch, when the line has both markers
    bool error = false;             // "error": only logged, nothing else applies
    bool nowPlaying = false;        // "id":"info"
    bool volume = false;            // "id":"volume"
    bool topLevel = false;          // "id":"req-TopLevel"
    bool browse = false;            // "id":"req-Library"
    bool played = false;            // "id":"req-LibPlay"
};
ReplyClass classify(QStringView line);

// One entry of a top-level or browse reply.
struct LevelItem
{
    QString title;
    QString subtitle; // browse replies only
    QString icon;     // after the icon rewriting
    QString url;
    QString var; // the item text as received, without its outer braces
    bool invoke = false;
    bool headerFooter = false;
};

struct LevelReply
{
    QString parent; // the container text
    int count = 0;  // the count the reply gives (0 when it is not a number)
    QList<LevelItem> items;
};

enum class LevelKind
{
    TopLevel, // title, icon and URL per item
    Browse,   // also subtitle, Invoke and HeaderFooter
};

// A top-level or browse reply: always count items, exactly one when the count is 0 or 1. A count
// larger than the items present yields empty entries, but never more than the line has
// characters left: a garbled count cannot make the decoding run away.
LevelReply decodeLevel(QStringView line, LevelKind kind, const QString &iconServer);

struct NowPlaying
{
    QString title;
    QString subtitle;
    QString coverUrl;           // after the icon rewriting; empty when the line names no picture
    bool pausePossible = false; // the line has a description: something plays
};
NowPlaying decodeNowPlaying(QStringView line, const QString &iconServer);

struct Volume
{
    int level = 0;
    bool muted = false;
};
// Empty when the level is not a whole number.
std::optional<Volume> decodeVolume(QStringView line);

// An icon text that begins with "skin:" names a picture of the icon server: every "skin:" is
// replaced by the server's address and ".png" is appended. Other texts stay as they are.
QString rewriteIcon(const QString &icon, const QString &iconServer);

// ---- discovery and the name page -----------------------------------------------------------

struct FoundPlayer
{
    QString address;
    QString mac; // the 12 characters from "0025" on
};
// A search reply; empty when it does not come from a player of the kind the panel controls.
std::optional<FoundPlayer> parseSearchReply(QStringView datagram);

// The name on a player's name page.
QString friendlyName(QStringView page);

// ---- pictures --------------------------------------------------------------------------------

enum class PictureFormat
{
    Bmp,
    Gif,
    Png,
    Jpeg,
};
// The format by the first bytes of a downloaded picture; empty when it is none of the four.
std::optional<PictureFormat> sniffPicture(const QByteArray &bytes);
// Qt's name of the format, for decoding the bytes ("BMP", "GIF", "PNG", "JPG").
const char *formatName(PictureFormat format);

} // namespace PlayerReplies
