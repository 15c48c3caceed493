#include "panel/updatecheckvcl.h"
#include "support/fakeplatform.h"
#include "support/fulldisk.h"
#include "support/updateserverstub.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A port on 127.0.0.1 that nobody listens on.
QString closedAddress()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1");
    const quint16 port = probe.serverPort();
    probe.close();
    return u"http://127.0.0.1:%1"_s.arg(port);
}

// An update file of `size` bytes: the INI text followed by one long comment line.
QByteArray padded(const QByteArray &ini, qsizetype size)
{
    return ini + ';' + QByteArray(size - ini.size() - 1, 'x');
}

const QString kApp = u"Halvane Panel"_s;
// Update.txt as an earlier start left it: it must never count as this start's answer.
const QByteArray kStaleFile = "[Halvane Panel]\r\nREL=99\r\nDLFW=Stale.exe\r\n";
const QByteArray kRelease29 =
    "[Halvane Panel]\r\nREL=29\r\nDLFW=HalvanePanelSetup29.exe\r\nDLFM=HalvanePanel29.dmg\r\n";

// A checker with its program folder (holding a stale Update.txt) and the platform's test double.
struct Checker
{
    explicit Checker(const QString &server)
    {
        QFile stale(folder.filePath(u"Update.txt"_s));
        if (!stale.open(QIODevice::WriteOnly) || stale.write(kStaleFile) != kStaleFile.size())
            qFatal("cannot write the stale Update.txt");
        check = std::make_unique<TUpdateCheckVCL>(server, folder.path(), platform.services());
    }

