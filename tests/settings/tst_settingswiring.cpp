// The settings screen, the access code and the update check in the panel: the dock's settings
// and exit with and without the end-user lock, the link dropped while the settings are open, the
// project box, and the download of a newer release offered at the close.
#include "settings/passwordform.h"
#include "settings/settingsscreen.h"

#include "app/messageoverlay.h"
#include "bus/gatewaylink.h"
#include "support/mainscreenfixture.h"
#include "support/updateserverstub.h"
#include "touch/touchbutton.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using MainScreenFixture::Panel;

class tst_SettingsWiring : public QObject
{
    Q_OBJECT

private slots:
    void lockedExitCancelledThenSettings();
    void lockedExitWithTheCode();
    void unlockedSettingsAndExit();
    void projectBox();
    void closedWithTheSettingsOpen();
    void update_data();
    void update();
    void quietCloseOffersNothing();
};

namespace {

// Finds the window's code form page. The tests expect null when the form was never needed, which
// unlockedSettingsAndExit checks.
TPasswordForm *codeForm(Panel &p)
{
    return qobject_cast<TPasswordForm *>(p.window->page(u"TPasswordForm"_s));
}

// Polls for up to 5000 ms until the gateway's connected state equals up. It returns false when
// that state is not reached in time.
bool waitForLink(Panel &p, bool up)
{
    return QTest::qWaitFor([&p, up] { return p.gateway.connected() == up; }, 5000);
}

} // namespace

void tst_SettingsWiring::lockedExitCancelledThenSettings()
{
    // EndUserOnly set to 1 makes both dock icons ask for the code first.
    Panel p({{u"Sett"_s, u"EndUserOnly"_s, u"1"_s}});
    QVERIFY(p.startQuiet());
    QTest::mouseClick(p.screen->dockIcon(u"imgExit"_s), Qt::LeftButton);
    TPasswordForm *form = codeForm(p);
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->pending(), AccessCodeEntry::Action::Close);
    // A partial code, 70, is followed by a cancel: the form hides and nothing closes.
    QTest::keyClicks(form->codeEdit(), u"70"_s);
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QVERIFY(!p.screen->EUClose);

    QTest::mouseClick(p.screen->dockIcon(u"imgSettings"_s), Qt::LeftButton);
    QVERIFY(form->isVisible());
    // The same form comes back with the new pending action and the kept text. Typing 86 therefore
    // completes 7086 and opens the settings instead of closing.
    QCOMPARE(form->pending(), AccessCodeEntry::Action::Settings);
    QCOMPARE(form->codeEdit()->text(), u"70"_s); // kept after the cancel
    QTest::keyClicks(form->codeEdit(), u"86"_s);
    auto *settings = qobject_cast<TSettings *>(p.window->page(u"TSettings"_s));
    QVERIFY(settings && settings->isVisible());
    QCOMPARE(p.window->currentPage(), settings);
    QVERIFY(!form->isVisible());
    QVERIFY(!p.screen->isClosed());
    QVERIFY(p.window->isVisible());
    QVERIFY(!p.screen->EUSettings);
    QVERIFY(waitForLink(p, false)); // down while the settings are open

    // Leaving the settings brings the link back up.
    QTest::mouseClick(settings->button(u"Afsluiten"_s), Qt::LeftButton);
    QVERIFY(!settings->isVisible());
    QVERIFY(waitForLink(p, true));
}

void tst_SettingsWiring::lockedExitWithTheCode()
{
    // The default code closes the panel cleanly: the project is saved.
    Panel p({{u"Sett"_s, u"EndUserOnly"_s, u"1"_s}});
    QVERIFY(p.startQuiet());
    // The project file is removed so that its reappearance proves the close saved it.
    QFile::remove(p.project + u"/MTNav.xml"_s);
    QTest::mouseClick(p.screen->dockIcon(u"imgExit"_s), Qt::LeftButton);
    QTest::keyClicks(codeForm(p)->codeEdit(), u"708"_s);
    // Three characters of the code close nothing; the fourth completes it and closes both the
    // screen and the window.
    QVERIFY(!p.screen->isClosed());
    QTest::keyClicks(codeForm(p)->codeEdit(), u"6"_s);
    QVERIFY(p.screen->isClosed());
    QVERIFY(!p.window->isVisible());
    QVERIFY(QFile::exists(p.project + u"/MTNav.xml"_s));
}

void tst_SettingsWiring::unlockedSettingsAndExit()
{
    Panel p;
    QVERIFY(p.startQuiet());
    QTest::mouseClick(p.screen->dockIcon(u"imgSettings"_s), Qt::LeftButton);
    // Without the lock, no code form is ever created and the settings open at once.
    QVERIFY(!codeForm(p)); // never asked
    auto *settings = qobject_cast<TSettings *>(p.window->currentPage());
    QVERIFY(settings);
    QVERIFY(waitForLink(p, false));
    QTest::mouseClick(settings->button(u"Afsluiten"_s), Qt::LeftButton);
    QVERIFY(waitForLink(p, true));
    // After leaving the settings, the main screen is the current page again, and exit then closes
    // it directly.
    QCOMPARE(p.window->currentPage(), p.screen);

    QTest::mouseClick(p.screen->dockIcon(u"imgExit"_s), Qt::LeftButton);
    QVERIFY(p.screen->isClosed());
}

