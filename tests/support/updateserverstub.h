#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <utility>

// An update server on 127.0.0.1 that answers every request the same way, or holds it unanswered.
class UpdateServerStub final
{
public:
    UpdateServerStub()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen on 127.0.0.1");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto head = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, head] {
                    if (head->endsWith("\r\n\r\n"))
                        return;
                    *head += s->readAll();
                    const qsizetype end = head->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    head->truncate(end + 4);
                    requests.append(*head);
                    if (m_hold)
                        m_held.append(s);
                    else
                        respond(s);
                });
            }
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // status: the HTTP status; withLength: false sends no Content-Length (the end of the body is
    // the end of the connection).
    void answer(const QByteArray &body, int status = 200, bool withLength = true)
    {
        m_body = body;
        m_status = status;
        m_withLength = withLength;
    }
    // Answers as a server that keeps the connection open for the next request (HTTP keep-alive).
    void keepConnections() { m_keep = true; }
    // Connections the server still has open to a client.
    int openConnections() const
    {
        int open = 0;
        for (const QTcpSocket *s : m_server.findChildren<QTcpSocket *>())
            open += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return open;
    }
    // Requests are kept unanswered until release().
    void hold() { m_hold = true; }
    void release()
    {
        m_hold = false;
        for (QTcpSocket *s : std::exchange(m_held, {}))
            respond(s);
    }

    QList<QByteArray> requests;

private:
    void respond(QTcpSocket *s)
    {
        static const QHash<int, QByteArray> reasons = {
            {200, "OK"}, {300, "Multiple Choices"}, {404, "Not Found"}};
        const QByteArray reason = reasons.value(m_status, "Status");
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason + "\r\n" +
                           "Content-Type: text/plain\r\n";
        reply += m_keep ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
        if (m_withLength || m_keep)
            reply += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
        s->write(reply + "\r\n" + m_body);
        if (m_keep) {
            // The next request on this connection starts a new head.
            QObject::disconnect(s, &QTcpSocket::readyRead, nullptr, nullptr);
            return;
        }
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    int m_status = 200;
    bool m_withLength = true;
    bool m_hold = false;
    bool m_keep = false;
    QList<QTcpSocket *> m_held;
};
