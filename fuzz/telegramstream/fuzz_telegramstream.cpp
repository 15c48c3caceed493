// Any byte stream from the gateway, read by the gateway link's own reading pass: the bytes arrive
// in segments, go through a bounded pairing buffer in passes that run out of time now and then,
// and every telegram is handled by the panel on the demo project. The telegrams handled are exactly the stream's pairs in order, no
// byte is left behind in the socket, and the handling never throws, never leaves Receiving set
// and reaches the screens only while Receiving is set.
//
// Input: byte 0 sets what the panel is doing (started, polls, screens, bus monitor, read-outs),
// byte 1 the segment size, the buffer capacity and the remaining flags; the rest is the stream.
//
// One handler serves every input, as one serves the panel's whole session: what it remembers
// between telegrams must never change what the handling does. Each input starts with the exchange
// fields cleared and an empty read-out.
#include "bus/telegrampairing.h"
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "data/tablefiles.h"
#include "panel/exchangefields.h"
#include "panel/settingsrecord.h"
#include "panel/telegramhandler.h"
#include "panel/telegramhandlerhooks.h"
#include "platform/platformservices.h"
#include "platform/powercontrol.h"
#include "platform/processcontrol.h"
#include "platform/shellopener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &stream = {})
{
    std::fprintf(stderr, "%s\nstream: %s\n", what, stream.toHex(' ').constData());
    std::abort();
}

// The flags of the header bytes.
bool bit(uint8_t byte, int n)
{
    return (byte >> n) & 1;
}

// The operating system as the handling sees it: nothing is opened, ended or powered off.
class InertShell final : public ShellOpener
{
public:
    bool open(const QString &target, ShowMode) override { return !target.isEmpty(); }
};

class InertProcesses final : public ProcessControl
{
public:
    bool ProcessExists(const QString &) override { return false; }
    int KillProcess(const QString &) override { return 0; }
};

class InertPower final : public PowerControl
{
public:
    bool privilegeGranted = true;
    bool SetPrivilege(const QString &, bool) override { return privilegeGranted; }
    bool forcedShutdown() override { return false; }
    bool forcedRestart() override { return false; }
};

// The session's side of the handling, set from the input's first byte. Every question but
// programStarted and every request is counted, and must come while Receiving is set.
class Hooks final : public TelegramHandlerHooks
{
public:
    explicit Hooks(const ExchangeFields &fields) : m_fields(fields) {}

    void reset(uint8_t mode)
    {
        started = !bit(mode, 0);
        polling = bit(mode, 1);
        speedPhase = bit(mode, 2);
        buttonScreen = bit(mode, 3);
        buttonScreenPoll = bit(mode, 4);
        monitor = bit(mode, 5);
        calls = 0;
        monitorLines = 0;
    }

    bool started = true;
    bool polling = false;
    bool speedPhase = false;
    bool buttonScreen = false;
    bool buttonScreenPoll = false;
    bool monitor = false;
    mutable int calls = 0;
    int monitorLines = 0;

    bool programStarted() const override { return started; }
    bool statusPollRunning() const override { return asked(polling); }
    bool speedPhaseRunning() const override { return asked(speedPhase); }
    bool buttonScreenExists() const override { return asked(buttonScreen); }
    bool buttonScreenPolling() const override { return asked(buttonScreenPoll); }
    void redrawRequested() override { asked(true); }
    bool busMonitorVisible() const override { return asked(monitor); }
    void appendBusMonitorLine(const QString &line) override
    {
        asked(true);
        if (line.isEmpty())
            fail("an empty bus monitor line");
        ++monitorLines;
    }
    void showWebPage(const QString &address) override
    {
        asked(true);
        if (!address.startsWith(u"htt"_s, Qt::CaseInsensitive))
            fail("a web page without a web address");
    }
    void saveAndCloseTables() override { asked(true); }
    void closeMainForm() override { asked(true); }
    void processPendingEvents() override { asked(true); }
    void stepProgress() override { asked(true); }
    void requestProcessAskVW() override { asked(true); }
    void requestShowTemp() override { asked(true); }
    void requestSetResult() override { asked(true); }
    void requestCheckReadOut() override { asked(true); }

private:
    bool asked(bool answer) const
    {
        if (!m_fields.Receiving)
            fail("the handling reached the session while Receiving was not set");
        ++calls;
        return answer;
    }

