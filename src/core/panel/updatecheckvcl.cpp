/*
 * Fetches the server's update file without blocking through one QNetworkAccessManager, limits the
 * reply by size and by one deadline, stores it with AtomicFile and reads the releases from that
 * stored copy. Check4Update creates the reply and connects its signals. readReply moves arriving
 * bytes into m_body, and abortReply records a reason and aborts. replyFinished is where every
 * check ends (success, failure, time-out or cut-off) and it emits checkFinished. A non-null
 * m_reply means a check is running, and a set m_abortReason stops all further reading until the
 * next Check4Update clears it.
 */
#include "panel/updatecheckvcl.h"

#include "platform/atomicfile.h"
#include "platform/inifile.h"
#include "platform/logging.h"
#include "platform/shellopener.h"

#include <QDir>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kUpdateFile = u"Update.txt"_s;

QString withoutTrailingSlashes(QString address)
{
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

} // namespace

TUpdateCheckVCL::TUpdateCheckVCL(const QString &updateServer, const QString &programFolder,
                                 PlatformServices platform, QObject *parent)
    : QObject(parent), m_server(withoutTrailingSlashes(updateServer.trimmed())), m_folder(programFolder),
      m_platform(platform)
{
    // The deadline is started in Check4Update and stopped only in replyFinished. When it fires,
    // abortReply runs, and the finished() that follows ends the check.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { abortReply("timed out"); });
}

TUpdateCheckVCL::~TUpdateCheckVCL()
{
    // The manager aborts what is still running when it goes; nothing of that may reach this object.
    if (m_reply) {
        // The disconnect comes before abort(), so the finished() that abort() raises no longer
        // reaches replyFinished on an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QString TUpdateCheckVCL::updateFileUrl() const
{
    return m_server + u"/Software/Update.ini"_s;
}

QString TUpdateCheckVCL::updateFilePath() const
{
    return QDir(m_folder).filePath(kUpdateFile);
}

void TUpdateCheckVCL::Check4Update(const QString &appName, int release)
{
    qCInfo(lcDiag) << "UpdateCheck4Update";
    // m_reply names the one check that is running; returning here keeps CurrentApp and LocalRel
    // from changing under it.
    if (m_reply) {
        qCDebug(lcPanel) << "update check already running for" << CurrentApp << "- ignored";
        return;
    }
    CurrentApp = appName;
    LocalRel = release;
    // Clears what an earlier check left behind. A leftover abort reason would make readReply
    // ignore every byte and make replyFinished report the old reason.
    m_body.clear();
    m_abortReason = nullptr;

    QNetworkRequest request{QUrl(updateFileUrl())};
    request.setHeader(QNetworkRequest::UserAgentHeader, u"HalvanePanel"_s);
    // Anything cached or kept from an earlier check would hide a new release.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network.get(request);
    // Bounds what the manager buffers while a large reply comes in; readReply empties it.
    m_reply->setReadBufferSize(MaxReplySize + 1);
    // A Content-Length over the limit stops the transfer before any body arrives. Without that
    // header, the byte count in readReply catches it. The null check skips a signal that arrives
    // after replyFinished has dropped the reply.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (!m_reply)
            return;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > MaxReplySize)
            abortReply("announces more than 64 KiB");
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &TUpdateCheckVCL::readReply);
    connect(m_reply, &QNetworkReply::finished, this, &TUpdateCheckVCL::replyFinished);
    // m_timeout is read here, so setTimeout only affects checks started after it.
    m_deadline.start(m_timeout);
}

void TUpdateCheckVCL::readReply()
{
    if (!m_reply || m_abortReason)
        return;
    // Reads only what still fits under MaxReplySize + 1. For example, with 65 530 bytes held it
    // reads at most 7, so m_body never passes 65 537 bytes.
    m_body += m_reply->read(MaxReplySize + 1 - m_body.size());
    if (m_body.size() > MaxReplySize)
        abortReply("is larger than 64 KiB");
}

void TUpdateCheckVCL::abortReply(const char *reason)
{
    // The first reason is kept. A later time-out or size signal before finished() arrives changes
    // nothing.
    if (!m_reply || m_abortReason)
        return;
    m_abortReason = reason;
    m_reply->abort(); // finished() follows, and ends the check
}

