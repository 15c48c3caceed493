#pragma once

// The panel's window with its main screen on a copy of the demo project, offscreen, with a gateway
// on 127.0.0.1 that records every byte the panel sends and can send telegrams to it. Shared by the
// main-screen tests.
#include "app/mainscreen.h"
#include "app/pages.h"
#include "app/panelwindow.h"
#include "app/projectdialog.h"
#include "data/datamodulekvx.h"
#include "panel/panelsession.h"
#include "panel/settingsstore.h"
#include "panel/statuspoller.h"
#include "panel/updatecheckvcl.h"
#include "platform/inifile.h"
#include "support/fakeplatform.h"
#include "support/loopbackgateway.h"
#include "touch/touchbutton.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace QTest {
template<> inline char *toString(const Telegram &t)
{
    return qstrdup(QByteArray::number(t.byte0) + ", " + QByteArray::number(t.byte1));
}
} // namespace QTest

namespace MainScreenFixture {

using namespace Qt::StringLiterals;

class NoProjectDialog final : public ProjectDialog
{
public:
    std::optional<QString> chooseProjectFile(QWidget *, const QString &) override { return projectFile; }
    std::optional<QString> choosePictureFile(QWidget *, const QString &) override { return std::nullopt; }
    // What "choosing" a project answers: nothing (cancelled) unless a test sets a file.
    std::optional<QString> projectFile;
};

using Gateway = LoopbackGateway;

inline void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + u'/' + name);
}

inline QString demoProject()
{
    return QStringLiteral(HALVANE_TEST_DATA "/../../examples/demo-project");
}

// The value of Active of a button's row in a saved table file.
inline QString rowActive(const QString &file, const QString &name)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return u"unreadable"_s;
    const QString text = QString::fromUtf8(f.readAll());
    const QRegularExpression re(u"<ROW Name=\"%1\"[^>]* Active=\"(\\w+)\""_s.arg(name));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : u"no row"_s;
}

// Presses the item of a touch list whose caption begins with the text, as assistive technology
// does.
inline bool pressItem(QWidget *list, const QString &captionStart)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; a && i < a->childCount(); ++i) {
        if (a->child(i)->text(QAccessible::Name).startsWith(captionStart)) {
            a->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
    }
    return false;
}

// Replaces the actions of one button in an actions table (MTSpeedAct or MTCommAct).
struct Action
{
    QString actionId;
    int function;
    int flank;
    bool onOff;
};

inline void setActions(DataView &actions, const QString &button, const QList<Action> &rows)
{
    // The actions table is a detail of its buttons table: it shows the rows of the current button.
    if (DataView *master = actions.master()) {
        master->clearFilter();
        if (!master->locate(u"Name"_s, button))
            qFatal("no button %s", qPrintable(button));
    }
    actions.clearFilter();
    actions.first();
    while (!actions.eof()) {
        if (actions.fieldText(u"Button") == button)
            actions.deleteRow();
        else
            actions.next();
    }
    int n = 0;
    for (const Action &a : rows) {
        actions.append();
        actions.setFieldValue(u"Name", button + u'_' + QString::number(++n));
        actions.setFieldValue(u"Button", button);
        actions.setFieldValue(u"Register", n);
        actions.setFieldValue(u"ActionID", a.actionId);
        actions.setFieldValue(u"Function", a.function);
        actions.setFieldValue(u"Flank", a.flank);
        actions.setFieldValue(u"On_Off", a.onOff);
        actions.post();
    }
}

class Panel
{
public:
    // extraIni: more kvx.ini lines per section, e.g. {"Sett", "StatTimer", "20"}.
    struct IniValue
    {
        QString section, key, value;
    };

