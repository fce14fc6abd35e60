#pragma once

#include <QTimer>

#include <ctime>

// The longest stretch of work the main thread did between two turns of its event loop, in the
// thread's own CPU time, so that a busy machine does not lengthen it.
class UiBlockWatch {
public:
    UiBlockWatch()
    {
        m_last = cpuMs();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = cpuMs();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }

    // Milliseconds; counts up to the last turn of the loop.
    double longestMs() const { return m_longest; }

private:
    static double cpuMs()
    {
        timespec spent {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return double(spent.tv_sec) * 1000.0 + double(spent.tv_nsec) / 1e6;
    }

    QTimer m_timer;
    double m_last = 0;
    double m_longest = 0;
};