    QByteArray updateFile() const
    {
        QFile file(folder.filePath(u"Update.txt"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    FakePlatform platform;
    std::unique_ptr<TUpdateCheckVCL> check;
};

enum class Server
{
    Answers,
    NeverAnswers,
    Closed
};

} // namespace

Q_DECLARE_METATYPE(Server)

class tst_UpdateCheckVCL : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void request_data();
    void request();
    void secondCallWhileChecking();
    void laterCheckKeepsTheUpdate();
    void noConnectionKeptAfterTheCheck();
    void unwritableFolder();
    void diagnosticLines();
    void destroyedWhileChecking();
};

void tst_UpdateCheckVCL::check_data()
{
    QTest::addColumn<Server>("server");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<int>("localRel");
    // Whether the reply counts as the update file (and is kept as Update.txt).
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<int>("remoteRel");
    QTest::addColumn<bool>("ready");
    // What the download opens after the server's address; empty: nothing is opened.
    QTest::addColumn<QString>("opened");

    const auto answers = Server::Answers;
    QTest::newRow("same release") << answers << kRelease29 << 200 << true << 29 << true << 29 << false
                                  << QString();
    QTest::newRow("server one release newer") << answers << kRelease29 << 200 << true << 28 << true << 29
                                              << true << u"/Software/HalvanePanelSetup29.exe"_s;
    QTest::newRow("server older") << answers << kRelease29 << 200 << true << 30 << true << 29 << false
                                  << QString();
    QTest::newRow("newer without a download name")
        << answers << QByteArray("[Halvane Panel]\nREL=29\n") << 200 << true << 28 << true << 29 << true
        << u"/Software/"_s;
    QTest::newRow("section found without regard to case")
        << answers << QByteArray("[HALVANE panel]\nrel=29\ndlfw=Setup.exe\n") << 200 << true << 28 << true
        << 29 << true << u"/Software/Setup.exe"_s;
    QTest::newRow("section missing") << answers << QByteArray("[Halvane Server]\nREL=99\nDLFW=Server.exe\n")
                                     << 200 << true << 28 << true << 0 << false << QString();
    const char portal[] = "<html><body>Log in first\x00\xff\xfe</body></html>";
    QTest::newRow("garbage (a portal's web page)") << answers << QByteArray(portal, sizeof portal - 1) << 200
                                                   << true << 28 << true << 0 << false << QString();
    QTest::newRow("reply of exactly 64 KiB") << answers << padded(kRelease29, 64 * 1024) << 200 << true << 28
                                             << true << 29 << true << u"/Software/HalvanePanelSetup29.exe"_s;
    QTest::newRow("reply over 64 KiB") << answers << padded(kRelease29, 64 * 1024 + 1) << 200 << true << 28
                                       << false << 0 << false << QString();
    QTest::newRow("reply over 64 KiB without a length") << answers << padded(kRelease29, 256 * 1024) << 200
                                                        << false << 28 << false << 0 << false << QString();
    QTest::newRow("HTTP 404 with an update file as its page")
        << answers << kRelease29 << 404 << true << 28 << false << 0 << false << QString();
    // Qt follows no redirect without a Location and reports no error: the status must be checked.
    QTest::newRow("HTTP 300 without a target")
        << answers << kRelease29 << 300 << true << 28 << false << 0 << false << QString();
    QTest::newRow("server unreachable")
        << Server::Closed << QByteArray() << 0 << true << 28 << false << 0 << false << QString();
    QTest::newRow("server never answers")
        << Server::NeverAnswers << QByteArray() << 0 << true << 28 << false << 0 << false << QString();
}

// Every outcome ends with checkFinished. Only a whole reply of HTTP success counts; a stale
// Update.txt of an earlier start never does. The download opens only with an update.
void tst_UpdateCheckVCL::check()
{
    QFETCH(Server, server);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(bool, withLength);
    QFETCH(int, localRel);
    QFETCH(bool, fetched);
    QFETCH(int, remoteRel);
    QFETCH(bool, ready);
    QFETCH(QString, opened);

    UpdateServerStub stub;
    stub.answer(reply, status, withLength);
    if (server == Server::NeverAnswers)
        stub.hold();
    const QString address = server == Server::Closed ? closedAddress() : stub.address();
    Checker c(address);
    if (server == Server::NeverAnswers)
        c.check->setTimeout(200ms);
    QSignalSpy finished(c.check.get(), &TUpdateCheckVCL::checkFinished);

    c.check->Check4Update(kApp, localRel);
    QVERIFY(c.check->isChecking());
    // Shorter than the default time-out: the never-answering row must end by the shortened one.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 4000);
    QVERIFY(!c.check->isChecking());

    QCOMPARE(c.check->CurrentApp, kApp);
    QCOMPARE(c.check->LocalRel, localRel);
    QCOMPARE(c.check->RemoteRel, remoteRel);
    QCOMPARE(c.check->UpdateReady, ready);
    if (fetched)
        QCOMPARE(c.updateFile(), reply);
    else
        QCOMPARE(c.updateFile(), QByteArray());

    QCOMPARE(c.check->infoText(),
             ready ? u"Er is een nieuwere versie beschikbaar. Het downloaden start automatisch als je het "
                     u"programmma afsluit"_s
                   : u"Je gebruikt reeds de recentste versie"_s);
    QCOMPARE(c.check->StartTheDownload(), ready);
    const QList<FakeShellOpener::Call> expected =
        opened.isEmpty() ? QList<FakeShellOpener::Call>()
                         : QList<FakeShellOpener::Call>{{address + opened, ShellOpener::ShowMode::Maximized}};
    QCOMPARE(c.platform.shell.calls(), expected);
    if (ready)
        QCOMPARE(TUpdateCheckVCL::downloadMessage(),
                 u"Het downloaden van een nieuwe versie zal nu starten.\nBinnen enkele ogenblikken zal het "
                 u"bestand in je standaard downloadmap terug te vinden zijn."_s);
}

void tst_UpdateCheckVCL::request_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("address as set") << QString();
    QTest::newRow("address ending in a slash") << u"/"_s;
}

// One GET of /Software/Update.ini with the panel's user agent; the download address is built on
// the same base.
void tst_UpdateCheckVCL::request()
{
    QFETCH(QString, suffix);
    UpdateServerStub stub;
    stub.answer(kRelease29);
    Checker c(stub.address() + suffix);
    QSignalSpy finished(c.check.get(), &TUpdateCheckVCL::checkFinished);

    c.check->Check4Update(kApp, 28);
    QTRY_COMPARE(finished.size(), 1);

    QCOMPARE(stub.requests.size(), 1);
    const QList<QByteArray> lines = stub.requests.first().split('\n');
    QCOMPARE(lines.first().trimmed(), QByteArray("GET /Software/Update.ini HTTP/1.1"));
    QVERIFY2(stub.requests.first().contains("\r\nUser-Agent: HalvanePanel\r\n"),
             stub.requests.first().constData());
    QVERIFY(c.check->StartTheDownload());
    QCOMPARE(c.platform.shell.calls().first().target,
             stub.address() + u"/Software/HalvanePanelSetup29.exe"_s);
}

