#pragma once

#include <QString>

class TDataModuleKVX;

// Loading a project folder into the data module, whole or not at all. The file set's own rules
// stay as they are (a table whose content is wrong stays closed and the others load); what the
// file set hands to its caller (Members.xml failing, a file that cannot be read or written) ends
// the load: every table is closed, so the panel never runs on half a project, and the reason is
// returned as the Dutch text the panel shows.
class ProjectLoader final
{
public:
    struct Outcome
    {
        bool loaded = false;
        // "Het project kon niet geladen worden: Members.xml: …" when not loaded.
        QString message;
    };

    ProjectLoader() = delete;

    // Opens the project of the data module's ProjDir.
    static Outcome open(TDataModuleKVX &data);

    // Switches to another folder: the open tables are saved where they came from, then the new
    // folder is opened. When that fails, the old folder is set again and reopened (its tables
    // were just saved); when that fails too, no project is open. The message is the new folder's.
    static Outcome switchTo(TDataModuleKVX &data, const QString &folder);

    // The text for a failure: "Het project kon niet geladen worden: " and the reason, the project
    // folder taken out of it so that a file is named by its own name.
    static QString failureText(const QString &projectFolder, const QString &reason);

private:
    static void closeAll(TDataModuleKVX &data);
};
