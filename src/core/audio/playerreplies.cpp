/*
 * Decodes player reply lines, search datagrams and the name page into values, and keeps no state.
 * The helpers count positions from 1 and return 0 for absent. copy clamps its arguments, so a
 * missing marker does not fail; it gives an empty result or one cut from a position computed from
 * 0. classify flags the kinds of a reply line. decodeLevel splits the item list, and the other
 * decoders cut fields between fixed markers. sniffPicture recognises a picture format from its
 * leading bytes.
 */
#include "audio/playerreplies.h"

using namespace Qt::StringLiterals;

namespace PlayerReplies {

namespace {

// Pascal text positions over a view: 1-based, 0 for "absent".
qsizetype find(QStringView s, QStringView what, qsizetype from = 1)
{
    if (from < 1)
        from = 1;
    // The position is converted to 0-based and back: finding "b" in "ab" gives index 1, returned
    // as 2.
    const qsizetype at = s.indexOf(what, from - 1);
    return at < 0 ? 0 : at + 1;
}

// Copy(S, index, count) with its clamps.
QStringView copy(QStringView s, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return {};
    // copy("hello", 2, 3) is "ell", copy("hello", 4, 10) is clamped to "lo", and copy("hello", 6,
    // 1) is empty.
    return s.mid(index - 1, qMin(count, s.size() - index + 1));
}

// The text from position p to position q, both included.
QStringView copyRange(QStringView s, qsizetype p, qsizetype q)
{
    // When q is before p the count is zero or negative, so the result is empty.
    return copy(s, p, q - p + 1);
}

// Delete(S, 1, n): the first n characters go; n <= 0 changes nothing.
QStringView deleteFirst(QStringView s, qsizetype n)
{
    // When n is larger than the text, the result is empty.
    return n <= 0 ? s : s.mid(qMin(n, s.size()));
}

// The text that starts `offset` characters after a marker and ends before the next quote,
// searched from one character further; the marker's own position decides even when it is 0.
QStringView quotedAfter(QStringView s, qsizetype markerPos, qsizetype offset)
{
    // For `"title":"Radio"` with the marker at 1 and offset 9, the copy starts at 10; the next
    // quote after position 11 is at 15, which gives "Radio".
    return copyRange(s, markerPos + offset, find(s, u"\"", markerPos + offset + 1) - 1);
}

LevelItem decodeItem(QStringView v, LevelKind kind, const QString &iconServer)
{
    LevelItem item;
    item.var = v.toString();
    // Each offset is the length of its marker: 9 for the title, 7 for the icon and the URL, and
    // later 12 for the subtitle and 8 for the type.
    item.title = quotedAfter(v, find(v, uR"("title":")"), 9).toString();
    item.icon = rewriteIcon(quotedAfter(v, find(v, uR"(icon":")"), 7).toString(), iconServer);
    item.url = quotedAfter(v, find(v, uR"("url":")"), 7).toString();
    if (kind == LevelKind::Browse) {
        if (const qsizetype s = find(v, uR"("subtitle":")"); s > 0)
            item.subtitle = quotedAfter(v, s, 12).toString();
        item.invoke = v.contains(uR"("av":true)");
        const qsizetype t = find(v, uR"("type":")");
        // An item without a type counts as a header or footer.
        if (t == 0) {
            item.headerFooter = true;
        } else {
            const QStringView type = quotedAfter(v, t, 8);
            item.headerFooter = type == u"header" || type == u"footer";
        }
    }
    return item;
}

} // namespace

ReplyClass classify(QStringView line)
{
    ReplyClass c;
    const qsizetype channel = find(line, uR"("channel":"ch)");
    const qsizetype result = find(line, uR"(","result")");
    // 13 is the length of the channel marker. In `"channel":"ch7","result"` the marker is at 1 and
    // the result marker at 15, so the channel is "7".
    if (channel > 0 && result > 0)
        c.channel = copyRange(line, channel + 13, result - 1).toString();
    c.error = line.contains(uR"("error")");
    c.nowPlaying = line.contains(uR"("id":"info")");
    c.volume = line.contains(uR"("id":"volume")");
    c.topLevel = line.contains(uR"("id":"req-TopLevel")");
    c.browse = line.contains(uR"("id":"req-Library")");
    c.played = line.contains(uR"("id":"req-LibPlay")");
    return c;
}

LevelReply decodeLevel(QStringView line, LevelKind kind, const QString &iconServer)
{
    LevelReply reply;
    QStringView s = line;
    const qsizetype a = find(s, uR"({"item":{"title":")");
    const qsizetype b = find(s, uR"("count":)");
    // a + 8 is the inner '{' of the marker, so parent runs from there to two characters before
    // `"count":`.
    reply.parent = copyRange(s, a + 8, b - 2).toString();

    // s now starts at `"count":`. The count is the text between its first ':' and its first ',';
    // anything that is not a number gives 0.
    s = deleteFirst(s, b - 1);
    bool ok = false;
    reply.count = copyRange(s, find(s, u":") + 1, find(s, u",") - 1).toInt(&ok);
    if (!ok)
        reply.count = 0;
    // Everything up to and including '[' is removed, so s starts with the first item's '{'.
    s = deleteFirst(s, find(s, u":[") + 1);

    // Every item but the last ends at "},{". Once there is no separator left there never will be
    // (the text only gets shorter): each further item is empty and takes one character away, so
    // that case is counted out without searching again, and it ends when the text does.
    bool separators = true;
    // The loop takes count - 1 items, each without its braces. For `{A},{B},{C}]}}` with a count
    // of 3 it takes A and B, and the line below takes C up to `}]}}`.
    for (int i = 1; i < reply.count; ++i) {
        const qsizetype e = separators ? find(s, u"},{") : 0;
        if (e == 0) {
            separators = false;
            if (s.isEmpty())
                break;
        }
        reply.items.append(decodeItem(copyRange(s, 2, e - 1), kind, iconServer));
        s = deleteFirst(s, e + 1);
    }
    // This append always runs, so a reply with a count of 0 or 1 still has one item.
    reply.items.append(decodeItem(copyRange(s, 2, find(s, u"}]}}") - 1), kind, iconServer));
    return reply;
}

NowPlaying decodeNowPlaying(QStringView line, const QString &iconServer)
{
    NowPlaying np;
    const qsizetype title = find(line, uR"("title":")");
    const qsizetype creator = find(line, uR"(","creator":)");
    const qsizetype description = find(line, uR"("description":")");
    // A description makes pausing possible and gives the title "title - description"; 15 is the
    // length of the description marker.
    if (description == 0) {
        np.title = copyRange(line, title + 9, creator - 1).toString();
    } else {
        np.pausePossible = true;
        np.title = copyRange(line, title + 9, find(line, uR"(","description":)") - 1).toString() + u" - "_s +
                   copyRange(line, description + 15, creator - 1).toString();
    }
    if (const qsizetype s = find(line, uR"("subtitle":")"); s > 0)
        np.subtitle = quotedAfter(line, s, 12).toString();
    if (const qsizetype i = find(line, uR"("icon":")"); i > 0)
        np.coverUrl = rewriteIcon(quotedAfter(line, i, 8).toString(), iconServer);
    return np;
}

std::optional<Volume> decodeVolume(QStringView line)
{
    bool ok = false;
    // The level lies between `"level":` (8 characters) and `}},"`. Text that is not a number makes
    // the whole volume empty.
    const int level = copyRange(line, find(line, uR"("level":)") + 8, find(line, u"}},\"") - 1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return Volume{level, line.contains(uR"("mute":true)")};
}

QString rewriteIcon(const QString &icon, const QString &iconServer)
{
    if (!icon.startsWith(u"skin:"))
        return icon;
    // "skin:play" with server S becomes S followed by "play.png".
    QString rewritten = icon;
    rewritten.replace(u"skin:"_s, iconServer);
    rewritten.append(u".png"_s);
    return rewritten;
}

std::optional<FoundPlayer> parseSearchReply(QStringView datagram)
{
    // Datagrams without this search target are not players.
    if (!datagram.contains(u"ST: urn:schemas-nuvotechnologies-com"))
        return std::nullopt;
    const QStringView rest = deleteFirst(datagram, find(datagram, u"http://") + 6);
    FoundPlayer player;
    player.address = copy(rest, 1, find(rest, u":") - 1).toString();
    player.mac = copy(rest, find(rest, u"-0025") + 1, 12).toString();
    return player;
}

QString friendlyName(QStringView page)
{
    const qsizetype marker = find(page, u"Friendly Name</td><td>");
    // 22 is the length of the marker. The name runs to the next "</td"; GetFriendlyName falls back
    // to the address when the name is blank.
    return copyRange(page, marker + 22, find(page, u"</td", marker + 22) - 1).toString();
}

std::optional<PictureFormat> sniffPicture(const QByteArray &bytes)
{
    if (bytes.startsWith("BM"))
        return PictureFormat::Bmp;
    if (bytes.startsWith("GIF"))
        return PictureFormat::Gif;
    // A PNG file has its "PNG" after one leading byte.
    if (bytes.mid(1, 3) == "PNG")
        return PictureFormat::Png;
    if (bytes.startsWith("\xFF\xD8"))
        return PictureFormat::Jpeg;
    return std::nullopt;
}

const char *formatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp:
        return "BMP";
    case PictureFormat::Gif:
        return "GIF";
    case PictureFormat::Png:
        return "PNG";
    case PictureFormat::Jpeg:
        return "JPG";
    }
    // Reached only for a value outside the four cases.
    return "";
}

} // namespace PlayerReplies
