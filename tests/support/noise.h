#pragma once

// Random bytes for fault tests, the same for the same seed.
#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

inline QByteArray noise(qsizetype size, quint32 seed)
{
    QList<quint32> words((size + 3) / 4);
    QRandomGenerator(seed).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.constData()), size);
}
