/*
 * Listens on a loopback port and appends every byte from any accepted socket to a single buffer.
 * m_peer is the latest connection, and send() writes to it. telegrams() splits the buffer into
 * byte pairs.
 */
#include "support/loopbackgateway.h"

#include <QTcpSocket>

LoopbackGateway::LoopbackGateway()
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1");
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            m_peer = s;
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { m_bytes += s->readAll(); });
        }
    });
}

LoopbackGateway::~LoopbackGateway() = default;

bool LoopbackGateway::connected() const
{
    return m_peer && m_peer->state() == QAbstractSocket::ConnectedState;
}

QList<Telegram> LoopbackGateway::telegrams() const
{
    QList<Telegram> list;
    // A trailing odd byte waits for its partner. For example, 5 bytes give 2 telegrams.
    for (qsizetype i = 0; i + 1 < m_bytes.size(); i += 2)
        list.append(Telegram{quint8(m_bytes[i]), quint8(m_bytes[i + 1])});
    return list;
}

void LoopbackGateway::send(Telegram t)
{
    const char b[2] = {char(t.byte0), char(t.byte1)};
    m_peer->write(b, 2);
    m_peer->flush();
}

void LoopbackGateway::disconnectPeer()
{
    if (m_peer)
        m_peer->disconnectFromHost();
}
