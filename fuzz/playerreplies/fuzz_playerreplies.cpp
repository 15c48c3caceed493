// Any player reply line, as UTF-8: every decoder reads only inside the line and ends. What the
// decoders cut out of the line is part of it, and a browse or top-level reply never lists more
// items than the line has characters (plus the one item every reply has), whatever count it gives.
#include "audio/playerreplies.h"

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

const QString IconServer = u"http://127.0.0.1:8080/icons/png/light/"_s;

[[noreturn]] void fail(const char *what, const QString &line, const QString &detail = {})
{
    std::fprintf(stderr, "%s %s\nline: %s\n", what, qPrintable(detail), qPrintable(line));
    std::abort();
}

// What a decoder cut out of the line, before any icon rewriting.
void expectPart(const QString &line, const QString &part, const char *what)
{
    if (!line.contains(part))
        fail(what, line, part);
}

// A picture name after the rewriting: an icon of the server (with ".png") or the name as it stood.
void expectIcon(const QString &line, const QString &icon)
{
    if (icon.startsWith(IconServer) && icon.endsWith(u".png"_s))
        return;
    expectPart(line, icon, "icon is not from the line:");
}

void checkLevel(const QString &line, PlayerReplies::LevelKind kind)
{
    const PlayerReplies::LevelReply reply = PlayerReplies::decodeLevel(line, kind, IconServer);
    if (reply.items.isEmpty())
        fail("a level reply without items", line);
    if (reply.items.size() > line.size() + 1)
        fail("more items than the line has characters:", line, QString::number(reply.items.size()));
    if (reply.count > 1 && reply.items.size() > reply.count)
        fail("more items than the count:", line, QString::number(reply.items.size()));
    expectPart(line, reply.parent, "parent is not from the line:");
    for (const PlayerReplies::LevelItem &item : reply.items) {
        expectPart(line, item.var, "item is not from the line:");
        expectPart(item.var, item.title, "title is not from the item:");
        expectPart(item.var, item.subtitle, "subtitle is not from the item:");
        expectPart(item.var, item.url, "url is not from the item:");
        expectIcon(item.var, item.icon);
        if (kind == PlayerReplies::LevelKind::TopLevel &&
            (!item.subtitle.isEmpty() || item.invoke || item.headerFooter))
            fail("a top-level item with browse fields:", line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString line = QString::fromUtf8(bytes);

    const PlayerReplies::ReplyClass c = PlayerReplies::classify(line);
    if (c.channel)
        expectPart(line, *c.channel, "channel is not from the line:");

    checkLevel(line, PlayerReplies::LevelKind::TopLevel);
    checkLevel(line, PlayerReplies::LevelKind::Browse);

    const PlayerReplies::NowPlaying np = PlayerReplies::decodeNowPlaying(line, IconServer);
    expectPart(line, np.subtitle, "subtitle is not from the line:");
    expectIcon(line, np.coverUrl);
    if (np.pausePossible != line.contains(uR"("description":")"_s))
        fail("pause possible without a description", line);

    if (const auto volume = PlayerReplies::decodeVolume(line)) {
        if (volume->muted != line.contains(uR"("mute":true)"_s))
            fail("mute differs from the line", line);
    }

    const QString rewritten = PlayerReplies::rewriteIcon(line, IconServer);
    if (line.startsWith(u"skin:"_s) ? !rewritten.endsWith(u".png"_s) || rewritten.contains(u"skin:"_s)
                                    : rewritten != line)
        fail("icon rewriting", line, rewritten);

    if (const auto format = PlayerReplies::sniffPicture(bytes)) {
        if (*PlayerReplies::formatName(*format) == '\0')
            fail("a picture format without a name", line);
    }
    return 0;
}
