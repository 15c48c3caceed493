#pragma once

#include <QByteArray>
#include <QString>

// Writing a whole file so that it is never half written: the bytes go to a temporary file beside
// the target, which replaces the target by an atomic rename only when every byte has reached it.
namespace AtomicFile {

// Replaces the file at path with bytes. On any failure (the temporary file cannot be made, a write
// falls short or fails, as on a full disk, the data cannot be synced, the rename fails) the file
// at path is left exactly as it was, the temporary file is removed, false is returned and, when
// errorString is given, it receives the reason. Logging is the caller's.
bool write(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);

} // namespace AtomicFile
