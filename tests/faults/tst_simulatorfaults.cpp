// The bus simulator's faults, which the fault tests of the panel rely on: in the process of the
// test (the options and the operations a test calls) and as a program (its command line).
#include "bussimulator.h"
#include "simprojectreader.h"
#include "simserver.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;
using Telegrams = QList<Telegram>;
using Fault = BusSimulator::ModuleFault;

// These declarations let the Options, fault and kind types be held in QTest data columns and read
// back with QFETCH.
Q_DECLARE_METATYPE(SimServer::Options)
Q_DECLARE_METATYPE(BusSimulator::ModuleFault)
Q_DECLARE_METATYPE(SimMember::Kind)

namespace {

// The path is put together at compile time from HALVANE_TEST_DATA. The same project is loaded in
// process by demo() and handed to the simulator program with --project.
const QString DemoProject = QStringLiteral(HALVANE_TEST_DATA "/../../examples/demo-project");

// Keuken (M05, address 10 group 4) asked for its state twice; it is off: Reset, Reset.
const QByteArray AskKeukenTwice("\x0a\x54\x0a\x54", 4);
const QByteArray KeukenOffTwice("\x0a\x14\x0a\x14", 4);

// Each call reads the project again, so every bus starts from the project's own state. A project
// that cannot be read ends the whole run through qFatal, because no case can go on without it.
SimProject demo()
{
    QString error;
    const auto project = SimProjectReader::read(DemoProject, &error);
    if (!project)
        qFatal("%s", qPrintable(error));
    return *project;
}

// The bytes read back, and whether the socket was no longer connected after the final wait.
struct Received
{
    QByteArray bytes;
    bool closed = false;
};

// Connects to the port, sends the bytes, and takes what comes back until `count` bytes are in
// (and a little longer, to see that nothing more comes) or the connection closes.
Received exchange(quint16 port, const QByteArray &send, qsizetype count)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    Received r;
    // If no connection is made within 5 s, the result is empty bytes with closed false.
    if (!client.waitForConnected(5000))
        return r;
    client.write(send);
    (void)QTest::qWaitFor(
        [&] {
            r.bytes += client.readAll();
            return r.bytes.size() >= count || client.state() != QAbstractSocket::ConnectedState;
        },
        5000);
    // The extra 30 ms gives unexpected further bytes time to arrive, so that they make the
    // comparison fail. With count 0, as in the silent row, the wait above returns at once and only
    // this pause remains.
    QTest::qWait(30);
    r.bytes += client.readAll();
    r.closed = client.state() != QAbstractSocket::ConnectedState;
    return r;
}

} // namespace

class tst_SimulatorFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void streamFaults_data();
    void streamFaults();
    void faultsCausedByTheTest();
    void moduleFaults_data();
    void moduleFaults();
    void theFloodEndsByItself();
    void commandLine_data();
    void commandLine();
    void anUnknownModuleKindIsRefused();
};

void tst_SimulatorFaults::streamFaults_data()
{
    QTest::addColumn<SimServer::Options>("options");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("closed");

    // Builds default Options and lets the row's lambda set its fields. The generic parameter lets
    // each row change any field.
    const auto with = [](auto set) {
        SimServer::Options o;
        set(o);
        return o;
    };
    QTest::newRow("no fault") << SimServer::Options() << KeukenOffTwice << false;
    QTest::newRow("stray byte after the first telegram")
        << with([](auto &o) { o.strayByteAfter = 1; }) << QByteArray("\x0a\x14\x5a\x0a\x14", 5) << false;
    QTest::newRow("stray byte before any telegram")
        << with([](auto &o) { o.strayByteAfter = 0; }) << QByteArray("\x5a\x0a\x14\x0a\x14", 5) << false;
    QTest::newRow("stray byte in two writes") << with([](auto &o) {
        o.strayByteAfter = 1;
        o.split = true;
    }) << QByteArray("\x0a\x14\x5a\x0a\x14", 5)
                                              << false;
    // closeAfter 1 lets one whole answer through, then the first byte of the second, then closes:
    // 2 + 1 = 3 bytes, with closed true.
    QTest::newRow("closed in the middle of the second telegram")
        << with([](auto &o) { o.closeAfter = 1; }) << QByteArray("\x0a\x14\x0a", 3) << true;
    QTest::newRow("closed in the middle, with latency") << with([](auto &o) {
        o.closeAfter = 0;
        o.latencyMs = 5;
    }) << QByteArray("\x0a", 1) << true;
    QTest::newRow("silent") << with([](auto &o) { o.silent = true; }) << QByteArray() << false;
    // noise() depends only on its count and seed, so the expected prefix can be computed here the
    // same way the server computes it.
    QTest::newRow("noise first") << with([](auto &o) {
        o.noiseBytes = 1000;
        o.seed = 9;
    }) << SimServer::noise(1000, 9) + KeukenOffTwice
                                 << false;
}

