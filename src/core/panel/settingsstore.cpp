/*
 * Keeps kvx.ini and the settings record in step. load() walks the key table in order; for each key
 * readValue() parses the raw file text by the key's type, falling back to the default, and
 * setField() stores the result through the member pointer the key carries. Later, write() and
 * writeText() put one key into the file and copy the value into the record. valueText() and
 * encode() turn values back into the file's text form. The DMX presets and unknown keys bypass the
 * record and are read from, or written to, the file directly.
 */
#include "panel/settingsstore.h"

#include "platform/colorcodec.h"

using namespace Qt::StringLiterals;

SettingsStore::SettingsStore(const QString &iniFileName) : m_ini(iniFileName) {}

QVariant SettingsStore::readValue(const SettingKey &key, bool *bad) const
{
    *bad = false;
    const auto raw = m_ini.value(key.section, key.key);
    // A missing key gives the default without marking it bad; only present but unparseable text is
    // reported.
    if (!raw)
        return key.defaultValue;
    switch (key.type) {
    case SettingType::Text:
        // Text is never bad: any string, the empty one included, is taken as it stands.
        return *raw;
    case SettingType::Integer:
    case SettingType::Boolean: {
        const auto v = IniFile::parseInteger(*raw);
        if (!v) {
            *bad = true;
            return key.defaultValue;
        }
        // Any non-zero whole number counts as true, so "2" and "-1" both read as true and only "0"
        // as false.
        return key.type == SettingType::Boolean ? QVariant(*v != 0) : QVariant(*v);
    }
    case SettingType::Colour: {
        const auto c = ColorCodec::parse(*raw);
        if (!c) {
            *bad = true;
            return key.defaultValue;
        }
        return QVariant::fromValue(uint(*c));
    }
    }
    // Reached only for a type value outside the four cases.
    return key.defaultValue;
}

void SettingsStore::setField(const SettingKey &key, const QVariant &value)
{
    // A key whose field is std::monostate, like a DMX preset, matches none of the branches and
    // leaves the record untouched.
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int SettingsRecord::*>)
                m_record.*member = value.toInt();
            else if constexpr (std::is_same_v<M, bool SettingsRecord::*>)
                m_record.*member = value.toBool();
            else if constexpr (std::is_same_v<M, TColor SettingsRecord::*>)
                m_record.*member = TColor(value.toUInt());
            else if constexpr (std::is_same_v<M, QString SettingsRecord::*>)
                m_record.*member = value.toString();
        },
        key.field);
}

QVariant SettingsStore::fieldValue(const SettingKey &key) const
{
    return std::visit(
        [&](auto member) -> QVariant {
            using M = decltype(member);
            // The invalid QVariant returned for a key without a field tells valueText() to read
            // the file instead.
            if constexpr (std::is_same_v<M, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<M, TColor SettingsRecord::*>)
                return QVariant::fromValue(uint(m_record.*member));
            else
                return QVariant(m_record.*member);
        },
        key.field);
}

QList<SettingsStore::BadValue> SettingsStore::load()
{
    QList<BadValue> badValues;
    for (const SettingKey &key : SettingKeys::all()) {
        bool bad = false;
        const QVariant v = readValue(key, &bad);
        if (bad)
            badValues.append({&key, m_ini.value(key.section, key.key).value_or(QString())});
        setField(key, v);
    }
    return badValues;
}

QString SettingsStore::encode(const SettingKey &key, const QVariant &value)
{
    switch (key.type) {
    case SettingType::Integer:
        return QString::number(value.toInt());
    case SettingType::Boolean:
        // Booleans are always written as 1 or 0, whatever the file held before.
        return value.toBool() ? u"1"_s : u"0"_s;
    case SettingType::Colour:
        return ColorCodec::format(TColor(value.toUInt()));
    case SettingType::Text:
        return value.toString();
    }
    return value.toString();
}

bool SettingsStore::write(const QString &section, const QString &key, const QVariant &value)
{
    const SettingKey *k = SettingKeys::find(section, key);
    // Unknown keys go to the file as the value's own text and no record field changes.
    if (!k)
        return m_ini.writeString(section, key, value.toString());
    const bool ok = m_ini.writeString(section, key, encode(*k, value));
    // The field is set even when writing the file failed.
    setField(*k, value);
    return ok;
}

bool SettingsStore::writeText(const QString &section, const QString &key, const QString &text)
{
    const bool ok = m_ini.writeString(section, key, text);
    if (const SettingKey *k = SettingKeys::find(section, key)) {
        bool bad = false;
        const QVariant value = readValue(*k, &bad);
        // Because readValue() re-reads the file, the record follows the text just written only
        // when that text parses for the key's type.
        if (!bad)
            setField(*k, value); // a text that does not parse leaves the setting as it was
    }
    return ok;
}

QString SettingsStore::valueText(const SettingKey &key) const
{
    QVariant v = fieldValue(key);
    if (!v.isValid()) {
        bool bad = false;
        // The bad flag is not used here: an unparseable file value gives the default's text.
        v = readValue(key, &bad);
    }
    return encode(key, v);
}

SettingKeys::DmxPreset SettingsStore::dmxPreset(int n) const
{
    SettingKeys::DmxPreset p = SettingKeys::defaultDmxPreset(n);
    // Out-of-range numbers return whatever defaultDmxPreset(n) gives, without touching the file.
    if (n < 1 || n > 8)
        return p;
    // Keys are built as PS<n> plus a suffix: preset 3 reads PS3R, PS3G, PS3B and PS3Name, each
    // falling back to the default's part.
    const QString ps = u"PS"_s + QString::number(n);
    p.red = m_ini.readInteger(u"DMX"_s, ps + u'R', p.red);
    p.green = m_ini.readInteger(u"DMX"_s, ps + u'G', p.green);
    p.blue = m_ini.readInteger(u"DMX"_s, ps + u'B', p.blue);
    p.name = m_ini.readString(u"DMX"_s, ps + u"Name"_s, p.name);
    return p;
}

bool SettingsStore::writeDmxPresetColour(int n, int red, int green, int blue)
{
    if (n < 1 || n > 8)
        return false;
    const QString ps = u"PS"_s + QString::number(n);
    bool ok = m_ini.writeInteger(u"DMX"_s, ps + u'R', red);
    // Each call sits before "&& ok", so every write is attempted even after one fails; the result
    // is false if any of them failed.
    ok = m_ini.writeInteger(u"DMX"_s, ps + u'G', green) && ok;
    ok = m_ini.writeInteger(u"DMX"_s, ps + u'B', blue) && ok;
    return ok;
}

QStringList SettingsStore::unknownKeys() const
{
    QStringList unknown;
    for (const QString &section : m_ini.sections()) {
        for (const QString &key : m_ini.keys(section)) {
            // find() ignores case, so a key spelled with other capitals is not listed as unknown.
            if (!SettingKeys::find(section, key))
                unknown.append(section + u'/' + key);
        }
    }
    return unknown;
}
