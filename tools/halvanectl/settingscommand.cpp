#include "commands.h"

#include "panel/settingkeys.h"
#include "panel/settingsstore.h"
#include "platform/programfolder.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString typeName(SettingType type)
{
    switch (type) {
    case SettingType::Integer:
        return u"integer"_s;
    case SettingType::Boolean:
        return u"boolean (1/0)"_s;
    case SettingType::Colour:
        return u"colour"_s;
    case SettingType::Text:
        return u"text"_s;
    }
    return {};
}

// A table cell never ends the cell early: its bars are escaped.
QString cellText(QString text)
{
    return text.replace(u'|', u"\\|"_s);
}

// A value as the file would hold it, in code style; an empty one says so.
QString valueCell(const QString &value)
{
    return value.isEmpty() ? u"*(empty)*"_s : u'`' + cellText(value) + u'`';
}

// halvanectl settings --reference: every key the panel reads, in key-table order, as a Markdown
// table.
void printReference(QTextStream &out)
{
    out << "| Key | Section | Type | Default | Meaning |\n"
           "|---|---|---|---|---|\n";
    for (const SettingKey &key : SettingKeys::all()) {
        out << "| `" << cellText(key.key) << "` | `" << cellText(key.section) << "` | " << typeName(key.type)
            << " | " << valueCell(SettingsStore::encode(key, key.defaultValue)) << " | "
            << cellText(SettingKeys::meaning(key)) << " |\n";
    }
}

} // namespace

// halvanectl settings [FOLDER]: the effective value of every setting, in key-table order, then the
// keys of the file the panel does not read and the values that fell back to their default.
int runSettingsCommand(const QStringList &args, CommandIo io)
{
    if (args == QStringList{u"--reference"_s}) {
        printReference(io.out);
        return 0;
    }
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(u'-'))) {
        io.err << "usage: halvanectl settings [FOLDER]\n"
                  "       halvanectl settings --reference\n";
        return 2;
    }
    const QString folder = args.isEmpty() ? ProgramFolder::path() : args.first();
    SettingsStore store(QDir(folder).filePath(u"kvx.ini"_s));
    const auto badValues = store.load();

    for (const SettingKey &key : SettingKeys::all())
        io.out << key.name() << " = " << store.valueText(key) << '\n';
    for (const QString &name : store.unknownKeys())
        io.out << "unknown: " << name << '\n';
    for (const auto &bad : badValues)
        io.out << "bad: " << bad.key->name() << " = " << bad.text << '\n';
    return 0;
}
