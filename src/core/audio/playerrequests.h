#pragma once

#include <QByteArray>
#include <QString>

// The texts the panel sends to a player, each one line of the command link (without its line
// end), and the discovery datagram. Texts taken from a reply (an entry's URL, Var and Parent) go
// back exactly as they were received.
namespace PlayerRequests {

QString topLevel();
QString nowPlaying();
QString volume();
QString play();
QString pause();
QString stop();
QString mute(bool on);
QString setVolume(int volume);
// Browsing one of the top-level sources by the URL the player gave it.
QString sourceBrowse(const QString &url);
// A library category ("artists", "albums", "genres") and the category asked for any other entry.
QString libraryCategory(const QString &category);
QString libraryDefault();
// Browsing or playing the tapped entry: its URL, Var and Parent, its 0-based list position and
// the hardware address of the selected player.
QString itemBrowse(const QString &url, const QString &var, int index, const QString &parent,
                   const QString &mac);
QString itemPlay(const QString &var, int index, const QString &parent, const QString &mac);
QString channelClose(const QString &channel);

// The search datagram: the request lines, each ended by CR LF, and one more CR LF.
QByteArray searchDatagram();

} // namespace PlayerRequests
