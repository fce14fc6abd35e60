#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest time the calling thread's event loop went without running its timers, from the
// moment of construction, less the time the thread waited for a processor: a loaded machine's
// delay is not the program's block.
class LongestBlock {
public:
    static constexpr qint64 kTickMs = 10;

    LongestBlock();
    LongestBlock(const LongestBlock &) = delete;
    LongestBlock &operator=(const LongestBlock &) = delete;

    // Counting a block still going on.
    qint64 ms() const;

private:
    // The block since the last tick, given the time waited for a processor by now.
    qint64 sinceTickNs(qint64 waited) const;
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_waitedNs = 0; // for a processor, by the last tick
    qint64 m_longestNs = 0;
};
