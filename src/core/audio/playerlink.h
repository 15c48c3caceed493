#pragma once

#include "audio/playerreplies.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class DataView;
class QNetworkAccessManager;
class QNetworkReply;
class QTcpSocket;
class QUdpSocket;
class TDataModNP;

// Where the players are reached, and how long the panel waits for them. The discovery group and
// every port are settings, so that tests and the demo point them at a player on loopback.
struct PlayerAddresses
{
    QString discoveryAddress = QStringLiteral("239.255.255.250");
    quint16 discoveryPort = 1900;
    quint16 commandPort = 4747;
    quint16 namePagePort = 80;
    QString iconServer; // "skin:" icons are pictures of this server
    int namePageTimeoutMs = 3000;
    int iconTimeoutMs = 5000;
    int coverTimeoutMs = 2000; // the cover watchdog
};

// Everything that crosses the network for the player screen: finding the players, their names,
// the command link to the selected player with its reply poll and the decoding of the replies
// into the level tables, now-playing and volume, and the picture downloads.
//
// All of it runs on the user-interface thread and never waits: discovery, the command link and
// HTTP are asynchronous. A reply line is handled as soon as it is complete, one line per turn of
// the event loop, while the poll runs; the 200 ms poll timer stays the fallback, and stopping it
// (after an "error" line or a failure) pauses the handling until the next send. A partly received
// line waits for its rest without blocking anything. No decoder lets pending events run, so no
// decoder ever starts while another runs.
class PlayerLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerLink)

public:
    static constexpr int MaxPlayers = 32;                  // the module list's entries
    static constexpr int MaxLineLength = 100000;           // longest accepted reply line, in characters
    static constexpr int MaxLineBytes = 4 * MaxLineLength; // the same in UTF-8 at most
    static constexpr qint64 MaxPageBytes = 1 << 20;        // a name page
    static constexpr qint64 MaxPictureBytes = 16 << 20;    // an icon or a cover
    static constexpr int PollInterval = 200;

    PlayerLink(TDataModNP &data, PlayerAddresses addresses, QObject *parent = nullptr);
    ~PlayerLink() override;

    const PlayerAddresses &addresses() const { return m_addresses; }
    // The waits of the name page, the list icons and the cover (tests shorten them).
    void setTimeouts(int namePageMs, int iconMs, int coverMs);

    // ---- link state --------------------------------------------------------------------------
    QStringList IPList;
    QStringList MacList;
    int PlayersFound = 0;
    QString SelZoneIP;
    QString ChannelNr;
    QStringList ClosingChannels;
    QString TopLevelString;
    QString TopLevelParent;
    int TopLevelCount = 0;
    QString NowPlOriginal;
    QString VolumeOriginal;
    QString ImgUrl;
    QString LastImgUrl;

    // ---- discovery -----------------------------------------------------------------------------
    // A new search: the lists start empty and one search datagram goes out. Replies are taken
    // until stopSearch(); the first 32 fill the module list, later ones are ignored so that the
    // list, IPList and MacList stay aligned.
    void SearchPlayers();
    void stopSearch();
    bool isSearching() const;

    // ---- the command link ------------------------------------------------------------------------
    // Sends one request line to SelZoneIP, connecting first when needed. A connect or write that
    // fails closes the link and starts a new search.
    void SendCommand(const QString &text);
    void closeLink();
    bool isConnected() const;
    // Which level table a browse reply fills: the screen's current level (asked when the reply
    // arrives). Without one, or when it answers nullptr, the reply is refused.
    void setLevelTableProvider(std::function<DataView *()> provider)
    {
        m_levelTableProvider = std::move(provider);
    }

    // The reply poll: handles one complete line, if any.
    void pollTick();
    bool isPolling() const { return m_poll.isActive(); }
    void setPollInterval(int ms) { m_poll.setInterval(ms); }

    // The reply decoders, on the link state above.
    void ParseTopLevel();
    void ParseBrowseLevel();
    void ShowNowPlaying();
    bool ShowVolume();
    void CloseChannels();
    void AskNowPlaying();
    void AskVolume();

    // ---- HTTP ------------------------------------------------------------------------------------
    // The name on the player's name page; the address itself when the page does not answer.
    void GetFriendlyName(const QString &address, std::function<void(const QString &name)> done);

    struct Picture
    {
        QByteArray bytes;
        PlayerReplies::PictureFormat format;
    };
    // Downloads a picture and recognises its format. Empty on any failure (an HTTP error, the
    // time-out, "Unrecognized file format!"). The caller decodes the bytes. The returned reply
    // can be aborted; it is deleted by itself.
    QNetworkReply *LoadPictureFromUrl(const QString &url, int timeoutMs,
                                      std::function<void(std::optional<Picture>)> done);
    // The cover of ImgUrl, under the 2000 ms watchdog.
    void FetchCover();

signals:
    void searchStarted();
    // A player answered: its entry (index in the module list) shows its address until its name
    // is known.
    void playerFound(int index, const QString &address, const QString &mac);
    void playerNamed(int index, const QString &name);
    void connectedChanged(bool connected);
    // Every line sent (">" and the line) and received, for the traffic log.
    void logged(const QString &line);
    void topLevelDecoded();
    void browseLevelDecoded();
    void nowPlayingShown(const PlayerReplies::NowPlaying &nowPlaying);
    void volumeShown(int level, bool muted);
    void coverLoaded(const QByteArray &bytes, PlayerReplies::PictureFormat format);
    // The cover download ended, with or without a new picture.
    void coverFetchFinished();

private:
    void readDatagrams();
    void readLink();
    void schedulePrompt();
    void resetBuffer();
    bool hasLine() const;
    void startPoll();
    void sendFailed();
    void handleLine(const QString &line);
    std::optional<QByteArray> takeLine();
    QNetworkReply *get(const QString &url, int timeoutMs, qint64 maxBytes);
    void writeLevel(DataView &table, const PlayerReplies::LevelReply &reply, bool browse);

    TDataModNP &m_data;
    PlayerAddresses m_addresses;
    QUdpSocket *m_search;
    QTcpSocket *m_link;
    QNetworkAccessManager *m_http;
    QTimer m_poll;
    QTimer m_prompt; // handles the next complete line on the next turn of the event loop
    QTimer m_watchdog;
    QPointer<QNetworkReply> m_cover;
    QByteArray m_buffer; // received, not yet taken from m_readPos on
    qsizetype m_readPos = 0;
    qsizetype m_scanned = 0;   // the buffer holds no line end before this offset
    bool m_discarding = false; // an overlong line is being thrown away up to its end
    QByteArray m_pending;      // lines sent while the link connects
    int m_searchGeneration = 0;
    std::function<DataView *()> m_levelTableProvider;
};