    const ExchangeFields &m_fields;
};

// The demo project, copied so that nothing the handling does reaches the example, with reactions
// added for every kind the handling carries out: a restart, a shutdown with a document, a missing
// file and a web page, and the message-only one on a Reset.
struct Panel
{
    QTemporaryDir program;
    QTemporaryDir project;
    std::unique_ptr<TDataModuleKVX> data;
    SettingsRecord settings;
    InertShell shell;
    InertProcesses processes;
    InertPower power;
    ExchangeFields fields;
    Hooks hooks{fields};
    std::unique_ptr<TelegramHandler> handler;

    bool load()
    {
        if (!program.isValid() || !project.isValid())
            return false;
        const QDir demo(QStringLiteral(HALVANE_EXAMPLES "/demo-project"));
        const QStringList files = demo.entryList(QDir::Files);
        if (files.isEmpty())
            return false;
        for (const QString &name : files) {
            if (!QFile::copy(demo.filePath(name), QDir(project.path()).filePath(name)))
                return false;
        }
        data = std::make_unique<TDataModuleKVX>(program.path());
        data->setProjDir(project.path());
        TOpenDataSets::OpenAllTouchXML(*data);
        if (!data->dataSetFailures().isEmpty() || !data->cdsIncoming.isActive() ||
            !data->cdsMTReact.isActive())
            return false;
        TOpenDataSets::ReadOutOpen(*data);

        const QString document = QDir(project.path()).filePath(u"ProjSett.ini"_s);
        DataTable &react = *data->cdsMTReact.table();
        TableFiles::appendRow(react,
                              {{u"ActionID"_s, u"M05"_s}, {u"Function"_s, 48}, {u"PCFunct"_s, u"2"_s}});
        TableFiles::appendRow(react, {{u"ActionID"_s, u"M06"_s},
                                      {u"Function"_s, 48},
                                      {u"PCFunct"_s, u"1"_s},
                                      {u"StartIt1"_s, document},
                                      {u"StartIt2"_s, u"/nonexistent/halvane-fuzz"_s},
                                      {u"StartIt3"_s, u"HTTP://127.0.0.1/deur.html"_s}});
        TableFiles::appendRow(react, {{u"ActionID"_s, u"M07"_s},
                                      {u"Function"_s, 16},
                                      {u"PCFunct"_s, u"Explorer afsluiten"_s},
                                      {u"StartIt4"_s, u"http://127.0.0.1/"_s}});

        // Everything with an address points at this machine; the handling uses none of it.
        settings.LanHost = u"127.0.0.1"_s;
        settings.UpdateServer = u"http://127.0.0.1:1"_s;
        settings.IconServer = u"http://127.0.0.1:1/icons/"_s;
        settings.SsdpAddress = u"127.0.0.1"_s;
        settings.FollowingTSMGR = 1; // the living room's thermostat, M39
        settings.FollowingTSMAD = 50;

        handler = std::make_unique<TelegramHandler>(*data, fields, settings,
                                                    PlatformServices{shell, processes, power}, hooks);
        return true;
    }
};

