/*
 * Runs a simulated bus gateway from the command line. The options are checked and turned into
 * SimServer::Options and per-kind module faults, an optional project folder is read into the
 * members the BusSimulator plays, and a SimServer then listens on the loopback address. The order
 * matters: the project is read before the bus is built, faults are set on the bus before the
 * server is made, and the port reaches stdout only once listening has succeeded. Any invalid
 * option ends the program with a message on stderr and exit code 2, before a socket is opened.
 */
#include "bussimulator.h"
#include "simprojectreader.h"
#include "simserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QTimer>

#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"halvane-bus-sim"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"A bus gateway with simulated members, listening on 127.0.0.1. Prints the port it listens "
        "on as the first line."_s);
    parser.addHelpOption();
    // The default "0" lets the server pick a free port; the port actually bound is the one printed
    // later.
    const QCommandLineOption portOption(u"port"_s, u"TCP port (0: any free port)."_s, u"PORT"_s, u"0"_s);
    const QCommandLineOption projectOption(u"project"_s, u"Project folder whose members are simulated."_s,
                                           u"DIR"_s);
    const QCommandLineOption splitOption(u"split"_s, u"Write each telegram in two writes."_s);
    const QCommandLineOption latencyOption(u"latency"_s, u"Delay every write by MS milliseconds."_s, u"MS"_s,
                                           u"0"_s);
    const QCommandLineOption logOption(u"log"_s, u"Write every telegram in and out to FILE."_s, u"FILE"_s);
    const QCommandLineOption floodOption(u"flood"_s, u"Send RATE Set/Reset reports a second."_s, u"RATE"_s);
    const QCommandLineOption floodSecondsOption(u"flood-seconds"_s, u"End the flood after S seconds."_s,
                                                u"S"_s);
    const QCommandLineOption maxSecondsOption(u"max-seconds"_s, u"Stop after N seconds."_s, u"N"_s);
    // Faults, for the panel's fault tests.
    const QCommandLineOption strayOption(u"stray-byte-after"_s,
                                         u"Write one byte more after N telegrams to a client."_s, u"N"_s);
    const QCommandLineOption closeOption(
        u"close-after"_s, u"Close a client's connection in the middle of its telegram N + 1."_s, u"N"_s);
    const QCommandLineOption silentOption(u"silent"_s, u"Take connections and telegrams, never send."_s);
    const QCommandLineOption noiseOption(
        u"noise"_s, u"Send BYTES random bytes to each client that connects."_s, u"BYTES"_s);
    const QCommandLineOption seedOption(u"seed"_s, u"Seed of the random bytes."_s, u"N"_s, u"1"_s);
    const QCommandLineOption silentModulesOption(
        u"silent-modules"_s,
        u"Modules of these kinds never answer: thermostat, rgb, clock (comma-separated)."_s, u"KINDS"_s);
    const QCommandLineOption garbageModulesOption(
        u"garbage-modules"_s, u"Modules of these kinds answer random telegrams."_s, u"KINDS"_s);
    parser.addOptions({portOption, projectOption, splitOption, latencyOption, logOption, floodOption,
                       floodSecondsOption, maxSecondsOption, strayOption, closeOption, silentOption,
                       noiseOption, seedOption, silentModulesOption, garbageModulesOption});
    parser.process(app);

    // Every option error goes through here: one prefixed line goes to stderr, and the 2 it returns
    // becomes main's exit code.
    auto fail = [](const QString &message) {
        std::fprintf(stderr, "halvane-bus-sim: %s\n", qPrintable(message));
        return 2;
    };
    bool ok = false;
    // toUInt rejects negative and non-numeric text, but a value such as 70000 still parses, so the
    // range is checked separately.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return fail(u"--port takes a number 0..65535"_s);
    SimServer::Options options;
    options.split = parser.isSet(splitOption);
    options.latencyMs = parser.value(latencyOption).toInt(&ok);
    if (!ok || options.latencyMs < 0 || options.latencyMs > 60000)
        return fail(u"--latency takes milliseconds 0..60000"_s);
    options.logFile = parser.value(logOption);
    // Without --flood the rate keeps its default of 0, which the server takes as no flood at all.
    if (parser.isSet(floodOption)) {
        options.floodRate = parser.value(floodOption).toDouble(&ok);
        if (!ok || options.floodRate <= 0 || options.floodRate > 1e6)
            return fail(u"--flood takes a rate above 0 and up to 1000000 a second"_s);
    }
    // Shared check for the optional counts. An unset option keeps its -1 default and passes, while
    // a set one must parse as an int of 0 or more. For example, --close-after 0 cuts off the very
    // first telegram sent to each client.
    const auto count = [&](const QCommandLineOption &option, int *value) {
        if (!parser.isSet(option))
            return true;
        *value = parser.value(option).toInt(&ok);
        return ok && *value >= 0;
    };
    // Accepted even without --flood; it only bounds a flood that actually runs.
    if (parser.isSet(floodSecondsOption)) {
        options.floodSeconds = parser.value(floodSecondsOption).toDouble(&ok);
        if (!ok || options.floodSeconds <= 0)
            return fail(u"--flood-seconds takes a number of seconds above 0"_s);
    }
    if (!count(strayOption, &options.strayByteAfter))
        return fail(u"--stray-byte-after takes a whole number"_s);
    if (!count(closeOption, &options.closeAfter))
        return fail(u"--close-after takes a whole number"_s);
    options.silent = parser.isSet(silentOption);
    if (parser.isSet(noiseOption)) {
        options.noiseBytes = parser.value(noiseOption).toLongLong(&ok);
        if (!ok || options.noiseBytes < 0 || options.noiseBytes > SimServer::MaxNoiseBytes)
            return fail(u"--noise takes a number of bytes up to %1"_s.arg(SimServer::MaxNoiseBytes));
    }
    // The option has the default "1", so a seed is always parsed, even when no noise is asked for.
    options.seed = parser.value(seedOption).toUInt(&ok);
    if (!ok)
        return fail(u"--seed takes a whole number"_s);
    if (parser.isSet(maxSecondsOption)) {
        const int seconds = parser.value(maxSecondsOption).toInt(&ok);
        if (!ok || seconds <= 0)
            return fail(u"--max-seconds takes a whole number above 0"_s);
        // Counting starts here, before the project is read, and the quit is delivered once the
        // event loop is running.
        QTimer::singleShot(std::chrono::seconds(seconds), &app, &QCoreApplication::quit);
    }

    // Without --project the simulator starts from a default-constructed project.
    SimProject project;
    if (parser.isSet(projectOption)) {
        QString error;
        const auto read = SimProjectReader::read(parser.value(projectOption), &error);
        // On failure the reader's message is reported as it stands.
        if (!read)
            return fail(error);
        project = *read;
    }

    BusSimulator bus(project);
    // Keys are lower case, and names from the command line are trimmed and lower-cased before the
    // lookup, so " RGB" matches rgb.
    const QHash<QString, SimMember::Kind> kinds = {{u"thermostat"_s, SimMember::Kind::Thermostat},
                                                   {u"rgb"_s, SimMember::Kind::Rgb},
                                                   {u"clock"_s, SimMember::Kind::Clock}};
    // Silent kinds are applied first and garbage kinds second, each through setModuleFault on the
    // bus.
    for (const auto &[option, fault] :
         {std::pair{&silentModulesOption, BusSimulator::ModuleFault::Silent},
          std::pair{&garbageModulesOption, BusSimulator::ModuleFault::Garbage}}) {
        if (!parser.isSet(*option))
            continue;
        // Empty entries from "rgb,,clock" or a trailing comma are skipped. A misspelled kind stops
        // the program, with the option's long name in the message.
        for (const QString &name : parser.value(*option).split(u',', Qt::SkipEmptyParts)) {
            const auto kind = kinds.constFind(name.trimmed().toLower());
            if (kind == kinds.cend())
                return fail(u"--%1: unknown module kind %2"_s.arg(option->names().constFirst(), name));
            bus.setModuleFault(*kind, fault);
        }
    }
    // A log file that cannot be opened is caught inside the constructor and surfaces as the
    // failure of listen below.
    SimServer server(bus, options);
    if (!server.listen(quint16(port)))
        return fail(server.errorString());
    // The port goes out alone and flushed, so a parent process reading stdout gets the first line
    // at once. When 0 was asked for, this is the real port.
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    // The human-readable status goes to stderr, which keeps stdout to that single line.
    std::fprintf(stderr, "halvane-bus-sim: %d members, listening on 127.0.0.1:%u\n", bus.memberCount(),
                 unsigned(server.port()));
    return app.exec();
}
