/*
 * Asks the system to power off or reboot: request() first calls a logind Manager method over the
 * system D-Bus and runs systemctl with the matching verb only when that call is unavailable or
 * fails. Both steps are injected functions; the default constructor binds them to callLogind and
 * runCommand below, and an empty function counts as a failed step.
 */
#include "platform/linuxpowercontrol.h"

#include "platform/logging.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

// Sends a blocking call carrying one boolean argument and waits up to 5 s; any reply other than a
// method return, such as an error or a timeout, counts as a refusal.
bool callLogind(const QString &method)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCInfo(lcPlatform) << "no system bus:" << bus.lastError().message();
        return false;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                                       u"org.freedesktop.login1.Manager"_s, method);
    message << false; // interactive: never wait for a password prompt
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcPlatform) << "logind" << method << "refused:" << reply.errorName()
                              << reply.errorMessage();
        return false;
    }
    return true;
}

bool runCommand(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Forwarded channels pass systemctl's output to the panel's own stdout and stderr instead of
    // buffering it unread.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    // systemctl only queues the job, so it returns at once; the bound keeps the screen from
    // hanging on a system where it does not.
    if (!process.waitForStarted(3000) || !process.waitForFinished(10000)) {
        qCWarning(lcPlatform) << program << arguments << "did not run:" << process.errorString();
        return false;
    }
    // A crash and a non-zero exit code both count as failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCWarning(lcPlatform) << program << arguments << "failed with exit code" << process.exitCode();
        return false;
    }
    return true;
}

} // namespace

LinuxPowerControl::LinuxPowerControl() : LinuxPowerControl(callLogind, runCommand) {}

LinuxPowerControl::LinuxPowerControl(LogindCaller logind, CommandRunner runner)
    : m_logind(std::move(logind)), m_run(std::move(runner))
{}

bool LinuxPowerControl::SetPrivilege(const QString &privilegeName, bool enable)
{
    qCDebug(lcPlatform) << "SetPrivilege" << privilegeName << enable << "- no privilege model, nothing to do";
    return true;
}

bool LinuxPowerControl::forcedShutdown()
{
    return request(u"PowerOff"_s, u"poweroff"_s);
}

bool LinuxPowerControl::forcedRestart()
{
    return request(u"Reboot"_s, u"reboot"_s);
}

bool LinuxPowerControl::request(const QString &logindMethod, const QString &systemctlVerb)
{
    qCInfo(lcPlatform) << "requesting" << logindMethod;
    // logind is preferred; systemctl runs only when m_logind is empty or returns false, for
    // example after a polkit refusal, and its result becomes the answer.
    if (m_logind && m_logind(logindMethod))
        return true;
    return m_run && m_run(u"systemctl"_s, {systemctlVerb});
}