Panel *panel = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Every odd telegram is worth a warning in the panel's log; here they would drown the output.
    QLoggingCategory::setFilterRules(u"halvane.*=false"_s);
    new QCoreApplication(*argc, *argv);
    panel = new Panel;
    std::atexit([] { delete panel; });
    if (!panel->load()) {
        std::fprintf(stderr, "cannot load the demo project from %s\n", HALVANE_EXAMPLES);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t mode = data[0];
    const uint8_t shape = data[1];
    const QByteArray stream(reinterpret_cast<const char *>(data) + 2, qsizetype(size) - 2);

    ExchangeFields &fields = panel->fields;
    fields = ExchangeFields{};
    fields.RTCReadOut = bit(mode, 6);
    fields.ReadData = fields.RTCReadOut ? 2 : 0;
    fields.AskDMX = bit(mode, 7);
    fields.TSMAskVW = bit(shape, 5);
    fields.TSMCheckval = bit(shape, 6);
    panel->power.privilegeGranted = !bit(shape, 7);
    Hooks &hooks = panel->hooks;
    hooks.reset(mode);
    TelegramHandler &handler = *panel->handler;

    // The socket hands over segments of 1 to 8 bytes; the buffer holds 2 to 5 bytes, or the link's.
    const qsizetype segment = 1 + (shape & 0x07);
    const int capacities[] = {2, 3, 5, int(TelegramPairing::DefaultCapacity)};
    TelegramPairing pairing(capacities[(shape >> 3) & 0x03]);

    QList<Telegram> handled;
    qsizetype arrived = 0; // bytes the socket has received
    qsizetype read = 0;    // bytes read out of the socket
    int sincePass = 0;     // telegrams handled since the pass began
    const auto fromSocket = [&](char *into, qint64 max) -> qint64 {
        if (max > pairing.room())
            fail("the pass asked for more bytes than the pairing has room for", stream);
        const qsizetype got = std::min<qsizetype>(qsizetype(max), arrived - read);
        std::copy_n(stream.constData() + read, got, into);
        read += got;
        return got;
    };
    const auto handle = [&](Telegram telegram) {
        if (pairing.pendingBytes() > pairing.capacity())
            fail("the pairing holds more than its capacity", stream);
        handled.append(telegram);
        ++sincePass;

        const int before = hooks.calls;
        const ExchangeFields kept = fields;
        handler.ProcessTelegram(telegram);
        if (fields.Receiving)
            fail("Receiving is still set after the handling", stream);
        if (!hooks.started) {
            if (hooks.calls != before || fields.ReadData != kept.ReadData || fields.TSMValAD != kept.TSMValAD)
                fail("a telegram was handled before the start delay ended", stream);
            return true;
        }
        if (fields.LSB != telegram.byte0 || fields.MSB != telegram.group())
            fail("LSB and MSB do not hold the address byte and the group", stream);
        switch (telegram.function()) {
        case FunctionCode::Settings:
            if (fields.TSMSettMSB != telegram.group() || fields.TSMSettLSB != telegram.address())
                fail("a Settings telegram was not stored", stream);
            break;
        case FunctionCode::Value:
            if (fields.TSMValMSB != telegram.group() || fields.TSMValLSB != telegram.address())
                fail("a Value telegram was not stored", stream);
            break;
        case FunctionCode::System:
            if (fields.TSMValGR != telegram.group() || fields.TSMValAD != telegram.address())
                fail("a System telegram was not stored", stream);
            break;
        case FunctionCode::Readout:
            if (fields.ReadData != kept.ReadData + 1)
                fail("a Readout telegram did not move the read-out on", stream);
            break;
        default:
            break;
        }
        return true;
    };
    // The link's time limit, here a count: a pass ends after a few telegrams and the next one goes
    // on where it stopped, as the link's continuation on the next turn of the event loop does.
    const int passLength = 1 + int(size % 13);
    const auto outOfTime = [&] { return sincePass >= passLength; };
    while (arrived < stream.size()) {
        arrived = std::min(stream.size(), arrived + segment);
        // readyRead, and the passes that continue it.
        TelegramPairing::PassEnd end;
        do {
            sincePass = 0;
            end = pairing.readPass(fromSocket, handle, outOfTime);
        } while (end == TelegramPairing::PassEnd::OutOfTime);
        if (end != TelegramPairing::PassEnd::NothingLeft)
            fail("a pass ended without a reason", stream);
        // Nothing may stay in the socket: no readyRead would come for it.
        if (read != arrived || pairing.pendingBytes() > 1)
            fail("bytes were left waiting after readyRead", stream);
    }

    if (handled != TelegramPairing::pair(stream))
        fail("the telegrams handled are not the stream's pairs", stream);
    if (pairing.hasWaitingByte() != (stream.size() % 2 == 1))
        fail("a lone last byte is not waiting for its partner", stream);
    if (hooks.started && hooks.monitor && hooks.monitorLines != handled.size())
        fail("not one bus monitor line per telegram", stream);

    // The clock screen starts every read-out on an empty table.
    if (!panel->data->cdsReadOut.isEmpty())
        panel->data->cdsReadOut.emptyTable();
    return 0;
}
