#pragma once

class QCoreApplication;
class QString;

// Makes SIGTERM and SIGINT quit the application's event loop. The handler only writes a byte to a
// socket pair; the loop reads it and quits, so nothing unsafe runs inside the handler.
bool quitOnTerminationSignals(QCoreApplication &app, QString *error);
