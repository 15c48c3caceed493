/*
 * Converts between Windows-1252 bytes and QString, and checks whether bytes are well-formed UTF-8.
 * decode and encode map one byte to one character and share a 32-entry table for 0x80..0x9F. Every
 * other byte below 0x100 is equal to its code point.
 */
#include "platform/windows1252.h"

namespace Windows1252 {
namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (kept as the C1 control).
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t toUnicode(unsigned char byte)
{
    // Outside 0x80..0x9F the byte is its own code point, for example 0xE9 gives U+00E9; a zero
    // slot gives back the byte itself.
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = kHighControls[byte - 0x80];
        return mapped ? mapped : char16_t(byte);
    }
    return char16_t(byte);
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QString text;
    // Each byte always gives one UTF-16 unit, so the string is sized once and filled in place.
    text.resize(bytes.size());
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // These code points map straight to one byte; any other code point is searched for in the
        // table, where the five zero slots match their own C1 code point so that they round-trip,
        // and a code point that is not found becomes '?'.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        char found = '?';
        for (int i = 0; i < 32; ++i) {
            const char16_t mapped = kHighControls[i];
            if ((mapped && mapped == u) || (!mapped && u == char16_t(0x80 + i))) {
                found = char(0x80 + i);
                break;
            }
        }
        bytes.append(found);
    }
    return bytes;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // The lead byte fixes the sequence length and the smallest code point that length may
        // carry. Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9, which is valid. 0xC0 0x80
        // gives 0, below 0x80, an overlong form that is rejected.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            // Stray continuation bytes (10xxxxxx) and lead bytes 0xF8 and above end here.
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must be below n.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above U+10FFFF are not valid code points in UTF-8.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace Windows1252