void TUpdateCheckVCL::replyFinished()
{
    // m_reply is cleared first, so isChecking() is false when checkFinished is emitted and a
    // Check4Update from a slot is accepted. deleteLater is used because the reply's error and
    // attributes are still read below.
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();

    // Bytes still buffered in the reply when finished() arrives are taken here, with the same
    // bound as readReply.
    if (!m_abortReason && reply->error() == QNetworkReply::NoError) {
        m_body += reply->read(MaxReplySize + 1 - m_body.size());
        if (m_body.size() > MaxReplySize)
            m_abortReason = "is larger than 64 KiB";
    }
    const QByteArray body = std::exchange(m_body, {});

    // The abort reason is checked before the network error, because an aborted reply also reports
    // an error that would hide the reason. Without a status (not HTTP) the body counts as fetched.
    // 304 gives 304 / 100 = 3 and is refused, while 204 is fetched with an empty body.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    bool fetched = false;
    if (m_abortReason) {
        qCInfo(lcPanel).nospace() << "update check: " << updateFileUrl() << ' ' << m_abortReason;
    } else if (reply->error() != QNetworkReply::NoError) {
        qCInfo(lcPanel) << "update check:" << updateFileUrl() << "failed:" << reply->errorString();
    } else if (status.isValid() && status.toInt() / 100 != 2) {
        qCInfo(lcPanel) << "update check:" << updateFileUrl() << "answered HTTP" << status.toInt();
    } else {
        fetched = true;
    }

    // Update.txt holds this check's answer and nothing older: empty when there was none.
    QString error;
    // After a failed check an empty Update.txt replaces the older answer. When the write fails,
    // the file on disk is not this answer, so it is not read.
    if (!AtomicFile::write(updateFilePath(), fetched ? body : QByteArray(), &error)) {
        qCWarning(lcPanel) << "update check: cannot write" << updateFilePath() << "-" << error;
        fetched = false;
    }
    if (fetched)
        readUpdateFile();
    // A check runs now and then: the connection is not kept open for a next one.
    m_network.clearConnectionCache();
    Q_EMIT checkFinished();
}

void TUpdateCheckVCL::readUpdateFile()
{
    const IniFile file(updateFilePath());
    // A missing section or key gives REL 0, so with a running release of 0 or more no update
    // becomes ready.
    RemoteRel = file.readInteger(CurrentApp, u"REL"_s, 0);
    DownLoadFileWindows = file.readString(CurrentApp, u"DLFW"_s, QString());
    DownLoadFileMac = file.readString(CurrentApp, u"DLFM"_s, QString());

    qCInfo(lcDiag).noquote() << u"LocalRel :"_s + QString::number(LocalRel) + u" RemoteRel: "_s +
                                    QString::number(RemoteRel);
    qCInfo(lcDiag).noquote() << u"DLFW: "_s + DownLoadFileWindows;
    qCInfo(lcDiag).noquote() << u"DLFM: "_s + DownLoadFileMac;

    // For example, LocalRel 28 with REL=29 sets it, and REL=28 leaves it as it was.
    if (LocalRel < RemoteRel)
        UpdateReady = true;
}

QString TUpdateCheckVCL::downloadMessage()
{
    return u"Het downloaden van een nieuwe versie zal nu starten."_s + u'\n' +
           u"Binnen enkele ogenblikken zal het bestand in je standaard downloadmap terug te vinden zijn."_s;
}

bool TUpdateCheckVCL::StartTheDownload()
{
    if (!UpdateReady)
        return false;
    qCInfo(lcDiag).noquote() << u"DLFW start downloading: "_s + DownLoadFileWindows;
    return m_platform.shell.open(m_server + u"/Software/"_s + DownLoadFileWindows,
                                 ShellOpener::ShowMode::Maximized);
}

QString TUpdateCheckVCL::infoText() const
{
    // "programmma" is the text as the panel has always shown it.
    return UpdateReady
               ? u"Er is een nieuwere versie beschikbaar. Het downloaden start automatisch als je het "
                 u"programmma afsluit"_s
               : u"Je gebruikt reeds de recentste versie"_s;
}