void tst_SettingsWiring::projectBox()
{
    Panel p;
    QVERIFY(p.startQuiet());
    QTest::mouseClick(p.screen->dockIcon(u"imgSettings"_s), Qt::LeftButton);
    auto *settings = qobject_cast<TSettings *>(p.window->currentPage());
    QVERIFY(settings);
    // Before a file is chosen, the edit shows the project folder with a trailing slash.
    QCOMPARE(settings->edit(u"Bestandslocatie van het project:"_s)->text(), p.project + u'/');
    // This is the dialog's answer for the project file; Open project then shows the full path.
    p.dialog.projectFile = p.project + u"/MTNav.xml"_s;
    settings->showMenuPage(1);
    QTest::mouseClick(settings->button(u"Open project"_s), Qt::LeftButton);
    QCOMPARE(settings->edit(u"Bestandslocatie van het project:"_s)->text(), p.project + u"/MTNav.xml"_s);
}

void tst_SettingsWiring::closedWithTheSettingsOpen()
{
    // The panel closing while the settings are open: they go with it, and the link stays down.
    Panel p;
    QVERIFY(p.startQuiet());
    QTest::mouseClick(p.screen->dockIcon(u"imgSettings"_s), Qt::LeftButton);
    QVERIFY(waitForLink(p, false));
    p.window->close();
    QVERIFY(p.screen->isClosed());
    QCOMPARE(p.session->link().state(), GatewayLink::State::NotConnected);
    // The 50 ms wait lets queued events run, so a pending reconnect would show up here.
    QTest::qWait(50);
    QVERIFY(!p.gateway.connected());
}

void tst_SettingsWiring::update_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("download");

    // The panel's own release is 7, as update() checks. The same release is not ready and one
    // higher is. The download path is /Software/ followed by DLFW, or /Software/ alone when DLFW
    // is missing.
    QTest::newRow("same release") << QByteArray("[HalvaneVCL]\r\nREL=7\r\nDLFW=Setup7.exe\r\n") << false
                                  << QString();
    QTest::newRow("one higher") << QByteArray("[HalvaneVCL]\r\nREL=8\r\nDLFW=Setup8.exe\r\nDLFM=x.dmg\r\n")
                                << true << u"/Software/Setup8.exe"_s;
    QTest::newRow("one higher, no DLFW")
        << QByteArray("[HalvaneVCL]\r\nREL=8\r\n") << true << u"/Software/"_s;
    // A body that is not the expected ini text yields no update.
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n<html>REL=99</html>") << false << QString();
}

void tst_SettingsWiring::update()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ready);
    QFETCH(QString, download);

    UpdateServerStub server;
    server.answer(file);
    // The UpdateServer key points the panel's check at the stub.
    Panel p({{u"Halvane"_s, u"UpdateServer"_s, server.address()}});
    p.withUpdateCheck = true;
    QVERIFY(p.startQuiet());
    // Asked once, when the main screen is shown, for this program's name and release.
    QVERIFY(QTest::qWaitFor([&p] { return !p.update->isChecking(); }, 5000));
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(p.update->CurrentApp, u"HalvaneVCL"_s);
    QCOMPARE(p.update->LocalRel, 7);

    // The icon is looked at once, 5 s after the screen was shown.
    TouchButton *icon = p.screen->dockIcon(u"imgUpdate"_s);
    QVERIFY(p.screen->updateIconTimer().isActive());
    QCOMPARE(p.screen->updateIconTimer().interval(), 5000);
    QVERIFY(!icon->isVisibleTo(p.screen->dock()));
    // Calling the icon timer's handler directly avoids the 5 s wait. Only then does the icon show,
    // and only when an update is ready.
    p.screen->UpdateIconTimerTimer();
    QCOMPARE(icon->isVisibleTo(p.screen->dock()), ready);

    // Closing: with an update, the message first; the download once it has been read.
    p.screen->DoTheClose();
    MessageOverlay *message = p.window->messageOverlay();
    if (!ready) {
        QVERIFY(p.screen->isClosed());
        QVERIFY(p.platform.shell.calls().isEmpty());
        return;
    }
    QVERIFY(!p.screen->isClosed());
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(),
             u"Het downloaden van een nieuwe versie zal nu starten.\nBinnen enkele ogenblikken zal "
             u"het bestand in je standaard downloadmap terug te vinden zijn."_s);
    QVERIFY(p.platform.shell.calls().isEmpty());
    QTest::mouseClick(message->okButton(), Qt::LeftButton);
    QCOMPARE(p.platform.shell.calls().size(), 1);
    // The download target is the server address followed by the row's path.
    QCOMPARE(p.platform.shell.calls().first().target, server.address() + download);
    QCOMPARE(p.platform.shell.calls().first().mode, ShellOpener::ShowMode::Maximized);
    QVERIFY(p.screen->isClosed());
}

void tst_SettingsWiring::quietCloseOffersNothing()
{
    // A service manager's stop: no message, no download; the project is saved all the same.
    UpdateServerStub server;
    server.answer("[HalvaneVCL]\r\nREL=9\r\nDLFW=Setup9.exe\r\n");
    Panel p({{u"Halvane"_s, u"UpdateServer"_s, server.address()}});
    p.withUpdateCheck = true;
    QVERIFY(p.startQuiet());
    // Waits until the check finds release 9 ready, so the quiet close has something it could
    // offer.
    QVERIFY(QTest::qWaitFor([&p] { return p.update->UpdateReady; }, 5000));
    QFile::remove(p.project + u"/MTNav.xml"_s);
    // closeQuietly shows no message and opens nothing, yet the project file is written again.
    p.window->closeQuietly();
    QVERIFY(p.screen->isClosed());
    QVERIFY(!p.window->messageOverlay()->isVisible());
    QVERIFY(p.platform.shell.calls().isEmpty());
    QVERIFY(QFile::exists(p.project + u"/MTNav.xml"_s));
}

QTEST_MAIN(tst_SettingsWiring)
#include "tst_settingswiring.moc"
