// Any search reply or name page, as UTF-8: the address, the MAC and the name are cut out of the
// text and never read beyond it; only a reply from a player of the kind the panel controls counts.
#include "audio/playerreplies.h"

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QString &text, const QString &detail = {})
{
    std::fprintf(stderr, "%s %s\ntext: %s\n", what, qPrintable(detail), qPrintable(text));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const auto player = PlayerReplies::parseSearchReply(text);
    if (player.has_value() != text.contains(u"ST: urn:schemas-nuvotechnologies-com"_s))
        fail("a search reply counted or refused against its search target", text);
    if (player) {
        if (!text.contains(player->address))
            fail("address is not from the reply:", text, player->address);
        if (!text.contains(player->mac) || player->mac.size() > 12)
            fail("MAC is not 12 characters of the reply:", text, player->mac);
        if (player->address.contains(u':'))
            fail("address runs into the port:", text, player->address);
    }

    const QString name = PlayerReplies::friendlyName(text);
    if (!text.contains(name))
        fail("name is not from the page:", text, name);
    if (name.contains(u"</td"_s))
        fail("name runs past its cell:", text, name);
    return 0;
}
