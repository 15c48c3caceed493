/*
 * Holds the player screen's eleven level tables and the project's player table, and ties each view
 * to its own DataTable once, at construction. Later calls only close, repoint and reopen those
 * tables. OpenDataSets needs a project folder; it activates the player table from that folder,
 * then deletes the level files and activates each level again, so a level whose file could be
 * deleted starts from a new empty file. ActivateDataSet is the one path that opens a table.
 * CloseTempDataSets, which the destructor also calls, closes the levels and removes their files.
 */
#include "audio/datamodnp.h"

#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/tablefiles.h"
#include "platform/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

// The order of m_levels is the level number: index 0 is cdsTopLevel and 1 to 10 are cdsNiv1 to
// cdsNiv10. levelTable, levelFile and levelDeclaration all index by it.
TDataModNP::TDataModNP(TDataModuleKVX &kvx, QObject *parent)
    : QObject(parent), m_kvx(kvx), m_levels{&cdsTopLevel, &cdsNiv1, &cdsNiv2, &cdsNiv3, &cdsNiv4, &cdsNiv5,
                                            &cdsNiv6,     &cdsNiv7, &cdsNiv8, &cdsNiv9, &cdsNiv10}
{
    // Each level view gets a table named after itself before any file is known. ActivateDataSet
    // and CloseTempDataSets dereference table() and rely on this bind.
    for (int level = 0; level < LevelCount; ++level)
        m_levels[level]->bind(std::make_shared<DataTable>(m_levels[level]->name()));
    cdsNuvoPlayers.bind(std::make_shared<DataTable>(cdsNuvoPlayers.name()));
}

TDataModNP::~TDataModNP()
{
    CloseTempDataSets();
}

DataView *TDataModNP::levelTable(int level)
{
    // Only this accessor checks the range; levelFile and levelDeclaration index m_levels directly
    // and expect 0 to 10.
    return level >= 0 && level < LevelCount ? m_levels[level] : nullptr;
}

QString TDataModNP::levelFile(int level) const
{
    // For example, level 0 gives "TopLevel.xml" and level 3 gives "Niv3.xml", both in the
    // program's folder.
    const QString name = level == 0 ? u"TopLevel.xml"_s : u"Niv%1.xml"_s.arg(level);
    return QDir(m_kvx.programFolder()).filePath(name);
}

TableDeclaration TDataModNP::levelDeclaration(int level) const
{
    return TableDeclarations::playerLevel(m_levels[level]->name(), QFileInfo(levelFile(level)).fileName());
}

void TDataModNP::ActivateDataSet(const QString &path, DataView &table, const TableDeclaration &declaration)
{
    DataTable &t = *table.table();
    // Closing first lets the same table be pointed at another file on a later call.
    if (t.isOpen())
        t.close();
    t.setFileName(path);
    try {
        // A missing file is written with only the declared columns, saved and closed, so the open
        // below always reads a file on disk.
        if (!QFileInfo::exists(path)) {
            t.createEmpty(TableFiles::declaredColumns(declaration));
            t.save();
            t.close();
        }
        t.open(path);
        table.bind(table.table());
        table.setIndexCaseInsensitive(declaration.caseInsensitiveIndex);
        table.setFilterCaseInsensitive(true);
        // The index is set only when the file has that field; a file without it still opens, just
        // unindexed.
        if (t.hasField(declaration.indexFieldNames))
            table.setIndexFieldNames(declaration.indexFieldNames);
    } catch (const DataError &) {
        // The table is closed before the error goes on, so a failed activation never leaves it
        // half open.
        t.close();
        throw;
    }
}

void TDataModNP::CloseTempDataSets()
{
    for (int level = 0; level < LevelCount; ++level) {
        m_levels[level]->table()->close();
        const QString file = levelFile(level);
        // A file that cannot be deleted is only logged; the next activation then opens that
        // leftover file instead of creating an empty one.
        if (QFileInfo::exists(file) && !QFile::remove(file))
            qCWarning(lcAudio).noquote() << "cannot delete" << file;
    }
}

void TDataModNP::OpenDataSets()
{
    // Checked before any table is touched, so a missing folder changes nothing.
    if (m_kvx.ProjDir().isEmpty())
        throw DataFileError(u"no project folder is chosen"_s);
    ActivateDataSet(m_kvx.projectFile(u"NuVoPlayers.xml"_s), cdsNuvoPlayers,
                    TableDeclarations::nuvoPlayers());
    // The old level files go first, so each ActivateDataSet below finds none and creates the level
    // empty.
    CloseTempDataSets();
    for (int level = 0; level < LevelCount; ++level)
        ActivateDataSet(levelFile(level), *m_levels[level], levelDeclaration(level));
}
