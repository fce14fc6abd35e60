#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>

// The longest time the thread's event loop went without turning while the watch lived, less
// the time the thread waited for a processor: its work and its waits on others (locks, threads,
// files), as long as a window would have stood still, which a busy machine does not lengthen.
// Ticks only while the loop runs; a stretch still going on counts.
class LoopStall {
public:
    LoopStall()
    {
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const std::chrono::nanoseconds waited = waitedForProcessor();
            m_longestBlock = std::max(m_longestBlock, blockSinceTurn(waited));
            m_waited = waited;
            m_since.restart();
        });
        m_since.start();
        m_waited = waitedForProcessor();
        m_tick.start();
    }

    std::chrono::milliseconds longestBlock() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(m_longestBlock, blockSinceTurn(waitedForProcessor())));
    }

private:
    // The time the thread has spent ready to run while others held the processors.
    static std::chrono::nanoseconds waitedForProcessor()
    {
        QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stats.open(QIODevice::ReadOnly))
            return {};
        return std::chrono::nanoseconds(stats.readAll().split(' ').value(1).toLongLong());
    }

    std::chrono::nanoseconds blockSinceTurn(std::chrono::nanoseconds waited) const
    {
        return std::chrono::nanoseconds(m_since.nsecsElapsed()) - (waited - m_waited)
            - std::chrono::milliseconds(m_tick.interval());
    }

    QTimer m_tick;
    QElapsedTimer m_since;
    std::chrono::nanoseconds m_waited { 0 };
    std::chrono::nanoseconds m_longestBlock { 0 };
};
