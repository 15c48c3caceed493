/*
 * Opens, saves and closes the project's XML-backed tables held by a TDataModuleKVX. Each table's
 * declaration is found by matching its view against the module's project table list. A missing
 * project file is created empty from the declared columns and written before opening, and
 * configure() then sets the table's order and master link. Dataset errors of a single table are
 * recorded with dm.addFailure and processing goes on, while errors of the scratch ReadOut table
 * and of attaching the Members views reach the caller. Members.xml also gets a byte-level rewrite
 * of an old Group declaration before it is read.
 */
#include "data/opendatasets.h"

#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/tablefiles.h"
#include "platform/atomicfile.h"
#include "platform/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Matches views by address, not by name. cdsReadOut is not in projectTables and is recognised by
// comparing its table name with the ReadOut declaration. Any other view throws DatasetError, and
// OpenADataSet and MembersOpen call this before their try block, so that error reaches their
// caller.
const TableDeclaration &declarationOf(TDataModuleKVX &dm, const DataView &table)
{
    for (const TDataModuleKVX::ProjectTable &t : dm.projectTables()) {
        if (t.dataSet == &table)
            return t.declaration;
    }
    static const TableDeclaration readOut = TableDeclarations::readOut();
    if (table.name() == readOut.tableName)
        return readOut;
    throw DatasetError(u"%1: not a table of the project"_s.arg(table.name()));
}

void createEmptyFile(DataTable &table, const TableDeclaration &declaration, const QString &path)
{
    // The declared columns are written out at once, so the file exists before open() reads it. If
    // the save fails, the table is closed again and the error is rethrown.
    table.createEmpty(TableFiles::declaredColumns(declaration));
    table.setFileName(path);
    try {
        table.save();
    } catch (const DataError &) {
        table.close(); // nothing was written: the table is not open on a file
        throw;
    }
}

// Index field lists are separated by ';'. Empty pieces, as in "a;;b" or after a trailing ';', are
// dropped.
QStringList splitFields(const QString &fields)
{
    return fields.split(u';', Qt::SkipEmptyParts);
}

// Old projects declared Group as a 16-bit column; the table declares it as 32-bit.
const QByteArray kOldGroup = QByteArrayLiteral(R"(<FIELD attrname="Group" fieldtype="i2"/>)");
const QByteArray kNewGroup = QByteArrayLiteral(R"(<FIELD attrname="Group" fieldtype="i4"/>)");

// Reads the whole file and replaces every exact occurrence of the old declaration bytes, so a
// declaration written with other attribute order or spacing is not matched. A file already
// upgraded matches nothing and is not written, so running this on every open is harmless. The
// rewrite goes through AtomicFile::write, and a failed write throws DataFileError.
void upgradeGroupDeclaration(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw DataFileError(u"%1: cannot read: %2"_s.arg(path, in.errorString()));
    QByteArray bytes = in.readAll();
    // A read that stops short throws here rather than letting a partial file be rewritten.
    if (in.error() != QFileDevice::NoError)
        throw DataFileError(u"%1: cannot read: %2"_s.arg(path, in.errorString()));
    in.close();
    if (!bytes.contains(kOldGroup))
        return; // nothing to upgrade: the file stays as it is
    bytes.replace(kOldGroup, kNewGroup);
    QString reason;
    if (!AtomicFile::write(path, bytes, &reason)) {
        qCWarning(lcData).noquote() << "cannot write" << path << "(left as it was):" << reason;
        throw DataFileError(u"%1: cannot write: %2"_s.arg(path, reason));
    }
    qCInfo(lcData) << "upgraded the Group declaration of" << path;
}

} // namespace

void TOpenDataSets::OpenAllTouchXML(TDataModuleKVX &dm)
{
    // Failures are cleared first so that the list describes only this load.
    dm.clearDataSetFailures();
    // Members opens first because it also attaches the lookup views, and an exception from it
    // stops the load before any other table is opened.
    MembersOpen(dm);
    RTCOpen(dm);
    TSMOpen(dm);
    MTNavOpen(dm);
    MTButOpen(dm);
    MTActOpen(dm);
    MTReactOpen(dm);
    MTSettingsOpen(dm);
    MTAddMembersOpen(dm);
    MTSpeedButOpen(dm);
    MTSpeedActOpen(dm);
    MTCommButOpen(dm);
    MTCommActOpen(dm);
    NuvoPlayersOpen(dm);
    NuvoFavoritesOpen(dm);
}

