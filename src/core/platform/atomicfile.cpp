#include "platform/atomicfile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace AtomicFile {

bool write(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &reason) {
        file.cancelWriting(); // the temporary file is removed with `file`; the target is not touched
        if (errorString)
            *errorString = reason;
        return false;
    };

    // Unbuffered: every write goes to the temporary file at once and its failure is seen here.
    // Buffered, the bytes would wait for the flush inside commit(), whose failure commit() does
    // not report: it would rename a short or empty file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());

    // A write can fall short (the disk fills up part way); writing the rest then fails with the
    // reason. Every round writes at least one byte or stops.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written < bytes.size() || file.error() != QFileDevice::NoError) {
        return fail(file.error() != QFileDevice::NoError
                        ? file.errorString()
                        : u"only %1 of %2 bytes written"_s.arg(written).arg(bytes.size()));
    }

    // Some file systems only find out at write-back that there is no room; commit() syncs too but
    // ignores the outcome. A file system that cannot sync at all (EINVAL) is not a failure.
    if (::fdatasync(file.handle()) != 0) {
        const int error = errno;
        if (error != EINVAL)
            return fail(QString::fromLocal8Bit(std::strerror(error)));
    }

    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace AtomicFile
