// Any bytes as the server's update file: reading it never crashes or hangs, the release is the
// section's REL as an integer (0 when it is none), an update is ready exactly when that release is
// higher than the running one, and the download opens only then, on the server's Software folder.
#include "panel/updatecheckvcl.h"
#include "platform/inifile.h"
#include "platform/platformservices.h"
#include "platform/powercontrol.h"
#include "platform/processcontrol.h"
#include "platform/shellopener.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The test expects every download at this prefix plus /Software/ and the Windows file name, so the
// checker and that expectation share this one string.
const QString Server = u"http://127.0.0.1:1"_s;
// The section the checker reads REL, DLFW and DLFM from; it is set as CurrentApp before each read,
// so the reference reads below look at the same section.
const QString App = u"Halvane Panel"_s;

// Spaces, equals signs, brackets, semicolons and newlines stay readable and every other byte is
// percent-encoded; the abort makes the fuzzer keep the input.
[[noreturn]] void fail(const char *what, const QByteArray &file)
{
    std::fprintf(stderr, "%s\nfile:\n%s\n", what, file.toPercentEncoding(" =[];\n").constData());
    std::abort();
}

// Remembers what it was asked to open; opens nothing.
class RecordingShell final : public ShellOpener
{
public:
    // Cleared before each check, so afterwards it holds only what that one StartTheDownload call
    // asked to open.
    QStringList opened;
    bool open(const QString &target, ShowMode) override
    {
        opened.append(target);
        return true;
    }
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
    bool SetPrivilege(const QString &, bool) override { return false; }
    bool forcedShutdown() override { return false; }
    bool forcedRestart() override { return false; }
};

// Built once and shared by every input; program is declared before check, so its path already
// exists when check is built from it.
struct Checker
{
    QTemporaryDir program;
    RecordingShell shell;
    InertProcesses processes;
    InertPower power;
    // Never asked to check: nothing goes to the network.
    TUpdateCheckVCL check{Server, program.path(), PlatformServices{shell, processes, power}};
};

Checker *checker = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    QLoggingCategory::setFilterRules(u"halvane.*=false"_s);
    new QCoreApplication(*argc, *argv);
    checker = new Checker;
    std::atexit([] { delete checker; });
    if (!checker->program.isValid()) {
        std::fprintf(stderr, "no temporary folder for Update.txt\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TUpdateCheckVCL &check = checker->check;
    {
        // The file is closed when this block ends, before the checker or IniFile reads it.
        QFile file(check.updateFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(check.updateFilePath()));
            std::abort();
        }
    }
    const IniFile file(check.updateFilePath());
    // The reference release: a missing or unparsable REL gives 0, and readUpdateFile must give the
    // same.
    const int rel = IniFile::parseInteger(file.readString(App, u"REL"_s, QString())).value_or(0);

    // Running releases at both ends of int and around small values, so readiness is checked as
    // local < rel without overflow; with REL=29, 28 is ready, 29 is not, and INT_MAX never is.
    for (const int local : {INT_MIN, -1, 0, 28, 29, INT_MAX}) {
        // Every field the check sets is reset first, so a value left by the previous running
        // release cannot make a check pass.
        check.CurrentApp = App;
        check.LocalRel = local;
        check.RemoteRel = 0;
        check.DownLoadFileWindows.clear();
        check.DownLoadFileMac.clear();
        check.UpdateReady = false;
        checker->shell.opened.clear();

        check.readUpdateFile();
        if (check.RemoteRel != rel)
            fail("REL read differently", bytes);
        if (check.UpdateReady != (local < rel))
            fail("update ready against the releases", bytes);
        if (check.DownLoadFileWindows != file.readString(App, u"DLFW"_s, QString()) ||
            check.DownLoadFileMac != file.readString(App, u"DLFM"_s, QString()))
            fail("download names read differently", bytes);
        if (check.infoText().startsWith(u"Er is een nieuwere versie"_s) != check.UpdateReady)
            fail("the Info page's line against UpdateReady", bytes);
        if (check.StartTheDownload() != check.UpdateReady)
            fail("the download against UpdateReady", bytes);
        // Without an update nothing may open; with one, exactly one target: the Software folder
        // plus the Windows file name, even when that name is empty.
        const QStringList expected = check.UpdateReady
                                         ? QStringList{Server + u"/Software/"_s + check.DownLoadFileWindows}
                                         : QStringList{};
        if (checker->shell.opened != expected)
            fail("the download opened something else", bytes);
    }
    return 0;
}