void TOpenDataSets::SaveAllXML(TDataModuleKVX &dm, bool close)
{
    // Inactive views are skipped, so tables that failed to open are neither saved nor closed. Each
    // table is saved before it is closed, because CloseADataSet cancels a pending edit.
    for (const TDataModuleKVX::ProjectTable &t : dm.projectTables()) {
        if (!t.dataSet->isActive())
            continue;
        SaveADataSet(dm, *t.dataSet);
        if (close)
            CloseADataSet(dm, *t.dataSet);
    }
    // The ReadOut table is closed, and its file deleted, only when ReadOutOpen has set the flag.
    if (close && dm.m_readOutOpened)
        ReadOutClose(dm);
}

void TOpenDataSets::OpenADataSet(TDataModuleKVX &dm, DataView &table, const QString &fileName)
{
    const TableDeclaration &declaration = declarationOf(dm, table);
    DataTable &t = *table.table();
    try {
        // An open table is closed first so that the open starts again from the file.
        if (t.isOpen())
            t.close();
        const QString path = dm.projectFile(fileName);
        t.setFileName(path);
        if (!QFileInfo::exists(path))
            createEmptyFile(t, declaration, path);
        t.open(path);
        configure(dm, table);
    } catch (const DatasetError &e) {
        t.close();
        dm.addFailure(table, u"open"_s, e.message());
    }
}

// The order and master link a table carries once it is open.
void TOpenDataSets::configure(TDataModuleKVX &dm, DataView &table)
{
    const TableDeclaration &declaration = declarationOf(dm, table);
    DataTable &t = *table.table();
    // Order on the columns the file has; a file without one of them is walked without it.
    QStringList order;
    // Index columns the file lacks are dropped with a warning: a declared "Screen;Name" on a file
    // without a Screen column orders by Name alone.
    for (const QString &field : splitFields(declaration.indexFieldNames)) {
        if (t.hasField(field))
            order.append(field);
        else
            qCWarning(lcData).noquote() << table.name() << "has no column" << field << "to order on";
    }
    table.setIndexCaseInsensitive(declaration.caseInsensitiveIndex);
    table.setIndexFieldNames(order.join(u';'));
    if (!declaration.masterTable.isEmpty()) {
        // The master view is looked up by the declared table name.
        DataView *master = dm.dataSet(declaration.masterTable);
        table.setMasterLink(master, declaration.detailFields, declaration.masterFields);
    }
    // The view stands on its first row; the order itself is built when the rows are first read.
}

void TOpenDataSets::OpenALocalDataSet(TDataModuleKVX &dm, DataView &table, const QString &fileName)
{
    const TableDeclaration &declaration = declarationOf(dm, table);
    DataTable &t = *table.table();
    if (t.isOpen())
        t.close();
    // The path is resolved against the program folder, not the project folder.
    const QString path = QDir(dm.programFolder()).filePath(fileName);
    t.setFileName(path);
    // The old file is deleted so that every read-out starts from an empty table. Nothing in this
    // function is caught, so any error reaches the caller.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw DataFileError(u"%1: cannot delete the old file"_s.arg(path));
    createEmptyFile(t, declaration, path);
    t.open(path);
    // The view is bound rather than configured, so the scratch table gets no order or master link.
    table.bind(table.table());
}

void TOpenDataSets::SaveADataSet(TDataModuleKVX &dm, DataView &table)
{
    DataTable &t = *table.table();
    if (!t.isOpen())
        return;
    try {
        // A pending edit is posted first so it is part of what is written. A failed post or save
        // is listed under "save" and leaves the table open.
        if (table.isEditing())
            table.post();
        t.save();
    } catch (const DatasetError &e) {
        dm.addFailure(table, u"save"_s, e.message());
    }
}

void TOpenDataSets::CloseADataSet(TDataModuleKVX &dm, DataView &table)
{
    try {
        // A pending edit is cancelled, not posted, so any change not saved beforehand is lost.
        if (table.isEditing())
            table.cancel();
        table.table()->close();
    } catch (const DatasetError &e) {
        dm.addFailure(table, u"close"_s, e.message());
    }
}

