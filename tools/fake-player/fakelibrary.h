#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One entry of a browse reply as the panel receives it: no nested objects, fields in this order.
struct LibraryItem
{
    QString title;
    QString subtitle; // left out when empty, like icon and url
    QString icon;
    QString url;
    QString type; // container, audio, header or footer
    bool av = false;
};

// What browsing one url shows: the browsed container itself and its entries.
struct LibraryLevel
{
    LibraryItem container;
    QList<LibraryItem> items;
};

// What the now-playing query tells about an item that was chosen to play.
struct PlayableItem
{
    QString title;
    QString description; // the album, or the genre of a station
    QString creator;     // the artist
    QString icon;
};

// The made-up music sources of the fake player: a library of albums, artists, genres and
// playlists, a few radio stations, Bluetooth and Line In. Pure: urls in, items out.
class FakeLibrary
{
public:
    FakeLibrary(int albums, int tracksPerAlbum);

    // Where the pictures are served, e.g. "http://127.0.0.2:8080/art/"; known once the player
    // listens.
    void setArtBase(const QString &artBase) { m_artBase = artBase; }

    int albumCount() const { return m_albums; }
    int tracksPerAlbum() const { return m_tracks; }
    static int stationCount();

    // The level a browse of `url` shows; nothing for an unknown url.
    std::optional<LibraryLevel> browse(const QString &url) const;
    // The track, station, Bluetooth or Line In item at `url`; nothing for anything else.
    std::optional<PlayableItem> playable(const QString &url) const;

    // {"title":"...",...} in the field order the panel expects.
    static QByteArray itemText(const LibraryItem &item);
    // The whole browse reply for `level` on channel ch<channel>.
    static QByteArray levelText(const QString &id, int channel, const LibraryLevel &level);

private:
    QString albumTitle(int album) const;
    int artistOf(int album) const;
    int genreOf(int album) const;
    QString trackName(int album, int track) const;
    QString albumArt(int album) const;
    LibraryItem albumItem(int album) const;
    LibraryItem trackItem(int album, int track, bool numbered) const;
    QList<LibraryItem> albumItems(const QList<int> &albums) const;
    QList<int> artistsWithAlbums() const;
    QList<int> genresWithAlbums() const;
    QList<std::pair<int, int>> playlistTracks(int playlist) const;

    int m_albums;
    int m_tracks;
    QString m_artBase;
};
