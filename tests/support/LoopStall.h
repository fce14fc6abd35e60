#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>

// The longest time the thread's event loop went without turning while the watch lived,
// as long as a window would have stood still. Ticks only while the loop runs.
class LoopStall {
public:
    LoopStall()
    {
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const std::chrono::nanoseconds waited = waitedForProcessor();
            m_longestBlock = std::max(m_longestBlock, blockSinceTurn(waited));
            m_waited = waited;
            m_longest = std::max(m_longest, m_since.restart());
            const std::chrono::microseconds cpu = threadCpu();
            m_longestWork = std::max(m_longestWork, cpu - m_lastCpu);
            m_lastCpu = cpu;
        });
        m_since.start();
        m_lastCpu = threadCpu();
        m_waited = waitedForProcessor();
        m_tick.start();
    }

    std::chrono::milliseconds longest() const { return std::chrono::milliseconds(m_longest); }
    // The same stretch counted in the thread's own CPU time, which a busy machine does not
    // lengthen: the longest work the thread did between two turns.
    std::chrono::milliseconds longestWork() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_longestWork);
    }
    // The same stretch less the time the thread waited for a processor, counting one still going
    // on: its work and its waits on others (locks, threads, files), which a busy machine does not
    // lengthen either.
    std::chrono::milliseconds longestBlock() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(m_longestBlock, blockSinceTurn(waitedForProcessor())));
    }

private:
    static std::chrono::microseconds threadCpu()
    {
        timespec spent {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return std::chrono::seconds(spent.tv_sec) + std::chrono::microseconds(spent.tv_nsec / 1000);
    }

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
    qint64 m_longest = 0;
    std::chrono::microseconds m_lastCpu { 0 };
    std::chrono::microseconds m_longestWork { 0 };
    std::chrono::nanoseconds m_waited { 0 };
    std::chrono::nanoseconds m_longestBlock { 0 };
};
