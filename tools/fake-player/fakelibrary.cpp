/*
 * Serves a made-up music library built from fixed name tables and two sizes: the album count and
 * the number of tracks per album. browse() maps a container URL under /stable/ to a LibraryLevel
 * of items. playable() maps a leaf URL to a PlayableItem. levelText() and itemText() render a
 * level as JSON text. Albums, tracks, artists in URLs, genres, playlists and stations are numbered
 * from 1, and names, artists and genres are all derived from those numbers, so repeated requests
 * for one URL yield the same content.
 */
#include "fakelibrary.h"

#include "jsontext.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Album n (1-based) takes its title and artist from NamedAlbums[n-1]; albums beyond this list get
// generated values.
struct NamedAlbum
{
    const char16_t *title;
    int artist; // index into Artists
};

// Artist names; index 0..7 is what NamedAlbum::artist and artistOf return, and artist URLs use
// index + 1.
constexpr std::array Artists{u"De Kustlijn", u"Mira Veldhoven", u"Het Blauwe Uur", u"Sanne de Wit",
                             u"Jan Kade",    u"Noor Brink",     u"Vos en Valk",    u"Elin Marsman"};

constexpr std::array NamedAlbums{
    NamedAlbum{u"Zomer aan Zee", 0}, NamedAlbum{u"Nachtelijke Wegen", 1}, NamedAlbum{u"Koperen Regen", 2},
    NamedAlbum{u"Lichtjaren", 3},    NamedAlbum{u"Polderblues", 4},       NamedAlbum{u"Stille Waters", 5},
    NamedAlbum{u"Stadslicht", 6},    NamedAlbum{u"Herfsttij", 7},         NamedAlbum{u"Wintervogels", 0},
    NamedAlbum{u"Avondrood", 1},
};

// Track name pool rotated per album by trackName; track numbers above its 20 entries get numbered
// names instead.
constexpr std::array TrackNames{
    u"Vroege Vogels",    u"Over de Dijk",      u"Blauwe Maandag",   u"Lange Nachten",
    u"Tegenwind",        u"Licht in de Verte", u"Eb en Vloed",      u"Zilveren Draad",
    u"Oude Haven",       u"Stil Maar",         u"Regen op het Dak", u"Fietsen naar Huis",
    u"Duizend Lichtjes", u"Kanaalkade",        u"Wolken",           u"Zondag",
    u"Zeebries",         u"Middernacht",       u"Tussen de Duinen", u"Laatste Trein",
};

// Genres are dealt out round-robin by album number in genreOf.
constexpr std::array Genres{u"Pop", u"Jazz", u"Klassiek", u"Singer-songwriter"};

constexpr std::array Playlists{u"Favorieten", u"Zondagochtend"};

struct Station
{
    const char16_t *name;
    const char16_t *genre;
};

// Radio stations, numbered from 1 in tunein URLs and in station art file names.
constexpr std::array Stations{
    Station{u"Kustradio FM", u"Pop en rock"}, Station{u"Polder Jazz", u"Jazz"},
    Station{u"Klassiek Plus", u"Klassiek"},   Station{u"Rockstad 101", u"Rock"},
    Station{u"Nachtradio", u"Ambient"},       Station{u"Stadsnieuws", u"Nieuws en praat"},
};

// Play URLs shared by browse, which lists them, and playable, which resolves them, so both must
// use the same text.
constexpr auto BluetoothPlay = u"/stable/bluetooth/play";
constexpr auto LineInPlay = u"/stable/linein/play";

// The number of the first capture if `url` matches and it lies in 1..count; 0 otherwise.
int numberIn(const QRegularExpressionMatch &match, int capture, int count)
{
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    // toInt fails on empty text, and the range check turns 0 or too-large numbers into 0, which
    // callers test as "no match" and fall through.
    const int n = match.capturedView(capture).toInt(&ok);
    return ok && n >= 1 && n <= count ? n : 0;
}

LibraryItem container(const QString &title, const QString &url, const QString &icon = {})
{
    // Browsable entries have no subtitle and av false, so itemText omits the subtitle and av keys.
    return {title, {}, icon, url, u"container"_s, false};
}

LibraryItem marker(const QString &title, const QString &type)
{
    // Header and footer rows carry only title and type, so itemText writes just those two keys.
    return {title, {}, {}, {}, type, false};
}

QString trackCount(int tracks)
{
    // Singular for one track; for example, 3 gives "3 nummers".
    return tracks == 1 ? u"1 nummer"_s : u"%1 nummers"_s.arg(tracks);
}

} // namespace

