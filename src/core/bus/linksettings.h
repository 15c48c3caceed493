#pragma once

#include <QString>

// The settings the gateway link reads each time it needs them: the gateway's endpoint and the
// inactivity time. The panel's settings record carries them as its own fields.
struct LinkSettings
{
    // [MTCom]
    QString LanHost = QStringLiteral("192.168.1.151");
    int LanPort = 10001;
    // [MTSS] seconds without activity before the inactivity timeout
    int DumpConnectionTimer = 180;
};
