/*
 * Sets up a temporary folder, mounting a tmpfs on it first for the Tmpfs medium, and makes the
 * project folder inside it. fill() picks fillTmpfs() or limitFileSize() by medium, and drain()
 * undoes whichever one ran. The destructor drains before it unmounts. m_filled links these calls:
 * fill() refuses while it is set, and drain() does nothing while it is clear.
 */
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kPage = 4096;
constexpr qint64 kTmpfsSize = 512 * 1024; // room for a small project and its tables
const QString kProject = u"project"_s;
const QString kFiller = u"filler"_s;

// Runs a mount tool; false with its output when it fails.
bool run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most ten seconds. A tool still running after that is killed, so a hanging mount
    // cannot keep the test waiting.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
        // The error reads "program arguments: output". If the tool printed nothing, QProcess's own
        // error text is used instead.
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        *error = u"%1 %2: %3"_s.arg(program, arguments.join(u' '),
                                    output.isEmpty() ? process.errorString() : output);
        return false;
    }
    return true;
}

} // namespace

FullDisk::FullDisk(Medium medium) : m_medium(medium)
{
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return;
    }
    if (medium == Medium::Tmpfs) {
        if (::geteuid() != 0) {
            m_error = u"mounting a tmpfs needs root"_s;
            return;
        }
        if (!run(u"mount"_s,
                 {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=%1,mode=0700"_s.arg(kTmpfsSize), u"halvane-test"_s,
                  m_dir.path()},
                 &m_error))
            return;
        m_mounted = true;
    }
    if (!QDir(m_dir.path()).mkdir(kProject)) {
        m_error = u"cannot make the project folder"_s;
        return;
    }
    m_valid = true;
}

FullDisk::~FullDisk()
{
    // Draining first puts back the file-size limit and the SIGXFSZ handler, and removes the
    // filler. A failed umount can only be warned about, because a destructor cannot report an
    // error.
    drain();
    QString error;
    if (m_mounted && !run(u"umount"_s, {m_dir.path()}, &error))
        qWarning("%s", qPrintable(error));
}

QString FullDisk::projectFolder() const
{
    return QDir(m_dir.path()).filePath(kProject);
}

QString FullDisk::filePath(const QString &name) const
{
    return QDir(projectFolder()).filePath(name);
}

bool FullDisk::fill(qint64 room)
{
    if (!m_valid || m_filled) {
        m_error = u"not ready to be filled"_s;
        return false;
    }
    return m_medium == Medium::Tmpfs ? fillTmpfs(room) : limitFileSize(room);
}

bool FullDisk::fillTmpfs(qint64 room)
{
    QFile filler(QDir(m_dir.path()).filePath(kFiller));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = filler.errorString();
        return false;
    }
    // Set before any writing, so drain() still removes a half-written filler when a later step
    // fails.
    m_filled = true;
    // Whole pages until the file system refuses one; the count bounds the loop.
    const QByteArray page(kPage, 'f');
    qint64 size = 0;
    // The tmpfs holds 128 pages, and the bound allows at most 129 writes. The loop therefore ends
    // at the first short or refused write, or at the bound.
    for (qint64 i = 0; i <= kTmpfsSize / kPage; ++i) {
        const qint64 n = filler.write(page);
        if (n != kPage)
            break;
        size += n;
    }
    // Rounds room up to whole pages. For example, room 1000 gives (1000 + 4095) / 4096 * 4096 =
    // 4096.
    const qint64 freed = (room + kPage - 1) / kPage * kPage;
    if (freed > size || !filler.resize(size - freed)) {
        m_error = u"cannot leave %1 bytes of room"_s.arg(room);
        return false;
    }
    filler.close();
    QStorageInfo storage(m_dir.path());
    storage.refresh();
    // Shrinking the filler should free exactly `freed` bytes. More free space means the limit
    // would not be met.
    if (storage.bytesAvailable() > freed) {
        m_error = u"the tmpfs has %1 bytes free, more than %2"_s.arg(storage.bytesAvailable()).arg(freed);
        return false;
    }
    return true;
}

bool FullDisk::limitFileSize(qint64 room)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_oldLimit) != 0) {
        m_error = u"getrlimit failed"_s;
        return false;
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &m_oldSigxfsz) != 0) {
        m_error = u"cannot ignore SIGXFSZ"_s;
        return false;
    }
    struct rlimit limit = m_oldLimit;
    // The soft limit may not exceed the hard limit, so it is clamped to rlim_max unless that is
    // unlimited.
    limit.rlim_cur = rlim_t(room);
    if (m_oldLimit.rlim_max != RLIM_INFINITY && limit.rlim_cur > m_oldLimit.rlim_max)
        limit.rlim_cur = m_oldLimit.rlim_max;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::sigaction(SIGXFSZ, &m_oldSigxfsz, nullptr);
        m_error = u"setrlimit failed"_s;
        return false;
    }
    m_filled = true;
    return true;
}

void FullDisk::drain()
{
    if (!m_filled)
        return;
    // Cleared first, so a second drain() call, such as the destructor's, does nothing.
    m_filled = false;
    if (m_medium == Medium::Tmpfs) {
        QFile::remove(QDir(m_dir.path()).filePath(kFiller));
        return;
    }
    ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
    ::sigaction(SIGXFSZ, &m_oldSigxfsz, nullptr);
}

QMap<QString, QByteArray> FullDisk::files() const
{
    QMap<QString, QByteArray> result;
    const QDir folder(projectFolder());
    // Hidden and System entries are included, so dot-files left by a save show up too. A file that
    // cannot be opened is listed with a placeholder.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder.filePath(name));
        result.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return result;
}