// Nonpositive sizes give empty listings, because the loops over 1..m_albums and 1..m_tracks do not
// run.
FakeLibrary::FakeLibrary(int albums, int tracksPerAlbum) : m_albums(albums), m_tracks(tracksPerAlbum) {}

int FakeLibrary::stationCount()
{
    return int(Stations.size());
}

QString FakeLibrary::albumTitle(int album) const
{
    // For example, album 10 is the last named one ("Avondrood") and album 11 becomes "Album 11".
    if (album <= int(NamedAlbums.size()))
        return QString::fromUtf16(NamedAlbums[album - 1].title);
    return u"Album %1"_s.arg(album);
}

int FakeLibrary::artistOf(int album) const
{
    if (album <= int(NamedAlbums.size()))
        return NamedAlbums[album - 1].artist;
    // Past the named albums, artists cycle; for example, album 11 gives (11 - 1) % 8 = 2.
    return (album - 1) % int(Artists.size());
}

int FakeLibrary::genreOf(int album) const
{
    // For example, album 5 gives (5 - 1) % 4 = 0. Genre g therefore has an album only when
    // m_albums > g, which genresWithAlbums relies on.
    return (album - 1) % int(Genres.size());
}

QString FakeLibrary::trackName(int album, int track) const
{
    // For example, album 2 track 1 reads index (2 * 7 + 1 - 1) % 20 = 14, and album 3 track 1
    // reads 21 % 20 = 1.
    if (track > int(TrackNames.size()))
        return u"Nummer %1"_s.arg(track);
    // Each album starts somewhere else in the list, so the albums do not all sound alike.
    return QString::fromUtf16(TrackNames[(album * 7 + track - 1) % TrackNames.size()]);
}

QString FakeLibrary::albumArt(int album) const
{
    // m_artBase is joined without a separator, so any slash must already be part of it.
    return m_artBase + u"album%1.jpg"_s.arg(album);
}

LibraryItem FakeLibrary::albumItem(int album) const
{
    // Album items point to the album URL with a trailing slash, which browse matches. Track URLs
    // lack the slash and are resolved by playable.
    return {albumTitle(album), QString::fromUtf16(Artists[artistOf(album)]),
            albumArt(album),   u"/stable/library/albums/%1/"_s.arg(album),
            u"container"_s,    false};
}

LibraryItem FakeLibrary::trackItem(int album, int track, bool numbered) const
{
    const QString name = trackName(album, track);
    // Album pages pass true and show "3. Name"; playlists pass false and show the bare name.
    return {numbered ? u"%1. %2"_s.arg(track).arg(name) : name,
            QString::fromUtf16(Artists[artistOf(album)]),
            albumArt(album),
            u"/stable/library/albums/%1/%2"_s.arg(album).arg(track),
            u"audio"_s,
            true};
}

QList<LibraryItem> FakeLibrary::albumItems(const QList<int> &albums) const
{
    QList<LibraryItem> items;
    for (const int album : albums)
        items.append(albumItem(album));
    return items;
}

// The result follows Artists order, not album order. The break adds each artist once, at its first
// album.
QList<int> FakeLibrary::artistsWithAlbums() const
{
    QList<int> artists;
    for (int artist = 0; artist < int(Artists.size()); ++artist) {
        for (int album = 1; album <= m_albums; ++album) {
            if (artistOf(album) == artist) {
                artists.append(artist);
                break;
            }
        }
    }
    return artists;
}

QList<int> FakeLibrary::genresWithAlbums() const
{
    QList<int> genres;
    // Because genreOf cycles through 0..3, genre g has an album exactly when g < m_albums; for
    // example, 2 albums give genres 0 and 1.
    for (int genre = 0; genre < int(Genres.size()) && genre < m_albums; ++genre)
        genres.append(genre);
    return genres;
}

QList<std::pair<int, int>> FakeLibrary::playlistTracks(int playlist) const
{
    QList<std::pair<int, int>> tracks;
    // With no tracks per album there is no track to reference, so both playlists come back empty.
    if (m_tracks <= 0)
        return tracks;
    // Playlists hold at most 20 entries. For example, with 3 albums and 12 tracks, playlist 1 is
    // (1,1),(2,1),(3,1), and any other number gives (3,12),(2,12),(1,12).
    const int albums = std::min(m_albums, 20);
    for (int i = 0; i < albums; ++i) {
        if (playlist == 1) // the opening track of every album
            tracks.append({i + 1, 1});
        else // the closing tracks, newest album first
            tracks.append({albums - i, m_tracks});
    }
    return tracks;
}