// Each row gets its own bus and server. listen(0) takes a free port, which is then read back with
// port().
void tst_SimulatorFaults::streamFaults()
{
    QFETCH(SimServer::Options, options);
    QFETCH(QByteArray, expected);
    QFETCH(bool, closed);

    BusSimulator bus(demo());
    SimServer server(bus, options);
    QVERIFY(server.listen(0));
    // expected.size() is the count, so the exchange stops as soon as the full expected answer is
    // in.
    const Received r = exchange(server.port(), AskKeukenTwice, expected.size());
    QCOMPARE(r.bytes, expected);
    QCOMPARE(r.closed, closed);
    // The member heard the question whatever the gateway made of the answer.
    QCOMPARE(bus.output(10, 4), std::optional<bool>(false));
}

// The steps depend on their order: the raw byte goes out before silence is switched on, silence is
// switched off before the close, and listening stops before the clients are closed.
void tst_SimulatorFaults::faultsCausedByTheTest()
{
    BusSimulator bus(demo());
    SimServer server(bus, {});
    QVERIFY(server.listen(0));
    const quint16 port = server.port();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(client.waitForConnected(5000));
    // Waits until the server has taken the client before anything is sent to it.
    QTRY_COMPARE(server.clientCount(), 1);
    QByteArray got;

    server.sendRaw("\x01");
    server.setSilent(true);
    client.write("\x0a\x24"); // Keuken toggled: on, and the report is not sent
    // The bus changes even while the server sends nothing back.
    QTRY_COMPARE(bus.output(10, 4), std::optional<bool>(true));
    server.setSilent(false);
    server.stopListening();
    server.closeClients(true);
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    got += client.readAll();
    // With closeClients(true), the bytes received are exactly the raw byte and then half of one
    // telegram.
    QCOMPARE(got, QByteArray("\x01\x0c", 2)); // the raw byte, no answer, half a telegram
    QTRY_COMPARE(server.clientCount(), 0);

    // Refused until it listens again, on the same port.
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, port);
    // With listening stopped, the connection must fail as refused within 2 s rather than time out.
    QVERIFY(!refused.waitForConnected(2000));
    QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);
    QVERIFY2(server.listen(port), qPrintable(server.errorString()));
    // The Keuken answer now differs from KeukenOffTwice, because the toggle made while silent is
    // kept in the bus across the restart of listening.
    QCOMPARE(exchange(port, AskKeukenTwice, 4).bytes, QByteArray("\x0a\x34\x0a\x34", 4));
}

void tst_SimulatorFaults::anUnknownModuleKindIsRefused()
{
    // --max-seconds bounds the program's life in case it does not refuse the kind. The case
    // expects exit code 2 and the kind's name on standard error.
    QProcess sim;
    sim.start(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvane-bus-sim"),
              {u"--port"_s, u"0"_s, u"--garbage-modules"_s, u"toaster"_s, u"--max-seconds"_s, u"5"_s});
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(sim.readAllStandardError().contains("unknown module kind toaster"));
}

void tst_SimulatorFaults::moduleFaults_data()
{
    QTest::addColumn<SimMember::Kind>("kind");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Telegrams>("input");
    // The number of telegrams the faulty bus returns for the whole input.
    QTest::addColumn<int>("answers"); // how many telegrams come back

    // Each input telegram is fed in turn with sender 1. The answers of all of them are added
    // together.
    const Telegrams thermostatStatus{{50, 0x51}};
    const Telegrams colourQuestion{{3, 0xE0}, {60, 0xD0}};
    const Telegrams readoutOfSwitch1{{18, 0xE0}, {40, 0xD2}};
    QTest::newRow("thermostat answers")
        << SimMember::Kind::Thermostat << Fault::Answers << thermostatStatus << 3;
    QTest::newRow("thermostat silent")
        << SimMember::Kind::Thermostat << Fault::Silent << thermostatStatus << 0;
    QTest::newRow("thermostat garbage")
        << SimMember::Kind::Thermostat << Fault::Garbage << thermostatStatus << 3;
    QTest::newRow("RGB silent") << SimMember::Kind::Rgb << Fault::Silent << colourQuestion << 0;
    QTest::newRow("RGB garbage") << SimMember::Kind::Rgb << Fault::Garbage << colourQuestion << 5;
    QTest::newRow("clock silent") << SimMember::Kind::Clock << Fault::Silent << readoutOfSwitch1 << 0;
    // A garbage read-out keeps the length of a real one, BusSimulator::ReadoutLength, and changes
    // only its content.
    QTest::newRow("clock garbage") << SimMember::Kind::Clock << Fault::Garbage << readoutOfSwitch1
                                   << BusSimulator::ReadoutLength;
    // A fault of one kind leaves the others and the ordinary members alone.
    QTest::newRow("thermostat silent, RGB answers")
        << SimMember::Kind::Thermostat << Fault::Silent << colourQuestion << 5;
    QTest::newRow("clock silent, Keuken answers")
        << SimMember::Kind::Clock << Fault::Silent << Telegrams{{10, 0x54}} << 1;
}