void TOpenDataSets::CloseALocalDataSet(TDataModuleKVX &dm, DataView &table)
{
    CloseADataSet(dm, table);
    // The file name is read after closing. An empty name skips the delete, and a file that cannot
    // be removed throws DataFileError.
    const QString path = table.table()->fileName();
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        throw DataFileError(u"%1: cannot delete"_s.arg(path));
}

void TOpenDataSets::MembersOpen(TDataModuleKVX &dm)
{
    DataView &table = dm.cdsMembers;
    DataTable &t = *table.table();
    const TableDeclaration &declaration = declarationOf(dm, table);
    try {
        if (t.isOpen())
            t.close();
        const QString path = dm.projectFile(u"Members.xml"_s);
        t.setFileName(path);
        // A missing file is created and closed again, so the table is not open on the file while
        // upgradeGroupDeclaration reads it and may rewrite it.
        if (!QFileInfo::exists(path)) {
            createEmptyFile(t, declaration, path);
            t.close();
        }
        upgradeGroupDeclaration(path);
        t.open(path);
        configure(dm, table);
    } catch (const DatasetError &e) {
        t.close();
        dm.addFailure(table, u"open"_s, e.message());
    }
    // Outside the handling above: without Members the lookups cannot work, and the load stops.
    for (DataView *view : {&dm.cdsLookup1, &dm.cdsIncoming, &dm.cdsMTLookup1})
        view->attach(table.table());
    // Two of the three lookup views are ordered by MemberID, and cdsIncoming keeps whatever order
    // it has.
    dm.cdsLookup1.setIndexFieldNames(u"MemberID"_s);
    dm.cdsMTLookup1.setIndexFieldNames(u"MemberID"_s);
}

void TOpenDataSets::RTCOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsRTC, u"RTC.xml"_s);
}

void TOpenDataSets::TSMOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsTSM, u"TSM.xml"_s);
}

void TOpenDataSets::MTNavOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTNav, u"MTNav.xml"_s);
}

void TOpenDataSets::MTButOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTBut, u"MTBut.xml"_s);
    // The font view is bound to the same table after the open, whether or not the open succeeded.
    dm.cdsMTButFont.bind(dm.cdsMTBut.table());
}

void TOpenDataSets::MTActOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTAct, u"MTAct.xml"_s);
}

void TOpenDataSets::MTReactOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTReact, u"MTReact.xml"_s);
}

void TOpenDataSets::MTSettingsOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTSettings, u"MTSettings.xml"_s);
}

void TOpenDataSets::MTAddMembersOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTAddMembers, u"MTAddMembers.xml"_s);
    // The module filters ("version = 'RTC*'") ignore case.
    dm.cdsMTAddMembers.setFilterCaseInsensitive(true);
}

void TOpenDataSets::MTSpeedButOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTSpeedBut, u"MTSpeedBut.xml"_s);
    dm.cdsMTSpeedButFont.bind(dm.cdsMTSpeedBut.table());
}

void TOpenDataSets::MTSpeedActOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTSpeedAct, u"MTSpeedAct.xml"_s);
}

void TOpenDataSets::MTCommButOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTCommBut, u"MTCommBut.xml"_s);
    dm.cdsMTCommButFont.bind(dm.cdsMTCommBut.table());
}

void TOpenDataSets::MTCommActOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsMTCommAct, u"MTCommAct.xml"_s);
}

void TOpenDataSets::NuvoPlayersOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsNuvoPlayers, u"NuvoPlayers.xml"_s);
    // Filters on the players compare without case, as they do for MTAddMembers.
    dm.cdsNuvoPlayers.setFilterCaseInsensitive(true);
}

void TOpenDataSets::NuvoFavoritesOpen(TDataModuleKVX &dm)
{
    OpenADataSet(dm, dm.cdsNuvoFavorites, u"NuvoFavorites.xml"_s);
}

void TOpenDataSets::ReadOutOpen(TDataModuleKVX &dm)
{
    OpenALocalDataSet(dm, dm.cdsReadOut, u"ReadOut.xml"_s);
    // The flag is set only after the open returns, so SaveAllXML never closes a read-out whose
    // open threw.
    dm.m_readOutOpened = true;
}

void TOpenDataSets::ReadOutClose(TDataModuleKVX &dm)
{
    CloseALocalDataSet(dm, dm.cdsReadOut);
}