std::optional<LibraryLevel> FakeLibrary::browse(const QString &url) const
{
    // Patterns are built once, on first use. The digit limits keep captures within int before
    // numberIn range-checks them.
    static const QRegularExpression albumUrl(u"^/stable/library/albums/(\\d{1,4})/$"_s);
    static const QRegularExpression artistUrl(u"^/stable/library/artists/(\\d{1,2})/$"_s);
    static const QRegularExpression genreUrl(u"^/stable/library/genres/(\\d{1,2})/$"_s);
    static const QRegularExpression playlistUrl(u"^/stable/library/playlists/(\\d{1,2})/$"_s);

    LibraryLevel level;
    // Exact URLs and numbered patterns are tried in turn. An out-of-range number makes numberIn
    // return 0, so the URL falls through to the other checks and finally to nullopt.
    if (url == u"/stable/music/") {
        level.container = container(u"Music"_s, url);
        level.items = {
            container(u"Library"_s, u"/stable/library/"_s, u"skin:iconLibrary"_s),
            container(u"TuneIn"_s, u"/stable/tunein/"_s, u"skin:iconTuneIn"_s),
            container(u"Bluetooth"_s, u"/stable/bluetooth/"_s, u"skin:iconBluetooth"_s),
            container(u"Line In"_s, u"/stable/linein/"_s, u"skin:iconLineIn"_s),
        };
        return level;
    }
    if (url == u"/stable/library/") {
        level.container = container(u"Library"_s, url);
        for (const QString &title : {u"Artists"_s, u"Albums"_s, u"Genres"_s, u"Playlists"_s})
            level.items.append(
                container(title, u"/stable/library/%1/"_s.arg(title.toLower()), u"skin:icon"_s + title));
        return level;
    }
    if (url == u"/stable/library/albums/") {
        level.container = container(u"Albums"_s, url);
        for (int album = 1; album <= m_albums; ++album)
            level.items.append(albumItem(album));
        return level;
    }
    // An album page is a header, the numbered tracks and a footer with the track count.
    if (const int album = numberIn(albumUrl.match(url), 1, m_albums)) {
        level.container = container(albumTitle(album), url);
        level.items.append(marker(albumTitle(album), u"header"_s));
        for (int track = 1; track <= m_tracks; ++track)
            level.items.append(trackItem(album, track, true));
        level.items.append(marker(trackCount(m_tracks), u"footer"_s));
        return level;
    }
    if (url == u"/stable/library/artists/") {
        level.container = container(u"Artists"_s, url);
        level.items.append(marker(u"Artiesten"_s, u"header"_s));
        for (const int artist : artistsWithAlbums())
            level.items.append(container(QString::fromUtf16(Artists[artist]),
                                         u"/stable/library/artists/%1/"_s.arg(artist + 1)));
        return level;
    }
    if (const int artist = numberIn(artistUrl.match(url), 1, int(Artists.size()));
        artist && artistsWithAlbums().contains(artist - 1)) {
        level.container = container(QString::fromUtf16(Artists[artist - 1]), url);
        QList<int> albums;
        for (int album = 1; album <= m_albums; ++album) {
            if (artistOf(album) == artist - 1)
                albums.append(album);
        }
        level.items = albumItems(albums);
        return level;
    }
    if (url == u"/stable/library/genres/") {
        level.container = container(u"Genres"_s, url);
        for (const int genre : genresWithAlbums())
            level.items.append(
                container(QString::fromUtf16(Genres[genre]), u"/stable/library/genres/%1/"_s.arg(genre + 1)));
        return level;
    }
    // Valid genre numbers are 1..genresWithAlbums().size(), matching the genre listing, since that
    // list is always 0..k-1.
    if (const int genre = numberIn(genreUrl.match(url), 1, int(genresWithAlbums().size()))) {
        level.container = container(QString::fromUtf16(Genres[genre - 1]), url);
        QList<int> albums;
        for (int album = 1; album <= m_albums; ++album) {
            if (genreOf(album) == genre - 1)
                albums.append(album);
        }
        level.items = albumItems(albums);
        return level;
    }
    if (url == u"/stable/library/playlists/") {
        level.container = container(u"Playlists"_s, url);
        for (int playlist = 1; playlist <= int(Playlists.size()); ++playlist)
            level.items.append(container(QString::fromUtf16(Playlists[playlist - 1]),
                                         u"/stable/library/playlists/%1/"_s.arg(playlist)));
        return level;
    }
    if (const int playlist = numberIn(playlistUrl.match(url), 1, int(Playlists.size()))) {
        const QString title = QString::fromUtf16(Playlists[playlist - 1]);
        level.container = container(title, url);
        level.items.append(marker(title, u"header"_s));
        // The footer counts this playlist's tracks, not m_tracks.
        const auto tracks = playlistTracks(playlist);
        for (const auto &[album, track] : tracks)
            level.items.append(trackItem(album, track, false));
        level.items.append(marker(trackCount(int(tracks.size())), u"footer"_s));
        return level;
    }
    if (url == u"/stable/tunein/") {
        level.container = container(u"TuneIn"_s, url);
        for (int station = 1; station <= stationCount(); ++station) {
            const Station &s = Stations[station - 1];
            // Stations are playable entries with their genre as subtitle and art under m_artBase.
            level.items.append({QString::fromUtf16(s.name), QString::fromUtf16(s.genre),
                                m_artBase + u"station%1.png"_s.arg(station),
                                u"/stable/tunein/station/%1"_s.arg(station), u"audio"_s, true});
        }
        return level;
    }
    if (url == u"/stable/bluetooth/") {
        level.container = container(u"Bluetooth"_s, url);
        level.items.append(
            {u"Bluetooth-apparaat"_s, {}, {}, QString::fromUtf16(BluetoothPlay), u"audio"_s, true});
        return level;
    }
    if (url == u"/stable/linein/") {
        level.container = container(u"Line In"_s, url);
        level.items.append({u"Line In"_s, {}, {}, QString::fromUtf16(LineInPlay), u"audio"_s, true});
        return level;
    }
    return std::nullopt;
}

