#pragma once

#include "platform/platformservices.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QNetworkReply;

// Asks the update server, once at every start, whether a newer release of the panel exists.
//
// The server keeps an INI file at <UpdateServer>/Software/Update.ini with one section per
// application:
//     [Halvane Panel]
//     REL=29
//     DLFW=HalvanePanelSetup29.exe
//     DLFM=HalvanePanel29.dmg
// Check4Update fetches it without blocking, stores it as Update.txt in the program's folder and
// reads the section of CurrentApp from there. An update is ready when the server's release is
// higher than the running one. A server that cannot be reached, an HTTP error, a time-out or a
// reply over 64 KiB end the check quietly without an update.
//
// How the panel uses it:
//  - at program start: Check4Update(application name, running release); checkFinished() follows
//    once the answer is in (or the check failed);
//  - the main screen shows its update icon when UpdateReady is set, the settings screen's Info
//    page shows infoText();
//  - when the main screen closes and UpdateReady is set, the screen shows downloadMessage(), and
//    once the user has acknowledged it calls StartTheDownload(), which opens the download address
//    in the browser. The checker itself never shows anything.
class TUpdateCheckVCL final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUpdateCheckVCL)

public:
    // Replies larger than this are not an update file: the transfer is stopped.
    static constexpr qint64 MaxReplySize = 64 * 1024;
    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    // updateServer: the UpdateServer setting (scheme and host, e.g. "https://www.halvane.example");
    // a trailing "/" is ignored. programFolder: where Update.txt is written.
    TUpdateCheckVCL(const QString &updateServer, const QString &programFolder, PlatformServices platform,
                    QObject *parent = nullptr);
    ~TUpdateCheckVCL() override;

    // Starts the check for the section appName with the running release. A call while a check is
    // still running is ignored: that check goes on with the values it was started with.
    void Check4Update(const QString &appName, int release);
    bool isChecking() const { return m_reply != nullptr; }

    // The whole check (connecting and the transfer) must end within this time.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    QString updateServer() const { return m_server; }
    // The address of the update file, and the copy of it in the program's folder.
    QString updateFileUrl() const;
    QString updateFilePath() const;

    // What the main screen shows when it closes with an update ready, before StartTheDownload.
    static QString downloadMessage();
    // Opens <UpdateServer>/Software/<DownLoadFileWindows> (the folder itself when the name is
    // empty) maximised. Only when UpdateReady; false when nothing was opened.
    bool StartTheDownload();

    // The line of the settings screen's Info page about updates.
    QString infoText() const;

    // Reads the section CurrentApp of Update.txt in the program's folder into RemoteRel,
    // DownLoadFileWindows and DownLoadFileMac, and sets UpdateReady when LocalRel < RemoteRel. The
    // check calls it once the server's file is stored there.
    void readUpdateFile();

    // The section looked up, and the running release (from Check4Update).
    QString CurrentApp;
    int LocalRel = 0;
    // From the server's file: REL (0 when absent), DLFW and DLFM of the section.
    int RemoteRel = 0;
    QString DownLoadFileWindows;
    QString DownLoadFileMac;
    // Set when LocalRel < RemoteRel; never cleared once set.
    bool UpdateReady = false;

Q_SIGNALS:
    // The check ended, with or without an answer; UpdateReady holds the outcome.
    void checkFinished();

private:
    void readReply();
    void replyFinished();
    void abortReply(const char *reason);

    QString m_server;
    QString m_folder;
    PlatformServices m_platform;
    QNetworkAccessManager m_network;
    QNetworkReply *m_reply = nullptr; // the check running, if any
    QByteArray m_body;
    QTimer m_deadline;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    const char *m_abortReason = nullptr;
};
