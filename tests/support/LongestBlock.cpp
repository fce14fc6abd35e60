#include "LongestBlock.h"

#include <QFile>

namespace {

// The time the calling thread has spent ready to run while others held the processors.
qint64 waitedForProcessorNs()
{
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    return stats.readAll().split(' ').value(1).toLongLong();
}

} // namespace

LongestBlock::LongestBlock()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    m_timer.start();
    m_waitedNs = waitedForProcessorNs();
    m_sinceTick.start();
}

qint64 LongestBlock::ms() const
{
    return std::max(m_longestNs, sinceTickNs(waitedForProcessorNs())) / 1'000'000;
}

qint64 LongestBlock::sinceTickNs(qint64 waited) const
{
    return m_sinceTick.nsecsElapsed() - (waited - m_waitedNs) - kTickMs * 1'000'000;
}

void LongestBlock::tick()
{
    const qint64 waited = waitedForProcessorNs();
    m_longestNs = std::max(m_longestNs, sinceTickNs(waited));
    m_waitedNs = waited;
    m_sinceTick.restart();
}
