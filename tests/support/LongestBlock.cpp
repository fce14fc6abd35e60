/*
 * Measures how long the thread that builds it runs between ticks of a 1 ms timer. longest()
 * reports the largest gap, cut to whole milliseconds.
 */
#include "LongestBlock.h"

#include <time.h>

namespace {

// Thread CPU time grows only while this thread runs, so time spent waiting for events never
// counts.
qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

LongestBlock::LongestBlock()
    : m_lastNs(threadCpuNs())
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 now = threadCpuNs();
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_lastNs = now;
    });
    m_timer.start();
}

std::chrono::milliseconds LongestBlock::longest() const
{
    // A stretch still running counts too.
    const qint64 running = threadCpuNs() - m_lastNs;
    return std::chrono::milliseconds(std::max(m_longestNs, running) / 1'000'000);
}