std::optional<PlayableItem> FakeLibrary::playable(const QString &url) const
{
    static const QRegularExpression trackUrl(u"^/stable/library/albums/(\\d{1,4})/(\\d{1,4})$"_s);
    static const QRegularExpression stationUrl(u"^/stable/tunein/station/(\\d{1,2})$"_s);

    // Track URLs have no trailing slash, unlike album URLs, so browse and playable accept
    // different URLs.
    const QRegularExpressionMatch track = trackUrl.match(url);
    if (const int album = numberIn(track, 1, m_albums)) {
        if (const int n = numberIn(track, 2, m_tracks)) {
            const QString artist = QString::fromUtf16(Artists[artistOf(album)]);
            return PlayableItem{trackName(album, n), albumTitle(album), artist, albumArt(album)};
        }
        // A valid album with a bad track number ends here with nullopt; the other URL forms could
        // not match it anyway.
        return std::nullopt;
    }
    if (const int station = numberIn(stationUrl.match(url), 1, stationCount())) {
        const Station &s = Stations[station - 1];
        return PlayableItem{QString::fromUtf16(s.name), QString::fromUtf16(s.genre), u"TuneIn"_s,
                            m_artBase + u"station%1.png"_s.arg(station)};
    }
    if (url == BluetoothPlay)
        return PlayableItem{u"Bluetooth-apparaat"_s, u"Bluetooth"_s, {}, u"skin:iconBluetooth"_s};
    if (url == LineInPlay)
        return PlayableItem{u"Line In"_s, u"Analoge ingang"_s, {}, u"skin:iconLineIn"_s};
    return std::nullopt;
}

QByteArray FakeLibrary::itemText(const LibraryItem &item)
{
    // JSON is assembled by hand: title and type are always written, while subtitle, icon and url
    // appear only when non-empty.
    QByteArray text = "{\"title\":" + JsonText::quoted(item.title);
    if (!item.subtitle.isEmpty())
        text += ",\"subtitle\":" + JsonText::quoted(item.subtitle);
    if (!item.icon.isEmpty())
        text += ",\"icon\":" + JsonText::quoted(item.icon);
    if (!item.url.isEmpty())
        text += ",\"url\":" + JsonText::quoted(item.url);
    text += ",\"type\":" + JsonText::quoted(item.type);
    // av is written only when true, never as false.
    if (item.av)
        text += ",\"av\":true";
    return text + '}';
}

QByteArray FakeLibrary::levelText(const QString &id, int channel, const LibraryLevel &level)
{
    // For example, id "7", channel 3 and a two-item level give
    // {"id":"7","channel":"ch3","result":{"item":{...},"count":2,"items":[{...},{...}]}}. The
    // count includes any header and footer markers.
    QByteArray text = "{\"id\":" + JsonText::quoted(id) + ",\"channel\":\"ch" + QByteArray::number(channel) +
                      "\",\"result\":{\"item\":" + itemText(level.container) +
                      ",\"count\":" + QByteArray::number(level.items.size()) + ",\"items\":[";
    for (qsizetype i = 0; i < level.items.size(); ++i) {
        if (i > 0)
            text += ',';
        text += itemText(level.items[i]);
    }
    return text + "]}}";
}
