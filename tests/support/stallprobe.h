#pragma once

// How long the user-interface thread goes without turning its event loop while a fault case runs:
// a 10 ms timer on the thread records the longest gap between two of its ticks. The figure is
// printed for the reader; a test fails only on a gap that is a hang (HangMs), never on speed, since
// machines and sanitizer builds differ by far more than any speed target. A case that ends before
// the first tick reports its own length.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <algorithm>

class StallProbe final
{
    Q_DISABLE_COPY_MOVE(StallProbe)

public:
    static constexpr int TickMs = 10;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers make the same work several times slower: what is a hang stays a hang.
    static constexpr qint64 HangMs = 10000;
#else
    static constexpr qint64 HangMs = 2000;
#endif

    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
        restart();
    }

    // Forgets what was measured and measures from now.
    void restart()
    {
        m_longest = 0;
        m_clock.start();
        m_lastTick = 0;
        m_timer.start();
    }

    // The test's own blocking work (reading a large log, say) is not the panel's: between pause()
    // and resume() nothing counts.
    void pause()
    {
        m_longest = longestMs();
        m_timer.stop();
    }
    void resume()
    {
        m_lastTick = m_clock.elapsed();
        m_timer.start();
    }

    // Since restart(), pauses included.
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // The longest gap between ticks so far, the running one included.
    qint64 longestMs() const
    {
        return m_timer.isActive() ? std::max(m_longest, m_clock.elapsed() - m_lastTick) : m_longest;
    }

    // Prints the case's longest gap and says whether it stayed below a hang.
    bool report(const QString &caseName) const
    {
        const qint64 longest = longestMs();
        qInfo("%s: longest stall of the user-interface thread %lld ms", qPrintable(caseName), longest);
        return longest <= HangMs;
    }

    // The running test function and data row, as a case's name.
    static QString currentCase()
    {
        const char *tag = QTest::currentDataTag();
        return QString::fromLatin1(QTest::currentTestFunction()) +
               (tag ? QStringLiteral(" (%1)").arg(QString::fromUtf8(tag)) : QString());
    }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_lastTick);
        m_lastTick = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
};

// Prints the longest stall of the running case and fails the test when it was a hang.
#define VERIFY_NO_HANG(probe)                                                                                \
    QVERIFY2(                                                                                                \
        (probe).report(StallProbe::currentCase()),                                                           \
        qPrintable(QStringLiteral("the user-interface thread stalled for %1 ms").arg((probe).longestMs())))
