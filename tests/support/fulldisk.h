#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <signal.h>

// A folder on a file system that can be filled up, for the tests of saves that cannot complete.
// Two media, with one behaviour: after fill(room), a new file takes at most `room` more bytes and
// every write beyond fails, part-way through a write where it crosses the limit.
//  - Tmpfs: a small tmpfs mounted on a temporary folder and filled with a filler file (room is
//    rounded up to whole pages). The writes fail with ENOSPC. Needs root and mount(8); the mount
//    is removed again by the destructor.
//  - FileSizeLimit: an ordinary temporary folder; fill() lowers this process's file-size limit
//    (RLIMIT_FSIZE) to `room`, with SIGXFSZ ignored, so the writes fail with EFBIG. Works for any
//    user. Keep the filled span short: every file this process writes is limited meanwhile.
// The files under test live in projectFolder(); the filler lives beside it.
class FullDisk final
{
public:
    enum class Medium
    {
        FileSizeLimit,
        Tmpfs
    };

    explicit FullDisk(Medium medium);
    ~FullDisk();
    Q_DISABLE_COPY_MOVE(FullDisk)

    // False when the medium cannot be had here (tmpfs without root); errorString() says why.
    bool isValid() const { return m_valid; }
    const QString &errorString() const { return m_error; }

    QString projectFolder() const;
    QString filePath(const QString &name) const;

    // Leaves room for `room` more bytes; false (with errorString()) when that cannot be arranged.
    bool fill(qint64 room);
    // Gives the room back; nothing happens when the disk is not filled.
    void drain();

    // Every file of the project folder with its bytes, by name.
    QMap<QString, QByteArray> files() const;

private:
    bool fillTmpfs(qint64 room);
    bool limitFileSize(qint64 room);

    Medium m_medium;
    QTemporaryDir m_dir;
    bool m_valid = false;
    bool m_mounted = false;
    bool m_filled = false;
    QString m_error;
    struct rlimit m_oldLimit = {};
    struct sigaction m_oldSigxfsz = {};
};

Q_DECLARE_METATYPE(FullDisk::Medium)
