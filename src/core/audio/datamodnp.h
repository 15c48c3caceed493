#pragma once

#include "data/dataview.h"
#include "data/tabledeclarations.h"

#include <QObject>
#include <QString>

#include <array>

class TDataModuleKVX;

// The tables behind the player screen: eleven level tables in the program's folder that hold
// what the selected player returned at each browse depth ("TopLevel.xml", "Niv1.xml" ..
// "Niv10.xml"), and the project's player table ("NuVoPlayers.xml"). Made at program start after
// the central data module; its tables are opened the first time the player screen is shown.
//
// The level tables are scratch: every open starts them empty, and closing the main screen (or
// destroying the module) closes them and deletes their files.
class TDataModNP final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDataModNP)

public:
    static constexpr int LevelCount = 11; // level 0 is the top level

    // The project folder is the central module's, the program's folder too.
    explicit TDataModNP(TDataModuleKVX &kvx, QObject *parent = nullptr);
    ~TDataModNP() override;

    DataView cdsTopLevel{QStringLiteral("cdsTopLevel")};
    DataView cdsNiv1{QStringLiteral("cdsNiv1")};
    DataView cdsNiv2{QStringLiteral("cdsNiv2")};
    DataView cdsNiv3{QStringLiteral("cdsNiv3")};
    DataView cdsNiv4{QStringLiteral("cdsNiv4")};
    DataView cdsNiv5{QStringLiteral("cdsNiv5")};
    DataView cdsNiv6{QStringLiteral("cdsNiv6")};
    DataView cdsNiv7{QStringLiteral("cdsNiv7")};
    DataView cdsNiv8{QStringLiteral("cdsNiv8")};
    DataView cdsNiv9{QStringLiteral("cdsNiv9")};
    DataView cdsNiv10{QStringLiteral("cdsNiv10")};
    DataView cdsNuvoPlayers{QStringLiteral("cdsNuvoPlayers")};

    // The table of a browse depth (0 the top level, 1 to 10), nullptr for any other.
    DataView *levelTable(int level);
    // The file of a level table in the program's folder.
    QString levelFile(int level) const;

    // Binds the table to the file, creating the file empty with the declared columns when there
    // is none, and opens it. A file that cannot be created or read throws DataFileError, a
    // malformed one DatasetError; the table is then closed.
    static void ActivateDataSet(const QString &path, DataView &table, const TableDeclaration &declaration);
    // Closes the top-level table and levels 1 to 10 and deletes their files.
    void CloseTempDataSets();
    // The player table from the project folder, then the level tables afresh (empty).
    void OpenDataSets();

private:
    TableDeclaration levelDeclaration(int level) const;

    TDataModuleKVX &m_kvx;
    std::array<DataView *, LevelCount> m_levels;
};
