#pragma once

// The real halvane program, started by a test: its kvx.ini, its start, and whether the project it
// saved still loads.
#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "platform/inifile.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// kvx.ini in folder for a panel a test starts: its project, its gateway (an empty host: none), no
// start delay, and every other outside address on loopback where nobody listens.
inline void writeRealPanelIni(const QString &folder, const QString &project, const QString &host, int port)
{
    IniFile kvx(QDir(folder).filePath(QStringLiteral("kvx.ini")));
    kvx.writeString(QStringLiteral("MTPath"), QStringLiteral("ProjDir"), project + u'/');
    kvx.writeString(QStringLiteral("MTCom"), QStringLiteral("LanHost"), host);
    kvx.writeString(QStringLiteral("MTCom"), QStringLiteral("LanPort"), QString::number(port));
    kvx.writeString(QStringLiteral("Sett"), QStringLiteral("StartDelay"), QStringLiteral("0"));
    kvx.writeString(QStringLiteral("MTSS"), QStringLiteral("MainUrl"),
                    QStringLiteral("http://127.0.0.1/start/"));
    kvx.writeString(QStringLiteral("Halvane"), QStringLiteral("ManualUrl"),
                    QStringLiteral("http://127.0.0.1:9/x"));
    kvx.writeString(QStringLiteral("Halvane"), QStringLiteral("UpdateServer"),
                    QStringLiteral("http://127.0.0.1:9"));
    kvx.writeString(QStringLiteral("Halvane"), QStringLiteral("SsdpAddress"), QStringLiteral("127.0.0.1"));
    kvx.writeString(QStringLiteral("Halvane"), QStringLiteral("SsdpPort"), QStringLiteral("9"));
    kvx.writeString(QStringLiteral("Halvane"), QStringLiteral("IconServer"),
                    QStringLiteral("http://127.0.0.1:9/"));
}

// Starts the built halvane offscreen with the web view's stand-in, its program folder and its
// single-instance lock in home; loggingRules, when given, become its QT_LOGGING_RULES. Its output
// and errors come as one channel.
inline void startRealPanel(QProcess &panel, const QString &home, const QString &loggingRules = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVANE_HOME"), home);
    env.insert(QStringLiteral("HALVANE_LOCK_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVANE_WEBVIEW"), QStringLiteral("stub"));
    if (!loggingRules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    panel.setProcessEnvironment(env);
    panel.setProcessChannelMode(QProcess::MergedChannels);
    panel.start(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvane"), {});
}

// The whole project loads with the panel's own data module, every table without an error; else
// the first error.
inline QString projectLoadFailure(const QString &program, const QString &project)
{
    TDataModuleKVX dm(program);
    dm.setProjDir(project);
    try {
        TOpenDataSets::OpenAllTouchXML(dm);
    } catch (const DataError &e) {
        return e.message();
    }
    return dm.dataSetFailures().isEmpty() ? QString() : dm.dataSetFailures().first().message;
}
