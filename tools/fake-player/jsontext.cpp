/*
 * Reads single values out of JSON-like request text by plain string search, and writes JSON string
 * literals for replies. valueStart finds where a key's value begins, value() extracts that value
 * as text, and quoted() escapes text for output. No tree is built and the surrounding structure is
 * not checked.
 */
#include "jsontext.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace JsonText {

namespace {

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

} // namespace

qsizetype valueStart(QStringView text, QStringView key, qsizetype from)
{
    const QString pattern = u'"' + key.toString() + u'"';
    // A match not followed by a colon, such as "key" used as a value, is passed over, and the
    // search resumes one character later.
    for (qsizetype at = text.indexOf(pattern, from); at >= 0; at = text.indexOf(pattern, at + 1)) {
        const qsizetype colon = skipSpaces(text, at + pattern.size());
        if (colon < text.size() && text[colon] == u':')
            return skipSpaces(text, colon + 1);
    }
    return -1;
}

std::optional<QString> value(QStringView text, QStringView key, qsizetype from)
{
    qsizetype at = valueStart(text, key, from);
    if (at < 0 || at >= text.size())
        return std::nullopt;
    if (text[at] != u'"') {
        const qsizetype begin = at;
        // A bare token runs until a space, comma, closing brace or closing bracket: {"v":42} gives
        // "42".
        while (at < text.size() && !text[at].isSpace() && text[at] != u',' && text[at] != u'}' &&
               text[at] != u']')
            ++at;
        return text.mid(begin, at - begin).toString();
    }
    QString result;
    for (++at; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'"')
            return result;
        if (c == u'\\' && at + 1 < text.size()) {
            const QChar escaped = text[++at];
            switch (escaped.unicode()) {
            case 'n':
                result += u'\n';
                break;
            case 't':
                result += u'\t';
                break;
            case 'r':
                result += u'\r';
                break;
            case 'u':
                if (at + 4 < text.size()) {
                    bool ok = false;
                    const ushort code = text.mid(at + 1, 4).toUShort(&ok, 16);
                    if (ok) {
                        result += QChar(code);
                        at += 4;
                        break;
                    }
                }
                result += escaped;
                break;
            default:
                result += escaped; // \" \\ \/ and anything else: the character itself
            }
            continue;
        }
        result += c;
    }
    return std::nullopt;
}

QByteArray quoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20) {
            out += u"\\u%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    out += u'"';
    return out.toUtf8();
}

} // namespace JsonText
