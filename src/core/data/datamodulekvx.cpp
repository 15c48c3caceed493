/*
 * Central data module. The constructor loads the function list from Functions.ini, then setUp
 * binds each file-set view to a new DataTable in declaration order, binds cdsReadOut, and
 * registers the derived columns and the clock store hook. Derived columns are computed per row
 * when read; those that need a member call lookupMember, which moves the cursor of a lookup view
 * over Members and may change its index. Path helpers resolve project files under ProjDir,
 * SetButtonStates writes incoming Set/Reset states into the button tables, and addFailure collects
 * the dataset errors that failureOf reports.
 */
#include "data/datamodulekvx.h"

#include "data/dataerror.h"
#include "data/datatable.h"
#include "platform/inifile.h"
#include "platform/logging.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using DerivedFields::MemberRef;

// A null value reads as an empty string.
QString text(const DataTable &table, int row, QStringView column)
{
    return table.value(row, column).toString();
}

// Null gives nullopt, so a missing DataAd or DataGr differs from 0; any other value goes through
// toInt.
std::optional<int> number(const DataTable &table, int row, QStringView column)
{
    const QVariant v = table.value(row, column);
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

QVariant optionalInt(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

TDataModuleKVX::TDataModuleKVX(QObject *parent) : TDataModuleKVX(ProgramFolder::path(), parent) {}

TDataModuleKVX::TDataModuleKVX(const QString &programFolder, QObject *parent)
    : QObject(parent), m_programFolder(programFolder),
      m_functionList(QDir(programFolder).filePath(u"Functions.ini"_s))
{
    setUp();
}

TDataModuleKVX::~TDataModuleKVX()
{
    // Views go before the tables they look at: detach them while every table still exists.
    for (DataView *view :
         {&cdsLookup1, &cdsIncoming, &cdsMTLookup1, &cdsMTButFont, &cdsMTSpeedButFont, &cdsMTCommButFont})
        view->detach();
    // Master links are cleared on every file-set view while all views still exist, before member
    // destruction begins.
    for (const ProjectTable &t : std::as_const(m_projectTables))
        t.dataSet->clearMasterLink();
}

void TDataModuleKVX::setUp()
{
    // This order must match TableDeclarations::projectFileSet(): entry i binds sets[i]. The
    // assertion checks the names only in debug builds.
    DataView *const sets[] = {&cdsMembers,      &cdsRTC,         &cdsTSM,          &cdsMTNav,
                              &cdsMTBut,        &cdsMTAct,       &cdsMTReact,      &cdsMTSettings,
                              &cdsMTAddMembers, &cdsMTSpeedBut,  &cdsMTSpeedAct,   &cdsMTCommBut,
                              &cdsMTCommAct,    &cdsNuvoPlayers, &cdsNuvoFavorites};
    const QList<TableDeclaration> &declarations = TableDeclarations::projectFileSet();
    for (qsizetype i = 0; i < declarations.size(); ++i) {
        DataView *view = sets[i];
        Q_ASSERT(view->name() == declarations[i].tableName);
        view->bind(std::make_shared<DataTable>(declarations[i].tableName));
        m_projectTables.append({declarations[i], view});
    }
    // cdsReadOut gets a table but is not in m_projectTables, so projectTables() leaves it out;
    // dataSet() still finds it by name.
    cdsReadOut.bind(std::make_shared<DataTable>(u"cdsReadOut"_s));
    registerDerivedColumns();
}

void TDataModuleKVX::registerDerivedColumns()
{
    // Target of an action row, through the given lookup view.
    auto addTarget = [this](DataView &table, DataView &lookup) {
        // Computed anew for each of the three columns below, so reading Aad, Agr and AName of one
        // row can do the lookup three times. The lookup view is consulted only when the ActionID
        // calls for it.
        auto target = [this, &lookup](const DataTable &t, int row) {
            const QString actionId = text(t, row, u"ActionID");
            std::optional<MemberRef> member;
            if (DerivedFields::needsTargetLookup(actionId))
                member = lookupMember(lookup, actionId);
            return DerivedFields::actionTarget(actionId, member, number(t, row, u"DataAd"),
                                               number(t, row, u"DataGr"), text(t, row, u"DataName"));
        };
        DataTable &t = *table.table();
        t.addDerivedColumn(u"Aad"_s,
                           [target](const DataTable &t, int row) { return optionalInt(target(t, row).aad); });
        t.addDerivedColumn(u"Agr"_s,
                           [target](const DataTable &t, int row) { return optionalInt(target(t, row).agr); });
        t.addDerivedColumn(u"AName"_s,
                           [target](const DataTable &t, int row) { return QVariant(target(t, row).aName); });
    };
    // clockTable is true only for cdsRTC; a null Function reads as 0.
    auto addFunctionText = [this](DataView &table, const QString &name, bool clockTable) {
        table.table()->addDerivedColumn(name, [this, clockTable](const DataTable &t, int row) {
            return QVariant(
                DerivedFields::functionText(m_functionList, t.value(row, u"Function").toInt(), clockTable));
        });
    };
    // Captions of every button table resolve members through cdsMTLookup1, whichever view their
    // targets use.
    auto addCaption = [this](DataView &table) {
        table.table()->addDerivedColumn(u"ActionCapt"_s, [this](const DataTable &t, int row) {
            const QString actionId = text(t, row, u"ActionID");
            std::optional<MemberRef> member;
            if (DerivedFields::needsCaptionLookup(actionId))
                member = lookupMember(cdsMTLookup1, actionId);
            return QVariant(DerivedFields::actionCaption(actionId, member));
        });
    };

    // Module tables look members up through cdsLookup1.
    addTarget(cdsRTC, cdsLookup1);
    addFunctionText(cdsRTC, u"Afct"_s, true);
    addTarget(cdsTSM, cdsLookup1);
    addFunctionText(cdsTSM, u"Afct"_s, false);
    // Button actions: the navigation screens' through cdsMTLookup1, the main screen's through
    // cdsLookup1.
    addTarget(cdsMTAct, cdsMTLookup1);
    addTarget(cdsMTSpeedAct, cdsLookup1);
    addTarget(cdsMTCommAct, cdsLookup1);
    addFunctionText(cdsMTReact, u"AFct"_s, false);
    addCaption(cdsMTBut);
    addCaption(cdsMTSpeedBut);
    addCaption(cdsMTCommBut);

    // A clock row gets its identifier when it is stored, from the group and address of the clock
    // module that cdsMembers stands on.
    cdsRTC.table()->setStoreHook([this](DataTable &t, int row) {
        // A table whose file has no RTCModuleID column is left unchanged.
        const int column = t.columnIndex(u"RTCModuleID");
        if (column < 0)
            return;
        int group = 0;
        int address = 0;
        const int member = cdsMembers.isActive() ? cdsMembers.currentRow() : -1;
        if (member >= 0) {
            const DataTable &members = *cdsMembers.table();
            group = members.value(member, u"Group").toInt();
            address = members.value(member, u"Address").toInt();
        }
        // Example: Switch 2 and Register 3 on a member with Group 1 and Address 7 give 2*5 + 3 +
        // 100 + 7 - 4 = 116. With cdsMembers closed or on no row, Group and Address count as 0,
        // giving 9.
        const int id = t.value(row, u"Switch").toInt() * 5 + t.value(row, u"Register").toInt() + group * 100 +
                       address - 4;
        t.setValue(row, column, id);
    });
}

void TDataModuleKVX::setProjDir(const QString &dir)
{
    m_projDir = dir;
    // Example: "/data/Huis" becomes "/data/Huis/"; an empty folder stays empty, which makes
    // hasProject() false.
    if (!m_projDir.isEmpty() && !m_projDir.endsWith(u'/'))
        m_projDir.append(u'/');
}

bool TDataModuleKVX::hasProject() const
{
    return !m_projDir.isEmpty() && QFileInfo(m_projDir).isDir();
}

QString TDataModuleKVX::projectFile(const QString &fileName) const
{
    const QString exact = m_projDir + fileName;
    // The exact path wins when it exists; with an empty ProjDir no folder is scanned.
    if (QFileInfo::exists(exact) || m_projDir.isEmpty())
        return exact;
    // Project folders come from Windows, where file names ignore case.
    const QStringList entries = QDir(m_projDir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The first listed entry that matches ignoring case is used. When none matches, the exact
    // path, which does not exist, is returned.
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return m_projDir + entry;
    }
    return exact;
}

QStringList TDataModuleKVX::comfortCaptions() const
{
    const IniFile ini(projectFile(u"ProjSett.ini"_s));
    const QStringList defaults{u"Nacht"_s, u"Dag"_s, u"Standby"_s, u"Afwezig"_s};
    QStringList captions;
    // Comfort n falls back to the n-th default: a missing Comfort3 gives "Standby".
    for (int n = 1; n <= 4; ++n)
        captions.append(ini.readString(u"Comforts"_s, u"Comfort%1"_s.arg(n), defaults.at(n - 1)));
    return captions;
}

DataView *TDataModuleKVX::dataSet(const QString &tableName)
{
    for (const ProjectTable &t : std::as_const(m_projectTables)) {
        if (t.dataSet->name() == tableName)
            return t.dataSet;
    }
    // File-set tables are searched first, by exact, case-sensitive name.
    return tableName == cdsReadOut.name() ? &cdsReadOut : nullptr;
}

std::optional<DerivedFields::MemberRef> TDataModuleKVX::lookupMember(DataView &view, const QString &memberId)
{
    // A closed view returns nothing without touching its index or cursor.
    if (!view.isActive())
        return std::nullopt;
    try {
        // The index is switched only when it differs and stays on MemberID afterwards, so later
        // lookups in the same view find it in place.
        if (view.indexFieldNames() != u"MemberID"_s)
            view.setIndexFieldNames(u"MemberID"_s);
        DataView::LocateOptions options;
        options.partialKey = true;
        if (!view.locate(u"MemberID"_s, memberId, options))
            return std::nullopt;
        // locate moved the view's cursor to the found row, and the fields are read from that row.
        return MemberRef{view.fieldInt(u"Address"), view.fieldInt(u"Group"), view.fieldText(u"Name")};
    } catch (const DataError &e) {
        // A Members file without the columns a lookup needs: nothing is found.
        qCWarning(lcData) << "member lookup in" << view.name() << "failed:" << e.message();
        return std::nullopt;
    }
}

int TDataModuleKVX::SetButtonStates(int address, int group, bool active)
{
    int matched = 0;
    for (DataView *view : {&cdsMTButFont, &cdsMTSpeedButFont, &cdsMTCommButFont}) {
        if (!view->isActive())
            continue; // the table did not load: no buttons to switch
        // The filter is dropped for good, so every button of the table is considered; the view
        // stays unfiltered after the call.
        if (view->isFiltered())
            view->clearFilter();
        DataTable &t = *view->table();
        if (t.rowCount() == 0)
            continue;
        const int addressColumn = t.columnIndex(u"Address");
        const int groupColumn = t.columnIndex(u"Group");
        const int activeColumn = t.columnIndex(u"Active");
        if (addressColumn < 0 || groupColumn < 0 || activeColumn < 0) {
            qCWarning(lcData) << view->name() << "state not stored: the table lacks Address, Group or Active";
            continue;
        }
        try {
            // A copy: the list belongs to the Address/Group index.
            const QList<int> rows = t.equalRows({addressColumn, groupColumn}, {address, group});
            for (int row : rows) {
                const QVariant current = t.value(row, activeColumn);
                // Only a null or differing Active is written; a null Active is set even for a
                // Reset.
                if (current.isNull() || current.toBool() != active)
                    t.setValue(row, activeColumn, active);
            }
            // Counts every matching row, including those whose state was already right.
            matched += int(rows.size());
        } catch (const DataError &e) {
            qCWarning(lcData) << view->name() << "state not stored:" << e.message();
        }
    }
    return matched;
}

QString TDataModuleKVX::failureOf(const QString &tableName) const
{
    // Only open failures count. Failures accumulate until clearDataSetFailures, so when a table
    // has two open failures the earlier one is returned.
    for (const DataSetFailure &f : m_failures) {
        if (f.tableName == tableName && f.operation == u"open"_s)
            return f.message;
    }
    return {};
}

void TDataModuleKVX::addFailure(const DataView &table, const QString &operation, const QString &message)
{
    // A view without a table records an empty file name.
    const QString file = table.table() ? table.table()->fileName() : QString();
    qCWarning(lcData).noquote() << table.name() << operation << "failed:" << message;
    m_failures.append({table.name(), file, operation, message});
}
