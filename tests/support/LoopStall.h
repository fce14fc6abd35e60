#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>

// The longest time the thread's event loop went without turning while the watch lived,
// as long as a window would have stood still. Ticks only while the loop runs.
class LoopStall {
public:
    LoopStall()
    {
        m_tick.setInterval(5);
        QObject::connect(
            &m_tick, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_since.start();
        m_tick.start();
    }

    std::chrono::milliseconds longest() const { return std::chrono::milliseconds(m_longest); }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};