void tst_SimulatorFaults::moduleFaults()
{
    QFETCH(SimMember::Kind, kind);
    QFETCH(Fault, fault);
    QFETCH(Telegrams, input);
    QFETCH(int, answers);

    // Two buses from the same project get the same input. The faulty one's answers are compared
    // with the working one's.
    BusSimulator working(demo());
    BusSimulator faulty(demo());
    faulty.setModuleFault(kind, fault);
    Telegrams expected;
    Telegrams got;
    for (const Telegram &t : input) {
        expected += working.receive(1, t);
        got += faulty.receive(1, t);
    }
    QCOMPARE(got.size(), answers);
    // For garbage, the count must match while the content differs. For every other row with
    // answers, the content must be identical. A silent row has only its count checked.
    if (faulty.moduleFault(kind) == Fault::Garbage && !got.isEmpty())
        QVERIFY(got != expected);
    else if (answers > 0)
        QCOMPARE(got, expected);
}

void tst_SimulatorFaults::theFloodEndsByItself()
{
    BusSimulator bus(demo());
    SimServer::Options options;
    // 1000 telegrams a second for 0.2 s is 200 telegrams. At two bytes each, the client must
    // receive 400 bytes.
    options.floodRate = 1000;
    options.floodSeconds = 0.2;
    SimServer server(bus, options);
    QVERIFY(server.listen(0));
    // Flooding starts only once a client is connected, and it stops by itself once floodSeconds
    // have passed.
    QVERIFY(!server.isFlooding()); // nobody to flood yet
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(client.waitForConnected(5000));
    QTRY_VERIFY(server.isFlooding());
    QTRY_VERIFY(!server.isFlooding());
    QCOMPARE(server.floodSent(), 200);
    QByteArray got;
    QTRY_COMPARE((got += client.readAll()).size(), 400);
}

void tst_SimulatorFaults::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("send");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("closed");

    QTest::newRow("--stray-byte-after") << QStringList{u"--stray-byte-after"_s, u"1"_s} << AskKeukenTwice
                                        << QByteArray("\x0a\x14\x5a\x0a\x14", 5) << false;
    QTest::newRow("--close-after") << QStringList{u"--close-after"_s, u"1"_s} << AskKeukenTwice
                                   << QByteArray("\x0a\x14\x0a", 3) << true;
    QTest::newRow("--silent") << QStringList{u"--silent"_s} << AskKeukenTwice << QByteArray() << false;
    QTest::newRow("--noise with --seed")
        << QStringList{u"--noise"_s, u"64"_s, u"--seed"_s, u"4"_s} << AskKeukenTwice
        << SimServer::noise(64, 4) + KeukenOffTwice << false;
    // The thermostat question and the Keuken question go in one write. Only Keuken's answer comes
    // back, because the module kinds are silenced.
    QTest::newRow("--silent-modules")
        << QStringList{u"--silent-modules"_s, u"rgb,thermostat"_s} << QByteArray("\x32\x51\x0a\x54", 4)
        << QByteArray("\x0a\x14", 2) << false;
    QTest::newRow("--garbage-modules") << QStringList{u"--garbage-modules"_s, u"thermostat"_s}
                                       << QByteArray("\x32\x51", 2) << QByteArray(6, '?') << false;
}

void tst_SimulatorFaults::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, send);
    QFETCH(QByteArray, expected);
    QFETCH(bool, closed);

    QProcess sim;
    sim.setProgram(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvane-bus-sim"));
    // Port 0 makes the program choose a port. Its first line on standard output is that port,
    // which is read below. --max-seconds 30 bounds its life if the kill never comes.
    sim.setArguments(
        QStringList{u"--port"_s, u"0"_s, u"--project"_s, DemoProject, u"--max-seconds"_s, u"30"_s} +
        arguments);
    sim.start();
    QVERIFY(sim.waitForStarted(5000));
    QVERIFY(QTest::qWaitFor([&] { return sim.canReadLine(); }, 10000));
    bool ok = false;
    const quint16 port = quint16(sim.readLine().trimmed().toUInt(&ok));
    // A first line that is not a number, or is 0, fails the case before any connection is tried.
    QVERIFY(ok && port > 0);

    const Received r = exchange(port, send, expected.size());
    if (expected.count('?') == expected.size()) {
        // Garbage: as many bytes as the answer, not the answer.
        QCOMPARE(r.bytes.size(), expected.size());
        // The bytes must differ from the thermostat's real answer.
        QVERIFY(r.bytes != QByteArray("\x29\x70\x2a\xc1\x32\xb1", 6)); // 20.5 °C, 21 °C, comfort 1
    } else {
        QCOMPARE(r.bytes, expected);
    }
    QCOMPARE(r.closed, closed);
    // The process is killed and then waited for, so it is not left running after the row.
    sim.kill(); // our own child, by its handle
    QVERIFY(sim.waitForFinished(5000));
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_SimulatorFaults)
#include "tst_simulatorfaults.moc"
