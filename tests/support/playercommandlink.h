#pragma once

// The command side of a player on 127.0.0.1, for tests of the panel's player link: keeps every
// line the panel sends, and lets the test answer each as it arrives, or send what it likes.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class PlayerCommandLink
{
public:
    PlayerCommandLink()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen on 127.0.0.1");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_socket = s;
                ++connections;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_buffer += s->readAll();
                    for (qsizetype end; (end = m_buffer.indexOf("\r\n")) >= 0;) {
                        const QString line = QString::fromUtf8(m_buffer.left(end));
                        m_buffer.remove(0, end + 2);
                        lines.append(line);
                        if (answer)
                            answer(line);
                    }
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    // Writes to the panel's connection; false when there is none.
    bool send(const QByteArray &bytes)
    {
        if (!m_socket)
            return false;
        m_socket->write(bytes);
        m_socket->flush();
        return true;
    }
    void close()
    {
        if (m_socket)
            m_socket->disconnectFromHost();
    }

    // Called with every line the panel sends, after it is kept in lines.
    std::function<void(const QString &line)> answer;
    QStringList lines;
    int connections = 0;

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
};
