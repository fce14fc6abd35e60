#pragma once

#include "FakeBackends.h"
#include "ManualClock.h"

// A live item GStreamer fails is reloaded after a wait, each time; the wait passes in virtual
// time at each failure of the player, so that the item reaches its message at once.
class LiveFailures {
public:
    explicit LiveFailures(PlatformPlayer *player)
    {
        QObject::connect(player, &PlatformPlayer::failedToPlayToEnd, &m_context, [this] { ++m_failures; });
        QObject::connect(player, &PlatformPlayer::statusChanged, &m_context,
            [this](PlatformPlayer::Status status) {
            m_failures += status == PlatformPlayer::Status::failed ? 1 : 0;
        });
    }

    int count() const { return m_failures; }

    void skipWaits(ManualClock &clock)
    {
        if (m_failures == m_waitedFor)
            return;
        m_waitedFor = m_failures;
        clock.advance(PlayerEngine::kRetryStepMs * PlayerEngine::kMaxRetries);
    }

private:
    QObject m_context;
    int m_failures = 0;
    int m_waitedFor = 0;
};
