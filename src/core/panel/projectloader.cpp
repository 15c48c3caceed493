/*
 * Loads a project folder into the data module as a whole or not at all. open() opens every table,
 * and when that throws it closes all tables and turns the reason into the Dutch text the panel
 * shows. switchTo() first saves the open tables to their own files, then points the module at the
 * new folder and opens it. If that fails, it falls back to the old folder while it still exists.
 * failureText() is the one place that builds the shown message.
 */
#include "panel/projectloader.h"

#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "platform/logging.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString ProjectLoader::failureText(const QString &projectFolder, const QString &reason)
{
    QString text = reason;
    // An empty folder is skipped because it would become "/" alone, and replacing that would strip
    // every slash from the reason.
    if (!projectFolder.isEmpty()) {
        // cleanPath drops any trailing slash before one is added, so "/data/proj/" and
        // "/data/proj" both remove "/data/proj/". For example, "/data/proj/Members.xml: bad"
        // becomes "Members.xml: bad".
        QString folder = QDir::cleanPath(projectFolder) + u'/';
        text.replace(folder, QString());
    }
    return u"Het project kon niet geladen worden: "_s + text;
}

void ProjectLoader::closeAll(TDataModuleKVX &data)
{
    for (const TDataModuleKVX::ProjectTable &t : data.projectTables())
        TOpenDataSets::CloseADataSet(data, *t.dataSet);
}

ProjectLoader::Outcome ProjectLoader::open(TDataModuleKVX &data)
{
    try {
        TOpenDataSets::OpenAllTouchXML(data);
        return {true, {}};
    } catch (const std::exception &e) {
        // Members failing shows as the lookups refusing a closed table: its own failure says why.
        QString reason = data.failureOf(data.cdsMembers.name());
        if (reason.isEmpty()) {
            // A DataError supplies its own message text. Any other std::exception falls back to
            // what(), read as UTF-8.
            const auto *error = dynamic_cast<const DataError *>(&e);
            reason = error ? error->message() : QString::fromUtf8(e.what());
        }
        // The log keeps the full folder path; only the returned text has it stripped.
        qCWarning(lcPanel).noquote() << u"the project in"_s << data.ProjDir() << u"cannot be loaded:"_s
                                     << reason;
        // Every table is closed before returning, so a failed load never leaves part of the
        // project open.
        closeAll(data);
        return {false, failureText(data.ProjDir(), reason)};
    }
}

ProjectLoader::Outcome ProjectLoader::switchTo(TDataModuleKVX &data, const QString &folder)
{
    // The folder is captured before setProjDir so there is something to fall back to.
    const QString oldFolder = data.ProjDir();
    try {
        // The open tables are still bound to the files they came from: they are saved there.
        TOpenDataSets::SaveAllXML(data, false);
    } catch (const std::exception &e) {
        // A failed save is only logged; the switch still goes ahead.
        qCWarning(lcPanel) << "saving the old project failed:" << e.what();
    }
    data.setProjDir(folder);
    const Outcome outcome = open(data);
    // There is no fallback when the new folder loaded, when no folder was set before, or when the
    // old folder has since disappeared. In every case the new folder's outcome is returned.
    if (outcome.loaded || oldFolder.isEmpty() || !QDir(oldFolder).exists())
        return outcome;
    data.setProjDir(oldFolder);
    // A second failure has already closed all tables inside open(), so nothing is left open. The
    // returned message still describes the new folder.
    if (!open(data).loaded)
        qCWarning(lcPanel) << "the old project could not be loaded again either: no project is open";
    return outcome;
}
