/*
 * Command-line entry point. It parses the options into FakePlayer::Options, starts the player and
 * runs the event loop until a termination signal quits it. The numeric options are range-checked
 * here; the address, name and hardware address are checked by FakePlayer::start(). On success, one
 * "fake player ready" line reports the actual ports, which is how a caller learns ports the system
 * chose. Every failure exits with status 2 and a message on stderr.
 */
#include "fakeplayer.h"
#include "quitonsignal.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "halvane-fake-player: %s\n", qPrintable(message));
    return 2;
}

// The value of `option` as a whole number in min..max, or nothing with a message.
std::optional<int> number(const QCommandLineParser &parser, const QCommandLineOption &option, int min,
                          int max)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (ok && value >= min && value <= max)
        return value;
    // Prints the message but leaves exiting to the caller, so main can report every bad option
    // before it returns. For example, --albums 600 prints "--albums takes a whole number 0..500".
    fail(u"--%1 takes a whole number %2..%3"_s.arg(option.names().constFirst()).arg(min).arg(max));
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"halvane-fake-player"_s);

    const FakePlayer::Options defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"A multiroom audio player for tests and the demo: discovery, name page, pictures and the "
        "command link, all on one address. Prints one line \"fake player ready: ...\" once it "
        "listens; stops on SIGTERM or SIGINT."_s);
    parser.addHelpOption();
    const QCommandLineOption address(u"address"_s, u"The address every socket binds to."_s, u"IPV4"_s,
                                     defaults.address);
    const QCommandLineOption discoveryPort(u"discovery-port"_s,
                                           u"UDP port for searches (0: any free port)."_s, u"PORT"_s, u"0"_s);
    const QCommandLineOption commandPort(u"command-port"_s, u"TCP port of the command link (0: any)."_s,
                                         u"PORT"_s, u"0"_s);
    const QCommandLineOption httpPort(u"http-port"_s, u"TCP port of the name page and pictures (0: any)."_s,
                                      u"PORT"_s, u"0"_s);
    const QCommandLineOption name(u"name"_s, u"The name on the name page."_s, u"NAME"_s, defaults.name);
    const QCommandLineOption mac(u"mac"_s, u"Hardware address: 12 hex digits beginning with 0025."_s,
                                 u"MAC"_s, defaults.mac);
    const QCommandLineOption replies(u"discovery-replies"_s, u"Identical replies to each search (0..100)."_s,
                                     u"N"_s, QString::number(defaults.discoveryReplies));
    const QCommandLineOption silent(u"silent-name-page"_s, u"Take the name page request and never answer."_s);
    const QCommandLineOption albums(u"albums"_s, u"Albums in the library (0..500)."_s, u"N"_s,
                                    QString::number(defaults.albums));
    const QCommandLineOption tracks(u"tracks"_s, u"Tracks on every album (0..500)."_s, u"N"_s,
                                    QString::number(defaults.tracksPerAlbum));
    parser.addOptions(
        {address, discoveryPort, commandPort, httpPort, name, mac, replies, silent, albums, tracks});
    // process() handles --help and unknown options itself and exits.
    parser.process(app);

    FakePlayer::Options options;
    options.address = parser.value(address);
    options.name = parser.value(name);
    options.mac = parser.value(mac);
    options.silentNamePage = parser.isSet(silent);
    const auto discovery = number(parser, discoveryPort, 0, 65535);
    const auto command = number(parser, commandPort, 0, 65535);
    const auto http = number(parser, httpPort, 0, 65535);
    const auto replyCount = number(parser, replies, 0, 100);
    const auto albumCount = number(parser, albums, 0, 500);
    const auto trackCount = number(parser, tracks, 0, 500);
    // All six numbers were checked before this point, so one run reports every bad value.
    if (!discovery || !command || !http || !replyCount || !albumCount || !trackCount)
        return 2;
    options.discoveryPort = quint16(*discovery);
    options.commandPort = quint16(*command);
    options.httpPort = quint16(*http);
    options.discoveryReplies = *replyCount;
    options.albums = *albumCount;
    options.tracksPerAlbum = *trackCount;

    QString error;
    // Installed before the player starts, so a signal sent once the ready line is out is already
    // handled.
    if (!quitOnTerminationSignals(app, &error))
        return fail(error);
    FakePlayer player(options);
    if (!player.start(&error))
        return fail(error);
    std::printf("fake player ready: %s discovery %u command %u http %u\n", qPrintable(options.address),
                unsigned(player.discoveryPort()), unsigned(player.commandPort()),
                unsigned(player.httpPort()));
    // Flushed so that a parent reading through a pipe sees the line at once, not only when the
    // buffer fills.
    std::fflush(stdout);
    const int code = app.exec();
    // Closes the sockets while the application object still exists.
    player.stop();
    return code;
}
