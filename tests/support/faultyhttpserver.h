#pragma once

// An HTTP server on 127.0.0.1 that answers each path in its own way, well or badly: at once, one
// chunk at a time (slow), never, with a body that does not end, or with bytes that are no HTTP at
// all. Every stream it sends is bounded in bytes and in time and stops by itself, and it stops as
// soon as the client goes away.
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

class FaultyHttpServer final
{
    Q_DISABLE_COPY_MOVE(FaultyHttpServer)

public:
    enum class Mode
    {
        Answer,  // the whole reply at once
        Trickle, // the head at once, then the body chunkBytes every intervalMs
        Endless, // the head, then chunks of the body over and over, up to maxBytes or maxMs
        Hold,    // takes the request, never answers
        NotHttp  // the body as it is, without any head, then closes
    };

    struct Reply
    {
        Mode mode = Mode::Answer;
        QByteArray body;
        int status = 200;
        bool withLength = true;      // a Content-Length header
        qint64 announcedLength = -1; // its value (-1: the body's size)
        int chunkBytes = 1;
        int intervalMs = 10;
        qint64 maxBytes = 64 << 20; // Endless: never more than this ...
        int maxMs = 10000;          // ... nor longer than this
    };

    FaultyHttpServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen on 127.0.0.1");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                accept(s);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // How a path is answered; the reply of the path "" answers every path without its own.
    void route(const QByteArray &path, const Reply &reply) { m_routes.insert(path, reply); }

    // The request lines received ("GET /path HTTP/1.1"), in order.
    QList<QByteArray> requests;
    // Body bytes written for streams, in total.
    qint64 bytesStreamed = 0;

private:
    struct Stream
    {
        Reply reply;
        qint64 position = 0;
        QElapsedTimer age;
    };

    void accept(QTcpSocket *s)
    {
        auto head = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, head] {
            if (head->endsWith("\r\n\r\n"))
                return; // answered or answering
            *head += s->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            head->truncate(end + 4);
            const QByteArray requestLine = head->left(head->indexOf("\r\n"));
            requests.append(requestLine);
            const QByteArray path = requestLine.split(' ').value(1);
            respond(s, m_routes.value(path, m_routes.value(QByteArray())));
        });
    }

    static QByteArray headOf(const Reply &r)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Status") +
                          "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (r.withLength)
            head += "Content-Length: " +
                    QByteArray::number(r.announcedLength >= 0 ? r.announcedLength : r.body.size()) + "\r\n";
        return head + "\r\n";
    }

    void respond(QTcpSocket *s, const Reply &r)
    {
        switch (r.mode) {
        case Mode::Hold:
            return;
        case Mode::NotHttp:
            s->write(r.body);
            s->disconnectFromHost();
            return;
        case Mode::Answer:
            s->write(headOf(r) + r.body);
            s->disconnectFromHost();
            return;
        case Mode::Trickle:
        case Mode::Endless:
            break;
        }
        s->write(headOf(r));
        auto stream = std::make_shared<Stream>();
        stream->reply = r;
        stream->age.start();
        auto *timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [this, s, timer, stream] { pump(s, timer, *stream); });
        timer->start(std::max(0, r.intervalMs));
    }

    void pump(QTcpSocket *s, QTimer *timer, Stream &stream)
    {
        const Reply &r = stream.reply;
        if (s->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        if (s->bytesToWrite() > 256 * 1024)
            return; // the client is not reading: wait, memory stays bounded
        const qsizetype bodySize = std::max<qsizetype>(1, r.body.size());
        const qint64 limit = r.mode == Mode::Trickle ? r.body.size() : r.maxBytes;
        if (stream.position >= limit || (r.mode == Mode::Endless && stream.age.elapsed() > r.maxMs)) {
            timer->stop();
            s->disconnectFromHost();
            return;
        }
        QByteArray chunk;
        const qint64 want = std::min<qint64>(r.chunkBytes, limit - stream.position);
        while (chunk.size() < want) {
            const qsizetype from = qsizetype(stream.position + chunk.size()) % bodySize;
            chunk +=
                r.body.isEmpty()
                    ? QByteArray(1, 'x')
                    : r.body.mid(from, qsizetype(std::min<qint64>(want - chunk.size(), bodySize - from)));
        }
        s->write(chunk);
        stream.position += chunk.size();
        bytesStreamed += chunk.size();
    }

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_routes;
};
