#pragma once

#include "playstate.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

class PlayerCommands;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// A multiroom audio player for the tests and the demo, on one address: it answers discovery
// searches, serves its name page and pictures over HTTP, and plays from a made-up music library
// over the command link (one JSON text per line). Everything runs asynchronously on the event loop
// of the thread that owns it; nothing blocks.
class FakePlayer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakePlayer)

public:
    struct Options
    {
        QString address = QStringLiteral("127.0.0.2"); // every socket binds to this address only
        quint16 discoveryPort = 0;                     // 0: chosen by the system
        quint16 commandPort = 0;
        quint16 httpPort = 0;
        QString name = QStringLiteral("Woonkamer");
        QString mac = QStringLiteral("002504A1B2C3"); // 12 hex digits beginning with 0025
        int discoveryReplies = 1;                     // identical replies per search, 0..100
        bool silentNamePage = false;                  // take the name page request, never answer it
        int albums = 8;                               // 0..500
        int tracksPerAlbum = 12;                      // 0..500
    };

    explicit FakePlayer(const Options &options, QObject *parent = nullptr);
    ~FakePlayer() override;

    // Binds the three sockets. False with a reason in *error when the options are invalid or a
    // socket cannot bind; nothing is left listening then.
    bool start(QString *error = nullptr);
    // Closes the sockets and drops every connection. start() may be called again.
    void stop();
    bool isListening() const;

    const Options &options() const { return m_options; }
    quint16 discoveryPort() const;
    quint16 commandPort() const;
    quint16 httpPort() const;

    // Every non-empty line received on the command link, in order (the newest 10000).
    QStringList commandLines() const { return m_commandLines; }

    int volume() const;
    bool muted() const;
    PlayState playState() const;
    QString nowPlayingTitle() const;

signals:
    // A line arrived on the command link; emitted before it is answered.
    void commandReceived(const QString &line);

private:
    struct CommandClient;
    struct HttpClient;

    QString validate() const;
    void answerSearches();
    QByteArray discoveryReply() const;
    void acceptCommandClients();
    void readCommandClient(int id);
    bool handleCommandLine(int id, const QByteArray &line);
    void dropCommandClient(int id);
    void acceptHttpClients();
    void readHttpClient(int id);
    void answerHttp(QTcpSocket *socket, const QByteArray &method, const QByteArray &path);
    QByteArray picture(const QByteArray &path);
    QByteArray namePage() const;
    void dropHttpClient(int id);

    Options m_options;
    QHostAddress m_address;
    std::unique_ptr<PlayerCommands> m_commands;
    QUdpSocket *m_discovery;
    QTcpServer *m_commandServer;
    QTcpServer *m_httpServer;
    std::map<int, std::unique_ptr<CommandClient>> m_commandClients;
    std::map<int, std::unique_ptr<HttpClient>> m_httpClients;
    int m_nextClientId = 1;
    QStringList m_commandLines;
    QHash<QByteArray, QByteArray> m_pictures; // path → encoded picture
};
