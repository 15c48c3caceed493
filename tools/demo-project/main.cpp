/*
 * Builds a demo project directory from the command line. The single argument names the directory,
 * which is created if missing. Each demo table is written to the file named by its table
 * declaration, and then the project settings are written as ProjSett.ini. The exit status is 2 for
 * wrong usage, 1 for any failure and 0 on success.
 */
#include "demohouse.h"

#include "data/dataerror.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "platform/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

// halvane-demo-project DIR: writes the demo house's project files into DIR.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        err << "usage: halvane-demo-project DIR\n";
        return 2;
    }
    const QDir dir(args.first());
    if (!QDir().mkpath(dir.path())) {
        err << "halvane-demo-project: cannot make " << dir.path() << '\n';
        return 1;
    }
    // A DataError from any step in this block is reported and ends the run with status 1. Files
    // written before it are left on disk.
    try {
        for (const DemoTable &table : DemoHouse::tables()) {
            const TableDeclaration *declaration = TableDeclarations::find(table.tableName);
            // An unknown table name stops the run at once, so no later tables or settings are
            // written.
            if (!declaration) {
                err << "halvane-demo-project: unknown table " << table.tableName << '\n';
                return 1;
            }
            TableFiles::write(dir.filePath(declaration->fileName), *declaration, table.rows);
        }
        QString reason;
        if (!AtomicFile::write(dir.filePath(u"ProjSett.ini"_s), DemoHouse::projectSettings(), &reason)) {
            err << "halvane-demo-project: cannot write ProjSett.ini: " << reason << '\n';
            return 1;
        }
    } catch (const DataError &e) {
        err << "halvane-demo-project: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
