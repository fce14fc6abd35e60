#pragma once

#include "LoopStall.h"
#include "PeakMemory.h"

#include <gtest/gtest.h>

// What one hostile input may cost the program, measured from construction: its peak memory
// and the UI thread's longest block.
class HostileCost {
public:
    static constexpr qint64 kMaxPeakBytes = 1024LL * 1024 * 1024;
    static constexpr qint64 kMaxBlockMs = 200;

    HostileCost() { PeakMemory::reset(); }

    // For a wait to give up on at once.
    bool overMemory() const { return PeakMemory::measurable() && PeakMemory::bytes() >= kMaxPeakBytes; }

    void expectWithinBounds() const
    {
        if (PeakMemory::measurable())
            EXPECT_LT(PeakMemory::bytes(), kMaxPeakBytes);
        EXPECT_LT(m_stall.longestBlock().count(), kMaxBlockMs);
    }

private:
    LoopStall m_stall;
};
