#pragma once

#include "bus/telegram.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// A gateway on 127.0.0.1 for tests of the link itself: one panel connects; what it sends is kept
// as telegrams (byte pairs), and the test can send telegrams to it.
class LoopbackGateway final
{
public:
    LoopbackGateway();
    ~LoopbackGateway();
    Q_DISABLE_COPY_MOVE(LoopbackGateway)

    quint16 port() const { return m_server.serverPort(); }
    bool connected() const;
    QList<Telegram> telegrams() const;
    QByteArray bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }
    void send(Telegram t);
    // Drops the panel's connection from the gateway's side.
    void disconnectPeer();

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    QByteArray m_bytes;
};