// A call while a check runs asks nothing more and changes nothing: the running check finishes
// once, with the values it was started with.
void tst_UpdateCheckVCL::secondCallWhileChecking()
{
    UpdateServerStub stub;
    stub.answer(kRelease29);
    stub.hold();
    Checker c(stub.address());
    QSignalSpy finished(c.check.get(), &TUpdateCheckVCL::checkFinished);

    c.check->Check4Update(kApp, 28);
    QTRY_COMPARE(stub.requests.size(), 1);
    c.check->Check4Update(u"Other"_s, 30);
    QCOMPARE(c.check->CurrentApp, kApp);
    QCOMPARE(c.check->LocalRel, 28);

    stub.release();
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(!c.check->isChecking());
    QCOMPARE(stub.requests.size(), 1);
    QCOMPARE(c.check->RemoteRel, 29);
    QVERIFY(c.check->UpdateReady);
}

// A check after the first one asks again, but an update once found stays ready.
void tst_UpdateCheckVCL::laterCheckKeepsTheUpdate()
{
    UpdateServerStub stub;
    stub.answer(kRelease29);
    Checker c(stub.address());
    QSignalSpy finished(c.check.get(), &TUpdateCheckVCL::checkFinished);
    c.check->Check4Update(kApp, 28);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(c.check->UpdateReady);

    stub.answer("[Halvane Panel]\r\nREL=28\r\n");
    c.check->Check4Update(kApp, 28);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(stub.requests.size(), 2);
    QCOMPARE(c.check->RemoteRel, 28);
    QVERIFY(c.check->UpdateReady);
}

void tst_UpdateCheckVCL::noConnectionKeptAfterTheCheck()
{
    // A check runs now and then: a connection the server would keep open for a next request is
    // closed when the check ends, so a panel running for months holds no socket for it meanwhile.
    UpdateServerStub stub;
    stub.answer(kRelease29);
    stub.keepConnections();
    Checker c(stub.address());
    QSignalSpy finished(c.check.get(), &TUpdateCheckVCL::checkFinished);
    c.check->Check4Update(kApp, 28);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(c.check->UpdateReady);
    QTRY_COMPARE(stub.openConnections(), 0);
}

// When the reply cannot be kept as Update.txt the stale file there is not read instead.
void tst_UpdateCheckVCL::unwritableFolder()
{
    FullDisk disk(FullDisk::Medium::FileSizeLimit);
    QVERIFY2(disk.isValid(), qPrintable(disk.errorString()));
    {
        QFile stale(disk.filePath(u"Update.txt"_s));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        QCOMPARE(stale.write(kStaleFile), kStaleFile.size());
    }
    UpdateServerStub stub;
    stub.answer(kRelease29);
    FakePlatform platform;
    TUpdateCheckVCL check(stub.address(), disk.projectFolder(), platform.services());
    QSignalSpy finished(&check, &TUpdateCheckVCL::checkFinished);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^update check: cannot write .*Update\\.txt"_s));
    QVERIFY2(disk.fill(0), qPrintable(disk.errorString()));
    check.Check4Update(kApp, 30);
    QTRY_COMPARE(finished.size(), 1);
    disk.drain();

    QCOMPARE(check.RemoteRel, 0);
    QVERIFY(!check.UpdateReady);
    QCOMPARE(disk.files().value(u"Update.txt"_s), kStaleFile);
}

// The lines a developer's log viewer shows for a check, in order.
void tst_UpdateCheckVCL::diagnosticLines()
{
    UpdateServerStub stub;
    stub.answer(kRelease29);
    Checker c(stub.address());
    QSignalSpy finished(c.check.get(), &TUpdateCheckVCL::checkFinished);

    QTest::ignoreMessage(QtInfoMsg, "UpdateCheck4Update");
    QTest::ignoreMessage(QtInfoMsg, "LocalRel :28 RemoteRel: 29");
    QTest::ignoreMessage(QtInfoMsg, "DLFW: HalvanePanelSetup29.exe");
    QTest::ignoreMessage(QtInfoMsg, "DLFM: HalvanePanel29.dmg");
    QTest::ignoreMessage(QtInfoMsg, "DLFW start downloading: HalvanePanelSetup29.exe");
    c.check->Check4Update(kApp, 28);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(c.check->StartTheDownload());
}

// The panel closing during a check: nothing of the aborted transfer reaches the deleted checker.
void tst_UpdateCheckVCL::destroyedWhileChecking()
{
    UpdateServerStub stub;
    stub.answer(kRelease29);
    stub.hold();
    Checker c(stub.address());
    QSignalSpy finished(c.check.get(), &TUpdateCheckVCL::checkFinished);
    c.check->Check4Update(kApp, 28);
    QTRY_COMPARE(stub.requests.size(), 1);

    c.check.reset();
    stub.release();
    QTest::qWait(50);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(c.updateFile(), kStaleFile);
}

QTEST_GUILESS_MAIN(tst_UpdateCheckVCL)
#include "tst_updatecheckvcl.moc"
