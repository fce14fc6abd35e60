#pragma once

#include <QTimer>

#include <chrono>

// The longest time the thread that makes it spends on the CPU without coming back to its
// event loop, while it lives: a precise timer of that thread reads the thread's CPU clock at
// each tick. CPU time, not wall time, so a loaded machine does not lengthen it.
class LongestBlock {
public:
    LongestBlock();

    std::chrono::milliseconds longest() const;

private:
    QTimer m_timer;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};