    explicit Panel(const QList<IniValue> &ini = {}, bool withGateway = true)
    {
        project = home.filePath(u"project"_s);
        copyFolder(demoProject(), project);
        IniFile kvx(home.filePath(u"kvx.ini"_s));
        kvx.writeString(u"MTPath"_s, u"ProjDir"_s, project + u'/');
        kvx.writeString(u"MTCom"_s, u"LanHost"_s, withGateway ? u"127.0.0.1"_s : QString());
        kvx.writeString(u"MTCom"_s, u"LanPort"_s, QString::number(gateway.port()));
        kvx.writeString(u"Sett"_s, u"StartDelay"_s, u"0"_s);
        // Small enough for every speed button to be in view (taps land where the button is).
        kvx.writeString(u"Sett"_s, u"SpeedButHeight"_s, u"40"_s);
        kvx.writeString(u"MTSS"_s, u"MainUrl"_s, u"http://127.0.0.1/start/"_s);
        // Nothing outside the machine: a port of loopback where nobody listens.
        kvx.writeString(u"Halvane"_s, u"ManualUrl"_s, u"http://127.0.0.1:9/manual.html"_s);
        kvx.writeString(u"Halvane"_s, u"UpdateServer"_s, u"http://127.0.0.1:9"_s);
        // The player screen searches on loopback only (port 9 discards), never by multicast.
        kvx.writeString(u"Halvane"_s, u"SsdpAddress"_s, u"127.0.0.1"_s);
        kvx.writeString(u"Halvane"_s, u"SsdpPort"_s, u"9"_s);
        kvx.writeString(u"Halvane"_s, u"IconServer"_s, u"http://127.0.0.1:9/icons/"_s);
        for (const IniValue &v : ini)
            kvx.writeString(v.section, v.key, v.value);
    }

    ~Panel()
    {
        screen = nullptr;
        window.reset();
        update.reset();
        session.reset();
        data.reset();
        settings.reset();
    }

    void create()
    {
        settings = std::make_unique<SettingsStore>(home.filePath(u"kvx.ini"_s));
        data = std::make_unique<TDataModuleKVX>(home.path());
        session = std::make_unique<PanelSession>(settings->record(), *data, platform.services());
        window = std::make_unique<PanelWindow>(*session, *settings, *data, platform.services(), dialog);
        Pages::registerAll(*window); // the screens, as the panel has them
        screen = &window->mainScreen();
        if (withUpdateCheck) {
            update = std::make_unique<TUpdateCheckVCL>(settings->record().UpdateServer, home.path(),
                                                       platform.services());
            screen->setUpdateCheck(update.get());
        }
        window->show();
    }

    // Starts the panel (the delay ends at the first tick) and waits for the link.
    bool start()
    {
        create();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        screen->StartDelayTimerTimer();
        return screen->ProgramStarted;
    }

    // Starts the panel, stops the start-up poll and forgets what was sent so far.
    bool startQuiet()
    {
        if (!start())
            return false;
        if (!QTest::qWaitFor([this] { return gateway.connected(); }, 5000))
            return false;
        session->statusPoller().stop();
        if (!sync())
            return false;
        gateway.clear();
        return true;
    }

    // Sends a marker telegram and waits for it: everything sent before it has arrived. The marker
    // is taken off again.
    bool sync()
    {
        static constexpr Telegram marker{0xFE, 0xFB};
        screen->SendData(marker);
        const bool ok = QTest::qWaitFor(
            [this] {
                const QList<Telegram> list = gateway.telegrams();
                return !list.isEmpty() && list.last() == marker;
            },
            5000);
        if (ok) {
            QByteArray b = gateway.bytes();
            b.chop(2);
            m_synced = b;
        }
        return ok;
    }

    // What was sent up to the last sync.
    QList<Telegram> sentBeforeSync() const
    {
        QList<Telegram> list;
        for (qsizetype i = 0; i + 1 < m_synced.size(); i += 2)
            list.append(Telegram{quint8(m_synced[i]), quint8(m_synced[i + 1])});
        return list;
    }

    TouchButton *speedButton(const QString &name) const
    {
        return screen->speedButtonArea()->findChild<TouchButton *>(name);
    }
    TouchButton *commButton(const QString &name) const
    {
        return screen->commButtonArea()->findChild<TouchButton *>(name);
    }
    QString kvx(const QString &section, const QString &key) const
    {
        return IniFile(home.filePath(u"kvx.ini"_s)).readString(section, key, {});
    }

    QTemporaryDir home;
    QString project;
    Gateway gateway;
    FakePlatform platform;
    NoProjectDialog dialog;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<TDataModuleKVX> data;
    std::unique_ptr<PanelSession> session;
    std::unique_ptr<PanelWindow> window;
    TMainScreen *screen = nullptr;
    // The update check of the program's start, against the UpdateServer of kvx.ini (set before
    // create()).
    bool withUpdateCheck = false;
    std::unique_ptr<TUpdateCheckVCL> update;

private:
    QByteArray m_synced;
};

} // namespace MainScreenFixture
