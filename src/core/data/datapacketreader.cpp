// Reading XML data packets: DataPacket::parse, readFile, convertValue.
#include "data/dataerror.h"
#include "data/datapacket.h"
#include "platform/windows1252.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Bounds the recursion of copyElement. FIELD children start at depth 1, so up to 32 nested levels
// are copied and a deeper one throws.
constexpr int kMaxElementDepth = 32;

// The encoding named in the XML declaration, empty when there is no declaration or no encoding.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    qsizetype start = 0;
    // A UTF-8 byte order mark before the declaration is skipped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    // A declaration counts only at the very start of the bytes.
    if (bytes.mid(start, 5) != "<?xml")
        return {};
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return {};
    const QByteArray decl = bytes.mid(start, end - start);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return {};
    // Skips the eight letters of "encoding", then spaces and '=' (not tabs); the value must be
    // quoted. Example: encoding="UTF-8" gives "utf-8".
    qsizetype i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '='))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return {};
    const char quote = decl[i];
    const qsizetype close = decl.indexOf(quote, i + 1);
    if (close < 0)
        return {};
    return decl.mid(i + 1, close - i - 1).toLower();
}

// Windows1252::isValidUtf8 discards the decoder's lazy result without decoding, so it reports
// every input as valid; this check decodes for real.
bool isUtf8(const QByteArray &bytes)
{
    // Stateless, so an incomplete sequence at the end of the bytes also counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isAnsiName(const QByteArray &encoding)
{
    // Names arrive lowercased from declaredEncoding. us-ascii is included because ASCII text
    // decodes the same way as Windows-1252.
    return encoding == "windows-1252" || encoding == "cp1252" || encoding == "iso-8859-1" ||
           encoding == "latin1" || encoding == "iso8859-1" || encoding == "us-ascii";
}

[[noreturn]] void fail(const QXmlStreamReader &xml, const QString &what)
{
    // The reader's current position goes into the message; readFile adds the path in front.
    throw DatasetError(u"line %1, column %2: %3"_s.arg(xml.lineNumber()).arg(xml.columnNumber()).arg(what));
}

QList<std::pair<QString, QString>> copyAttributes(const QXmlStreamAttributes &attributes)
{
    // Qualified names keep any prefix as written, since namespace processing is off. Order is kept
    // for writing back.
    QList<std::pair<QString, QString>> copy;
    copy.reserve(attributes.size());
    for (const QXmlStreamAttribute &a : attributes)
        copy.append({a.qualifiedName().toString(), a.value().toString()});
    return copy;
}

// Expects the reader on the element's start. The loop consumes the children and leaves the reader
// on the end element.
XmlElementCopy copyElement(QXmlStreamReader &xml, int depth)
{
    if (depth > kMaxElementDepth)
        fail(xml, u"elements nested too deeply"_s);
    XmlElementCopy element;
    element.name = xml.qualifiedName().toString();
    element.attributes = copyAttributes(xml.attributes());
    while (xml.readNextStartElement())
        element.children.append(copyElement(xml, depth + 1));
    return element;
}

struct RawPacket
{
    // One entry per row of packet.rows, at the same index: the RowState read, or 0 when absent.
    QList<int> rowStates;
    QString changeLog;
};

void readField(QXmlStreamReader &xml, DataPacket &packet)
{
    DataColumn column;
    column.attributes = copyAttributes(xml.attributes());
    QString fieldName;
    for (const auto &[name, value] : std::as_const(column.attributes)) {
        if (name == u"fieldname"_s)
            fieldName = value;
        else if (name == u"attrname"_s)
            column.attrName = value;
        else if (name == u"fieldtype"_s)
            column.fieldType = value;
        else if (name == u"WIDTH"_s)
            column.width = value.toInt();
    }
    // attrname falls back to fieldname, and the column's name prefers fieldname; a FIELD with
    // neither throws. A WIDTH that is not a number becomes 0.
    if (column.attrName.isEmpty())
        column.attrName = fieldName;
    if (column.attrName.isEmpty())
        fail(xml, u"FIELD without attrname"_s);
    column.name = fieldName.isEmpty() ? column.attrName : fieldName;
    column.type = DataColumn::typeFromFieldType(column.fieldType);
    while (xml.readNextStartElement())
        column.children.append(copyElement(xml, 1));
    packet.columns.append(std::move(column));
}

// Plain decimal integers (the form every writer uses) without going through the locale parser.
bool parsePlainInt(QStringView text, int &out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (n > 0 && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        i = 1;
    }
    // At most nine digits after the sign, so value * 10 cannot overflow an int. Longer numbers,
    // blanks, and an empty or sign-only text return false and take the slower path in cellValue.
    // Example: "+42" gives 42.
    if (i == n || n - i > 9)
        return false;
    int value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    out = negative ? -value : value;
    return true;
}

QVariant cellValue(const QXmlStreamReader &xml, const DataColumn &column, QStringView text)
{
    switch (column.type) {
    case ColumnType::String:
    case ColumnType::Other:
        return text.toString();
    case ColumnType::I2:
    case ColumnType::I4: {
        int number = 0;
        if (parsePlainInt(text, number))
            return number;
        // Example: " 7 " fails the plain parse, trims to "7" and gives 7. Whitespace-only or empty
        // text gives null, and "2147483647", with ten digits, is handled here.
        const QStringView trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return {};
        bool ok = false;
        number = trimmed.toInt(&ok);
        if (!ok)
            fail(xml, u"'%1' is not a valid integer value for column %2"_s.arg(text, column.name));
        return number;
    }
    case ColumnType::Boolean:
        // TRUE and FALSE as the file writes them are tested first, and other casings are accepted
        // too. Empty text gives null; anything else throws.
        if (text == u"TRUE" || text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text == u"FALSE" || text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        if (text.isEmpty())
            return {};
        fail(xml, u"'%1' is not a valid boolean value for column %2"_s.arg(text, column.name));
    }
    return {};
}

void readRow(QXmlStreamReader &xml, DataPacket &packet, RawPacket &raw)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const auto &columns = packet.columns;
    const qsizetype columnCount = columns.size();
    // Every cell starts as an invalid QVariant, so a column without an attribute in the ROW stays
    // null.
    DataPacket::Row row(columnCount);
    int rowState = 0;
    qsizetype guess = 0;
    for (const QXmlStreamAttribute &a : attributes) {
        const QStringView name = a.qualifiedName();
        qsizetype found = -1;
        // Rows name their attributes in column order: try the next column first.
        if (guess < columnCount && columns[guess].attrName == name) {
            found = guess;
        } else {
            // Out-of-order or missing attributes fall back to a search over all columns.
            for (qsizetype c = 0; c < columnCount; ++c) {
                if (columns[c].attrName == name) {
                    found = c;
                    break;
                }
            }
        }
        if (found < 0) {
            // RowState is read only when no declared column uses that name.
            if (name == u"RowState"_s)
                rowState = a.value().toInt();
            continue; // attributes the packet does not declare are ignored
        }
        row[found] = cellValue(xml, columns[found], a.value());
        // Example: with columns A, B, C and attributes A then C, the guess matches A; C then
        // misses the guess (B), is found by the search, and the guess moves past C.
        guess = found + 1;
    }
    packet.rows.append(std::move(row));
    raw.rowStates.append(rowState);
    xml.skipCurrentElement();
}

// Folds an unmerged change log into the rows: the rows the writing program saw are those whose
// RowState has neither bit 1 (superseded image) nor bit 2 (deleted); the newest version of a row
// stands where its first image stood.
void foldChangeLog(DataPacket &packet, const RawPacket &raw)
{
    const qsizetype count = packet.rows.size();
    bool anyState = false;
    for (int state : raw.rowStates)
        anyState = anyState || state != 0;
    // A packet with no non-zero RowState and no CHANGE_LOG is left as read.
    if (!anyState && raw.changeLog.isEmpty())
        return;

    QList<qsizetype> previous(count, -1);
    const QStringList numbers = raw.changeLog.split(u' ', Qt::SkipEmptyParts);
    // CHANGE_LOG is read as triples whose first two numbers are the 1-based row and the row it
    // replaces; the third is not used. Out-of-range or self links are ignored, and only the first
    // link of a row counts.
    for (qsizetype i = 0; i + 2 < numbers.size(); i += 3) {
        const qsizetype row = numbers[i].toLongLong() - 1;
        const qsizetype prev = numbers[i + 1].toLongLong() - 1;
        if (row >= 0 && row < count && prev >= 0 && prev < count && prev != row && previous[row] < 0)
            previous[row] = prev;
    }

    struct Kept
    {
        qsizetype position;
        qsizetype row;
    };
    QList<Kept> kept;
    for (qsizetype row = 0; row < count; ++row) {
        const int state = raw.rowStates[row];
        if (state & 0x3)
            continue;
        qsizetype first = row;
        // Follows the links back to the row's first image; the limit of count steps stops a cycle
        // of links from looping forever.
        for (qsizetype steps = 0; previous[first] >= 0 && steps < count; ++steps)
            first = previous[first];
        kept.append({first, row});
    }
    // Stable sort, so rows sharing a position keep file order. Example: three rows, row 1 with
    // RowState 1 and the others 0, CHANGE_LOG "3 1 n". Row 1 is dropped, row 3 takes position 1
    // and row 2 keeps position 2, giving rows 3, 2.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept &a, const Kept &b) { return a.position < b.position; });
    QList<DataPacket::Row> rows;
    rows.reserve(kept.size());
    for (const Kept &k : kept)
        rows.append(std::move(packet.rows[k.row]));
    packet.rows = std::move(rows);
}

void readPacket(QXmlStreamReader &xml, DataPacket &packet)
{
    RawPacket raw;
    // An empty or non-XML input throws here, with the reader's error when there is one.
    if (!xml.readNextStartElement())
        fail(xml, xml.hasError() ? xml.errorString() : u"the file holds no XML element"_s);
    if (xml.name() != u"DATAPACKET"_s)
        fail(xml, u"root element is %1, not DATAPACKET"_s.arg(xml.name()));
    packet.rootAttributes = copyAttributes(xml.attributes());
    bool haveFields = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"METADATA"_s) {
            while (xml.readNextStartElement()) {
                // Several FIELDS blocks append to the same column list. FIELDS without FIELD
                // elements still counts, giving a packet with no columns.
                if (xml.name() == u"FIELDS"_s) {
                    haveFields = true;
                    while (xml.readNextStartElement()) {
                        if (xml.name() == u"FIELD"_s)
                            readField(xml, packet);
                        else
                            xml.skipCurrentElement();
                    }
                } else if (xml.name() == u"PARAMS"_s) {
                    for (const QXmlStreamAttribute &a : xml.attributes()) {
                        // CHANGE_LOG goes to foldChangeLog instead of params; the other attributes
                        // keep their order.
                        if (a.qualifiedName() == u"CHANGE_LOG"_s)
                            raw.changeLog = a.value().toString();
                        else
                            packet.params.append({a.qualifiedName().toString(), a.value().toString()});
                    }
                    xml.skipCurrentElement();
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else if (xml.name() == u"ROWDATA"_s) {
            // Rows need the columns to map their attributes, so ROWDATA must follow FIELDS.
            if (!haveFields)
                fail(xml, u"ROWDATA before the column declarations"_s);
            while (xml.readNextStartElement()) {
                if (xml.name() == u"ROW"_s)
                    readRow(xml, packet, raw);
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Anything after the root element must still be well-formed (comments, white space).
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    // An error met inside the loops above only ends them, since readNextStartElement then returns
    // false; it is reported here.
    if (xml.hasError())
        fail(xml, xml.errorString());
    // A packet with no FIELDS fails even when it holds no rows.
    if (!haveFields)
        throw DatasetError(u"the data packet declares no columns (no METADATA/FIELDS)"_s);
    // Runs last, once every row and its RowState are read.
    foldChangeLog(packet, raw);
}

} // namespace

DataPacket DataPacket::withColumns(const QList<DataColumn> &columns)
{
    DataPacket packet;
    packet.rootAttributes = {{u"Version"_s, u"2.0"_s}};
    packet.columns = columns;
    return packet;
}

DataPacket DataPacket::parse(const QByteArray &bytes)
{
    DataPacket packet;
    const QByteArray encoding = declaredEncoding(bytes);
    // A UTF-16 byte order mark leaves decoding to Qt's reader.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // Without a declared encoding, bytes that are not valid UTF-8 (a lone byte above 0x7F, say)
    // are taken as Windows-1252. With a declared encoding, only the Latin names of isAnsiName
    // choose that path, and any other name is left to Qt.
    const bool ansi = !utf16 && (encoding.isEmpty() ? !isUtf8(bytes) : isAnsiName(encoding));
    if (ansi) {
        // Decoded here (Qt's reader knows no Windows-1252) and handed over as UTF-8, with the
        // declaration's encoding left out.
        QByteArray utf8 = Windows1252::decode(bytes).toUtf8();
        if (!encoding.isEmpty()) {
            // A declared encoding means declaredEncoding found the "?>", so end is valid. The
            // declaration is replaced so that the reader does not apply the old encoding name to
            // the converted bytes.
            const qsizetype end = utf8.indexOf("?>");
            utf8.replace(0, end + 2, "<?xml version=\"1.0\"?>");
        }
        QXmlStreamReader xml(utf8);
        xml.setNamespaceProcessing(false);
        readPacket(xml, packet);
    } else {
        QXmlStreamReader xml(bytes);
        xml.setNamespaceProcessing(false); // data packets use no namespaces
        readPacket(xml, packet);
    }
    return packet;
}

DataPacket DataPacket::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataFileError(u"%1: cannot read: %2"_s.arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DataFileError(u"%1: cannot read: %2"_s.arg(path, file.errorString()));
    try {
        return parse(bytes);
    } catch (const DatasetError &e) {
        // Rethrown as DatasetError with the path in front of the line and column.
        throw DatasetError(u"%1: %2"_s.arg(path, e.message()));
    }
}

QVariant DataPacket::convertValue(const DataColumn &column, const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (column.type) {
    case ColumnType::String:
    case ColumnType::Other:
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? u"True"_s : u"False"_s;
        return value.toString();
    case ColumnType::I2:
    case ColumnType::I4: {
        if (value.typeId() == QMetaType::Int)
            return value;
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        bool ok = false;
        // Text is trimmed before parsing: " 12 " gives 12, "abc" throws, and whitespace-only text
        // gives null below. A bool gives 1 or 0.
        const int number =
            value.typeId() == QMetaType::QString ? value.toString().trimmed().toInt(&ok) : value.toInt(&ok);
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        if (!ok)
            throw DatasetError(
                u"'%1' is not a valid integer value for column %2"_s.arg(value.toString(), column.name));
        return number;
    }
    case ColumnType::Boolean: {
        if (value.typeId() == QMetaType::Bool)
            return value;
        if (value.typeId() == QMetaType::QString) {
            // Text must be true or false in any case; empty text gives null, and other text
            // throws.
            const QString text = value.toString();
            if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
                return false;
            if (text.isEmpty())
                return {};
            throw DatasetError(u"'%1' is not a valid boolean value for column %2"_s.arg(text, column.name));
        }
        // Other types use QVariant::toBool, so an int 0 gives false and any other int gives true.
        return value.toBool();
    }
    }
    return value;
}
