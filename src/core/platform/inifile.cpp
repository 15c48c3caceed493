/*
 * Reads and edits INI text files line by line and writes back unchanged lines byte for byte. Every
 * read and write calls load() again; nothing is cached. load() records the BOM, the encoding
 * (UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252), the line ending and whether the
 * file ends in a newline. Lookups walk the lines and track whether the current section matches,
 * ignoring case. writeString changes, inserts or appends one line and writes the whole file
 * through AtomicFile with the recorded encoding, BOM and line ending.
 */
#include "platform/inifile.h"

#include "platform/atomicfile.h"
#include "platform/logging.h"
#include "platform/windows1252.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

// The file as lines, plus what is needed to write it back byte for byte where it is not changed.
struct IniFile::Content
{
    // Lines without their line endings; a final newline does not add an empty last line.
    QStringList lines;
    bool exists = false;
    bool bom = false;
    bool ansi = false; // Windows-1252 rather than UTF-8
    // A file that does not exist yet is written with "\n" line endings and a final newline.
    QString eol = u"\n"_s;
    bool finalNewline = true;
};

namespace {

// For example, "[ Main ] ; x" gives "Main", and "[]" gives an empty name.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool isSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    // "[" alone is no section line, but "[]" is one.
    return t.startsWith(u'[') && t.indexOf(u']') > 0;
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// The key of a "key=value" line, or an empty text when the line holds none.
QString keyOf(const QString &line)
{
    if (isComment(line) || isSectionLine(line))
        return {};
    // No "=", or "=" as the first character, gives no key. "  =x" also ends empty once trimmed.
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return {};
    return line.left(eq).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A Windows-1252 file written back. Its encoding is told by its bytes alone, so it stays
// Windows-1252 only where it still reads as what was written: when the code page holds every
// character and the bytes are not valid UTF-8 (or plain ASCII, which reads the same either way).
// Otherwise the file becomes UTF-8, which always reads back as written.
QByteArray ansiBytes(const QString &text)
{
    // For example, "é" encodes to one byte that decodes back and is not valid UTF-8, so the file
    // stays Windows-1252. A character that does not decode back turns the whole file into UTF-8.
    QByteArray bytes = Windows1252::encode(text);
    const bool everyCharacterHeld = Windows1252::decode(bytes) == text;
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (uchar(c) & 0x80) == 0; });
    const bool readsAsUtf8 = !ascii && Windows1252::isValidUtf8(bytes);
    if (!everyCharacterHeld || readsAsUtf8)
        bytes = text.toUtf8();
    return bytes;
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

bool IniFile::exists() const
{
    return QFile::exists(m_fileName);
}

IniFile::Content IniFile::load() const
{
    Content content;
    QFile file(m_fileName);
    // A missing or unreadable file gives no lines and exists false, so reads return their defaults
    // and a write creates the file.
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QByteArray bytes = file.readAll();
    content.exists = true;
    // The BOM is removed before the encoding test and remembered, so writeString puts it back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        content.bom = true;
        bytes.remove(0, 3);
    }
    QString text;
    // A file of plain ASCII is valid UTF-8 and is written back as UTF-8.
    if (Windows1252::isValidUtf8(bytes)) {
        text = QString::fromUtf8(bytes);
    } else {
        content.ansi = true;
        text = Windows1252::decode(bytes);
    }
    // One "\r\n" anywhere makes every line of the file be written back with "\r\n".
    if (text.contains(u"\r\n"_s))
        content.eol = u"\r\n"_s;
    text.replace(u"\r\n"_s, u"\n"_s);
    // For example, "a\nb\n" gives finalNewline true and the lines "a" and "b". An empty text gives
    // no lines.
    content.finalNewline = text.isEmpty() || text.endsWith(u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (!text.isEmpty())
        content.lines = text.split(u'\n');
    for (QString &line : content.lines) {
        // A "\r" left over, as from "a\r\r\n", is removed from the line.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return content;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const Content content = load();
    bool inSection = false;
    for (const QString &line : content.lines) {
        if (isSectionLine(line)) {
            // Every header resets inSection, so sections of the same name later in the file are
            // searched too. The first matching key in file order wins.
            inSection = sameName(sectionName(line), section);
            continue;
        }
        if (!inSection)
            continue;
        const QString k = keyOf(line);
        if (!k.isEmpty() && sameName(k, key))
            return line.mid(line.indexOf(u'=') + 1).trimmed();
    }
    return std::nullopt;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

std::optional<int> IniFile::parseInteger(const QString &text)
{
    // Examples: "$FFFFFFFF" gives -1, "-$10" gives -16, and "0x", "1 2" or non-ASCII digits give
    // nothing. "$100000000" and "-$FFFFFFFF" fall outside int and give nothing.
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(u"0x"_s, Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar ch : t) {
        const bool digit = base == 10 ? ch.isDigit() && ch.unicode() < 128
                                      : QStringView(u"0123456789abcdefABCDEF").contains(ch);
        if (!digit)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFLL) // hexadecimal wraps like a Windows integer
        return static_cast<int>(static_cast<quint32>(magnitude));
    const qlonglong v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto raw = value(section, key);
    if (!raw)
        return defaultValue;
    // A value that is present but cannot be parsed gives the default, just as a missing one does.
    return parseInteger(*raw).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any non-zero integer is true; a text such as "true" cannot be parsed and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Content content = load();
    QStringList &lines = content.lines;

    qsizetype sectionLine = -1;
    // Blank lines never move lastInSection, so a new key goes before the blank lines that separate
    // sections.
    qsizetype lastInSection = -1; // last key or comment line of the section
    qsizetype keyLine = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (isSectionLine(line)) {
            // Only the first matching section is searched and changed; the loop ends at the next
            // header.
            if (inSection)
                break; // the first matching section is the one Windows uses
            inSection = sameName(sectionName(line), section);
            if (inSection) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            lastInSection = i;
        const QString k = keyOf(line);
        if (!k.isEmpty() && sameName(k, key)) {
            keyLine = i;
            break;
        }
    }

    if (keyLine >= 0) {
        const QString &line = lines.at(keyLine);
        // The text up to and including "=" is kept, so "Key = 1" set to 2 becomes "Key =2".
        // "Key=1" set to 1 writes nothing.
        QString written = line.left(line.indexOf(u'=') + 1) + value;
        // The file already says so: it is left alone (a setting stored on every bus report would
        // otherwise wear the panel's flash).
        if (written == line)
            return true;
        lines[keyLine] = std::move(written);
    } else if (sectionLine >= 0) {
        // A section without keys gets the new key right after its header.
        lines.insert(lastInSection + 1, key + u'=' + value);
    } else {
        // A new section is appended after one blank line, unless the file is empty or already ends
        // in a blank line.
        if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value);
    }

    QString text = lines.join(content.eol);
    // A new file always ends in a line ending; an existing one keeps what it had.
    if (content.finalNewline || !content.exists)
        text += content.eol;
    // A Windows-1252 file may become UTF-8 here, as ansiBytes decides.
    QByteArray bytes = content.ansi ? ansiBytes(text) : text.toUtf8();
    if (content.bom)
        bytes.prepend("\xEF\xBB\xBF");

    QString reason;
    // On failure the file stays as it was and false is returned.
    if (!AtomicFile::write(m_fileName, bytes, &reason)) {
        qCWarning(lcPlatform).noquote() << "cannot write" << m_fileName << "(left as it was):" << reason;
        return false;
    }
    return true;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    // Booleans are stored as "1" and "0", which readBool reads back through readInteger.
    return writeString(section, key, value ? u"1"_s : u"0"_s);
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const QString &line : load().lines) {
        // Every header in file order, duplicates included; "[]" adds an empty name.
        if (isSectionLine(line))
            result.append(sectionName(line));
    }
    return result;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    bool inSection = false;
    for (const QString &line : load().lines) {
        if (isSectionLine(line)) {
            inSection = sameName(sectionName(line), section);
            continue;
        }
        if (!inSection)
            continue;
        const QString k = keyOf(line);
        // Keys from every section of that name, duplicates included, in file order.
        if (!k.isEmpty())
            result.append(k);
    }
    return result;
}
