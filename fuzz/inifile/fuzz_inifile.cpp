// Any bytes as a kvx.ini: reading every section and key never crashes or hangs, and a write changes
// exactly the one value it names. After writing an existing key, a new key of an existing section
// and a key of a new section, each reads back as written, every other key still reads as before and
// the sections keep their order. Every write syncs the file to its disk: scripts/fuzz puts the
// temporary folder (TMPDIR) on tmpfs.
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Enough keys to cover what a kvx.ini holds, few enough that re-reading each one stays quick: every
// read goes to the file again.
constexpr qsizetype MaxKeysCompared = 16;

struct Entry
{
    QString section;
    QString key;
    QString value;
};

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void fail(const char *what, const QByteArray &file, const QString &detail = {})
{
    std::fprintf(stderr, "%s %s\nfile:\n%s\n", what, qPrintable(detail),
                 file.toPercentEncoding(" =[];\n").constData());
    std::abort();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// The first keys of every section, in file order, with the value each reads as. A key that appears
// in an earlier section of the same name reads from there, as does the value; it is listed once.
QList<Entry> snapshot(const IniFile &ini)
{
    QList<Entry> entries;
    QStringList seenSections;
    for (const QString &section : ini.sections()) {
        bool seen = false;
        for (const QString &s : std::as_const(seenSections))
            seen = seen || sameName(s, section);
        if (seen)
            continue;
        seenSections.append(section);
        for (const QString &key : ini.keys(section)) {
            if (entries.size() >= MaxKeysCompared)
                return entries;
            bool listed = false;
            for (const Entry &e : std::as_const(entries))
                listed = listed || (sameName(e.section, section) && sameName(e.key, key));
            if (!listed)
                entries.append({section, key, ini.value(section, key).value_or(u"<missing>"_s)});
        }
    }
    return entries;
}

// Writes one value and checks the file afterwards against what it held before.
void writeAndCompare(IniFile &ini, const QString &section, const QString &key, const QString &value)
{
    const QByteArray before = readAll(ini.fileName());
    const QList<Entry> entries = snapshot(ini);
    const QStringList sections = ini.sections();
    if (!ini.writeString(section, key, value))
        fail("write failed", before);
    const QByteArray after = readAll(ini.fileName());

    const auto readBack = ini.value(section, key);
    if (readBack != value.trimmed())
        fail("written value does not read back:", after, section + u'/' + key + u" = "_s + value);
    for (const Entry &e : entries) {
        if (sameName(e.section, section) && sameName(e.key, key))
            continue;
        const QString now = ini.value(e.section, e.key).value_or(u"<missing>"_s);
        if (now != e.value)
            fail("another key changed:", after,
                 e.section + u'/' + e.key + u": "_s + e.value + u" -> "_s + now);
    }

    QStringList expectedSections = sections;
    bool known = false;
    for (const QString &s : sections)
        known = known || sameName(s, section);
    if (!known)
        expectedSections.append(section);
    if (ini.sections() != expectedSections)
        fail("the sections changed:", after, sections.join(u'|') + u" -> "_s + ini.sections().join(u'|'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(u"kvx.ini"_s);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    writeAll(path, bytes);

    IniFile ini(path);
    const QList<Entry> entries = snapshot(ini);
    for (const Entry &e : entries) {
        const int number = ini.readInteger(e.section, e.key, 7);
        if (number != IniFile::parseInteger(e.value).value_or(7))
            fail("readInteger differs from parseInteger:", bytes, e.value);
        if (ini.readBool(e.section, e.key, true) != (number != 0))
            fail("readBool differs from readInteger:", bytes, e.value);
    }

    if (!entries.isEmpty()) {
        // An existing key takes a value the file already holds (so the file's encoding can hold
        // it), and then a number.
        const Entry &first = entries.constFirst();
        writeAndCompare(ini, first.section, first.key, entries.constLast().value);
        qint32 number = qint32(size);
        if (size >= sizeof number)
            std::memcpy(&number, data, sizeof number);
        if (IniFile::parseInteger(QString::number(number)) != number)
            fail("a written integer does not parse back:", bytes, QString::number(number));
        writeAndCompare(ini, first.section, first.key, QString::number(number));
        writeAndCompare(ini, first.section, u"HalvaneFuzzKey"_s, u" 127.0.0.1 "_s);
    }
    writeAndCompare(ini, u"HalvaneFuzz"_s, u"Written"_s, u"yes"_s);
    return 0;
}
