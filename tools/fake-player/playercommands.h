#pragma once

#include "fakelibrary.h"
#include "playstate.h"

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <optional>

// The player's side of the command link without the sockets: one request line in, the lines to
// write back out (without line ends). Keeps what plays and the volume; the channel numbers belong
// to each connection and are passed in.
class PlayerCommands
{
public:
    struct Channels
    {
        int next = 1;   // the number the next reply with a new channel takes
        int info = 0;   // the channel the now-playing query opened; 0: none
        int volume = 0; // the channel the volume query opened; 0: none
    };

    PlayerCommands(int albums, int tracksPerAlbum);

    FakeLibrary &library() { return m_library; }
    const FakeLibrary &library() const { return m_library; }

    QList<QByteArray> handle(QStringView request, Channels &channels);

    int volume() const { return m_volume; }
    bool muted() const { return m_muted; }
    PlayState playState() const { return m_state; }
    // The title of the chosen item, also when stopped; empty before anything was chosen.
    QString nowPlayingTitle() const;

private:
    QList<QByteArray> browse(QStringView request, const QString &url, Channels &channels);
    QList<QByteArray> playItem(QStringView request, Channels &channels);
    QList<QByteArray> setState(PlayState state, Channels &channels);
    QList<QByteArray> setVolume(QStringView request, Channels &channels);
    QList<QByteArray> setMuted(QStringView request, Channels &channels);
    QList<QByteArray> closeChannel(QStringView request, Channels &channels);

    QByteArray infoText(int channel) const;
    QByteArray volumeText(int channel) const;
    static int notificationChannel(int &remembered, Channels &channels);
    static QString idOr(QStringView request, const QString &fallback);

    FakeLibrary m_library;
    std::optional<PlayableItem> m_nowPlaying;
    PlayState m_state = PlayState::Stopped;
    int m_volume = 25;
    bool m_muted = false;
};
