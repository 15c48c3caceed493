// halvane-save-loop PROGRAM_FOLDER PROJECT_FOLDER RUN [SAVES]
//
// The panel's project save, over and over, for the test that kills a saving process: loads the
// project with the panel's own data module, then, save after save, marks every table with
// "<RUN>.<save>" (see saveloopmarker.h) and writes the whole project as the panel does when it
// closes (TOpenDataSets::SaveAllXML). Prints "loaded" once the project is open and "saved N"
// after the N-th complete save. Stops by itself after SAVES saves (default 10000) or 60 seconds.
#include "support/saveloopmarker.h"

#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/opendatasets.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool runOk = false;
    const int run = args.value(3).toInt(&runOk);
    bool savesOk = true;
    const int saves = args.size() > 4 ? args.value(4).toInt(&savesOk) : 10000;
    if (args.size() < 4 || !runOk || !savesOk || saves <= 0) {
        std::fprintf(stderr, "usage: halvane-save-loop PROGRAM_FOLDER PROJECT_FOLDER RUN [SAVES]\n");
        return 2;
    }

    try {
        TDataModuleKVX dm(args[1]);
        dm.setProjDir(args[2]);
        TOpenDataSets::OpenAllTouchXML(dm);
        if (!dm.dataSetFailures().isEmpty()) {
            std::fprintf(stderr, "halvane-save-loop: %s\n", qPrintable(dm.dataSetFailures().first().message));
            return 1;
        }
        std::printf("loaded\n");
        std::fflush(stdout);

        QElapsedTimer clock;
        clock.start();
        for (int save = 1; save <= saves && clock.elapsed() < 60000; ++save) {
            for (const TDataModuleKVX::ProjectTable &t : dm.projectTables()) {
                DataTable &table = *t.dataSet->table();
                const int column = SaveLoopMarker::column(table.columns());
                if (column >= 0 && table.rowCount() > 0)
                    table.setValue(0, column, SaveLoopMarker::text(run, save));
            }
            TOpenDataSets::SaveAllXML(dm, false);
            if (!dm.dataSetFailures().isEmpty()) {
                std::fprintf(stderr, "halvane-save-loop: %s\n",
                             qPrintable(dm.dataSetFailures().first().message));
                return 1;
            }
            std::printf("saved %d\n", save);
            std::fflush(stdout);
        }
    } catch (const DataError &e) {
        std::fprintf(stderr, "halvane-save-loop: %s\n", e.what());
        return 1;
    }
    return 0;
}
